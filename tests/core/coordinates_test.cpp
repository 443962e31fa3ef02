/*
 * Checks the coordinate text functions: signed, compass and degree-minute-second display forms,
 * reading any form back, switching between forms, range checks in device units of 1/100000 degree,
 * "%.5f" output that must match printf, a number-prefix parser that must match strtod, and the
 * parser for typed or pasted input. Form builds DisplaySettings from the two switches and Narrow
 * makes wide text printable in failure messages. The printf and strtod tests each add 100000
 * values from a xorshift generator to their fixed cases.
 */
#include "core/coordinates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quill {
namespace {

// Only the degree-minute-second and compass switches are set; every other setting keeps its
// default.
DisplaySettings Form(bool dms, bool compass) {
  DisplaySettings s;
  s.dms_format = dms;
  s.compass_direction = compass;
  return s;
}

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else {
      out += "\\u" + std::to_string(unsigned(c));
    }
  }
  return out;
}

// Covers every pair of the two switches; compass form swaps the sign for W or S, and a plain zero
// gets E or N.
TEST(FormatCoordinate, FourDisplayFormsAndZero) {
  struct Case {
    bool dms, compass;
    Axis axis;
    double value;
    const char16_t* text;
  } cases[] = {
      {false, false, Axis::Lng, -3.5, u"-3.50000"},
      {true, false, Axis::Lng, -3.5, u"-3\u00B0 30' 00.00\""},
      {false, true, Axis::Lng, -3.5, u"W 3.50000"},
      {true, true, Axis::Lng, -3.5, u"W 3\u00B0 30' 00.00\""},
      {false, true, Axis::Lat, -40.425, u"S 40.42500"},
      {true, true, Axis::Lat, 40.425, u"N 40\u00B0 25' 30.00\""},
      // Zero takes E or N.
      {false, true, Axis::Lng, 0, u"E 0.00000"},
      {false, true, Axis::Lat, 0, u"N 0.00000"},
      {true, true, Axis::Lat, 0, u"N 0\u00B0 00' 00.00\""},
      {false, false, Axis::Lng, 180, u"180.00000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCoordinate(Form(c.dms, c.compass), c.axis, c.value), c.text)
        << c.value << " dms " << c.dms << " compass " << c.compass;
  }
}

// Example: 40.4258333 is cut to 40.42583; 0.42583 × 60 = 25.5498 minutes, so 25', and 0.5498 × 60
// = 32.988 seconds, printed as 32.99.
TEST(FormatDms, RoundsToFiveDecimalsThenToHundredthsOfASecond) {
  struct Case {
    double value;
    const char16_t* text;
  } cases[] = {
      {12.5, u"12\u00B0 30' 00.00\""},
      {40.4258333, u"40\u00B0 25' 32.99\""},  // cut to 40.42583 first
      {-3.5, u"-3\u00B0 30' 00.00\""},
      {0.9999999, u"1\u00B0 00' 00.00\""},    // the cut carries into the degrees
      {179.999995, u"180\u00B0 00' 00.00\""},
      {0.00001, u"0\u00B0 00' 00.04\""},      // 0.036 s to the nearest hundredth
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDms(c.value), c.text) << c.value;
}

// "%.5f" exactly as printf writes it, ties and negative zero included.
TEST(FormatDecimal5, MatchesPrintf) {
  // Includes ties at the fifth decimal, negative zero, and values far too large for degree ranges.
  std::vector<double> values = {0.0, -0.0, -0.000001, 0.000005, -0.000005, 1.234565, 2.5e-6,
                                180, -180, 1e10, -1e300, 123456.789015};
  // n/100000 walks from -180 to 180 in steps of 0.09973, with five-decimal values.
  for (long long n = -18000000; n <= 18000000; n += 9973) values.push_back(double(n) / 100000);
  // Shifts 13, 7 and 17; the modulus gives 0 to 36000000000, which is shifted and scaled to
  // -180..180 with eight decimals.
  std::uint64_t x = 88172645463325252ULL;  // xorshift: values of any shape
  for (int i = 0; i < 100000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    values.push_back((double(x % 36000000001ULL) - 18000000000.0) / 1e8);
  }
  // 400 bytes holds -1e300 printed in full: about 301 digits plus sign, point and five decimals.
  char buf[400];
  for (double v : values) {
    int n = std::snprintf(buf, sizeof buf, "%.5f", v);
    ASSERT_EQ(FormatDecimal5(v), std::u16string(buf, buf + n)) << v;
  }
}

TEST(ParseCoordinate, ReadsEveryDisplayFormBack) {
  const double values[] = {-3.5, 40.4258333, -179.99999, 89.12345, 0, -0.5};
  for (bool dms : {false, true}) {
    for (bool compass : {false, true}) {
      for (Axis axis : {Axis::Lng, Axis::Lat}) {
        for (double v : values) {
          std::u16string text = FormatCoordinate(Form(dms, compass), axis, v);
          // Both forms hold the value cut to five decimals; DMS then keeps hundredths
          // of a second (1/360000 degree).
          double cut = std::round(v * 100000) / 100000;
          // The DMS tolerance of 1.5e-6 lies just above half a hundredth of a second, 1/720000 ≈
          // 1.39e-6 degree.
          EXPECT_NEAR(ParseCoordinate(text), cut, dms ? 1.5e-6 : 1e-9) << Narrow(text);
        }
      }
    }
  }
  EXPECT_DOUBLE_EQ(ParseCoordinate(u"S 40\u00B0 25' 30.00\""), -40.425);
  // Empty text reads as zero.
  EXPECT_DOUBLE_EQ(ParseCoordinate(u""), 0);
}

TEST(StripCompassLetter, TurnsCompassFormIntoSignedForm) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"W 3.50000", u"-3.50000"},  {u"S 40\u00B0 25' 30.00\"", u"-40\u00B0 25' 30.00\""},
      {u"E 3.50000", u"3.50000"},   {u"N 0.00000", u"0.00000"},
      {u"-3.50000", u"-3.50000"},   {u"12.5", u"12.5"},
      {u"W", u"-"},                 {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripCompassLetter(c.in), c.out) << Narrow(c.in);

  // In signed form the text is returned unchanged; in compass form a minus becomes W on longitude,
  // and a positive latitude gains N.
  DisplaySettings signed_form = Form(false, false);
  EXPECT_EQ(AddCompassLetter(signed_form, u"-3.50000", Axis::Lng), u"-3.50000");
  DisplaySettings compass = Form(false, true);
  EXPECT_EQ(AddCompassLetter(compass, u"-3.50000", Axis::Lng), u"W 3.50000");
  EXPECT_EQ(AddCompassLetter(compass, u"3.50000", Axis::Lat), u"N 3.50000");
}

