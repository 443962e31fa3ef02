#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QPushButton>
#include <QUrl>
#include <QToolBar>

#include "app/base_points_dialog.h"
#include "app/cell_editor.h"
#include "app/about_dialog.h"
#include "app/options_dialog.h"
#include "app/toolbar_dialog.h"
#include "app/toolbar_panel.h"
#include "core/endpoints.h"
#include "app/fade.h"
#include "editing/base_points.h"
#include "shell/dialog_texts.h"
#include "formats/friendly_path.h"
#include "shell/command_states.h"
#include "shell/command_table.h"
#include "shell/status_bar_text.h"
#include "app/dialogs.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/qt_text.h"
#include "app/status_panel.h"
#include "core/distances.h"
#include "core/profile.h"
#include "core/settings_path.h"
#include "core/string_table.h"
#include "core/text.h"
#include "core/undo_redo.h"
#include "editing/column_commands.h"
#include "shell/command_availability.h"
#include "editing/command_common.h"
#include "editing/row_commands.h"
#include "editing/row_drag.h"
#include "editing/selection_commands.h"
#include "editing/sort_commands.h"
#include "formats/file_types.h"
#include "formats/tomtom_code.h"

namespace quill::app {

namespace {

// Columns in screen order: Distancia, Nombre, the coordinates, Telf, Comentario.
std::array<int, kColumnCount> ScreenOrder(bool lng_first) {
  if (lng_first) return {kColDistance, kColName, kColLng, kColLat, kColPhone, kColComment};
  return {kColDistance, kColName, kColLat, kColLng, kColPhone, kColComment};
}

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
  QImage hot = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < hot.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(hot.scanLine(y));
    for (int x = 0; x < hot.width(); ++x) {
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

MainWindow::MainWindow(const QString& settings_path, QWidget* parent)
    : QMainWindow(parent),
      settings_path_(settings_path.isEmpty() ? QString::fromStdU16String(TextFromPath(SettingsFilePath()))
                                             : settings_path),
      prompter_(this, &busy_) {
  settings_ = LoadSettingsFile(PathFromText(U(settings_path_)));
  file_options_ = FileOptionsFrom(settings_);
  doc_.display = DisplaySettingsFrom(settings_);
  file_state_.recent.SetFileCount(settings_.file_count);
  if (settings_.option(kRecentFile)) file_state_.recent.Assign(settings_.recent_files);

  // Temporary files live in a private folder of this user (mode 0700).
  temp_dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillmap-XXXXXX"));

  setWindowIcon(QIcon(QStringLiteral(":/toolbar/program.png")));

  model_ = new PoiTableModel(doc_, this);
  doc_.observer = model_;
  // The wrapping toolbar sits above the table inside the central area, so that its
  // height follows the width.
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  toolbar_panel_ = new ToolbarPanel(central);
  view_ = new PoiTableView(central);
  view_->setModel(model_);
  column->addWidget(toolbar_panel_);
  column->addWidget(view_, 1);
  setCentralWidget(central);
  status_ = new StatusPanel(this);
  setStatusBar(status_);
  status_->setVisible(settings_.option(kShowStatusBar));
  status_->SetRefresh([this] { Tick(); });
  progress_ = std::make_unique<Progress>(status_);
  editor_ = new CellEditorWidget(doc_, view_, &prompter_, &clock_, progress_.get(), this);

  dispatch_ = std::make_unique<FileDispatch>(doc_, file_state_, file_options_,
                                             FilePlatform{&prompter_, this, status_, this});

  for (int c = 0; c < kColumnCount; ++c) model_->SetColumnTitle(c, Text(14100 + c));
  view_->header()->setDefaultSectionSize(110);
  view_->setColumnWidth(kColName, 240);
  view_->setColumnWidth(kColComment, 240);
  view_->setColumnWidth(kColDistance, 90);

  CreateActions();
  CreateMenus();
  menuBar()->setVisible(settings_.option(kShowMenuBar));
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
  const auto toolbar_menu = [this](QWidget* bar, const QPoint& pos) {
    if (!CommitOpenEdit()) return;
    UpdateCommandStates();
    if (!toolbar_popup_) toolbar_popup_ = BuildPopup(this, ToolbarPopup(), actions_);
    toolbar_popup_->exec(bar->mapToGlobal(pos));
  };
  connect(toolbar_, &QToolBar::customContextMenuRequested, this,
          [this, toolbar_menu](const QPoint& pos) { toolbar_menu(toolbar_, pos); });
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
  addToolBar(Qt::TopToolBarArea, toolbar_);
  BuildToolbar();
  ApplyBackground();
  if (settings_.font.name) {
    QFont font(Q(*settings_.font.name));
    if (settings_.font.height != 0) font.setPixelSize(std::abs(settings_.font.height));
    font.setBold(settings_.font.weight >= 700);
    font.setItalic(settings_.font.italic);
    view_->setFont(font);
    view_->header()->setFont(font);
  }

  // The table and the logic share one selection: the table's flags.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SyncTableFromView(); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { SyncTableFromView(); });
  connect(model_, &PoiTableModel::structureChanged, this, [this] { SyncViewFromTable(); });
  connect(model_, &PoiTableModel::showRowRequested, this, [this](int row) { ShowRow(row); });
  connect(model_, &PoiTableModel::fitColumnRequested, this, [this](int column) { FitColumn(column); });
  connect(model_, &PoiTableModel::sortMarkChanged, this, [this](int column, bool ascending) {
    sort_mark_column_ = column;
    sort_mark_ascending_ = ascending;
    view_->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  });
  connect(model_, &PoiTableModel::displaySettingChanged, this, [this](int) { ApplyColumnLayout(); });
  connect(view_, &PoiTableView::headerClicked, this, &MainWindow::HeaderClicked);
  connect(view_, &PoiTableView::cellDoubleClicked, this, &MainWindow::BeginEditAt);
  connect(view_, &PoiTableView::escapePressed, this, [this] {
    ClearSelection(doc_);
    AfterCommand();
  });
  connect(view_, &PoiTableView::rowsDropped, this, &MainWindow::DropRowsAt);
  connect(view_, &PoiTableView::tableRightClicked, this, [this](const QPoint& pos) {
    SyncTableFromView();
    UpdateCommandStates();
    TablePopup()->exec(pos);
  });
  connect(view_, &PoiTableView::headerRightClicked, this, [this](int column, const QPoint& pos) {
    if (!CommitOpenEdit()) return;
    header_column_ = column;
    if (column >= 0) doc_.current_column = column;
    UpdateCommandStates();
    HeaderPopup()->exec(pos);
  });
  view_->SetBeforeClick([this] { return CommitOpenEdit(); });
  view_->SetDropCheck([this](int position, bool copy) { return DropAllowed(doc_, position, copy); });
  view_->SetDropPositionRule([this](int row, double fraction) { return DropPosition(doc_, row, fraction); });
  connect(view_, &PoiTableView::dragStarted, this, [this] { BeginRowDrag(doc_); });
  connect(view_, &PoiTableView::dragEnded, this, [this] {
    EndRowDrag(doc_);
    AfterCommand();
  });
  view_->installEventFilter(this);
  status_->installEventFilter(this);
  toolbar_->installEventFilter(this);
  toolbar_panel_->installEventFilter(this);
  connect(editor_, &CellEditorWidget::closed, this, [this] { AfterCommand(); });
  connect(editor_, &CellEditorWidget::opened, this, [this] { SyncViewFromTable(); });

  setAcceptDrops(true);
  fade_windows_ = settings_.option(kFadeWindow);
  qApp->installEventFilter(new DialogFader(this, &fade_windows_));

  // Place the window from the saved place, clamped to the work area.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const WindowPlace place = PlaceMainWindow(
      settings_.window, WorkArea{area.left(), area.top(), area.right() + 1, area.bottom() + 1}, 1);
  setMinimumSize(kMinWindowWidth, kMinWindowHeight);
  resize(place.width, place.height);
  move(place.left, place.top);
  if (place.maximised) setWindowState(windowState() | Qt::WindowMaximized);

  tick_timer_.setInterval(500);
  connect(&tick_timer_, &QTimer::timeout, this, &MainWindow::Tick);
  tick_timer_.start();
  connect(&backup_timer_, &QTimer::timeout, this, [this] {
    backup_due_ = true;
    Tick();
  });
  RestartAutosaveTimer();

  dispatch_->NewDocument();
  ApplyColumnLayout();
  AfterCommand();
  Tick();
}

MainWindow::~MainWindow() { doc_.observer = &NullTableObserver(); }

QString MainWindow::TempFolder() const { return temp_dir_ && temp_dir_->isValid() ? temp_dir_->path() : QString(); }

void MainWindow::OpenAtStartUp(const QString& command_line_path) {
  const QString path = command_line_path.isEmpty() ? QString() : QFileInfo(command_line_path).absoluteFilePath();
  dispatch_->OpenAtStartup(U(path), settings_.option(kOpenLast));
  AfterCommand();
}

// ---- Actions and menus ----

void MainWindow::CreateActions() {
  auto add = [this](int command) {
    QString text = Q(CommandMenuText(command));
    if (text.isEmpty()) text = Q(CommandLabel(command));
    auto* action = new QAction(text, this);
    action->setStatusTip(Q(ShapeStatusText(CommandHint(command))));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_.insert(command, action);
    addAction(action);
    return action;
  };
  for (int c = cmd::kNew; c <= cmd::kAbout; ++c) add(c);
  for (int c = cmd::kLngFirst; c <= cmd::kHeaderSortDescending; ++c) add(c);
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
    if (image >= 0) it.value()->setIcon(ButtonIcon(image));
    const QString label = Q(CommandLabel(it.key()));
    if (!label.isEmpty()) it.value()->setToolTip(label);
  }
  for (int c : {cmd::kShowMenuBar, cmd::kShowToolbar, cmd::kLargeToolbar, cmd::kWrapToolbar, cmd::kBackground,
                cmd::kShowStatusBar, cmd::kLngFirst, cmd::kDmsFormat, cmd::kCompassDirection, cmd::kShowDistance,
                cmd::kMetricUnit, cmd::kAdjacentDistances, cmd::kBaseDistances, cmd::kCheck}) {
    actions_[c]->setCheckable(true);
  }
  auto* distance_mode = new QActionGroup(this);
  distance_mode->addAction(actions_[cmd::kAdjacentDistances]);
  distance_mode->addAction(actions_[cmd::kBaseDistances]);
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  for (const MenuDropDown& drop_down : MainMenu()) {
    QMenu* menu = bar->addMenu(Q(drop_down.title));
    menu->menuAction()->setStatusTip(Q(ShapeStatusText(LoadText(drop_down.hint_id))));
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
        recent_separator_ = menu->addSeparator();
        file_menu_ = menu;
      }
    }
  }
  shown_recent_ = file_state_.recent.entries();
  RebuildRecentMenu();
}

