/*
 * Builds the window's commands as QActions, one per command number, and everything that shows
 * them. CreateActions must run first: the menus, both toolbar forms and the popups all hold the
 * same actions from actions_, so UpdateCommandStates enables and checks each command in one place
 * for all of them. The toolbar is built from one layout twice, as a QToolBar and as a wrapping
 * ToolbarPanel, and only one is shown. Recent files are actions added and removed at run time
 * after the File menu's Export separator.
 */
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "app/device_watcher.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "app/windows_colour.h"
#include "app/selection_sync.h"
#include "app/status_panel.h"
#include "app/toolbar_panel.h"
#include "shell/command_states.h"
#include "shell/command_table.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "shell/status_bar_text.h"
#include "core/string_table.h"
#include "shell/command_availability.h"
#include "formats/friendly_path.h"

namespace quill::app {

namespace {

// In the command lists 0 stands for a separator; the menu is a child of `parent` and is kept after
// use.
QMenu* BuildPopup(QWidget* parent, const std::vector<int>& items, const QHash<int, QAction*>& actions) {
  auto* menu = new QMenu(parent);
  for (int command : items) {
    if (command == 0) {
      menu->addSeparator();
    } else {
      menu->addAction(actions.value(command));
    }
  }
  return menu;
}

// A button image with its hot form, shown under the pointer: every colour channel
// times 1.1, channels of 232 or more becoming 255, alpha kept.
QIcon ButtonIcon(int image) {
  const QImage normal(QStringLiteral(":/toolbar/%1.png").arg(image));
  // ARGB32 makes each scan line an array of QRgb, one per pixel.
  QImage hot = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < hot.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(hot.scanLine(y));
    for (int x = 0; x < hot.width(); ++x) {
      // Example: 200 becomes 220, 231 becomes 254, and 232 and above become 255.
      const auto boost = [](int c) { return c >= 232 ? 255 : std::min(255, c * 11 / 10); };
      const QRgb p = line[x];
      line[x] = qRgba(boost(qRed(p)), boost(qGreen(p)), boost(qBlue(p)), qAlpha(p));
    }
  }
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(hot), QIcon::Active);
  return icon;
}

}  // namespace

void MainWindow::CreateActions() {
  auto add = [this](int command) {
    QString text = Q(CommandMenuText(command));
    // A command with no menu text falls back to its button label.
    if (text.isEmpty()) text = Q(CommandLabel(command));
    auto* action = new QAction(text, this);
    action->setStatusTip(Q(ShapeStatusText(CommandHint(command))));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_.insert(command, action);
    // Added to the window too, so its shortcut works while the menu bar or toolbar is hidden.
    addAction(action);
    return action;
  };
  for (int c = cmd::kNew; c <= cmd::kAbout; ++c) add(c);
  for (int c = cmd::kLngFirst; c <= cmd::kHeaderSortDescending; ++c) add(c);
  // Keys are gathered per command first, since several accelerators may name one command and
  // setShortcuts replaces the whole list.
  QHash<int, QList<QKeySequence>> keys;
  for (const Accelerator& a : Accelerators()) {
    if (a.command == cmd::kContextMenuKey) continue;  // the table's own context-menu event
    keys[a.command] << QKeySequence::fromString(Q(a.keys), QKeySequence::PortableText);
    // The keypad's Enter adds a row as Return does.
    if (a.command == cmd::kAdd) keys[a.command] << QKeySequence(Qt::Key_Enter);
  }
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (QAction* a = actions_.value(it.key())) a->setShortcuts(it.value());
  }
  // Menu items show their button's image; the tooltip is the button's label.
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    const int image = ButtonImageOf(it.key());
    // A negative image number means the command has no button picture.
    if (image >= 0) it.value()->setIcon(ButtonIcon(image));
    const QString label = Q(CommandLabel(it.key()));
    if (!label.isEmpty()) it.value()->setToolTip(label);
  }
  for (int c : {cmd::kShowMenuBar, cmd::kShowToolbar, cmd::kLargeToolbar, cmd::kWrapToolbar, cmd::kBackground,
                cmd::kShowStatusBar, cmd::kLngFirst, cmd::kDmsFormat, cmd::kCompassDirection, cmd::kShowDistance,
                cmd::kMetricUnit, cmd::kAdjacentDistances, cmd::kBaseDistances, cmd::kCheck}) {
    actions_[c]->setCheckable(true);
  }
  // An exclusive group: checking one distance mode unchecks the other.
  auto* distance_mode = new QActionGroup(this);
  distance_mode->addAction(actions_[cmd::kAdjacentDistances]);
  distance_mode->addAction(actions_[cmd::kBaseDistances]);
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  for (const MenuDropDown& drop_down : MainMenu()) {
    QMenu* menu = bar->addMenu(Q(drop_down.title));
    menu->menuAction()->setStatusTip(Q(ShapeStatusText(LoadText(drop_down.hint_id))));
    // Each drop-down first commits an open cell edit and brings its items' states up to date only
    // if that succeeds.
    connect(menu, &QMenu::aboutToShow, this, [this] {
      if (CommitOpenEdit()) UpdateCommandStates();
    });
    for (int command : drop_down.items) {
      if (command == 0) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(actions_[command]);
      // Recent files go after the Export entry's separator.
      if (command == cmd::kExport) {
        // RebuildRecentMenu inserts the recent files after this separator in file_menu_, so both
        // must be set before it runs.
        recent_separator_ = menu->addSeparator();
        file_menu_ = menu;
      }
    }
  }
  // AfterCommand compares against this copy and rebuilds the list only when the entries change.
  shown_recent_ = file_state_.recent.entries();
  RebuildRecentMenu();
}

