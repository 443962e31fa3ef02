#include "formats/gpx_reader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "formats/kml_reader.h"
#include "formats/record_scan.h"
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

bool NameIs(std::string_view name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((name[i] | 0x20) != wanted[i]) return false;
  }
  return true;
}

// The start tag's attributes in any well-formed form: any attributes beside lat and
// lon, values in double or single quotes, blanks around '=' and before the end.
// Returns the position after '>' (or "/>", which sets `empty`) or kNotFound.
std::size_t ParseStartTag(std::string_view data, std::size_t p, std::string_view& lon, std::string_view& lat,
                          bool& empty) {
  const std::size_t size = data.size();
  bool have_lon = false, have_lat = false;
  for (;;) {
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (p >= size) return kNotFound;
    empty = data[p] == '/' && p + 1 < size && data[p + 1] == '>';
    if (data[p] == '>' || empty) return have_lon && have_lat ? p + (empty ? 2 : 1) : kNotFound;
    const std::size_t name_start = p;
    while (p < size && !IsXmlSpace(data[p]) && data[p] != '=' && data[p] != '>' && data[p] != '/' && data[p] != '<')
      ++p;
    const std::string_view name = data.substr(name_start, p - name_start);
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (name.empty() || p >= size || data[p] != '=') return kNotFound;
    ++p;
    while (p < size && IsXmlSpace(data[p])) ++p;
    if (p >= size || (data[p] != '"' && data[p] != '\'')) return kNotFound;
    const std::size_t value = p + 1;
    const std::size_t close = data.find(data[p], value);
    if (close == std::string_view::npos) return kNotFound;
    if (NameIs(name, "lon") && !have_lon) {
      lon = data.substr(value, close - value);
      have_lon = true;
    } else if (NameIs(name, "lat") && !have_lat) {
      lat = data.substr(value, close - value);
      have_lat = true;
    }
    p = close + 1;
    // Attributes are apart from each other.
    if (p < size && !IsXmlSpace(data[p]) && data[p] != '>' && data[p] != '/') return kNotFound;
  }
}

// The text of Garmin's extension element (gpxx:PhoneNumber, gpxx:Address)
// inside [from, end), start tag attributes allowed; empty when there is none.
struct GarminTags {
  std::string open, close;
};
const GarminTags kGarminPhone{"<gpxx:PhoneNumber", "</gpxx:PhoneNumber>"};
const GarminTags kGarminAddress{"<gpxx:Address", "</gpxx:Address>"};

std::string_view GarminElement(const XmlTagIndex& index, std::string_view data, std::size_t from, std::size_t end,
                               const GarminTags& tags) {
  const std::string& open = tags.open;
  for (std::size_t at = index.Find(data, from, end, open); at != kNotFound; at = index.Find(data, at + 1, end, open)) {
    std::size_t p = at + open.size();
    if (p >= end || (data[p] != '>' && !IsXmlSpace(data[p]))) continue;
    p = data.find('>', p);
    if (p == std::string_view::npos || p >= end || data[p - 1] == '/') return {};
    const std::size_t close = index.Find(data, p + 1, end, tags.close);
    return close == kNotFound ? std::string_view() : data.substr(p + 1, close - p - 1);
  }
  return {};
}

// The texts of an address's elements (street lines, city, state, postal code,
// country) in their order, joined by ", ".
std::u16string AddressLines(std::string_view address) {
  std::u16string joined;
  std::size_t p = 0;
  while (p < address.size()) {
    const std::size_t tag = address.find('<', p);
    const std::u16string part = TrimXmlSpace(ElementText(address.substr(p, tag == kNotFound ? kNotFound : tag - p), kMaxTextUnits));
    if (!part.empty()) {
      if (!joined.empty()) joined += u", ";
      joined += part;
    }
    if (tag == kNotFound) break;
    const std::size_t tag_end = address.find('>', tag);
    if (tag_end == kNotFound) break;
    p = tag_end + 1;
  }
  if (joined.size() > kMaxTextUnits) joined.resize(kMaxTextUnits);
  return joined;
}

// A lat or lon attribute as the coordinate parser takes it: its first 64
// characters, blanks trimmed, a single decimal comma read as a point. Made in
// `coordinate` through `converted`, both kept from waypoint to waypoint.
std::u16string_view AttributeCoordinate(std::string_view value, std::u16string& converted, std::u16string& coordinate) {
  Utf8Cut(value, 64, converted);
  coordinate.assign(TrimmedXmlSpace(converted));
  UseDecimalPoint(coordinate);
  return coordinate;
}

