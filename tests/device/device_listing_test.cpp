// Device folder pages read into file lists.
#include "device/device_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/string_ids.h"
#include "core/text.h"

namespace quill {
namespace {

// Builds one table row of a POI folder page: a link whose text is the file name, then a date cell
// and a size cell.
std::string PoiLink(const std::string& text) {
  return "<tr><td><a href=\"/personal/pois/" + text + "\">" + text + "</a></td><td>12/01/2024 10:00</td>"
         "<td>1.5 KB</td></tr>\n";
}

// Lists the entry names of one list in stored order, converted to UTF-8 for comparison.
std::vector<std::string> Names(const DeviceListing& listing, int list) {
  std::vector<std::string> names;
  for (const DeviceFileEntry& entry : listing.list(list)) names.push_back(Utf16ToUtf8(entry.name));
  return names;
}

TEST(DeviceListingTest, RefusedBodiesGiveTheListingFailureAndNoEntries) {
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"empty", ""},
      {"shorter than five bytes", "<a>"},
      {"error page", "Error: no such folder" + PoiLink("a.ov2")},
      {"error in any case", "eRRor" + PoiLink("a.ov2")},
  };
  // An empty body, one under five bytes, or any body holding "error" in any case is refused whole,
  // even when valid links follow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceListing listing;
    EXPECT_EQ(ParseDeviceListing(c.body, DeviceMode::kPoiFiles, 0, listing), msg::kDeviceListingFailed);
    // All five lists must stay empty after a refusal.
    for (int list = 0; list < 5; ++list) EXPECT_TRUE(listing.list(list).empty());
  }
}

TEST(DeviceListingTest, PoiFilesGoToTheListOfTheirExtensionInReversePageOrder) {
  DeviceListing listing;
  const std::string page = "<html><table>" + PoiLink("a.ov2") + PoiLink("a.bmp") + PoiLink("b.OV2") +
                           PoiLink("a.ogg") + PoiLink("c.rpf") + PoiLink("c.vif") + PoiLink("notes.txt") +
                           PoiLink("noextension") + PoiLink("dot.") + "</table></html>";
  // Each extension goes to its own list: 0 .ov2, 1 .bmp, 2 .ogg, 3 .rpf, 4 .vif. Extensions match
  // in any case, and names with another, empty or missing extension are skipped.
  ASSERT_EQ(ParseDeviceListing(page, DeviceMode::kPoiFiles, 0, listing), 0);
  // b.OV2 comes after a.ov2 on the page, so the reversed order puts "b" first.
  EXPECT_EQ(Names(listing, 0), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Names(listing, 1), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Names(listing, 2), (std::vector<std::string>{"a"}));
  EXPECT_EQ(Names(listing, 3), (std::vector<std::string>{"c"}));
  EXPECT_EQ(Names(listing, 4), (std::vector<std::string>{"c"}));
  // Contains ignores the case of the name but looks in one list only.
  EXPECT_TRUE(listing.Contains(0, u"A"));
  EXPECT_TRUE(listing.Contains(0, u"B"));
  EXPECT_FALSE(listing.Contains(1, u"b"));
}

TEST(DeviceListingTest, LinkTextsOfOddShapeAreSkippedOrCleaned) {
  // 251 characters plus ".ov2" make a link text of 255 characters; 252 make 256, which is over the
  // limit.
  const std::string name255(251, 'n');
  const std::string name256(252, 'n');
  const struct {
    const char* name;
    std::string page;
    std::vector<std::string> ov2;
  } cases[] = {
      {"255 characters are listed", PoiLink(name255 + ".ov2"), {name255}},
      {"256 characters are skipped", PoiLink(name256 + ".ov2"), {}},
      {"spaces around the name are trimmed", "<a href=\"/personal/pois/x\">  Radares  .ov2</a>", {"Radares"}},
      {"folder key matched without case", "<a href=\"/Personal/POIS/x\">Caps.ov2</a>", {"Caps"}},
      {"a name that is only its extension", PoiLink(".ov2"), {}},
      {"link of another folder", "<a href=\"/personal/other/x\">x.ov2</a>", {}},
      {"the page ends inside a link", PoiLink("a.ov2") + "<a href=\"/personal/pois/b.ov2\">b.ov2", {"a"}},
      {"the page ends before the link text", PoiLink("a.ov2") + "<a href=\"/personal/pois/b.ov2", {"a"}},
      {"UTF-8 names", PoiLink("Caf\xC3\xA9.ov2"), {"Caf\xC3\xA9"}},
  };
  // The name comes from the link text, while the href only has to carry the folder key, matched in
  // any case. A link cut off by the end of the page is dropped, earlier rows are kept, and parsing
  // still succeeds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceListing listing;
    ASSERT_EQ(ParseDeviceListing("<html>" + c.page, DeviceMode::kPoiFiles, 0, listing), 0);
    EXPECT_EQ(Names(listing, 0), c.ov2);
  }
}

