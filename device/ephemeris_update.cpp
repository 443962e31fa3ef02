/*
 * Carries out an ephemeris update on a mounted device. FindEphemerisDevice picks the last
 * removable drive whose ephemeris folder holds a chip file. DownloadEphemeris fetches that chip's
 * cabinet and accepts only a 2xx answer that starts with the cabinet signature. InstallEphemeris
 * unpacks it, settles a target for every member, writes the members with ReplaceFileContent and
 * stamps the chip and metadata files. File names are matched ignoring ASCII letter case
 * throughout.
 */
#include "device/ephemeris_update.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "core/file_replacement.h"
#include "core/string_table.h"
#include "core/text.h"
#include "device/ephemeris_cabinet.h"

namespace quill {

namespace {

bool SameNameCaseless(std::string_view a, std::string_view b) {
  // Only ASCII letters fold; other bytes, including UTF-8 sequences, must match exactly.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

// A link is not followed: replacing through it could write outside the device's folder.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status reports a link as a link, so a link to a regular file gives false.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

// Creation time cannot be set here; access and change times are what is left.
bool StampNow(const std::filesystem::path& path) {
  // With tv_nsec set to UTIME_NOW, tv_sec is ignored and both times become the current time.
  const timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  return ::utimensat(AT_FDCWD, path.c_str(), now, 0) == 0;
}

// Where a member goes: over the file of that name in any case, else a new file.
std::optional<std::filesystem::path> MemberTarget(const std::filesystem::path& folder, std::string_view name) {
  if (auto existing = FindFileCaseless(folder, name)) return existing;
  std::filesystem::path target = folder / std::string(name);
  std::error_code error;
  // When no regular file of that name exists but something else does, such as a directory or a
  // link, the member has no target.
  if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return std::nullopt;
  return target;
}

}  // namespace

std::string_view ChipFileName(EphemerisChip chip) {
  // Any chip other than kGlobalLocate gets packedephemeris.ee.
  return chip == EphemerisChip::kGlobalLocate ? "lto.dat" : "packedephemeris.ee";
}

std::optional<EphemerisChip> ChipFromName(std::string_view name) {
  if (SameNameCaseless(name, "globallocate")) return EphemerisChip::kGlobalLocate;
  if (SameNameCaseless(name, "sirf")) return EphemerisChip::kSirfStar;
  return std::nullopt;
}

std::filesystem::path EphemerisFolderOf(std::string_view root) {
  return std::filesystem::path(std::string(root)) / std::string(kEphemerisFolderName);
}

std::optional<std::filesystem::path> FindFileCaseless(const std::filesystem::path& folder, std::string_view name) {
  const std::filesystem::path exact = folder / std::string(name);
  if (IsRegularFile(exact)) return exact;
  std::error_code error;
  // An unreadable folder or a failed step ends the scan quietly and leads to nullopt.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (SameNameCaseless(it->path().filename().string(), name) && IsRegularFile(it->path())) return it->path();
  }
  return std::nullopt;
}

std::optional<EphemerisChip> ChipInFolder(const std::filesystem::path& folder) {
  for (EphemerisChip chip : {EphemerisChip::kGlobalLocate, EphemerisChip::kSirfStar})
    if (FindFileCaseless(folder, ChipFileName(chip))) return chip;
  return std::nullopt;
}

std::optional<EphemerisDevice> FindEphemerisDevice(const std::vector<Drive>& drives) {
  // Counts down from the last drive: with three drives i takes 2, 1, 0, and an empty list runs no
  // iteration.
  for (std::size_t i = drives.size(); i-- > 0;) {
    if (!drives[i].removable) continue;
    std::filesystem::path folder = EphemerisFolderOf(drives[i].path);
    if (auto chip = ChipInFolder(folder)) return EphemerisDevice{i, std::move(folder), *chip};
  }
  return std::nullopt;
}

std::string EphemerisUrl(std::string_view base_url, EphemerisChip chip) {
  const int id = chip == EphemerisChip::kGlobalLocate ? msg::kEphemerisUrlGlobalLocate : msg::kEphemerisUrlSirfStar;
  return std::string(base_url) + Utf16ToUtf8(LoadText(id));
}

EphemerisDownload DownloadEphemeris(HttpClient& http, const std::optional<std::string>& base_url,
                                    EphemerisChip chip) {
  EphemerisDownload download;
  if (!base_url) {
    download.message_id = msg::kMakerConnectFailed;
    return download;
  }
  HttpResult answer = http.Get(EphemerisUrl(*base_url, chip), kEphemerisDownloadCap);
  switch (answer.error) {
    case HttpError::kNone:
      break;
    case HttpError::kCancelled:
      download.cancelled = true;
      return download;
    case HttpError::kCouldNotConnect:
    case HttpError::kTimedOut:
      download.message_id = msg::kMakerConnectFailed;
      return download;
    default:
      download.message_id = msg::kEphemerisDownloadFailed;
      return download;
  }
  // an error page or a portal's login page is not a cabinet
  if (answer.status < 200 || answer.status > 299 || !HasCabinetSignature(answer.body)) {
    download.message_id = msg::kEphemerisDownloadFailed;
    return download;
  }
  download.cabinet = std::move(answer.body);
  return download;
}

int InstallEphemeris(std::string_view cabinet, const std::filesystem::path& folder, EphemerisChip chip) {
  const CabinetContents contents = UnpackCabinet(cabinet);
  if (!contents.ok()) return msg::kEphemerisUpdateFailed;
  const auto has_chip_file = [&](const CabinetMember& m) { return SameNameCaseless(m.name, ChipFileName(chip)); };
  if (std::none_of(contents.members.begin(), contents.members.end(), has_chip_file))
    return msg::kEphemerisUpdateFailed;

  std::error_code error;
  // A failure of create_directories is not checked here; the is_directory test decides.
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return msg::kEphemerisSaveFailed;
  // every target is settled before the first file changes
  std::vector<std::filesystem::path> targets;
  // A member without a usable target fails the whole install before any file has been replaced.
  for (const CabinetMember& member : contents.members) {
    auto target = MemberTarget(folder, member.name);
    if (!target) return msg::kEphemerisSaveFailed;
    targets.push_back(std::move(*target));
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!ReplaceFileContent(targets[i], contents.members[i].bytes)) return msg::kEphemerisSaveFailed;
  }
  // Both files must exist once the members are written, so a folder that lacks ee_meta.txt, with a
  // cabinet that does not bring it, ends in kEphemerisUpdateFailed.
  for (std::string_view name : {ChipFileName(chip), kEphemerisMetaFile}) {
    const auto path = FindFileCaseless(folder, name);
    if (!path || !StampNow(*path)) return msg::kEphemerisUpdateFailed;
  }
  return 0;
}

}  // namespace quill
