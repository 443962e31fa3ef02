#pragma once
// Requests to a networked navigation device over its USB network link. Every call
// returns 0 or the number of the message that says what failed; an answer outside
// 2xx, a device page starting "Error" and a body too short to be real all count as
// failures.
//   DeviceLink link(http, base_url);
//   link.Reachable()                         any HTTP answer from the POI folder
//   link.ProbeKind(k) / link.DetectKind()    which capture folder the device has (0 none)
//   link.List(mode, kind, listing)           a folder page parsed into file lists
//   link.Download(name, mode, kind, want_ov2, target[, how])
//   link.DeletePoiSet(name, listing)         DELETE of each listed file of the set
//   link.DeleteCaptures(settle)              the device's delete-all page, then a pause
//   link.Upload(name, file, mask)            one POST with the chosen files of the set
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/http_client.h"
#include "device/device_listing.h"
#include "device/device_upload_body.h"
#include "device/device_url.h"

namespace quill {

// No single file of a POI set or capture comes near this.
inline constexpr std::size_t kDeviceDownloadCap = 256u << 20;

// Where a download goes: a file of the user's, replaced safely and made durable, or a
// scratch file read once and deleted, which needs neither.
enum class DownloadTarget { kUserFile, kScratchFile };

// The device answers at once or not at all; the stall limit keeps a silent device
// from holding the window.
HttpTimeouts DeviceHttpTimeouts();

class DeviceLink {
 public:
  DeviceLink(HttpClient& http, std::string base_url);

  bool Reachable();
  bool ProbeKind(int kind);
  // Kind 1 when its dump folder answers, else 2 when the screendump folder does, else 0.
  int DetectKind();

  int List(DeviceMode mode, int kind, DeviceListing& listing);
  // A failure leaves no file behind (and a user's file as it was).
  int Download(std::u16string_view name, DeviceMode mode, int kind, bool want_ov2,
               const std::filesystem::path& target, DownloadTarget how = DownloadTarget::kUserFile);
  // The files of `name` that `listing` holds, ov2 first; stops at the first failure.
  int DeletePoiSet(std::u16string_view name, const DeviceListing& listing);
  // `settle` gives the device time to finish; by default one second.
  int DeleteCaptures(const std::function<void()>& settle = {});
  // The file of the set for each bit of `mask`, found beside `file`, sent as `name`.
  int Upload(std::u16string_view name, const std::filesystem::path& file, AssociatedFileMask mask);

 private:
  template <typename File>
  int ReceiveInto(File& file, std::u16string_view name, DeviceMode mode, int kind, std::string_view extension);

  HttpClient& http_;
  std::string base_;
};

// The message of an upload answer: 14530 for 207 and 14529 for 507, from the status
// line or from the number after the first space of the body; else 0 for 2xx.
int DeviceUploadAnswerCode(const HttpResult& answer);

}  // namespace quill