void MainWindow::BuildToolbar() {
  toolbar_->clear();
  const bool large = settings_.option(kLargeToolbar);
  toolbar_->setIconSize(large ? QSize(24, 24) : QSize(16, 16));
  Profile profile;
  profile.Load(PathFromText(U(settings_path_)));
  // The stored layout replaces the default only when it is present and parses.
  std::vector<int> layout = DefaultToolbar();
  if (auto stored = ReadToolbarButtons(profile)) {
    if (auto parsed = ParseToolbarLayout(*stored)) layout = *parsed;
  }
  std::vector<QAction*> panel_actions;
  for (int command : layout) {
    // Commands without an action are left out of both forms and separators go into both, so the
    // two keep the same order.
    if (command == 0) {
      toolbar_->addSeparator();
      panel_actions.push_back(nullptr);
    } else if (QAction* a = actions_.value(command)) {
      toolbar_->addAction(a);
      panel_actions.push_back(a);
    }
  }
  toolbar_panel_->Rebuild(panel_actions, large ? 24 : 16, settings_.toolbar_spacing);
  // The band behind the buttons: the Toolbar Bkgnd colour, darkening toward the bottom.
  const QColor top = QColorFromRgb(settings_.toolbar_bkgnd);
  // Example: top (200, 210, 230) gives bottom (160, 190, 198); each channel stops at 0.
  const QColor bottom(std::max(0, top.red() - 40), std::max(0, top.green() - 20), std::max(0, top.blue() - 32));
  // White at the very top, the plain colour from 12% to 55% of the height, then fading to the
  // darker colour.
  const QString band = QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                      " stop:0 #ffffff, stop:0.12 %1, stop:0.55 %1, stop:1 %2);")
                           .arg(top.name(), bottom.name());
  // The rule applies to a QToolBar whose object name is toolbar; the spacing is one more than the
  // setting, as in the panel.
  toolbar_->setStyleSheet(QStringLiteral("QToolBar#toolbar { border: none; border-bottom: 1px solid rgb(182,188,204);"
                                         " padding: 3px 3px 2px 3px; spacing: %1px; %2 }")
                              .arg(settings_.toolbar_spacing + 1)
                              .arg(band));
  toolbar_panel_->SetBandColour(top);
  const bool shown = settings_.option(kShowToolbar);
  const bool wrap = settings_.option(kWrapToolbar);
  // At most one form is visible, and neither when the toolbar is hidden.
  toolbar_->setVisible(shown && !wrap);
  toolbar_panel_->setVisible(shown && wrap);
}

