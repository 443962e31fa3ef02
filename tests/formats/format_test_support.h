#pragma once
// Helpers of the format tests: documents, byte buffers, outputs and fixtures.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/row_operations.h"
#include "core/text.h"
#include "formats/format_output.h"
#include "formats/output_file.h"

namespace quill::test {

// The five data cells of a row, as UTF-8 for readable failures.
using Cells = std::array<std::string, 5>;

inline Cells RowCells(const Document& doc, int row) {
  Cells c;
  for (int col = 0; col < 5; ++col) c[col] = Utf16ToUtf8(doc.table.GetCell(row, col));
  return c;
}

inline std::vector<Cells> AllRows(const Document& doc) {
  std::vector<Cells> rows;
  for (int r = 0; r < doc.table.RowCount(); ++r) rows.push_back(RowCells(doc, r));
  return rows;
}

inline ByteSpan Bytes(const std::string& s) {
  return ByteSpan(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

inline std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(QUILL_TEST_DATA_DIR) + "/fixtures/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects what a writer writes.
class StringOutput final : public OutputFile {
 public:
  bool Write(const void* data, std::size_t size) override {
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  std::string bytes;
};

// Accepts `room` bytes, then fails, as a full disk does.
class FailingOutput final : public OutputFile {
 public:
  explicit FailingOutput(std::size_t room) : room_(room) {}
  bool Write(const void*, std::size_t size) override {
    if (size > room_) return false;
    room_ -= size;
    return true;
  }

 private:
  std::size_t room_;
};

// Adds a row as the editor would, the coordinates given as decimal text.
inline int AddRow(Document& doc, const std::u16string& name, const std::u16string& lng,
                  const std::u16string& lat, const std::u16string& phone = u"",
                  const std::u16string& comment = u"") {
  const int row = InsertPoiRow(doc, kAppendRow, name, false);
  SetCoordinateCell(doc, kColLng, lng, row, true);
  SetCoordinateCell(doc, kColLat, lat, row, true);
  if (!phone.empty()) SetPhoneCell(doc, phone, row);
  if (!comment.empty()) SetCommentCell(doc, comment, row);
  return row;
}

// Whether xmllint is there to validate against the schemas.
inline bool HaveXmllint() { return std::system("xmllint --version >/dev/null 2>&1") == 0; }

// Validates `xml` against a schema in tests/formats/schemas; returns xmllint's
// output when it fails, "" when valid.
inline std::string SchemaErrors(const std::string& xml, const std::string& schema) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quill_formats_tests";
  std::filesystem::create_directories(dir);
  // ctest runs each test in its own process, several at once: the name must differ
  // between processes, not just between calls.
  static int calls = 0;
  const std::filesystem::path file =
      dir / ("doc_" + std::to_string(::getpid()) + "_" + std::to_string(++calls) + ".xml");
  const std::filesystem::path log = file.string() + ".log";
  { std::ofstream(file, std::ios::binary) << xml; }
  const std::string cmd = "xmllint --noout --nonet --schema '" + std::string(QUILL_TEST_DATA_DIR) +
                          "/schemas/" + schema + "' '" + file.string() + "' >'" + log.string() +
                          "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(log);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  std::filesystem::remove(log);
  return rc == 0 ? std::string() : (out.empty() ? std::string("xmllint failed") : out);
}

}  // namespace quill::test
