#pragma once
// What the file dispatch keeps about the open file, and the options it follows.
// The main window holds one of each; the dispatch changes them.
#include <string>

#include "core/progress.h"
#include "core/settings.h"
#include "formats/file_types.h"
#include "formats/recent_files.h"

namespace quill {

struct OpenFileState {
  std::u16string path;   // empty for a new document
  std::u16string title;  // the file name without extension; "Sin titulo" when new
  FileType file_type;
  // Rows read from a device's favourites rather than a file.
  bool favourites_document = false;
  // Reading favourites: home and recent destinations too.
  bool favourites_include_home = false;
  // The last file operation's mode (readers and writers consult it while it runs).
  LoadMode mode = LoadMode::Open;
  // Set while the automatic save runs: no progress, no Save As fallback.
  bool autosave_running = false;
  RecentFiles recent;
};

// The settings the dispatch follows (the options of the settings file).
struct FileOptions {
  bool recent_file = kOptionDefaults[kRecentFile] != 0;
  bool backup_file = kOptionDefaults[kBackupFile] != 0;
  int backup_interval = kBackupIntervalDefault;  // minutes
  bool translate_name = kOptionDefaults[kTranslateName] != 0;
  bool auto_bp = kOptionDefaults[kAutoBp] != 0;
  bool optimise_poi = kOptionDefaults[kOptimisePoi] != 0;
  bool signal_mark = kOptionDefaults[kSignalMark] != 0;
};

inline FileOptions FileOptionsFrom(const Settings& settings) {
  FileOptions o;
  o.recent_file = settings.option(kRecentFile);
  o.backup_file = settings.option(kBackupFile);
  o.backup_interval = settings.backup_interval;
  o.translate_name = settings.option(kTranslateName);
  o.auto_bp = settings.option(kAutoBp);
  o.optimise_poi = settings.option(kOptimisePoi);
  o.signal_mark = settings.option(kSignalMark);
  return o;
}

}  // namespace quill
