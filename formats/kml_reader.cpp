#include "formats/kml_reader.h"

#include <memory>

#include "core/row_operations.h"
#include "core/string_ids.h"
#include "formats/record_scan.h"
#include "formats/xml_scan.h"

namespace quill {
namespace {

constexpr std::size_t kMaxNameUnits = 255;
constexpr std::size_t kMaxDescriptionUnits = 274;

struct KmlTags {
  std::string placemark = TagText(msg::kKmlPlacemarkTag), name = TagText(msg::kKmlNameTag), name_end = TagText(msg::kKmlNameEndTag),
              description = TagText(msg::kKmlDescriptionTag), cdata = TagText(msg::kKmlCdataStart), cdata_end = TagText(msg::kKmlCdataEnd),
              description_end = TagText(msg::kKmlDescriptionEndTag), point = TagText(msg::kKmlPointTag),
              coordinates = TagText(msg::kKmlCoordinatesTag), coordinates_end = TagText(msg::kKmlCoordinatesEndTag),
              placemark_end = TagText(msg::kKmlPlacemarkEndTag);
};

bool IsAsciiSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Each "<br" with optional blanks, an optional "/" and ">" becomes blanks and a line
// feed, as HTML descriptions break their lines.
void BreaksToLineFeeds(std::u16string& text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (text[i] != u'<' || (text[i + 1] | 0x20) != u'b' || (text[i + 2] | 0x20) != u'r') continue;
    std::size_t j = i + 3;
    while (j < text.size() && text[j] == u' ') ++j;
    if (j < text.size() && text[j] == u'/') ++j;
    if (j >= text.size() || text[j] != u'>') continue;
    for (std::size_t k = i; k < j; ++k) text[k] = u' ';
    text[j] = u'\n';
    i = j;
  }
}

}  // namespace

bool LooksLikePhone(std::u16string_view text) {
  bool digit = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c != u'+' && c != u'-' && c != u'#' && c != u'*' && c != u'(' && c != u')' &&
               c != u'.' && c != u'/' && !IsAsciiSpace(c)) {
      return false;
    }
  }
  return digit;
}

void SplitDescription(std::u16string_view text, std::u16string& phone, std::u16string& comment) {
  phone.clear();
  comment.clear();
  // A description that starts with a line feed has no phone line of ours; a number
  // may still stand on the line after it.
  if (!text.empty() && text[0] == u'\n') text.remove_prefix(1);
  const std::size_t lf = text.find(u'\n');
  const std::u16string_view first = text.substr(0, lf);
  if (LooksLikePhone(first)) {
    phone.assign(first);
    if (lf != std::u16string_view::npos) comment.assign(text.substr(lf + 1));
  } else {
    comment.assign(text);
  }
}

namespace {

// Our own description: the phone, or the phone, one line feed and the comment,
// where either may be empty. Its comment is text as typed: a "<br>" in it stays.
bool SplitOwnDescription(std::u16string_view text, std::u16string& phone, std::u16string& comment) {
  const std::size_t lf = text.find(u'\n');
  const std::u16string_view first = text.substr(0, lf);
  if (!first.empty() && !LooksLikePhone(first)) return false;
  if (lf == std::u16string_view::npos) {
    if (first.empty()) return false;
    phone.assign(first);
    comment.clear();
    return true;
  }
  const std::u16string_view rest = text.substr(lf + 1);
  if (rest.find(u'\n') != std::u16string_view::npos) return false;
  phone.assign(first);
  comment.assign(rest);
  return true;
}

// Reads the placemarks of a file one "<Placemark" at a time, keeping nothing
// between two of them but the position.
class PlacemarkReader : public RecordReaderBase {
 public:
  PlacemarkReader(std::string_view data, LoadContext& ctx) : RecordReaderBase(data, ctx) {}

  std::size_t Find(std::size_t pos) const { return FindTag(data_, pos, data_.size(), Tags().placemark); }

