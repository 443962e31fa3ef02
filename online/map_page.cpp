/*
 * Builds the whole map page as one UTF-8 string. BuildMapPage appends the head, a
 * Content-Security-Policy, the library part and the style, then one inline script holding the
 * display settings, the tile variables and a literal of marker rows, and ends with the language
 * tail. The tile template yields the one extra origin the policy allows, and the nonce marks the
 * inline script and style blocks. The rows actually written are recorded in MapPage, so the host
 * can number markers in the same order.
 */
#include "online/map_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string_view>

#include "core/endpoints.h"
#include "core/string_table.h"
#include "core/text.h"
#include "online/map_marker_values.h"
#include "online/map_page_language.h"
#include "online/map_page_parts.h"
#include "online/map_script_text.h"

namespace quill {
namespace {

std::string Utf8Text(int id) { return Utf16ToUtf8(LoadText(id)); }

// "scheme://host[:port]" of a tile template, with a {s} subdomain as a wildcard; empty
// when it holds anything an origin cannot (the text goes into the page's policy).
std::string TileOrigin(const std::string& url) {
  // Without a scheme separator there is no origin; only http and https are kept.
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const std::string name = url.substr(0, scheme);
  if (name != "http" && name != "https") return {};
  // The host runs to the first slash after the scheme; with none, find gives npos and substr takes
  // the rest of the text.
  std::string host = url.substr(scheme + 3, url.find('/', scheme + 3) - scheme - 3);
  if (const std::size_t s = host.find("{s}"); s != std::string::npos) host.replace(s, 3, "*");
  if (host.empty()) return {};
  // Every character must be one an origin may hold, so nothing can close the policy attribute or
  // add a directive.
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']' || c == '*';
    if (!ok) return {};
  }
  return name + "://" + host;
}

std::u16string TileAttribution(const std::string& origin) {
  if (origin.find("openstreetmap.org") != std::string::npos) return u"\u00a9 OpenStreetMap contributors";
  // Called only with a non-empty origin from TileOrigin, which always contains "://"; the
  // attribution names the host part.
  return u"Tiles \u00a9 " + Utf8ToUtf16(origin.substr(origin.find("://") + 3));
}

void AppendPolicy(std::string& page, const MapPageOptions& o, const std::string& tile_origin) {
  const std::string nonce = "'nonce-" + o.nonce + "'";
  page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'self' " + nonce +
          "; style-src 'self' " + nonce + "; img-src 'self' data:";
  if (!tile_origin.empty()) page += " " + tile_origin;
  page += "; base-uri 'none'; form-action 'none'\">\r\n";
}

// A face name as a quoted CSS string; characters that could leave the string or the
// style block are dropped.
std::u16string CssFontFamily(const FontSettings& font) {
  if (!font.name || font.name->empty()) return u"sans-serif";
  std::u16string face = u"\"";
  for (char16_t c : *font.name) {
    if (c >= 0x20 && c != u'"' && c != u'\\' && c != u'<' && c != u'>' && c != u'{' && c != u'}' && c != u';')
      face.push_back(c);
  }
  return face + u"\"";
}

int FontPixels(int height) {
  // A positive height is scaled by 96/72 with integer division (12 gives 16, 10 gives 13); a
  // negative one is taken as pixels (-15 gives 15); zero falls back to 13.
  if (height > 0) return height * 96 / 72;
  if (height < 0) return -height;
  return 13;
}

void AppendStyle(std::string& page, const MapPageOptions& o) {
  std::string start = Utf8Text(msg::kPageStyleStart);
  // Six is the length of "<style", so the nonce attribute goes right after the tag name; a start
  // text that does not open with that tag is left as is.
  if (start.rfind("<style", 0) == 0) start.insert(6, " nonce=\"" + o.nonce + "\"");
  page += start;
  const FontSettings& f = o.font;
  const int weight = f.weight < 1 || f.weight > 1000 ? kFontWeightDefault : f.weight;
  // The three colour arguments are the lowest three bytes of color, lowest byte first.
  page += Utf16ToUtf8(FormatMessage(
      msg::kPageInfoStyle,
      {std::u16string_view(f.italic ? u"italic" : u"normal"), static_cast<long long>(weight),
       static_cast<long long>(FontPixels(f.height)), std::u16string_view(CssFontFamily(f)),
       static_cast<long long>(f.color & 0xFF), static_cast<long long>((f.color >> 8) & 0xFF),
       static_cast<long long>((f.color >> 16) & 0xFF)}));
  page += MapPagePartText(MapPagePart::kStyle);
}

void AppendSettingLines(std::string& page, const Document& doc, const MapPageOptions& o) {
  const bool values[] = {doc.display.lng_first,    doc.display.dms_format,     doc.display.compass_direction,
                         doc.display.metric_unit,  doc.kind == DocumentKind::Cameras, doc.compact_records,
                         o.use_cookie,             o.update_memo,              o.flash_route};
  // The nine message ids follow kPageLngFirst in the same order as values, so reordering either
  // one breaks the pairing.
  for (int i = 0; i < 9; ++i)
    page += Utf16ToUtf8(FormatMessage(msg::kPageLngFirst + i, {std::u16string_view(values[i] ? u"true" : u"false")}));
}

void AppendTileLines(std::string& page, const MapPageOptions& o, const std::string& tile_origin) {
  page += "var e_szTileUrl = \"";
  // With no usable origin both variables stay empty strings, so the page is never given a tile
  // server that the policy leaves out.
  if (!tile_origin.empty()) AppendScriptString(page, Utf8ToUtf16(*o.tile_url));
  page += "\";\r\nvar e_szTileAttribution = \"";
  if (!tile_origin.empty()) AppendScriptString(page, TileAttribution(tile_origin));
  page += "\";\r\n";
}

// One row per marker: name, latitude, longitude, telephone, comment. The rows are data
// at the top of the script rather than a call each inside LoadMarker: script engines
// compile a function of 100k calls for seconds, but read a literal of 100k rows at once.
void AppendMarkerRows(MapPage& out, const Document& doc, const std::vector<int>& rows) {
  std::string& page = out.html;
  page += "var e_aMarkerRows = [\r\n";
  for (int row : rows) {
    std::optional<MarkerValues> v = MarkerValuesOf(doc, row);
    // MapPageRows only checks that the cells are non-empty; a row whose coordinates do not parse
    // into range is dropped here, so marker_rows can be shorter than the row list.
    if (!v) continue;
    if (out.first_row < 0) out.first_row = row;
    out.marker_rows.push_back(row);
    // Cells hold at most 255 characters, so every text goes on the page whole and
    // the page names the marker by exactly the row's values.
    page += "\t['";
    AppendScriptString(page, v->name);
    // Latitude goes before longitude on the page, the reverse of the order in MarkerValues.
    page += "', " + v->lat + ", " + v->lng + ", '";
    AppendScriptString(page, v->phone);
    page += "', '";
    AppendScriptString(page, v->comment);
    page += "'],\r\n";
  }
  page += "];\r\n";
}

}  // namespace

