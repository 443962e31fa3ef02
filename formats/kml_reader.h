#pragma once
// Reads the point placemarks of a KML file (Google Earth) as rows.
#include "core/document.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// Returns 0, or 14224 when a placemark is damaged (rows read before it stay).
int ReadKml(LoadContext& ctx, ByteSpan bytes);

// Splits a description into phone and comment: the first line is the phone when it
// reads as a telephone number; otherwise the whole text is the comment.
void SplitDescription(std::u16string_view text, std::u16string& phone, std::u16string& comment);

// Whether a text is a telephone number: at least one digit, otherwise only
// "+-#*()./" and spaces.
bool LooksLikePhone(std::u16string_view text);

}  // namespace quill
