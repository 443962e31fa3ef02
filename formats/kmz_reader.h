#pragma once
// Reads a KMZ file (a zip archive holding a KML document and its images), as
// online map makers and globe viewers export them.
#include "core/byte_reader.h"
#include "formats/row_rules.h"

namespace quill {

// Reads the archive's main KML document: the first .kml entry at the top of the
// archive, else the first anywhere. Returns 0, 14219 when the bytes are no zip
// archive or hold no KML, 14224 when the archive or its KML is damaged.
int ReadKmz(LoadContext& ctx, ByteSpan bytes);

// Whether the bytes start like a zip archive.
bool LooksLikeZip(ByteSpan bytes);

}  // namespace quill
