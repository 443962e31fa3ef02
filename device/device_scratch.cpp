#include "device/device_scratch.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace quill {

DeviceScratch::DeviceScratch() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return;
  // mkdtemp makes the folder with mode 0700 under a name nobody could have prepared.
  std::string pattern = (base / "quillmap-device-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
}

DeviceScratch::~DeviceScratch() {
  std::error_code error;
  if (ok()) std::filesystem::remove_all(folder_, error);
}

}  // namespace quill
