#include "core/coordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/text.h"

namespace quill {
namespace {

constexpr char16_t kDegreeSign = u'\u00B0';

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

void AppendAscii(std::u16string& out, const char* s, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(s[i]));
}

// Decimal digits of v, zero-padded to at least `width`.
void AppendUnsigned(std::u16string& out, unsigned long long v, int width) {
  char16_t tmp[24];
  int n = 0;
  do {
    tmp[n++] = char16_t(u'0' + v % 10);
    v /= 10;
  } while (v);
  while (n < width) tmp[n++] = u'0';
  while (n) out.push_back(tmp[--n]);
}

// Round half away from zero, in doubles so that huge or odd values stay defined.
double RoundAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Integer conversion that never overflows (NaN gives 0).
long long SaturatedInt(double x) {
  if (!(x == x)) return 0;
  if (x >= 9.0e18) return 9000000000000000000LL;
  if (x <= -9.0e18) return -9000000000000000000LL;
  return static_cast<long long>(x);
}

std::int32_t SaturatedInt32(double x) {
  long long v = SaturatedInt(x);
  if (v > 2147483647LL) return 2147483647;
  if (v < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

// The display text with its compass letter taken off, and whether that letter was
// W or S (the text then stands for a negative value).
std::u16string_view SplitCompassLetter(std::u16string_view text, bool* negative) {
  *negative = false;
  if (text.empty() || text[0] == u'-' || IsDigit(text[0])) return text;
  if (text[0] == u'S' || text[0] == u'W') *negative = true;
  return text.size() > 2 ? text.substr(2) : std::u16string_view();
}

}  // namespace

double ParseDecimalPrefix(std::u16string_view text, std::size_t* consumed) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  const bool negative = i < n && text[i] == u'-';
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  const std::size_t number = i;  // where from_chars would start (no '+')
  // The digits also as one integer with the count of decimals, for the exact short
  // cut below.
  std::size_t j = i, digits = 0, decimals = 0;
  std::uint64_t mantissa = 0;
  for (; j < n && IsDigit(text[j]); ++j, ++digits)
    if (digits < 15) mantissa = mantissa * 10 + (text[j] - u'0');
  if (j < n && text[j] == u'.') {
    for (++j; j < n && IsDigit(text[j]); ++j, ++digits, ++decimals)
      if (digits < 15) mantissa = mantissa * 10 + (text[j] - u'0');
  }
  if (digits == 0) {
    if (consumed) *consumed = 0;
    return 0.0;
  }
  bool exponent = false;
  if (j < n && (text[j] == u'e' || text[j] == u'E')) {
    std::size_t k = j + 1;
    if (k < n && (text[k] == u'+' || text[k] == u'-')) ++k;
    if (k < n && IsDigit(text[k])) {
      exponent = true;
      for (j = k; j < n && IsDigit(text[j]);) ++j;
    }
  }
  if (consumed) *consumed = j;
  // Up to 15 digits and 22 decimals both the integer and the power of ten are exact
  // doubles, and one correctly rounded division gives the same value a full
  // conversion would. This is the usual coordinate text.
  if (!exponent && digits <= 15 && decimals <= 22) {
    static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double value = static_cast<double>(mantissa) / kPow10[decimals];
    return negative ? -value : value;
  }
  // Everything from `number` to j is ASCII; from_chars wants no '+' sign.
  std::string ascii;
  ascii.reserve(j - number + 2);
  if (negative) ascii.push_back('-');
  for (std::size_t k = number; k < j; ++k) ascii.push_back(static_cast<char>(text[k]));
  const char* first = ascii.data();
  const std::size_t len = ascii.size();
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, first + len, value);
  if (ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; like strtod, give +-HUGE_VAL on overflow
    // and 0 on underflow, judged by the position of the first significant digit.
    const char* end = first + len;
    const char* p = first + (first[0] == '-' ? 1 : 0);
    long long magnitude = 0;  // decimal exponent of the first significant digit, +1
    bool seen_point = false, significant = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
      if (*p == '.') { seen_point = true; continue; }
      if (!significant && *p == '0') { if (seen_point) --magnitude; continue; }
      significant = true;
      if (!seen_point) ++magnitude;
    }
    if (p < end) {
      long long exponent = 0;
      ++p;
      bool neg_exp = p < end && *p == '-';
      if (p < end && (*p == '-' || *p == '+')) ++p;
      for (; p < end; ++p) exponent = exponent < 100000000 ? exponent * 10 + (*p - '0') : exponent;
      magnitude += neg_exp ? -exponent : exponent;
    }
    value = magnitude > 0 ? HUGE_VAL : 0.0;
    if (first[0] == '-') value = -value;
  }
  return value;
}

