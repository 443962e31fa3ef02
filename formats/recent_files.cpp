/*
 * Keeps the recent paths of the File menu, newest at index 0. SetFileCount, Add and Assign each
 * cut the vector to file_count_ after changing it, so the list never holds more entries than that.
 * Add finds an existing path through SamePathNoCase.
 */
#include "formats/recent_files.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace quill {

bool SamePathNoCase(std::u16string_view a, std::u16string_view b) {
  UErrorCode status = U_ZERO_ERROR;
  int result = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                                U_FOLD_CASE_DEFAULT, &status);
  // A comparison that ICU reports as failed counts as two different paths.
  return U_SUCCESS(status) && result == 0;
}

void RecentFiles::SetFileCount(int file_count) {
  file_count_ = file_count >= 1 && file_count <= kMaxRecentFiles ? file_count : kDefaultRecentFiles;
  if (static_cast<int>(entries_.size()) > file_count_) entries_.resize(file_count_);
}

void RecentFiles::Add(std::u16string_view path) {
  if (path.empty()) return;
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const std::u16string& entry) { return SamePathNoCase(entry, path); });
  if (found != entries_.end()) {
    // The entry keeps its stored spelling and moves up.
    std::rotate(entries_.begin(), found, found + 1);
    return;
  }
  entries_.insert(entries_.begin(), std::u16string(path));
  if (static_cast<int>(entries_.size()) > file_count_) entries_.resize(file_count_);
}

void RecentFiles::Assign(std::vector<std::u16string> paths) {
  entries_ = std::move(paths);
  if (static_cast<int>(entries_.size()) > file_count_) entries_.resize(file_count_);
}

std::u16string RecentFiles::Label(int n, const UserFolders& folders) const {
  if (n < 1 || n > size()) return {};
  std::u16string label = u"&";
  // n is at most size(), which is at most file_count_ and so at most 9, so one digit suffices. For
  // example, n = 3 gives "&3 ".
  label += static_cast<char16_t>(u'0' + n);
  label += u' ';
  label += FriendlyPath(entries_[n - 1], folders);
  return label;
}

}  // namespace quill
