#pragma once
// The members of a cabinet (.cab) file, unpacked in memory. The cabinet comes from the
// network, so member names are reduced to plain file names and the members' count and
// total size are capped before anything is unpacked.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr std::size_t kCabinetMemberLimit = 64;
inline constexpr std::size_t kCabinetUnpackedLimit = 32u << 20;

struct CabinetMember {
  std::string name;  // plain file name (UTF-8), never empty, "." or ".."
  std::string bytes;
};

enum class CabinetError { kNone, kNotCabinet, kTooLarge, kBadMember, kDamaged };

struct CabinetContents {
  CabinetError error = CabinetError::kNone;
  std::vector<CabinetMember> members;  // in the cabinet's order; empty on error
  bool ok() const { return error == CabinetError::kNone; }
};

// The name a member is written under: the part after its last '/' or '\'; empty when
// nothing usable is left (".", "..", control characters).
std::string PlainMemberName(std::string_view stored_name);

// Whether the bytes start like a cabinet.
bool HasCabinetSignature(std::string_view bytes);

CabinetContents UnpackCabinet(std::string_view cabinet);

}  // namespace quill