TEST(CheckCoordinate, RangeAfterRoundingToDeviceUnits) {
  // NaN is refused on any axis.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Axis axis;
    double value;
    bool units;
    bool ok;
  } cases[] = {
      {Axis::Lat, 90.000005, false, false},  // 9000000.5 rounds away to 9000001
      {Axis::Lat, 90.000004, false, true},
      {Axis::Lat, -90.000005, false, false},
      {Axis::Lat, 9000000.5, true, false},
      {Axis::Lat, 9000000.4, true, true},
      {Axis::Lng, 180.000004, false, true},
      {Axis::Lng, 180.000006, false, false},
      {Axis::Lng, -180.000006, false, false},
      {Axis::Lng, 90.5, false, true},  // fine for a longitude, not a latitude
      {Axis::Lat, 90.5, false, false},
      {Axis::Lng, nan, false, false},
  };
  DisplaySettings s;
  for (const Case& c : cases) {
    // has_value() means the value was accepted after rounding to device units; the default
    // settings give signed decimal text.
    EXPECT_EQ(CheckCoordinate(s, c.axis, c.value, c.units).has_value(), c.ok)
        << c.value << " axis " << int(c.axis) << " units " << c.units;
  }
  // With units set, the value is in device units: -18000000 is exactly -180 degrees.
  EXPECT_EQ(CheckCoordinate(s, Axis::Lng, -18000000, true), u"-180.00000");
  // -4042500 units are -40.425 degrees, shown as S 40° 25' 30" in compass DMS form.
  EXPECT_EQ(CheckCoordinate(Form(true, true), Axis::Lat, -4042500, true), u"S 40\u00B0 25' 30.00\"");
}

