#include "core/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace quill {
namespace {

// Sizes around the page and huge-page boundaries: every byte is usable and a
// huge block starts on a 2 MiB boundary.
TEST(LargeMemory, BlocksOfAnySizeAreWholeAndAligned) {
  for (std::size_t bytes : {std::size_t{1}, std::size_t{4095}, std::size_t{1} << 20, (std::size_t{2} << 20) - 1,
                            std::size_t{2} << 20, (std::size_t{2} << 20) + 1, std::size_t{7777777}}) {
    auto* p = static_cast<std::uint8_t*>(AllocateLargeMemory(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    std::memset(p, 0xA5, bytes);
    EXPECT_EQ(p[bytes - 1], 0xA5);
    if (bytes >= (std::size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % (std::size_t{2} << 20), 0u);
    }
    FreeLargeMemory(p, bytes);
  }
}

TEST(LargeMemory, VectorGrowsAcrossTheThresholdKeepingItsValues) {
  LargeVector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 1000000; ++i) values.push_back(i);
  for (std::uint32_t i = 0; i < 1000000; i += 9973) ASSERT_EQ(values[i], i);
}

}  // namespace
}  // namespace quill
