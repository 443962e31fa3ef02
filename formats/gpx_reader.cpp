#include "formats/gpx_reader.h"

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "formats/kml_reader.h"
#include "formats/xml_scan.h"

namespace quill {
namespace {

constexpr std::size_t kMaxTextUnits = 255;
constexpr std::size_t kMaxPhoneChars = 18;

struct GpxTags {
  std::string wpt = TagText(msg::kGpxWptTag), lon = TagText(msg::kGpxLonAttribute), lat = TagText(msg::kGpxLatAttribute),
              name = TagText(msg::kGpxNameTag), name_end = TagText(msg::kGpxNameEndTag), cmt = TagText(msg::kGpxCmtTag),
              cmt_end = TagText(msg::kGpxCmtEndTag), desc = TagText(msg::kGpxDescTag), desc_end = TagText(msg::kGpxDescEndTag),
              wpt_end = TagText(msg::kGpxWptEndTag);
};

// The start tag's attributes: only lat and lon, double-quoted, the ">" right after
// the last value. Returns the position after ">" or kNotFound.
std::size_t ParseStartTag(std::string_view data, std::size_t p, const GpxTags& tags,
                          std::string_view& lon, std::string_view& lat) {
  const std::size_t size = data.size();
  bool have_lon = false, have_lat = false;
  for (;;) {
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (p >= size) return kNotFound;
    const bool is_lon = FindTag(data, p, p + tags.lon.size(), tags.lon) == p;
    const bool is_lat = !is_lon && FindTag(data, p, p + tags.lat.size(), tags.lat) == p;
    if (!is_lon && !is_lat) return kNotFound;
    p += 3;
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (p >= size || data[p] != '=') return kNotFound;
    ++p;
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (p >= size || data[p] != '"') return kNotFound;
    const std::size_t value = p + 1;
    const std::size_t close = data.find('"', value);
    if (close == std::string_view::npos) return kNotFound;
    (is_lon ? lon : lat) = data.substr(value, close - value);
    (is_lon ? have_lon : have_lat) = true;
    p = close + 1;
    if (p < size && data[p] == '>') return (have_lon && have_lat) ? p + 1 : kNotFound;
  }
}

}  // namespace

int ReadGpx(LoadContext& ctx, ByteSpan bytes) {
  Document& doc = ctx.doc;
  std::string converted;
  const std::string_view data = XmlTextAsUtf8(AsChars(bytes), converted);
  const std::size_t size = data.size();
  static const GpxTags tags;

  std::size_t pos = 0;
  for (;;) {
    const std::size_t at = FindTag(data, pos, size, tags.wpt);
    if (at == kNotFound) return 0;
    const std::size_t after = at + tags.wpt.size();
    // "<wpt" that is not followed by a blank is another tag (or has no attributes).
    if (after >= size || !IsXmlSpace(data[after])) {
      pos = after;
      continue;
    }
    std::string_view lon, lat;
    const std::size_t body = ParseStartTag(data, after, tags, lon, lat);
    if (body == kNotFound) return msg::kDamagedContent;
    const std::size_t end = FindTag(data, body, size, tags.wpt_end);
    if (end == kNotFound) return msg::kDamagedContent;
    const std::size_t next = end + tags.wpt_end.size();

    // A waypoint without a name (as GIS tools write them) is named as a new row is;
    // it never borrows the name of the waypoint after it.
    XmlElement name_element;
    const ElementSearch name_search =
        FindElement(data, body, end, tags.name, tags.name_end, name_element, CloseSearch::kCharacters);
    if (name_search == ElementSearch::kUnclosed) return msg::kDamagedContent;
    const bool named = name_search == ElementSearch::kFound;
    // cmt and desc are each searched from the end of the name.
    auto element = [&](const std::string& open, const std::string& close, std::string_view& text) -> bool {
      XmlElement found;
      const ElementSearch search = FindElement(data, named ? name_element.after : body, end, open, close, found);
      if (search == ElementSearch::kFound) text = found.TextIn(data);
      return search != ElementSearch::kUnclosed;
    };
    std::string_view cmt, desc;
    if (!element(tags.cmt, tags.cmt_end, cmt) || !element(tags.desc, tags.desc_end, desc)) {
      return msg::kDamagedContent;
    }

    std::u16string name = named ? ElementText(name_element.TextIn(data), kMaxTextUnits) : std::u16string();
    if (TrimXmlSpace(name).empty()) name = UnnamedRecordName(ctx);
    const int row = AppendReaderRow(ctx, name);
    if (row >= 0) {
      SetCoordinateCell(doc, kColLng, TrimXmlSpace(Utf8Cut(lon, 64)), row, false);
      SetCoordinateCell(doc, kColLat, TrimXmlSpace(Utf8Cut(lat, 64)), row, false);
      // cmt carries our phone; other programs put a remark there, which then
      // serves as the comment when there is no desc.
      std::u16string remark = ElementText(cmt, kMaxTextUnits);
      std::u16string comment = ElementText(desc, kMaxTextUnits);
      if (LooksLikePhone(remark)) {
        std::u16string phone = TrimXmlSpace(remark);
        if (phone.size() > kMaxPhoneChars) phone.resize(kMaxPhoneChars);
        SetPhoneCell(doc, phone, row);
      } else if (comment.empty() || TrimXmlSpace(comment).empty()) {
        comment = std::move(remark);
      }
      if (!doc.compact_records && !comment.empty()) SetCommentCell(doc, comment, row);
    }
    ctx.ReportProgress(size, next);
    pos = next;
  }
}

}  // namespace quill
