/*
 * Tests the column commands and the dialog states that feed them: serial numbering, combining two
 * parts into one column, deleting chosen kinds of column data, clearing a column, cutting comments
 * at an arrow, and nudging coordinates by random amounts. The dialog states are exercised on their
 * own first, then passed into commands whose effect is read from the rows and checked with
 * ExpectOneUndoStep. The clock and the random source are fakes whose values the tests script.
 */
#include "editing/column_commands.h"

#include "core/string_table.h"
#include "editing_fixture.h"

namespace quill::testing {
namespace {

TEST(SerialNumberingTest, LeadingZeroPadsToTheLargestNumberUsed) {
  struct Case { const char16_t* box; int count; int index; const char16_t* text; };
  // The number is the box value plus the row index, so 7 + 119 = 126. A leading zero pads every
  // number to the width of the largest one: "01" over 9 rows ends at 9, one digit, giving "1",
  // while over 10 rows it ends at 10, two digits, giving "01". Likewise "0999" over 2 rows reaches
  // 1000.
  const Case cases[] = {
      {u"007", 120, 0, u"007"}, {u"007", 120, 119, u"126"},  // three digits, as 126 has
      {u"7", 120, 0, u"7"},     {u"7", 120, 119, u"126"},    // no leading zero: no padding
      {u"01", 9, 0, u"1"},      {u"01", 10, 0, u"01"},       // padding follows the largest
      {u"0", 3, 2, u"2"},                                    // a lone zero pads nothing
      {u"0999", 2, 1, u"1000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialNumbering(c.box, c.count).Text(c.index), c.text) << "row " << c.index << " of " << c.count;
  }
}

TEST(CombineDialogTest, BoxesFollowTheChosenItems) {
  // The argument false is the non-compact form of the dialog, as the compact and non-compact
  // tables in the next test show.
  CombineColumnsDialogState d(false);
  EXPECT_TRUE(d.front_box.enabled);
  EXPECT_EQ(d.front_box.text, u"@");
  EXPECT_EQ(d.front_box.limit, 255u);
  EXPECT_FALSE(d.end_box.enabled);
  EXPECT_TRUE(d.OkEnabled());
  d.ChooseFront(CombinePart::Serial);
  // Choosing Serial replaces the front box text with "01" and lowers its limit from 255 to 9
  // characters, so the 11-digit entry below is cut to nine.
  EXPECT_EQ(d.front_box.text, u"01");
  EXPECT_EQ(d.front_box.limit, 9u);
  d.SetFrontText(u"12345678901");
  EXPECT_EQ(d.front_box.text, u"123456789");
  d.SetFrontText(u"1a");
  EXPECT_FALSE(d.OkEnabled()) << "serial needs digits only";
  // Name takes its text from the rows, so its box is disabled and emptied.
  d.ChooseFront(CombinePart::Name);
  EXPECT_FALSE(d.front_box.enabled);
  EXPECT_TRUE(d.front_box.text.empty());
  d.ChooseEnd(CombinePart::Text);
  d.SetEndText(u"  ");
  EXPECT_FALSE(d.OkEnabled()) << "a box that cleans to nothing";
  EXPECT_EQ(d.DestinationColumn(), kColName);
}

// Each pair is checked in both the normal and compact forms.
TEST(CombineDialogTest, AllowedPairsAndCompactRecordExclusions) {
  using P = CombinePart;
  const P parts[] = {P::Text, P::Serial, P::Name, P::Phone, P::Comment};
  // Rows front, columns end, both in enum order: Text Serial Name Phone Comment.
  const char* allowed[] = {"..YYY", "..Y..", "YY.YY", "Y.Y.Y", "Y.YY."};
  // The compact form differs only in two places: Text at the front can no longer end with Comment,
  // and Comment at the front allows no end part at all.
  const char* compact[] = {"..YY.", "..Y..", "YY.YY", "Y.Y.Y", "....."};
  for (int f = 0; f < 5; ++f) {
    for (int e = 0; e < 5; ++e) {
      for (bool is_compact : {false, true}) {
        CombineColumnsDialogState d(is_compact);
        d.ChooseFront(parts[f]);
        d.ChooseEnd(parts[e]);
        // The table is indexed front first, then end, so the character picked is the verdict for
        // this pair.
        const char want = (is_compact ? compact : allowed)[f][e];
        EXPECT_EQ(d.PairAllowed(), want == 'Y') << f << "," << e << " compact " << is_compact;
      }
    }
  }
}

// Row 0 is a temporary base row and is left out. Numbering starts at 08 for A and reaches 10 for
// C, whose two digits set the width.
TEST(CombineColumnsTest, SerialInFrontOfNamesOverTheTargetRowsInOneStep) {
  Document doc;
  AddRows(doc, {{u"base"}, {u"A", u"", u"", u"91"}, {u"B"}, {u"C", u"", u"", u"93"}});
  doc.base_is_temporary = true;
  CombineColumnsDialogState d(false);
  d.ChooseFront(CombinePart::Serial);
  d.SetFrontText(u"08");
  ExpectOneUndoStep(doc, [&] { CombineColumnsCommand(doc, d, nullptr); });
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"base", u"08A", u"09B", u"10C"}));

