#pragma once
// The Qt side of the map: the splitter with the table on its left and the map panel on
// its right, the page file and its loading, the calls into the page and the polling
// of its messages, and the texts the splitter and the page put in the status bar.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "online/map_temp_file.h"

namespace quill::app {

class MapKeyGuard;
class MapPanel;
class MapSplitter;

class MapViewHost : public QObject {
  Q_OBJECT

 public:
  // `table` goes into the splitter's left side; `temp_folder` is the private folder of
  // the page file (empty: no map).
  MapViewHost(QWidget* table, const QString& temp_folder, QObject* parent = nullptr);
  ~MapViewHost() override;

  MapSplitter* splitter() const { return splitter_; }
  MapPanel* panel() const { return panel_; }
  bool shown() const;
  bool PageFileKnown() const { return page_file_ != nullptr; }
  // Empty until the first page was written.
  QString page_path() const;

  // Shows the panel (at the saved width the first time: `saved_width`, else half the
  // window). Writes `page` to the page file and loads it; returns 0, or 14221 when the
  // file could not be written (the panel then keeps what it showed).
  int ShowPage(std::string_view page, std::optional<int> saved_width, const QString& tile_template);
  // Loads the blank page and hides the panel.
  void Close();
  // The window is going: answers still pending from the page (its teardown calls them) are dropped.
  void DropAnswers() { answers_dropped_ = true; }
  // Calls a function of the page with its script text; the answer is dropped.
  void RunScript(const QString& script);
  // Asks the page for its next message, unless an answer is still awaited; `answer`
  // gets the text (empty when there is none or the call failed).
  void Poll(std::function<void(const QString&)> answer);
  // The panel's width for the settings when it has one.
  std::optional<int> Width() const;

 signals:
  // The page failed to load, or its process died.
  void loadFailed();
  // A hover text of the page (empty: none).
  void hoverText(const QString& text);
  // Double-click on the splitter.
  void closeRequested();
  // The pointer came over the splitter or left it.
  void splitterHighlight(bool on);

 private:
  MapSplitter* splitter_;
  MapPanel* panel_;
  MapKeyGuard* keys_;
  QString host_;
  std::unique_ptr<PrivateTempFile> page_file_;  // removed with the host
  int loads_ = 0;
  bool loaded_ = false;
  bool poll_waiting_ = false;
  bool answers_dropped_ = false;
  bool width_set_ = false;
  int closed_width_ = 0;  // the panel's width when it was last closed
};

}  // namespace quill::app
