#pragma once
// A folder of this process's own (mode 0700, unique name) for files on their way to
// or from the device; it goes away with everything in it.
//   DeviceScratch scratch;  if (scratch.ok()) scratch.File("set.ov2")
#include <filesystem>
#include <string_view>

namespace quill {

class DeviceScratch {
 public:
  DeviceScratch();
  ~DeviceScratch();
  DeviceScratch(const DeviceScratch&) = delete;
  DeviceScratch& operator=(const DeviceScratch&) = delete;

  bool ok() const { return !folder_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path File(std::string_view name) const { return folder_ / std::string(name); }

 private:
  std::filesystem::path folder_;
};

}  // namespace quill
