#pragma once
// One row per file format: how it is read and written, the extension that chooses
// it, and the texts of its file dialog and batch entries. The dialog lists, the
// open/save dispatch, batch conversion and the command-line tool all come from
// these rows, so a new format is one new row.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/byte_reader.h"
#include "formats/file_types.h"

namespace quill {

struct Document;
struct FileReadRequest;
struct FileWriteRequest;
struct LoadContext;
class OutputFile;

// Reads the file into the document; may change the request's type (the variant a
// text file turned out to be, a phonebook behind .txt).
using FormatReader = int (*)(LoadContext& ctx, ByteSpan data, FileReadRequest& request);
// Writes the document in `type` (its encoding for the text formats).
using FormatWriter = int (*)(Document& doc, OutputFile& out, FileType type, const FileWriteRequest& request);

struct FormatRow {
  FileFormat format;
  std::u16string_view extension;  // without the dot
  bool chosen_by_extension;       // false: reached only through its dialog entry or by the reader
  std::u16string_view pattern;    // the dialogs' filter, "*.ov2"
  int open_text_id;               // its Open list entry; 0 for none
  // Its Save list entries and batch targets, one per TextEncoding when the format
  // has encodings, else only the first; 0 for none.
  std::array<int, 3> save_text_ids;
  std::array<int, 3> batch_text_ids;
  bool has_encodings;
  std::uint8_t terminator;  // the byte after the data in the read buffer
  FormatReader read;
  FormatWriter write;  // nullptr: never written (saved as .ov2)
};

// In the order of the dialogs' lists.
std::span<const FormatRow> FormatRows();
const FormatRow& RowOf(FileFormat format);

// The numbers other programs and older files give the file types: 0 favourites,
// 1-9 the Open list, 10-21 the written text variants. nullopt for any other number.
std::optional<FileType> FileTypeFromIndex(int index);
// The unvaried number 1-9 of a format; text types with a variant give 10-21;
// formats the numbers do not know (KMZ) give -1.
int IndexOfFileType(FileType type);
int IndexOfFormat(FileFormat format);

}  // namespace quill
