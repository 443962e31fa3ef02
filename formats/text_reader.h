#pragma once
// Reads the delimited text formats: comma-separated .csv, .asc (degree forms
// allowed) and Opel Navi .poi, and tab-separated .txt, each in ANSI, UTF-16LE with
// FF FE, or UTF-8 with EF BB BF.
#include <string>

#include "core/document.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

enum class TextEncoding : int { Ansi = 0, Unicode = 1, Utf8 = 2 };
enum class CommaFormat : int { Csv = 0, Asc = 1, Poi = 2 };

// FileTypeIndex values of the text formats.
inline constexpr int kFirstTextVariant = 10;  // .csv ANSI; then Unicode, UTF-8, .asc ...
inline constexpr int kTabTextVariant = 19;    // .txt tab ANSI, Unicode, UTF-8

// Decodes a whole text file by its byte-order mark; `found` receives the encoding.
std::u16string DecodeTextFile(ByteSpan bytes, TextEncoding* found);

// file_type_index is 6, 7 or 8 (or a variant 10-18) on entry and the variant
// read on return. Always returns 0: lines that cannot be used give no row.
int ReadCommaText(LoadContext& ctx, ByteSpan bytes, int& file_type_index);

// The tab format; a file whose first byte is a double quote is a phonebook
// (file_type_index becomes 2 and the phonebook reader's result is returned).
int ReadTabText(LoadContext& ctx, ByteSpan bytes, int& file_type_index);

// The comma format of a FileTypeIndex from 6 to 18.
CommaFormat CommaFormatOf(int file_type_index);

// Splits a comma line: a run of n double quotes gives n/2 quotes and an odd run
// switches the quoted state, in which commas belong to the field.
std::vector<std::u16string> SplitCommaLine(std::u16string_view line);

// Cuts the phone off the tail of a last comment field; returns the phone ("" when
// the field does not end in one) and leaves the rest in `field`.
std::u16string TakeTrailingPhone(std::u16string& field);

}  // namespace quill
