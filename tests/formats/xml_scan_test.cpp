#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "formats/xml_scan.h"

namespace quill {
namespace {

TEST(ElementText, UnwrapsCdataBeforeTheCutAndDecodesOtherText) {
  const std::string long_ascii(300, 'a');
  std::string long_accented;
  for (int i = 0; i < 150; ++i) long_accented += "\xC3\xA9x";  // "éx", two units
  struct Case {
    const char* what;
    std::string raw;
    std::u16string expected;
  };
  const Case cases[] = {
      {"short CDATA as it stands", "<![CDATA[A &amp; <b>]]>", u"A &amp; <b>"},
      {"blanks around CDATA", "\r\n  <![CDATA[Bar]]>  ", u"Bar"},
      {"long CDATA cut to the limit, no marker left", "<![CDATA[" + long_ascii + "]]>", std::u16string(255, u'a')},
      {"long CDATA of two-byte characters", "<![CDATA[" + long_accented + "]]>",
       Utf8ToUtf16(long_accented).substr(0, 255)},
      {"CDATA inside other text stays text", "x <![CDATA[y]]>", u"x <![CDATA[y]]>"},
      {"references replaced", "A &amp; B &#233;", u"A & B \u00E9"},
      {"long plain text cut to the limit", long_ascii, std::u16string(255, u'a')},
      {"references replaced before the cut", [] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += "&amp;b";
         return s;
       }(), [] {
         std::u16string s;
         for (int i = 0; i < 100; ++i) s += u"&b";
         return s.substr(0, 255);
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ElementText(c.raw, 255), c.expected);
  }
}

}  // namespace
}  // namespace quill
