#include "formats/text_reader.h"

#include <algorithm>
#include <cstring>

#include "core/coordinates.h"
#include "core/row_operations.h"
#include "core/text.h"
#include "formats/column_titles.h"
#include "formats/phonebook_reader.h"

namespace quill {
namespace {

constexpr std::size_t kMaxLineChars = 578;

bool IsBlank(std::u16string_view text) { return text.find_first_not_of(u' ') == std::u16string_view::npos; }

// Whether only blanks come before the next `separator` or the end.
bool IsBlankUpTo(std::u16string_view rest, char16_t separator) {
  return IsBlank(rest.substr(0, rest.find(separator)));
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Where the record that starts at `start` ends: at the first line break, or with
// `quotes` at the first one outside quotes. A quote left open to the end of the
// text is a stray one, and the record ends at its own line break.
std::size_t RecordEnd(const std::u16string& text, std::size_t start, bool quotes, bool* spans_lines) {
  *spans_lines = false;
  bool quoted = false;
  std::size_t end = start;
  for (; end < text.size(); ++end) {
    const char16_t c = text[end];
    if (quotes && c == u'"') {
      quoted = !quoted;
    } else if (IsLineBreak(c)) {
      if (!quoted) return end;
      *spans_lines = true;
    }
  }
  if (!quoted) return end;
  *spans_lines = false;
  end = start;
  while (end < text.size() && !IsLineBreak(text[end])) ++end;
  return end;
}

// A record over several lines, as spreadsheets write a cell of several lines: each
// line break in it becomes a space.
void JoinRecordLines(std::u16string_view record, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (!IsLineBreak(record[i])) {
      out.push_back(record[i]);
      continue;
    }
    if (record[i] == u'\r' && i + 1 < record.size() && record[i + 1] == u'\n') ++i;
    out.push_back(u' ');
  }
}

// Calls `line` for each non-empty, non-comment record, cut to 578 characters. With
// `quotes`, line breaks inside quotes continue the record.
template <typename LineFn>
void ForEachLine(const std::u16string& text, LoadContext& ctx, bool quotes, LineFn line) {
  std::size_t start = 0;
  const std::size_t size = text.size();
  std::u16string joined;
  while (start < size) {
    bool spans_lines;
    const std::size_t end = RecordEnd(text, start, quotes, &spans_lines);
    std::u16string_view l(text.data() + start, end - start);
    start = end + 1;
    if (spans_lines) {
      JoinRecordLines(l, joined);
      l = joined;
    }
    if (l.empty()) continue;
    std::size_t first = 0;
    while (first < l.size() && l[first] == u' ') ++first;
    if (first < l.size() && l[first] == u';') continue;
    if (l.size() > kMaxLineChars) l = l.substr(0, kMaxLineChars);
    line(l);
    ctx.ReportProgress(size, start < size ? start : size);
  }
}

// The .asc degree forms: 12:34:56, 12 34 56, 12°34'56" and 12° 34' 56" all mean
// degrees, minutes and seconds; the parser wants them apart by single spaces.
std::u16string AscCoordinate(std::u16string_view field) {
  std::u16string text;
  for (char16_t c : field) {
    if (c == u'\'' || c == u':' || c == u'"' || c == u'\u00B0' || c == u'\t') c = u' ';
    if (c == u' ' && (text.empty() || text.back() == u' ')) continue;
    text.push_back(c);
  }
  while (!text.empty() && text.back() == u' ') text.pop_back();
  // Text that is no coordinate leaves the cell empty rather than reading as 0.
  bool digit = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c != u' ' && c != u'.' && c != u'-' && c != u'+' &&
               std::u16string_view(u"NSEWnsew").find(c) == std::u16string_view::npos) {
      return {};
    }
  }
  if (!digit) return {};
  return FormatDecimal5(ParseCoordinate(text));
}

// A coordinate field reads whole or not at all: "50,9413" cut to 50 is 100 km off.
void FillCoordinate(ReaderRow& row, int column, std::u16string_view text) {
  if (!text.empty() && IsPlainNumber(text)) row.SetCoordinate(column, text);
}

// The position of the first byte above 0x7F from `from` on, or the size. Files are
// mostly ASCII: eight bytes are looked at in one step.
std::size_t FirstNonAscii(ByteSpan bytes, std::size_t from) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t i = from;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & kHighBits) break;
  }
  while (i < bytes.size() && bytes[i] < 0x80) ++i;
  return i;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF) holding at least one byte above 0x7F.
bool IsUtf8WithoutMark(ByteSpan bytes) {
  bool wide = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      i = FirstNonAscii(bytes, i + 1);
      continue;
    }
    wide = true;
    std::size_t length;
    std::uint8_t low = 0x80, high = 0xBF;  // limits of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (bytes.size() - i < length || bytes[i + 1] < low || bytes[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return wide;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Spreadsheets where the decimal mark is a comma separate fields with semicolons:
