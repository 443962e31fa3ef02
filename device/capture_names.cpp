/*
 * Builds target file names for captures from names the device supplies, refusing any that could
 * leave the chosen folder, and turns a listing date into a name suffix.
 */
#include "device/capture_names.h"

#include <vector>

#include "core/settings_path.h"

namespace quill {

bool UsableCaptureName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  // The two-character view puts the embedded NUL into the search set; a plain literal would stop
  // before it.
  return name.find_first_of(std::u16string_view(u"/\0", 2)) == std::u16string_view::npos;
}

std::u16string CaptureTimestampSuffix(std::u16string_view date) {
  std::vector<std::u16string_view> groups;
  std::size_t at = 0;
  // Only the first five digit groups are collected, and any non-digit separators between them are
  // skipped. For example, "1/2/3 4:5" gives groups 1, 2, 3, 4, 5 and the suffix "-321-45".
  while (at < date.size() && groups.size() < 5) {
    while (at < date.size() && (date[at] < u'0' || date[at] > u'9')) ++at;
    const std::size_t start = at;
    while (at < date.size() && date[at] >= u'0' && date[at] <= u'9') ++at;
    if (at > start) groups.push_back(date.substr(start, at - start));
  }
  std::u16string suffix;
  if (groups.size() >= 3) suffix = u"-" + std::u16string(groups[2]) + std::u16string(groups[1]) + std::u16string(groups[0]);
  if (groups.size() >= 5) suffix += u"-" + std::u16string(groups[3]) + std::u16string(groups[4]);
  return suffix;
}

std::optional<std::filesystem::path> CaptureTargetPath(const std::filesystem::path& folder, std::u16string_view name,
                                                       std::u16string_view suffix, std::string_view extension) {
  if (!UsableCaptureName(name)) return std::nullopt;
  std::u16string file = std::u16string(name) + std::u16string(suffix) + u".";
  file.append(extension.begin(), extension.end());
  const std::filesystem::path target = folder / PathFromText(file);
  const auto as_folder = [](const std::filesystem::path& p) { return (p / "").lexically_normal(); };
  // Both parents are compared in normalised form, each with a trailing separator so "a" and "a/"
  // match. This refuses any name that the path type splits into more than one part, and any name
  // with no file part.
  if (as_folder(target.parent_path()) != as_folder(folder) || !target.has_filename())
    return std::nullopt;
  return target;
}

}  // namespace quill
