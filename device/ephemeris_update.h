#pragma once
// The steps of the QuickGPSfix update: find the device and its GPS chip, download the
// chip's ephemeris cabinet, and put its files into the device's ephemeris folder. The
// dialog and the command line tool run the same steps.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http_client.h"
#include "shell/drive_list.h"

namespace quill {

enum class EphemerisChip { kGlobalLocate = 0, kSirfStar = 1 };

// The file that tells the chip apart, in the ephemeris folder.
std::string_view ChipFileName(EphemerisChip chip);
// "globallocate" or "sirf" (any case); nullopt for anything else.
std::optional<EphemerisChip> ChipFromName(std::string_view name);

inline constexpr std::string_view kEphemerisFolderName = "ephem";
inline constexpr std::string_view kEphemerisMetaFile = "ee_meta.txt";
// An ephemeris cabinet is a few hundred kilobytes.
inline constexpr std::size_t kEphemerisDownloadCap = 16u << 20;

// The ephemeris folder on the drive mounted at `root`.
std::filesystem::path EphemerisFolderOf(std::string_view root);

// The regular file in `folder` named `name` in any letter case (device drives are
// FAT, a copy of them may not be).
std::optional<std::filesystem::path> FindFileCaseless(const std::filesystem::path& folder, std::string_view name);

// The chip whose file lies in `folder`; Global Locate wins when both are there.
std::optional<EphemerisChip> ChipInFolder(const std::filesystem::path& folder);

struct EphemerisDevice {
  std::size_t drive_index;
  std::filesystem::path folder;
  EphemerisChip chip;
};
// The removable drive, searched from the last to the first, whose ephemeris folder
// holds a chip's file.
std::optional<EphemerisDevice> FindEphemerisDevice(const std::vector<Drive>& drives);

// The chip's download address on the service at `base_url`.
std::string EphemerisUrl(std::string_view base_url, EphemerisChip chip);

struct EphemerisDownload {
  int message_id = 0;  // 0, 14263 (no connection) or 14280 (nothing usable came)
  bool cancelled = false;
  std::string cabinet;
};
// `base_url` nullopt: the service is off (offline).
EphemerisDownload DownloadEphemeris(HttpClient& http, const std::optional<std::string>& base_url,
                                    EphemerisChip chip);

// Unpacks the cabinet, requires the chip's file in it, replaces each file of `folder`
// (made when missing) through a temporary file, and stamps the chip's file and the
// metadata file with the current time. 0, 14273 (the folder or a file cannot be
// written) or 14279 (a bad cabinet, no chip file, or the files cannot be stamped).
int InstallEphemeris(std::string_view cabinet, const std::filesystem::path& folder, EphemerisChip chip);

}  // namespace quill
