#pragma once
// Reads the delimited text formats: comma-separated .csv, .asc (degree forms
// allowed) and Opel Navi .poi, and tab-separated .txt, each in ANSI, UTF-16LE with
// FF FE, or UTF-8 with EF BB BF.
#include <string>

#include "core/document.h"
#include "formats/file_types.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// Decodes a whole text file by its byte-order mark, or without one as UTF-8 when it
// is well-formed UTF-8 beyond ASCII, else as ANSI; `found` receives the encoding.
std::u16string DecodeTextFile(ByteSpan bytes, TextEncoding* found);

// `type` is .csv, .asc or .poi on entry; on return it also has the encoding read.
// When the first line has semicolons and no comma outside quotes other than decimal
// commas, fields are separated by semicolons. A coordinate may carry a decimal comma.
// A first line of column titles gives no row and decides which field is which.
// Always returns 0: lines that cannot be used give no row.
int ReadCommaText(LoadContext& ctx, ByteSpan bytes, FileType& type);

// The tab format; a file whose first line has the phonebook's shape (quoted fields
// joined by commas) is a phonebook
// (`type` becomes the phonebook and the phonebook reader's result is returned).
// A first line of column titles decides the columns as in ReadCommaText.
int ReadTabText(LoadContext& ctx, ByteSpan bytes, FileType& type);

// Splits a comma line (or, in semicolon text, a semicolon line): a run of n double
// quotes gives n/2 quotes and an odd run switches the quoted state, in which
// separators belong to the field. A field that is exactly "" is empty.
std::vector<std::u16string> SplitCommaLine(std::u16string_view line, char16_t separator = u',');
// The same into `fields`, whose strings are reused.
void SplitCommaLine(std::u16string_view line, char16_t separator, std::vector<std::u16string>& fields);

// Cuts the phone off the tail of a last comment field; returns the phone ("" when
// the field does not end in one) and leaves the rest in `field`.
std::u16string TakeTrailingPhone(std::u16string& field);

}  // namespace quill