void MainWindow::BuildToolbar() {
  toolbar_->clear();
  const bool large = settings_.option(kLargeToolbar);
  toolbar_->setIconSize(large ? QSize(24, 24) : QSize(16, 16));
  Profile profile;
  profile.Load(PathFromText(U(settings_path_)));
  std::vector<int> layout = DefaultToolbar();
  if (auto stored = ReadToolbarButtons(profile)) {
    if (auto parsed = ParseToolbarLayout(*stored)) layout = *parsed;
  }
  std::vector<QAction*> panel_actions;
  for (int command : layout) {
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
  const std::uint32_t bk = settings_.toolbar_bkgnd;
  const QColor top(bk & 0xff, (bk >> 8) & 0xff, (bk >> 16) & 0xff);
  const QColor bottom(std::max(0, top.red() - 40), std::max(0, top.green() - 20), std::max(0, top.blue() - 32));
  const QString band = QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                      " stop:0 #ffffff, stop:0.12 %1, stop:0.55 %1, stop:1 %2);")
                           .arg(top.name(), bottom.name());
  toolbar_->setStyleSheet(QStringLiteral("QToolBar#toolbar { border: none; border-bottom: 1px solid rgb(182,188,204);"
                                         " padding: 3px 3px 2px 3px; spacing: %1px; %2 }")
                              .arg(settings_.toolbar_spacing + 1)
                              .arg(band));
  toolbar_panel_->SetBandColour(top);
  const bool shown = settings_.option(kShowToolbar);
  const bool wrap = settings_.option(kWrapToolbar);
  toolbar_->setVisible(shown && !wrap);
  toolbar_panel_->setVisible(shown && wrap);
}


