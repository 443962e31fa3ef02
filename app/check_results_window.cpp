/*
 * Hosts a check run in a modeless window: a sortable table of the current group beside Delete,
 * Delete All, Go To, Continue and Cancel buttons. The window owns the CheckRun and a
 * CheckResultsModel that listens to it, and every selection, deletion and sort goes through the
 * model's line-to-item mapping. The window's place is read from the settings profile and written
 * back when it is hidden. Closing by any route goes through Dispose, which tears down the model
 * before the run and deletes the window on a later turn of the event loop.
 */
#include "app/check_results_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "app/check_results_model.h"
#include "app/qt_text.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "core/string_ids.h"
#include "shell/check_dialog_state.h"
#include "shell/dialog_texts.h"

namespace quill::app {

CheckResultsWindow::CheckResultsWindow(Document& doc, const CheckPoisOptions& options, const QStringList& titles,
                                       const QString& settings_path, QWidget* owner)
    : QDialog(owner), doc_(doc), settings_path_(settings_path), run_(std::make_unique<CheckRun>(doc, options)) {
  setObjectName(QStringLiteral("checkResults"));
  setModal(false);
  setSizeGripEnabled(true);
  setMinimumSize(kCheckPoiMinWidth, kCheckPoiMinHeight);
  model_ = new CheckResultsModel(doc, *run_, titles, this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("checkResultList"));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->setWordWrap(false);
  list_->horizontalHeader()->setSectionsClickable(true);
  list_->horizontalHeader()->setHighlightSections(false);
  // Longitude and latitude in the main table's screen order.
  if (!doc.display.lng_first) list_->horizontalHeader()->swapSections(kColLng, kColLat);

  auto* side = new QVBoxLayout;
  const auto button = [&](int text_id, const char* name) {
    auto* b = new QPushButton(Q(LoadDialogText(text_id)), this);
    b->setObjectName(QLatin1String(name));
    // With autoDefault off, no button becomes the dialog's default when it has focus, so Enter
    // presses none of them.
    b->setAutoDefault(false);
    side->addWidget(b);
    return b;
  };
  delete_ = button(dlg::kCheckDelete, "checkDelete");
  delete_all_ = button(dlg::kCheckDeleteAll, "checkDeleteAll");
  go_to_ = button(dlg::kCheckGoTo, "checkGoTo");
  // A gap of twice the layout spacing separates the delete and go-to buttons from Continue and
  // Cancel.
  side->addSpacing(side->spacing() * 2);
  continue_ = button(dlg::kCheckContinue, "checkContinue");
  QPushButton* cancel = button(dlg::kCancel, "checkCancel");
  side->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(side);

  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(delete_all_, &QPushButton::clicked, this, [this] { DeleteAll(); });
  connect(go_to_, &QPushButton::clicked, this, [this] {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    // Go To acts only when exactly one line is selected, and it passes activate as true.
    if (rows.size() == 1) emit rowChosen(model_->IdAt(rows.front().row()), true);
  });
  // A double-click on any cell acts as a click on Go To.
  connect(list_, &QTableView::doubleClicked, go_to_, &QPushButton::click);
  connect(continue_, &QPushButton::clicked, this, &CheckResultsWindow::continueRequested);
  connect(cancel, &QPushButton::clicked, this, &CheckResultsWindow::close);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, &CheckResultsWindow::HeaderClicked);
  connect(model_, &CheckResultsModel::itemsReset, this, [this] {
    // With fewer than two items there is nothing to sort, so the sort state and the indicator are
    // dropped.
    if (model_->rowCount() < 2) {
      sort_column_ = -1;
      list_->horizontalHeader()->setSortIndicatorShown(false);
    }
    SizeColumns();
    RefreshButtons();
  });

  Profile profile;
  // The saved geometry is fitted to the primary screen's available area. QRect's right and bottom
  // are inclusive, so 1 is added: left 0 with width 1920 gives right 1919, which is passed as
  // 1920.
  profile.Load(PathFromText(U(settings_path_)));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const WindowRect place = PlaceCheckResults(
      ReadCheckPoiGeometry(profile), WorkArea{area.left(), area.top(), area.right() + 1, area.bottom() + 1});
  resize(place.width, place.height);
  move(place.left, place.top);
}

