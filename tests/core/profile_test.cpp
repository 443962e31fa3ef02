/*
 * Tests Profile, which parses INI text and edits it in place. Lookups ignore the case of sections
 * and keys and the blanks around them, and strip quotes from values. Integers are read with
 * prefixes and 32-bit wrap-around. An edit touches only the lines it concerns, and deletion
 * removes keys and whole sections. File saving goes through EditProfileFile and
 * ReplaceFileContent, and SettingsFilePath picks the file from environment variables.
 */
#include "core/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/file_replacement.h"
#include "core/settings_path.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

TEST(ProfileTest, LookupIgnoresCaseAndBlanksAndStripsQuotes) {
  // Mixes CRLF and LF endings, a comment before any section, blanks inside the brackets and around
  // key names, and non-ASCII section and key names.
  Profile p = Profile::FromText(
      "; leading comment\r\n"
      "[ Options ]\r\n"
      "  Show Toolbar = 5 \r\n"
      "Name=\"  quoted  \"\n"
      "Single='x'\n"
      "Empty=\n"
      "[ÁREA]\n"
      "Clé=ñ\n");
  EXPECT_EQ(p.Find(u"options", u"SHOW TOOLBAR"), u"5");
  EXPECT_EQ(p.Find(u"Options", u"Name"), u"  quoted  ");
  EXPECT_EQ(p.Find(u"Options", u"Single"), u"x");
  EXPECT_EQ(p.Find(u"Options", u"Empty"), u"");
  EXPECT_EQ(p.Find(u"Options", u"Missing"), std::nullopt);
  // Case folding applies beyond ASCII: "área" finds [ÁREA] and "CLÉ" finds Clé.
  EXPECT_EQ(p.Find(u"área", u"CLÉ"), u"ñ");
  EXPECT_EQ(p.GetString(u"Nope", u"Key", u"fallback"), u"fallback");
  // The last argument caps the result at 4 code units, cutting "  quoted  " to "  qu".
  EXPECT_EQ(p.GetString(u"Options", u"Name", u"", 4), u"  qu");
  EXPECT_EQ(p.GetInt(u"Options", u"Empty", 9), 9);  // empty counts as missing for numbers
  EXPECT_TRUE(p.HasSection(u"OPTIONS"));
  // Keys come back spelled and ordered as in the file.
  EXPECT_EQ(p.Keys(u"options"), (std::vector<std::u16string>{u"Show Toolbar", u"Name", u"Single", u"Empty"}));
}

// Accepts leading blanks, a sign and 0x, 0b or 0o prefixes (0o17 = 15). Digits stop at the first
// non-digit, and no digits gives 0. Values wrap to 32 bits, so 4294967295 reads -1 and 4294967296
// reads 0. A leading zero alone stays decimal.
TEST(ProfileTest, IntegersReadAsTheWindowsProfileFunctionsDo) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 12},         {"  -3", -3},        {"+7", 7},          {"0x1F", 31},
      {"0b101", 5},       {"0o17", 8 + 7},     {"12abc", 12},      {"abc", 0},
      {"4294967295", -1}, {"4294967296", 0},   {"-0x10", -16},     {"08", 8},
  };
  for (const Case& c : cases) {
    Profile p = Profile::FromText(std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(p.GetInt(u"S", u"K", 99), c.expected) << c.text;
  }
}

TEST(ProfileTest, WritesKeepTheRestOfTheFileByteForByte) {
  const std::string original =
      "\xEF\xBB\xBF; my settings\r\n"
      "[Options]\r\n"
      "Show Toolbar = 1 ; note\r\n"
      "odd line without equals\r\n"
      "\r\n"
      "[Unknown]\r\n"
      "keep=this  \r\n"
      "\r\n"
      "[Window]\n"
      "; only a comment\n"
      "\n"
      "[Last]\n"
      "x=1";  // no final line break
  Profile p = Profile::FromText(original);
  // Untouched text comes back byte for byte, including the BOM, the CRLF endings and the missing
  // final line break.
  EXPECT_EQ(p.Text(), original);
  // The rewritten line keeps the key's spelling from the file, but loses the blanks and the
  // trailing comment and ends in "\n" even in a CRLF section.
  p.WriteString(u"options", u"show toolbar", u"0");  // rewritten in place, name as in the file
  p.WriteString(u"Options", u"New Key", u"v");       // after the last key of the section
  p.WriteString(u"Window", u"Left", u"10");          // after the comment, before the blank
  p.WriteString(u"Last", u"y", u"2");                // the last line gains its line break
  // The new section is appended after a blank line, and the line break inside the value becomes a
  // space.
  p.WriteString(u"Brand New", u"k", u"line\nbreak"); // appended section, no line split
  EXPECT_EQ(p.Text(),
            "\xEF\xBB\xBF; my settings\r\n"
            "[Options]\r\n"
            "Show Toolbar=0\n"
            "New Key=v\n"
            "odd line without equals\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "keep=this  \r\n"
            "\r\n"
            "[Window]\n"
            "; only a comment\n"
            "Left=10\n"
            "\n"
            "[Last]\n"
            "x=1\n"
            "y=2\n"
            "\n"
            "[Brand New]\n"
            "k=line break\n");
  EXPECT_TRUE(p.changed());
}

