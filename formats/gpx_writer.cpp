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
  static const RowTemplate start(msg::kGpxWptStart), name_line(msg::kGpxName), cmt_line(msg::kGpxCmt),
      desc_line(msg::kGpxDesc);
  std::u16string text, phone, comment;
  std::string bytes;
  std::size_t done = 0;
  for (int row : rows) {
    ++done;
    const std::u16string lng = FileCoordinate(doc, row, kColLng);
    const std::u16string lat = FileCoordinate(doc, row, kColLat);
    if (lng.empty() || lat.empty()) continue;
    text.clear();
    start.AppendTo(text, {lat, GpxLongitude(lng)});
    name_line.AppendTo(text, {EncodeEntities(doc.table.GetCell(row, kColName))});
    doc.table.ReadCell(row, kColPhone, phone);
    if (!phone.empty()) cmt_line.AppendTo(text, {phone});
    doc.table.ReadCell(row, kColComment, comment);
    if (!comment.empty()) desc_line.AppendTo(text, {EncodeEntities(comment)});
    text += LoadText(msg::kGpxWptEnd);
    if (!WriteUtf8(out, text, bytes)) return msg::kWriteFailed;
    ReportProgress(progress, rows.size(), done);
  }
  if (!WriteUtf8(out, LoadText(msg::kGpxFooter))) return msg::kWriteFailed;
  return 0;
}

}  // namespace quill
