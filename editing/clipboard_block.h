#pragma once
// The row block that carries rows between documents through the clipboard, and the
// tab-separated text copy that goes with it for other programs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"

namespace quill {

// Clipboard format names.
inline constexpr std::u16string_view kPoiBlockFormat = u"Quillmap";
inline constexpr std::u16string_view kCameraBlockFormat = u"Quillmap (SC)";
inline constexpr std::u16string_view kRouteEditorBlockFormat = u"Trailquill";

// The block format of a document of that kind.
std::u16string_view OwnBlockFormat(DocumentKind kind);

// Texts per record: our blocks carry all five data cells, the route editor's only
// name, longitude and latitude (and one spare unit after them).
enum class BlockLayout { FiveTexts, RouteEditor };

// One record as it travels: name, longitude, latitude, phone, comment (the last two
// empty in a route editor block). Coordinates are signed decimal text.
struct BlockRecord {
  std::u16string texts[kDataColumnCount];
};

// The block and the text copy of some rows, built together.
struct CopiedRows {
  std::vector<std::uint8_t> block;
  std::u16string text;
};

// Builds both for `rows` (table order) of the document. The block is sized in a first
// pass, so it takes what it needs and no more. nullopt when memory runs out.
std::optional<CopiedRows> CopyRowsOut(const Document& doc, const std::vector<int>& rows);

// Encodes records as a block of the given layout (the tests' and fuzzer's way to make one).
std::vector<std::uint8_t> EncodeBlock(const std::vector<BlockRecord>& records, BlockLayout layout);

// Decodes a block from outside. The whole block is checked before anything is used:
// the record count must fit the size, each length be at least 1 and lie inside the
// block, each text end in a zero unit. Bytes after the last record are ignored.
// nullopt for anything else.
std::optional<std::vector<BlockRecord>> DecodeBlock(const std::vector<std::uint8_t>& bytes, BlockLayout layout);

}  // namespace quill
