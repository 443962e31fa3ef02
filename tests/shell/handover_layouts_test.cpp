// The row layouts that travel between windows: what goes out and what is refused coming in.
#include "shell/handover_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editing_fixture.h"

namespace quill {
namespace {

// Writes each UTF-16 unit as two bytes, low byte first, the order the layouts use on the wire.
std::vector<std::uint8_t> Units(std::initializer_list<char16_t> units) {
  std::vector<std::uint8_t> bytes;
  for (char16_t u : units) {
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return bytes;
}

BlockRecord Record(std::u16string name, std::u16string lng, std::u16string lat, std::u16string phone = {},
                   std::u16string comment = {}) {
  BlockRecord r;
  r.texts[kColName] = std::move(name);
  r.texts[kColLng] = std::move(lng);
  r.texts[kColLat] = std::move(lat);
  r.texts[kColPhone] = std::move(phone);
  r.texts[kColComment] = std::move(comment);
  return r;
}

// Flattens the texts of all records, record by record, in column order.
std::vector<std::u16string> Texts(const std::vector<BlockRecord>& records) {
  std::vector<std::u16string> out;
  for (const auto& r : records)
    for (const auto& t : r.texts) out.push_back(t);
  return out;
}

// Each layout must decode its own encoding. Only kFullRow keeps the comment; the other two bring
// it back empty.
TEST(HandoverLayoutsTest, EachLayoutComesBackAsItLeft) {
  const std::vector<BlockRecord> records = {Record(u"Bar & Grill", u"2.17340", u"41.38500", u"93 1", u"Cena"),
                                            Record(u"Ñandú 中", u"-3.70000", u"40.41680", u"", u"x")};
  struct Case {
    HandoverLayout layout;
    bool keeps_phone_and_comment;
  } cases[] = {{HandoverLayout::kNamePosition, false},
               {HandoverLayout::kFullRow, true},
               {HandoverLayout::kRouteEditorDrag, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    auto back = DecodeHandoverLayout(EncodeHandoverLayout(records, c.layout), c.layout);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ((*back)[i].texts[kColName], records[i].texts[kColName]);
      EXPECT_EQ((*back)[i].texts[kColLat], records[i].texts[kColLat]);
      EXPECT_EQ((*back)[i].texts[kColComment], c.keeps_phone_and_comment ? records[i].texts[kColComment] : u"");
    }
  }
}

// In layout 1 every text ends with a 0 unit, so the empty lng of "BC" is a lone 0. One extra 0
// closes the list. kFullRow with no records is just that one 0.
TEST(HandoverLayoutsTest, BufferHoldsExactlyWhatIsWrittenEndMarkIncluded) {
  const std::vector<BlockRecord> three = {Record(u"A", u"1", u"2"), Record(u"BC", u"", u"3"), Record(u"D", u"4", u"5")};
  // Layout 1: name, lng, lat with their zero units, then one empty string.
  EXPECT_EQ(EncodeHandoverLayout(three, HandoverLayout::kNamePosition),
            Units({'A', 0, '1', 0, '2', 0, 'B', 'C', 0, 0, '3', 0, 'D', 0, '4', 0, '5', 0, 0}));
  // Layout 3: a leading value per record and a 16-bit 0 where the next one would be.
  EXPECT_EQ(EncodeHandoverLayout({Record(u"A", u"1", u"2")}, HandoverLayout::kRouteEditorDrag),
            Units({1, 'A', 0, '1', 0, '2', 0, 0}));
  EXPECT_EQ(EncodeHandoverLayout({}, HandoverLayout::kFullRow), Units({0}));
}

// The nameless record is not written, and a 300-unit name is cut to kHandoverTextCap units when
// encoded.
TEST(HandoverLayoutsTest, NamelessRecordsStayBehindAndLongTextsAreCut) {
  const std::u16string long_name(300, u'n');
  const std::vector<BlockRecord> records = {Record(u"", u"1", u"2"), Record(long_name, u"3", u"4"),
                                            Record(u"After", u"5", u"6")};
  auto back = DecodeHandoverLayout(EncodeHandoverLayout(records, HandoverLayout::kNamePosition),
                                   HandoverLayout::kNamePosition);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);  // the nameless one would have ended the list
  EXPECT_EQ((*back)[0].texts[kColName], long_name.substr(0, kHandoverTextCap));
  EXPECT_EQ((*back)[1].texts[kColName], u"After");
}

// Decoding returns nothing for any of these: no partial list of records is kept.
TEST(HandoverLayoutsTest, MalformedBuffersAreRefusedWhole) {
  const std::vector<std::uint8_t> long_text = [] {
    std::vector<std::uint8_t> b;
    // 256 'x' units, one more than a text may hold; the rest completes a record and the list.
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {'x', 0});
    b.insert(b.end(), {0, 0, '1', 0, 0, 0, '2', 0, 0, 0, 0, 0});
    return b;
  }();
  // A valid list followed by one stray byte, making the byte count odd.
  std::vector<std::uint8_t> odd = Units({'A', 0, '1', 0, '2', 0, 0});
  odd.push_back('x');
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    HandoverLayout layout;
  } cases[] = {
      {"empty buffer", {}, HandoverLayout::kNamePosition},
      {"odd byte count", odd, HandoverLayout::kNamePosition},
      {"no end mark", Units({'A', 0, '1', 0, '2', 0}), HandoverLayout::kNamePosition},
      {"last text not terminated", Units({'A', 0, '1', 0, '2'}), HandoverLayout::kNamePosition},
      {"record cut after its name", Units({'A', 0, '1', 0}), HandoverLayout::kFullRow},
      {"full row missing its comment", Units({'A', 0, '1', 0, '2', 0, '3', 0, 0}), HandoverLayout::kFullRow},
      {"text over 255 units", long_text, HandoverLayout::kNamePosition},
      {"leading value with nothing after", Units({5}), HandoverLayout::kRouteEditorDrag},
      {"route editor list without its 0", Units({5, 'A', 0, '1', 0, '2', 0}), HandoverLayout::kRouteEditorDrag},
      {"single stray byte", {0}, HandoverLayout::kRouteEditorDrag},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeHandoverLayout(c.bytes, c.layout)) << c.what;
  }
}

// The size check comes before parsing: two bytes over the cap are refused even though the bytes
// are all zero. At exactly the cap, the first zero unit is read as the end mark.
TEST(HandoverLayoutsTest, BufferOverTheCapIsRefusedBeforeReading) {
  std::vector<std::uint8_t> huge(kHandoverPayloadCap + 2, 0);
  EXPECT_FALSE(DecodeHandoverLayout(huge, HandoverLayout::kNamePosition));
  huge.resize(kHandoverPayloadCap);
  EXPECT_TRUE(DecodeHandoverLayout(huge, HandoverLayout::kNamePosition));  // just an end mark and slack
}

// From a compact document the coordinates leave as their decimal text and the comment leaves
// empty; the phone is still sent.
TEST(HandoverLayoutsTest, RowsLeaveWithDecimalCoordinatesAndNoCommentFromCompactDocuments) {
  Document doc;
  testing::AddRows(doc, {{u"Uno", u"2.17340", u"41.38500", u"555", u"nota"}});
  doc.compact_records = true;
  auto records = HandoverRecords(doc, {0});
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Texts(records), (std::vector<std::u16string>{u"Uno", u"2.17340", u"41.38500", u"555", u""}));
}

}  // namespace
}  // namespace quill
