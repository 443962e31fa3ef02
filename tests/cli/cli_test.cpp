// quillmap-cli as a script uses it: the commands, their output and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/scripted_platform.h"

namespace quill {
namespace {

using namespace quill::testing;

// Runs the tool with no extra environment. Its output files go in the same scratch folder as the
// test's data.
class CliTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::string& args) { return RunCli("", args, dir.path()); }
  // Quotes a path in the scratch folder for the shell. P("") names the folder itself, which the
  // batch tests use.
  std::string P(const std::string& name) { return "'" + (dir / name).string() + "'"; }

  ScratchFolder dir;
};

// Each dump line is name, longitude, latitude and two empty fields, separated by tabs. Converting
// to every type and dumping the result must give the same lines back.
TEST_F(CliTest, ConvertDumpAndInfoOnEveryType) {
  WriteBytes(dir / "a.ov2", Ov2Of({"Uno", "Dos"}));
  const std::string rows = "Uno\t1.00000\t40.00000\t\t\nDos\t1.01000\t40.01000\t\t\n";
  CliRun dump = Cli("dump " + P("a.ov2"));
  EXPECT_EQ(dump.code, 0) << dump.err;
  EXPECT_EQ(dump.out, rows);

  // Output types as Save As decides them, and back.
  for (const char* name : {"b.csv", "b.kml", "b.gpx", "b.asc", "b.poi", "b.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Cli("convert --encoding utf8 " + P("a.ov2") + " " + P(name)).code, 0);
    EXPECT_EQ(Cli("dump " + P(name)).out, rows);
  }
  // --encoding utf8 makes the CSV start with the UTF-8 byte order mark.
  EXPECT_EQ(ReadBytes(dir / "b.csv").substr(0, 3), "\xEF\xBB\xBF");
  // With --mark, asking for c.gpi writes c.ov2 instead and no .gpi file at all. info then reports
  // that file's mark as "program".
  EXPECT_EQ(Cli("convert --mark " + P("b.kml") + " " + P("c.gpi")).code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "c.ov2"));
  EXPECT_FALSE(std::filesystem::exists(dir / "c.gpi"));
  EXPECT_EQ(Cli("info " + P("c.ov2")).out, "kind: 0\nrows: 2\ncompact: 0\nmark: program\n");

  // A phonebook keeps only rows with a phone: none here.
  EXPECT_EQ(Cli("convert --phonebook " + P("a.ov2") + " " + P("p.txt")).code, 0);
  // The phonebook file is created but left empty.
  EXPECT_EQ(ReadBytes(dir / "p.txt"), "");
}

