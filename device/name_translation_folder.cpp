/*
 * Renames the entries of one folder between escaped and readable names. The folder is opened once
 * as a descriptor, and ListOnce reads every regular file and subfolder into memory. Only then does
 * the loop decode, filter, translate and rename each entry relative to that descriptor, so no
 * rename can disturb the listing. Each rename refuses to overwrite. The first clash, failure or
 * target that would leave the folder ends the run, with its message in the result.
 */
#include "device/name_translation_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "core/string_table.h"
#include "core/text.h"
#include "formats/file_types.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

// "_Images" is 7 characters, so at least one character must come before it.
constexpr std::size_t kMinImagesFolderLength = 8;

struct ListedEntry {
  std::string bytes;  // the name as the directory holds it
  bool is_folder = false;
};

// Owns the folder's descriptor and closes it on destruction. A failed open leaves a negative
// value, which callers test through get().
class DirectoryFd {
 public:
  explicit DirectoryFd(const std::filesystem::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~DirectoryFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  DirectoryFd(const DirectoryFd&) = delete;
  DirectoryFd& operator=(const DirectoryFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Regular files and folders only; links and devices are not the device's data.
bool ListOnce(int dir_fd, std::vector<ListedEntry>& entries) {
  // fdopendir takes over the copy and closedir closes it, so dir_fd stays open for the fstatat
  // calls here and the renames later.
  int listing_fd = ::dup(dir_fd);
  if (listing_fd < 0) return false;
  DIR* dir = ::fdopendir(listing_fd);
  if (dir == nullptr) {
    ::close(listing_fd);
    return false;
  }
  // readdir reports an error only through errno, so errno is cleared before each call. A nonzero
  // errno after the loop means the listing stopped early, and the caller gets false.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // With AT_SYMLINK_NOFOLLOW a link is judged as itself and dropped, not taken as its target. An
    // entry whose stat fails is skipped.
    struct stat st {};
    if (::fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
      entries.push_back({entry->d_name, S_ISDIR(st.st_mode)});
    }
    errno = 0;
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  return complete;
}

// nullopt for names that are not UTF-8: their bytes could not be written back.
std::optional<std::u16string> DecodedName(const std::string& bytes) {
  std::u16string name = Utf8ToUtf16(bytes);
  // Bytes that do not come back unchanged from the UTF-8 to UTF-16 to UTF-8 round trip are not
  // valid UTF-8.
  if (Utf16ToUtf8(name) != bytes) return std::nullopt;
  return name;
}

// A name that stays one entry of this folder.
bool StaysInFolder(std::string_view name) {
  // Rejects targets that would name the folder itself or its parent, point into another folder, or
  // be cut short at a NUL by the C calls.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

enum class RenameOutcome { kDone, kExists, kFailed };

RenameOutcome RenameWithoutReplacing(int dir_fd, const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE makes the kernel refuse an existing target, and it reports that as EEXIST.
  if (::renameat2(dir_fd, from.c_str(), dir_fd, to.c_str(), RENAME_NOREPLACE) == 0) return RenameOutcome::kDone;
  if (errno == EEXIST) return RenameOutcome::kExists;
  // EINVAL and ENOSYS mean the flag or the call is not supported. Any other error is a failure of
  // this rename.
  if (errno != EINVAL && errno != ENOSYS) return RenameOutcome::kFailed;
  // File systems without the flag: check, then rename.
  struct stat st {};
  // Any existing entry counts, a link included, because it is not followed.
  if (::fstatat(dir_fd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return RenameOutcome::kExists;
  return ::renameat(dir_fd, from.c_str(), dir_fd, to.c_str()) == 0 ? RenameOutcome::kDone : RenameOutcome::kFailed;
}

std::u16string PathText(const std::filesystem::path& folder, std::u16string_view name) {
  std::u16string text = Utf8ToUtf16(folder.string());
  // A slash is added only when one is missing, so "/" and "a" give "/a", not "//a".
  if (!text.empty() && text.back() != u'/') text += u'/';
  return text + std::u16string(name);
}

}  // namespace

bool TakesPartInTranslation(std::u16string_view name, bool is_folder) {
  if (name.empty() || name.front() == u'.') return false;
  if (is_folder) {
    constexpr std::u16string_view kImages = u"_Images";
    // Needing eight characters keeps the suffix slice in range and demands a non-empty stem.
    // "x_IMAGES" takes part; "_Images" alone does not.
    return name.size() >= kMinImagesFolderLength && EqualsNoCase(name.substr(name.size() - kImages.size()), kImages);
  }
  // The extension is compared without case, so "POI.OV2" takes part.
  const std::u16string_view ext = ExtensionOf(name);
  for (std::u16string_view known : {u"ov2", u"bmp", u"ogg", u"rpf", u"vif"}) {
    if (EqualsNoCase(ext, known)) return true;
  }
  return false;
}

NameTranslationResult TranslateFolderNames(const std::filesystem::path& folder, NameDirection direction,
                                           StatusSink& status) {
  NameTranslationResult result;
  // Each exit sets the message and returns a copy of the result as it stands, so the count reached
  // so far is kept.
  auto stop = [&](int message_id, std::u16string arg) {
    result.message_id = message_id;
    result.message_arg = std::move(arg);
    return result;
  };
  Progress progress(&status);
  progress.ShowStatus(LoadText(msg::kTranslatingNames));
  DirectoryFd dir(folder);
  std::vector<ListedEntry> entries;
  // A folder that cannot be opened or fully listed renames nothing.
  if (dir.get() < 0 || !ListOnce(dir.get(), entries)) return stop(msg::kBadDiskStructure, {});

  for (const ListedEntry& entry : entries) {
    // Esc is checked before each entry. A stopped run still ends with the translated-count message
    // and the number done so far.
    if (progress.PumpMessages(true)) {
      result.stopped = true;
      break;
    }
    auto name = DecodedName(entry.bytes);
    // Names that cannot be decoded are skipped silently, not reported.
    if (!name || !TakesPartInTranslation(*name, entry.is_folder)) continue;
    const std::u16string translated =
        direction == NameDirection::kToEscapedNames ? TomTomNameToFileName(*name) : FileNameToTomTomName(*name);
    // A translation that differs from the name only in case is left alone and not counted.
    if (EqualsNoCase(translated, *name)) continue;
    const std::string target = Utf16ToUtf8(translated);
    // The check runs on the encoded bytes, so a translation that contains "/" or equals ".." stops
    // the run instead of moving the entry.
    if (!StaysInFolder(target)) return stop(msg::kRenameFailed, *name);
    // Shows the count before this rename, so the first entry reports 0.
    progress.ShowStatus(FormatMessage(msg::kTranslatingNamesProgress, {static_cast<long long>(result.renamed), std::u16string_view(*name)}));
    switch (RenameWithoutReplacing(dir.get(), entry.bytes, target)) {
      case RenameOutcome::kDone:
        ++result.renamed;
        break;
      case RenameOutcome::kExists:
        // The message names the full target path.
        return stop(msg::kNameAlreadyExists, PathText(folder, translated));
      case RenameOutcome::kFailed:
        return stop(msg::kRenameFailed, *name);
    }
  }
  return stop(msg::kTranslatedCount, IntToU16(result.renamed));
}

}  // namespace quill
