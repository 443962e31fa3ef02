/*
 * Builds and runs the main window. The constructor loads the settings file, attaches the table
 * model, view, cell editor, status panel and file dispatch to the shared Document, registers each
 * feature's commands in the handler table, and restores the saved window place. A 500 ms timer
 * drives Tick, which refreshes the title, runs a due automatic save once no command or cell edit
 * is open, polls the bus link, map and route editor, and updates the status bar. SelectionSync
 * carries the selection both ways between the view's selection model and the document's table
 * flags. Closing commits an open edit, offers to save a modified document, then writes the
 * window's settings back.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTime>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/bus_link.h"
#include "app/cell_editor.h"
#include "app/check_results_window.h"
#include "app/fade.h"
#include "app/map_splitter.h"
#include "app/map_view_host.h"
#include "app/map_window_view.h"
#include "app/poi_table_model.h"
#include "app/poi_table_view.h"
#include "app/program_credits.h"
#include "app/qt_text.h"
#include "app/selection_sync.h"
#include "app/status_panel.h"
#include "app/toolbar_panel.h"
#include "app/update_notice.h"
#include "app/windows_colour.h"
#include "core/settings_path.h"
#include "shell/status_bar_text.h"
#include "core/string_table.h"
#include "core/text.h"
#include "editing/row_drag.h"
#include "editing/selection_commands.h"
#include "formats/file_types.h"
#include "formats/tomtom_code.h"
#include "shell/command_table.h"

namespace quill::app {

// An empty settings_path falls back to the environment's settings file; prompter_ and chooser_
// both watch doc_.busy, the counter that marks a command as running.
MainWindow::MainWindow(const QString& settings_path, QWidget* parent)
    : QMainWindow(parent),
      settings_path_(settings_path.isEmpty() ? QString::fromStdU16String(TextFromPath(SettingsFilePath()))
                                             : settings_path),
      prompter_(this, &doc_.busy),
      chooser_(this, &doc_.busy) {
  settings_ = LoadSettingsFile(PathFromText(U(settings_path_)));
  // Writes the program credits into the profile at the same path on every start.
  EditProfileFile(PathFromText(U(settings_path_)), [](Profile& p) { WriteProfile(p, ProgramCredits()); });
  file_options_ = FileOptionsFrom(settings_);
  doc_.display = DisplaySettingsFrom(settings_);
  file_state_.recent.SetFileCount(settings_.file_count);
  // Saved recent files are restored only when the Recent File option is on; the list's size is set
  // first from the saved count.
  if (settings_.option(kRecentFile)) file_state_.recent.Assign(settings_.recent_files);

  // Temporary files live in a private folder of this user (mode 0700).
  temp_dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillmap-XXXXXX"));

  setWindowIcon(QIcon(QStringLiteral(":/toolbar/program.png")));

  // The model listens to the document until the destructor removes it.
  model_ = new PoiTableModel(doc_, this);
  doc_.listeners.Add(model_);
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
  // The map panel shares the table's place, right of it behind a splitter.
  map_view_ = new MapViewHost(view_, TempFolder(), this);
  // Stretch 1 gives the splitter all the spare height, while the toolbar panel keeps its own
  // height.
  column->addWidget(map_view_->splitter(), 1);
  setCentralWidget(central);
  status_ = new StatusPanel(this);
  setStatusBar(status_);
  status_->setVisible(settings_.option(kShowStatusBar));
  // The status panel can ask for an immediate tick instead of waiting for the timer.
  status_->SetRefresh([this] { Tick(); });
  progress_ = std::make_unique<Progress>(status_);
  // The editor needs progress_, so progress_ is made first.
  editor_ = new CellEditorWidget(doc_, view_, &prompter_, &clock_, progress_.get(), this);

  // The window itself, through its private FileDispatchEvents base, receives the dispatch's calls
  // for the wait cursor, the autosave timer and a replaced document.
  dispatch_ = std::make_unique<FileDispatch>(doc_, file_state_, file_options_,
                                             FilePlatform{&prompter_, &chooser_, status_, this});
  selection_ = std::make_unique<SelectionSync>(doc_, model_, view_);
  // Each Register call fills handlers_ from its own file, after dispatch_, selection_ and editor_
  // exist and before the actions and menus are made.
  RegisterFileCommands();
  RegisterTableCommands();
  RegisterShellCommands();
  RegisterCheckCommands();
  RegisterClipboardCommands();
  RegisterSearchCommands();
  RegisterConvertCommands();
  RegisterMapCommands();
  RegisterGeocodeCommands();
  RegisterEphemerisCommands();
  RegisterCaptureCommands();

  // Titles come from consecutive message ids, so column 2 gets the text of kColumnName + 2.
  for (int c = 0; c < kColumnCount; ++c) model_->SetColumnTitle(c, Text(msg::kColumnName + c));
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
  addToolBar(Qt::TopToolBarArea, toolbar_);
  ConnectPopups();
  BuildToolbar();
  ApplyBackground();
  // The table font is changed only when a name was saved. The height is used as an absolute pixel
  // size, so -16 and 16 both give 16 px, and a weight of 700 or more means bold.
  if (settings_.font.name) {
    QFont font(Q(*settings_.font.name));
    if (settings_.font.height != 0) font.setPixelSize(std::abs(settings_.font.height));
    font.setBold(settings_.font.weight >= 700);
    font.setItalic(settings_.font.italic);
    view_->setFont(font);
    view_->header()->setFont(font);
    model_->SetTextColor(QColorFromRgb(settings_.font.color));
  }

  // The table and the logic share one selection: the table's flags.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { selection_->TableFromView(); });
  // Both a changed selection and a moved current cell copy the view's state into the table's
  // flags.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { selection_->TableFromView(); });
  // After rows are added, removed or reordered, the table's flags are pushed back to the view.
  connect(model_, &PoiTableModel::structureChanged, this, [this] { selection_->ViewFromTable(); });
  connect(model_, &PoiTableModel::showRowRequested, this, [this](int row) { ShowRow(row); });
  connect(model_, &PoiTableModel::fitColumnRequested, this, [this](int column) { FitColumn(column); });
  // The sort mark is kept here as well as shown on the header.
  connect(model_, &PoiTableModel::sortMarkChanged, this, [this](int column, bool ascending) {
    sort_mark_column_ = column;
    sort_mark_ascending_ = ascending;
    view_->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  });
  connect(model_, &PoiTableModel::displaySettingChanged, this, [this](int) { ApplyColumnLayout(); });
  connect(view_, &PoiTableView::headerClicked, this, &MainWindow::HeaderClicked);
  connect(view_, &PoiTableView::cellDoubleClicked, this, &MainWindow::BeginEditAt);
  // Escape clears the selection and then runs the usual after-command work.
  connect(view_, &PoiTableView::escapePressed, this, [this] {
    ClearSelection(doc_);
    AfterCommand();
  });
  connect(view_, &PoiTableView::rowsDropped, this, &MainWindow::DropRowsAt);
  // Before a click acts, an open cell edit is committed, and the answer is false when its text was
  // refused.
  view_->SetBeforeClick([this] { return CommitOpenEdit(); });
  view_->SetDropCheck([this](int position, bool copy) { return DropAllowed(doc_, position, copy); });
  view_->SetDropPositionRule([this](int row, double fraction) { return DropPosition(doc_, row, fraction); });
  connect(view_, &PoiTableView::dragStarted, this, [this] { BeginRowDrag(doc_); });
  connect(view_, &PoiTableView::dragEnded, this, [this] {
    EndRowDrag(doc_);
    AfterCommand();
  });
  // These filters send the wheel to the table from anywhere and commit edits on status bar clicks.
  view_->installEventFilter(this);
  status_->installEventFilter(this);
  toolbar_->installEventFilter(this);
  toolbar_panel_->installEventFilter(this);
  connect(editor_, &CellEditorWidget::closed, this, [this] { AfterCommand(); });
  connect(editor_, &CellEditorWidget::opened, this, [this] { selection_->ViewFromTable(); });

  setAcceptDrops(true);
  // The fader reads fade_windows_ through a pointer, so a later change to the option affects
  // dialogs at once.
  fade_windows_ = settings_.option(kFadeWindow);
  qApp->installEventFilter(new DialogFader(this, &fade_windows_));

  // Place the window from the saved place, clamped to the work area.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect right() and bottom() are inclusive, so 1 is added. A screen whose area runs from 0 to
  // 1919 gives a right edge of 1920.
  const WindowPlace place = PlaceMainWindow(
      settings_.window, WorkArea{area.left(), area.top(), area.right() + 1, area.bottom() + 1}, 1);
  setMinimumSize(kMinWindowWidth, kMinWindowHeight);
  resize(place.width, place.height);
  move(place.left, place.top);
  // Maximising after resize and move keeps the saved place as the normal geometry that is stored
  // on close.
  if (place.maximised) setWindowState(windowState() | Qt::WindowMaximized);

  tick_timer_.setInterval(500);
  connect(&tick_timer_, &QTimer::timeout, this, &MainWindow::Tick);
  tick_timer_.start();
  bus_link_ = new BusLink(doc_.busy, this);
  RegisterFavouriteCommands();
  RegisterHandoverCommands();
  RegisterDeviceCommands();
  // The backup timer only marks a save as due; Tick runs it when nothing is busy.
  connect(&backup_timer_, &QTimer::timeout, this, [this] {
    backup_due_ = true;
    Tick();
  });
  RestartAutosaveTimer();

  // The window starts with a new document, and the first AfterCommand and Tick set the title and
  // the states.
  dispatch_->NewDocument();
  ApplyColumnLayout();
  AfterCommand();
  Tick();
  update_notice_ =
      new UpdateNotice(settings_path_, status_, windowIcon(), [this] { RunCommand(cmd::kHelpHomePage); }, this);
  update_notice_->Start();
}

// The check results window is disconnected before being closed so that it cannot call back into a
// window that is being destroyed.
MainWindow::~MainWindow() {
  // The results window listens to the document, which goes before the window's children.
  if (check_window_) check_window_->disconnect(this);
  CloseCheckResults();
  if (map_view_) map_view_->DropAnswers();
  // The model is a child of the window and outlives this body, so it stops listening before doc_
  // goes away.
  doc_.listeners.Remove(model_);
}

// Gives an empty string when the private folder could not be made; callers check for empty before
// writing.
QString MainWindow::TempFolder() const { return temp_dir_ && temp_dir_->isValid() ? temp_dir_->path() : QString(); }

// ---- The tick ----

QString MainWindow::WindowTitleText() const {
  // A document with a path shows its title converted by FileNameToTomTomName; a new document shows
  // its title unchanged.
  QString name = file_state_.path.empty() ? Q(file_state_.title) : Q(FileNameToTomTomName(file_state_.title));
  if (doc_.modified) name += QLatin1Char('*');
  return name + QStringLiteral(" - ") + Text(msg::kProductName);
}

void MainWindow::Tick() {
  // The title is rebuilt only when the document asks for it or on the first tick, and it is set
  // only when it differs.
  if (doc_.title_refresh || windowTitle().isEmpty()) {
    doc_.title_refresh = false;
    const QString title = WindowTitleText();
    if (windowTitle() != title) setWindowTitle(title);
  }
  // The automatic save stays due while a command, a message box or the cell editor
  // is open, and runs at the first tick after.
  if (backup_due_ && !doc_.busy.busy() && !editor_->IsOpen()) {
    // The flag is cleared before the save, so one timeout gives at most one save.
    backup_due_ = false;
    dispatch_->AutosaveTick();
    AfterCommand();
  }
  if (bus_link_) bus_link_->Tick();
  MapTick();
  ProbeRouteEditor();
  // A menu hint holds the bar until the menu closes.
  if (!status_->currentMessage().isEmpty()) return;
  UpdateCommandStates();
  if (!status_->isVisible()) return;
  // The Ready text is restored once the document asks for it, and rewritten only when the cleaned
  // texts differ.
  if (doc_.status_reset && !editor_->IsOpen()) {
    doc_.status_reset = false;
    const std::u16string ready = ShapeStatusText(LoadText(msg::kReady));
    if (CleanedText(U(status_->MessageText())) != CleanedText(ready)) status_->ShowStatusText(ready);
  }
  // While editing, the status bar shows the editor's row instead of the first selected one.
  const int current = editor_->IsOpen() ? editor_->Row() : doc_.table.FirstSelected();
  status_->SetCounts(current, doc_.table.SelectedCount(), doc_.table.RowCount());
  const QTime now = QTime::currentTime();
  // The last argument is true in the first half of each second, so with the 500 ms tick it
  // alternates.
  status_->SetClock(now.hour(), now.minute(), now.msec() < 500);
  UpdateDocumentIcon();
}

// The cached path and kind skip the work when neither has changed since the last tick.
void MainWindow::UpdateDocumentIcon() {
  const QString path = Q(file_state_.path);
  const int kind = static_cast<int>(doc_.kind);
  if (path == last_icon_path_ && kind == last_icon_kind_) return;
  last_icon_path_ = path;
  last_icon_kind_ = kind;
  QPixmap pixmap;
  int image = 0;
  // The favourites document comes first, then a device icon for a document without a path, then
  // the file's own picture or a picture for its kind.
  if (file_state_.favourites_document) {
    image = 3005;
  } else if (path.isEmpty() && !device_icon_.isNull()) {
    pixmap = device_icon_;
  } else if (!path.isEmpty()) {
    const QFileInfo info(path);
    // A TomTom POI file may have a picture of the same name beside it.
    if (info.suffix().compare(QStringLiteral("ov2"), Qt::CaseInsensitive) == 0) {
      // For "Parks.ov2" this looks for "Parks.bmp" in the same folder.
      const QString bmp = info.dir().filePath(info.completeBaseName() + QStringLiteral(".bmp"));
      if (QFileInfo::exists(bmp)) pixmap.load(bmp);
    }
    if (pixmap.isNull()) {
      if (doc_.kind == DocumentKind::Cameras) {
        image = 3006;
      } else if (doc_.kind == DocumentKind::Phonebook) {
        image = 3007;
      } else if (const FileFormat format = file_state_.file_type.format;
                 format != FileFormat::Kml && format != FileFormat::Kmz && format != FileFormat::Gpx) {
        image = 3004;
      }
    }
  }
  // When image stays 0, the pixmap is left as it is: the BMP, the device icon, or empty (for KML,
  // KMZ and GPX files without a picture).
  if (image != 0) pixmap.load(QStringLiteral(":/toolbar/status%1.png").arg(image));
  status_->SetDocumentIcon(pixmap);
}

// ---- Window events ----

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL drag is accepted here; drops that hold no local files are ignored in dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::u16string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths.push_back(U(url.toLocalFile()));
  }
  // A drop while a command runs is ignored.
  if (paths.empty() || doc_.busy.busy()) return;
  event->acceptProposedAction();
  if (!CommitOpenEdit()) return;
  // The busy counter is held for the whole drop, so the tick does not autosave in the middle of
  // it.
  BusyScope busy(doc_.busy);
  dispatch_->DropFiles(paths, false);
  AfterCommand();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on the status bar first commits an open cell edit; a refused text eats it.
  if (watched == status_ && event->type() == QEvent::MouseButtonPress && !CommitOpenEdit()) return true;
  // The mouse wheel scrolls the table wherever the pointer is.
  if (event->type() == QEvent::Wheel && watched != view_->viewport()) {
    // A wheel event over any filtered widget is sent to the table's viewport, and returning true
    // stops it at its first target.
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
  // A declined or cancelled save prompt keeps the window open.
  if (doc_.modified && !dispatch_->SavePrompt()) {
    event->ignore();
    return;
  }
  SaveWindowSettings();
  event->accept();
}

void MainWindow::SaveWindowSettings() {
  // normalGeometry keeps the restored size and place even when the window is maximised.
  const QRect g = normalGeometry();
  settings_.window.left = g.left();
  settings_.window.top = g.top();
  settings_.window.width = g.width();
  settings_.window.height = g.height();
  settings_.window.show = isMaximized() ? kShowMaximised : 1;
  StoreDisplaySettings(settings_, doc_.display);
  // The map's width is stored only when the map view reports one; otherwise the saved width stays.
  if (const auto width = map_view_->Width()) settings_.window.ie_pane = *width;
  settings_.recent_files = file_state_.recent.entries();
  // The callback tells the settings writer whether a path names an existing file.
  SaveSettingsFile(settings_, PathFromText(U(settings_path_)),
                   [](const std::u16string& p) { return QFileInfo(Q(p)).isFile(); });
}

}  // namespace quill::app
