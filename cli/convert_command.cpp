// quillmap-cli convert [--plain|--optimise] [--mark] [--settings FILE] IN OUT
#include <cstdio>
#include <optional>

#include "cli/cli_files.h"
#include "cli/commands.h"

namespace quill::cli {

// Flags and file names may come in any order; a later --plain or --optimise overrides an earlier
// one, and with neither the setting stays as the settings give it.
int RunConvert(const Args& args) {
  std::optional<bool> optimise;
  bool mark = false;
  std::optional<std::string> settings_path;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--plain") {
      optimise = false;
    } else if (a == "--optimise" || a == "--optimize") {
      optimise = true;
    } else if (a == "--mark") {
      mark = true;
    } else if (a == "--settings" && i + 1 < args.size()) {
      settings_path = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "quillmap-cli: unknown option '%s'\n", a.c_str());
      return Usage();
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Usage();

  // Without --settings the built-in defaults apply, never the user's own file.
  Settings settings;
  // The settings file is applied first, so the flags below override whatever it sets.
  if (settings_path) settings = LoadSettingsFile(*settings_path);
  if (optimise) settings.set_option(kOptimisePoi, *optimise);
  if (mark) settings.set_option(kSignalMark, true);

  Document doc;
  if (int err = OpenDocumentFile(files[0], doc, settings)) {
    PrintMessage(err, files[0]);
    return 1;
  }
  if (int err = SaveDocumentFile(files[1], doc, settings)) {
    PrintMessage(err, files[1]);
    return 1;
  }
  return 0;
}

}  // namespace quill::cli
