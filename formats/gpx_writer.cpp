/*
 * Turns each row into a GPX waypoint for the shared XML point writer, which supplies the header,
 * the footer and the loop over rows. The start tag takes the latitude and then the longitude, and
 * the name, cmt, desc and end lines come from static templates built once.
 */
#include "formats/gpx_writer.h"

#include "core/string_table.h"
#include "formats/xml_point_writer.h"

namespace quill {
namespace {

// GPX longitudes lie in [-180, 180): the meridian 180 is written as -180.
void AppendGpxLongitude(CellText lng, EncodedLine& line) {
  // A leading plus is dropped only for the test; a longitude that is not the meridian is written
  // with its sign as given.
  const CellText unsigned_lng = lng.length != 0 && UnitAt(lng, 0) == u'+' ? TailOf(lng, 1) : lng;
  bool meridian = unsigned_lng.length >= 3 && UnitAt(unsigned_lng, 0) == u'1' && UnitAt(unsigned_lng, 1) == u'8' &&
                  UnitAt(unsigned_lng, 2) == u'0';
  // After "180" only zeros and dots may follow, so "+180.000" becomes "-180.000" while "180.5" and
  // "-180" are written unchanged.
  for (std::size_t i = 3; meridian && i < unsigned_lng.length; ++i) {
    const char16_t c = UnitAt(unsigned_lng, i);
    meridian = c == u'0' || c == u'.';
  }
  if (!meridian) return line.Append(lng);
  line.AppendAscii("-");
  line.Append(unsigned_lng);
}

void AppendWaypoint(const PointCells& cells, EncodedLine& line) {
  static const RowTemplate start(msg::kGpxWptStart), name_line(msg::kGpxName), cmt_line(msg::kGpxCmt),
      desc_line(msg::kGpxDesc), end(msg::kGpxWptEnd);
  auto piece = [&](std::u16string_view text, std::string_view ascii) { line.Append(text, ascii); };
  start.Expand(2, piece, [&](std::size_t i) {
    i == 0 ? line.Append(cells.lat) : AppendGpxLongitude(cells.lng, line);
  });
  name_line.Expand(1, piece, [&](std::size_t) { line.Append(cells.name, CellEscape::kXmlEntities); });
  // The cmt line is written only for a phone and the desc line only for a comment, so an empty
  // cell leaves no empty element.
  if (cells.phone.length != 0) cmt_line.Expand(1, piece, [&](std::size_t) { line.Append(cells.phone); });
  if (cells.comment.length != 0) {
    desc_line.Expand(1, piece, [&](std::size_t) { line.Append(cells.comment, CellEscape::kXmlEntities); });
  }
  end.Expand(0, piece, [](std::size_t) {});
}

}  // namespace

int WriteGpx(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress, const RowChunkOptions& chunks) {
  return WriteXmlPoints(doc, mode, out, msg::kGpxHeader, msg::kGpxFooter, AppendWaypoint, progress, nullptr, chunks);
}

}  // namespace quill