TEST(CoordinateConversions, DeviceUnitsDecimalTextAndReformat) {
  // Accepts any display form and rounds to whole device units.
  EXPECT_EQ(CoordinateToE5(u"-3.50000"), -350000);
  EXPECT_EQ(CoordinateToE5(u"W 3\u00B0 30' 00.00\""), -350000);
  EXPECT_EQ(CoordinateToE5(u"N 40.42583"), 4042583);
  // -3.703805 × 100000 = -370380.5, which rounds away from zero to -370381.
  EXPECT_EQ(CoordinateToE5(u"-3.703805"), -370381);  // half away from zero
  EXPECT_EQ(CoordinateToE5(u""), 0);
  // Out-of-range values clamp to the largest 32-bit signed value.
  EXPECT_EQ(CoordinateToE5(u"1e300"), 2147483647);  // saturates, never overflows

  struct Case {
    bool dms, compass;
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {true, true, u"W 3\u00B0 30' 00.00\"", u"-3.50000"},
      {true, false, u"40\u00B0 25' 32.99\"", u"40.42583"},
      {false, true, u"W 3.50000", u"-3.50000"},
      {false, true, u"N 3.50000", u"3.50000"},
      {false, false, u"-3.50000", u"-3.50000"},
      {true, true, u"", u""},
  };
  // Every display form comes back as signed five-decimal text; empty stays empty.
  for (const Case& c : cases) EXPECT_EQ(DisplayToDecimal(Form(c.dms, c.compass), c.in), c.out) << Narrow(c.in);

  EXPECT_EQ(ReformatCoordinate(Form(true, true), u"-3.50000", Axis::Lng), u"W 3\u00B0 30' 00.00\"");
  EXPECT_EQ(ReformatCoordinate(Form(false, false), u"S 40\u00B0 25' 30.00\"", Axis::Lat), u"-40.42500");
  // An empty cell is not a zero coordinate.
  EXPECT_EQ(ReformatCoordinate(Form(false, false), u"", Axis::Lat), u"");
}

TEST(IsPlainNumber, SignedDecimalWithAtLeastOneDigit) {
  struct Case {
    const char16_t* text;
    bool plain;
  } cases[] = {
      {u"0", true},   {u"+0.0", true}, {u"-0", true},  {u" 12.5 ", true}, {u"5.", true},
      {u"", false},   {u".", false},   {u"-", false},  {u"1.2.3", false}, {u"1-2", false},
      {u"1e5", false}, {u"abc", false}, {u"   ", false}, {u"+-1", false},
  };
  // Only optional spaces, one sign, digits and at most one point; exponents are refused.
  for (const Case& c : cases) EXPECT_EQ(IsPlainNumber(c.text), c.plain) << Narrow(c.text);
}

