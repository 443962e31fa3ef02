/*
 * Computes distances in metres between table rows with the spherical law of cosines, keeping each
 * point's trigonometric terms in a GeoPoint so a pair needs only one more cosine. SetBaseRow
 * copies the chosen row's point into doc.base and sets doc.base_row. RefreshDistances then stores
 * each row's numeric distance to that base and writes its text, to the base or, in adjacent mode,
 * to the row above. The toggles flip a DisplaySettings flag, report it through doc.changes(), and
 * then rewrite coordinates, refresh distances or refit columns as that flag needs.
 */
#include "core/distances.h"

#include <cmath>
#include <cstdio>

#include "core/coordinates.h"
#include "core/row_operations.h"

namespace quill {

// lat_rad only feeds the sine and cosine, so it is not kept.
void ComputeTerms(GeoPoint& p) {
  double lat_rad = p.lat * kDegToRad;
  p.lng_rad = p.lng * kDegToRad;
  p.sin_lat = std::sin(lat_rad);
  p.cos_lat = std::cos(lat_rad);
}

bool ReadPoint(const PoiTable& table, int row, std::u16string& scratch, GeoPoint& p) {
  // Both cells are checked before any read, so on false p is left as it was.
  if (table.CellEmpty(row, kColLng) || table.CellEmpty(row, kColLat)) return false;
  table.ReadCell(row, kColLng, scratch);
  p.lng = ParseCoordinate(scratch);
  table.ReadCell(row, kColLat, scratch);
  p.lat = ParseCoordinate(scratch);
  ComputeTerms(p);
  return true;
}

std::int32_t Metres(const GeoPoint& a, const GeoPoint& b) {
  if (a.lng == b.lng && a.lat == b.lat) return 0;
  // Cosine of the central angle: sin φa sin φb + cos φa cos φb cos Δλ.
  double c = a.sin_lat * b.sin_lat + a.cos_lat * b.cos_lat * std::cos(b.lng_rad - a.lng_rad);
  // Rounding can push nearly equal points just past 1, where acos has no value.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  // The cast truncates toward zero, so an arc of 12.9 m reads as 12.
  return static_cast<std::int32_t>(std::acos(c) * kEarthRadius);
}

namespace {

constexpr double kMetresPerKm = 1000;
constexpr double kMetresPerMile = 1609.344;
constexpr double kFeetPerMetre = 3.28084;

// doc.base is a BasePoint, not a GeoPoint, so its fields are copied one by one.
GeoPoint BasePointOf(const Document& doc) {
  GeoPoint p;
  p.lng = doc.base.lng;
  p.lat = doc.base.lat;
  p.lng_rad = doc.base.lng_rad;
  p.sin_lat = doc.base.sin_lat;
  p.cos_lat = doc.base.cos_lat;
  return p;
}

// The Distancia texts, "%d    m", "%.1f  km", "%d    pi" and "%.1f  mi", built without
// printf: a refresh formats one per row. Ties in "%.1f" go to printf, so the
// rounding is exactly printf's.
class DistanceText {
 public:
  // len_ is reset each call, so one object serves every row; the view points into buf_ and is
  // valid only until the next Format.
  std::u16string_view Format(const DisplaySettings& s, std::int32_t metres) {
    len_ = 0;
    if (s.metric_unit) {
      if (metres < 1000) {
        Integer(metres);
        Ascii("    m");
      } else {
        // Rounds to tenths of a km in integers: 1234 m gives q 12, r 34, so "1.2  km"; 1280 m
        // gives r 80, so Tenths(13), "1.3  km". Only r 50 goes to printf.
        std::int32_t q = metres / 100, r = metres % 100;
        if (r == 50)
          Printf("%.1f", metres / kMetresPerKm);
        else
          Tenths(r < 50 ? q : q + 1);
        Ascii("  km");
      }
    } else if (metres <= 160) {
      // Feet are truncated: 100 m is 328.084 ft and reads "328    pi".
      Integer(static_cast<long long>(metres * kFeetPerMetre));
      Ascii("    pi");
    } else {
      double miles = metres / kMetresPerMile;
      // 1000 m is 0.6214 mi, so t is 6.214, whole is 6, and Tenths(6) gives "0.6  mi". A fraction
      // within 1e-6 of a half goes to printf.
      double t = miles * 10;
      double whole = std::floor(t);
      if (std::fabs(t - whole - 0.5) < 1e-6)
        Printf("%.1f", miles);
      else
        Tenths(static_cast<long long>(t - whole > 0.5 ? whole + 1 : whole));
      Ascii("  mi");
    }
    return std::u16string_view(buf_, len_);
  }

