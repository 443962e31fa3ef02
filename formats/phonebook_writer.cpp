/*
 * Writes the rows as lines of three quoted fields, each line ended by CRLF: the name, the phone
 * cut to 18 units, and the type word whose cell text matches the comment cell. Export takes the
 * selected rows; any other mode takes every row. A name whose units are all below 0x100 goes out
 * one byte per unit. Any other name is written as ">>" and then two little-endian bytes per unit
 * from CharToTomTomCode, the form DecodeWideName reads.
 */
#include "formats/phonebook_writer.h"

#include "core/string_table.h"
#include "formats/phonebook_reader.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

constexpr std::size_t kMaxPhoneChars = 18;

// The name is taken by value because its double quotes become apostrophes, so the field's closing
// quote stays the only one.
void AppendName(std::string& line, std::u16string name) {
  bool narrow = true;
  for (char16_t& c : name) {
    if (c == u'"') c = u'\'';
    if (c >= 0x100) narrow = false;
  }
  if (narrow) {
    for (char16_t c : name) line.push_back(static_cast<char>(c));
    return;
  }
  line += ">>";
  for (char16_t c : name) {
    const char16_t code = CharToTomTomCode(c);
    line.push_back(static_cast<char>(code & 0xFF));
    line.push_back(static_cast<char>(code >> 8));
  }
}

}  // namespace

int WritePhonebook(const Document& doc, LoadMode mode, OutputFile& out, Progress* progress) {
  // A temporary base row belongs to the table like any other here.
  std::vector<int> rows;
  if (mode == LoadMode::Export) {
    rows = doc.table.SelectedRows();
  } else {
    for (int r = 0; r < doc.table.RowCount(); ++r) rows.push_back(r);
  }
  std::size_t done = 0;
  for (int row : rows) {
    ++done;
    std::u16string phone = doc.table.GetCell(row, kColPhone);
    if (phone.empty()) continue;
    if (phone.size() > kMaxPhoneChars) phone.resize(kMaxPhoneChars);
    const std::u16string type = doc.table.GetCell(row, kColComment);
    // Type 0 is used when the comment matches no text. All four texts are checked, so a later
    // match would win.
    int word = 0;
    for (int i = 0; i < 4; ++i) {
      if (type == LoadText(kPhonebookTypeTextIds[i])) word = i;
    }
    std::string line = "\"";
    AppendName(line, doc.table.GetCell(row, kColName));
    line += "\",\"";
    // Each phone unit is narrowed to its low byte.
    for (char16_t c : phone) line.push_back(static_cast<char>(c));
    line += "\",\"";
    for (char16_t c : LoadText(kPhonebookTypeWordIds[word])) line.push_back(static_cast<char>(c));
    line += "\"\r\n";
    // The first failed write ends the file there; the lines already written stay.
    if (!out.Write(line.data(), line.size())) return msg::kWriteFailed;
    ReportProgress(progress, rows.size(), done);
  }
  return 0;
}

}  // namespace quill
