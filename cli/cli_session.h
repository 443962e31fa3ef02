#pragma once
// What every quillmap-cli command shares: the options, the prompter that answers for
// a script, and the document session on the editor's file road. Each group of commands
// lives in its own file and reaches these through this header.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/platform.h"
#include "core/text.h"
#include "formats/file_dispatch.h"

namespace quill {

// Prints the problem and the overview; returns the usage exit status 2.
int Usage(const char* problem);

inline std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

// Ends the tool with the document still loaded: everything is written and closed,
// and freeing a million rows one by one on the way out would only make it slower.
[[noreturn]] void Finish(int code);

// Messages go to the terminal; questions get the answers a script wants.
class CliPrompter : public Prompter {
 public:
  bool overwrite = false;
  std::FILE* notices = stderr;

  Answer Show(int id, std::u16string_view arg, Buttons buttons, MessageIcon icon, Answer) override;
};

struct Options {
  std::vector<std::string> args;
  std::string settings;
  bool include_home = false;
  int optimise = -1;  // -1: as the settings say
  bool mark = false;
  TextEncoding encoding = TextEncoding::Ansi;
  bool phonebook = false;
  bool to_ov2 = false;
  std::string to;
  bool overwrite = false;
  bool check_empty = false, check_similar = false;
  std::optional<std::string> near;
  std::string unit = "m";
  std::optional<std::string> rows;  // --rows LIST, 1-based
  // geocode
  bool geocode_coordinates = false, geocode_addresses = false;
  // translate-names: escaped as the device stores names, or readable.
  bool to_device_names = false, to_readable_names = false;
};

// Parses options anywhere on the line; nullptr or the problem.
const char* ParseOptions(int argc, char** argv, Options& o);

// "1,3,5-7" as 0-based rows in ascending order without repeats; nullopt when a part is
// not a row number between 1 and row_count.
std::optional<std::vector<int>> ParseRowList(std::string_view list, int row_count);

// The document, its file state and the dispatch, set up as the settings say.
struct Session {
  explicit Session(const Options& o);

  // Reads a file as Open does; MapSettings.cfg is read for its favourites.
  bool Open(const std::string& path);
  // Writes the document as Save As does, the type from the extension (as convert does).
  bool SaveAs(const std::string& path, const Options& o);

  Document doc;
  OpenFileState state;
  FileOptions options;
  CliPrompter prompter;
  FileDispatch files{doc, state, options, {&prompter, nullptr, nullptr, nullptr}};
};

}  // namespace quill