std::u16string FormatDecimal5(double degrees) {
  std::u16string out;
  // Readers format two coordinates per row, so the usual case avoids printf. A value
  // near a rounding tie, or out of the ordinary range, goes to printf, whose
  // rounding is the rule.
  if (std::fabs(degrees) < 1e9) {
    double t = degrees * 100000;
    double whole = std::floor(t);
    double frac = t - whole;
    if (std::fabs(frac - 0.5) > 1e-6) {
      long long n = static_cast<long long>(frac > 0.5 ? whole + 1 : whole);
      if (std::signbit(degrees)) out.push_back(u'-');
      unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
      AppendUnsigned(out, u / 100000, 1);
      out.push_back(u'.');
      AppendUnsigned(out, u % 100000, 5);
      return out;
    }
  }
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.5f", degrees);
  if (n > 0) AppendAscii(out, buf, n < int(sizeof buf) ? n : int(sizeof buf) - 1);
  return out;
}

std::u16string FormatDms(double x) {
  std::u16string out;
  if (x < 0) {
    out.push_back(u'-');
    x = -x;
  }
  // Cut to five decimals first, then add half a hundredth of a second so that the
  // truncations below round to the nearest hundredth.
  long long n = SaturatedInt(x * 100000 + 0.5);
  double v = double(n) / 100000 + 1.388888888888889e-06;
  long long d = SaturatedInt(v);
  v = (v - double(d)) * 60;
  int m = int(v);
  v = (v - m) * 60;
  int s = int(v);
  int h = int((v - s) * 100);
  // "%d° %02d' %02d.%02d" and the seconds mark.
  AppendUnsigned(out, static_cast<unsigned long long>(d), 1);
  out.push_back(kDegreeSign);
  out.push_back(u' ');
  AppendUnsigned(out, static_cast<unsigned>(m), 2);
  out.append(u"' ");
  AppendUnsigned(out, static_cast<unsigned>(s), 2);
  out.push_back(u'.');
  AppendUnsigned(out, static_cast<unsigned>(h), 2);
  out.push_back(u'"');
  return out;
}

std::u16string AddCompassLetter(const DisplaySettings& s, std::u16string text, Axis axis) {
  if (!s.compass_direction) return text;
  char16_t letter;
  if (!text.empty() && text[0] == u'-') {
    letter = axis == Axis::Lng ? u'W' : u'S';
    text.erase(0, 1);
  } else {
    letter = axis == Axis::Lng ? u'E' : u'N';
  }
  text.insert(text.begin(), {letter, u' '});
  return text;
}

std::u16string StripCompassLetter(std::u16string_view text) {
  bool negative = false;
  std::u16string_view rest = SplitCompassLetter(text, &negative);
  std::u16string out;
  out.reserve(rest.size() + 1);
  if (negative) out.push_back(u'-');
  out.append(rest);
  return out;
}

std::u16string FormatCoordinate(const DisplaySettings& s, Axis axis, double degrees) {
  return AddCompassLetter(s, s.dms_format ? FormatDms(degrees) : FormatDecimal5(degrees), axis);
}

