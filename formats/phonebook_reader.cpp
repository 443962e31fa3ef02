/*
 * Turns phonebook text into document rows. ReadPhonebook splits the bytes into lines and
 * comma-separated fields, with double quotes toggling whether commas split. It hands each line to
 * UseLine, which makes a row with the first field as the name, the second as the phone and the
 * third as a type word that picks the comment text. A first field beginning with ">>" holds
 * two-byte units, decoded by DecodeWideName.
 */
#include "formats/phonebook_reader.h"

#include "core/row_operations.h"
#include "core/string_table.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

// Lines longer than this many bytes make no row, and wide names stop at this many units.
constexpr std::size_t kMaxLineBytes = 530;


std::u16string Latin1(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (unsigned char b : bytes) text.push_back(b);
  return text;
}

// Strips space and every byte below it from both ends.
std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20) s.remove_suffix(1);
  return s;
}

struct PhonebookLine {
  std::vector<std::string> fields;
  std::size_t raw_length = 0;
};

void UseLine(LoadContext& ctx, const PhonebookLine& line) {
  Document& doc = ctx.doc;
  // The LF of a CRLF pair ends a line of length 0, so it adds no row.
  if (line.raw_length == 0 || line.raw_length > kMaxLineBytes || line.fields.empty()) return;
  const std::string& first = line.fields[0];
  std::u16string name;
  if (first.size() >= 2 && first[0] == '>' && first[1] == '>') {
    const std::string_view wide = std::string_view(first).substr(2);
    name = DecodeWideName(ByteSpan(reinterpret_cast<const std::uint8_t*>(wide.data()), wide.size()),
                          kMaxLineBytes);
  } else {
    name = Latin1(first);
  }
  const int row = AppendReaderRow(ctx, name);
  // A name-only line still gets a row, just no phone.
  if (row < 0 || line.fields.size() < 2) return;
  SetPhoneCell(doc, Latin1(line.fields[1]), row);
  if (doc.compact_records) return;
  int type = 0;
  if (line.fields.size() >= 3) {
    const std::string_view word = TrimControls(line.fields[2]);
    // Each of the four words is checked and the last match wins; with no match the first text is
    // used.
    for (int i = 0; i < 4; ++i) {
      if (Latin1(word) == LoadText(kPhonebookTypeWordIds[i])) type = i;
    }
  }
  SetCommentCell(doc, LoadText(kPhonebookTypeTextIds[type]), row);
}

}  // namespace

std::u16string DecodeWideName(ByteSpan bytes, std::size_t max_units) {
  std::u16string name;
  // Units are little-endian pairs: bytes 0x41 0x00 give 0x0041. A zero unit ends the name and an
  // odd trailing byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size() && name.size() < max_units; i += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    name.push_back(TomTomCodeToChar(unit));
  }
  return name;
}

int ReadPhonebook(LoadContext& ctx, ByteSpan bytes) {
  Document& doc = ctx.doc;
  if (ctx.mode == LoadMode::Open) doc.kind = DocumentKind::Phonebook;
  const std::size_t size = bytes.size();
  PhonebookLine line;
  line.fields.emplace_back();
  bool quoted = false;
  std::size_t i = 0;
  std::size_t line_start = 0;
  auto end_line = [&](std::size_t end) {
    line.raw_length = end - line_start;
    UseLine(ctx, line);
    line.fields.assign(1, std::string());
    quoted = false;
    ctx.ReportProgress(size, end);
  };
  while (i < size) {
    const char c = static_cast<char>(bytes[i]);
    std::string& field = line.fields.back();
    // The wide form: units are copied whole (CR, LF and commas included) until a
    // quote directly followed by a comma closes the field.
    if (line.fields.size() == 1 && field.size() >= 2 && field[0] == '>' && field[1] == '>') {
      // A quote followed by a comma closes the wide name and starts the phone field.
      if (c == '"' && i + 1 < size && bytes[i + 1] == ',') {
        line.fields.emplace_back();
        quoted = false;
        i += 2;
        continue;
      }
      field.push_back(c);
      if (i + 1 < size) field.push_back(static_cast<char>(bytes[i + 1]));
      i += 2;
      continue;
    }
    ++i;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      line.fields.emplace_back();
    } else if (c == '\r' || c == '\n') {
      // i is already past the CR or LF, so i - 1 is its position and the line's length leaves it
      // out.
      end_line(i - 1);
      line_start = i;
    } else {
      field.push_back(c);
    }
    if (line.fields.size() > 64) line.fields.resize(64);  // nothing past the third is read
  }
  // Handles a last line with no line break after it.
  if (i > line_start) end_line(size);
  return 0;
}

}  // namespace quill