void MainWindow::RebuildRecentMenu() {
  for (QAction* a : recent_actions_) {
    file_menu_->removeAction(a);
    a->deleteLater();
  }
  recent_actions_.clear();
  for (int c = 1100; c <= 1108; ++c) actions_.remove(c);
  const auto& entries = file_state_.recent.entries();
  if (entries.empty()) return;
  const UserFolders folders = CurrentUserFolders();
  const QFontMetrics fm(file_menu_->font());
  QAction* before = recent_separator_;
  // Inserted after the separator, each before the next menu entry.
  const QList<QAction*> all = file_menu_->actions();
  const int at = static_cast<int>(all.indexOf(recent_separator_));
  before = at + 1 < all.size() ? all[at + 1] : nullptr;
  for (int n = 1; n <= static_cast<int>(entries.size()) && n <= 9; ++n) {
    const int command = 1099 + n;
    const QString label = fm.elidedText(Q(file_state_.recent.Label(n, folders)), Qt::ElideMiddle, 300);
    auto* action = new QAction(label, this);
    // The hint shows the path shortened in its middle to fit the status bar.
    const QFontMetrics status_fm(status_->font());
    const QString hint = Q(ShapeStatusText(LoadText(13116))) + QLatin1Char(' ');
    action->setStatusTip(hint + status_fm.elidedText(Q(FriendlyPath(entries[n - 1], folders)), Qt::ElideMiddle,
                                                     std::max(80, status_->width() - 8 - status_fm.horizontalAdvance(hint))));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    file_menu_->insertAction(before, action);
    recent_actions_.push_back(action);
    actions_.insert(command, action);
  }
  recent_actions_.push_back(file_menu_->insertSeparator(before));
}

QMenu* MainWindow::TablePopup() {
  if (!table_popup_) table_popup_ = BuildPopup(this, ListViewPopup(), actions_);
  return table_popup_;
}

QMenu* MainWindow::HeaderPopup() {
  if (!header_popup_) header_popup_ = BuildPopup(this, quill::HeaderPopup(), actions_);
  return header_popup_;
}

// ---- Commands ----

bool MainWindow::CommitOpenEdit() {
  if (!editor_->IsOpen()) return true;
  return editor_->Commit();
}

