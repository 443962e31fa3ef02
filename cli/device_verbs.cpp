/*
 * Runs device sub-commands by name from a fixed table, each opening its own HTTP link to the
 * device whose base URL the settings give. RunDeviceVerb hands a sub-command the words after its
 * name. Each sub-command checks its word count before opening the device and turns a nonzero
 * device code into a message on standard error and exit status 1 through DeviceExitStatus.
 * PutPoiFile converts a non-.ov2 input to a scratch .ov2 through a Session before uploading it.
 */
#include "cli/device_verbs.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "cli/capture_verbs.h"
#include "core/profile.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "device/device_names.h"
#include "device/device_scratch.h"
#include "device/device_url.h"

namespace quill {
namespace {

int ListPoiFiles(const Options& o, std::span<const std::string> args) {
  if (!args.empty()) return Usage("device list takes no arguments");
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  DeviceListing listing;
  if (int code = device->link.List(DeviceMode::kPoiFiles, 0, listing)) return DeviceExitStatus(code);
  // Listing list i belongs to extension i of kDeviceExtensions, so every line reads
  // "extension<TAB>name".
  for (std::size_t list = 0; list < kDeviceExtensions.size(); ++list) {
    for (const DeviceFileEntry& entry : listing.list(static_cast<int>(list))) {
      std::printf("%s\t%s\n", std::string(kDeviceExtensions[list]).c_str(), Utf8(entry.name).c_str());
    }
  }
  return 0;
}

int GetPoiFile(const Options& o, std::span<const std::string> args) {
  if (args.size() != 2) return Usage("device get takes a name and an output file");
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  return DeviceExitStatus(
      device->link.Download(Utf8ToUtf16(args[0]), DeviceMode::kPoiFiles, 0, true, std::filesystem::path(args[1])));
}

// "bmp,ogg" as mask bits 1 and 2; nullopt for an unknown or repeated extension.
std::optional<AssociatedFileMask> AssociatedMask(std::string_view list) {
  // Bit 0 is set from the start and is never named in the list, so an empty list gives 1; each
  // named extension found at index i of kDeviceExtensions adds bit i.
  AssociatedFileMask mask = 1;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view extension = list.substr(0, comma);
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    bool known = false;
    for (std::size_t i = 1; i < kDeviceExtensions.size(); ++i) {
      // A repeat finds its bit already set and is skipped, leaving known false, so "bmp,bmp", or
      // the empty part in ",bmp", gives nullopt.
      if (extension != kDeviceExtensions[i] || (mask & (1u << i))) continue;
      mask |= 1u << i;
      known = true;
    }
    if (!known) return std::nullopt;
  }
  return mask;
}

int PutPoiFile(const Options& o, std::span<const std::string> args) {
  if (args.size() != 1) return Usage("device put takes one file");
  std::optional<AssociatedFileMask> mask = AssociatedMask(o.device_with.value_or(""));
  if (!mask) return Usage("--with takes bmp, ogg, rpf and vif, separated by commas");
  const std::filesystem::path file(args[0]);
  // The device name is the input's stem, whichever file is actually uploaded.
  const std::u16string name = Utf8ToUtf16(file.stem().string());
  DeviceScratch scratch;
  std::filesystem::path upload = file;
  // Any other POI file goes up as the .ov2 that Save As would write.
  if (!EqualsAsciiNoCase(Utf8ToUtf16(file.extension().string()), ".ov2")) {
    // Associated files go up only with an input that is already .ov2, so a converted upload
    // carries bit 0 alone.
    if (*mask != 1) return Usage("--with needs an .ov2 file");
    Session session(o);
    if (!scratch.ok()) return DeviceExitStatus(msg::kFileSystemError);
    upload = scratch.File("upload.ov2");
    if (!session.Open(args[0]) || !session.SaveAs(upload.string(), o)) return 1;
  }
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  return DeviceExitStatus(device->link.Upload(name, upload, *mask));
}

int RemovePoiSet(const Options& o, std::span<const std::string> args) {
  if (args.size() != 1) return Usage("device rm takes one name");
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  DeviceListing listing;
  if (int code = device->link.List(DeviceMode::kPoiFiles, 0, listing)) return DeviceExitStatus(code);
  const std::u16string name = Utf8ToUtf16(args[0]);
  bool listed = false;
  // The name counts as present if the list of any extension holds it.
  for (std::size_t list = 0; list < kDeviceExtensions.size(); ++list) listed |= listing.Contains(int(list), name);
  // Deleting nothing is not what the user asked for.
  if (!listed) return DeviceExitStatus(msg::kDeviceDeleteFailed);
  return DeviceExitStatus(device->link.DeletePoiSet(name, listing));
}

int ListCaptures(const Options& o, std::span<const std::string> args) {
  if (!args.empty()) return Usage("device captures takes no arguments");
  auto device = OpenCliDevice(o);
  if (!device) return 1;
  // Captures are listed per device kind, so a device of no known kind is reported as a listing
  // failure.
  const int kind = device->link.DetectKind();
  if (kind == kDeviceKindNone) return DeviceExitStatus(msg::kDeviceListingFailed);
  DeviceListing listing;
  if (int code = device->link.List(DeviceMode::kCaptures, kind, listing)) return DeviceExitStatus(code);
  for (const DeviceFileEntry& entry : listing.list(kDeviceCaptureList)) {
    std::printf("%s\t%s\n", Utf8(entry.name).c_str(), Utf8(ReadDeviceRowCells(listing, entry).date).c_str());
  }
  return 0;
}

// One row per sub-command, one line each.
constexpr std::array<DeviceSubcommand, 6> kSubcommands = {{
    {"list", ListPoiFiles},
    {"get", GetPoiFile},
    {"put", PutPoiFile},
    {"rm", RemovePoiSet},
    {"captures", ListCaptures},
    {"copy-captures", CopyDeviceCaptures},
}};

}  // namespace

std::unique_ptr<CliDevice> OpenCliDevice(const Options& o) {
  Profile settings;
  // Only a file named by --settings is read; without it the profile starts empty.
  if (!o.settings.empty()) settings.Load(o.settings);
  std::optional<std::string> base = DeviceBaseUrl(settings);
  if (!base) {
    // Only the printed message is wanted here; callers turn the null into exit status 1
    // themselves.
    DeviceExitStatus(msg::kDeviceConnectFailed);
    return nullptr;
  }
  return std::make_unique<CliDevice>(*base);
}

int DeviceExitStatus(int code) {
  if (code == 0) return 0;
  std::fprintf(stderr, "%s\n", Utf8(LoadText(code)).c_str());
  return 1;
}

int RunDeviceVerb(const Options& o) {
  if (o.args.empty()) return Usage("device needs list, get, put, rm, captures or copy-captures");
  // o.args[0] is the sub-command word, so args starts after it.
  const std::span<const std::string> args(o.args.begin() + 1, o.args.end());
  for (const DeviceSubcommand& subcommand : kSubcommands) {
    if (o.args[0] == subcommand.name) return subcommand.run(o, args);
  }
  return Usage("device needs list, get, put, rm, captures or copy-captures");
}

}  // namespace quill