TEST(ProfileTest, RewritingTheSameValueChangesNothing) {
  Profile p = Profile::FromText("[A]\nk=1\n");
  // Sections and keys match regardless of case and the value is equal, so nothing is marked as
  // changed.
  p.WriteString(u"a", u"K", u"1");
  EXPECT_FALSE(p.changed());
}

TEST(ProfileTest, DeletesKeysAndWholeSections) {
  Profile p = Profile::FromText("[A]\nk=1\nj=2\n[B]\n; c\nz=3\n\n[C]\nq=4\n");
  p.DeleteKey(u"a", u"K");
  p.DeleteSection(u"b");
  p.DeleteKey(u"Missing", u"x");
  // Deleting [B] also removes its comment, its key and the blank line before [C]. Deleting a key
  // of a missing section leaves the text unchanged.
  EXPECT_EQ(p.Text(), "[A]\nj=2\n[C]\nq=4\n");
}

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp creates a unique folder for each run.
    char tmpl[] = "/tmp/quill_profile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

TEST_F(ProfileFileTest, SaveCreatesTheFolderAndReplacesThroughALink) {
  fs::path file = dir_ / "sub" / "quillmap.ini";
  // The "sub" folder does not exist yet, and saving creates it; the ü is stored as UTF-8.
  ASSERT_TRUE(EditProfileFile(file, [](Profile& p) { p.WriteString(u"S", u"K", u"ü"); }));
  EXPECT_EQ(Read(file), "[S]\nK=ü\n");
  fs::path link = dir_ / "link.ini";
  fs::create_symlink(file, link);
  // Writing through the symbolic link changes the file it points to and leaves the link itself a
  // link.
  ASSERT_TRUE(EditProfileFile(link, [](Profile& p) { p.WriteString(u"S", u"K", u"2"); }));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(file), "[S]\nK=2\n");
  // Nothing but the file and the link is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "sub"), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, AFailedReplaceLeavesNoTemporaryFile) {
  // A folder in the file's place makes the final rename fail.
  fs::path target = dir_ / "quillmap.ini";
  // Both calls are expected to fail and leave the folder untouched, with nothing else in dir_.
  fs::create_directories(target / "inside");
  EXPECT_FALSE(ReplaceFileContent(target, "[S]\nK=2\n"));
  EXPECT_FALSE(EditProfileFile(target, [](Profile& p) { p.WriteString(u"S", u"K", u"2"); }));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(SettingsPathTest, EnvironmentChoosesTheFile) {
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  // setenv affects the whole test process, so the three variables are saved here and restored at
  // the end.
  const char* old_ini = getenv("QUILLMAP_INI");
  std::string saved_ini = old_ini ? old_ini : "";
  const char* old_xdg = getenv("XDG_CONFIG_HOME");
  std::string saved_xdg = old_xdg ? old_xdg : "";
  const char* old_home = getenv("HOME");
  std::string saved_home = old_home ? old_home : "";

  set("QUILLMAP_INI", nullptr);
  set("HOME", "/home/ana");
  set("XDG_CONFIG_HOME", "/cfg");
  // QUILLMAP_INI wins over everything. Otherwise an absolute XDG_CONFIG_HOME is used, and failing
  // that HOME/.config.
  EXPECT_EQ(SettingsFilePath(), fs::path("/cfg/quillmap/quillmap.ini"));
  set("XDG_CONFIG_HOME", "relative");  // only absolute folders count
  EXPECT_EQ(SettingsFilePath(), fs::path("/home/ana/.config/quillmap/quillmap.ini"));
  set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(SettingsFilePath(), fs::path("/home/ana/.config/quillmap/quillmap.ini"));
  set("QUILLMAP_INI", "/tmp/other.ini");
  EXPECT_EQ(SettingsFilePath(), fs::path("/tmp/other.ini"));

  set("QUILLMAP_INI", old_ini ? saved_ini.c_str() : nullptr);
  set("XDG_CONFIG_HOME", old_xdg ? saved_xdg.c_str() : nullptr);
  set("HOME", old_home ? saved_home.c_str() : nullptr);
}

}  // namespace
}  // namespace quill
