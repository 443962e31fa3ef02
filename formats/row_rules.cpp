/*
 * Turns what the format readers parse into table rows, and gives the writers cell values back in
 * their file forms. Outside replaying, a row is inserted and then set cell by cell. While the
 * journal replays, a row goes in with all its cells at once. On a second reading thread a row is
 * only prepared, and AppendPreparedReaderRow adds it later. Named records have their name cleaned
 * first and make no row when nothing is left; the duplicate check runs only on the document's own
 * thread. Coordinates travel as integers in 1e-5 degree, and cameras as one-byte type and speed
 * codes.
 */
#include "formats/row_rules.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/coordinates.h"
#include "core/default_row_name.h"
#include "core/row_operations.h"
#include "core/text.h"
#include "formats/ov2_mark.h"

namespace quill {
namespace {

constexpr int kCameraOtherIndex = kCameraCodeOther - kCameraCodeFirst;

// The standard decimal conversion of a speed text, saturated well beyond the limits.
long ParseSpeed(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Saturating at a million keeps long digit runs from overflowing; clamping to 140 then gives
    // the same code.
    value = std::min<long>(value * 10 + (text[i] - u'0'), 1000000);
  }
  return negative ? -value : value;
}

// The signed decimal form with five decimals of a value in 1e-5 degree, the text
// "%.5f" gives for value / 100000, made without the floating-point printer (a
// million-row file holds two million coordinates).
struct DecimalText {
  char16_t buf[24];
  std::size_t first = 24;  // an offset, so copies stay valid
  std::u16string_view view() const { return {buf + first, 24 - first}; }
};
DecimalText DecimalTextE5(std::int64_t value) {
  DecimalText out;
  char16_t* p = out.buf + 24;
  const bool negative = value < 0;
  std::uint64_t v = negative ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
  // The digits are written backwards from the buffer's end: five decimals, then the point, then
  // the whole part. For example, -1234567 gives "-12.34567".
  for (int i = 0; i < 5; ++i, v /= 10) *--p = static_cast<char16_t>(u'0' + v % 10);
  *--p = u'.';
  // Do-while, so a value below 100000 still gets its leading zero: 5 gives "0.00005".
  do {
    *--p = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (negative) *--p = u'-';
  out.first = static_cast<std::size_t>(p - out.buf);
  return out;
}

// The exact value of a plain decimal text with at most five decimals ("-12.345"),
// or nothing for any other text. Units are UTF-16 or the table's one-byte form.
template <class Unit>
std::optional<std::int32_t> PlainDecimalE5(const Unit* t, std::size_t size) {
  std::size_t i = 0;
  const bool negative = i < size && t[i] == '-';
  if (negative) ++i;
  std::int64_t whole = 0;
  std::size_t digits = 0;
  // The digits < 6 bound lets a sixth whole digit through only to mark the text as too long. Such
  // a value would fall outside the coordinate limits anyway.
  for (; i < size && t[i] >= '0' && t[i] <= '9' && digits < 6; ++i, ++digits) whole = whole * 10 + (t[i] - '0');
  // This rejects "", "-", ".5", "+5" and six or more whole digits.
  if (digits == 0 || digits == 6) return std::nullopt;
  std::int64_t fraction = 0;
  std::size_t decimals = 0;
  if (i < size && t[i] == '.') {
    for (++i; i < size && t[i] >= '0' && t[i] <= '9' && decimals < 6; ++i, ++decimals) {
      fraction = fraction * 10 + (t[i] - '0');
    }
    // "12." and six or more decimals fall back to the general parser.
    if (decimals == 0 || decimals == 6) return std::nullopt;
  }
  if (i != size) return std::nullopt;
  // Pads the fraction to five places. For "-12.345", 345 becomes 34500, the value is 1234500, and
  // the result is -1234500.
  for (std::size_t d = decimals; d < 5; ++d) fraction *= 10;
  const std::int64_t value = whole * 100000 + fraction;
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The text SetCoordinateCellE5 stores; `set` is false when the cell stays empty.
struct CoordinateCellText {
  DecimalText decimal;
  std::optional<std::u16string> other;  // a form other than plain decimal
  bool set = false;
  std::u16string_view view() const { return other ? std::u16string_view(*other) : decimal.view(); }
};
void MakeCoordinateCellText(const DisplaySettings& display, Axis axis, std::int64_t value, CoordinateCellText& out) {
  const std::int64_t limit = axis == Axis::Lng ? kMaxLngE5 : kMaxLatE5;
  // A value beyond the axis limit leaves set false, so the cell stays empty.
  if (value < -limit || value > limit) return;
  if (!display.dms_format && !display.compass_direction) {
    out.decimal = DecimalTextE5(value);
    out.set = true;
    return;
  }
  // For the DMS or compass forms the text comes from CheckCoordinate. When it returns nothing, the
  // cell is not set.
  out.other = CheckCoordinate(display, axis, static_cast<double>(value), true);
  out.set = out.other.has_value();
}

// The cells of a POI record whose name was accepted, as an open stores them; the
// views point into `phone_buffer` and into this struct.
struct ReaderPoiCells {
  std::u16string_view cells[kDataColumnCount];
  bool has_phone = false;
  CoordinateCellText lng, lat;
};
void MakeReaderPoiCells(const DisplaySettings& display, DocumentKind kind, std::u16string_view name,
                        std::u16string_view phone, std::int64_t lng_e5, std::int64_t lat_e5,
                        std::u16string& phone_buffer, ReaderPoiCells& out) {
  out.has_phone = !phone.empty();
  if (out.has_phone) PhoneCellText(kind, phone, phone_buffer);
  MakeCoordinateCellText(display, Axis::Lng, lng_e5, out.lng);
  MakeCoordinateCellText(display, Axis::Lat, lat_e5, out.lat);
  out.cells[kColName] = name;
  if (out.has_phone) out.cells[kColPhone] = phone_buffer;
  out.cells[kColLng] = out.lng.view();
  out.cells[kColLat] = out.lat.view();
}

// A row's cells in the table's form, each cut to what its column holds.
RowCells BuildCutRowCells(std::u16string_view (&cells)[kDataColumnCount]) {
  // Columns left unset are null views, and substr keeps them empty.
  for (int c = 0; c < kDataColumnCount; ++c) cells[c] = cells[c].substr(0, kMaxCellChars[c]);
  return PoiTable::BuildRowCells(cells);
}

// The observer hears of each cell as if it had been set after the insert.
void NotifyReaderPoiCells(Document& doc, int row, bool phone, bool lng, bool lat) {
  if (phone) NotifyCellChanged(doc, row, kColPhone, true);
  if (lng) NotifyCellChanged(doc, row, kColLng, true);
  if (lat) NotifyCellChanged(doc, row, kColLat, true);
}

// Name cleaning and the duplicate check: whether the record makes a row.
bool AcceptReaderName(LoadContext& ctx, std::u16string& name) {
  // A name that cleans to nothing makes no row.
  if (CleanName(name) == 0) return false;
  return !ctx.doc.display.check_name || CheckDuplicateName(ctx.doc, name, ctx.duplicate_state());
}

}  // namespace

// Made once per context and cached, so every unnamed record of one read gets the same name. It
// uses ctx.clock when given and the system clock otherwise.
std::u16string_view UnnamedRecordName(LoadContext& ctx) {
  if (ctx.unnamed_name.empty()) {
    ctx.unnamed_name = DefaultRowName(ctx.doc.kind, (ctx.clock ? *ctx.clock : SystemClock()).Now());
  }
  return ctx.unnamed_name;
}

int AppendReaderRow(LoadContext& ctx, std::u16string& name) {
  if (!AcceptReaderName(ctx, name)) return -1;
  return InsertPoiRow(ctx.doc, kAppendRow, name, ctx.importing());
}

std::u16string& ReaderRow::Next(int column) {
  // A new slot is added only when every slot is in use. Reused slots keep their string's capacity
  // from row to row.
  if (count_ == sets_.size()) sets_.emplace_back();
  sets_[count_].column = column;
  return sets_[count_++].text;
}

void ReaderRow::SetCoordinate(int column, std::u16string_view text) {
  // When the text is not shown as a coordinate, the slot Next just took is given back. Texts for
  // other columns store nothing.
  if ((column == kColLng || column == kColLat) && !ShownCoordinateText(display_, column, text, Next(column)))
    --count_;
}

void ReaderRow::SetPhone(std::u16string_view text) { PhoneCellText(kind_, text, Next(kColPhone)); }

void ReaderRow::SetComment(std::u16string_view text) { CommentCellText(kind_, text, Next(kColComment)); }

bool ReaderRow::CellsOnce(std::u16string_view (&cells)[kDataColumnCount]) const {
  for (std::size_t k = 0; k < count_; ++k) {
    std::u16string_view& cell = cells[sets_[k].column];
    // A column set twice makes this false, with cells partly filled. The callers then use the
    // one-by-one path, where the later set wins.
    if (cell.data() != nullptr) return false;
    cell = sets_[k].text;
  }
  return true;
}

int ReaderRow::Append(std::u16string& name) {
  Document& doc = ctx_.doc;
  std::u16string_view cells[kDataColumnCount];
  // Outside replaying, or with a column set twice, the row is inserted and its cells are set one
  // by one in the order they were read.
  if (doc.journal.state() != JournalState::Replaying || !CellsOnce(cells)) {
    const int row = AppendReaderRow(ctx_, name);
    for (std::size_t k = 0; row >= 0 && k < count_; ++k) SetPoiCell(doc, row, sets_[k].column, sets_[k].text);
    return row;
  }
  // The name is checked before any cell is stored, so a refused name changes nothing.
  if (!AcceptReaderName(ctx_, name)) return -1;
  cells[kColName] = name;
  const int row = InsertPoiRowWithCells(doc, kAppendRow, cells, ctx_.importing());
  for (std::size_t k = 0; k < count_; ++k) NotifyCellChanged(doc, row, sets_[k].column, true);
  return row;
}

// Runs on the second reading thread, so it cannot run the duplicate check, which needs the
// document. A false result sends that record back to the first thread. A true result with made
// false means the name cleaned away.
bool ReaderRow::Prepare(std::u16string& name, PreparedReaderRow& out) const {
  std::u16string_view cells[kDataColumnCount];
  if (!CellsOnce(cells)) return false;
  out.made = CleanName(name) != 0;
  if (!out.made) return true;
  cells[kColName] = name;
  out.cells = BuildCutRowCells(cells);
  // CellsOnce has shown that each column appears at most once, so count_ is at most
  // kDataColumnCount.
  out.told_count = static_cast<std::uint8_t>(count_);
  for (std::size_t k = 0; k < count_; ++k) out.told[k] = static_cast<std::uint8_t>(sets_[k].column);
  return true;
}

int AppendPreparedReaderRow(Document& doc, PreparedReaderRow& prepared) {
  if (!prepared.made) return -1;
  // The cells were already cut when prepared, so they go straight into the table. The insert, then
  // each notification, is still reported.
  const int row = doc.table.InsertRow(kAppendRow, std::move(prepared.cells));
  doc.changes().RowInserted(row);
  for (std::uint8_t k = 0; k < prepared.told_count; ++k) NotifyCellChanged(doc, row, prepared.told[k], true);
  return row;
}

std::u16string WithDecimalPoint(std::u16string_view field) {
  std::u16string text(field);
  UseDecimalPoint(text);
  return text;
}

void UseDecimalPoint(std::u16string& text) {
  // The comma becomes a point only when it is the only comma and there is no point. "12,5" becomes
  // "12.5"; "1,234,5" and "1.234,5" stay as they are.
  const std::size_t comma = text.find(u',');
  if (comma != std::u16string::npos && text.find_first_of(u",.", comma + 1) == std::u16string::npos &&
      text.find(u'.') == std::u16string::npos) {
    text[comma] = u'.';
  }
}

NameAndPhone SplitNameAndPhone(std::u16string_view text) {
  // Splits at the first '>': "Shop>0123" gives "Shop" and "0123". Without a '>', the phone is
  // empty.
  std::size_t gt = text.find(u'>');
  if (gt == std::u16string_view::npos) return {text, {}};
  return {text.substr(0, gt), text.substr(gt + 1)};
}

int AppendReaderRowWithPhone(LoadContext& ctx, std::u16string_view text) {
  NameAndPhone parts = SplitNameAndPhone(text);
  // The name is copied into ctx.name_buffer because cleaning changes it in place.
  ctx.name_buffer.assign(parts.name);
  int row = AppendReaderRow(ctx, ctx.name_buffer);
  if (row >= 0 && !parts.phone.empty()) SetPhoneCell(ctx.doc, parts.phone, row);
  return row;
}

int AppendReaderPoiRow(LoadContext& ctx, std::u16string_view text, std::int64_t lng_e5, std::int64_t lat_e5) {
  Document& doc = ctx.doc;
  if (doc.journal.state() != JournalState::Replaying) {
    // Each cell's change goes through the journal as it would one by one.
    const int row = AppendReaderRowWithPhone(ctx, text);
    if (row < 0) return row;
    SetCoordinateCellE5(ctx, row, Axis::Lng, lng_e5);
    SetCoordinateCellE5(ctx, row, Axis::Lat, lat_e5);
    return row;
  }
  const NameAndPhone parts = SplitNameAndPhone(text);
  ctx.name_buffer.assign(parts.name);
  // This path also checks the name before anything is stored; the cells are then built once and
  // inserted together.
  if (!AcceptReaderName(ctx, ctx.name_buffer)) return -1;
  ReaderPoiCells made;
  MakeReaderPoiCells(doc.display, doc.kind, ctx.name_buffer, parts.phone, lng_e5, lat_e5, ctx.phone_buffer, made);
  const int row = InsertPoiRowWithCells(doc, kAppendRow, made.cells, ctx.importing());
  NotifyReaderPoiCells(doc, row, made.has_phone, made.lng.set, made.lat.set);
  return row;
}

void PoiRowPreparer::Prepare(std::u16string_view text, std::int64_t lng_e5, std::int64_t lat_e5,
                             std::u16string_view comment, PreparedReaderRow& out) {
  const NameAndPhone parts = SplitNameAndPhone(text);
  name_.assign(parts.name);
  // No duplicate check here either; the row is built from the same cells as AppendReaderPoiRow.
  out.made = CleanName(name_) != 0;
  if (!out.made) return;
  ReaderPoiCells made;
  MakeReaderPoiCells(display_, kind_, name_, parts.phone, lng_e5, lat_e5, phone_, made);
  // The observer hears of the cells in the order AppendReaderPoiRow, then
  // SetCommentCell, would set them.
  out.told_count = 0;
  for (const auto& [column, set] : {std::pair{kColPhone, made.has_phone}, std::pair{kColLng, made.lng.set},
                                    std::pair{kColLat, made.lat.set}, std::pair{kColComment, !comment.empty()}}) {
    if (set) out.told[out.told_count++] = static_cast<std::uint8_t>(column);
  }
  if (!comment.empty()) {
    CommentCellText(kind_, comment, comment_);
    made.cells[kColComment] = comment_;
  }
  out.cells = BuildCutRowCells(made.cells);
}

void SetCoordinateCellE5(LoadContext& ctx, int row, Axis axis, std::int64_t value) {
  CoordinateCellText text;
  MakeCoordinateCellText(ctx.doc.display, axis, value, text);
  // Axis values double as column numbers.
  if (text.set) SetPoiCell(ctx.doc, row, static_cast<int>(axis), text.view());
}

std::int32_t CoordinateCellE5(const Document& doc, int row, Axis axis) {
  const int column = static_cast<int>(axis);
  const PoiTable::StoredText stored = doc.table.StoredCell(row, column);
  // An empty cell reads as kEmptyCoordinateE5.
  if (stored.length == 0) return kEmptyCoordinateE5;
  // Writers ask this of every row: the usual one-byte decimal text is read in place.
  if (!stored.wide) {
    if (std::optional<std::int32_t> exact = PlainDecimalE5(stored.bytes, stored.length)) return *exact;
  }
  // Wide text, or one-byte text in another form, is read through the general parser.
  return CoordinateTextE5(doc.table.GetCell(row, column));
}

std::int32_t CoordinateTextE5(std::u16string_view text) {
  if (text.empty()) return kEmptyCoordinateE5;
  if (std::optional<std::int32_t> exact = PlainDecimalE5(text.data(), text.size())) return *exact;
  return CoordinateToE5(text);
}

std::u16string_view CameraTypeOfCode(std::uint8_t code) {
  if (code >= kCameraCodeFirst && code < kCameraCodeFirst + kCameraCodeCount) {
    return CameraTypeText(code - kCameraCodeFirst);
  }
  // Any code outside the known range reads as the other type.
  return CameraTypeText(kCameraOtherIndex);
}

std::u16string CameraSpeedText(std::uint8_t speed_code) {
  if (speed_code == 0) return u"0";
  // Codes count steps of 5, read down to an even code and clamped. For example, 12 and 13 give 60,
  // 1 gives 20, and 255 gives 140.
  int speed = std::clamp(10 * (speed_code / 2), 20, 140);
  return IntToU16(speed);
}

std::uint8_t CameraTypeCode(std::u16string_view type_text) {
  for (int i = 0; i < kCameraCodeCount; ++i) {
    if (type_text == CameraTypeText(i)) return static_cast<std::uint8_t>(kCameraCodeFirst + i);
  }
  return kCameraCodeOther;
}

std::uint8_t CameraSpeedCode(std::u16string_view speed_text) {
  // An empty text gives 12, which reads back as 60.
  if (speed_text.empty()) return 12;
  long speed = ParseSpeed(speed_text);
  // Text that does not start with a number parses to 0, so it gives code 0 as well.
  if (speed == 0) return 0;
  // The speed is clamped and then divided by 5. For example, 95 gives 19, which reads back as 90,
  // and -50 gives 4, which reads back as 20.
  return static_cast<std::uint8_t>(std::clamp<long>(speed, 20, 140) / 5);
}

int AppendCameraRow(LoadContext& ctx, std::int64_t lng_e5, std::int64_t lat_e5, std::uint8_t type_code,
                    std::uint8_t speed_code) {
  Document& doc = ctx.doc;
  // Camera rows all take the same name, with no cleaning or duplicate check. The phone column
  // holds the speed and the comment column holds the type.
  int row = InsertPoiRow(doc, kAppendRow, CameraRowName(), ctx.importing());
  SetCoordinateCellE5(ctx, row, Axis::Lng, lng_e5);
  SetCoordinateCellE5(ctx, row, Axis::Lat, lat_e5);
  SetPoiCell(doc, row, kColPhone, CameraSpeedText(speed_code));
  SetPoiCell(doc, row, kColComment, CameraTypeOfCode(type_code));
  return row;
}

LargeVector<int> RowsToWrite(const Document& doc, LoadMode mode) {
  if (mode == LoadMode::Export) {
    const std::vector<int> selected = doc.table.SelectedRows();
    return LargeVector<int>(selected.begin(), selected.end());
  }
  const int count = doc.table.RowCount();
  // A temporary base row at index 0 is left out; an empty table gives no rows.
  const int first = doc.base_is_temporary && count > 0 ? 1 : 0;
  LargeVector<int> rows(static_cast<std::size_t>(count - first));
  for (int row = first; row < count; ++row) rows[static_cast<std::size_t>(row - first)] = row;
  return rows;
}

}  // namespace quill
