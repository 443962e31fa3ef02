/*
 * Scans a settings file byte by byte for entries that match a fixed header pattern and turns each
 * usable one into a row. A signed offset stored in the entry, followed by a second signed step,
 * leads to a length byte and the name after it. The name is read as wide or as zero-ended bytes,
 * cleaned, and given a label for its kind when home and recent entries are included. Unless an
 * equal row already exists, the row gets the coordinates stored after the header.
 */
#include "formats/favourites_reader.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/coordinates.h"
#include "core/row_operations.h"
#include "core/string_table.h"
#include "formats/phonebook_reader.h"

namespace quill {
namespace {

// An entry needs at least 30 bytes from its start, since the header and the offset byte at p + 26
// are read directly.
constexpr std::size_t kEntryTail = 30;

bool IsEntry(ByteSpan b, std::size_t p, bool any_kind) {
  return b[p] == 4 && b[p + 1] == 0 && b[p + 3] == 0 && b[p + 4] == 0 && b[p + 5] == 0 &&
         b[p + 6] == 8 && b[p + 7] == 0 && b[p + 16] == 8 && b[p + 17] == 0 &&
         (any_kind || b[p + 2] == 3);
}

// Scans every row for each entry, so a read costs rows times entries comparisons.
bool AlreadyThere(const Document& doc, std::u16string_view name, std::int32_t lng, std::int32_t lat,
                  std::u16string_view label) {
  const int rows = doc.table.RowCount();
  for (int r = 0; r < rows; ++r) {
    if (doc.table.GetCell(r, kColName) != name) continue;
    const std::u16string x = doc.table.GetCell(r, kColLng);
    const std::u16string y = doc.table.GetCell(r, kColLat);
    // Rows without both coordinates never count as the same entry.
    if (x.empty() || y.empty()) continue;
    if (CoordinateToE5(x) != lng || CoordinateToE5(y) != lat) continue;
    // With no label, comment cells are not compared.
    if (!label.empty() && doc.table.GetCell(r, kColComment) != label) continue;
    return true;
  }
  return false;
}

void SetDeviceCoordinate(Document& doc, int row, Axis axis, std::int32_t value) {
  // A value CheckCoordinate rejects leaves that cell as it is.
  if (auto text = CheckCoordinate(doc.display, axis, value, true)) {
    SetPoiCell(doc, row, static_cast<int>(axis), *text);
  }
}

}  // namespace

int ReadFavourites(LoadContext& ctx, ByteSpan b, bool include_home_and_recent, FileType& type) {
  Document& doc = ctx.doc;
  type = FileType{FileFormat::Ov2};
  const std::size_t size = b.size();
  std::size_t p = 0;
  while (p + kEntryTail <= size) {
    if (!IsEntry(b, p, include_home_and_recent)) {
      ++p;
      continue;
    }
    // Follow the offsets to the name; a step outside the data ends the scan, one
    // before the entry's own start is no entry.
    const std::int64_t a = static_cast<std::int8_t>(b[p + 26]);
    // Example: p = 100 and a = -10 give at_b = 90; a step of 40 there gives at_c = 104; a length
    // byte of 35 gives an 8-byte name at 105.
    const std::int64_t at_b = static_cast<std::int64_t>(p) + a;
    // A target before the data rejects only this candidate; one past the end stops the scan, since
    // no later entry can do better.
    if (at_b < 0) { ++p; continue; }
    if (at_b >= static_cast<std::int64_t>(size)) break;
    const std::int64_t step = static_cast<std::int8_t>(b[at_b]);
    const std::int64_t at_c = static_cast<std::int64_t>(p) + a + step - 26;
    if (at_c < 0) { ++p; continue; }
    if (at_c >= static_cast<std::int64_t>(size)) break;
    const std::int64_t c = static_cast<std::int8_t>(b[at_c]);
    const std::size_t name_begin = static_cast<std::size_t>(at_c) + 1;
    // Length bytes of 27 or less give an empty name, which CleanName then rejects.
    const std::size_t name_len = c > 27 ? static_cast<std::size_t>(c - 27) : 0;
    if (name_begin + name_len > size) break;

    const ByteSpan raw = b.subspan(name_begin, name_len);
    std::u16string name;
    if (raw.size() >= 2 && raw[0] == '>' && raw[1] == '>') {
      // A name that begins with ">>" is decoded as wide from the bytes after the marker.
      name = DecodeWideName(raw.subspan(2), raw.size());
    } else {
      for (std::uint8_t ch : raw) {
        // A narrow name ends at its first zero byte; each byte becomes one unit.
        if (ch == 0) break;
        name.push_back(ch);
      }
    }
    // The name may lie before the entry; the scan never goes back.
    const std::size_t next = std::max(name_begin + name_len, p + 1);
    if (CleanName(name) == 0) {
      p = next;
      continue;
    }
    std::u16string_view label;
    if (include_home_and_recent) {
      const std::uint8_t kind = b[p + 2];
      // Kind 3 gets the favourite label, kind 4 home, and any other kind the recent-destination
      // label.
      label = LoadText(kind == 3 ? msg::kFavouriteLabel : kind == 4 ? msg::kHomeLabel : msg::kRecentDestinationLabel);
    }
    // Longitude and latitude are signed little-endian 32-bit values right after the header's first
    // eight bytes.
    ByteReader position(b, p + 8);
    const std::int32_t lng = position.Le32s();
    const std::int32_t lat = position.Le32s();
    if (!AlreadyThere(doc, name, lng, lat, label)) {
      const int row = InsertPoiRow(doc, kAppendRow, name, false);
      SetDeviceCoordinate(doc, row, Axis::Lng, lng);
      SetDeviceCoordinate(doc, row, Axis::Lat, lat);
      if (!label.empty()) SetCommentCell(doc, label, row);
    }
    ctx.ReportProgress(size, next);
    p = next;
  }
  return 0;
}

}  // namespace quill
