/*
 * Checks a text from the map page before the host acts on it. The ready and failure words are
 * matched whole against the string table. An action text is split on tabs into its code's fields,
 * and each field is held to its format or length cap. Any mismatch refuses the whole text.
 */
#include "online/map_page_message.h"

#include <cstdlib>

#include "core/string_table.h"
#include "core/text.h"

namespace quill {
namespace {

// Fields each code carries when it carries any.
constexpr std::size_t kFieldCount[] = {5, 5, 8, 5, 5, 6};

// "%.5f" within +-limit: a sign, up to three digits, a point, five digits.
bool IsFixedDegrees(std::u16string_view text, double limit) {
  std::size_t at = !text.empty() && text[0] == u'-' ? 1 : 0;
  const std::size_t point = text.find(u'.');
  // Example: "-123.45678" has the sign at 0 and the point at 4, with three digits before it and
  // five after, so it passes; "1234.00000" has four digits before the point and fails.
  if (point == std::u16string_view::npos || point == at || point - at > 3 || text.size() != point + 6) return false;
  for (std::size_t i = at; i < text.size(); ++i)
    if (i != point && (text[i] < u'0' || text[i] > u'9')) return false;
  const std::string ascii = Utf16ToUtf8(text);
  // The shape test lets "181.00000" through, so the value is still checked against the axis limit.
  return std::abs(std::strtod(ascii.c_str(), nullptr)) <= limit;
}

bool FieldFits(std::size_t index, std::u16string& field, int code) {
  const bool coordinate = index == 1 || index == 2 || (code == 2 && (index == 5 || index == 6));
  if (coordinate) {
    // Rewriting negative zero makes the field equal the text FixedDegrees gives for the same cell.
    if (field == u"-0.00000") field = u"0.00000";
    const bool lng = index == 1 || index == 5;
    // Adding a row without a position is allowed: the page may pass empty coordinates.
    return (field.empty() && code <= 1) || IsFixedDegrees(field, lng ? 180 : 90);
  }
  if (code == 5 && index == 5) return field.size() == 1 && field[0] >= u'0' && field[0] <= u'4';
  return field.size() <= (index == 3 ? kMaxMapPhoneField : kMaxMapTextField);
}

}  // namespace

std::optional<MapMessage> ParseMapMessage(std::string_view text) {
  if (text.size() > kMaxMapMessageBytes) return std::nullopt;
  MapMessage m;
  const std::u16string wide = Utf8ToUtf16(text);
  if (wide == LoadText(msg::kProductName)) {
    m.kind = MapMessageKind::kReady;
    return m;
  }
  if (wide == LoadText(msg::kMapStartFailed)) {
    m.kind = MapMessageKind::kTerminate;
    return m;
  }
  if (wide.size() < 3 || wide[0] != u'<' || wide[1] != u'\t' || wide[2] < u'0' || wide[2] > u'5') return std::nullopt;
  m.code = wide[2] - u'0';
  if (wide.size() == 3) return m;
  if (wide[3] != u'\t') return std::nullopt;
  std::size_t from = 4;
  while (true) {
    const std::size_t tab = wide.find(u'\t', from);
    // A trailing tab yields an empty last field.
    m.fields.emplace_back(wide.substr(from, tab == std::u16string::npos ? std::u16string::npos : tab - from));
    // Stopping as soon as there are too many fields keeps the work bounded.
    if (m.fields.size() > kFieldCount[m.code]) return std::nullopt;
    if (tab == std::u16string::npos) break;
    from = tab + 1;
  }
  if (m.fields.size() != kFieldCount[m.code]) return std::nullopt;
  for (std::size_t i = 0; i < m.fields.size(); ++i)
    if (!FieldFits(i, m.fields[i], m.code)) return std::nullopt;
  return m;
}

}  // namespace quill