void MainWindow::RunCommand(int command) {
  if (busy_ > 0) return;
  if (!CommitOpenEdit()) return;
  SyncTableFromView();
  if (!CommandEnabled(command)) return;
  Progress* progress = progress_.get();
  // Long commands show their button pressed while they run.
  struct Pressed {
    MainWindow* window;
    int command;
    ~Pressed() { window->PressButton(command, false); }
  } pressed{this, command};
  PressButton(command, true);
  switch (command) {
    case 1000: dispatch_->NewDocument(); break;
    case 1001: dispatch_->Open(); break;
    case 1005: dispatch_->Save(); break;
    case 1006: dispatch_->SaveAs(); break;
    case 1008: dispatch_->Import(); break;
    case 1009: dispatch_->Export(); break;
    case 1013: close(); return;
    case 1014: UndoCommand(doc_); break;
    case 1015: RedoCommand(doc_); break;
    case 1016:
    case 1017: {
      const int row = command == 1016 ? AddRowCommand(doc_) : InsertRowCommand(doc_);
      SyncViewFromTable();
      if (row >= 0) editor_->Begin(row);
      return;
    }
    case 1018: RunCombineColumnsDialog(this, doc_, progress); break;
    case 1019: {
      const int row = doc_.table.FirstSelected();
      if (row >= 0) {
        if (doc_.current_column == kColDistance) doc_.current_column = kColName;
        editor_->Begin(row);
      }
      return;
    }
    case 1020: DeleteRowsCommand(doc_, progress); break;
    case 1021: RunDeleteColumnDataDialog(this, doc_, progress); break;
    case 1033: CorrectCoordinatesCommand(doc_, clock_, random_, progress); break;
    case 1037: SelectAllCommand(doc_); break;
    case 1038: InvertSelectionCommand(doc_); break;
    case 1039: MoveRowCommand(doc_, -1, progress); break;
    case 1040: MoveRowCommand(doc_, +1, progress); break;
    case 1041: ChooseBasePoint(doc_); break;
    case 1042:
      if (RunMyBasePointsDialog(this, doc_, settings_, settings_path_)) UseRowZeroAsBasePoint(doc_);
      break;
    case 1043: SortByNameCommand(doc_, true, progress); break;
    case 1044: SortByNameCommand(doc_, false, progress); break;
    case 1048: menuBar()->setVisible(!menuBar()->isVisible()); settings_.set_option(kShowMenuBar, menuBar()->isVisible()); break;
    case 1049:
      settings_.set_option(kShowToolbar, !settings_.option(kShowToolbar));
      BuildToolbar();
      break;
    case 1050:
      settings_.set_option(kLargeToolbar, !settings_.option(kLargeToolbar));
      BuildToolbar();
      break;
    case 1051:
      settings_.set_option(kWrapToolbar, !settings_.option(kWrapToolbar));
      BuildToolbar();
      break;
    case 1052: ChooseToolbarColour(); break;
    case 1053: CustomiseToolbar(); break;
    case 1054: ChooseTableFont(); break;
    case 1055: ToggleBackgroundImage(); break;
    case 1057: ShowOptions(); break;
    case 1058: case 1059: case 1060: case 1061: OpenHelpAddress(command); break;
    case 1062: ShowAbout(this); break;
    case 1056: status_->setVisible(!status_->isVisible()); settings_.set_option(kShowStatusBar, status_->isVisible()); break;
    case 1203: ToggleLngFirst(doc_); ApplyColumnLayout(); break;
    case 1204: ToggleDmsFormat(doc_); break;
    case 1205: ToggleCompassDirection(doc_); break;
    case 1206: FitColumnsCommand(doc_, progress); break;
    case 1207: ClearColumnCommand(doc_, progress); break;
    case 1208: ClearAfterArrowCommand(doc_, progress); break;
    case 1209: ToggleDistanceColumn(doc_); ApplyColumnLayout(); break;
    case 1210: ToggleDistanceUnit(doc_); break;
    case 1211: ShowAdjacentDistances(doc_); break;
    case 1212: ShowBaseDistances(doc_); break;
    case 1213: SortByCurrentColumnCommand(doc_, true, progress); break;
    case 1214: SortByCurrentColumnCommand(doc_, false, progress); break;
    default:
      if (command >= 1100 && command <= 1108) dispatch_->OpenRecent(command - 1099);
      break;
  }
  AfterCommand();
}

CommandContext MainWindow::CurrentContext() const {
  // The document's part comes from the same function the commands ask; the window adds its own.
  CommandContext c = DocumentCommandContext(doc_, header_column_);
  c.toolbar_shown = settings_.option(kShowToolbar);
  c.menu_bar_shown = menuBar()->isVisible();
  c.status_bar_shown = status_->isVisible();
  c.large_toolbar = settings_.option(kLargeToolbar);
  c.wrap_toolbar = settings_.option(kWrapToolbar);
  c.background_shown = settings_.font.use_background && !settings_.font.background.empty();
  const auto& recent = file_state_.recent.entries();
  for (std::size_t i = 0; i < recent.size() && i < c.recent_exists.size(); ++i) {
    c.recent_exists[i] = QFileInfo(Q(recent[i])).isFile();
  }
  return c;
}

