#include "formats/row_rules.h"

#include <algorithm>

#include "core/coordinates.h"
#include "core/row_operations.h"
#include "core/string_ids.h"
#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

constexpr int kStrCameraRowName = sid::kCamaraDeSeguridad;
constexpr int kStrCameraTypeFirst = sid::kFijo;  // the twelve types in code order
constexpr int kStrCameraTypeOther = sid::kOtros;

// The standard decimal conversion of a speed text, saturated well beyond the limits.
long ParseSpeed(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = std::min<long>(value * 10 + (text[i] - u'0'), 1000000);
  }
  return negative ? -value : value;
}

}  // namespace

int AppendReaderRow(LoadContext& ctx, std::u16string name) {
  if (CleanName(name) == 0) return -1;
  if (ctx.doc.display.check_name && !CheckDuplicateName(ctx.doc, name, ctx.duplicate_state())) return -1;
  return InsertPoiRow(ctx.doc, kAppendRow, name, ctx.importing());
}

NameAndPhone SplitNameAndPhone(std::u16string_view text) {
  std::size_t gt = text.find(u'>');
  if (gt == std::u16string_view::npos) return {text, {}};
  return {text.substr(0, gt), text.substr(gt + 1)};
}

int AppendReaderRowWithPhone(LoadContext& ctx, std::u16string_view text) {
  NameAndPhone parts = SplitNameAndPhone(text);
  int row = AppendReaderRow(ctx, std::u16string(parts.name));
  if (row >= 0 && !parts.phone.empty()) SetPhoneCell(ctx.doc, parts.phone, row);
  return row;
}

void SetCoordinateCellE5(LoadContext& ctx, int row, Axis axis, std::int64_t value) {
  const std::int64_t limit = axis == Axis::Lng ? kMaxLngE5 : kMaxLatE5;
  if (value < -limit || value > limit) return;
  std::optional<std::u16string> text = CheckCoordinate(ctx.doc.display, axis, static_cast<double>(value), true);
  if (text) SetPoiCell(ctx.doc, row, static_cast<int>(axis), *text);
}

std::int32_t CoordinateCellE5(const Document& doc, int row, Axis axis) {
  const int column = static_cast<int>(axis);
  if (doc.table.CellEmpty(row, column)) return kEmptyCoordinateE5;
  return CoordinateToE5(doc.table.GetCell(row, column));
}

std::u16string_view CameraTypeText(std::uint8_t code) {
  if (code >= kCameraCodeFirst && code < kCameraCodeFirst + kCameraCodeCount) {
    return LoadText(kStrCameraTypeFirst + (code - kCameraCodeFirst));
  }
  return LoadText(kStrCameraTypeOther);
}

std::u16string CameraSpeedText(std::uint8_t speed_code) {
  if (speed_code == 0) return u"0";
  int speed = std::clamp(10 * (speed_code / 2), 20, 140);
  return IntToU16(speed);
}

std::uint8_t CameraTypeCode(std::u16string_view type_text) {
  for (int i = 0; i < kCameraCodeCount; ++i) {
    if (type_text == LoadText(kStrCameraTypeFirst + i)) return static_cast<std::uint8_t>(kCameraCodeFirst + i);
  }
  return kCameraCodeOther;
}

std::uint8_t CameraSpeedCode(std::u16string_view speed_text) {
  if (speed_text.empty()) return 12;
  long speed = ParseSpeed(speed_text);
  if (speed == 0) return 0;
  return static_cast<std::uint8_t>(std::clamp<long>(speed, 20, 140) / 5);
}

int AppendCameraRow(LoadContext& ctx, std::int64_t lng_e5, std::int64_t lat_e5, std::uint8_t type_code,
                    std::uint8_t speed_code) {
  Document& doc = ctx.doc;
  int row = InsertPoiRow(doc, kAppendRow, CameraRowName(), ctx.importing());
  SetCoordinateCellE5(ctx, row, Axis::Lng, lng_e5);
  SetCoordinateCellE5(ctx, row, Axis::Lat, lat_e5);
  SetPoiCell(doc, row, kColPhone, CameraSpeedText(speed_code));
  SetPoiCell(doc, row, kColComment, CameraTypeText(type_code));
  return row;
}

std::vector<int> RowsToWrite(const Document& doc, LoadMode mode) {
  if (mode == LoadMode::Export) return doc.table.SelectedRows();
  const int count = doc.table.RowCount();
  const int first = doc.base_is_temporary && count > 0 ? 1 : 0;
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(count - first));
  for (int row = first; row < count; ++row) rows.push_back(row);
  return rows;
}

}  // namespace quill
