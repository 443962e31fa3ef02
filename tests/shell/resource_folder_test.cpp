/*
 * Checks that ResourceFolderFor finds share/quillmap beside the program's folder, with or without
 * a trailing slash. It returns an empty path when no such folder exists.
 */
#include "shell/resource_folder.h"

#include <gtest/gtest.h>

#include "support/scripted_platform.h"

namespace quill {
namespace {

TEST(ResourceFolderTest, FoundBesideTheProgramsFolderOnly) {
  testing::ScratchFolder root;
  std::filesystem::create_directories(root / "usr/bin");
  std::filesystem::create_directories(root / "usr/share/quillmap/toolbar");
  std::filesystem::create_directories(root / "build/app");
  // The result is compared with the canonical path.
  EXPECT_EQ(ResourceFolderFor(root / "usr/bin"), std::filesystem::canonical(root / "usr/share/quillmap"));
  EXPECT_EQ(ResourceFolderFor(root / "usr/bin/"), std::filesystem::canonical(root / "usr/share/quillmap"));
  EXPECT_TRUE(ResourceFolderFor(root / "build/app").empty());
}

}  // namespace
}  // namespace quill
