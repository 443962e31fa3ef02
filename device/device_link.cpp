/*
 * Carries out each device request through the HTTP client against the base URL and turns every
 * answer into 0 or a message number with AnswerCode, where NoConnection maps connection and
 * timeout errors to the connect message before any status is read. Downloads pick the extension
 * from the mode and want_ov2, then write the body through a ScratchFileWriter or a
 * FileReplacement, both driven by the one ReceiveInto template in the same Write then Commit
 * order. Uploads compose a body, post it once and read the answer with DeviceUploadAnswerCode.
 */
#include "device/device_link.h"

#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>

#include "core/file_replacement.h"
#include "core/string_ids.h"

namespace quill {
namespace {

// Only this many leading bytes of an upload answer body are searched for the space and the number
// after it.
constexpr std::size_t kUploadAnswerScan = 31;
constexpr auto kCaptureDeleteSettle = std::chrono::milliseconds(1000);

bool Is2xx(int status) { return status >= 200 && status < 300; }

bool NoConnection(const HttpResult& result) {
  return result.error == HttpError::kCouldNotConnect || result.error == HttpError::kTimedOut;
}

// 0 for a good device answer, 14519 when the device could not be reached, else `failure`.
int AnswerCode(const HttpResult& result, int failure) {
  if (NoConnection(result)) return msg::kDeviceConnectFailed;
  if (!result.ok() || !Is2xx(result.status)) return failure;
  return 0;
}

// A 207 or 507 status wins; otherwise atoi reads the number after the first space of the scanned
// prefix, so no space gives 0. Example: body "x 507" with status 200 gives 507.
int StatusOrBodyNumber(const HttpResult& answer) {
  if (answer.status == 207 || answer.status == 507) return answer.status;
  std::string_view text = std::string_view(answer.body).substr(0, kUploadAnswerScan);
  std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return 0;
  return std::atoi(std::string(text.substr(space + 1)).c_str());
}

// A file read once and deleted: written plainly, removed again unless committed.
class ScratchFileWriter {
 public:
  explicit ScratchFileWriter(std::filesystem::path path)
      : path_(std::move(path)), out_(path_, std::ios::binary | std::ios::trunc) {}
  // Unless Commit succeeded, the stream is closed and the file removed, so a failed or abandoned
  // download leaves no partial scratch file.
  ~ScratchFileWriter() {
    if (committed_) return;
    out_.close();
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  bool ok() const { return out_.is_open(); }
  bool Write(const char* data, std::size_t size) {
    out_.write(data, static_cast<std::streamsize>(size));
    return static_cast<bool>(out_);
  }
  // Closing flushes buffered data, so a write error that shows only at close leaves committed_
  // false and the destructor deletes the file.
  bool Commit() {
    out_.close();
    committed_ = !out_.fail();
    return committed_;
  }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  bool committed_ = false;
};

}  // namespace

HttpTimeouts DeviceHttpTimeouts() { return {std::chrono::milliseconds(2000), std::chrono::seconds(15)}; }

DeviceLink::DeviceLink(HttpClient& http, std::string base_url) : http_(http), base_(std::move(base_url)) {}

// Only the status is checked, so an error page or any non-2xx answer still counts as reachable.
bool DeviceLink::Reachable() {
  HttpResult result = http_.Get(base_ + std::string(kDevicePoiFolder), kDeviceListingCap);
  return result.status != 0;
}

bool DeviceLink::ProbeKind(int kind) {
  HttpResult result = http_.Get(DeviceProbeUrl(base_, kind), kDeviceListingCap);
  return result.ok() && Is2xx(result.status) && PassesDeviceErrorRule(result.body);
}

int DeviceLink::DetectKind() {
  // The dumps probe runs first, so a device that answers both probes is reported as the dumps
  // kind.
  if (ProbeKind(kDeviceKindDumps)) return kDeviceKindDumps;
  if (ProbeKind(kDeviceKindScreendump)) return kDeviceKindScreendump;
  return kDeviceKindNone;
}

int DeviceLink::List(DeviceMode mode, int kind, DeviceListing& listing) {
  HttpResult result = http_.Get(DeviceListingUrl(base_, mode, kind), kDeviceListingCap);
  // On failure the parser still runs on an empty body, which clears the listing, so callers never
  // see an earlier folder's lists.
  if (int code = AnswerCode(result, msg::kDeviceListingFailed)) {
    ParseDeviceListing({}, mode, kind, listing);
    return code;
  }
  return ParseDeviceListing(result.body, mode, kind, listing);
}

int DeviceLink::Download(std::u16string_view name, DeviceMode mode, int kind, bool want_ov2,
                         const std::filesystem::path& target, DownloadTarget how) {
  std::string_view extension = mode == DeviceMode::kCaptures ? DeviceCaptureExtension(kind)
                               : want_ov2                    ? kDeviceExtensions[kDeviceOv2List]
                                                             : kDeviceExtensions[kDeviceBmpList];
  // Scratch targets are written in place and removed by the writer's destructor when not
  // committed; other targets go through FileReplacement instead.
  if (how == DownloadTarget::kScratchFile) {
    ScratchFileWriter file(target);
    if (!file.ok()) return msg::kFileSystemError;
    return ReceiveInto(file, name, mode, kind, extension);
  }
  FileReplacement file(target);
  if (!file.Create()) return msg::kFileSystemError;
  return ReceiveInto(file, name, mode, kind, extension);
}

template <typename File>
int DeviceLink::ReceiveInto(File& file, std::u16string_view name, DeviceMode mode, int kind,
                            std::string_view extension) {
  HttpResult result = http_.Get(DeviceFileUrl(base_, DeviceFolder(mode, kind), name, extension), kDeviceDownloadCap);
  // Connection, status and then the body's error rule are all checked before any byte is written,
  // so a refused answer never reaches the file.
  if (int code = AnswerCode(result, msg::kDeviceReadFailed)) return code;
  if (!PassesDeviceErrorRule(result.body)) return msg::kDeviceReadFailed;
  // The short-circuit skips Commit after a failed write.
  if (!file.Write(result.body.data(), result.body.size()) || !file.Commit()) return msg::kDeviceReadFailed;
  return 0;
}

int DeviceLink::DeletePoiSet(std::u16string_view name, const DeviceListing& listing) {
  // Lists are walked in extension order and only names the listing holds are deleted; files
  // already deleted stay deleted when a later DELETE fails.
  for (std::size_t i = 0; i < kDeviceExtensions.size(); ++i) {
    if (!listing.Contains(static_cast<int>(i), name)) continue;
    HttpResult result = http_.Delete(DeviceFileUrl(base_, kDevicePoiFolder, name, kDeviceExtensions[i]));
    if (int code = AnswerCode(result, msg::kDeviceDeleteFailed)) return code;
  }
  return 0;
}

int DeviceLink::DeleteCaptures(const std::function<void()>& settle) {
  HttpResult result = http_.Get(DeviceCaptureDeleteUrl(base_), kHttpStatusAnswerCap);
  if (int code = AnswerCode(result, msg::kDeviceDeleteFailed)) return code;
  // The pause, or the caller's settle function in its place, runs only after a good answer.
  if (settle) {
    settle();
  } else {
    std::this_thread::sleep_for(kCaptureDeleteSettle);
  }
  return 0;
}

int DeviceLink::Upload(std::u16string_view name, const std::filesystem::path& file, AssociatedFileMask mask) {
  std::string body;
  if (int code = ComposeDeviceUploadBody(name, file, mask, body)) return code;
  HttpResult answer = http_.Post(base_ + std::string(kDevicePoiFolder),
                                 {{"Content-Type", kDeviceUploadContentType}}, body);
  // Tested first because DeviceUploadAnswerCode would report a connection failure as a failed
  // save.
  if (NoConnection(answer)) return msg::kDeviceConnectFailed;
  return DeviceUploadAnswerCode(answer);
}

int DeviceUploadAnswerCode(const HttpResult& answer) {
  if (!answer.ok()) return msg::kDeviceSaveFailed;
  int number = StatusOrBodyNumber(answer);
  // A 207 or 507 from the status or the body beats a 2xx status, so the 200 answer with body "x
  // 507" still maps to the out-of-memory message.
  if (number == 207) return msg::kUnknownError;
  if (number == 507) return msg::kAssociatedOutOfMemory;
  return Is2xx(answer.status) ? 0 : msg::kDeviceSaveFailed;
}

}  // namespace quill
