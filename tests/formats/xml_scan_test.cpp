/*
 * Tests the XML scanning helpers. ElementText unwraps or decodes an element's raw text and cuts it
 * to a limit, DeclaredCodePage reads a single-byte code page from the leading declaration, and
 * XmlTextAsUtf8 converts such a file to UTF-8. XmlTagIndex, filled up to a closing tag, must then
 * find tags exactly where the plain FindTag byte scan does.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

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
  // The limit of 255 counts UTF-16 units of the result: 150 rounds of two units give 300, cut to
  // 255. In the last case 600 raw bytes decode to only 200 units, so all of them survive. CDATA is
  // unwrapped only when it stands alone apart from blanks, and references inside it stay as they
  // are.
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

TEST(DeclaredCodePage, NamesTheSingleByteCodePagesOfTheDeclaration) {
  // The declaration is matched whatever its case, with either quote and blanks around '=', even
  // after a UTF-8 mark and a line break; 0 comes back for UTF-8, for an unknown name, and for an
  // encoding that is not in a closed declaration at the start.
  const std::pair<const char*, int> cases[] = {
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><kml/>", 1252},
      {"\xEF\xBB\xBF\r\n<?XML version='1.0' encoding = 'windows-1252' ?>", 1252},
      {"<?xml version=\"1.0\" encoding=\"latin1\"?>", 1252},
      {"<?xml version=\"1.0\" encoding=\"iso-8859-15\"?>", 28605},
      {"<?xml version=\"1.0\" encoding=\"CP1250\"?>", 1250},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0},
      {"<?xml version=\"1.0\"?><name encoding=\"ISO-8859-1\">", 0},  // not in the declaration
      {"<kml><?xml encoding=\"ISO-8859-1\"?>", 0},                      // not at the start
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1", 0},             // never closed
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", 0},
  };
  for (const auto& [text, code_page] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DeclaredCodePage(text), code_page);
  }
}

TEST(XmlTextAsUtf8, ConvertsOnlyADeclaredSingleByteFile) {
  std::string storage;
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><name>Caf\xE9 \x80</name>";
  // Only the text after the declaration changes; the declaration itself is kept, encoding
  // attribute included.
  EXPECT_EQ(XmlTextAsUtf8(latin, storage), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><name>Caf\xC3\xA9 \xE2\x82\xAC</name>");
  const std::string utf8 = "<?xml version=\"1.0\"?><name>Caf\xC3\xA9</name>";
  // A UTF-8 file comes back as a view of the input's own bytes rather than a copy, which the equal
  // data pointers confirm.
  EXPECT_EQ(XmlTextAsUtf8(utf8, storage).data(), utf8.data());
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// The index answers every search within its stretch as a scan of the bytes does,
// whatever the case of the tag and wherever the search starts or ends.
TEST(XmlTagIndex, FindsWhatTheByteScanFinds) {
  // Mixed-case tags, a "<b" inside a name's text and a namespaced element give the index every
  // awkward match that FindTag could make.
  const std::string data =
      "x<WPT lat=\"1\" lon=\"2\"><name>A<b</name><cmt>1</cmt><CMT>2</cmt><Desc>\xC3\xA9</desc>"
      "<gpxx:Address><gpxx:City>C</gpxx:City></gpxx:Address></wpt><wpt>";
  XmlTagIndex index;
  // Indexing starts at 1 and stops at the first "</wpt>", returning its position.
  const std::size_t stop = index.IndexUntil(data, 1, "</wpt>");
  ASSERT_EQ(stop, data.find("</wpt>"));
  // Adding the 6 characters of "</wpt>" makes the stretch cover the closing tag itself.
  const std::size_t stretch_end = stop + 6;
  for (std::string_view tag : {"<name>", "</name>", "<cmt>", "</cmt>", "<desc>", "<gpxx:city", "</wpt>", "<b", "<"}) {
    // Every pair of start and end inside the stretch is compared, the end included, so empty and
    // cut-off ranges are checked too.
    for (std::size_t from = 1; from <= stretch_end; ++from) {
      for (std::size_t end = from; end <= stretch_end; ++end) {
        ASSERT_EQ(index.Find(data, from, end, tag), FindTag(data, from, end, tag))
            << tag << " from " << from << " end " << end;
      }
    }
  }
  // From the end of the stretch only "<wpt>" remains, with no closing tag, so indexing further
  // reports kNotFound.
  EXPECT_EQ(index.IndexUntil(data, stretch_end, "</wpt>"), kNotFound);
}

}  // namespace
}  // namespace quill
