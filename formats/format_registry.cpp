/*
 * Maps each file format to its reader, its writer and the numbers callers use for file types.
 * Small adapters give every reader and writer the single FormatReader or FormatWriter signature,
 * taking from the request only what that format needs. Text readers are wrapped so that data which
 * is not text is refused before parsing. FormatRows and RowOf serve the rows of kRows. The index
 * functions convert between FileType and the plain format numbers or the 10-21 numbers of encoded
 * text variants.
 */
#include "formats/format_registry.h"

#include <cstring>

#include "core/string_ids.h"
#include "formats/favourites_reader.h"
#include "formats/file_codecs.h"
#include "formats/gpi_reader.h"
#include "formats/gpx_reader.h"
#include "formats/gpx_writer.h"
#include "formats/kml_reader.h"
#include "formats/kml_writer.h"
#include "formats/kmz_reader.h"
#include "formats/ov2_reader.h"
#include "formats/ov2_writer.h"
#include "formats/phonebook_reader.h"
#include "formats/phonebook_writer.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"

namespace quill {
namespace {

// Bytes that cannot be text: a zero byte in a file without the UTF-16 mark (a zip
// archive, an image, a program). Text formats refuse them rather than make rows.
bool LooksBinary(ByteSpan data) {
  // Data that starts with either UTF-16 byte-order mark (FF FE or FE FF) passes even though UTF-16
  // text is full of zero bytes. Any other data with a zero byte anywhere counts as binary.
  if (data.size() >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) return false;
  return std::memchr(data.data(), 0, data.size()) != nullptr;
}

template <FormatReader kRead>
int ReadText(LoadContext& ctx, ByteSpan data, FileReadRequest& r) {
  // Wraps a reader with the binary check, so the same template serves as a row's read entry.
  // Binary data yields msg::kUnknownContent without kRead being called.
  return LooksBinary(data) ? msg::kUnknownContent : kRead(ctx, data, r);
}

int ReadFavouritesFile(LoadContext& ctx, ByteSpan data, FileReadRequest& r) {
  // Favourites are the only reader here that takes the request's include_home flag, besides its
  // type.
  return ReadFavourites(ctx, data, r.include_home, r.type);
}
int ReadOv2File(LoadContext& ctx, ByteSpan data, FileReadRequest&) { return ReadOv2(ctx, data); }
int ReadPhonebookFile(LoadContext& ctx, ByteSpan data, FileReadRequest&) { return ReadPhonebook(ctx, data); }
// A zipped KML under a .kml name is read as what it is.
int ReadKmlFile(LoadContext& ctx, ByteSpan data, FileReadRequest& r) {
  // The zip check comes before the binary check, since a zip archive contains zero bytes and would
  // otherwise be refused as unknown content.
  if (LooksLikeZip(data)) return ReadKmz(ctx, data);
  return LooksBinary(data) ? msg::kUnknownContent : ReadKml(ctx, data);
}
int ReadKmzFile(LoadContext& ctx, ByteSpan data, FileReadRequest&) { return ReadKmz(ctx, data); }
int ReadGpxFile(LoadContext& ctx, ByteSpan data, FileReadRequest&) { return ReadGpx(ctx, data); }
int ReadGpiFile(LoadContext& ctx, ByteSpan data, FileReadRequest&) { return ReadGpi(ctx, data); }
int ReadCommaFile(LoadContext& ctx, ByteSpan data, FileReadRequest& r) { return ReadCommaText(ctx, data, r.type); }
int ReadTabFile(LoadContext& ctx, ByteSpan data, FileReadRequest& r) { return ReadTabText(ctx, data, r.type); }

int WriteOv2File(Document& doc, OutputFile& out, FileType, const FileWriteRequest& r) {
  // Copies from the request only the settings the OV2 writer reads, with progress and
  // names_changed. The FileType argument is ignored because OV2 has no encodings.
  Ov2WriteOptions options;
  options.optimise_poi = r.options.optimise_poi;
  options.signal_mark = r.options.signal_mark;
  options.progress = r.progress;
  options.names_changed = r.names_changed;
  return WriteOv2(doc, r.mode, out, options);
}
int WritePhonebookFile(Document& doc, OutputFile& out, FileType, const FileWriteRequest& r) {
  return WritePhonebook(doc, r.mode, out, r.progress);
}
int WriteKmlFile(Document& doc, OutputFile& out, FileType, const FileWriteRequest& r) {
  return WriteKml(doc, r.mode, out, r.progress);
}
int WriteGpxFile(Document& doc, OutputFile& out, FileType, const FileWriteRequest& r) {
  return WriteGpx(doc, r.mode, out, r.progress);
}
// Only the comma and tab writers use `type`, which carries the encoding of the chosen text
// variant.
int WriteCommaFile(Document& doc, OutputFile& out, FileType type, const FileWriteRequest& r) {
  return WriteCommaText(doc, r.mode, out, type, r.progress);
}
int WriteTabFile(Document& doc, OutputFile& out, FileType type, const FileWriteRequest& r) {
  return WriteTabText(doc, r.mode, out, type, r.progress);
}

// Phonebook and TabText share the txt extension, so neither is chosen by extension. The terminator
// is '\n' for the line-based text formats, '\r' for tab text and 0 elsewhere. Rows with a null
// write (GPI, KMZ, favourites) are read-only, and favourites have no pattern and no Open entry.
constexpr FormatRow kRows[] = {
    {FileFormat::Ov2, u"ov2", true, u"*.ov2", msg::kFilterOv2, {msg::kFilterOv2}, {}, false, 0, ReadOv2File, WriteOv2File},
    {FileFormat::Phonebook, u"txt", false, u"*.txt", msg::kFilterPhonebook, {msg::kFilterPhonebook}, {}, false, '\n', ReadText<ReadPhonebookFile>,
     WritePhonebookFile},
    {FileFormat::Kml, u"kml", true, u"*.kml", msg::kFilterKml, {msg::kFilterKml}, {msg::kConvertFormatKml}, false, 0, ReadKmlFile, WriteKmlFile},
    {FileFormat::Gpx, u"gpx", true, u"*.gpx", msg::kFilterGpx, {msg::kFilterGpx}, {msg::kConvertFormatGpx}, false, 0, ReadText<ReadGpxFile>, WriteGpxFile},
    {FileFormat::Gpi, u"gpi", true, u"*.gpi", msg::kFilterGpi, {}, {}, false, 0, ReadGpiFile, nullptr},
    {FileFormat::Csv, u"csv", true, u"*.csv", msg::kFilterCsv, {msg::kFilterCsvAnsi, msg::kFilterCsvUnicode, msg::kFilterCsvUtf8}, {msg::kConvertFormatCsvAnsi, msg::kConvertFormatCsvUnicode, msg::kConvertFormatCsvUtf8}, true, '\n',
     ReadText<ReadCommaFile>, WriteCommaFile},
    {FileFormat::Asc, u"asc", true, u"*.asc", msg::kFilterAsc, {msg::kFilterAscAnsi, msg::kFilterAscUnicode, msg::kFilterAscUtf8}, {msg::kConvertFormatAscAnsi, msg::kConvertFormatAscUnicode, msg::kConvertFormatAscUtf8}, true, '\n',
     ReadText<ReadCommaFile>, WriteCommaFile},
    {FileFormat::Poi, u"poi", true, u"*.poi", msg::kFilterOpelPoi, {msg::kFilterOpelPoiAnsi, msg::kFilterOpelPoiUnicode, msg::kFilterOpelPoiUtf8}, {msg::kConvertFormatPoiAnsi, msg::kConvertFormatPoiUnicode, msg::kConvertFormatPoiUtf8}, true, '\n',
     ReadText<ReadCommaFile>, WriteCommaFile},
    {FileFormat::TabText, u"txt", false, u"*.txt", msg::kFilterTxt, {msg::kFilterTxtAnsi, msg::kFilterTxtUnicode, msg::kFilterTxtUtf8}, {msg::kConvertFormatTxtAnsi, msg::kConvertFormatTxtUnicode, msg::kConvertFormatTxtUtf8}, true, '\r',
     ReadText<ReadTabFile>, WriteTabFile},
    {FileFormat::Kmz, u"kmz", true, u"*.kmz", msg::kFilterKmz, {}, {}, false, 0, ReadKmzFile, nullptr},
    {FileFormat::Favourites, u"cfg", false, u"", 0, {}, {}, false, 0, ReadFavouritesFile, nullptr},
};

// The first variant number of each text format, in the order of the formats.
constexpr int kFirstVariantIndex = 10;

}  // namespace

std::span<const FormatRow> FormatRows() { return kRows; }

const FormatRow& RowOf(FileFormat format) {
  for (const FormatRow& row : kRows) {
    if (row.format == format) return row;
  }
  // The search is linear; a format with no row falls back to the first row, OV2, rather than
  // failing.
  return kRows[0];
}

// The number is the enum value itself, so the enum order fixes the numbers that FileTypeFromIndex
// and IndexOfFileType read and write.
int IndexOfFormat(FileFormat format) { return static_cast<int>(format); }

std::optional<FileType> FileTypeFromIndex(int index) {
  // Numbers from Favourites through TabText name a format without a variant.
  if (index >= IndexOfFormat(FileFormat::Favourites) && index <= IndexOfFormat(FileFormat::TabText)) {
    return FileType{static_cast<FileFormat>(index)};
  }
  // Above that range, each text format takes three consecutive numbers, one per encoding. For
  // example, 17 gives variant 7, so the format is two after Csv and the encoding is 7 % 3 = 1.
  const int variant = index - kFirstVariantIndex;
  // Twelve variants cover four formats with three encodings each; any other number is nullopt.
  if (variant < 0 || variant >= 12) return std::nullopt;
  return FileType{static_cast<FileFormat>(IndexOfFormat(FileFormat::Csv) + variant / 3),
                  static_cast<TextEncoding>(variant % 3), true};
}

int IndexOfFileType(FileType type) {
  // Formats past TabText in the enum, such as Kmz, have no number.
  if (type.format > FileFormat::TabText) return -1;
  // A format without encodings uses its plain number even when the type says variant.
  if (!type.variant || !RowOf(type.format).has_encodings) return IndexOfFormat(type.format);
  const int format_offset = IndexOfFormat(type.format) - IndexOfFormat(FileFormat::Csv);
  // This is the inverse of the variant branch of FileTypeFromIndex: Csv with encoding 2 gives 10 +
  // 0 * 3 + 2 = 12.
  return kFirstVariantIndex + format_offset * 3 + static_cast<int>(type.encoding);
}

}  // namespace quill