  // Name then phone, into the front column, only over the selected rows.
  Select(doc, {1, 3});
  d.ChooseFront(CombinePart::Name);
  d.ChooseEnd(CombinePart::Phone);
  ExpectOneUndoStep(doc, [&] { CombineColumnsCommand(doc, d, nullptr); });
  // B was not selected, so it keeps 09B although it has no phone.
  EXPECT_EQ(Column(doc, kColName), (std::vector<std::u16string>{u"base", u"08A91", u"09B", u"10C93"}));
  // A text after the comment goes into the comment column.
  Select(doc, {});
  // With no selection the command again covers every row but the temporary base row. The leading
  // space of " (revisar)" is trimmed, and the result goes into the empty comments.
  d.ChooseFront(CombinePart::Comment);
  d.ChooseEnd(CombinePart::Text);
  d.SetEndText(u" (revisar)");
  ExpectOneUndoStep(doc, [&] { CombineColumnsCommand(doc, d, nullptr); });
  EXPECT_EQ(Column(doc, kColComment), (std::vector<std::u16string>{u"", u"(revisar)", u"(revisar)", u"(revisar)"}));
}

TEST(DeleteColumnDataTest, BoxesByDocumentKind) {
  DeleteColumnDataDialogState plain(DocumentKind::Plain), cams(DocumentKind::Cameras),
      book(DocumentKind::Phonebook);
  // Every box is enabled for a plain document; cameras lose both numbering boxes and phonebooks
  // lose the coordinate boxes.
  for (int box = 0; box < kColumnDataBoxCount; ++box) EXPECT_TRUE(plain.BoxEnabled(box));
  EXPECT_FALSE(cams.BoxEnabled(kBoxLineNumber));
  EXPECT_FALSE(cams.BoxEnabled(kBoxFinalNumber));
  EXPECT_TRUE(cams.BoxEnabled(kBoxLng));
  EXPECT_FALSE(book.BoxEnabled(kBoxLat));
  EXPECT_TRUE(book.BoxEnabled(kBoxPhone));
  EXPECT_FALSE(book.OkEnabled());
  book.SetChecked(kBoxLng, true);
  // OK is enabled only once a box that is enabled is checked.
  EXPECT_FALSE(book.OkEnabled()) << "a disabled box cannot be checked";
  book.SetChecked(kBoxComment, true);
  EXPECT_TRUE(book.OkEnabled());
}

