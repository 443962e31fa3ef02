#pragma once
// Distances between rows, the base point, the Distancia column's texts, and the
// display switches that rewrite the whole table.
#include <cstdint>
#include <string>

#include "core/document.h"

namespace quill {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kEarthRadius = 6378137.527506568;

// A row's point with the trigonometric terms the distance formula needs.
struct GeoPoint {
  double lng = 0, lat = 0;  // degrees, as parsed from the cells
  double lng_rad = 0, sin_lat = 0, cos_lat = 1;
};
void ComputeTerms(GeoPoint& p);
// Reads a row's coordinates; false when either cell is empty. `scratch` is reused so
// a pass over the table allocates nothing per row.
bool ReadPoint(const PoiTable& table, int row, std::u16string& scratch, GeoPoint& p);
// Whole metres between two points; 0 when their coordinates are equal.
std::int32_t Metres(const GeoPoint& a, const GeoPoint& b);

std::int32_t DistanceBetweenRows(const Document& doc, int a, int b);
void SetBaseRow(Document& doc, int row, bool status);
void RefreshDistances(Document& doc, int row, bool status);
std::u16string FormatDistance(const DisplaySettings& s, std::int32_t metres);

// Switches the distance column on (making `base_row`, or row 0 when -1, the base
// point) or off (forgetting the base point, selecting row 0 when nothing is
// selected). Records nothing; the commands and undo use it. An inserted base row is
// the caller's to delete first, recorded, so that undo finds every row where it was.
void SwitchDistanceColumn(Document& doc, bool on, int base_row);

// Display switches of the header menu; none records anything.
void ToggleLngFirst(Document& doc);
void ToggleDmsFormat(Document& doc);
void ToggleCompassDirection(Document& doc);
void ToggleMetricUnit(Document& doc);
void SetAdjacentDistances(Document& doc, bool adjacent);

}  // namespace quill
