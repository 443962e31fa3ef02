#pragma once
// The main window: the table with its header and cell editor, the status bar, the
// menus and pop-ups, the 500 ms tick, the automatic save and closing. Every command
// is forwarded to the logic that owns it.
#include <QHash>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/qt_platform.h"
#include "shell/command_states.h"
#include "core/document.h"
#include "core/progress.h"
#include "core/settings.h"
#include "formats/file_dispatch.h"
#include "formats/open_file_state.h"

class QAction;
class QMenu;
class QToolBar;

namespace quill::app {

class CellEditorWidget;
class PoiTableModel;
class PoiTableView;
class StatusPanel;
class ToolbarPanel;

class MainWindow : public QMainWindow, private FileDispatchEvents, private FileChooser {
  Q_OBJECT

 public:
  // `settings_path` empty: the settings file of the environment.
  explicit MainWindow(const QString& settings_path = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Start-up after the window shows: the file named on the command line, or with
  // Open Last the first recent file.
  void OpenAtStartUp(const QString& command_line_path);

  // Runs a command as its menu item, key or button would.
  void RunCommand(int command);
  bool CommandEnabled(int command);
  QAction* Action(int command) const { return actions_.value(command); }

  Document& document() { return doc_; }
  OpenFileState& file_state() { return file_state_; }
  FileDispatch& dispatch() { return *dispatch_; }
  PoiTableView* table_view() const { return view_; }
  PoiTableModel* table_model() const { return model_; }
  StatusPanel* status_panel() const { return status_; }
  CellEditorWidget* cell_editor() const { return editor_; }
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
  // FileDispatchEvents
  void SetWaitCursor(bool on) override;
  void RestartAutosaveTimer() override;
  void DocumentReplaced() override;
  void InsertAutoBasePoint(Document& doc) override;
  // FileChooser
  std::optional<FileDialogAnswer> Choose(const FileDialogSetup& setup) override;

  void CreateActions();
  void CreateMenus();
  void BuildToolbar();
  void RebuildRecentMenu();
  QMenu* TablePopup();
  QMenu* HeaderPopup();
  void ApplyColumnLayout();
  void UpdateColumnTitles();
  void UpdateCommandStates();
  CommandContext CurrentContext() const;
  void SyncViewFromTable();
  void SyncTableFromView();
  void ShowRow(int row);
  void FitColumn(int column);
  void HeaderClicked(int column);
  void DropRowsAt(int position, bool copy);
  void BeginEditAt(int row, int column);
  // Commits an open cell edit; false when its text was refused.
  bool CommitOpenEdit();
  void AfterCommand();
  void UpdateDocumentIcon();
  void SaveWindowSettings();
  void ShowOptions();
  void CustomiseToolbar();
  void ChooseToolbarColour();
  void ChooseTableFont();
  void ApplyTableFont(const QFont& font);
  void ToggleBackgroundImage();
  void ApplyBackground();
  void OpenHelpAddress(int command);

  QString settings_path_;
  Settings settings_;
  FileOptions file_options_;
  Document doc_;
  OpenFileState file_state_;
  int busy_ = 0;
  QtPrompter prompter_;
  ButtonStates button_states_;
  QtClock clock_;
  CRandom random_;
  PoiTableModel* model_ = nullptr;
  PoiTableView* view_ = nullptr;
  StatusPanel* status_ = nullptr;
  CellEditorWidget* editor_ = nullptr;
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
  bool syncing_selection_ = false;
  QTimer tick_timer_;
  QTimer backup_timer_;
  bool backup_due_ = false;
  bool fade_windows_ = false;
  int pending_fit_ = 0;
  bool fit_queued_ = false;
  QString last_icon_path_;
  int last_icon_kind_ = -1;
  std::unique_ptr<QTemporaryDir> temp_dir_;
};

}  // namespace quill::app