double ParseCoordinate(std::u16string_view text) {
  bool negative = false;
  std::u16string_view v = SplitCompassLetter(text, &negative);
  if (!v.empty() && v[0] == u'-') {
    negative = !negative;
    v.remove_prefix(1);
  }
  double value = ParseDecimalPrefix(v);
  std::size_t space = v.find(u' ');
  if (space != std::u16string_view::npos) {
    std::u16string_view rest = v.substr(space + 1);
    value += ParseDecimalPrefix(rest) / 60;
    std::size_t second = rest.find(u' ');
    if (second != std::u16string_view::npos) value += ParseDecimalPrefix(rest.substr(second + 1)) / 3600;
  }
  return negative ? -value : value;
}

std::optional<std::u16string> CheckCoordinate(const DisplaySettings& s, Axis axis, double value,
                                              bool value_in_device_units) {
  double units = RoundAway(value_in_device_units ? value : value * 100000);
  double limit = axis == Axis::Lng ? kMaxLngE5 : kMaxLatE5;
  if (!(units >= -limit && units <= limit)) return std::nullopt;
  return FormatCoordinate(s, axis, value_in_device_units ? value / 100000 : value);
}

std::u16string ReformatCoordinate(const DisplaySettings& s, std::u16string_view text, Axis axis) {
  // An empty cell stays empty rather than turning into a zero coordinate.
  if (text.empty()) return std::u16string();
  return FormatCoordinate(s, axis, ParseCoordinate(text));
}

std::u16string DisplayToDecimal(const DisplaySettings& s, std::u16string_view text) {
  if (text.empty()) return std::u16string();
  if (s.dms_format) return FormatDecimal5(ParseCoordinate(text));
  if (s.compass_direction) return StripCompassLetter(text);
  return std::u16string(text);
}

std::int32_t CoordinateToE5(std::u16string_view display_text) {
  return SaturatedInt32(RoundAway(ParseCoordinate(display_text) * 100000));
}

bool IsPlainNumber(std::u16string_view text) {
  std::u16string clean = CleanedText(text);
  if (clean.empty()) return false;
  int digits = 0;
  bool point = false;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    char16_t c = clean[i];
    if (IsDigit(c)) {
      ++digits;
    } else if (c == u'.') {
      if (point) return false;
      point = true;
    } else if ((c == u'+' || c == u'-') && i == 0) {
    } else {
      return false;
    }
  }
  return digits > 0;
}

namespace {

enum class Mark { None, Space, Degrees, Minutes, Seconds, Letter, Sign, Point };

Mark ClassifyInputChar(char16_t c) {
  switch (c) {
    case u' ': return Mark::Space;
    case u'-': case u'+': return Mark::Sign;
    case u'.': return Mark::Point;
    case u'E': case u'W': case u'S': case u'N': return Mark::Letter;
    case u'\u00B0': case u'\u02DA': case u'\u2218': case u'\u309C': case u'\uFF9F':
      return Mark::Degrees;
    case u'\'': case u'\u00B4': case u'\u2019': case u'\u2032': case u'\uFF07': case u'\u3001':
    case u'\u0092':
      return Mark::Minutes;
    case u'"': case u'\u0094': case u'\u201D': case u'\u301E': case u'\uFF02': case u'\u2033':
      return Mark::Seconds;
    default: return Mark::None;
  }
}

bool LetterFitsAxis(char16_t letter, std::optional<Axis> axis) {
  if (!axis) return true;
  bool lng_letter = letter == u'E' || letter == u'W';
  return (*axis == Axis::Lng) == lng_letter;
}

// A control character with text on both sides would vanish in cleaning and join
// what stood around it ("1<TAB>5" would read 15); at either end it is only trimmed.
bool HasInnerControlCharacter(std::u16string_view text) {
  const auto kept = [](char16_t c) { return c >= 0x20 && c != u' ' && c != u'\u3000'; };
  const auto first = std::find_if(text.begin(), text.end(), kept);
  const auto last = std::find_if(text.rbegin(), text.rend(), kept).base();
  return first < last && std::any_of(first, last, [](char16_t c) { return c < 0x20; });
}

bool HasDigit(std::u16string_view token) {
  for (char16_t c : token)
    if (IsDigit(c)) return true;
  return false;
}

}  // namespace

