/*
 * Tests PrivateTempFile and WriteEarthHandoff. PrivateTempFile gives each object a unique name
 * with a prefix and extension inside a folder it creates with mode 0700; Write returns 0 on
 * success, a rewrite keeps the same name, and the file is gone once the object is destroyed. A
 * folder others can reach makes Write fail with msg::kSaveFailed. WriteEarthHandoff writes KML
 * placemarks for the selected rows, or for every row except a temporary base point, into such a
 * file.
 */
#include "online/map_temp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/string_ids.h"
#include "editing/editing_fixture.h"
#include "online/map_earth_handoff.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using testing::AddRows;
using testing::Cells;
using testing::ReadBytes;
using testing::ScratchFolder;

// Two objects in one folder get different names of the form "page-" and a suffix ending in
// ".html"; once both leave scope the folder is empty, so each removed its own file.
TEST(PrivateTempFileTest, UniqueNameInAPrivateFolderGoneWithTheObject) {
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch / "private";
  std::filesystem::path first_path;
  {
    PrivateTempFile first("page", ".html", folder);
    PrivateTempFile second("page", ".html", folder);
    ASSERT_EQ(first.Write("one"), 0);
    ASSERT_EQ(second.Write("two"), 0);
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(first.path().parent_path(), folder);
    EXPECT_EQ(first.path().extension(), ".html");
    EXPECT_EQ(first.path().filename().string().rfind("page-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // a second write keeps the name and replaces the content
    first_path = first.path();
    ASSERT_EQ(first.Write("again"), 0);
    EXPECT_EQ(first.path(), first_path);
    EXPECT_EQ(ReadBytes(first_path), "again");
    EXPECT_EQ(ReadBytes(second.path()), "two");
  }
  EXPECT_FALSE(std::filesystem::exists(first_path));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A folder open to everyone is refused: Write returns msg::kSaveFailed and nothing is created in
// it.
TEST(PrivateTempFileTest, FolderOthersCanReachIsRefused) {
  ScratchFolder scratch;
  const std::filesystem::path folder = scratch / "open";
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  PrivateTempFile file("page", ".html", folder);
  EXPECT_EQ(file.Write("x"), msg::kSaveFailed);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// With a temporary base point in row 0, nothing selected gives Uno and Dos only, and selecting row
// 2 gives Dos alone; the reported placemark count matches the names present.
TEST(EarthHandoffTest, SelectionOrEveryRowButAnInsertedBasePoint) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      {"nothing selected", {}, {"Uno", "Dos"}, {"Base"}},
      {"one selected", {2}, {"Dos"}, {"Base", "Uno"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    Document doc;
    AddRows(doc, {Cells{u"Base", u"1.00000", u"2.00000", u"", u""}, Cells{u"Uno", u"3.00000", u"4.00000", u"", u""},
                  Cells{u"Dos", u"5.00000", u"6.00000", u"", u""}});
    doc.base_is_temporary = true;
    doc.table.SelectAll(false);
    for (int row : c.selected) doc.table.SetSelected(row, true);
    PrivateTempFile file("earth", ".kml", scratch / "private");
    // Starts at -1 so the check shows whether WriteEarthHandoff wrote the count.
    int placemarks = -1;
    ASSERT_EQ(WriteEarthHandoff(doc, file, nullptr, &placemarks), 0);
    EXPECT_EQ(placemarks, static_cast<int>(c.present.size()));
    const std::string kml = ReadBytes(file.path());
    for (const char* name : c.present) EXPECT_NE(kml.find(std::string("<name>") + name), std::string::npos) << name;
    for (const char* name : c.absent) EXPECT_EQ(kml.find(std::string("<name>") + name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace quill