void MainWindow::PressButton(int command, bool pressed) {
  button_states_.Press(command, pressed);
  QAction* action = actions_.value(command);
  // A command with no button picture has no button to press, though button_states_ still records
  // it.
  if (!action || ButtonImageOf(command) < 0) return;
  if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) button->setDown(pressed);
  for (QToolButton* button : toolbar_panel_->findChildren<QToolButton*>()) {
    if (button->defaultAction() == action) button->setDown(pressed);
  }
  if (pressed) {
    // repaint draws at once instead of waiting for the event loop, so the pressed look shows
    // before a long command runs.
    toolbar_->repaint();
    toolbar_panel_->repaint();
  }
}

void MainWindow::RebuildRecentMenu() {
  // The previous entries and their closing separator are all in recent_actions_; deleteLater keeps
  // alive an action whose triggered signal led to this rebuild.
  for (QAction* a : recent_actions_) {
    file_menu_->removeAction(a);
    a->deleteLater();
  }
  recent_actions_.clear();
  // Their command numbers leave actions_ as well, so no stale recent entry is enabled or run.
  for (int c = cmd::kRecentFirst; c <= cmd::kRecentLast; ++c) actions_.remove(c);
  const auto& entries = file_state_.recent.entries();
  // With no entries, neither items nor a closing separator are added.
  if (entries.empty()) return;
  const UserFolders folders = CurrentUserFolders();
  const QFontMetrics fm(file_menu_->font());
  QAction* before = recent_separator_;
  // Inserted after the separator, each before the next menu entry.
  const QList<QAction*> all = file_menu_->actions();
  const int at = static_cast<int>(all.indexOf(recent_separator_));
  // Insert before whatever follows the separator, or at the end when nothing does.
  before = at + 1 < all.size() ? all[at + 1] : nullptr;
  // At most nine entries: entry n gets command kRecentFirst + n - 1, so three files use
  // kRecentFirst to kRecentFirst + 2.
  for (int n = 1; n <= static_cast<int>(entries.size()) && n <= 9; ++n) {
    const int command = cmd::kRecentFirst + n - 1;
    // The menu text is cut in its middle to fit 300 pixels.
    const QString label = fm.elidedText(Q(file_state_.recent.Label(n, folders)), Qt::ElideMiddle, 300);
    auto* action = new QAction(label, this);
    // The hint shows the path shortened in its middle to fit the status bar.
    const QFontMetrics status_fm(status_->font());
    const QString hint = Q(ShapeStatusText(LoadText(msg::kOpeningLastFile))) + QLatin1Char(' ');
    action->setStatusTip(hint + status_fm.elidedText(Q(FriendlyPath(entries[n - 1], folders)), Qt::ElideMiddle,
                                                     std::max(80, status_->width() - 8 - status_fm.horizontalAdvance(hint))));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    file_menu_->insertAction(before, action);
    recent_actions_.push_back(action);
    actions_.insert(command, action);
  }
  // This closing separator is kept in recent_actions_ so the next rebuild removes it too.
  recent_actions_.push_back(file_menu_->insertSeparator(before));
}

