// quillmap-cli: the headless side of Quillmap on the same file road as the editor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_session.h"
#include "cli/cli_usage.h"
#include "cli/cli_verbs.h"
#include "core/document.h"
#include "core/platform.h"
#include "core/progress.h"
#include "core/settings.h"
#include "core/string_table.h"
#include "core/text.h"
#include "cli/check_listing.h"
#include "editing/check_options.h"
#include "device/batch_conversion.h"
#include "formats/file_dispatch.h"
#include "formats/file_types.h"
#include "formats/ov2_mark.h"

namespace quill {
namespace {

// The whole dump is built in memory and written to standard output in one call.
int Dump(const Options& o) {
  if (o.args.size() != 1) return Usage("dump takes one file");
  Session s(o);
  if (!s.Open(o.args[0])) return 1;
  std::string out;
  for (int r = 0; r < s.doc.table.RowCount(); ++r) {
    for (int c = 0; c < kDataColumnCount; ++c) {
      if (c) out += '\t';
      out += Utf8(s.doc.table.GetCell(r, c));
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  Finish(0);
}

int Info(const Options& o) {
  if (o.args.size() != 1) return Usage("info takes one file");
  Session s(o);
  if (!s.Open(o.args[0])) return 1;
  const char* marks[] = {"none", "program", "camera", "other"};
  std::printf("kind: %d\nrows: %d\ncompact: %d\nmark: %s\n", static_cast<int>(s.doc.kind), s.doc.table.RowCount(),
              s.doc.compact_records ? 1 : 0, marks[static_cast<int>(KindOfMark(s.doc.mark_record))]);
  Finish(0);
}

int Convert(const Options& o) {
  if (o.args.size() != 2) return Usage("convert takes an input and an output file");
  Session s(o);
  if (!s.Open(o.args[0])) return 1;
  Finish(s.SaveAs(o.args[1], o) ? 0 : 1);
}


int Batch(const Options& o) {
  if (o.args.size() != 1) return Usage("batch takes one folder");
  // Exactly one of --to-ov2 and --to must be given: the test is true when both or neither are.
  if (o.to_ov2 == !o.to.empty()) return Usage("batch needs --to-ov2 or --to FORMAT");
  BatchRequest request;
  request.folder = Utf8ToUtf16(o.args[0]);
  request.to_ov2 = o.to_ov2;
  if (!o.to_ov2) {
    // The target of that extension in the chosen encoding (formats without one have a single target).
    const std::u16string extension = Utf8ToUtf16(o.to);
    const std::span<const BatchTarget> targets = BatchTargets();
    int target = -1;
    // The first target with the extension is taken, and a later one whose encoding matches
    // --encoding replaces it; with two csv targets where only the second matches, the second is
    // chosen, and with no match the first stays.
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (targets[i].extension != extension) continue;
      if (target < 0 || targets[i].save_type.encoding == o.encoding) target = static_cast<int>(i);
    }
    if (target < 0) return Usage("--to takes kml, gpx, csv, asc, poi or txt");
    request.target_index = target;
  }
  Session s(o);
  // Notices from the batch run go to standard output.
  s.prompter.notices = stdout;
  BatchResult result = ConvertFolder(request, s.doc.display, s.options, s.prompter, NullStatusSink());
  return result.end == BatchEnd::Failed ? 1 : 0;
}

int Check(const Options& o) {
  if (o.args.size() != 1) return Usage("check takes one file");
  CheckPoisOptions check;
  check.empty_coordinates = o.check_empty;
  check.similar_names = o.check_similar;
  check.near_distances = o.near.has_value();
  // Naming no check runs all three; --near alone enables only the distance check.
  if (!check.empty_coordinates && !check.similar_names && !check.near_distances)
    check.empty_coordinates = check.similar_names = check.near_distances = true;
  if (o.near) {
    std::optional<std::uint32_t> number = ParseDistanceNumber(Utf8ToUtf16(*o.near));
    if (!number) {
      std::fprintf(stderr, "%s\n", Utf8(LoadText(msg::kBadDistance)).c_str());
      return 1;
    }
    check.number = *number;
    // km and mi count as the large units; any other unit counts as small.
    check.large_unit = o.unit == "km" || o.unit == "mi";
    check.threshold = ThresholdMetres(*number, check.large_unit, o.unit == "km" || o.unit == "m");
  }
  Session s(o);
  if (!s.Open(o.args[0])) return 1;
  // Checks that the file's kind or row count rules out are switched off once the file is open.
  ApplyAvailability(AvailableChecks(s.doc.kind, s.doc.table.RowCount()), check);
  ListCheckGroups(s.doc, check, stdout);
  // The groups go to standard output and the closing notice to standard error, so piped output
  // holds only the groups.
  std::fprintf(stderr, "%s\n", Utf8(LoadText(msg::kCheckFinished)).c_str());
  Finish(0);
}

}  // namespace
}  // namespace quill

int main(int argc, char** argv) {
  using namespace quill;
  auto is_help = [](const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; };
  // With no command the overview goes to standard error with exit 2; asked for with --help or -h
  // it goes to standard output with exit 0.
  if (argc < 2 || is_help(argv[1])) {
    std::fputs(cli::OverviewUsage().c_str(), argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  // The man page is made from the help texts at build time.
  if (std::strcmp(argv[1], "--man") == 0) {
    std::fputs(cli::ManPage(QUILL_VERSION).c_str(), stdout);
    return 0;
  }
  const std::string usage = cli::CommandUsage(argv[1]);
  // CommandUsage is empty only for an unknown command, so it doubles as the check of the command
  // name.
  if (usage.empty()) {
    std::fprintf(stderr, "quillmap-cli: unknown command '%s'\n%s", argv[1], cli::OverviewUsage().c_str());
    return 2;
  }
  // A --help or -h anywhere after the command is honoured before options are parsed, so it works
  // even beside bad options.
  for (int i = 2; i < argc; ++i) {
    if (!is_help(argv[i])) continue;
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  Options options;
  // ParseOptions gives a problem text on failure and null on success.
  if (const char* problem = ParseOptions(argc, argv, options)) return Usage(problem);
  const std::string_view command = argv[1];
  // Commands that live in their own files (cli/*_verbs.cpp) are listed in cli/cli_verbs.h.
  for (const CliVerb& verb : CliVerbs())
    if (command == verb.name) return verb.run(options);
  // A command that passed the usage check but matches none of these is run as batch.
  if (command == "dump") return Dump(options);
  if (command == "info") return Info(options);
  if (command == "convert") return Convert(options);
  if (command == "check") return Check(options);
  return Batch(options);
}
