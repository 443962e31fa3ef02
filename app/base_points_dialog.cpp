/*
 * Runs the personal base-points dialog: a multi-select list of entries beside buttons to set,
 * reorder, add, delete and export, backed by a MyBasePointsDialogState built from the profile at
 * the settings path. Each button calls the matching state method, then the list is rebuilt from
 * the state and every button except Cancel is enabled from the state's Can* queries. On closing,
 * the state is told the reason and the final size, and the profile is saved back. The function
 * returns true only when the state reports Fixed.
 */
#include "app/base_points_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "editing/base_points.h"
#include "shell/dialog_texts.h"

namespace quill::app {

bool RunMyBasePointsDialog(QWidget* owner, Document& doc, Settings& settings, const QString& settings_path) {
  Profile profile;
  const auto path = PathFromText(U(settings_path));
  profile.Load(path);
  // The state reads its entries from this profile, and the same profile is handed to Close and
  // saved after it, so it must outlive the dialog.
  MyBasePointsDialogState state(profile, settings.insert_list);

  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("myBasePointsDialog"));
  dialog.setWindowTitle(Q(LoadDialogText(dlg::kBasePointsTitle)));
  dialog.setSizeGripEnabled(true);
  auto* layout = new QHBoxLayout(&dialog);
  auto* list = new QTreeWidget(&dialog);
  list->setObjectName(QStringLiteral("basePointList"));
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setAllColumnsShowFocus(true);
  layout->addWidget(list, 1);
  auto* side = new QVBoxLayout;
  layout->addLayout(side);

  // Columns gives the field indices shown under the document's display settings; the cell and
  // width loops below read columns[0] to columns[4], so it must hold at least five.
  const auto columns = state.Columns(doc.display);
  QStringList titles;
  // Title ids are consecutive from kColumnName, offset by the field index: field 3 takes the text
  // kColumnName + 3.
  for (int c : columns) titles << Text(msg::kColumnName + c);
  list->setHeaderLabels(titles);

  struct Button {
    int text_id;
    QPushButton* button = nullptr;
  };
  // The order here fixes the indices read back below (0 is Set, 7 is OK, 8 is Cancel); inserting a
  // button shifts every later index.
  Button buttons[] = {{dlg::kBasePointsSet},    {dlg::kBasePointsUp},        {dlg::kBasePointsDown},
                      {dlg::kBasePointsAdd},    {dlg::kBasePointsDelete},    {dlg::kBasePointsDeleteAll},
                      {dlg::kBasePointsExportAll}, {dlg::kOk},               {dlg::kCancel}};
  for (Button& b : buttons) {
    b.button = new QPushButton(Q(LoadDialogText(b.text_id)), &dialog);
    // With auto-default off, Enter does not press whichever side button last had focus.
    b.button->setAutoDefault(false);
    side->addWidget(b.button);
    // The stretch after Export All pushes OK and Cancel to the bottom of the side column.
    if (b.text_id == dlg::kBasePointsExportAll) side->addStretch(1);
  }
  QPushButton* fix = buttons[0].button;
  QPushButton* up = buttons[1].button;
  QPushButton* down = buttons[2].button;
  QPushButton* add = buttons[3].button;
  QPushButton* del = buttons[4].button;
  QPushButton* del_all = buttons[5].button;
  QPushButton* export_all = buttons[6].button;
  QPushButton* ok = buttons[7].button;
  QPushButton* cancel = buttons[8].button;

