#include "core/text.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(CleanText, TrimsBlanksAndDropsControlsAndInvisibleMarks) {
  struct Case { std::u16string in, out; } cases[] = {
      {u"  a  b \u3000", u"a  b"},              // inner runs stay
      {u"\u3000\u3000", u""},
      {u"a\tb\r\nc", u"abc"},                   // below U+0020 dropped
      {u"\u200Fab\u202Ec\u206F", u"abc"},       // invisible marks dropped
      {u" \u200E x", u"x"},                     // a mark between blanks still trims
      {u"", u""},
  };
  for (auto& c : cases) {
    std::u16string s = c.in;
    EXPECT_EQ(CleanText(s), c.out.size());
    EXPECT_EQ(s, c.out);
  }
}

TEST(Entities, EncodeAndDecode) {
  EXPECT_EQ(EncodeEntities(u"a&b<c>\"d'"), u"a&amp;b&lt;c&gt;&quot;d'");
  EXPECT_EQ(DecodeEntities(u"a&amp;b&lt;c&gt;&quot;d&nbsp;e&amp;lt;&unknown;"), u"a&b<c>\"d e&lt;&unknown;");
}

TEST(PercentEncode, EncodesSpacesAndHighBytesOnly) {
  EXPECT_EQ(PercentEncode(u"Calle Mayor 5, Madrid&x#y+z?%"), "Calle%20Mayor%205,%20Madrid&x#y+z?%");
  EXPECT_EQ(PercentEncode(u"Cádiz"), "C%C3%A1diz");
  // Never longer than the 767 bytes a URL buffer holds, and never a cut sequence.
  std::u16string long_text(400, u'é');
  std::string enc = PercentEncode(long_text);
  EXPECT_EQ(enc.size(), 383u * 6);
}

TEST(Utf, RoundTripsAndReplacesBrokenInput) {
  std::u16string s = u"Zürich 中 \U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(s)), s);
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");           // cut sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");     // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80x"), u"\uFFFD\uFFFD\uFFFDx");  // surrogate
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(CodePages, Windows1252AndOthers) {
  EXPECT_EQ(CodePageToUtf16("\x80 caf\xE9"), u"\u20AC café");
  EXPECT_EQ(Utf16ToCodePage(u"\u20AC café"), "\x80 caf\xE9");
  // Bytes 1252 leaves undefined come back unchanged.
  EXPECT_EQ(Utf16ToCodePage(CodePageToUtf16("\x81\x8D")), "\x81\x8D");
  EXPECT_EQ(Utf16ToCodePage(u"中"), "?");
  EXPECT_EQ(CodePageToUtf16("\xC1", 1251), u"\u0411");
  EXPECT_EQ(CodePageToUtf16("\x82\xA0", 932), u"\u3042");
  EXPECT_TRUE(CodePageAvailable(1253));
}

}  // namespace
}  // namespace quill