// Commands whose logic is in place; the others stay disabled until their feature comes.
static bool CommandImplemented(int command) {
  switch (command) {
    case cmd::kNew: case cmd::kOpen: case cmd::kSave: case cmd::kSaveAs: case cmd::kImport: case cmd::kExport:
    case cmd::kExit: case cmd::kUndo: case cmd::kRedo: case cmd::kAdd: case cmd::kInsert:
    case cmd::kCombineColumns: case cmd::kEdit: case cmd::kDelete: case cmd::kDeleteColumns:
    case cmd::kCorrectCoordinates: case cmd::kSelectAll: case cmd::kInvertSelection: case cmd::kMoveUp:
    case cmd::kMoveDown: case cmd::kSortAscending: case cmd::kSortDescending: case cmd::kShowMenuBar:
    case cmd::kShowStatusBar: case cmd::kShowToolbar: case cmd::kLargeToolbar: case cmd::kLngFirst: case cmd::kDmsFormat: case cmd::kCompassDirection:
    case cmd::kFitColumns: case cmd::kClearColumn: case cmd::kClearAddresses: case cmd::kMetricUnit:
    case cmd::kAdjacentDistances: case cmd::kBaseDistances: case cmd::kChooseBase: case cmd::kMyBasePoints:
    case cmd::kShowDistance: case cmd::kWrapToolbar: case cmd::kToolbarColour: case cmd::kCustomiseToolbar:
    case cmd::kFonts: case cmd::kBackground: case cmd::kOptions: case cmd::kHelpMaker: case cmd::kHelpForum:
    case cmd::kHelpHomePage: case cmd::kHelpMail: case cmd::kAbout: case cmd::kHeaderSortAscending:
    case cmd::kHeaderSortDescending:
      return true;
    default:
      return command >= cmd::kRecentFirst && command <= cmd::kRecentLast;
  }
}

bool MainWindow::CommandEnabled(int command) {
  return CommandImplemented(command) && ComputeCommandState(command, CurrentContext()).enabled;
}

void MainWindow::UpdateCommandStates() {
  const CommandContext context = CurrentContext();
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    const CommandState state = ComputeCommandState(it.key(), context);
    it.value()->setEnabled(CommandImplemented(it.key()) && state.enabled);
    if (it.value()->isCheckable()) it.value()->setChecked(state.checked || state.pressed);
  }
}

void MainWindow::AfterCommand() {
  SyncViewFromTable();
  if (file_menu_ && shown_recent_ != file_state_.recent.entries()) {
    shown_recent_ = file_state_.recent.entries();
    RebuildRecentMenu();
  }
  UpdateCommandStates();
}

void MainWindow::HeaderClicked(int column) {
  if (!CommitOpenEdit()) return;
  // The header flips its own mark on a click; the logic decides what it shows.
  HeaderClickSort(doc_, column, progress_.get());
  view_->header()->setSortIndicator(sort_mark_column_,
                                    sort_mark_ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  AfterCommand();
}

void MainWindow::DropRowsAt(int position, bool copy) {
  // The list redraws when the drag ends.
  DropRows(doc_, position, copy, progress_.get());
}

void MainWindow::BeginEditAt(int row, int column) {
  if (row < 0 || row >= doc_.table.RowCount()) return;
  // The distance is never edited, nor the comment of compact records.
  if (column == kColDistance) return;
  if (column == kColComment && doc_.compact_records) return;
  doc_.current_column = column;
  editor_->Begin(row);
}

// ---- Shell commands ----

void MainWindow::PressButton(int command, bool pressed) {
  button_states_.Press(command, pressed);
  QAction* action = actions_.value(command);
  if (!action || ButtonImageOf(command) < 0) return;
  if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action))) button->setDown(pressed);
  for (QToolButton* button : toolbar_panel_->findChildren<QToolButton*>()) {
    if (button->defaultAction() == action) button->setDown(pressed);
  }
  if (pressed) {
    toolbar_->repaint();
    toolbar_panel_->repaint();
  }
}

void MainWindow::ShowOptions() {
  const OptionValues before = CurrentOptionValues(settings_, doc_.display);
  const auto after = RunOptionsDialog(this, before, doc_.kind);
  if (!after) return;
  const std::vector<OptionsStep> steps = ApplyOptions(before, *after, false, settings_, doc_.display);
  file_options_ = FileOptionsFrom(settings_);
  fade_windows_ = settings_.option(kFadeWindow);
  for (const OptionsStep& step : steps) {
    switch (step.kind) {
      case OptionsStep::Kind::kRunCommand: RunCommand(step.value); break;
      case OptionsStep::Kind::kTrimRecentFiles:
        if (step.value == 0) {
          file_state_.recent.Clear();
        } else {
          file_state_.recent.SetFileCount(step.value);
        }
        break;
      case OptionsStep::Kind::kRepaintTable: model_->RedrawAll(); break;
      case OptionsStep::Kind::kStartBackupTimer:
      case OptionsStep::Kind::kStopBackupTimer: RestartAutosaveTimer(); break;
      case OptionsStep::Kind::kMapCommand: break;  // no map panel yet
    }
  }
}

