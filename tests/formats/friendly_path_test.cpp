/*
 * Checks that CurrentUserFolders takes the desktop and documents folders from user-dirs.dirs under
 * XDG_CONFIG_HOME, expanding $HOME and dropping trailing slashes. It also checks that, without
 * that file, the two folders fall back to Desktop and Documents under home, and that FriendlyPath
 * replaces a known folder with its display name.
 */
#include "formats/friendly_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quill {
namespace {

// The desktop and documents folders come from user-dirs.dirs, with $HOME expanded.
TEST(FriendlyPath, UserFoldersFromXdgFile) {
  std::filesystem::path config = std::filesystem::temp_directory_path() / "quill_friendly_path_test";
  std::filesystem::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                           << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                           << "XDG_DOCUMENTS_DIR=\"/data/docs/\"\n";
  // Other tests of this program see the environment as it was.
  struct Restore {
    // The old values are captured before any setenv, and the destructor puts them back when the
    // test's scope ends.
    std::string home = getenv("HOME") ? getenv("HOME") : "";
    std::string config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    ~Restore() {
      setenv("HOME", home.c_str(), 1);
      if (config.empty()) unsetenv("XDG_CONFIG_HOME");
      else setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
  } restore;
  setenv("HOME", "/home/eva/", 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Same-named variables are removed so only the file can supply these folders.
  unsetenv("XDG_DESKTOP_DIR");
  unsetenv("XDG_DOCUMENTS_DIR");
  UserFolders folders = CurrentUserFolders();
  // The trailing slash of "/home/eva/" is dropped, so expanding "$HOME/Schreibtisch" gives a
  // single separator.
  EXPECT_EQ(folders.home, u"/home/eva");
  EXPECT_EQ(folders.desktop, u"/home/eva/Schreibtisch");
  EXPECT_EQ(folders.documents, u"/data/docs");
  EXPECT_EQ(FriendlyPath(u"/data/docs/a.ov2", folders), u"Mis Documentos/a.ov2");
  // A path equal to a known folder becomes the display name alone.
  EXPECT_EQ(FriendlyPath(u"/home/eva/Schreibtisch", folders), u"Escritorio");

  // With the file gone, both folders fall back to fixed names under home.
  std::filesystem::remove(config / "user-dirs.dirs");
  folders = CurrentUserFolders();
  EXPECT_EQ(folders.desktop, u"/home/eva/Desktop");
  EXPECT_EQ(folders.documents, u"/home/eva/Documents");
  std::filesystem::remove_all(config);
}

}  // namespace
}  // namespace quill