TEST(ParseDecimalPrefix, StopsAtTheFirstCharacterOutsideANumber) {
  struct Case {
    const char16_t* text;
    double value;
    std::size_t consumed;
  } cases[] = {
      {u"  12.5abc", 12.5, 6}, {u"-3e2x", -300, 4}, {u"+.5", 0.5, 3}, {u"1e", 1, 1},
      {u"1e+", 1, 1},          {u"abc", 0, 0},      {u".", 0, 0},     {u"-", 0, 0},
      {u"30' 00", 30, 2},      {u"5.e-1", 0.5, 5},  {u"1e-400", 0, 6},
  };
  // `consumed` counts characters from the start, leading spaces included, so "  12.5abc" gives 6;
  // an exponent marker without digits is not consumed, so "1e" gives 1.
  for (const Case& c : cases) {
    // Starting at 99 shows that the function writes `consumed` on every path, 0 included.
    std::size_t consumed = 99;
    EXPECT_DOUBLE_EQ(ParseDecimalPrefix(c.text, &consumed), c.value) << Narrow(c.text);
    EXPECT_EQ(consumed, c.consumed) << Narrow(c.text);
  }
  // Overflow gives an infinity of the matching sign, for either case of E; underflow gives zero.
  EXPECT_EQ(ParseDecimalPrefix(u"1e400"), HUGE_VAL);
  EXPECT_EQ(ParseDecimalPrefix(u"-1e400"), -HUGE_VAL);
  EXPECT_EQ(ParseDecimalPrefix(u"1E+400"), HUGE_VAL);
  EXPECT_EQ(ParseDecimalPrefix(u"1E-400"), 0.0);
  EXPECT_EQ(ParseDecimalPrefix(u"2.5E+2"), 250.0);
  // A single 1 after 400 zeros underflows to zero.
  std::u16string long_zero = u"0." + std::u16string(400, u'0') + u"1";
  EXPECT_EQ(ParseDecimalPrefix(long_zero), 0.0);
}

// Short texts take an integer short cut; every value must still be the one a full
// conversion (strtod) gives.
TEST(ParseDecimalPrefix, SameValueAsStrtod) {
  // A second xorshift seed, giving different texts from the printf test.
  std::uint64_t x = 2463534242ULL;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < 100000; ++i) {
    std::string text = next() % 2 ? "-" : "";
    int int_digits = int(next() % 20);
    int decimals = int(next() % 24);
    for (int d = 0; d < int_digits; ++d) text.push_back(char('0' + next() % 10));
    // A point is added when there are decimals, or when there are no integer digits; the loop
    // below then writes at least one digit so the text is never empty.
    if (decimals > 0 || int_digits == 0) text.push_back('.');
    for (int d = 0; d < decimals || (int_digits == 0 && d == 0); ++d) text.push_back(char('0' + next() % 10));
    // A quarter of the texts get an exponent from 0 to 29 in either sign and letter case.
    if (next() % 4 == 0) text += (next() % 2 ? "e-" : "E+") + std::to_string(next() % 30);
    std::u16string wide(text.begin(), text.end());
    // Exact equality, not nearness: the short cut must give the same double as strtod.
    ASSERT_EQ(ParseDecimalPrefix(wide), std::strtod(text.c_str(), nullptr)) << text;
  }
}

// The parser for what a user types or pastes.
struct InputCase {
  const char16_t* text;
  int axis;  // 0 none, 1 longitude, 2 latitude
  const char16_t* result;  // nullptr: refused
};

// The cast relies on the enum values of Axis being 1 for longitude and 2 for latitude, as the case
// table uses them.
std::optional<Axis> AxisOf(int a) {
  if (a == 0) return std::nullopt;
  return static_cast<Axis>(a);
}