  // Set during a rebuild: clear() and setSelected() fire itemSelectionChanged, and without this
  // guard each step would write a partial selection back into the state.
  bool filling = false;
  auto fill = [&] {
    filling = true;
    list->clear();
    const QColor text_color = owner ? owner->palette().color(QPalette::Text) : QColor(Qt::black);
    for (int e = 0; e < state.EntryCount(); ++e) {
      auto* item = new QTreeWidgetItem(list);
      for (int i = 0; i < 5; ++i) {
        item->setText(i, Q(state.CellText(e, columns[i], doc.display)));
        item->setForeground(i, text_color);
      }
    }
    // The state's selection is mirrored into the rebuilt list, and the first selected row is
    // scrolled into view.
    for (int e : state.selection()) list->topLevelItem(e)->setSelected(true);
    if (!state.selection().empty()) list->scrollToItem(list->topLevelItem(state.selection().front()));
    for (int i = 0; i < 5; ++i) list->resizeColumnToContents(i);
    filling = false;
  };
  auto refresh = [&] {
    fix->setEnabled(state.CanFix());
    up->setEnabled(state.CanMoveUp());
    down->setEnabled(state.CanMoveDown());
    add->setEnabled(state.CanAdd(doc));
    del->setEnabled(state.CanDelete());
    del_all->setEnabled(state.CanDeleteAll());
    export_all->setEnabled(state.CanExportAll());
    ok->setEnabled(state.CanAccept());
  };
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dialog, [&] {
    if (filling) return;
    std::vector<int> selected;
    for (int e = 0; e < list->topLevelItemCount(); ++e) {
      if (list->topLevelItem(e)->isSelected()) selected.push_back(e);
    }
    // Row indices equal entry indices because fill adds exactly one item per entry, in order.
    state.Select(selected);
    refresh();
  });
  auto after = [&] {
    fill();
    refresh();
  };
  MyBasePointsDialogState::CloseBy close_by = MyBasePointsDialogState::CloseBy::Cancel;
  auto do_fix = [&] {
    // A double-click also arrives here, so CanFix is checked again instead of relying on the
    // disabled button.
    if (!state.CanFix()) return;
    state.Fix(doc);
    close_by = MyBasePointsDialogState::CloseBy::Fix;
    dialog.accept();
  };
  QObject::connect(fix, &QPushButton::clicked, &dialog, do_fix);
  QObject::connect(list, &QTreeWidget::itemDoubleClicked, &dialog, [&] { do_fix(); });
  QObject::connect(up, &QPushButton::clicked, &dialog, [&] { state.MoveUp(); after(); });
  QObject::connect(down, &QPushButton::clicked, &dialog, [&] { state.MoveDown(); after(); });
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] { state.Add(doc); after(); });
  QObject::connect(del, &QPushButton::clicked, &dialog, [&] { state.Delete(); after(); });
  QObject::connect(del_all, &QPushButton::clicked, &dialog, [&] { state.DeleteAll(); after(); });
  QObject::connect(export_all, &QPushButton::clicked, &dialog, [&] { state.ExportAll(doc); after(); });
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    close_by = MyBasePointsDialogState::CloseBy::Accept;
    dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

  // The chosen entry (or the last one) starts selected.
  if (state.EntryCount() > 0) state.Select({std::min(state.chosen(), state.EntryCount() - 1)});
  // Builds the list with the starting selection and sets the buttons before the dialog is shown.
  after();
  const DialogSize size = ReadBasePointsSize(profile);
  dialog.setMinimumSize(kBasePointsMinSize, kBasePointsMinSize);
  // The smallest size is too narrow for five columns and the buttons: a first opening
  // gets room for them.
  const bool first_time = size.width <= kBasePointsMinSize && size.height <= kBasePointsMinSize;
  // A stored size at or under the minimum in both directions opens at 640 by 400; a size larger in
  // either direction is restored as stored.
  dialog.resize(first_time ? QSize(640, 400) : QSize(size.width, size.height));
  dialog.exec();
  // close_by starts as Cancel, so closing through Escape or the window frame reports Cancel, just
  // like the Cancel button.
  const auto result = state.Close(close_by, profile, settings, DialogSize{dialog.width(), dialog.height()});
  profile.Save(path);
  // Closing with OK or Cancel returns false, even after entries were added, moved or deleted.
  return result == MyBasePointsDialogState::Result::Fixed;
}

}  // namespace quill::app