void MainWindow::CustomiseToolbar() {
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  const auto stored = ReadToolbarButtons(profile);
  std::vector<int> layout = DefaultToolbar();
  if (stored) {
    if (auto parsed = ParseToolbarLayout(*stored)) layout = *parsed;
  }
  ToolbarDialog dialog(this, layout, settings_.toolbar_spacing, stored.has_value(),
                       [this, path](const std::vector<int>* commands, int spacing) {
                         // Each change is stored at once and shown on the toolbar.
                         Profile p;
                         p.Load(path);
                         WriteToolbarButtons(p, commands ? std::optional(FormatToolbarLayout(*commands))
                                                         : std::nullopt);
                         p.Save(path);
                         settings_.toolbar_spacing = spacing;
                         BuildToolbar();
                       });
  dialog.exec();
}

void MainWindow::ChooseToolbarColour() {
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  auto custom = ReadCustomColours(profile);
  const auto to_qcolor = [](std::uint32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); };
  const auto to_rgb = [](const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); };
  for (int i = 0; i < kCustomColourCount; ++i) QColorDialog::setCustomColor(i, to_qcolor(custom[i]));
  QColorDialog dialog(to_qcolor(settings_.toolbar_bkgnd), this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const std::uint32_t old = settings_.toolbar_bkgnd;
  // "&Aplicar" shows the colour on the toolbar at once.
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* apply = box->addButton(Text(14472), QDialogButtonBox::ApplyRole);
    connect(apply, &QPushButton::clicked, this, [&] {
      settings_.toolbar_bkgnd = to_rgb(dialog.currentColor());
      BuildToolbar();
    });
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  settings_.toolbar_bkgnd = accepted ? to_rgb(dialog.selectedColor()) : old;
  if (accepted && settings_.toolbar_bkgnd != old) WriteToolbarBkgnd(profile, settings_.toolbar_bkgnd);
  for (int i = 0; i < kCustomColourCount; ++i) custom[i] = to_rgb(QColorDialog::customColor(i));
  WriteCustomColours(profile, custom);
  profile.Save(path);
  BuildToolbar();
}

void MainWindow::ApplyTableFont(const QFont& font) {
  status_->ShowStatusText(ShapeStatusText(LoadText(13135)));
  view_->setFont(font);
  view_->header()->setFont(font);
  editor_->line_edit()->setFont(font);
  editor_->combo_box()->setFont(font);
  settings_.font.name = U(font.family());
  settings_.font.height = -QFontInfo(font).pixelSize();
  settings_.font.weight = font.weight() >= QFont::Bold ? 700 : 400;
  settings_.font.italic = font.italic();
  FitColumn(-1);
  doc_.status_reset = true;
}

void MainWindow::ChooseTableFont() {
  QFontDialog dialog(view_->font(), this);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  const QFont old = view_->font();
  if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
    QPushButton* apply = box->addButton(Text(14472), QDialogButtonBox::ApplyRole);
    connect(apply, &QPushButton::clicked, this, [&] { ApplyTableFont(dialog.currentFont()); });
  }
  if (dialog.exec() == QDialog::Accepted) {
    ApplyTableFont(dialog.selectedFont());
  } else if (view_->font() != old) {
    ApplyTableFont(old);
  }
}

void MainWindow::ApplyBackground() {
  const bool on = settings_.font.use_background && !settings_.font.background.empty();
  if (on) {
    // A tiled image behind the rows; the rows then have no background of their own.
    view_->setStyleSheet(QStringLiteral("QTreeView { background-image: url(\"%1\"); background-attachment: fixed; }")
                             .arg(Q(settings_.font.background)));
  } else {
    view_->setStyleSheet(QString());
  }
}

void MainWindow::ToggleBackgroundImage() {
  if (settings_.font.use_background && !settings_.font.background.empty()) {
    settings_.font.use_background = false;
    ApplyBackground();
    return;
  }
  QFileDialog dialog(this, Text(14289));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(Text(14288) + QStringLiteral(" (*.bmp *.png *.jpg *.jpeg *.gif)"));
  if (!settings_.font.background.empty()) dialog.setDirectory(QFileInfo(Q(settings_.font.background)).absolutePath());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().first();
  if (!QFileInfo(file).isFile()) return;
  settings_.font.background = U(file);
  settings_.font.use_background = true;
  ApplyBackground();
}

void MainWindow::OpenHelpAddress(int command) {
  const QUrl url(Text(14206 + command - cmd::kHelpMaker));
  const bool started = !OfflineMode() && QDesktopServices::openUrl(url);
  if (!started && command == cmd::kHelpMail) prompter_.Ask(14252, u"", Buttons::Ok, MessageIcon::Warning);
}

// ---- Selection and layout ----

