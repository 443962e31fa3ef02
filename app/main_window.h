#pragma once
// The main window: the table with its header and cell editor, the status bar, the
// menus and pop-ups, the 500 ms tick, the automatic save and closing. Every command
// runs through the handler table; each part of the window registers its own commands
// from its own file (file_commands, table_commands, shell_commands).
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "app/command_handlers.h"
#include "app/file_dialog_chooser.h"
#include "app/qt_clipboard.h"
#include "app/qt_platform.h"
#include "shell/command_states.h"
#include "core/document.h"
#include "core/progress.h"
#include "core/settings.h"
#include "device/name_translation_folder.h"
#include "editing/check_options.h"
#include "editing/find_replace.h"
#include "formats/file_dispatch.h"
#include "formats/open_file_state.h"
#include "online/map_host.h"
#include "online/map_hover_text.h"
#include "online/map_temp_file.h"
#include "online/geocode_run.h"
#include "shell/handover_receiver.h"
#include "shell/handover_sender.h"

class QAction;
class QMenu;
class QToolBar;

namespace quill::app {

class BusLink;
class CheckResultsWindow;
class DeviceWatcher;
class CellEditorWidget;
class EarthLauncher;
class MapViewHost;
class MapWindowView;
class SelectionSync;
class PoiTableModel;
class PoiTableView;
class StatusPanel;
class ToolbarPanel;
class UpdateNotice;

class MainWindow : public QMainWindow, private FileDispatchEvents {
  Q_OBJECT

