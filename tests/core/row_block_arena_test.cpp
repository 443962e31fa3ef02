#include "core/row_block_arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/poi_table.h"

namespace quill {
namespace {

// Enough rows of this name to fill several chunks.
constexpr int kRows = 150000;

std::u16string NameOf(int i) {
  std::u16string name = u"Gasolinera ";
  for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
  return name;
}

void FillTable(PoiTable& t, int rows) {
  for (int i = 0; i < rows; ++i) {
    const int row = t.InsertRow(kAppendRow);
    t.SetCell(row, kColName, NameOf(i));
    t.SetCell(row, kColLng, u"-3.70379");
    if (i % 3 == 0) t.SetCell(row, kColComment, u"Ωmega");  // widens the row as it is built
  }
}

// On a fresh thread, so the first block starts a chunk of its own.
TEST(RowBlockArena, OnlyTheNewestBlockResizesInPlace) {
  std::thread([] {
    std::uint8_t* a = AllocateRowBlock(10);
    ASSERT_NE(a, nullptr);
    std::memcpy(a, "0123456789", 10);
    ASSERT_TRUE(ResizeRowBlock(a, 10, 30));
    EXPECT_EQ(std::memcmp(a, "0123456789", 10), 0);
    a[29] = 'z';
    std::uint8_t* b = AllocateRowBlock(5);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(IsNewestRowBlock(a, 30));
    EXPECT_FALSE(ResizeRowBlock(a, 30, 40));
    EXPECT_TRUE(ResizeRowBlock(b, 5, 2));
    EXPECT_FALSE(ResizeRowBlock(b, 2, kRowBlockChunkBytes));
    EXPECT_EQ(AllocateRowBlock(kRowBlockChunkBytes), nullptr);  // the caller takes the heap
    FreeRowBlock(b, 2);
    FreeRowBlock(a, 30);
  }).join();
}

// Rows built on a worker thread are inserted and dropped on this one; every chunk
// they used goes back once the rows and the worker are gone.
TEST(RowBlockArena, RowsBuiltOnAnotherThreadAreFreedHere) {
  const std::size_t chunks_before = RowBlockChunkCount();
  std::vector<RowCells> built;
  std::thread worker([&] {
    PoiTable scratch;
    FillTable(scratch, kRows);
    for (int i = 0; i < kRows; ++i) built.push_back(scratch.ExtractRow(0));
  });
  worker.join();
  EXPECT_GE(RowBlockChunkCount(), chunks_before + 2);
  {
    PoiTable t;
    for (RowCells& cells : built) t.InsertRow(kAppendRow, std::move(cells));
    built.clear();
    ASSERT_EQ(t.RowCount(), kRows);
    for (int i = 0; i < kRows; i += 997) {
      ASSERT_EQ(t.GetCell(i, kColName), NameOf(i));
      ASSERT_EQ(t.GetCell(i, kColComment), i % 3 == 0 ? u"Ωmega" : u"");
    }
  }
  EXPECT_EQ(RowBlockChunkCount(), chunks_before);
}

// Deleted rows held as RowCells (as the undo journal holds them) keep their chunks;
// dropping them gives the chunks back. Editing every row once moves the rows out
// of the arena, so the old chunks go back too.
TEST(RowBlockArena, ChunksGoBackWhenTheirRowsAreDroppedOrEdited) {
  const std::size_t chunks_before = RowBlockChunkCount();
  PoiTable t;
  FillTable(t, kRows);
  const std::size_t filled = RowBlockChunkCount();
  ASSERT_GE(filled, chunks_before + 3);
  std::vector<RowCells> deleted;
  for (int i = 0; i < kRows; ++i) deleted.push_back(t.ExtractRow(0));
  EXPECT_EQ(RowBlockChunkCount(), filled);
  EXPECT_EQ(deleted[kRows - 1].Cell(kColName), NameOf(kRows - 1));
  deleted.clear();
  EXPECT_LE(RowBlockChunkCount(), chunks_before + 1);  // at most the chunk being cut from

  FillTable(t, kRows);
  for (int i = 0; i < kRows; ++i) t.SetCell(i, kColLat, u"40.41678");
  EXPECT_LE(RowBlockChunkCount(), chunks_before + 1);
  for (int i = 0; i < kRows; i += 997) {
    ASSERT_EQ(t.GetCell(i, kColName), NameOf(i));
    ASSERT_EQ(t.GetCell(i, kColLat), u"40.41678");
  }
}

}  // namespace
}  // namespace quill