void MainWindow::ConnectPopups() {
  const auto toolbar_menu = [this](QWidget* bar, const QPoint& pos) {
    if (!CommitOpenEdit()) return;
    UpdateCommandStates();
    // Built at first use and shared by the QToolBar and the panel.
    if (!toolbar_popup_) toolbar_popup_ = BuildPopup(this, ToolbarPopup(), actions_);
    toolbar_popup_->exec(bar->mapToGlobal(pos));
  };
  toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(toolbar_, &QToolBar::customContextMenuRequested, this,
          [this, toolbar_menu](const QPoint& pos) { toolbar_menu(toolbar_, pos); });
  // The menu key, pressed with the pointer over a visible bar, opens that bar's menu at the
  // pointer.
  connect(view_, &PoiTableView::menuKeyOutside, this, [this, toolbar_menu](const QPoint& global) {
    for (QWidget* bar : {static_cast<QWidget*>(toolbar_), static_cast<QWidget*>(toolbar_panel_)}) {
      if (bar->isVisible() && bar->rect().contains(bar->mapFromGlobal(global))) {
        toolbar_menu(bar, bar->mapFromGlobal(global));
      }
    }
  });
  toolbar_panel_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(toolbar_panel_, &QWidget::customContextMenuRequested, this,
          [this, toolbar_menu](const QPoint& pos) { toolbar_menu(toolbar_panel_, pos); });
  connect(view_, &PoiTableView::tableRightClicked, this, [this](const QPoint& pos) {
    // The table's selection is taken from the view first so the commands see what was
    // right-clicked; no open edit is committed here.
    selection_->TableFromView();
    UpdateCommandStates();
    TablePopup()->exec(pos);
  });
  connect(view_, &PoiTableView::headerRightClicked, this, [this](int column, const QPoint& pos) {
    if (!CommitOpenEdit()) return;
    header_column_ = column;
    // A negative column, outside any column, leaves the document's current column as it was,
    // though header_column_ still records it for CurrentContext.
    if (column >= 0) doc_.current_column = column;
    UpdateCommandStates();
    HeaderPopup()->exec(pos);
  });
}

QMenu* MainWindow::TablePopup() {
  // Made at first use and kept, as HeaderPopup does.
  if (!table_popup_) table_popup_ = BuildPopup(this, ListViewPopup(), actions_);
  return table_popup_;
}

QMenu* MainWindow::HeaderPopup() {
  if (!header_popup_) header_popup_ = BuildPopup(this, quill::HeaderPopup(), actions_);
  return header_popup_;
}

CommandContext MainWindow::CurrentContext() const {
  // The document's part comes from the same function the commands ask; the window adds its own.
  CommandContext c = DocumentCommandContext(doc_, header_column_);
  c.toolbar_shown = settings_.option(kShowToolbar);
  c.check_window_open = !check_window_.isNull();
  c.menu_bar_shown = menuBar()->isVisible();
  c.status_bar_shown = status_->isVisible();
  c.large_toolbar = settings_.option(kLargeToolbar);
  c.wrap_toolbar = settings_.option(kWrapToolbar);
  // The background counts as shown only when it is enabled and one is named.
  c.background_shown = settings_.font.use_background && !settings_.font.background.empty();
  AddClipboardState(c);
  if (device_watcher_) {
    c.device_connected = device_watcher_->state().connected();
    // A capture needs a connected device of some kind other than none.
    c.device_has_capture = c.device_connected && device_watcher_->state().kind() != kDeviceKindNone;
  }
  AddMapState(c);
  c.search_text_given = !search_.find.empty();
  c.desktop_service_installed = favourite_handler_.has_value();
  c.route_editor_running = handover_sender_ && handover_sender_->route_editor_seen();
  const auto& recent = file_state_.recent.entries();
  // Each recent entry, up to the size of recent_exists, is checked on disk at every call.
  for (std::size_t i = 0; i < recent.size() && i < c.recent_exists.size(); ++i) {
    c.recent_exists[i] = QFileInfo(Q(recent[i])).isFile();
  }
  return c;
}

void MainWindow::UpdateCommandStates() {
  const CommandContext context = CurrentContext();
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    const CommandState state = ComputeCommandState(it.key(), context);
    // A command is enabled only if it has a handler and its state allows it; a checkable one shows
    // checked when its state is checked or pressed.
    it.value()->setEnabled(handlers_.Has(it.key()) && state.enabled);
    if (it.value()->isCheckable()) it.value()->setChecked(state.checked || state.pressed);
  }
}

}  // namespace quill::app
