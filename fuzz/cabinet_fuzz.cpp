// The ephemeris cabinet comes from the network: any bytes must give members within
// the caps, or a refusal, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/ephemeris_cabinet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quill::CabinetContents contents =
      quill::UnpackCabinet(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t total = 0;
  for (const quill::CabinetMember& m : contents.members) {
    if (quill::PlainMemberName(m.name) != m.name) std::abort();
    total += m.bytes.size();
  }
  if (contents.members.size() > quill::kCabinetMemberLimit || total > quill::kCabinetUnpackedLimit) std::abort();
  return 0;
}
