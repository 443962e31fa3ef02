#pragma once
// Reading .ov2 files: every record type a device or another program writes, turned
// into rows by the shared row rules.
#include <cstdint>
#include <span>

#include "formats/row_rules.h"

namespace quill {

// Reads a whole .ov2 file held in memory into ctx.doc (ctx.mode Open or Import).
// Returns 0, or 14219 (unknown record type), 14224 (damaged content) or 14330 (POIs
// and safety cameras mixed). Rows appended before a failure stay. During an open it
// may set the document's kind, CompactRecords and MarkRecord.
int ReadOv2(LoadContext& ctx, std::span<const std::uint8_t> data);

// Record types.
enum Ov2RecordType : std::uint8_t {
  kOv2Deleted = 0,
  kOv2Skipper = 1,
  kOv2Simple = 2,
  kOv2Extended = 3,
  kOv2Scrambled = 15,
  kOv2Compressed = 23,
  kOv2Compact = 29,
  kOv2Camera = 30,
  kOv2Mark = 100,
};

inline constexpr std::size_t kOv2SkipperSize = 21;
inline constexpr std::size_t kOv2MarkSize = 21;
inline constexpr std::size_t kOv2CameraSize = 11;
// The one-byte mask of scrambled (type 15) names.
inline constexpr std::uint8_t kOv2ScrambleMask = 0x5A;

}  // namespace quill
