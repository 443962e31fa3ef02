#pragma once
// The recent-files list of the File menu: at most File Count paths, newest first.
#include <string>
#include <string_view>
#include <vector>

#include "formats/friendly_path.h"

namespace quill {

inline constexpr int kMaxRecentFiles = 9;
inline constexpr int kDefaultRecentFiles = 7;

class RecentFiles {
 public:
  explicit RecentFiles(int file_count = kDefaultRecentFiles) { SetFileCount(file_count); }

  // File Count: 1 to 9 (outside gives 7); a smaller count drops the oldest entries.
  void SetFileCount(int file_count);
  int file_count() const { return file_count_; }

  // Moves a path already present (compared without regard to case) to the top, or
  // puts it there, the oldest entry falling off when the list is full.
  void Add(std::u16string_view path);
  // Entries as read from the settings, oldest last; extra ones are dropped.
  void Assign(std::vector<std::u16string> paths);
  void Clear() { entries_.clear(); }

  const std::vector<std::u16string>& entries() const { return entries_; }
  int size() const { return static_cast<int>(entries_.size()); }

  // The menu label of entry n (from 1): "&n " and the path's display form. The
  // menu shortens it to its width.
  std::u16string Label(int n, const UserFolders& folders) const;

 private:
  int file_count_ = kDefaultRecentFiles;
  std::vector<std::u16string> entries_;
};

// Case-insensitive comparison of two paths (full Unicode case folding).
bool SamePathNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace quill
