/*
 * Tests the readers and writers of the comma-separated formats (.csv, .asc, .poi) and of
 * tab-separated text. ReadComma runs ReadCommaText over a LoadContext on a document and returns
 * every row as Cells, in the order name, the two coordinates at five decimals, phone and comment;
 * the readers also write the variant they detected back into the FileType they are given. The
 * reading tests cover how fields, phones, separators, quoted line breaks, long lines and encodings
 * are taken apart. The writing tests cover quoting, byte order marks, row choice and failure, and
 * a round trip through every variant ties the two sides together.
 */
#include <gtest/gtest.h>

#include "format_test_support.h"
#include "formats/text_reader.h"
#include "formats/text_writer.h"
#include "support/file_type_printer.h"

namespace quill {
namespace {

using test::AllRows;
using test::Bytes;
using test::Cells;

// These bare types carry a format only, so a read that starts from them has to detect the encoding
// itself.
constexpr FileType kCsv{FileFormat::Csv};
constexpr FileType kAsc{FileFormat::Asc};
constexpr FileType kPoi{FileFormat::Poi};
constexpr FileType kTab{FileFormat::TabText};

// A text type that knows its encoding.
constexpr FileType Variant(FileFormat format, TextEncoding encoding) { return {format, encoding, true}; }
constexpr FileType kCsvAnsi = Variant(FileFormat::Csv, TextEncoding::Ansi);
constexpr FileType kCsvUnicode = Variant(FileFormat::Csv, TextEncoding::Unicode);
constexpr FileType kCsvUtf8 = Variant(FileFormat::Csv, TextEncoding::Utf8);
constexpr FileType kAscAnsi = Variant(FileFormat::Asc, TextEncoding::Ansi);
constexpr FileType kPoiAnsi = Variant(FileFormat::Poi, TextEncoding::Ansi);
constexpr FileType kTabAnsi = Variant(FileFormat::TabText, TextEncoding::Ansi);

// ReadCommaText takes the type by reference and replaces it with the variant it found; read
// receives that value after the call. Every row of doc comes back, including rows it held before
// the read.
std::vector<Cells> ReadComma(const std::string& bytes, FileType type, Document& doc, FileType* read = nullptr) {
  LoadContext ctx(doc);
  EXPECT_EQ(ReadCommaText(ctx, Bytes(bytes), type), 0);
  if (read) *read = type;
  return AllRows(doc);
}

// Reads into a fresh document, so only the rows from bytes come back.
std::vector<Cells> ReadComma(const std::string& bytes, FileType type = kCsv) {
  Document doc;
  return ReadComma(bytes, type, doc);
}

struct CommaCase {
  const char* what;
  FileType type;
  std::string line;
  Cells expected;
};

TEST(CommaTextReader, ReadsLines) {
  // A phone comes from the tail of the last field only when that tail is long enough: "Room 12"
  // and a five-digit postal code stay in the comment, while the six digits of "555 123" become the
  // phone. A fifth field is the phone even when an .asc name carries name>phone, and .csv turns
  // the '>' into a blank instead.
  const CommaCase cases[] = {
      {"quoted name with doubled quotes; phone from the tail of the last field",
       kCsv,
       "4.35,50.85,\"Grand \"\"Place\"\" Hotel\",\"Rue du Midi, open daily +32 2 123 45 67\"",
       {"Grand \"Place\" Hotel", "4.35000", "50.85000", "+32 2 123 45 67", "Rue du Midi, open daily"}},
      {"a fifth field is the phone and the fourth stays whole",
       kCsv,
       "4.35,50.85,Hotel,Room 12,+32 2 123",
       {"Hotel", "4.35000", "50.85000", "+32 2 123", "Room 12"}},
      {"a house number at the end of the last comment stays in it",
       kCsv,
       "4.35,50.85,Hotel,Room 12",
       {"Hotel", "4.35000", "50.85000", "", "Room 12"}},
      {"so does a postal code of five digits",
       kCsv,
       "-72.59,42.10,Hall,\"Springfield, MA 01103\"",
       {"Hall", "-72.59000", "42.10000", "", "Springfield, MA 01103"}},
      {"a tail of six digits is a phone",
       kCsv,
       "4.35,50.85,Hotel,Call 555 123",
       {"Hotel", "4.35000", "50.85000", "555 123", "Call"}},
      {"a parenthesised area code belongs to the phone",
       kCsv,
       "1,2,N,Call (91) 555-12",
       {"N", "1.00000", "2.00000", "91 555-12", "Call"}},
      {"blanks around separators as other programs write them",
       kCsv,
       " 4.35 , 50.85 , \"Hotel, Inn\" , \"Breakfast\" ",
       {"Hotel, Inn", "4.35000", "50.85000", "", "Breakfast"}},
      {"unreadable coordinates leave the cells empty", kCsv, "x,999,Name", {"Name", "", "", "", ""}},
      {"a coordinate with text after its number is not cut to it", kCsv, "4.35 E,50.85abc,Name",
       {"Name", "", "", "", ""}},
      {".asc minutes and seconds with colons",
       kAsc,
       "-3:42:13.68,40:25:0,\"Sol\"",
       {"Sol", "-3.70380", "40.41667", "", ""}},
      {".asc degree, minute and second marks",
       kAsc,
       "-3\xC2\xB0"
       "42'13.68\"\",40 25 0,\"Sol\"",
       {"Sol", "-3.70380", "40.41667", "", ""}},
      {".asc text that is no number stays empty, never 0", kAsc, "abc,40.5,\"Sol\"", {"Sol", "", "40.50000", "", ""}},
      {".asc name>phone gives the phone; the comment keeps its tail",
       kAsc,
       "4.89,52.37,\"Centraal>+31 20 624 1455\",\"Stationsplein 1012345\"",
       {"Centraal", "4.89000", "52.37000", "+31 20 624 1455", "Stationsplein 1012345"}},
      {".asc fifth field wins over name>phone",
       kAsc,
       "4.89,52.37,\"Centraal>+31 20 1\",\"\",+31 20 2",
       {"Centraal", "4.89000", "52.37000", "+31 20 2", ""}},
      {".csv takes no phone from the name", kCsv, "4.89,52.37,A>B", {"A B", "4.89000", "52.37000", "", ""}},
      {".poi fields all quoted",
       kPoi,
       "2.1,41.3,\"Sagrada\",\"Basilica\",\"+34 93 2\"",
       {"Sagrada", "2.10000", "41.30000", "+34 93 2", "Basilica"}},
  };
  for (const CommaCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each line gets a UTF-8 mark before it and CR LF after it, so its bytes are read as UTF-8 and
    // the record is complete.
    const std::vector<Cells> rows = ReadComma("\xEF\xBB\xBF" + c.line + "\r\n", c.type);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.expected);
  }
}

TEST(CommaTextReader, SkipsLinesThatGiveNoRow) {
  // Of six lines only the last gives a row: a line starting with ';' after blanks is a comment,
  // blank lines are skipped, and a name alone, coordinates alone or coordinates with a blank name
  // give nothing; the last line ends in LF alone and still counts.
  const std::string text =
      "  ; a comment line, 1, 2, 3\r\n"
      "\r\n\n"
      "only a name\r\n"
      "1,2\r\n"
      "1,2,   \r\n"
      "1,2,Kept\n";
  const auto rows = ReadComma(text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Kept");
}

TEST(TextReaders, AFirstLineOfColumnTitlesGivesNoRow) {
  // A first line of column titles gives no row, and the one data line that follows is read as
  // usual.
  EXPECT_EQ(ReadComma("Longitude, Latitude, \"Name\", Comment\r\n1,2,Sol\r\n"),
            (std::vector<Cells>{{"Sol", "1.00000", "2.00000", "", ""}}));
  // Only the first line: later lines with unreadable coordinates still give rows.
  EXPECT_EQ(ReadComma("1,2,Sol\r\nx,y,Name\r\n").size(), 2u);
  Document doc;
  LoadContext ctx(doc);
  FileType type = kTab;
  // Only the rows are checked here; with the default settings the tab line "Sol", 2, 1 lands as 1
  // in the second cell and 2 in the third.
  ReadTabText(ctx, Bytes("Name\tLat\tLng\tPhone\r\nSol\t2\t1\r\n"), type);
  EXPECT_EQ(AllRows(doc), (std::vector<Cells>{{"Sol", "1.00000", "2.00000", "", ""}}));
}

TEST(CommaTextReader, TheFirstLineDecidesBetweenCommasAndSemicolons) {
  const struct {
    const char* what;
    std::string text;
    FileType type;
    std::vector<Cells> rows;
  } cases[] = {
      {"semicolons with decimal commas", "6,95833;50,94129;Dom;Domplatz\r\n", kCsv,
       {{"Dom", "6.95833", "50.94129", "", "Domplatz"}}},
      {"a comma inside quotes does not count", "\"1,5\";2;\"A, B\"\r\n3;4;C\r\n", kCsv,
       {{"A, B", "1.50000", "2.00000", "", ""}, {"C", "3.00000", "4.00000", "", ""}}},
      {"a comma outside quotes keeps commas", "1,2,Name; with semicolon\r\n3;4;X\r\n", kCsv,
       {{"Name; with semicolon", "1.00000", "2.00000", "", ""}}},
      {".asc degrees with a decimal comma", "-3 42 13,68;40:25:0;\"Sol\"\r\n", kAsc,
       {{"Sol", "-3.70380", "40.41667", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadComma(c.text, c.type), c.rows);
  }
}

TEST(CommaTextReader, LineBreaksInsideQuotesContinueTheField) {
  // A line break inside quotes becomes one blank, CR LF counting as one break: the first comment
  // reads back as "Open daily  from 9" with two blanks for the two breaks, and the phone after the
  // closing quote is still found.
  const struct {
    const char* what;
    std::string text;
    std::vector<Cells> rows;
  } cases[] = {
      {"LF, CR LF and a blank line inside a quoted comment",
       "1,2,\"Bar\",\"Open\ndaily\r\n\r\nfrom 9\",+34 600\r\n3,4,Next\r\n",
       {{"Bar", "1.00000", "2.00000", "+34 600", "Open daily  from 9"}, {"Next", "3.00000", "4.00000", "", ""}}},
      {"a doubled quote does not open a field",
       "1,2,\"Say \"\"hi\"\"\"\n3,4,Next\n",
       {{"Say \"hi\"", "1.00000", "2.00000", "", ""}, {"Next", "3.00000", "4.00000", "", ""}}},
      {"a quote never closed ends its record at its own line",
       "1,2,\"Open\r\n3,4,Next\r\n",
       {{"Open", "1.00000", "2.00000", "", ""}, {"Next", "3.00000", "4.00000", "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadComma(c.text), c.rows);
  }
}

TEST(CommaTextReader, CutsLongLinesAt578Characters) {
  // The comment runs past character 578 and its tail is lost; the phone in a fifth
  // field beyond the cut is lost with it.
  const std::string head = "1,2,Long,\"";
  const std::string comment(600, 'c');
  // The 10 characters of the head plus 568 of the comment fill the 578, so the closing quote and
  // the fifth field are never seen.
  const auto rows = ReadComma(head + comment + "\",+34 600\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][3], "");
  EXPECT_EQ(rows[0][4], std::string(255, 'c'));  // the cell keeps 255 of the 568 read
  // With a 100-character comment the whole line fits, so the fifth field is read as the phone.
  const auto whole = ReadComma("1,2,Short,\"" + std::string(100, 'c') + "\",+34 600\r\n");
  EXPECT_EQ(whole[0][3], "+34 600");
}

TEST(CommaTextReader, DetectsTheEncodingAndRecordsTheVariant) {
  struct Case {
    const char* what;
    std::string bytes;
    FileType chosen;
    FileType variant;
  };
  // UTF-16LE built by hand: the FF FE mark, then each byte of the text followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("1,2,Caf\xE9\r\n3,4,Last")) {  // no final line end
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  // The chosen type gives the format, while its encoding is replaced by what the bytes show, as
  // the .poi case chosen as UTF-8 but read as Unicode proves; well-formed UTF-8 is found even
  // without a mark. No input has a final line end, yet each still gives two rows.
  const Case cases[] = {
      {"ANSI .csv", "1,2,Caf\xE9\r\n3,4,Last", kCsv, Variant(FileFormat::Csv, TextEncoding::Ansi)},
      {"UTF-16LE .csv", utf16, kCsv, Variant(FileFormat::Csv, TextEncoding::Unicode)},
      {"UTF-8 .asc",
       "\xEF\xBB\xBF"
       "1,2,Caf\xC3\xA9\r\n3,4,Last",
       kAsc, Variant(FileFormat::Asc, TextEncoding::Utf8)},
      {"UTF-8 .csv without a mark, as spreadsheets write it", "1,2,Caf\xC3\xA9\r\n3,4,Last", kCsv, kCsvUtf8},
      {"Unicode .poi chosen as a save variant", utf16, Variant(FileFormat::Poi, TextEncoding::Utf8),
       Variant(FileFormat::Poi, TextEncoding::Unicode)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    FileType variant;
    const auto rows = ReadComma(c.bytes, c.chosen, doc, &variant);
    EXPECT_EQ(variant, c.variant);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Caf\xC3\xA9");
    EXPECT_EQ(rows[1][0], "Last");
  }
}

TEST(TextReaders, OnlyWellFormedUtf8WithoutAMarkIsReadAsUtf8) {
  // Plain ASCII is reported as ANSI, and a cut, overlong or surrogate sequence, a value past the
  // Unicode range, or a later byte that breaks the pattern sends the whole text to ANSI.
  const struct {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
  } cases[] = {
      {"two-byte letter", "K\xC3\xB6ln", TextEncoding::Utf8},
      {"four-byte character", "\xF0\x9F\x98\x80", TextEncoding::Utf8},
      {"plain ASCII stays ANSI", "Koln", TextEncoding::Ansi},
      {"Windows-1252 letter", "K\xF6ln", TextEncoding::Ansi},
      {"sequence cut at the end", "Euro \xE2\x82", TextEncoding::Ansi},
      {"overlong form", "\xC0\xAF", TextEncoding::Ansi},
      {"surrogate", "\xED\xA0\x80", TextEncoding::Ansi},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Ansi},
      {"ANSI text that only starts like UTF-8", "\xC3\xA9t\xE9", TextEncoding::Ansi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextEncoding found;
    // A text read as UTF-8 must convert back to exactly the input bytes.
    const std::u16string text = DecodeTextFile(Bytes(c.bytes), &found);
    EXPECT_EQ(found, c.encoding);
    if (c.encoding == TextEncoding::Utf8) {
      EXPECT_EQ(Utf16ToUtf8(text), c.bytes);
    }
  }
}

TEST(CommaTextReader, ImportSelectsTheNewRowsAndCompactDocumentsTakeNoComment) {
  // The document is compact, so the imported row loses its comment; the old row ends unselected
  // and only the new one is selected.
  Document doc;
  test::AddRow(doc, u"Old", u"1", u"2");
  doc.compact_records = true;
  LoadContext ctx(doc, LoadMode::Import);
  FileType type = kCsv;
  ReadCommaText(ctx, Bytes("1,2,New,Remark\r\n"), type);
  ASSERT_EQ(doc.table.RowCount(), 2);
  EXPECT_FALSE(doc.table.IsSelected(0));
  EXPECT_TRUE(doc.table.IsSelected(1));
  EXPECT_EQ(doc.table.GetCell(1, kColComment), u"");
}

TEST(CommaTextReader, DuplicateNamesFollowTheAnswers) {
  Document doc;
  doc.display.check_name = true;
  DuplicateCheckState state;  // no prompter: every duplicate is kept
  LoadContext ctx(doc);
  ctx.duplicates = &state;
  FileType type = kCsv;
  // With DropAll set beforehand, the second and fourth "Same" lines are dropped: two rows stay and
  // dropped counts 2.
  state.answer = DuplicateAnswerState::DropAll;
  ReadCommaText(ctx, Bytes("1,2,Same\r\n1,2,Same\r\n1,2,Other\r\n1,2,Same\r\n"), type);
  EXPECT_EQ(doc.table.RowCount(), 2);
  EXPECT_EQ(state.dropped, 2);
}

TEST(TabTextReader, CoordinatesFollowLngFirst) {
  for (bool lng_first : {false, true}) {
    SCOPED_TRACE(lng_first ? "Lng First on" : "Lng First off");
    Document doc;
    doc.display.lng_first = lng_first;
    LoadContext ctx(doc);
    FileType type = kTab;
    // Tabs split the fields, so the comma stays inside the comment. With Lng First off the first
    // coordinate field lands in the third cell, with it on in the second, and a line holding only
    // a name still gives a row with empty cells; the type comes back as the tab ANSI variant.
    ASSERT_EQ(ReadTabText(ctx, Bytes("Name\t40.41\t-3.70\t+34 91\tRemark, with comma\r\n"
                                     "Only name\r\n"),
                          type),
              0);
    EXPECT_EQ(type, kTabAnsi);
    const auto rows = AllRows(doc);
    ASSERT_EQ(rows.size(), 2u);
    const Cells expected = lng_first ? Cells{"Name", "40.41000", "-3.70000", "+34 91", "Remark, with comma"}
                                     : Cells{"Name", "-3.70000", "40.41000", "+34 91", "Remark, with comma"};
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[1], (Cells{"Only name", "", "", "", ""}));
  }
}

TEST(TabTextReader, AFileStartingWithAQuoteIsAPhonebook) {
  Document doc;
  LoadContext ctx(doc);
  FileType type = kTab;
  // A leading quote makes the reader switch the type to Phonebook and the document's kind with it,
  // and the second quoted field lands in the phone column.
  ASSERT_EQ(ReadTabText(ctx, Bytes("\"Ana\",\"+34 600 111 222\",\"CELL\"\r\n"), type), 0);
  EXPECT_EQ(type, FileType{FileFormat::Phonebook});
  EXPECT_EQ(doc.kind, DocumentKind::Phonebook);
  ASSERT_EQ(doc.table.RowCount(), 1);
  EXPECT_EQ(doc.table.GetCell(0, kColPhone), u"+34 600 111 222");
}

// Rows for the writers' separate branches: a comma and quotes that need quoting, no phone, no
// coordinates, and a comment ending in digits.
Document SampleDocument() {
  Document doc;
  test::AddRow(doc, u"Plain", u"-3.7038", u"40.4168", u"+34 91 123", u"Centre");
  test::AddRow(doc, u"Comma, \"quoted\"", u"2.29448", u"48.85837", u"", u"Paris, \"Champ\"");
  test::AddRow(doc, u"Name only", u"1", u"2");
  test::AddRow(doc, u"No place", u"", u"");
  test::AddRow(doc, u"Ends like a number", u"1", u"2", u"", u"Room 12");
  return doc;
}

// TabText goes to the tab writer and every other format to the comma writer.
std::string Write(const Document& doc, FileType variant, LoadMode mode = LoadMode::Save) {
  test::StringOutput out;
  const int rc = variant.format == FileFormat::TabText ? WriteTabText(doc, mode, out, variant)
                                                       : WriteCommaText(doc, mode, out, variant);
  EXPECT_EQ(rc, 0);
  return out.bytes;
}

TEST(TextWriter, QuotesEachFormatByItsRules) {
  const Document doc = SampleDocument();
  // CSV quotes a field only when it holds a comma or quote and doubles the quotes inside, .asc
  // always quotes name and comment, empty trailing fields are left off, and a row without
  // coordinates keeps two empty fields before its name. The empty fifth field comes only after
  // "Room 12", the comment ending in digits; when a fifth field follows, the reader keeps the
  // fourth whole.
  EXPECT_EQ(Write(doc, kCsvAnsi),
            "-3.70380,40.41680,Plain,Centre,+34 91 123\r\n"
            "2.29448,48.85837,\"Comma, \"\"quoted\"\"\",\"Paris, \"\"Champ\"\"\"\r\n"
            "1.00000,2.00000,Name only\r\n"
            ",,No place\r\n"
            "1.00000,2.00000,Ends like a number,Room 12,\r\n");
  EXPECT_EQ(Write(doc, kAscAnsi),
            "-3.70380,40.41680,\"Plain\",\"Centre\",+34 91 123\r\n"
            "2.29448,48.85837,\"Comma, \"\"quoted\"\"\",\"Paris, \"\"Champ\"\"\"\r\n"
            "1.00000,2.00000,\"Name only\"\r\n"
            ",,\"No place\"\r\n"
            "1.00000,2.00000,\"Ends like a number\",\"Room 12\",\r\n");
  const std::string poi_line = "-3.70380,40.41680,\"Plain\",\"Centre\",\"+34 91 123\"\r\n";
  // .poi quotes the phone as well; only the first line is compared.
  EXPECT_EQ(Write(doc, kPoiAnsi).substr(0, poi_line.size()), poi_line);
  // Tab text puts the name first and the latitude before the longitude, quotes nothing, and writes
  // a row without coordinates as its name alone.
  EXPECT_EQ(Write(doc, kTabAnsi),
            "Plain\t40.41680\t-3.70380\t+34 91 123\tCentre\r\n"
            "Comma, \"quoted\"\t48.85837\t2.29448\t\tParis, \"Champ\"\r\n"
            "Name only\t2.00000\t1.00000\r\n"
            "No place\r\n"
            "Ends like a number\t2.00000\t1.00000\t\tRoom 12\r\n");
}

TEST(TextWriter, EveryVariantReadsBackTheSameRows) {
  const Document doc = SampleDocument();
  const std::vector<Cells> original = AllRows(doc);
  std::vector<FileType> variants;
  // Four formats by three encodings give twelve variants; each read starts from the bare format,
  // so the reader must find the encoding the writer used for the types to match.
  for (FileFormat format : {FileFormat::Csv, FileFormat::Asc, FileFormat::Poi, FileFormat::TabText}) {
    for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Unicode, TextEncoding::Utf8})
      variants.push_back(Variant(format, encoding));
  }
  for (const FileType& variant : variants) {
    SCOPED_TRACE(testing::PrintToString(variant));
    const std::string bytes = Write(doc, variant);
    Document back;
    LoadContext ctx(back);
    FileType type{variant.format};
    if (variant.format == FileFormat::TabText) {
      ReadTabText(ctx, Bytes(bytes), type);
    } else {
      ReadCommaText(ctx, Bytes(bytes), type);
    }
    EXPECT_EQ(type, variant);
    EXPECT_EQ(AllRows(back), original);
  }
}

TEST(TextWriter, WritesTheByteOrderMarkAndEncodingOfTheVariant) {
  Document doc;
  test::AddRow(doc, u"Caf\u00E9 \u6771", u"1", u"2");
  const std::string ansi = Write(doc, kCsvAnsi);
  // ANSI has no byte for the CJK character, so it is written as '?'.
  EXPECT_EQ(ansi, "1.00000,2.00000,Caf\xE9 ?\r\n");
  const std::string unicode = Write(doc, kCsvUnicode);
  EXPECT_EQ(unicode.substr(0, 4), std::string("\xFF\xFE" "1\0", 4));
  // The UTF-16 line has 24 units of 2 bytes each after the 2-byte mark: 2 + 48 = 50 bytes.
  EXPECT_EQ(unicode.size(), 2 + 2 * std::u16string(u"1.00000,2.00000,Caf\u00E9 \u6771\r\n").size());
  EXPECT_EQ(Write(doc, kCsvUtf8),
            "\xEF\xBB\xBF"
            "1.00000,2.00000,Caf\xC3\xA9 \xE6\x9D\xB1\r\n");
}

TEST(TextWriter, SignedDecimalsWhateverTheDisplayForm) {
  Document doc;
  doc.display.compass_direction = true;
  // Compass and DMS display settings do not reach the file: coordinates are always written as
  // signed decimals with five places.
  test::AddRow(doc, u"West", u"-3.7", u"-40.5");
  EXPECT_EQ(Write(doc, kCsvAnsi), "-3.70000,-40.50000,West\r\n");
  Document dms;
  dms.display.dms_format = true;
  test::AddRow(dms, u"Dms", u"-3.70380", u"40.41680");
  EXPECT_EQ(Write(dms, kCsvAnsi), "-3.70380,40.41680,Dms\r\n");
}

TEST(TextWriter, SaveSkipsATemporaryBaseRowAndExportWritesTheSelection) {
  Document doc;
  test::AddRow(doc, u"Base", u"0", u"0");
  test::AddRow(doc, u"A", u"1", u"1");
  test::AddRow(doc, u"B", u"2", u"2");
  // With a temporary base, row 0 is left out on save; export then writes only the selected row 2.
  doc.base_is_temporary = true;
  EXPECT_EQ(Write(doc, kCsvAnsi), "1.00000,1.00000,A\r\n2.00000,2.00000,B\r\n");
  doc.table.SetSelected(2, true);
  EXPECT_EQ(Write(doc, kCsvAnsi, LoadMode::Export), "2.00000,2.00000,B\r\n");
}

TEST(TextWriter, AFailedWriteReports14221) {
  const Document doc = SampleDocument();
  for (FileType variant :
       {Variant(FileFormat::Csv, TextEncoding::Unicode), Variant(FileFormat::TabText, TextEncoding::Unicode)}) {
    // Each room given to the failing output, with either writer, must end in code 14221.
    for (std::size_t room : {0u, 2u, 40u}) {
      test::FailingOutput out(room);
      const int rc = variant.format == FileFormat::TabText ? WriteTabText(doc, LoadMode::Save, out, variant)
                                                           : WriteCommaText(doc, LoadMode::Save, out, variant);
      EXPECT_EQ(rc, 14221) << testing::PrintToString(variant) << " " << room;
    }
  }
}

}  // namespace
}  // namespace quill
