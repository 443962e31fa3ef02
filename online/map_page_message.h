#pragma once
// The texts the map page hands over through GetGoogleMaps(), checked before use.
//
//   std::optional<MapMessage> m = ParseMapMessage(text);   // nullopt: ignore the text
//
// A text is the ready word "Quillmap", the failure "Terminate Google Maps", or "<",
// TAB, a code digit and its fields, each after a TAB:
//   0 add, 1 insert   name, lng, lat, phone, comment
//   2 update          the row's five values, new lng, new lat, new comment (or none: bulk)
//   3 select          the row's five values (or none: deselect)
//   4 delete          the row's five values
//   5 edit            the row's five values, then the column digit 0 to 4
// Any code may come without fields. Anything else, a wrong number of fields, a
// coordinate that is not "%.5f" within its range, or a field past its length cap is
// refused whole.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class MapMessageKind { kReady, kTerminate, kAction };

struct MapMessage {
  MapMessageKind kind = MapMessageKind::kAction;
  int code = 0;
  // Fields 0 name, 1 lng, 2 lat, 3 phone, 4 comment, then the code's own; the
  // coordinates without a negative zero.
  std::vector<std::u16string> fields;
};

inline constexpr std::size_t kMaxMapMessageBytes = 8192;
inline constexpr std::size_t kMaxMapTextField = 1024;   // names and comments, in UTF-16 units
inline constexpr std::size_t kMaxMapPhoneField = 64;

std::optional<MapMessage> ParseMapMessage(std::string_view text);

}  // namespace quill