void MainWindow::SyncViewFromTable() {
  if (syncing_selection_ || model_->RedrawSuspended()) return;
  syncing_selection_ = true;
  QItemSelection selection;
  const std::vector<int> rows = doc_.table.SelectedRows();
  const int count = model_->rowCount();
  for (std::size_t i = 0; i < rows.size();) {
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    if (rows[j] < count) {
      selection.select(model_->index(rows[i], 0), model_->index(std::min(rows[j], count - 1), kColumnCount - 1));
    }
    i = j + 1;
  }
  QItemSelectionModel* sm = view_->selectionModel();
  sm->select(selection, QItemSelectionModel::ClearAndSelect);
  const int focused = doc_.table.FocusedRow();
  if (focused >= 0 && focused < count) {
    sm->setCurrentIndex(model_->index(focused, sm->currentIndex().isValid() ? sm->currentIndex().column() : 0),
                        QItemSelectionModel::NoUpdate);
  } else {
    sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  syncing_selection_ = false;
}

void MainWindow::SyncTableFromView() {
  if (syncing_selection_ || model_->RedrawSuspended()) return;
  if (model_->rowCount() != doc_.table.RowCount()) return;
  syncing_selection_ = true;
  PoiTable& t = doc_.table;
  const QItemSelection selection = view_->selectionModel()->selection();
  t.SelectAll(false);
  for (const QItemSelectionRange& range : selection) {
    for (int r = range.top(); r <= range.bottom(); ++r) t.SetSelected(r, true);
  }
  const QModelIndex current = view_->selectionModel()->currentIndex();
  t.SetFocused(current.isValid() ? current.row() : -1);
  syncing_selection_ = false;
}

void MainWindow::ShowRow(int row) {
  if (model_->RedrawSuspended()) return;
  view_->ShowRowCentred(row);
}

void MainWindow::FitColumn(int column) {
  // Fitting measures the rows, so it waits until the list shows them all; requests
  // made meanwhile are gathered and done once.
  if (column != -2) pending_fit_ |= column < 0 ? 0x3f : (1 << column);
  if (fit_queued_) return;
  fit_queued_ = true;
  QTimer::singleShot(0, this, [this] {
    fit_queued_ = false;
    if (model_->RedrawSuspended()) {
      FitColumn(-2);
      return;
    }
    const int mask = pending_fit_;
    pending_fit_ = 0;
    for (int c = 0; c < kColumnCount; ++c) {
      if (mask & (1 << c)) view_->FitColumn(c);
    }
  });
}

void MainWindow::ApplyColumnLayout() {
  QHeaderView* h = view_->header();
  const auto order = ScreenOrder(doc_.display.lng_first);
  for (int visual = 0; visual < kColumnCount; ++visual) {
    const int from = h->visualIndex(order[visual]);
    if (from != visual) h->moveSection(from, visual);
  }
  const bool phonebook = doc_.kind == DocumentKind::Phonebook;
  view_->setColumnHidden(kColDistance, !doc_.display.show_distance || phonebook);
  view_->setColumnHidden(kColLng, phonebook);
  view_->setColumnHidden(kColLat, phonebook);
}

void MainWindow::UpdateColumnTitles() {
  switch (doc_.kind) {
    case DocumentKind::Plain: model_->SetColumnTitle(kColPhone, Text(14103)); model_->SetColumnTitle(kColComment, Text(14104)); break;
    case DocumentKind::Cameras: model_->SetColumnTitle(kColPhone, Text(14316)); model_->SetColumnTitle(kColComment, Text(14317)); break;
    case DocumentKind::Phonebook: model_->SetColumnTitle(kColPhone, Text(14103)); model_->SetColumnTitle(kColComment, Text(14471)); break;
  }
}

// ---- The tick ----

QString MainWindow::WindowTitleText() const {
  QString name = file_state_.path.empty() ? Q(file_state_.title) : Q(FileNameToTomTomName(file_state_.title));
  if (doc_.modified) name += QLatin1Char('*');
  return name + QStringLiteral(" - ") + Text(14290);
}

void MainWindow::Tick() {
  if (doc_.title_refresh || windowTitle().isEmpty()) {
    doc_.title_refresh = false;
    const QString title = WindowTitleText();
    if (windowTitle() != title) setWindowTitle(title);
  }
  if (backup_due_) {
    backup_due_ = false;
    if (busy_ == 0 && !editor_->IsOpen()) {
      dispatch_->AutosaveTick();
      AfterCommand();
    }
  }
  // A menu hint holds the bar until the menu closes.
  if (!status_->currentMessage().isEmpty()) return;
  UpdateCommandStates();
  if (!status_->isVisible()) return;
  if (doc_.status_reset && !editor_->IsOpen()) {
    doc_.status_reset = false;
    const std::u16string ready = ShapeStatusText(LoadText(13100));
    if (CleanedText(U(status_->MessageText())) != CleanedText(ready)) status_->ShowStatusText(ready);
  }
  const int current = editor_->IsOpen() ? editor_->Row() : doc_.table.FirstSelected();
  status_->SetCounts(current, doc_.table.SelectedCount(), doc_.table.RowCount());
  const QTime now = QTime::currentTime();
  status_->SetClock(now.hour(), now.minute(), now.msec() < 500);
  UpdateDocumentIcon();
}

void MainWindow::UpdateDocumentIcon() {
  const QString path = Q(file_state_.path);
  const int kind = static_cast<int>(doc_.kind);
  if (path == last_icon_path_ && kind == last_icon_kind_) return;
  last_icon_path_ = path;
  last_icon_kind_ = kind;
  QPixmap pixmap;
  int image = 0;
  if (file_state_.favourites_document) {
    image = 3005;
  } else if (!path.isEmpty()) {
    const QFileInfo info(path);
    // A TomTom POI file may have a picture of the same name beside it.
    if (info.suffix().compare(QStringLiteral("ov2"), Qt::CaseInsensitive) == 0) {
      const QString bmp = info.dir().filePath(info.completeBaseName() + QStringLiteral(".bmp"));
      if (QFileInfo::exists(bmp)) pixmap.load(bmp);
    }
    if (pixmap.isNull()) {
      if (doc_.kind == DocumentKind::Cameras) {
        image = 3006;
      } else if (doc_.kind == DocumentKind::Phonebook) {
        image = 3007;
      } else if (file_state_.file_type_index != kTypeKml && file_state_.file_type_index != kTypeGpx) {
        image = 3004;
      }
    }
  }
  if (image != 0) pixmap.load(QStringLiteral(":/toolbar/status%1.png").arg(image));
  status_->SetDocumentIcon(pixmap);
}

// ---- File dispatch events ----

void MainWindow::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void MainWindow::RestartAutosaveTimer() {
  backup_timer_.stop();
  if (file_options_.backup_file) backup_timer_.start(AutosaveIntervalMinutes(file_options_) * 60 * 1000);
}

void MainWindow::DocumentReplaced() {
  UpdateColumnTitles();
  ApplyColumnLayout();
  sort_mark_column_ = -1;
  view_->header()->setSortIndicator(-1, Qt::AscendingOrder);
  model_->Resync();
  AfterCommand();
}

void MainWindow::InsertAutoBasePoint(Document& doc) {
  Profile profile;
  const auto path = PathFromText(U(settings_path_));
  profile.Load(path);
  quill::InsertAutoBasePoint(doc, settings_, profile, file_state_.favourites_document);
  if (profile.changed()) profile.Save(path);
}

std::optional<FileDialogAnswer> MainWindow::Choose(const FileDialogSetup& setup) {
  QFileDialog dialog(this, Text(setup.title_id));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  const bool save = setup.mode == LoadMode::Save || setup.mode == LoadMode::Export;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(setup.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.confirm_overwrite);
  QStringList filters;
  for (const FileFilter& f : setup.filters) filters << Q(FilterLabel(f));
  dialog.setNameFilters(filters);
  if (setup.preselected_entry >= 1 && setup.preselected_entry <= filters.size()) {
    dialog.selectNameFilter(filters[setup.preselected_entry - 1]);
  }
  dialog.setDirectory(setup.folder.empty() ? QDir::homePath() : Q(setup.folder));
  dialog.selectFile(Q(setup.file_name));
  ++busy_;
  const int result = dialog.exec();
  --busy_;
  if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.entry = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.entry < 1) answer.entry = 1;
  answer.path = U(QDir::toNativeSeparators(dialog.selectedFiles().first()));
  return answer;
}

