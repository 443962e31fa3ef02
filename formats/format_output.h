#pragma once
// Small steps the text and XML writers share: a coordinate cell as the signed
// decimal text that files carry, text written as UTF-8, and progress.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/byte_reader.h"
#include "core/document.h"
#include "core/progress.h"
#include "formats/output_file.h"

namespace quill {

// A coordinate cell as plain signed decimal degrees ("" for an empty cell).
std::u16string FileCoordinate(const Document& doc, int row, int column);

// Writes text as UTF-8; false when the write failed.
bool WriteUtf8(OutputFile& out, std::u16string_view text);

void ReportProgress(Progress* progress, std::uint64_t total, std::uint64_t current);

inline std::string_view AsChars(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace quill
