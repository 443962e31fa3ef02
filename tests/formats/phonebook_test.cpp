/*
 * Checks the phonebook format in both directions. The reader tests feed bytes through
 * ReadPhonebook and compare every row as five text cells. The writer test compares the exact saved
 * bytes and then reads them back. Wide names travel as ">>" followed by two bytes per character
 * from CharToTomTomCode, low byte first.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/phonebook_reader.h"
#include "formats/phonebook_writer.h"
#include "formats/tomtom_code.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

// Uses a fresh LoadContext in the given mode (Open by default), requires a zero result and returns
// every table row as text.
std::vector<Cells> Read(const std::string& bytes, Document& doc, LoadMode mode = LoadMode::Open) {
  LoadContext ctx(doc, mode);
  EXPECT_EQ(ReadPhonebook(ctx, Bytes(bytes)), 0);
  return AllRows(doc);
}

TEST(PhonebookReader, ReadsNamesPhonesAndTypes) {
  Document doc;
  const auto rows = Read(
      "\"Ana\",\"+34 600 111 222\",\"CELL\"\r\n"
      "\"Luis, Jr\",\"91 555\",\"WORK\"\r\n"
      "\"Casa\",\"91 1\",\" HOME \"\r\n"
      "\"Odd\",\"5\",\"PAGER\"\r\n"
      "\"Name only\"\r\n"
      "\r\n"
      "\"Caf\xE9\",\"1\"",  // no final line end, no type word
      doc);
  EXPECT_EQ(doc.kind, DocumentKind::Phonebook);
  // Type words map to labels: CELL to Teléfono, WORK to Trabajo, HOME to Casa even with blanks
  // around it, and an unknown or missing word to Defecto. A name-only line gives an empty phone
  // and type, the blank line gives no row, and the Latin-1 byte 0xE9 comes back as UTF-8.
  const std::vector<Cells> expected = {
      {"Ana", "", "", "+34 600 111 222", "Tel\xC3\xA9" "fono"},
      {"Luis, Jr", "", "", "91 555", "Trabajo"},
      {"Casa", "", "", "91 1", "Casa"},
      {"Odd", "", "", "5", "Defecto"},
      {"Name only", "", "", "", ""},
      {"Caf\xC3\xA9", "", "", "1", "Defecto"},
  };
  EXPECT_EQ(rows, expected);
}

TEST(PhonebookReader, WideNamesKeepCommasQuotesAndLineEnds) {
  // The comma, CR and quote sit inside the wide name, so they must not end the field.
  std::string line = "\">>";
  for (char16_t c : std::u16string(u"\u6771,\r\"x")) {
    const char16_t code = CharToTomTomCode(c);
    line.push_back(static_cast<char>(code & 0xFF));
    line.push_back(static_cast<char>(code >> 8));
  }
  line += "\",\"123\",\"HOME\"\r\n";
  Document doc;
  const auto rows = Read(line, doc);
  ASSERT_EQ(rows.size(), 1u);
  // Name cleaning turns the CR into a blank.
  EXPECT_EQ(doc.table.GetCell(0, kColName), u"\u6771, \"x");
  EXPECT_EQ(rows[0][3], "123");
}

TEST(PhonebookReader, LongLinesGiveNoRowAndImportKeepsTheKind) {
  Document doc;
  // The 600-character name makes its own line yield no row, and the next line is still read.
  const auto rows = Read("\"" + std::string(600, 'a') + "\",\"1\"\r\n\"Short\",\"2\"\r\n", doc, LoadMode::Import);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Short");
  EXPECT_EQ(doc.kind, DocumentKind::Plain);
  // Imported rows are left selected.
  EXPECT_TRUE(doc.table.IsSelected(0));
}

std::string Write(const Document& doc, LoadMode mode = LoadMode::Save) {
  test::StringOutput out;
  EXPECT_EQ(WritePhonebook(doc, mode, out), 0);
  return out.bytes;
}

TEST(PhonebookWriter, WritesRowsWithAPhone) {
  Document doc;
  doc.kind = DocumentKind::Phonebook;
  test::AddRow(doc, u"Base", u"", u"", u"1");
  test::AddRow(doc, u"Say \"hi\"", u"", u"", u"+34 600", u"Casa");
  test::AddRow(doc, u"No phone", u"", u"", u"");
  test::AddRow(doc, u"Caf\u00E9", u"", u"", u"2", u"Tel\u00E9fono");
  test::AddRow(doc, u"\u6771", u"", u"", u"3");
  doc.base_is_temporary = true;  // the phonebook keeps row 0 anyway
  const std::string bytes = Write(doc);
  const char16_t code = CharToTomTomCode(u'\u6771');
  const std::string wide = {'>', '>', static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  // The row without a phone is left out, and double quotes in a name become single quotes. Casa
  // and Teléfono map back to HOME and CELL, a missing type becomes DEFAULT, and é is written as
  // the single byte 0xE9.
  EXPECT_EQ(bytes,
            "\"Base\",\"1\",\"DEFAULT\"\r\n"
            "\"Say 'hi'\",\"+34 600\",\"HOME\"\r\n"
            "\"Caf\xE9\",\"2\",\"CELL\"\r\n"
            "\"" + wide + "\",\"3\",\"DEFAULT\"\r\n");

  Document back;
  const auto rows = Read(bytes, back);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (Cells{"Say 'hi'", "", "", "+34 600", "Casa"}));
  EXPECT_EQ(back.table.GetCell(3, kColName), u"\u6771");

  // An output that fails makes WritePhonebook return this non-zero code instead of 0.
  test::FailingOutput full(30);
  EXPECT_EQ(WritePhonebook(doc, LoadMode::Save, full), 14221);
}

}  // namespace
}  // namespace quill
