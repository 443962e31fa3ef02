// Renaming a device folder's entries between escaped and readable names.
#include "device/name_translation_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "core/string_ids.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;
namespace fs = std::filesystem;

// The fixture provides a device folder under scratch, helpers to make files and list names, and a
// RecordingStatus that Run passes to TranslateFolderNames.
class NameTranslationFolderTest : public ::testing::Test {
 protected:
  NameTranslationFolderTest() { fs::create_directories(device()); }
  fs::path device() const { return scratch / "device"; }

  void Make(const std::string& name, const std::string& content = "x") {
    std::ofstream(device() / name) << content;
  }
  std::set<std::string> Names(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
  NameTranslationResult Run(NameDirection direction) { return TranslateFolderNames(device(), direction, status); }

  ScratchFolder scratch;
  RecordingStatus status;
};

// Going by the expectations, .ov2 and .BMP files and folders ending in "_Images" take part, unless
// the folder begins with a dot. Latin text such as "café" stays as it is. A .txt file, a name
// without an extension and "中Photos" are left alone, for three renames in all.
TEST_F(NameTranslationFolderTest, DeviceNamesBecomeEscapesAndOnlyEntriesThatTakePartMove) {
  Make("plain café.ov2");
  Make("中.ov2");
  Make("€.BMP");
  Make("中.txt");
  Make("中");
  fs::create_directories(device() / "中_Images");
  fs::create_directories(device() / "中Photos");
  fs::create_directories(device() / ".中_Images");

  const NameTranslationResult result = Run(NameDirection::kToEscapedNames);
  EXPECT_EQ(result.message_id, msg::kTranslatedCount);
  EXPECT_EQ(result.message_arg, u"3");
  EXPECT_EQ(result.renamed, 3);
  EXPECT_EQ(Names(device()), (std::set<std::string>{"plain café.ov2", "}J+O.ov2", "}BJO.BMP", "中.txt", "中",
                                                    "}J+O_Images", "中Photos", ".中_Images"}));
}

TEST_F(NameTranslationFolderTest, EachEntryIsTranslatedOnceEvenWhenItsNewNameCouldBeAgain) {
  // "}544" is the escape of "}" itself: one pass gives "}J+O.ov2", a second would give "中.ov2".
  Make("}544J+O.ov2");
  Make("}5LT.ogg");
  // Each entry is renamed once per run, so a decoded name is never decoded again. The .ogg file
  // also takes part in this direction.
  const NameTranslationResult result = Run(NameDirection::kToReadableNames);
  EXPECT_EQ(result.renamed, 2);
  EXPECT_EQ(Names(device()), (std::set<std::string>{"}J+O.ov2", "Ā.ogg"}));
}

// The escaped target already exists. The run stops with kNameAlreadyExists, whose argument is the
// full target path, and neither file is replaced or moved.
TEST_F(NameTranslationFolderTest, ExistingTargetStopsTheRunAndIsNeverReplaced) {
  Make("}J+O.ov2", "old");
  Make("中.ov2", "new");
  const NameTranslationResult result = Run(NameDirection::kToEscapedNames);
  EXPECT_EQ(result.message_id, msg::kNameAlreadyExists);
  EXPECT_EQ(result.message_arg, Utf8ToUtf16((device() / "}J+O.ov2").string()));
  EXPECT_EQ(result.renamed, 0);
  std::ifstream kept(device() / "}J+O.ov2");
  std::string content;
  kept >> content;
  EXPECT_EQ(content, "old");
  EXPECT_TRUE(fs::exists(device() / "中.ov2"));
}

TEST_F(NameTranslationFolderTest, EscapedSlashesStayTextAndTheFileStaysInItsFolder) {
  // "}527" decodes to "." and "}528" would be "/": the name must not climb out.
  Make("}527}527}528evil.ov2");
  // Decoded separators stay part of the name, so nothing appears next to device and the single
  // entry contains no "/".
  Run(NameDirection::kToReadableNames);
  EXPECT_EQ(Names(scratch.path()), (std::set<std::string>{"device"}));
  const auto names = Names(device());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names.begin()->find('/'), std::string::npos);
  EXPECT_TRUE(names.begin()->ends_with("evil.ov2"));
}

TEST_F(NameTranslationFolderTest, ReadOnlyFileStaysReadOnlyAndEscStopsBetweenEntries) {
  Make("中.ov2");
  ::chmod((device() / "中.ov2").c_str(), 0444);
  EXPECT_EQ(Run(NameDirection::kToEscapedNames).renamed, 1);
  struct stat st {};
  ASSERT_EQ(::stat((device() / "}J+O.ov2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  Make("€.ov2");
  // esc_at is set to the status object's current esc_tests value, and the run then stops before
  // renaming the new file, reporting a count of 0.
  status.esc_at = {status.esc_tests};
  const NameTranslationResult stopped = Run(NameDirection::kToEscapedNames);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.message_id, msg::kTranslatedCount);
  EXPECT_EQ(stopped.message_arg, u"0");
  EXPECT_TRUE(fs::exists(device() / "€.ov2"));
}

// A folder that cannot be listed reports kBadDiskStructure.
TEST_F(NameTranslationFolderTest, MissingFolderIsAListingError) {
  const NameTranslationResult result = TranslateFolderNames(scratch / "absent", NameDirection::kToEscapedNames, status);
  EXPECT_EQ(result.message_id, msg::kBadDiskStructure);
}

}  // namespace
}  // namespace quill
