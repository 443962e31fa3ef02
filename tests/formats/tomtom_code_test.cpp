/*
 * Tests the TomTom character code. CharToTomTomCode and TomTomCodeToChar map a character to its
 * code and back, TomTomNameToFileName and FileNameToTomTomName turn characters past Latin-1 in the
 * last path component into '}' escapes and back, and ReplaceUncarriedChars turns what the code
 * cannot carry into '?'. Known pairs, a sweep of every 16-bit unit and edge cases of escaping and
 * path splitting are checked.
 */
#include "formats/tomtom_code.h"

#include <string>

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(TomTomCode, KnownCharactersCodesAndEscapes) {
  struct Case {
    char16_t character;
    char16_t code;
    const char16_t* file_form;
  } cases[] = {
      {u'\u4E2D', 0x82F1, u"}J+O"},
      {u'\u20AC', 0x4B5E, u"}BJO"},
      {u'\u0100', 0x244F, u"}5LT"},
      {u'\u00E9', 0x21E9, u"\u00E9"},  // Latin-1 stays as it is in a file name
      {u'A', 0x2141, u"A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.character));
    EXPECT_EQ(CharToTomTomCode(c.character), c.code);
    EXPECT_EQ(TomTomCodeToChar(c.code), c.character);
    // Wrapping the character in "a" and ".ov2" shows the escape leaves neighbouring characters and
    // the extension alone.
    std::u16string name = std::u16string(u"a") + c.character + u".ov2";
    std::u16string file = std::u16string(u"a") + c.file_form + u".ov2";
    EXPECT_EQ(TomTomNameToFileName(name), file);
    EXPECT_EQ(FileNameToTomTomName(file), name);
  }
}

TEST(TomTomCode, InverseBelowA001AndAboveF000) {
  // Every 16-bit unit outside 0xA001 to 0xF000, the range ReplaceUncarriedChars turns into '?',
  // must come back from its code; units from 0x100 up must also survive the file name escape both
  // ways. ASSERT stops at the first failing unit.
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    if (u > 0xA000 && u <= 0xF000) continue;
    char16_t c = char16_t(u);
    ASSERT_EQ(TomTomCodeToChar(CharToTomTomCode(c)), c) << std::hex << u;
    if (u >= 0x100) {
      std::u16string name(1, c);
      ASSERT_EQ(FileNameToTomTomName(TomTomNameToFileName(name)), name) << std::hex << u;
    }
  }
}

TEST(TomTomCode, CharactersTheCodeCannotCarryBecomeOneQuestionMarkEach) {
  struct Case {
    std::u16string text, replaced;
  } cases[] = {
      {u"Caf\u00E9 \U0001F600 Pizza", u"Caf\u00E9 ? Pizza"},  // a surrogate pair is one character
      {u"\uC11C\uC6B8", u"??"},
      {u"\uA000\uA001\uF000\uF001", u"\uA000??\uF001"},  // the edges of the range
      {std::u16string(u"a") + char16_t(0xD83D), u"a?"},       // a lone surrogate
      {std::u16string(1, char16_t(0xDE00)) + char16_t(0xD83D), u"??"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    // True means at least one character was replaced; the check at the end shows false and an
    // unchanged text when everything is carried, U+FFFD included.
    EXPECT_TRUE(ReplaceUncarriedChars(text));
    EXPECT_EQ(text, c.replaced);
  }
  std::u16string carried = u"\u4E2D \u20AC \u00E9 \uFFFD";
  EXPECT_FALSE(ReplaceUncarriedChars(carried));
  EXPECT_EQ(carried, u"\u4E2D \u20AC \u00E9 \uFFFD");
}

TEST(TomTomCode, FileNameEscapesOnlyInTheLastComponent) {
  // Escapes are decoded only after the last '\' or '/', whichever comes last; a '}' counts only
  // with three alphabet characters after it, and a sequence that would give a separator or NUL is
  // kept as written.
  struct Case {
    const char16_t* file;
    const char16_t* tomtom;
  } cases[] = {
      {u"Caf\u00E9 M\u00FCnchen.ov2", u"Caf\u00E9 M\u00FCnchen.ov2"},
      {u"C:\\}J+O\\}J+O.ov2", u"C:\\}J+O\\\u4E2D.ov2"},
      {u"/media/tt/}J+O/x}J+O", u"/media/tt/}J+O/x\u4E2D"},
      {u"dir\\sub/}BJO", u"dir\\sub/\u20AC"},
      {u"}j+o", u"\u4E2D"},         // lower-case letters count as upper-case
      {u"ab}J+", u"ab}J+"},         // fewer than three characters after the mark
      {u"}J+", u"}J+"},
      {u"x}J*O.ov2", u"x}J*O.ov2"}, // '*' is outside the alphabet
      {u"}\u00C9+O", u"}\u00C9+O"}, // only A-Z count as letters
      {u"}528", u"}528"},           // would decode to '/'
      {u"}512", u"}512"},           // would decode to a NUL
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameToTomTomName(c.file), c.tomtom);
  }
  // The reverse direction also escapes only the last component, leaving the earlier directories in
  // their own characters.
  EXPECT_EQ(TomTomNameToFileName(u"C:\\\u4E2D\\\u4E2D"), u"C:\\\u4E2D\\}J+O");
  EXPECT_EQ(TomTomNameToFileName(u""), u"");
}

}  // namespace
}  // namespace quill
