/*
 * Holds what the command handlers share: ParseOptions fills Options from the words after the
 * command, Session turns the settings file and those options into a document with file options and
 * a prompter, and CliPrompter answers the dialogs the file code raises. Usage and Finish end a run
 * with status 2 or a given code, and ParseRowList turns a 1-based row list into 0-based table
 * rows.
 */
#include "cli/cli_session.h"

#include <cstdio>
#include <cstdlib>

#include "cli/cli_usage.h"
#include "core/settings.h"
#include "core/string_table.h"
#include "formats/file_types.h"

namespace quill {

int Usage(const char* problem) {
  std::fprintf(stderr, "quillmap-cli: %s\n%s", problem, cli::OverviewUsage().c_str());
  return 2;
}

// std::_Exit runs no destructors or atexit handlers, so both streams are flushed first or buffered
// output would be lost.
void Finish(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

// Duplicate-name questions keep every duplicate and overwrite questions follow the overwrite flag,
// both without printing; any other message is printed, information to notices and the rest to
// standard error, and answered Ok when its buttons are Ok, otherwise Cancel.
Answer CliPrompter::Show(int id, std::u16string_view arg, Buttons buttons, MessageIcon icon, Answer) {
  switch (buttons) {
    case Buttons::DuplicateName:
      return Answer::YesToAll;  // keep every duplicate
    case Buttons::YesNoAllCancel:
      return overwrite ? Answer::YesToAll : Answer::NoToAll;
    default:
      break;
  }
  std::FILE* out = icon == MessageIcon::Information ? notices : stderr;
  std::fprintf(out, "%s\n", Utf8(FormatMessage(id, {arg})).c_str());
  // A read-only target is not made writable behind the user's back.
  return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

namespace {

bool ParseEncoding(std::string_view name, TextEncoding* out) {
  if (name == "ansi") *out = TextEncoding::Ansi;
  else if (name == "unicode") *out = TextEncoding::Unicode;
  else if (name == "utf8") *out = TextEncoding::Utf8;
  else return false;
  return true;
}

}  // namespace

const char* ParseOptions(int argc, char** argv, Options& o) {
  // Starts at 2 because argv[0] is the program and argv[1] the command; options may come anywhere,
  // any other word is kept in args in order, and a lone "-" counts as a word.
  for (int i = 2; i < argc; ++i) {
    std::string_view a = argv[i];
    // Consumes the next word whatever it is, so "--to --overwrite" sets to to "--overwrite";
    // nullptr when the line ends there.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--settings") {
      const char* v = value();
      if (!v) return "--settings needs a file";
      o.settings = v;
    } else if (a == "--include-home") {
      o.include_home = true;
    } else if (a == "--plain") {
      o.optimise = 0;
    } else if (a == "--optimise" || a == "--optimize") {
      o.optimise = 1;
    } else if (a == "--mark") {
      o.mark = true;
    } else if (a == "--encoding") {
      const char* v = value();
      if (!v || !ParseEncoding(v, &o.encoding)) return "--encoding takes ansi, unicode or utf8";
    } else if (a == "--phonebook") {
      o.phonebook = true;
    } else if (a == "--to-ov2") {
      o.to_ov2 = true;
    } else if (a == "--to") {
      const char* v = value();
      if (!v) return "--to needs a format";
      o.to = v;
    } else if (a == "--overwrite") {
      o.overwrite = true;
    } else if (a == "--empty") {
      o.check_empty = true;
    } else if (a == "--similar") {
      o.check_similar = true;
    } else if (a == "--near") {
      const char* v = value();
      if (!v) return "--near needs a number";
      o.near = v;
    } else if (a == "--unit") {
      const char* v = value();
      std::string_view u = v ? v : "";
      if (u != "km" && u != "m" && u != "mi" && u != "ft") return "--unit takes km, m, mi or ft";
      o.unit = u;
    } else if (a == "--to-device") {
      o.to_device_names = true;
    } else if (a == "--to-files") {
      o.to_readable_names = true;
    } else if (a == "--rows") {
      const char* v = value();
      if (!v) return "--rows needs a list of rows";
      o.rows = v;
    } else if (a == "--coordinates") {
      o.geocode_coordinates = true;
    } else if (a == "--addresses") {
      o.geocode_addresses = true;
    } else if (a.size() > 1 && a[0] == '-') {
      return "unknown option";
    } else {
      o.args.emplace_back(a);
    }
  }
  return nullptr;
}

Session::Session(const Options& o) {
  Settings settings = o.settings.empty() ? Settings{} : LoadSettingsFile(o.settings);
  doc.display = DisplaySettingsFrom(settings);
  options = FileOptionsFrom(settings);
  // Nothing the tool writes goes into the user's recent files.
  options.recent_file = false;
  // -1 keeps the settings' choice; 0 or 1 from --plain or --optimise replaces it, the last of them
  // on the line winning.
  if (o.optimise >= 0) options.optimise_poi = o.optimise == 1;
  if (o.mark) options.signal_mark = true;
  prompter.overwrite = o.overwrite;
  state.favourites_include_home = o.include_home;
}

bool Session::Open(const std::string& path) {
  std::u16string u = Utf8ToUtf16(path);
  // A file named MapSettings.cfg in any letter case is read as favourites; any other file takes
  // its type from the extension.
  FileType type =
      EqualsNoCase(FileNameOf(u), u"MapSettings.cfg") ? FileType{FileFormat::Favourites} : TypeFromExtension(u);
  return files.LoadOrSave(LoadMode::Open, u, type);
}

bool Session::SaveAs(const std::string& path, const Options& o) {
  FileChoice out = SaveTypeFromExtension(Utf8ToUtf16(path), o.encoding, o.phonebook);
  return files.LoadOrSave(LoadMode::Save, out.path, out.type);
}

std::optional<std::vector<int>> ParseRowList(std::string_view list, int row_count) {
  // One flag per row makes overlaps and repeats collapse and gives ascending order: "5-7,3,6"
  // marks 1-based rows 3, 5, 6 and 7 and returns 2, 4, 5, 6.
  std::vector<bool> chosen(static_cast<std::size_t>(row_count > 0 ? row_count : 0));
  auto number = [&](std::string_view text) -> int {
    // More than nine digits is refused so n * 10 cannot overflow int; 0 serves as the failure
    // value because no valid row is 0, and "007" reads as 7.
    if (text.empty() || text.size() > 9) return 0;
    int n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= row_count ? n : 0;
  };
  while (true) {
    const std::size_t comma = list.find(',');
    const std::string_view part = list.substr(0, comma);
    const std::size_t dash = part.find('-');
    const int first = number(part.substr(0, dash));
    const int last = dash == std::string_view::npos ? first : number(part.substr(dash + 1));
    // An empty part such as the one after "1," fails, as does a reversed range like "7-5"; with
    // row_count 0 every list fails.
    if (!first || !last || last < first) return std::nullopt;
    for (int r = first; r <= last; ++r) chosen[static_cast<std::size_t>(r - 1)] = true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  std::vector<int> rows;
  for (int r = 0; r < row_count; ++r)
    if (chosen[static_cast<std::size_t>(r)]) rows.push_back(r);
  return rows;
}

}  // namespace quill
