/*
 * Runs ConvertFolder over a ScratchFolder, with a ScriptedPrompter answering its questions and a
 * RecordingStatus collecting status texts and pressing Esc on cue. Tests then check the files in
 * the folder, the BatchResult's end and count, and the ids, arguments and icons of what was asked.
 * The request's flag picks the direction: true converts other formats into OV2, false converts OV2
 * files into the BatchTargets entry at the given index.
 */
#include "device/batch_conversion.h"

#include <gtest/gtest.h>

#include "support/file_type_printer.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

// Reported at the end with the converted count as its text argument; the overwrite dialog is asked
// for each existing target.
constexpr int kMsgConverted = 14557;
constexpr int kOverwriteDialog = 6005;

// One placemark, so a round trip can be checked by its name and longitude.
const char kKml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
    "<Placemark><name>Uno</name><Point><coordinates>-3.70379,40.41678,0</coordinates></Point></Placemark>\n"
    "</Document></kml>\n";

class BatchConversionTest : public ::testing::Test {
 protected:
  BatchResult Run(bool to_ov2, int target_index) {
    // The folder is the scratch folder itself, given as UTF-16 text.
    BatchRequest request{dir.U(""), to_ov2, target_index};
    return ConvertFolder(request, display, options, prompter, status);
  }

  ScratchFolder dir;
  DisplaySettings display;
  FileOptions options;
  ScriptedPrompter prompter;
  RecordingStatus status;
};

TEST_F(BatchConversionTest, ForeignFilesToOv2) {
  WriteBytes(dir / "a.kml", kKml);
  WriteBytes(dir / "b.TXT", "Dos\t40.1\t-3.2\r\n");
  WriteBytes(dir / "c.ov2", "untouched");
  WriteBytes(dir / "e.csv", "");        // no rows: no file, not counted
  WriteBytes(dir / "f.text", "x\t1\t2");  // not a three-letter source
  std::filesystem::create_directory(dir / "g.kml");
  display.dms_format = true;  // files are converted in decimal degrees all the same

  // Only a.kml and b.TXT convert: the extension test ignores case, c.ov2 is already OV2, e.csv has
  // no rows, f.text does not have a three-letter extension, and g.kml is a folder.
  BatchResult result = Run(true, 0);
  EXPECT_EQ(result.end, BatchEnd::Finished);
  EXPECT_EQ(result.converted, 2);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.kml", "a.ov2", "b.TXT", "b.ov2", "c.ov2", "e.csv",
                                                   "f.text", "g.kml"}));
  EXPECT_EQ(ReadBytes(dir / "c.ov2"), "untouched");
  // The converted count comes as text in an information box, not as a number.
  ASSERT_EQ(prompter.ids(), std::vector<int>{kMsgConverted});
  EXPECT_EQ(prompter.asked[0].arg, u"2");
  EXPECT_EQ(prompter.asked[0].icon, MessageIcon::Information);
  EXPECT_EQ(status.texts.front(), u" Convertir ficheros...");

  // The converted files read back as what the sources held.
  prompter.asked.clear();
  std::filesystem::remove(dir / "a.kml");
  Run(false, 0);  // back to KML: a.ov2 -> a.kml, b.ov2 -> b.kml; c.ov2 is not OV2
  std::string kml = ReadBytes(dir / "a.kml");
  EXPECT_NE(kml.find("Uno"), std::string::npos);
  EXPECT_NE(kml.find("-3.70379"), std::string::npos);
  EXPECT_NE(ReadBytes(dir / "b.kml").find("Dos"), std::string::npos);
  // The damaged c.ov2 is named in its own message, yet the run goes on and converts the other two.
  EXPECT_EQ(prompter.ids(), (std::vector<int>{14224, }));  // c.ov2 is damaged
  EXPECT_EQ(prompter.asked[0].arg, u"c.ov2");
}

TEST_F(BatchConversionTest, OverwriteAnswers) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    const char* overwritten;  // per file a, b, c: '1' replaced, '0' kept
    int converted;
    BatchEnd end;
  } cases[] = {
      {"yes, no, yes", {Answer::Yes, Answer::No, Answer::Yes}, "101", 2, BatchEnd::Finished},
      {"yes to all at the first", {Answer::YesToAll}, "111", 3, BatchEnd::Finished},
      {"no to all at the first", {Answer::NoToAll}, "000", 0, BatchEnd::Finished},
      {"no, then yes to all", {Answer::No, Answer::YesToAll}, "011", 2, BatchEnd::Finished},
      {"cancel ends the run", {Answer::Yes, Answer::Cancel}, "100", 1, BatchEnd::Cancelled},
  };
  // Each case writes fresh sources and stale "old" targets, so every file of a, b, c needs a
  // question until an all-answer ends the asking. E.g. "no, then yes to all": a kept, b and c
  // replaced without a third question, 2 converted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"a", "b", "c"}) {
      WriteBytes(dir / (std::string(name) + ".ov2"), Ov2Of({std::string("POI ") + name}));
      WriteBytes(dir / (std::string(name) + ".csv"), "old");
    }
    prompter.asked.clear();
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    // Target index 3 is CSV in the Unicode encoding.
    BatchResult result = Run(false, 3);  // csv (Unicode)
    EXPECT_EQ(result.converted, c.converted);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(prompter.count(kOverwriteDialog), static_cast<int>(c.answers.size()));
    EXPECT_EQ(prompter.asked[0].buttons, Buttons::YesNoAllCancel);
    EXPECT_EQ(prompter.asked[0].arg, dir.U("a.csv"));
    EXPECT_EQ(prompter.asked.back().id, kMsgConverted);
    // At most three files convert, so the count is one digit.
    EXPECT_EQ(prompter.asked.back().arg, std::u16string(1, char16_t(u'0' + c.converted)));
    for (int i = 0; i < 3; ++i) {
      std::string csv = ReadBytes(dir / (std::string(1, char('a' + i)) + ".csv"));
      EXPECT_EQ(csv != "old", c.overwritten[i] == '1') << "file " << char('a' + i);
      // Unicode text starts with its byte-order mark.
      if (csv != "old") {
        // The Unicode target starts with the little-endian mark FF FE.
        EXPECT_EQ(csv.substr(0, 2), "\xFF\xFE");
      }
    }
  }
}