// a line with semicolons whose only commas outside quotes stand between digits.
char16_t ChooseSeparator(std::u16string_view line) {
  bool quoted = false, semicolon = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char16_t c = line[i];
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u',' && !(i > 0 && i + 1 < line.size() && IsAsciiDigit(line[i - 1]) && IsAsciiDigit(line[i + 1]))) {
      return u',';
    }
    semicolon |= c == u';';
  }
  return semicolon ? u';' : u',';
}

// The field at `column`, empty when the line has no such field.
std::u16string_view FieldAt(const std::vector<std::u16string_view>& fields, int column) {
  return column >= 0 && column < static_cast<int>(fields.size()) ? fields[column] : std::u16string_view();
}

// The first line may be column titles; they then give the columns of every later line.
class LineColumns {
 public:
  explicit LineColumns(const TextColumns& fixed) : columns_(fixed) {}

  // False for the title line, which gives no row.
  bool IsRow(const std::vector<std::u16string_view>& fields) {
    if (!first_) return true;
    first_ = false;
    const std::optional<TextColumns> titles = ColumnsFromTitles(fields, columns_);
    if (!titles) return true;
    columns_ = *titles;
    titled_ = true;
    return false;
  }
  bool before_first() const { return first_; }
  bool titled() const { return titled_; }
  const TextColumns& get() const { return columns_; }

 private:
  TextColumns columns_;
  bool first_ = true;
  bool titled_ = false;
};

// The phonebook's own first line: quoted fields joined by commas ("name","phone","TYPE"),
// or a name in the device's wide form. A spreadsheet's tab export quotes a first
// cell too, but its line has tabs.
bool HasPhonebookShape(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] != '"') return false;
  if (bytes.size() >= 3 && bytes[1] == '>' && bytes[2] == '>') return true;
  const std::string_view text = AsChars(bytes);
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  return line.size() >= 2 && line.back() == '"' && line.find("\",\"") != std::string_view::npos &&
         line.find('\t') == std::string_view::npos;
}

// Spreadsheets quote a tab-text cell that holds a comma or a quote, doubling its
// quotes; other cells stay as they are.
std::u16string TabCell(std::u16string_view field) {
  if (field.size() < 2 || field.front() != u'"' || field.back() != u'"') return std::u16string(field);
  const std::u16string_view inner = field.substr(1, field.size() - 2);
  std::u16string cell;
  bool marked = false;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] == u'"') {
      if (i + 1 >= inner.size() || inner[i + 1] != u'"') return std::u16string(field);
      ++i;
      marked = true;
    }
    marked |= inner[i] == u',';
    cell.push_back(inner[i]);
  }
  return marked ? cell : std::u16string(field);
}

}  // namespace

std::u16string DecodeTextFile(ByteSpan bytes, TextEncoding* found) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    *found = TextEncoding::Unicode;
    std::u16string text;
    text.reserve((bytes.size() - 2) / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return text;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    *found = TextEncoding::Utf8;
    return Utf8ToUtf16(AsChars(bytes.subspan(3)));
  }
  // ASCII reads the same in every ANSI code page, without a converter.
  if (FirstNonAscii(bytes, 0) == bytes.size()) {
    *found = TextEncoding::Ansi;
    std::u16string text(bytes.size(), u'\0');
    std::copy(bytes.begin(), bytes.end(), text.begin());
    return text;
  }
  // Spreadsheets and converters write UTF-8 without a mark; an ANSI text with
  // letters beyond ASCII is almost never well-formed UTF-8.
  if (IsUtf8WithoutMark(bytes)) {
    *found = TextEncoding::Utf8;
    return Utf8ToUtf16(AsChars(bytes));
  }
  *found = TextEncoding::Ansi;
  return CodePageToUtf16(AsChars(bytes), 0);
}

void SplitCommaLine(std::u16string_view line, char16_t separator, std::vector<std::u16string>& fields) {
  // The strings of the last line are kept, so a file of like lines allocates once.
  std::size_t used = 0;
  auto next_field = [&]() -> std::u16string& {
    if (used == fields.size()) fields.emplace_back();
    fields[used].clear();
    return fields[used++];
  };
  std::u16string* field = &next_field();
  bool quoted = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char16_t c = line[i];
    if (c == u'"') {
      std::size_t run = 0;
      while (i < line.size() && line[i] == u'"') {
        ++run;
        ++i;
      }
      // A field that is exactly "" is empty, as spreadsheets quote every field.
      if (run == 2 && !quoted && IsBlank(*field) && IsBlankUpTo(line.substr(i), separator)) continue;
      field->append(run / 2, u'"');
      if (run % 2 == 1) quoted = !quoted;
      continue;
    }
    if (c == separator && !quoted) {
      field = &next_field();
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < line.size() && line[end] != u'"' && (quoted || line[end] != separator)) ++end;
    field->append(line.substr(i, end - i));
    i = end;
  }
  fields.resize(used);
}

std::vector<std::u16string> SplitCommaLine(std::u16string_view line, char16_t separator) {
  std::vector<std::u16string> fields;
  SplitCommaLine(line, separator, fields);
  return fields;
}

