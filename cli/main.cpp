// quillmap-cli: the headless side of Quillmap on the same format code.
#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: quillmap-cli COMMAND [OPTIONS] ARGS\n"
    "\n"
    "commands:\n"
    "  dump FILE                 the rows of FILE, one per line, tab-separated\n"
    "  info FILE                 kind, row count, compact flag and mark of FILE\n"
    "  convert [OPTIONS] IN OUT  read IN as Open does and write OUT as Save As does\n"
    "  batch [OPTIONS] FOLDER    convert every POI file of FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::fprintf(stderr, "quillmap-cli: unknown command '%s'\n%s", argv[1], kUsage);
  return 2;
}