// ---- Window events ----

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::u16string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(U(url.toLocalFile()));
  }
  if (paths.empty()) return;
  event->acceptProposedAction();
  if (!CommitOpenEdit()) return;
  dispatch_->DropFiles(paths, false);
  AfterCommand();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on the status bar first commits an open cell edit; a refused text eats it.
  if (watched == status_ && event->type() == QEvent::MouseButtonPress && !CommitOpenEdit()) return true;
  // The mouse wheel scrolls the table wherever the pointer is.
  if (event->type() == QEvent::Wheel && watched != view_->viewport()) {
    QCoreApplication::sendEvent(view_->viewport(), event);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!CommitOpenEdit()) {
    event->ignore();
    return;
  }
  if (doc_.modified && !dispatch_->SavePrompt()) {
    event->ignore();
    return;
  }
  SaveWindowSettings();
  event->accept();
}

void MainWindow::SaveWindowSettings() {
  const QRect g = normalGeometry();
  settings_.window.left = g.left();
  settings_.window.top = g.top();
  settings_.window.width = g.width();
  settings_.window.height = g.height();
  settings_.window.show = isMaximized() ? kShowMaximised : 1;
  StoreDisplaySettings(settings_, doc_.display);
  settings_.recent_files = file_state_.recent.entries();
  SaveSettingsFile(settings_, PathFromText(U(settings_path_)),
                   [](const std::u16string& p) { return QFileInfo(Q(p)).isFile(); });
}

}  // namespace quill::app
