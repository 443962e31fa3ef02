// The mount table and the drive list of the environment are read as text the
// program did not write: any bytes must give a drive list without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/drive_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quill::DrivesFromMountInfo(text, [](std::string_view) { return false; });
  quill::DrivesFromList(text);
  quill::DecodeMountField(text);
  return 0;
}