  RecordStep Read(std::size_t pos) {
    const KmlTags& tags = Tags();
    const std::string_view data = data_;
    const std::size_t size = data.size();
    RecordStep step;
    step.at = pos;
    step.kind = RecordStep::Kind::kBroken;
    std::size_t start = pos + tags.placemark.size();
    if (start >= size) return step;
    if (data[start] != '>') {
      start = data.find('>', start);
      if (start == std::string_view::npos) return step;
    }
    ++start;
    const std::size_t end = FindTag(data, start, size, tags.placemark_end);
    if (end == kNotFound) return step;
    step.next = end + tags.placemark_end.size();

    // A placemark without a name (as GIS tools write them) is named as a new row
    // is; it never borrows the name of the placemark after it.
    XmlElement name_element;
    const ElementSearch name_search =
        FindElement(data, start, end, tags.name, tags.name_end, name_element, CloseSearch::kCharacters);
    if (name_search == ElementSearch::kUnclosed) return step;
    const bool named = name_search == ElementSearch::kFound;
    const std::size_t after_name = named ? name_element.after : start;
    bool has_description = false;
    bool cdata = false;
    std::string_view description;
    std::size_t description_begin = kNotFound;
    std::size_t description_end = after_name;
    XmlElement desc_element;
    const ElementSearch desc_search =
        FindElement(data, after_name, end, tags.description, tags.description_end, desc_element);
    if (desc_search == ElementSearch::kUnclosed) return step;
    if (desc_search == ElementSearch::kFound) {
      std::size_t text_begin = desc_element.begin;
      std::size_t text_end = desc_element.close;
      const std::size_t cdata_at = FindTag(data, text_begin, text_end, tags.cdata);
      if (cdata_at != kNotFound) {
        text_begin = cdata_at + tags.cdata.size();
        text_end = FindTag(data, text_begin, end, tags.cdata_end);
        if (text_end == kNotFound) return step;
        cdata = true;
      }
      has_description = true;
      description = data.substr(text_begin, text_end - text_begin);
      description_begin = desc_element.begin;
      description_end = text_end;
    }

    // Map makers write the description after the geometry; a description may
    // also quote markup, which is no geometry.
    std::size_t point = FindTag(data, after_name, end, tags.point);
    if (point != kNotFound && point >= description_begin && point < description_end) {
      point = FindTag(data, description_end, end, tags.point);
    }
    step.kind = RecordStep::Kind::kNoRow;
    if (point == kNotFound) return step;
    step.kind = RecordStep::Kind::kBroken;
    const std::size_t point_gt = data.find('>', point + tags.point.size());
    if (point_gt == std::string_view::npos || point_gt >= end) return step;
    const std::size_t coord_tag = FindTag(data, point_gt, end, tags.coordinates);
    if (coord_tag == kNotFound) return step;
    const std::size_t coord_begin = coord_tag + tags.coordinates.size();
    const std::size_t coord_end = FindTag(data, coord_begin, end, tags.coordinates_end);
    if (coord_end == kNotFound) return step;

    step.kind = RecordStep::Kind::kRow;
    name_ = named ? ElementText(name_element.TextIn(data), kMaxNameUnits) : std::u16string();
    step.unnamed = IsXmlBlank(name_);
    cells_.Clear();
    Utf8Cut(data.substr(coord_begin, coord_end - coord_begin), 200, coords_);
    const std::size_t c1 = coords_.find(u',');
    cells_.SetCoordinate(kColLng, TrimmedXmlSpace(std::u16string_view(coords_).substr(0, c1)));
    std::u16string_view lat;
    if (c1 != std::u16string::npos) {
      const std::size_t c2 = coords_.find(u',', c1 + 1);
      lat = TrimmedXmlSpace(std::u16string_view(coords_).substr(
          c1 + 1, c2 == std::u16string::npos ? std::u16string::npos : c2 - c1 - 1));
    }
    cells_.SetCoordinate(kColLat, lat);

    if (has_description) {
      // Plain descriptions carry their HTML escaped; decode before looking
      // for line breaks so "&lt;br&gt;" breaks a line as "<br>" does.
      std::u16string text =
          cdata ? Utf8Cut(description, kMaxDescriptionUnits) : ElementText(description, kMaxDescriptionUnits);
      if (cdata || !SplitOwnDescription(text, phone_, comment_)) {
        BreaksToLineFeeds(text);
        SplitDescription(text, phone_, comment_);
      }
      if (cdata) comment_ = DecodeElementText(comment_);
      if (!compact_ && !comment_.empty()) cells_.SetComment(comment_);
      if (!phone_.empty()) cells_.SetPhone(phone_);
    }
    return step;
  }

 private:
  static const KmlTags& Tags() {
    static const KmlTags tags;
    return tags;
  }

  std::u16string coords_, phone_, comment_;  // reused from placemark to placemark
};

}  // namespace

int ReadKml(LoadContext& ctx, ByteSpan bytes) {
  std::string converted;
  const std::string_view data = XmlTextAsUtf8(AsChars(bytes), converted);
  PlacemarkReader reader(data, ctx);
  return ReadRecords<PlacemarkReader>(
      ctx, data.size(), reader, [&] { return std::make_unique<PlacemarkReader>(data, ctx); },
      [](std::size_t) { return msg::kDamagedContent; });
}

}  // namespace quill
