#include "formats/gpx_writer.h"

#include "core/string_table.h"
#include "formats/row_rules.h"
#include "core/text.h"

namespace quill {
namespace {

// GPX longitudes lie in [-180, 180): the meridian 180 is written as -180.
std::u16string GpxLongitude(std::u16string text) {
  std::u16string_view t = text;
  if (!t.empty() && t[0] == u'+') t.remove_prefix(1);
  if (t.substr(0, 3) == u"180") {
    bool zero = true;
    for (char16_t c : t.substr(3)) zero = zero && (c == u'0' || c == u'.');
    if (zero) return u"-" + std::u16string(t);
  }
  return text;
}

}  // namespace

int WriteGpx(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress) {
  if (!WriteUtf8(out, LoadText(msg::kGpxHeader))) return msg::kWriteFailed;
  const auto rows = RowsToWrite(doc, mode);
  std::size_t done = 0;
  for (int row : rows) {
    ++done;
    const std::u16string lng = FileCoordinate(doc, row, kColLng);
    const std::u16string lat = FileCoordinate(doc, row, kColLat);
    if (lng.empty() || lat.empty()) continue;
    std::u16string text = FormatMessage(msg::kGpxWptStart, {lat, GpxLongitude(lng)});
    text += FormatMessage(msg::kGpxName, {EncodeEntities(doc.table.GetCell(row, kColName))});
    const std::u16string phone = doc.table.GetCell(row, kColPhone);
    if (!phone.empty()) text += FormatMessage(msg::kGpxCmt, {phone});
    const std::u16string comment = doc.table.GetCell(row, kColComment);
    if (!comment.empty()) text += FormatMessage(msg::kGpxDesc, {EncodeEntities(comment)});
    text += LoadText(msg::kGpxWptEnd);
    if (!WriteUtf8(out, text)) return msg::kWriteFailed;
    ReportProgress(progress, rows.size(), done);
  }
  if (!WriteUtf8(out, LoadText(msg::kGpxFooter))) return msg::kWriteFailed;
  return 0;
}

}  // namespace quill