std::optional<std::u16string> ParseCoordinateInput(const DisplaySettings& s, std::u16string_view input,
                                                   std::optional<Axis> axis) {
  if (HasInnerControlCharacter(input)) return std::nullopt;
  std::u16string text = CleanedText(input);
  if (text.empty()) return std::nullopt;
  bool any_digit = false;
  for (char16_t& c : text) {
    if (IsDigit(c)) {
      any_digit = true;
      continue;
    }
    c = UpperAscii(c);
    Mark mark = ClassifyInputChar(c);
    if (mark == Mark::None) return std::nullopt;
    if (mark == Mark::Letter && !LetterFitsAxis(c, axis)) return std::nullopt;
  }
  // Only marks and letters: nothing to read as a number.
  if (!any_digit) return std::nullopt;

  std::u16string_view w = text;
  std::size_t pos = 0;
  char16_t hemisphere = 0;
  if (ClassifyInputChar(w[0]) == Mark::Letter) {
    hemisphere = w[0];
    pos = 1;
    while (pos < w.size() && w[pos] == u' ') ++pos;
  }
  bool minus = false;
  if (pos < w.size() && (w[pos] == u'+' || w[pos] == u'-')) {
    minus = w[pos] == u'-';
    ++pos;
    while (pos < w.size() && w[pos] == u' ') ++pos;
  }
  if (pos >= w.size() || !(IsDigit(w[pos]) || w[pos] == u'.')) return std::nullopt;

  // Degrees, minutes, seconds: each token's text once its unit is known.
  std::u16string_view units[3];
  bool taken[3] = {false, false, false};
  // A token that holds a number but finds its unit already taken would be lost
  // silently; such input (40°30°, 1 2 3 4) is refused instead.
  auto give = [&](int unit, std::u16string_view token) {
    if (unit < 3 && !taken[unit]) {
      units[unit] = token;
      taken[unit] = true;
      return true;
    }
    return !HasDigit(token);
  };
  auto next_free = [&]() {
    int u = 0;
    while (u < 3 && taken[u]) ++u;
    return u;
  };
  std::size_t start = pos;
  for (std::size_t i = pos; i < w.size();) {
    Mark mark = ClassifyInputChar(w[i]);
    int unit = -1;
    switch (mark) {
      case Mark::Degrees: unit = 0; break;
      case Mark::Minutes: unit = 1; break;
      case Mark::Seconds: unit = 2; break;
      case Mark::Space: unit = next_free(); break;
      case Mark::Letter:
        // Two different hemisphere letters contradict each other.
        if (hemisphere && hemisphere != w[i]) return std::nullopt;
        hemisphere = w[i];
        [[fallthrough]];
      default:
        ++i;
        continue;
    }
    if (!give(unit, w.substr(start, i - start))) return std::nullopt;
    ++i;
    while (i < w.size() && w[i] == u' ') ++i;
    start = i;
  }
  if (!give(next_free(), w.substr(start))) return std::nullopt;

  // Each part counts by its size; the sign comes from the letter or the first token.
  double value = std::fabs(ParseDecimalPrefix(units[0])) + std::fabs(ParseDecimalPrefix(units[1])) / 60 +
                 std::fabs(ParseDecimalPrefix(units[2])) / 3600;
  if (!std::isfinite(value)) return std::nullopt;
  bool negative = hemisphere ? (hemisphere == u'W' || hemisphere == u'S') : minus;
  if (negative) value = -value;
  if (value > -0.000005 && value <= 0) value = 0;
  if (axis) return CheckCoordinate(s, *axis, value, false);
  return FormatDecimal5(value);
}

}  // namespace quill