void CheckResultsWindow::Dispose() {
  // A second call finds run_ null and returns, so a close after Dispose does nothing more.
  if (!run_) return;
  // The place is saved only when the window is visible, so a window hidden for passes keeps the
  // place saved by HideForPasses.
  if (isVisible()) SavePlace();
  hide();
  // The model listens to the run; it goes first.
  list_->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  run_.reset();
  emit closing();
  // deleteLater is used rather than delete because Dispose can run from this window's own button
  // or close event.
  deleteLater();
}

void CheckResultsWindow::ShowGroup() {
  // The title's message id is the first pass's id plus the pass number.
  setWindowTitle(Text(msg::kCheckSimilarNamesTitle + static_cast<int>(run_->pass())));
  SizeColumns();
  if (model_->rowCount() > 0) {
    list_->setCurrentIndex(model_->index(0, kColName));
    list_->selectRow(0);
  }
  RefreshButtons();
  show();
  raise();
  activateWindow();
  list_->setFocus();
}

void CheckResultsWindow::HideForPasses() {
  SavePlace();
  hide();
  sort_column_ = -1;
  list_->horizontalHeader()->setSortIndicatorShown(false);
  // Sort column -1 stops the model from sorting until the next header click.
  model_->sort(-1, Qt::AscendingOrder);
}

void CheckResultsWindow::SizeColumns() {
  const bool phonebook = doc_.kind == DocumentKind::Phonebook;
  const bool near = run_->pass() == CheckPass::NearDistances;
  for (int c = 0; c < kColumnCount; ++c) {
    // Phonebook documents hide longitude and latitude, and the distance column is shown only in
    // the near-distance pass.
    const bool hidden = (phonebook && (c == kColLng || c == kColLat)) || (c == kColDistance && !near);
    list_->setColumnHidden(c, hidden);
    if (!hidden) list_->resizeColumnToContents(c);
  }
}

void CheckResultsWindow::HeaderClicked(int column) {
  // Header clicks change nothing on a list with zero or one line.
  if (model_->rowCount() < 2) return;
  // A first click on a column sorts it ascending, the next one descending.
  ascending_ = column == sort_column_ ? !ascending_ : true;
  sort_column_ = column;
  const Qt::SortOrder order = ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
  list_->horizontalHeader()->setSortIndicatorShown(true);
  list_->horizontalHeader()->setSortIndicator(column, order);
  model_->sort(column, order);
}

void CheckResultsWindow::SelectionChanged() {
  RefreshButtons();
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  if (rows.size() == 1) emit rowChosen(model_->IdAt(rows.front().row()), false);
}

void CheckResultsWindow::RefreshButtons() {
  // Whole selected rows are counted, because the list selects by rows.
  const int selected = static_cast<int>(list_->selectionModel()->selectedRows().size());
  delete_->setEnabled(selected > 0);
  delete_all_->setEnabled(model_->rowCount() > 0);
  go_to_->setEnabled(selected == 1);
}

void CheckResultsWindow::DeleteSelected() {
  // Ignored while the document is busy, for example during the passes.
  if (doc_.busy.busy()) return;
  // The ids first: every deleted row takes its item out of the list.
  std::vector<RowId> ids;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) ids.push_back(model_->IdAt(index.row()));
  run_->DeleteRows(ids);
  // After the deletion the focus returns to the list, and the buttons follow the new selection and
  // item count.
  list_->setFocus();
  RefreshButtons();
}

void CheckResultsWindow::DeleteAll() {
  // Delete All selects every line and takes the same path, so it also does nothing while the
  // document is busy.
  list_->selectAll();
  DeleteSelected();
}

void CheckResultsWindow::SavePlace() {
  // The profile is loaded before writing, so the other settings in the file survive the save.
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  const QRect frame = geometry();
  WriteCheckPoiGeometry(profile, frame.left(), frame.top(), frame.width(), frame.height());
  profile.Save(path);
}

// Esc goes through close, so it ends the run just as Cancel does instead of only hiding the
// dialog.
void CheckResultsWindow::reject() { close(); }

void CheckResultsWindow::closeEvent(QCloseEvent* event) {
  // The close event is ignored so that QDialog does not hide the window itself. Dispose hides it,
  // ends the run and schedules the deletion.
  event->ignore();
  Dispose();
}

}  // namespace quill::app
