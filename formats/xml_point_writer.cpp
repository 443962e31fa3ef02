/*
 * Writes the points that the KML and GPX writers share: the header text, then one UTF-8 line per
 * row that has both coordinates, built by the caller's append function, then the footer text.
 * PointRows is the formatter that WriteRowChunks drives. It counts only the rows it actually
 * writes and returns that count to WriteRowChunks, which is also handed `points`.
 */
#include "formats/xml_point_writer.h"

#include "core/string_table.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {
namespace {

class PointRows final : public RowFormatter {
 public:
  PointRows(const Document& doc, AppendPoint append) : doc_(doc), append_(append) {}

  std::size_t AppendRows(std::span<const int> rows, ByteCursor& out) override {
    std::size_t written = 0;
    for (int row : rows) {
      PointCells cells;
      cells.lng = FileCoordinateText(doc_, row, kColLng, lng_);
      cells.lat = FileCoordinateText(doc_, row, kColLat, lat_);
      // A row missing either coordinate gives no point and is not counted.
      if (cells.lng.length == 0 || cells.lat.length == 0) continue;
      cells.name = doc_.table.StoredCell(row, kColName);
      cells.phone = doc_.table.StoredCell(row, kColPhone);
      cells.comment = doc_.table.StoredCell(row, kColComment);
      AppendEncodedLine(TextEncoding::Utf8, out, [&](EncodedLine& line) { append_(cells, line); });
      ++written;
    }
    return written;
  }

 private:
  const Document& doc_;
  const AppendPoint append_;
  std::u16string lng_, lat_;
};

}  // namespace

int WriteXmlPoints(const Document& doc, LoadMode mode, OutputFile& out, int header_id, int footer_id,
                   AppendPoint append, Progress* progress, std::size_t* points, const RowChunkOptions& chunks) {
  // The count is zeroed first, so a failed header write reports no points. The footer is written
  // only when WriteRowChunks returned 0.
  if (points != nullptr) *points = 0;
  if (!WriteUtf8(out, LoadText(header_id))) return msg::kWriteFailed;
  const auto rows = RowsToWrite(doc, mode);
  const int result = WriteRowChunks(
      rows, out, progress, [&] { return std::make_unique<PointRows>(doc, append); }, points, chunks);
  if (result != 0) return result;
  if (!WriteUtf8(out, LoadText(footer_id))) return msg::kWriteFailed;
  return 0;
}

}  // namespace quill