// A three-byte file that is not valid OV2 makes dump exit 1 with nothing on standard output.
// Standard error gets the message, a blank line and the file name.
TEST_F(CliTest, FailuresGoToStandardErrorAndLeaveNoOutput) {
  WriteBytes(dir / "bad.ov2", std::string("\x02\x05\x00", 3));
  CliRun dump = Cli("dump " + P("bad.ov2"));
  EXPECT_EQ(dump.code, 1);
  EXPECT_EQ(dump.out, "");
  EXPECT_EQ(dump.err, "El contenido del archivo es incorrecto\n\nbad.ov2\n");
  CliRun convert = Cli("convert " + P("bad.ov2") + " " + P("out.kml"));
  EXPECT_EQ(convert.code, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.kml"));
  // A convert with no target, or an unknown command, is a usage error and exits 2.
  EXPECT_EQ(Cli("convert " + P("a.ov2")).code, 2);
  EXPECT_EQ(Cli("frobnicate x").code, 2);
}

// Without --overwrite the existing a.csv is kept, so only b is converted (count 1). --encoding
// unicode gives b.csv the FF FE byte order mark.
TEST_F(CliTest, BatchAnswersTheOverwriteQuestion) {
  WriteBytes(dir / "a.ov2", Ov2Of({"Uno"}));
  WriteBytes(dir / "b.ov2", Ov2Of({"Dos"}));
  WriteBytes(dir / "a.csv", "old");
  CliRun run = Cli("batch --to csv --encoding unicode " + P(""));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Convertidos 1 ficheros\n");
  EXPECT_EQ(ReadBytes(dir / "a.csv"), "old");
  EXPECT_EQ(ReadBytes(dir / "b.csv").substr(0, 2), "\xFF\xFE");

  // With --overwrite both files are converted.
  run = Cli("batch --overwrite --to csv " + P(""));
  EXPECT_EQ(run.out, "Convertidos 2 ficheros\n");
  EXPECT_NE(ReadBytes(dir / "a.csv"), "old");

  // Once the OV2 files are removed, --to-ov2 turns the two CSV files back into OV2.
  std::filesystem::remove(dir / "a.ov2");
  std::filesystem::remove(dir / "b.ov2");
  run = Cli("batch --to-ov2 " + P(""));
  EXPECT_EQ(run.out, "Convertidos 2 ficheros\n");
  EXPECT_EQ(Cli("dump " + P("b.ov2")).out, "Dos\t1.00000\t40.00000\t\t\n");
  // batch with no target type is a usage error.
  EXPECT_EQ(Cli("batch " + P("")).code, 2);
}

// The four waypoints: Bar, Café Central 0.01° north, Bar Luis 0.001° north, and "cafe central" a
// whole degree north.
TEST_F(CliTest, CheckListsEveryGroupInPassOrder) {
  WriteBytes(dir / "c.gpx",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\">\n"
             "<wpt lat=\"40.00000\" lon=\"-3.00000\"><name>Bar</name></wpt>\n"
             "<wpt lat=\"40.01000\" lon=\"-3.00000\"><name>Caf\u00e9 Central</name></wpt>\n"
             "<wpt lat=\"40.00100\" lon=\"-3.00000\"><name>Bar Luis</name></wpt>\n"
             "<wpt lat=\"41.00000\" lon=\"-3.00000\"><name>cafe central</name></wpt>\n"
             "</gpx>\n");
  // Lines are pass, group, row (counted from 1), name and distance in metres, with "base" on the
  // row the group is measured from. Within 2 km, group 1 is Bar with Café Central (1113) and Bar
  // Luis (111). Group 2 is Café Central with Bar Luis (1001). The row a degree away appears in no
  // group. The similar pass groups Bar with Bar Luis only.
  CliRun all = Cli("check --near 2 --unit km --similar " + P("c.gpx"));
  EXPECT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.out,
            "near\t1\t1\tBar\tbase\nnear\t1\t2\tCaf\u00e9 Central\t1113\nnear\t1\t3\tBar Luis\t111\n"
            "near\t2\t2\tCaf\u00e9 Central\tbase\nnear\t2\t3\tBar Luis\t1001\n"
            "similar\t1\t1\tBar\t\nsimilar\t1\t3\tBar Luis\t\n");
  // The completion message goes to standard error even when the check succeeds.
  EXPECT_EQ(all.err, "Termine de comprobar los datos de POI\n");

  // 1000 ft is 304 m: Bar and Bar Luis only.
  CliRun feet = Cli("check --near 1000 --unit ft " + P("c.gpx"));
  EXPECT_EQ(feet.out, "near\t1\t1\tBar\tbase\nnear\t1\t3\tBar Luis\t111\n");

  // A distance that is not one number exits 1, with only the message on standard error.
  CliRun bad = Cli("check --near '1 5' " + P("c.gpx"));
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "El formato de n\u00famero de la distancia es erroneo\n");

  CliRun help = Cli("check --help");
  EXPECT_EQ(help.code, 0);
  // The help text names the output columns.
  EXPECT_NE(help.out.find("PASS GROUP ROW NAME DISTANCE"), std::string::npos);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Reuses CliTest's scratch folder and Cli helper for the help and man page checks.
class CliHelpTest : public CliTest {};

// Each verb's help must start with its usage line, and the general help must list the verb
// indented by two spaces. The man page must have a .B entry for the verb.
TEST_F(CliHelpTest, EveryCommandHasItsUsageAndTheManPageTheSameOptions) {
  const std::string man = Cli("--man").out;
  for (const std::string verb : {"dump", "info", "convert", "batch", "check"}) {
    SCOPED_TRACE(verb);
    const CliRun help = Cli(verb + " --help");
    EXPECT_EQ(help.code, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: quillmap-cli " + verb + " ", 0), 0u) << help.out;
    EXPECT_NE(Cli("--help").out.find("  " + verb + " "), std::string::npos);
    EXPECT_NE(man.find(".B quillmap\\-cli " + verb), std::string::npos);
    // Every option the usage names is described in the man page (roff writes "-" as "\-").
    for (std::size_t at = help.out.find("\n  --"); at != std::string::npos; at = help.out.find("\n  --", at + 1)) {
      // `at` points at the newline, so at + 3 skips it and the two spaces, and the option runs to
      // the next space. For example, "\n  --encoding NAME" yields "--encoding".
      std::string option = help.out.substr(at + 3, help.out.find(' ', at + 3) - at - 3);
      std::string roff;
      // For example, "--encoding" becomes "\-\-encoding".
      for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
      EXPECT_NE(man.find(".B " + roff), std::string::npos) << option;
    }
  }
  // --help after an unknown command still fails with exit code 2, and running with no arguments
  // exits 2 as well.
  const CliRun unknown = Cli("frobnicate --help");
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
  EXPECT_EQ(Cli("").code, 2);
}

}  // namespace
}  // namespace quill
