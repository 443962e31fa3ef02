#pragma once
// The row layouts that carry POIs between windows and to and from the route editor:
// zero-terminated UTF-16LE strings, ended by a mark.
//   1 (rows sent to or by the route editor): name, longitude, latitude per row; an empty string ends.
//   2 (rows dragged out of our windows): name, longitude, latitude, phone, comment; an empty string ends.
//   3 (rows dragged out of the route editor): a 16-bit value, then name, longitude, latitude; a 16-bit 0 ends.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/document.h"
#include "editing/clipboard_block.h"

namespace quill {

enum class HandoverLayout : std::uint8_t { kNamePosition = 1, kFullRow = 2, kRouteEditorDrag = 3 };

// Longer texts are cut on the way out and refused on the way in.
inline constexpr std::size_t kHandoverTextCap = 255;
// The most bytes one transfer may carry: the bus's cap less the message's own header.
inline constexpr std::size_t kHandoverPayloadCap = (std::size_t{64} << 20) - 16;

// The records of `rows` (table order) as they leave: coordinates in signed decimal
// text, the comment left empty while the document keeps compact records.
std::vector<BlockRecord> HandoverRecords(const Document& doc, const std::vector<int>& rows);

// Sized in a first pass from what is written, end mark included. Records without a
// name are left out, since an empty name would end the list early.
std::vector<std::uint8_t> EncodeHandoverLayout(const std::vector<BlockRecord>& records, HandoverLayout layout);

// The whole buffer is checked before anything is used: an even byte count within the
// cap, every text ended by a zero unit inside the buffer and at most 255 units long,
// the end mark present. nullopt for anything else. Bytes after the end mark are ignored.
std::optional<std::vector<BlockRecord>> DecodeHandoverLayout(std::span<const std::uint8_t> bytes,
                                                             HandoverLayout layout);

}  // namespace quill
