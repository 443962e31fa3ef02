#pragma once
// What the file dispatch keeps about the open file, and the options it follows.
// The main window holds one of each; the dispatch changes them.
#include <string>

#include "core/progress.h"
#include "formats/file_types.h"
#include "formats/recent_files.h"

namespace quill {

struct OpenFileState {
  std::u16string path;   // empty for a new document
  std::u16string title;  // the file name without extension; "Sin titulo" when new
  int file_type_index = kTypeOv2;
  // Rows read from a device's favourites rather than a file.
  bool favourites_document = false;
  // The last file operation's mode (readers and writers consult it while it runs).
  LoadMode mode = LoadMode::Open;
  // Set while the automatic save runs: no progress, no Save As fallback.
  bool autosave_running = false;
  RecentFiles recent;
};

// The settings the dispatch follows (the options of the settings file).
struct FileOptions {
  bool recent_file = true;      // Recent File
  bool backup_file = true;      // Backup File
  int backup_interval = 10;     // Backup Interval, minutes
  bool translate_name = false;  // Translate Name
  bool auto_bp = false;         // Auto BP
  bool optimise_poi = true;     // Optimise POI
  bool signal_mark = false;     // Signal Mark
};

}  // namespace quill
