// Cabinets unpacked in memory: contents, member names and the caps on what comes in.
#include "device/ephemeris_cabinet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cabinet_maker.h"

namespace quill {
namespace {

using test::CabinetEntry;
using test::MakeCabinet;

// Fills size bytes with i*13 + seed + i/97, truncated to char. The i/97 term grows by 2 or 3
// across any 256 bytes, so two bytes 256 apart always differ and misplaced block data shows. With
// seed 1, byte 0 is 1 and byte 97 is 1263, kept as 239.
std::string Pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + seed + i / 97);
  return bytes;
}

TEST(EphemerisCabinetTest, UnpacksEveryMemberWithItsBytes) {
  struct Case {
    const char* what;
    std::vector<CabinetEntry> entries;
  };
  const Case cases[] = {
      {"one small file", {{"lto.dat", "ephemeris"}}},
      {"file spanning three data blocks", {{"lto.dat", Pattern(70000, 1)}}},
      {"member ending inside a block shared with the next",
       {{"packedephemeris.ee", Pattern(40000, 2)}, {"ee_meta.txt", "2026-12-12"}}},
      {"empty member", {{"ee_meta.txt", ""}, {"lto.dat", "x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Members come back in stored order with their names and exact bytes. This holds for a file
    // spread over several blocks, one sharing a block with the next member, and an empty one.
    const CabinetContents contents = UnpackCabinet(MakeCabinet(c.entries));
    ASSERT_TRUE(contents.ok()) << static_cast<int>(contents.error);
    ASSERT_EQ(contents.members.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(contents.members[i].name, c.entries[i].name);
      EXPECT_EQ(contents.members[i].bytes, c.entries[i].bytes);
    }
  }
}

TEST(EphemerisCabinetTest, MemberNamesAreReducedToPlainFileNames) {
  const struct {
    const char* stored;
    const char* plain;
  } cases[] = {
      {"lto.dat", "lto.dat"},       {"..\\evil", "evil"},       {"../../etc/passwd", "passwd"},
      {"a\\b/c.txt", "c.txt"},      {"..", ""},                 {".", ""},
      {"ephem\\", ""},              {"bad\x01name", ""},        {"", ""},
      {"...", "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainMemberName(c.stored), c.plain) << c.stored;

  // UnpackCabinet applies the same reduction to the names it returns.
  const CabinetContents contents = UnpackCabinet(MakeCabinet({{"..\\evil", "payload"}, {"lto.dat", "x"}}));
  ASSERT_TRUE(contents.ok());
  EXPECT_EQ(contents.members[0].name, "evil");
}

TEST(EphemerisCabinetTest, RefusesWhatIsNotASoundCabinet) {
  std::string many_members;
  {
    std::vector<CabinetEntry> entries;
    // <= makes kCabinetMemberLimit + 1 members, one over the limit.
    for (std::size_t i = 0; i <= kCabinetMemberLimit; ++i) entries.push_back({"f" + std::to_string(i), "x"});
    many_members = MakeCabinet(entries);
  }
  // a member that claims more than the cap, with hardly any data behind it
  std::string huge_claim = MakeCabinet({{"lto.dat", "abc"}});
  const std::size_t length_at = 44;  // first CFFILE's length field
  // Setting the top byte of the little-endian length makes the member claim over two billion
  // bytes.
  huge_claim[length_at + 3] = '\x7f';
  const std::string whole = MakeCabinet({{"lto.dat", Pattern(5000, 3)}});

  const struct {
    const char* what;
    std::string bytes;
    CabinetError error;
  } cases[] = {
      {"html page", "<html><body>Not found</body></html>", CabinetError::kNotCabinet},
      {"empty", "", CabinetError::kNotCabinet},
      {"signature only", "MSCF", CabinetError::kDamaged},
      {"cut in its data", whole.substr(0, whole.size() - 100), CabinetError::kDamaged},
      {"no members", MakeCabinet({}), CabinetError::kDamaged},
      {"too many members", many_members, CabinetError::kTooLarge},
      {"claims too many bytes", huge_claim, CabinetError::kTooLarge},
      {"two members on one name", MakeCabinet({{"a\\LTO.DAT", "1"}, {"lto.dat", "2"}}), CabinetError::kBadMember},
      {"member without a name", MakeCabinet({{"dir\\", "1"}}), CabinetError::kBadMember},
  };
  // Bytes without the MSCF signature are kNotCabinet, and a signature with cut, broken or empty
  // contents is kDamaged. Counts or sizes over the caps are kTooLarge. Names that reduce to
  // nothing, or that collide when case is ignored, are kBadMember.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CabinetContents contents = UnpackCabinet(c.bytes);
    EXPECT_EQ(contents.error, c.error);
    // No members are returned on any error, not even ones read before the fault.
    EXPECT_TRUE(contents.members.empty());
  }
}

}  // namespace
}  // namespace quill
