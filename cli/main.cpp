// quillmap-cli: the headless side of Quillmap on the same format code.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace quill::cli {

namespace {
const char kUsage[] =
    "usage: quillmap-cli COMMAND [OPTIONS] ARGS\n"
    "\n"
    "commands:\n"
    "  dump FILE                 the rows of FILE, one per line, tab-separated\n"
    "  info FILE                 kind, row count, compact flag and mark of FILE\n"
    "  convert [--plain|--optimise] [--mark] [--settings FILE] IN OUT\n"
    "                            read IN as Open does and write OUT as Save As does\n";
}  // namespace

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace quill::cli

int main(int argc, char** argv) {
  using namespace quill::cli;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    Usage();
    return 0;
  }
  const Args args(argv + 2, argv + argc);
  if (command == "dump") return RunDump(args);
  if (command == "info") return RunInfo(args);
  if (command == "convert") return RunConvert(args);
  std::fprintf(stderr, "quillmap-cli: unknown command '%s'\n", command.c_str());
  return Usage();
}