TEST(ParseCoordinateInput, AcceptedAndRefused) {
  const InputCase cases[] = {
      // The worked examples.
      {u"3 30 W", 1, u"-3.50000"},
      {u"W3\u00B030'", 1, u"-3.50000"},
      {u"-3.5", 1, u"-3.50000"},
      {u"40 25 30", 2, u"40.42500"},
      // Lower-case letters, leading and trailing.
      {u"40 25 30 n", 2, u"40.42500"},
      {u"s 40\u00B0 25' 30\"", 2, u"-40.42500"},
      {u"3.7w", 1, u"-3.70000"},
      // A letter decides over a sign.
      {u"N -40", 2, u"40.00000"},
      {u"-40 N", 2, u"40.00000"},
      {u"- 3.5", 1, u"-3.50000"},
      {u"-0 30", 2, u"-0.50000"},   // negative although the first token is zero
      {u"-3 30", 1, u"-3.50000"},   // the sign covers the minutes too
      {u"-0.000001", 2, u"0.00000"},
      {u".5", 1, u"0.50000"},
      {u"40 \u00B0 30", 2, u"40.50000"},
      {u"30' 40\u00B0", 2, u"40.50000"},
      {u"  40.5\u200E ", 2, u"40.50000"},  // cleaned first
      // Letters of the other axis.
      {u"40.5 E", 2, nullptr},
      {u"W 40.5", 2, nullptr},
      {u"40.5 N", 1, nullptr},
      {u"s 3", 1, nullptr},
      {u"N 40", 0, u"40.00000"},
      {u"3 E", 0, u"3.00000"},
      // Range.
      {u"90.000005", 2, nullptr},
      {u"90.000004", 2, u"90.00000"},
      {u"-180", 1, u"-180.00000"},
      {u"180.000006", 1, nullptr},
      {u"200", 0, u"200.00000"},  // without an axis no range applies
      // Refused shapes.
      {u"", 1, nullptr},
      {u"  \u3000 ", 1, nullptr},
      {u"abc", 1, nullptr},
      {u"40x", 2, nullptr},
      {u"40\u00BA", 2, nullptr},  // ordinal sign is not a degree mark
      {u"+", 1, nullptr},
      {u"'30", 2, nullptr},
      {u"N", 2, nullptr},
      {u"N '", 2, nullptr},
      {u"N 40 S", 2, nullptr},    // two hemispheres
      {u"40\u00B030\u00B0", 2, nullptr},  // a number with no unit left
      {u"1 2 3 4", 2, nullptr},
      {u"1e999", 0, nullptr},
      // A control character inside would join the digits around it; at the ends it is trimmed.
      {u"1\t5", 1, nullptr},
      {u"4\r\n0 25", 2, nullptr},
      {u"40 \x1f 30", 2, nullptr},
      {u"\t40.5\r\n", 2, u"40.50000"},
  };
  DisplaySettings s;
  for (const InputCase& c : cases) {
    std::optional<std::u16string> got = ParseCoordinateInput(s, c.text, AxisOf(c.axis));
    if (c.result == nullptr) {
      // value_or shows what was returned when a refusal was expected.
      EXPECT_FALSE(got.has_value()) << Narrow(c.text) << " gave " << Narrow(got.value_or(u""));
    } else {
      ASSERT_TRUE(got.has_value()) << Narrow(c.text);
      EXPECT_EQ(*got, c.result) << Narrow(c.text);
    }
  }
}

TEST(ParseCoordinateInput, EveryUnitMarkAndTheCurrentForm) {
  // 5 degree marks × 7 minute marks × 6 second marks give 210 texts; each ends in a lower-case s,
  // so each must come out negative.
  const char16_t degree_marks[] = {u'\u00B0', u'\u02DA', u'\u2218', u'\u309C', u'\uFF9F'};
  const char16_t minute_marks[] = {u'\'', u'\u00B4', u'\u2019', u'\u2032', u'\uFF07', u'\u3001', u'\u0092'};
  const char16_t second_marks[] = {u'"', u'\u0094', u'\u201D', u'\u301E', u'\uFF02', u'\u2033'};
  DisplaySettings s;
  for (char16_t d : degree_marks) {
    for (char16_t m : minute_marks) {
      for (char16_t sec : second_marks) {
        std::u16string text = std::u16string(u"40") + d + u"25" + m + u" 30" + sec + u" s";
        EXPECT_EQ(ParseCoordinateInput(s, text, Axis::Lat), u"-40.42500") << Narrow(text);
      }
    }
  }
  // The result is in the current display form.
  EXPECT_EQ(ParseCoordinateInput(Form(true, true), u"-3.5", Axis::Lng), u"W 3\u00B0 30' 00.00\"");
  // Zero latitude in compass form takes N.
  EXPECT_EQ(ParseCoordinateInput(Form(false, true), u"0", Axis::Lat), u"N 0.00000");
  // Without an axis the text is always plain decimal.
  EXPECT_EQ(ParseCoordinateInput(Form(true, true), u"3 30 W", std::nullopt), u"-3.50000");
}

}  // namespace
}  // namespace quill
