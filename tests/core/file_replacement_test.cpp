/*
 * Checks that FileReplacement builds the new content in a temporary file next to the target and
 * leaves the target as it was until Commit. Each test runs in a fresh folder whose target file
 * holds "old". A replacement dropped without Commit must remove its temporary file, which the
 * tests detect by counting the folder's entries.
 */
#include "core/file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes apart, and remove_all
    // clears leftovers from an earlier run.
    dir_ = fs::temp_directory_path() / ("quill_replace_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = dir_ / "pois.ov2";
    std::ofstream(target_) << "old";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Content() const {
    std::ifstream in(target_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // A count above one after a test means a temporary file was left behind.
  std::size_t FilesInFolder() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }

  fs::path dir_, target_;
};

// Small pieces gathered and pieces bigger than the gathering buffer, interleaved,
// arrive in order.
TEST_F(FileReplacementTest, CommitWritesEveryPieceInOrder) {
  std::string expected;
  {
    FileReplacement file(target_);
    for (int i = 0; i < 5; ++i) {
      std::string small(100 + i, static_cast<char>('a' + i));
      // 3 << 19 is 1,572,864 bytes. Adding i makes every piece a different length, so a lost or
      // reordered piece changes the content.
      std::string big((std::size_t{3} << 19) + i, static_cast<char>('A' + i));
      ASSERT_TRUE(file.Write(small.data(), small.size()));
      ASSERT_TRUE(file.Write(big.data(), big.size()));
      expected += small + big;
    }
    EXPECT_EQ(Content(), "old");  // the target is untouched until the commit
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_EQ(Content(), expected);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileReplacementTest, DroppedWithoutCommitLeavesTheTargetAndNoTemporaryFile) {
  {
    FileReplacement file(target_);
    ASSERT_TRUE(file.Write("new", 3));
    // While the replacement is open, the folder holds both the target and its temporary file.
    EXPECT_EQ(FilesInFolder(), 2u);
  }
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileReplacementTest, MissingFolderFailsTheWriteAndTheCommit) {
  // No temporary file can be made in a missing folder, so every write and the commit fail, and the
  // folder is not created.
  FileReplacement file(dir_ / "gone" / "pois.ov2");
  EXPECT_FALSE(file.Write("new", 3));
  EXPECT_FALSE(file.Write("new", 3));
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

// Committing with nothing written still replaces the target, leaving it empty.
TEST_F(FileReplacementTest, EmptyContentStillReplacesTheFile) {
  FileReplacement file(target_);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Content(), "");
}

}  // namespace
}  // namespace quill
