#pragma once
// Text forms of coordinates, conversions between text, degrees and device units
// (1e-5 degree), range rules, and the parser for typed and pasted coordinates.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/display_settings.h"
#include "core/poi_types.h"

namespace quill {

inline constexpr std::int32_t kMaxLngE5 = 18000000;
inline constexpr std::int32_t kMaxLatE5 = 9000000;

std::u16string FormatDms(double degrees);
std::u16string FormatCoordinate(const DisplaySettings& s, Axis axis, double degrees);
// Adds the compass letter when Compass Direction is on.
std::u16string AddCompassLetter(const DisplaySettings& s, std::u16string text, Axis axis);
std::u16string StripCompassLetter(std::u16string_view text);
double ParseCoordinate(std::u16string_view display_text);
// Range check and display text; nullopt when out of range.
std::optional<std::u16string> CheckCoordinate(const DisplaySettings& s, Axis axis, double value,
                                              bool value_in_device_units);
std::u16string ReformatCoordinate(const DisplaySettings& s, std::u16string_view text, Axis axis);
// Signed decimal text with five decimals.
std::u16string DisplayToDecimal(const DisplaySettings& s, std::u16string_view text);
std::int32_t CoordinateToE5(std::u16string_view display_text);
bool IsPlainNumber(std::u16string_view text);
// The typed-input parser; without an axis the result is the "%.5f" text.
std::optional<std::u16string> ParseCoordinateInput(const DisplaySettings& s, std::u16string_view text,
                                                   std::optional<Axis> axis);

// The standard decimal conversion: leading blanks, sign, digits, point, exponent;
// stops at the first other character. Sets *consumed to the characters used.
double ParseDecimalPrefix(std::u16string_view text, std::size_t* consumed = nullptr);
// "%.5f" of a value.
std::u16string FormatDecimal5(double degrees);

}  // namespace quill