 public:
  // `settings_path` empty: the settings file of the environment.
  explicit MainWindow(const QString& settings_path = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up after the window shows: the file named on the command line, or with
  // Open Last the first recent file.
  void OpenAtStartUp(const QString& command_line_path);

  // Runs a command as its menu item, key or button would; a command without a
  // handler does nothing.
  void RunCommand(int command);
  // Has a handler and is enabled by the window's state now.
  bool CommandEnabled(int command);
  // Commands without one stay disabled until their feature registers it.
  bool HasHandler(int command) const { return handlers_.Has(command); }
  QAction* Action(int command) const { return actions_.value(command); }

  Document& document() { return doc_; }
  OpenFileState& file_state() { return file_state_; }
  FileDispatch& dispatch() { return *dispatch_; }
  PoiTableView* table_view() const { return view_; }
  // This window's place among the running copies (no bus when it could not join).
  BusLink* bus_link() const { return bus_link_; }
  // The update notice started with the window.
  UpdateNotice* update_notice() const { return update_notice_; }
  // The device's state, as detected here or heard from another copy.
  DeviceWatcher* device_watcher() const { return device_watcher_; }
  PoiTableModel* table_model() const { return model_; }
  StatusPanel* status_panel() const { return status_; }
  CellEditorWidget* cell_editor() const { return editor_; }
  MapViewHost* map_view() const { return map_view_; }
  // The map page reported that it is ready.
  bool MapReady() const { return map_host_ && map_host_->ready(); }
  Settings& settings() { return settings_; }
  bool FadeWindows() const { return fade_windows_; }
  // The private per-user folder for temporary files (page file, hand-off KML).
  QString TempFolder() const;

  // The 500 ms tick, run at once.
  void Tick();
  // Shows a command's button pressed (or keeps the bit when it is not on the toolbar).
  void PressButton(int command, bool pressed);
  bool ButtonPressed(int command) const { return button_states_.IsPressed(command); }
  // The text the title shows for the document.
  QString WindowTitleText() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // file_commands.cpp: the file commands and what the file dispatch asks of the window.
  void RegisterFileCommands();
  void SetWaitCursor(bool on) override;
  void RestartAutosaveTimer() override;
  void DocumentReplaced() override;
  void InsertAutoBasePoint(Document& doc) override;

  // table_commands.cpp: the commands that change the table, and its columns.
  void RegisterTableCommands();
  void ApplyColumnLayout();
  void UpdateColumnTitles();
  void ShowRow(int row);
  void FitColumn(int column);
  void HeaderClicked(int column);
  void DropRowsAt(int position, bool copy);
  void BeginEditAt(int row, int column);

  // shell_commands.cpp: bars, toolbar look, font, background, options, help.
  void RegisterShellCommands();
  void ToggleMenuBar();
  void ToggleStatusBar();
  void ToggleToolbarOption(OptionFlag option);
  void ShowOptions();
  void CustomiseToolbar();
  void ChooseToolbarColour();
  void ChooseTableFont();
  void ApplyTableFont(const QFont& font, const QColor& colour);
  void ToggleBackgroundImage();
  void ApplyBackground();
  void OpenHelpAddress(int command);

  // check_commands.cpp: Check POIs, its dialog and its results window.
  void RegisterCheckCommands();
  void StartCheck();
  void RunCheckPasses(bool from_start);
  void ChooseCheckRow(RowId id, bool activate);
  void CloseCheckResults() override;

  // window_clipboard.cpp: cut, copy, paste and the coordinates as text.
  void RegisterClipboardCommands();
  void AddClipboardState(CommandContext& c) const;
  // window_search.cpp: find and replace.
  void RegisterSearchCommands();

  // convert_commands.cpp: converting every POI file of a folder.
  void RegisterConvertCommands();
  void ConvertFolderOfFiles();

  // geocode_commands.cpp: coordinates and addresses from the geocoder.
  void RegisterGeocodeCommands();
  void RunGeocodeCommand(GeocodeCommand command);
  // favourite_commands.cpp: favourites of a drive device, and a POI handed to the desktop service.
  void RegisterFavouriteCommands();
  void OpenFavouritesFolder();
  void AddFavourite();

  // handover_commands.cpp: device names, and rows handed between windows and to the route editor.
  void RegisterHandoverCommands();
  void QueryDeviceNames();
  void TranslateFolderNames();
  void SendRowsToRouteEditor();
  void ProbeRouteEditor();
  void FinishCellEditForArrival();
  // device_commands.cpp: open from and save to the networked device, and its coming and going.
  void RegisterDeviceCommands();
  void RunDeviceFileCommand(bool open);
  void ShowDeviceDocumentIcon(const QPixmap& icon);
  void DeviceConnectionChanged(bool was_connected, bool connected);

  // capture_commands.cpp: screen captures from the device.
  void RegisterCaptureCommands();

  // ephemeris_commands.cpp: the QuickGPSfix update of a drive-mounted device.
  void RegisterEphemerisCommands();
  void UpdateEphemeris();

  // window_menus.cpp: actions, menus, pop-ups, the toolbar's buttons and their states.
  void CreateActions();
  void CreateMenus();
  void BuildToolbar();
  void ConnectPopups();
  void RebuildRecentMenu();
  QMenu* TablePopup();
  QMenu* HeaderPopup();
  void UpdateCommandStates();
  CommandContext CurrentContext() const;

  // window_commands.cpp: around every command.
  // Commits an open cell edit; false when its text was refused.
  bool CommitOpenEdit();
  // Runs a command that another command asked for (the options dialog applying a
  // setting): no busy check, the asking command holds the counter.
  void RunWithinCommand(int command);
  void AfterCommand();

  // map_commands.cpp: the map panel and the Google Earth hand-off.
  void RegisterMapCommands();
  void AddMapState(CommandContext& c) const;
  void ShowMap();
  void CloseMap();
  void MapTick();
  void MapAnswered(const QString& text);
  void MapSelectionMoved();
  void ShowMapHover(const QString& text);
  void ShowInGoogleEarth();

  // main_window.cpp: the tick and closing.
  void UpdateDocumentIcon();
  void SaveWindowSettings();

  QString settings_path_;
  Settings settings_;
  FileOptions file_options_;
  Document doc_;
  OpenFileState file_state_;
  QtPrompter prompter_;
  mutable QtClipboard clipboard_;
  SearchSettings search_;  // kept between the search commands
  ButtonStates button_states_;
  QtClock clock_;
  CRandom random_;
  PoiTableModel* model_ = nullptr;
  PoiTableView* view_ = nullptr;
  StatusPanel* status_ = nullptr;
  CellEditorWidget* editor_ = nullptr;
  std::unique_ptr<SelectionSync> selection_;
  FileDialogChooser chooser_;
  CommandHandlers handlers_;
  std::unique_ptr<Progress> progress_;
  std::unique_ptr<FileDispatch> dispatch_;
  QHash<int, QAction*> actions_;
  QMenu* table_popup_ = nullptr;
  QMenu* header_popup_ = nullptr;
  QMenu* toolbar_popup_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  ToolbarPanel* toolbar_panel_ = nullptr;
  QMenu* file_menu_ = nullptr;
  QAction* recent_separator_ = nullptr;
  std::vector<QAction*> recent_actions_;
  std::vector<std::u16string> shown_recent_;
  int sort_mark_column_ = -1;
  bool sort_mark_ascending_ = true;
  int header_column_ = -1;
  QTimer tick_timer_;
  QTimer backup_timer_;
  bool backup_due_ = false;
  bool fade_windows_ = false;
  int pending_fit_ = 0;
  bool fit_queued_ = false;
  QString last_icon_path_;
  int last_icon_kind_ = -1;
  std::unique_ptr<QTemporaryDir> temp_dir_;
  BusLink* bus_link_ = nullptr;
  DeviceWatcher* device_watcher_ = nullptr;
  QPixmap device_icon_;  // the picture of a set opened from the device
  CheckPoisOptions check_options_;  // kept from one check to the next
  // Favourites and hand-over, kept for the life of the window.
  std::optional<std::string> favourite_handler_;
  QString favourites_folder_;
  QString translate_folder_;
  NameDirection translate_direction_ = NameDirection::kToReadableNames;
  std::unique_ptr<HandoverSender> handover_sender_;
  std::unique_ptr<HandoverReceiver> handover_receiver_;
  int probe_ticks_ = 0;
  QPointer<CheckResultsWindow> check_window_;
  MapViewHost* map_view_ = nullptr;
  EarthLauncher* earth_ = nullptr;
  std::unique_ptr<PrivateTempFile> earth_file_;  // the hand-off file, removed with the window
  std::unique_ptr<MapWindowView> map_window_view_;
  std::unique_ptr<MapHost> map_host_;
  QTimer map_settle_timer_;  // the selection rests this long before the map follows it
  int map_reported_row_ = -1;  // the row the page's last message selected
  MapHoverTexts map_hover_;
  UpdateNotice* update_notice_ = nullptr;
};

}  // namespace quill::app
