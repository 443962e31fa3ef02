#pragma once
// Distances between rows, the base point, the Distancia column's texts, and the
// display switches that rewrite the whole table.
#include <cstdint>
#include <string>

#include "core/document.h"

namespace quill {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kEarthRadius = 6378137.527506568;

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
