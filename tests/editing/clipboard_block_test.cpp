/*
 * Covers the binary clipboard block: a little-endian 32-bit record count, then for each record
 * five 32-bit lengths in UTF-16 units including the terminator, followed by zero-terminated
 * little-endian UTF-16 texts. The route editor layout carries three texts and one spare unit
 * instead of five texts. Tests build expected bytes by hand, round-trip records, feed malformed
 * blocks that must be refused, and check the tab-separated text that copying produces alongside
 * the block.
 */
#include "editing/clipboard_block.h"

#include <gtest/gtest.h>

#include "core/distances.h"
#include "editing_fixture.h"

namespace quill {
namespace {

using testing::AddRows;

// Four bytes, lowest first.
std::vector<std::uint8_t> Le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// Little-endian units of an ASCII text and its zero.
std::vector<std::uint8_t> Units(std::string_view text) {
  // Each ASCII character becomes one UTF-16 unit, the character byte then a zero byte, and a final
  // zero unit terminates the text.
  std::vector<std::uint8_t> out;
  for (char c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), 0});
  out.insert(out.end(), {0, 0});
  return out;
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ClipboardBlock, LayoutOfOneRecord) {
  // Count 1, then lengths with terminators: "Ab" 3, "-3.25" 6, empty 1, empty 1, "x" 2, then the
  // texts themselves.
  const std::vector<std::uint8_t> expected =
      Join({Le32(1), Le32(3), Le32(6), Le32(1), Le32(1), Le32(2), Units("Ab"), Units("-3.25"), Units(""), Units(""),
            Units("x")});
  EXPECT_EQ(EncodeBlock({{{u"Ab", u"-3.25", u"", u"", u"x"}}}, BlockLayout::FiveTexts), expected);
  // The route editor's record: three texts and one spare unit.
  const std::vector<std::uint8_t> route =
      Join({Le32(1), Le32(3), Le32(6), Le32(2), Le32(1), Le32(1), Units("Ab"), Units("-3.25"), Units("7"), {0, 0}});
  // Lengths 3, 6 and 2 cover the three texts; the third text lands in the latitude column.
  auto decoded = DecodeBlock(route, BlockLayout::RouteEditor);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), 1u);
  EXPECT_EQ((*decoded)[0].texts[kColLat], u"7");
}

TEST(ClipboardBlock, RoundTrip) {
  const std::vector<BlockRecord> records = {
      {{u"Casa", u"-3.70380", u"40.41670", u"+34 91", u"Madrid"}},
      {{u"Ñandú ☃", u"", u"", u"", u""}},
      {{std::u16string(255, u'z'), u"180.00000", u"-90.00000", u"", std::u16string(255, u'c')}},
  };
  for (BlockLayout layout : {BlockLayout::FiveTexts, BlockLayout::RouteEditor}) {
    // The route layout keeps only the first three texts, so the rest must come back empty;
    // non-ASCII and 255-unit texts are included.
    auto decoded = DecodeBlock(EncodeBlock(records, layout), layout);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), records.size());
    const int texts = layout == BlockLayout::FiveTexts ? 5 : 3;
    for (std::size_t r = 0; r < records.size(); ++r)
      for (int c = 0; c < kDataColumnCount; ++c)
        EXPECT_EQ((*decoded)[r].texts[c], c < texts ? records[r].texts[c] : u"") << r << " " << c;
  }
  EXPECT_TRUE(DecodeBlock(EncodeBlock({}, BlockLayout::FiveTexts), BlockLayout::FiveTexts)->empty());
}