// The line (from 1) a position lies on, for the message about a broken file.
std::size_t LineOf(std::string_view data, std::size_t at) {
  return 1 + static_cast<std::size_t>(std::count(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Reads the waypoints of a file one "<wpt" at a time. Between two waypoints it
// keeps nothing but the position, so two readers that reach the same "<wpt" go on
// alike from there.
class WaypointReader : public RecordReaderBase {
 public:
  WaypointReader(std::string_view data, LoadContext& ctx) : RecordReaderBase(data, ctx) {}

  // The next "<wpt" from `pos`, or kNotFound.
  std::size_t Find(std::size_t pos) const { return FindTag(data_, pos, data_.size(), Tags().wpt); }

  // Reads the "<wpt" at `at`. For a row, name() and cells() hold what it gives; an
  // unnamed one leaves the name for the caller.
  RecordStep Read(std::size_t at) {
    const GpxTags& tags = Tags();
    const std::string_view data = data_;
    const std::size_t size = data.size();
    RecordStep step;
    step.at = at;
    const std::size_t after = at + tags.wpt.size();
    // "<wpt" that is not followed by a blank is another tag (or has no attributes).
    if (after >= size || !IsXmlSpace(data[after])) {
      step.next = after;
      return step;
    }
    step.kind = RecordStep::Kind::kBroken;
    std::string_view lon, lat;
    bool empty = false;
    const std::size_t body = ParseStartTag(data, after, lon, lat, empty);
    // The waypoint's tags are found once; the searches for its elements use them.
    std::size_t end = body;
    if (body == kNotFound) return step;
    if (!empty) end = element_tags_.IndexUntil(data, body, tags.wpt_end);
    if (end == kNotFound) return step;
    step.next = empty ? body : end + tags.wpt_end.size();

    // A waypoint without a name (as GIS tools write them) is named as a new row is;
    // it never borrows the name of the waypoint after it.
    XmlElement name_element;
    const ElementSearch name_search =
        element_tags_.FindElement(data, body, end, tags.name, tags.name_end, name_element);
    if (name_search == ElementSearch::kUnclosed) return step;
    const bool named = name_search == ElementSearch::kFound;
    // cmt and desc are each searched from the end of the name.
    auto element = [&](const std::string& open, const std::string& close, std::string_view& text) -> bool {
      XmlElement found;
      const ElementSearch search =
          element_tags_.FindElement(data, named ? name_element.after : body, end, open, close, found);
      if (search == ElementSearch::kFound) text = found.TextIn(data);
      return search != ElementSearch::kUnclosed;
    };
    std::string_view cmt, desc;
    if (!element(tags.cmt, tags.cmt_end, cmt) || !element(tags.desc, tags.desc_end, desc)) return step;

    step.kind = RecordStep::Kind::kRow;
    name_ = named ? ElementText(name_element.TextIn(data), kMaxTextUnits) : std::u16string();
    step.unnamed = IsXmlBlank(name_);
    cells_.Clear();
    cells_.SetCoordinate(kColLng, AttributeCoordinate(lon, converted_value_, coordinate_));
    cells_.SetCoordinate(kColLat, AttributeCoordinate(lat, converted_value_, coordinate_));
    // cmt carries our phone; other programs put a remark there, which then
    // serves as the comment when there is no desc.
    std::u16string remark = ElementText(cmt, kMaxTextUnits);
    std::u16string comment = ElementText(desc, kMaxTextUnits);
    // Garmin's extension has a phone and an address of its own: the phone serves
    // when cmt holds none, the address when nothing else gives a comment.
    std::u16string phone;
    if (LooksLikePhone(remark)) {
      phone = TrimXmlSpace(remark);
    } else {
      if (IsXmlBlank(comment)) comment = std::move(remark);
      phone = TrimXmlSpace(ElementText(GarminElement(element_tags_, data, body, end, kGarminPhone), kMaxTextUnits));
    }
    if (phone.size() > kMaxPhoneChars) phone.resize(kMaxPhoneChars);
    if (!phone.empty()) cells_.SetPhone(phone);
    if (IsXmlBlank(comment)) comment = AddressLines(GarminElement(element_tags_, data, body, end, kGarminAddress));
    if (!compact_ && !comment.empty()) cells_.SetComment(comment);
    return step;
  }

 private:
  static const GpxTags& Tags() {
    static const GpxTags tags;
    return tags;
  }

  XmlTagIndex element_tags_;
  std::u16string converted_value_, coordinate_;  // reused from waypoint to waypoint
};

}  // namespace

int ReadGpx(LoadContext& ctx, ByteSpan bytes) {
  std::string converted;
  const std::string_view data = XmlTextAsUtf8(AsChars(bytes), converted);
  WaypointReader reader(data, ctx);
  return ReadRecords<WaypointReader>(
      ctx, data.size(), reader, [&] { return std::make_unique<WaypointReader>(data, ctx); },
      [&](std::size_t at) {
        // The message names the broken waypoint's line.
        ctx.error_line = LineOf(data, at);
        return msg::kDamagedContent;
      });
}

}  // namespace quill
