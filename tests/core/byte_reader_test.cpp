#include "core/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quill {
namespace {

constexpr std::array<std::uint8_t, 7> kBytes{0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x80};

TEST(ByteReader, ReadsLittleEndianInOrder) {
  ByteReader r(kBytes);
  EXPECT_EQ(r.U8(), 0x01);
  EXPECT_EQ(r.Le16(), 0x0302);
  EXPECT_EQ(r.Le32s(), static_cast<std::int32_t>(0x80FFFE04u));  // the top bit gives a negative number
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
}

// Each read runs from `at`; a read that needs more than what remains gives 0 or an
// empty span and leaves the reader failed for every later read.
struct BoundsCase {
  const char* what;
  std::size_t at;
  int width;  // 1, 2, 3 or 4 bytes, or 0 for Take(take)
  std::size_t take;
  std::uint32_t value;
  bool ok;
};

std::uint32_t ReadOne(ByteReader& r, const BoundsCase& c) {
  switch (c.width) {
    case 1: return r.U8();
    case 2: return r.Le16();
    case 3: return r.Le24();
    case 4: return r.Le32();
    default: return static_cast<std::uint32_t>(r.Take(c.take).size());
  }
}

TEST(ByteReader, ReadsPastTheEndGiveZeroAndFail) {
  const BoundsCase cases[] = {
      {"last two bytes", 5, 2, 0, 0x80FF, true},
      {"16-bit across the end", 6, 2, 0, 0, false},
      {"32-bit ending exactly at the end", 3, 4, 0, 0x80FFFE04, true},
      {"32-bit one byte short", 4, 4, 0, 0, false},
      {"24-bit at the end", 4, 3, 0, 0x80FFFE, true},
      {"byte at the end", 7, 1, 0, 0, false},
      {"start beyond the end", 9, 1, 0, 0, false},
      {"take what remains", 2, 0, 5, 5, true},
      {"take one too many", 2, 0, 6, 0, false},
      {"take a huge count", 1, 0, static_cast<std::size_t>(-1), 0, false},
      {"take nothing at the end", 7, 0, 0, 0, true},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ByteReader r(kBytes, c.at);
    EXPECT_EQ(ReadOne(r, c), c.value);
    EXPECT_EQ(r.ok(), c.ok);
    if (!c.ok) {
      // A failed reader stays failed, even for a read that would fit the start.
      ByteReader again(kBytes, c.at);
      ReadOne(again, c);
      again.Skip(0);
      EXPECT_EQ(again.U8(), 0u);
      EXPECT_FALSE(again.ok());
    }
  }
}

TEST(ByteReader, TakeGivesTheBytesAndMovesOn) {
  ByteReader r(kBytes, 1);
  ByteSpan two = r.Take(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], 0x02);
  EXPECT_EQ(two[1], 0x03);
  EXPECT_EQ(r.position(), 3u);
  EXPECT_EQ(r.Le16(), 0xFE04);
}

TEST(ByteReader, FixedPlaceReadsOutsideTheSpanGiveZero) {
  std::vector<std::uint8_t> bytes{0x34, 0x12, 0x78, 0x56};
  EXPECT_EQ(Le16At(bytes, 0), 0x1234);
  EXPECT_EQ(Le32At(bytes, 0), 0x56781234u);
  EXPECT_EQ(Le16At(bytes, 3), 0);
  EXPECT_EQ(Le32At(bytes, 1), 0u);
}

}  // namespace
}  // namespace quill