TEST_F(BatchConversionTest, EscBetweenFilesReportsWhatWasConverted) {
  for (const char* name : {"a", "b", "c"}) WriteBytes(dir / (std::string(name) + ".ov2"), Ov2Of({"POI"}));
  // Esc during the first file lets that file finish, then stops the run before the next.
  status.esc_at = {1};  // pressed while the first file was converted
  BatchResult result = Run(false, 1);
  EXPECT_EQ(result.end, BatchEnd::Stopped);
  EXPECT_EQ(result.converted, 1);
  // Only a.gpx is written; target index 1 gives the gpx extension.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.gpx", "a.ov2", "b.ov2", "c.ov2"}));
  EXPECT_EQ(prompter.asked.back().arg, u"1");
}

TEST_F(BatchConversionTest, ATargetThatCannotBeCreatedNamesItsFullPath) {
  WriteBytes(dir / "a.kml", kKml);
  // The target links into a folder that is gone (a card taken out, say).
  std::filesystem::create_symlink(dir / "gone" / "a.ov2", dir / "a.ov2");
  prompter.answers = {Answer::Yes};
  BatchResult result = Run(true, 0);
  EXPECT_EQ(result.end, BatchEnd::Failed);
  EXPECT_EQ(result.converted, 0);
  ASSERT_EQ(prompter.ids(), (std::vector<int>{kOverwriteDialog, 14220}));
  // The failure message names the full target path as a warning and ends the run as Failed.
  EXPECT_EQ(prompter.asked[1].arg, dir.U("a.ov2"));
  EXPECT_EQ(prompter.asked[1].icon, MessageIcon::Warning);
}

TEST_F(BatchConversionTest, UnlistableFolderEndsWithTheListingError) {
  // A folder that does not exist cannot be listed, so the run fails with only the listing message
  // asked.
  BatchRequest request{dir.U("missing"), true, 0};
  BatchResult result = ConvertFolder(request, display, options, prompter, status);
  EXPECT_EQ(result.end, BatchEnd::Failed);
  EXPECT_EQ(prompter.ids(), std::vector<int>{14442});
}

TEST_F(BatchConversionTest, TargetsAndSources) {
  ASSERT_EQ(BatchTargets().size(), 14u);
  EXPECT_EQ(BatchTargets()[13].save_type, (FileType{FileFormat::TabText, TextEncoding::Utf8, true}));
  EXPECT_EQ(BatchTargets()[13].extension, u"txt");
  EXPECT_EQ(BatchSourceType(u"x.GPI"), FileType{FileFormat::Gpi});
  EXPECT_EQ(BatchSourceType(u"x.txt"), FileType{FileFormat::TabText});
  // OV2 is never a source, since it is what the forward run produces; unknown and four-letter
  // extensions are not sources either.
  EXPECT_EQ(BatchSourceType(u"x.ov2"), std::nullopt);
  EXPECT_EQ(BatchSourceType(u"x.dat"), std::nullopt);
  EXPECT_EQ(BatchSourceType(u"x.kmlx"), std::nullopt);
}

TEST(BatchConversion, BatchTargetsAreTheWrittenFormatsInEachEncoding) {
  const auto targets = BatchTargets();
  // BatchTargets has exactly kBatchTargetCount entries, and the index a request carries picks from
  // it.
  ASSERT_EQ(targets.size(), static_cast<std::size_t>(kBatchTargetCount));
  EXPECT_EQ(targets[0].save_type, FileType{FileFormat::Kml});
  EXPECT_EQ(targets[3].extension, u"csv");
  EXPECT_EQ(targets[3].save_type, (FileType{FileFormat::Csv, TextEncoding::Unicode, true}));
  EXPECT_EQ(targets[13].extension, u"txt");
  EXPECT_EQ(targets[13].save_type, (FileType{FileFormat::TabText, TextEncoding::Utf8, true}));
}

}  // namespace
}  // namespace quill
