#pragma once
// Reads a TomTom phonebook: lines of quoted name, telephone number and number type.
#include "core/document.h"
#include "core/string_ids.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// The number type words of the file and the cell texts they stand for, in order.
inline constexpr int kPhonebookTypeWordIds[4] = {msg::kPhoneTypeDefault, msg::kPhoneTypeCell, msg::kPhoneTypeWork, msg::kPhoneTypeHome};
inline constexpr int kPhonebookTypeTextIds[4] = {msg::kPhoneIconDefault, msg::kPhoneIconCell, msg::kPhoneIconWork, msg::kPhoneIconHome};

// Always returns 0; lines that cannot be used give no row. An open makes the
// document a phonebook (DocumentKind 2).
int ReadPhonebook(LoadContext& ctx, ByteSpan bytes);

// A name in the wide form: 16-bit little-endian device codes after ">>", up to a
// zero unit or `max_units` units.
std::u16string DecodeWideName(ByteSpan bytes, std::size_t max_units);

}  // namespace quill
