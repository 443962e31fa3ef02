#pragma once
// Basic vocabulary of the document: columns, row identities, distance marks.
#include <cstddef>
#include <cstdint>

namespace quill {

enum PoiColumn : int {
  kColName = 0,
  kColLng = 1,
  kColLat = 2,
  kColPhone = 3,
  kColComment = 4,
  kColDistance = 5,
};
inline constexpr int kColumnCount = 6;
inline constexpr int kDataColumnCount = 5;  // the cells a file or the journal carries

// Longest text each column holds, in UTF-16 units.
inline constexpr std::size_t kMaxCellChars[kColumnCount] = {255, 23, 23, 18, 255, 31};
inline constexpr std::size_t kMaxCellRead = 255;

using RowId = std::uint32_t;

inline constexpr std::int32_t DistanceUnknown = 2147483647;
inline constexpr std::int32_t BaseRowMark = -2147483647 - 1;

// Position that appends a row, as readers pass it.
inline constexpr int kAppendRow = 2147483647;
// "No excepted row" for FindRowByName.
inline constexpr int kNoRow = 2147483647;

enum class DocumentKind : int { Plain = 0, Cameras = 1, Phonebook = 2 };

// Axis numbers are the column numbers of the coordinates.
enum class Axis : int { Lng = 1, Lat = 2 };

}  // namespace quill
