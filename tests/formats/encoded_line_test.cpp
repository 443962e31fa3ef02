#include "formats/encoded_line.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// What the writers wrote before lines went straight to bytes: the escaped text as
// UTF-16, converted as a whole.
std::string Reference(std::u16string text, CellEscape escape, TextEncoding encoding) {
  if (escape == CellEscape::kXmlEntities) text = EncodeEntities(text);
  if (escape == CellEscape::kDoubledQuotes) {
    std::u16string doubled;
    for (char16_t c : text) doubled += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
    text = doubled;
  }
  switch (encoding) {
    case TextEncoding::Utf8: return Utf16ToUtf8(text);
    case TextEncoding::Ansi: return Utf16ToCodePage(text, 0);
    case TextEncoding::Unicode: break;
  }
  std::string le;
  for (char16_t c : text) {
    le.push_back(static_cast<char>(c & 0xFF));
    le.push_back(static_cast<char>(c >> 8));
  }
  return le;
}

std::string Encode(CellText cell, CellEscape escape, TextEncoding encoding) {
  std::string storage;
  ByteCursor out(storage);
  AppendEncodedLine(encoding, out, [&](EncodedLine& line) { line.Append(cell, escape); });
  return std::string(out.bytes());
}

// Each character at every place of a 20-character text, in the one-byte form the
// table keeps when it can and in the two-byte form: the eight-byte scan and the
// place where the direct path gives up must not matter.
TEST(EncodedLine, GivesTheBytesOfTheWholeLineConversionWhereverACharacterStands) {
  const char16_t characters[] = {u'"', u',', u'&', u'<', u'>', u'\u00E9', u'\u0080', u'\u20AC', u'\u6771', u'\xD834'};
  for (TextEncoding encoding : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Unicode}) {
    for (CellEscape escape : {CellEscape::kNone, CellEscape::kDoubledQuotes, CellEscape::kXmlEntities}) {
      for (char16_t c : characters) {
        for (std::size_t at = 0; at < 20; ++at) {
          std::u16string text(20, u'a');
          text[at] = c;
          SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(encoding) << " escape "
                                          << static_cast<int>(escape) << " U+" << std::hex << int(c) << " at "
                                          << std::dec << at);
          const std::string expected = Reference(text, escape, encoding);
          EXPECT_EQ(Encode(TextOf(text), escape, encoding), expected);
          if (c < 0x100) {
            const std::string narrow(text.begin(), text.end());
            const CellText stored{reinterpret_cast<const std::uint8_t*>(narrow.data()), narrow.size(), false};
            EXPECT_EQ(Encode(stored, escape, encoding), expected);
          }
        }
      }
    }
  }
}

TEST(EncodedLine, ASurrogatePairInUtf8IsOneCharacter) {
  const std::u16string text = u"a\U0001D11Eb";
  EXPECT_EQ(Encode(TextOf(text), CellEscape::kNone, TextEncoding::Utf8), "a\xF0\x9D\x84\x9E" "b");
}

}  // namespace
}  // namespace quill