std::u16string TakeTrailingPhone(std::u16string& field) {
  std::size_t start = std::u16string::npos;
  bool paren = false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char16_t c = field[i];
    if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'#' || c == u'*' || c == u'-') {
      if (start == std::u16string::npos) start = i;
    } else if (c == u'+') {
      start = i;
    } else if (c == u'(') {
      start = i;
      paren = true;
    } else if (c == u')' && paren) {
      // the candidate stays
    } else {
      start = std::u16string::npos;
      paren = false;
    }
  }
  if (start == std::u16string::npos) return {};
  std::u16string phone = field.substr(start);
  field.resize(start);
  return phone;
}

int ReadCommaText(LoadContext& ctx, ByteSpan bytes, FileType& type) {
  Document& doc = ctx.doc;
  const FileFormat format = type.format;
  TextEncoding encoding;
  const std::u16string text = DecodeTextFile(bytes, &encoding);
  type = FileType{format, encoding, true};

  LineColumns line_columns(TextColumns{.lng = 0, .lat = 1, .name = 2, .comment = 3, .phone = 4});
  char16_t separator = u',';
  std::u16string name_copy, coordinate, comment, phone;  // kept from line to line
  ReaderRow row_cells(ctx);
  std::vector<std::u16string> owned;
  std::vector<std::u16string_view> fields;
  ForEachLine(text, ctx, true, [&](std::u16string_view line) {
    if (line_columns.before_first()) separator = ChooseSeparator(line);
    SplitCommaLine(line, separator, owned);
    fields.assign(owned.begin(), owned.end());
    if (fields.size() < 3 || !line_columns.IsRow(fields)) return;
    const TextColumns& columns = line_columns.get();
    // TomTom's own .asc files carry the phone in the name, after '>', as .ov2 does.
    const std::u16string_view name = FieldAt(fields, columns.name);
    row_cells.Clear();
    bool name_has_phone = false;
    if (format == FileFormat::Asc) {
      const NameAndPhone parts = SplitNameAndPhone(name);
      name_copy.assign(parts.name);
      name_has_phone = !parts.phone.empty();
      if (name_has_phone) row_cells.SetPhone(parts.phone);
    } else {
      name_copy.assign(name);
    }
    for (const auto& [cell, column] : {std::pair{kColLng, columns.lng}, std::pair{kColLat, columns.lat}}) {
      coordinate.assign(FieldAt(fields, column));
      UseDecimalPoint(coordinate);
      FillCoordinate(row_cells, cell, format == FileFormat::Asc ? AscCoordinate(coordinate) : coordinate);
    }
    comment.assign(FieldAt(fields, columns.comment));
    phone.clear();
    if (line_columns.titled() || fields.size() >= 5) {
      phone.assign(FieldAt(fields, columns.phone));
    } else if (!name_has_phone) {
      phone = TakeTrailingPhone(comment);
      // House numbers and postal codes end comments too; a phone has six digits or
      // more. (Writers still keep the phone field after any number-like tail.)
      if (std::count_if(phone.begin(), phone.end(), IsAsciiDigit) < 6) {
        comment += phone;
        phone.clear();
      }
    }
    if (!phone.empty()) row_cells.SetPhone(phone);
    if (!comment.empty() && !doc.compact_records) row_cells.SetComment(comment);
    row_cells.Append(name_copy);
  });
  return 0;
}

int ReadTabText(LoadContext& ctx, ByteSpan bytes, FileType& type) {
  Document& doc = ctx.doc;
  if (HasPhonebookShape(bytes)) {
    type = FileType{FileFormat::Phonebook};
    return ReadPhonebook(ctx, bytes);
  }
  TextEncoding encoding;
  const std::u16string text = DecodeTextFile(bytes, &encoding);
  type = FileType{FileFormat::TabText, encoding, true};
  const bool lng_first = doc.display.lng_first;
  LineColumns line_columns(
      TextColumns{.lng = lng_first ? 1 : 2, .lat = lng_first ? 2 : 1, .name = 0, .comment = 4, .phone = 3});
  ReaderRow row_cells(ctx);
  std::vector<std::u16string_view> fields;
  std::u16string coordinate;  // kept from line to line
  ForEachLine(text, ctx, false, [&](std::u16string_view line) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = line.find(u'\t', start);
      fields.push_back(line.substr(start, tab == std::u16string_view::npos ? tab : tab - start));
      if (tab == std::u16string_view::npos) break;
      start = tab + 1;
    }
    if (!line_columns.IsRow(fields)) return;
    const TextColumns& columns = line_columns.get();
    std::u16string name = TabCell(FieldAt(fields, columns.name));
    row_cells.Clear();
    for (const auto& [cell, column] : {std::pair{kColLng, columns.lng}, std::pair{kColLat, columns.lat}}) {
      coordinate.assign(FieldAt(fields, column));
      UseDecimalPoint(coordinate);
      FillCoordinate(row_cells, cell, coordinate);
    }
    const std::u16string_view phone = FieldAt(fields, columns.phone);
    if (!phone.empty()) row_cells.SetPhone(phone);
    const std::u16string comment = TabCell(FieldAt(fields, columns.comment));
    if (!comment.empty() && !doc.compact_records) row_cells.SetComment(comment);
    row_cells.Append(name);
  });
  return 0;
}

}  // namespace quill