TEST(DeleteColumnDataTest, NumberingIsCutOnlyFromNamesThatAreNotAllDigits) {
  // Only a trailing number after a space is cut, and a name made only of digits is kept as it is.
  EXPECT_EQ(WithoutFinalNumbering(u"POI 12"), u"POI");
  EXPECT_EQ(WithoutFinalNumbering(u"12"), u"12");
  EXPECT_EQ(WithoutFinalNumbering(u"POI"), u"POI");
  EXPECT_EQ(WithoutLineNumber(u"12 POI"), u"POI");
  EXPECT_EQ(WithoutLineNumber(u"12"), u"12");

  Document doc;
  AddRows(doc, {{u"1 POI 12", u"1.00000", u"2.00000", u"91"}, {u"12", u"3.00000", u"", u""}});
  DeleteColumnDataDialogState d(DocumentKind::Plain);
  d.SetChecked(kBoxLineNumber, true);
  d.SetChecked(kBoxFinalNumber, true);
  d.SetChecked(kBoxLng, true);
  ExpectOneUndoStep(doc, [&] { DeleteColumnDataCommand(doc, d, nullptr); });
  // "1 POI 12" loses both its numbers and its longitude, and keeps its latitude and phone; "12"
  // keeps its all-digit name but still loses its longitude.
  EXPECT_EQ(Rows(doc), (std::vector<Cells>{{u"POI", u"", u"2.00000", u"91"}, {u"12", u"", u"", u""}}));
}

TEST(ClearColumnTest, EmptiesTheColumnButNotTheTemporaryBaseRow) {
  Document doc;
  AddRows(doc, {{u"base", u"", u"", u"1"}, {u"a", u"", u"", u"2"}, {u"b"}});
  doc.base_is_temporary = true;
  doc.current_column = kColPhone;
  // The column cleared is doc.current_column, here the phone column; the base row's 1 survives
  // because the base row is temporary.
  ExpectOneUndoStep(doc, [&] { ClearColumnCommand(doc, nullptr); });
  EXPECT_EQ(Column(doc, kColPhone), (std::vector<std::u16string>{u"1", u"", u""}));
}

TEST(ClearAfterArrowTest, CutsCommentsAtTheirFirstArrow) {
  Document doc;
  AddRows(doc, {{u"a", u"", u"", u"", u"Calle Mayor => Calle Mayor 1, Madrid"},
                {u"b", u"", u"", u"", u"no arrow"},
                {u"c", u"", u"", u"", u"=> only => result"}});
  ExpectOneUndoStep(doc, [&] { ClearAfterArrowCommand(doc, nullptr); });
  // The comment is cut at its first "=>" and the space before it is trimmed, so a comment that
  // starts with an arrow becomes empty and one with no arrow is unchanged.
  EXPECT_EQ(Column(doc, kColComment), (std::vector<std::u16string>{u"Calle Mayor", u"no arrow", u""}));
}

TEST(CorrectCoordinatesTest, MovesEachCoordinateByMinusTwoToTwoUnitsWithinRange) {
  Document doc;
  AddRows(doc, {{u"a", u"180.00000", u"-90.00000"}, {u"no lat", u"1.00000", u""}, {u"b", u"1.00000", u"1.00000"}});
  FixedClock clock;
  ScriptedRandom random;
  // Each value minus 2 is the step in units of the fifth decimal. The row without a latitude takes
  // no value, so row 2 gets 2 and 3: longitude +0, latitude +1, giving 1.00001.
  random.values = {4, 0, 2, 3};  // +2, -2, 0, +1
  ExpectOneUndoStep(doc, [&] { CorrectCoordinatesCommand(doc, clock, random, nullptr); });
  // The random source is seeded from the fixed clock's ticks.
  EXPECT_EQ(random.seed, clock.ticks);
  // The range clamps +2 at 180 and -2 at -90; the row without a latitude is left alone.
  EXPECT_EQ(Rows(doc)[0][kColLng], u"180.00000");
  EXPECT_EQ(Rows(doc)[0][kColLat], u"-90.00000");
  EXPECT_EQ(Rows(doc)[1][kColLng], u"1.00000");
  EXPECT_EQ(Rows(doc)[2][kColLng], u"1.00000");
  EXPECT_EQ(Rows(doc)[2][kColLat], u"1.00001");
}

}  // namespace
}  // namespace quill::testing