std::string NewScriptNonce() {
  std::random_device random;
  std::string nonce;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    // Each of the four draws is written as eight hex digits, giving 32 characters.
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    nonce += part;
  }
  return nonce;
}

std::string TileUrlTemplate(const std::string& endpoint) {
  // Example: a base B with no placeholders becomes B/{z}/{x}/{y}.png; one that has all three is
  // used unchanged.
  if (endpoint.find("{z}") != std::string::npos && endpoint.find("{x}") != std::string::npos &&
      endpoint.find("{y}") != std::string::npos)
    return endpoint;
  return endpoint + "/{z}/{x}/{y}.png";
}

MapPageOptions MapPageOptionsFrom(const Settings& settings, const Profile& profile) {
  MapPageOptions o;
  o.language = settings.google_maps_lang;
  o.use_cookie = settings.option(kGoogleMapsCookie);
  o.update_memo = settings.option(kGoogleMapsMemo);
  o.flash_route = settings.option(kGoogleMapsRoute);
  o.font = settings.font;
  if (std::optional<std::string> tiles = ResolveEndpoint(Endpoint::Tiles, profile)) o.tile_url = TileUrlTemplate(*tiles);
  o.nonce = NewScriptNonce();
  return o;
}

std::vector<int> MapPageRows(const Document& doc) {
  const int count = doc.table.RowCount();
  const int selected = doc.table.SelectedCount();
  std::vector<int> rows;
  // With 3 of 10 rows selected only those 3 are taken; with none or all 10 selected, every row is.
  const bool some = selected > 0 && selected < count;
  if (some) {
    rows.reserve(static_cast<std::size_t>(selected));
    for (int row = doc.table.FirstSelected(); row >= 0; row = doc.table.NextSelected(row))
      if (!doc.table.CellEmpty(row, kColLng) && !doc.table.CellEmpty(row, kColLat)) rows.push_back(row);
    return rows;
  }
  rows.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row)
    if (!doc.table.CellEmpty(row, kColLng) && !doc.table.CellEmpty(row, kColLat)) rows.push_back(row);
  return rows;
}

MapPage BuildMapPage(const Document& doc, const MapPageOptions& options) {
  MapPage page;
  MapPageOptions o = options;
  // The nonce goes into attributes and the policy: anything but letters and digits is refused.
  const auto plain = [](unsigned char c) { return std::isalnum(c) != 0; };
  // An empty nonce also gets a fresh one, since all_of is true on an empty range.
  if (o.nonce.empty() || !std::all_of(o.nonce.begin(), o.nonce.end(), plain)) o.nonce = NewScriptNonce();
  const std::vector<int> rows = MapPageRows(doc);
  const std::string tile_origin = o.tile_url ? TileOrigin(*o.tile_url) : std::string();
  std::string& html = page.html;
  // The reserve estimates the fixed parts plus about 96 bytes a marker row; the string still grows
  // past it when needed.
  html.reserve(16384 + rows.size() * 96);
  html += MapPagePartText(MapPagePart::kHead);
  AppendPolicy(html, o, tile_origin);
  html += MapPagePartText(MapPagePart::kLibrary);
  AppendStyle(html, o);
  html += "<script nonce=\"" + o.nonce + "\">\r\n";
  html += MapPagePartText(MapPagePart::kScript);
  // The page's images come with Leaflet.
  html += "var e_szMarkerImgUrl = \"leaflet/images/\";\r\n";
  AppendSettingLines(html, doc, o);
  AppendTileLines(html, o, tile_origin);
  AppendMarkerRows(page, doc, rows);
  // AddMarkerRows is called inside the function this start text opens; the closing brace written
  // by AppendMapLanguageTail ends it.
  html += Utf8Text(msg::kPageLoadMarkerStart);
  html += "\tAddMarkerRows();\r\n";
  AppendMapLanguageTail(html, o.language);
  return page;
}

}  // namespace quill