TEST(ClipboardBlock, RefusesUnsoundBlocks) {
  const std::vector<std::uint8_t> good = EncodeBlock({{{u"A", u"1", u"2", u"", u""}}}, BlockLayout::FiveTexts);
  // Offset 4 + 4 * field skips the count and overwrites the field-th length of the first record.
  const auto with_length = [&](int field, std::uint32_t value) {
    std::vector<std::uint8_t> b = good;
    const auto le = Le32(value);
    std::copy(le.begin(), le.end(), b.begin() + 4 + 4 * field);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> unterminated = good;
  // The second-to-last byte is the low byte of the final text's terminator.
  unterminated[unterminated.size() - 2] = 'q';
  // The record bytes without the count, so other counts can be put in front.
  const std::vector<std::uint8_t> first_record(good.begin() + 4, good.end());
  std::vector<std::uint8_t> short_one = good;
  short_one.pop_back();
  const Case cases[] = {
      {"no count", {1, 0}},
      {"negative count", Le32(0xFFFFFFFF)},
      {"more records than the size allows", Join({Le32(0x7FFFFFFF), first_record})},
      {"second record missing", Join({Le32(2), first_record})},
      {"length zero", with_length(0, 0)},
      {"length past the end", with_length(4, 1000)},
      {"huge length", with_length(1, 0xFFFFFFFF)},
      {"text without its zero", unterminated},
      {"last byte missing", short_one},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeBlock(c.bytes, BlockLayout::FiveTexts)) << c.what;
  // A route editor record without its spare unit.
  std::vector<std::uint8_t> route = EncodeBlock({{{u"A", u"1", u"2"}}}, BlockLayout::RouteEditor);
  // Removing two bytes drops the spare unit.
  route.resize(route.size() - 2);
  EXPECT_FALSE(DecodeBlock(route, BlockLayout::RouteEditor));
  // Bytes after the last record do not matter.
  std::vector<std::uint8_t> padded = good;
  padded.insert(padded.end(), {9, 9, 9});
  EXPECT_TRUE(DecodeBlock(padded, BlockLayout::FiveTexts));
}

TEST(ClipboardBlock, CopyGivesDecimalBlockAndTabText) {
  struct Case {
    const char* what;
    DocumentKind kind;
    bool lng_first, dms;
    std::u16string text;
  };
  // Rows are stored longitude first; the text follows lng_first, drops trailing empty fields and
  // ends lines with CR LF, while a DMS display still copies decimals.
  const Case cases[] = {
      {"lat first", DocumentKind::Plain, false, false,
       u"Casa\t40.41670\t-3.70380\t912\tnota\r\nBar\t1.00000\t2.00000\r\nSin\r\n"},
      {"lng first", DocumentKind::Plain, true, false,
       u"Casa\t-3.70380\t40.41670\t912\tnota\r\nBar\t2.00000\t1.00000\r\nSin\r\n"},
      {"dms shown, decimal copied", DocumentKind::Plain, false, true,
       u"Casa\t40.41670\t-3.70380\t912\tnota\r\nBar\t1.00000\t2.00000\r\nSin\r\n"},
  };
  for (const Case& c : cases) {
    Document doc;
    doc.kind = c.kind;
    doc.display.lng_first = c.lng_first;
    AddRows(doc, {{u"Casa", u"-3.70380", u"40.41670", u"912", u"nota"},
                  {u"Bar", u"2.00000", u"1.00000", u"", u""},
                  {u"Sin", u"", u"", u"", u""}});
    if (c.dms) ToggleDmsFormat(doc);
    auto copied = CopyRowsOut(doc, {0, 1, 2});
    ASSERT_TRUE(copied) << c.what;
    EXPECT_EQ(copied->text, c.text) << c.what;
    // The block keeps the stored longitude, latitude order whatever the display.
    auto records = DecodeBlock(copied->block, BlockLayout::FiveTexts);
    ASSERT_TRUE(records) << c.what;
    ASSERT_EQ(records->size(), 3u);
    EXPECT_EQ((*records)[0].texts[kColLng], u"-3.70380") << c.what;
    EXPECT_EQ((*records)[0].texts[kColLat], u"40.41670") << c.what;
    EXPECT_EQ((*records)[2].texts[kColLng], u"") << c.what;
  }
}

TEST(ClipboardBlock, PhonebookTextLeavesOutCoordinates) {
  Document doc;
  doc.kind = DocumentKind::Phonebook;
  AddRows(doc, {{u"Ana", u"", u"", u"600", u""}});
  auto copied = CopyRowsOut(doc, {0});
  ASSERT_TRUE(copied);
  // Phonebook text carries only name and phone.
  EXPECT_EQ(copied->text, u"Ana\t600\r\n");
}

}  // namespace
}  // namespace quill
