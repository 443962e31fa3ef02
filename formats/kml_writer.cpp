/*
 * Writes each row as one KML placemark through the shared XML point writer, filling the eight
 * slots of one static template, and can report how many placemarks were written.
 */
#include "formats/kml_writer.h"

#include "core/string_table.h"
#include "formats/xml_point_writer.h"

namespace quill {
namespace {

using std::string_view_literals::operator""sv;

void AppendPlacemark(const PointCells& cells, EncodedLine& line) {
  static const RowTemplate placemark(msg::kKmlPlacemark);
  // The description element is written only when there is a phone or a comment, and the line feed
  // only when there is a comment. A phone "555" alone gives "<description>555</description>",
  // which the KML reader takes back as the phone.
  const bool described = cells.phone.length != 0 || cells.comment.length != 0;
  auto piece = [&](std::u16string_view text, std::string_view ascii) { line.Append(text, ascii); };
  placemark.Expand(8, piece, [&](std::size_t i) {
    switch (i) {
      case 0: return line.Append(cells.name, CellEscape::kXmlEntities);
      case 1: return line.AppendAscii(described ? "<description>"sv : ""sv);
      case 2: return line.Append(cells.phone);
      case 3: return line.AppendAscii(cells.comment.length != 0 ? "\n"sv : ""sv);
      case 4: return line.Append(cells.comment, CellEscape::kXmlEntities);
      case 5: return line.AppendAscii(described ? "</description>"sv : ""sv);
      // The longitude comes before the latitude, the order the KML reader splits coordinates in.
      case 6: return line.Append(cells.lng);
      default: return line.Append(cells.lat);
    }
  });
}

}  // namespace

int WriteKml(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress, int* placemarks,
             const RowChunkOptions& chunks) {
  // The hand-off writes the selection, as an export does.
  std::size_t written = 0;
  const int result =
      WriteXmlPoints(doc, mode, out, msg::kKmlHeader, msg::kKmlFooter, AppendPlacemark, progress, &written, chunks);
  // The count is stored whenever it is asked for, even when the result is an error.
  if (placemarks != nullptr) *placemarks = static_cast<int>(written);
  return result;
}

}  // namespace quill
