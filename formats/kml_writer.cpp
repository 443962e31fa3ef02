#include "formats/kml_writer.h"

#include "core/string_table.h"
#include "formats/row_rules.h"
#include "core/text.h"

namespace quill {

int WriteKml(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress, int* placemarks) {
  int written = 0;
  if (placemarks != nullptr) *placemarks = 0;
  if (!WriteUtf8(out, LoadText(msg::kKmlHeader))) return msg::kWriteFailed;
  // The hand-off writes the selection, as an export does.
  const auto rows = RowsToWrite(doc, mode);
  static const RowTemplate placemark(msg::kKmlPlacemark);
  std::u16string line, phone;
  std::string bytes;
  std::size_t done = 0;
  for (int row : rows) {
    ++done;
    const std::u16string lng = FileCoordinate(doc, row, kColLng);
    const std::u16string lat = FileCoordinate(doc, row, kColLat);
    if (lng.empty() || lat.empty()) continue;
    const std::u16string name = EncodeEntities(doc.table.GetCell(row, kColName));
    doc.table.ReadCell(row, kColPhone, phone);
    const std::u16string comment = EncodeEntities(doc.table.GetCell(row, kColComment));
    const bool described = !phone.empty() || !comment.empty();
    line.clear();
    placemark.AppendTo(line, {name, described ? u"<description>" : u"", phone, comment.empty() ? u"" : u"\n",
                              comment, described ? u"</description>" : u"", lng, lat});
    if (!WriteUtf8(out, line, bytes)) return msg::kWriteFailed;
    ++written;
    if (placemarks != nullptr) *placemarks = written;
    ReportProgress(progress, rows.size(), done);
  }
  if (!WriteUtf8(out, LoadText(msg::kKmlFooter))) return msg::kWriteFailed;
  return 0;
}

}  // namespace quill
