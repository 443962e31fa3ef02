// Which folder the open-favourites browser may confirm.
#include "device/favourite_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;
namespace fs = std::filesystem;

// Each case gets its own numbered subfolder. FindMapSettings must find only a regular file lying
// directly in the folder, and must report its name in the case it has on disk. A FIFO, a folder of
// that name, or the file one level down all give nothing.
TEST(FavouriteFolderTest, OnlyARegularFileOfThatNameCanBeConfirmed) {
  ScratchFolder scratch;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::optional<std::string> found;
  } cases[] = {
      {"regular file", [](const fs::path& d) { std::ofstream(d / "MapSettings.cfg") << "x"; }, "MapSettings.cfg"},
      {"name in another case", [](const fs::path& d) { std::ofstream(d / "MAPSETTINGS.CFG") << "x"; },
       "MAPSETTINGS.CFG"},
      {"a FIFO would hang the read", [](const fs::path& d) { ::mkfifo((d / "MapSettings.cfg").c_str(), 0600); },
       std::nullopt},
      {"a folder of that name", [](const fs::path& d) { fs::create_directory(d / "MapSettings.cfg"); }, std::nullopt},
      {"drive root whose map folder is elsewhere",
       [](const fs::path& d) {
         fs::create_directory(d / "Spain");
         std::ofstream(d / "Spain" / "MapSettings.cfg") << "x";
       },
       std::nullopt},
  };
  int n = 0;
  for (const Case& c : cases) {
    const fs::path folder = scratch / std::to_string(n++);
    fs::create_directory(folder);
    c.make(folder);
    auto found = FindMapSettings(folder);
    EXPECT_EQ(found.has_value(), c.found.has_value()) << c.what;
    if (found && c.found) {
      EXPECT_EQ(found->filename().string(), *c.found) << c.what;
    }
  }
  // A folder that does not exist gives nothing rather than an error.
  EXPECT_FALSE(FindMapSettings(scratch / "absent"));
}

TEST(FavouriteFolderTest, StatusPathHasOneSlashAfterARoot) {
  // After the root "/", no second slash is added.
  EXPECT_EQ(MapSettingsPathText(u"/media/NAV"), u"/media/NAV/MapSettings.cfg");
  EXPECT_EQ(MapSettingsPathText(u"/"), u"/MapSettings.cfg");
}

}  // namespace
}  // namespace quill