 private:
  // Stops at kSize, so text too long for buf_ is cut off rather than written past it.
  void Ascii(const char* s) {
    while (*s && len_ < kSize) buf_[len_++] = static_cast<unsigned char>(*s++);
  }
  void Integer(long long v) {
    char tmp[24];
    int n = 0;
    bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      tmp[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u);
    if (negative && len_ < kSize) buf_[len_++] = u'-';
    while (n && len_ < kSize) buf_[len_++] = static_cast<unsigned char>(tmp[--n]);
  }
  void Tenths(long long tenths) {
    Integer(tenths / 10);
    Ascii(".");
    Integer(tenths % 10);
  }
  // Used only for ties, so the digit kept is the one printf's "%.1f" picks.
  void Printf(const char* format, double v) {
    char tmp[48];
    int n = std::snprintf(tmp, sizeof tmp, format, v);
    if (n > 0) {
      tmp[sizeof tmp - 1] = 0;
      Ascii(tmp);
    }
  }

  static constexpr std::size_t kSize = 48;
  char16_t buf_[kSize];
  std::size_t len_ = 0;
};

// Writes a cell only when its text changes: rewriting a row's block costs more than
// comparing.
void SetDistanceText(PoiTable& table, int row, std::u16string_view text) {
  if (text.empty() ? !table.CellEmpty(row, kColDistance) : !table.CellEquals(row, kColDistance, text))
    table.SetCell(row, kColDistance, text);
}

void FitIfAuto(Document& doc, int column) {
  if (doc.display.auto_column) doc.view().FitColumn(column);
}

// The texts of another form are longer or shorter; without a fit they are cut off.
void FitCoordinateColumns(Document& doc) {
  doc.view().FitColumn(kColLng);
  doc.view().FitColumn(kColLat);
}

// Rewrites every coordinate cell in the current form, without recording anything.
void RewriteCoordinates(Document& doc) {
  PoiTable& table = doc.table;
  std::u16string scratch;
  const int rows = table.RowCount();
  for (int r = 0; r < rows; ++r) {
    for (int column : {kColLng, kColLat}) {
      if (table.CellEmpty(r, column)) continue;
      table.ReadCell(r, column, scratch);
      Axis axis = column == kColLng ? Axis::Lng : Axis::Lat;
      // ParseCoordinate reads decimal, DMS and compass text alike, so text in the old form reads
      // back. The toggles call this after flipping the flag, so the new form is written.
      table.SetCell(r, column, FormatCoordinate(doc.display, axis, ParseCoordinate(scratch)));
    }
  }
}

}  // namespace

// Out-of-range rows or an empty coordinate cell give DistanceUnknown; one scratch serves both
// reads because each parse ends before the next read.
std::int32_t DistanceBetweenRows(const Document& doc, int a, int b) {
  const int rows = doc.table.RowCount();
  if (a < 0 || b < 0 || a >= rows || b >= rows) return DistanceUnknown;
  std::u16string scratch;
  GeoPoint pa, pb;
  if (!ReadPoint(doc.table, a, scratch, pa) || !ReadPoint(doc.table, b, scratch, pb)) return DistanceUnknown;
  return Metres(pa, pb);
}

std::u16string FormatDistance(const DisplaySettings& s, std::int32_t metres) {
  DistanceText text;
  return std::u16string(text.Format(s, metres));
}

void SetBaseRow(Document& doc, int row, bool status) {
  if (!doc.display.show_distance || row >= doc.table.RowCount() || row < -1) return;
  // Cleared first, so if the row cannot be read there is no base and RefreshDistances blanks every
  // row's text.
  doc.base_row = -1;
  if (row == -1) row = FindBaseRow(doc);
  std::u16string scratch;
  GeoPoint p;
  if (row >= 0 && ReadPoint(doc.table, row, scratch, p)) {
    doc.base.lng = p.lng;
    doc.base.lat = p.lat;
    doc.base.lng_rad = p.lng_rad;
    doc.base.sin_lat = p.sin_lat;
    doc.base.cos_lat = p.cos_lat;
    doc.base_row = row;
  }
  RefreshDistances(doc, -1, status);
}

void RefreshDistances(Document& doc, int row, bool status) {
  PoiTable& table = doc.table;
  const int rows = table.RowCount();
  if (rows == 0 || row >= rows || row < -1) return;
  const int first = row == -1 ? 0 : row;
  const int last = row == -1 ? rows - 1 : row;
  const bool have_base = doc.base_row >= 0;
  const GeoPoint base = BasePointOf(doc);
  const bool adjacent = doc.display.adjacent_distances;

  std::u16string scratch;
  DistanceText text;
  // The previous row's point, carried along so adjacent mode reads each row once.
  GeoPoint prev, cur;
  bool prev_ok = false;
  // When one row is refreshed, the row above is read first so that row's adjacent text can be
  // built.
  if (adjacent && have_base && first > 0) prev_ok = ReadPoint(table, first - 1, scratch, prev);

  for (int r = first; r <= last; ++r) {
    bool cur_ok = have_base && ReadPoint(table, r, scratch, cur);
    if (have_base && r == doc.base_row) {
      table.SetDistance(r, BaseRowMark);
      SetDistanceText(table, r, {});
    } else if (!cur_ok) {
      table.SetDistance(r, DistanceUnknown);
      SetDistanceText(table, r, {});
    } else {
      std::int32_t d = Metres(base, cur);
      table.SetDistance(r, d);
      // The stored value stays the distance to the base; only the text changes to the distance
      // from the previous row, and it is empty for row 0 or after an unreadable row.
      if (!adjacent)
        SetDistanceText(table, r, text.Format(doc.display, d));
      else if (r == 0 || !prev_ok)
        SetDistanceText(table, r, {});
      else
        SetDistanceText(table, r, text.Format(doc.display, Metres(cur, prev)));
    }
    // Copied even when unreadable; prev_ok keeps such a point from being used.
    prev = cur;
    prev_ok = cur_ok;
  }
  if (row == -1)
    doc.view().RedrawAll();
  else
    doc.view().RedrawRow(row);
  if (status) FitIfAuto(doc, kColDistance);
}

void SwitchDistanceColumn(Document& doc, bool on, int base_row) {
  PoiTable& table = doc.table;
  if (on) {
    doc.display.show_distance = true;
    // A negative base_row means row 0.
    int row = base_row < 0 ? 0 : base_row;
    // A recorded row that no longer exists falls back to the row that carries the mark.
    if (row >= table.RowCount()) row = -1;
    SetBaseRow(doc, row, true);
    return;
  }
  doc.display.show_distance = false;
  doc.base_row = -1;
  doc.base = BasePoint{};
  // Forget the base point entirely: a mark left behind would be found again by
  // whatever looks for the base row while the column is hidden.
  const int rows = table.RowCount();
  for (int r = 0; r < rows; ++r) {
    table.SetDistance(r, DistanceUnknown);
    SetDistanceText(table, r, {});
  }
  // Row 0 is selected so the table never ends up with no selection.
  if (rows > 0 && table.SelectedCount() == 0) table.SetSelected(0, true);
  doc.view().RedrawAll();
  FitIfAuto(doc, kColDistance);
}

void ToggleLngFirst(Document& doc) {
  doc.display.lng_first = !doc.display.lng_first;
  doc.changes().DisplaySettingChanged(doc.display.lng_first ? 3 : 4);
  FitIfAuto(doc, kColLng);
  FitIfAuto(doc, kColLat);
}

void ToggleDmsFormat(Document& doc) {
  doc.display.dms_format = !doc.display.dms_format;
  doc.changes().DisplaySettingChanged(doc.display.dms_format ? 5 : 6);
  RewriteCoordinates(doc);
  doc.view().RedrawAll();
  FitCoordinateColumns(doc);
  doc.changes().CoordinateFormChanged();
}

void ToggleCompassDirection(Document& doc) {
  doc.display.compass_direction = !doc.display.compass_direction;
  doc.changes().DisplaySettingChanged(doc.display.compass_direction ? 7 : 8);
  RewriteCoordinates(doc);
  doc.view().RedrawAll();
  FitCoordinateColumns(doc);
  doc.changes().CoordinateFormChanged();
}

void ToggleMetricUnit(Document& doc) {
  doc.display.metric_unit = !doc.display.metric_unit;
  // Row -1 finds the base row again and rewrites every text in the new unit; it does nothing while
  // the column is off.
  SetBaseRow(doc, -1, true);
  doc.changes().DisplaySettingChanged(doc.display.metric_unit ? 9 : 10);
}

void SetAdjacentDistances(Document& doc, bool adjacent) {
  if (doc.display.adjacent_distances == adjacent) return;
  doc.display.adjacent_distances = adjacent;
  // Only texts change with the mode, and without a base row there are no distances to show.
  if (doc.base_row >= 0) RefreshDistances(doc, -1, true);
}

}  // namespace quill