TEST(DeviceListingTest, CapturesOfEachDeviceKind) {
  const struct {
    const char* name;
    int kind;
    std::string page;
    std::vector<std::string> captures;
  } cases[] = {
      {"dump device links carry the folder; latest is not a capture", kDeviceKindDumps,
       "<a href=\"/dumps/a.bmp\">/dumps/a.bmp</a><a href=\"/dumps/latest.bmp\">/dumps/LATEST.bmp</a>"
       "<a href=\"/dumps/b.png\">/dumps/b.png</a>",
       {"a"}},
      // Without the folder in the link text nothing of the name may be cut away.
      {"dump device link text without the folder", kDeviceKindDumps, "<a href=\"/dumps/ab.bmp\">ab.bmp</a>", {"ab"}},
      {"short text at the page end", kDeviceKindDumps, "<html><a href=\"/dumps/x\">x.bmp</a>", {"x"}},
      {"screendump device lists png only", kDeviceKindScreendump,
       "<a href=\"/personal/screendump/s1.png\">s1.png</a><a href=\"/personal/screendump/s2.bmp\">s2.bmp</a>"
       "<a href=\"/personal/screendump/latest.png\">latest.png</a>",
       {"latest", "s1"}},
  };
  // On a dump device the link text carries /dumps/, which is cut away. Only .bmp counts there, and
  // latest is left out in any case. A screendump device lists .png only, keeps latest, and returns
  // names in reverse page order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceListing listing;
    ASSERT_EQ(ParseDeviceListing(c.page, DeviceMode::kCaptures, c.kind, listing), 0);
    EXPECT_EQ(Names(listing, kDeviceCaptureList), c.captures);
    // Captures go only to kDeviceCaptureList; the POI list 0 stays empty.
    EXPECT_TRUE(listing.list(0).empty());
  }
}

TEST(DeviceListingTest, RowCellsAreTheFirstTwoTextCellsOfTheLinksOwnRow) {
  const std::string page =
      "<table><tr><td><a href=\"/personal/pois/a.ov2\">a.ov2</a></td><td><img></td><td> 01/02/2024 &amp; 10:00 </td>"
      "<td>2 MB</td></tr>"
      "<tr><td><a href=\"/personal/pois/b.ov2\">b.ov2</a></td><td>" + std::string(64, 'd') + "</td><td>900</td></tr>"
      "<tr><td><a href=\"/personal/pois/c.ov2\">c.ov2</a></td></tr>"
      "<tr><td><a href=\"/personal/pois/d.bmp\">d.bmp</a></td><td>yesterday</td><td>" + std::string(32, '9') +
      "</td></tr></table>";
  DeviceListing listing;
  // The date and size are the first two cells after the link that hold text. Markup-only cells are
  // skipped, entities are decoded and spaces trimmed. A 64-character date and a 32-character size
  // are dropped, and c's empty row does not borrow d's cells.
  ASSERT_EQ(ParseDeviceListing(page, DeviceMode::kPoiFiles, 0, listing), 0);
  const struct {
    const char* name;
    int list;
    std::u16string file;
    std::u16string date;
    std::u16string size;
  } cases[] = {
      {"markup cells skipped, entities decoded, cleaned", 0, u"a", u"01/02/2024 & 10:00", u"2 MB"},
      {"a date of 64 characters is dropped, the size kept", 0, u"b", u"", u"900"},
      // The next row's cells belong to the next file.
      {"a row without cells", 0, u"c", u"", u""},
      {"a size of 32 characters is dropped", 1, u"d", u"yesterday", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DeviceFileEntry* entry = listing.Find(c.list, c.file);
    ASSERT_NE(entry, nullptr);
    DeviceRowCells cells = ReadDeviceRowCells(listing, *entry);
    EXPECT_EQ(cells.date, c.date);
    EXPECT_EQ(cells.size, c.size);
  }
}

}  // namespace
}  // namespace quill
