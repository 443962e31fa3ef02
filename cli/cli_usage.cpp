/*
 * Builds all of the tool's help text from the single kCommands table: OverviewUsage lists each
 * command on one line, CommandUsage prints one command in full, and ManPage emits a roff manual
 * with every command and every distinct option. Each options string is a run of newline-ended
 * lines in which the first two spaces separate the option from its meaning; OptionList aligns
 * those lines for the terminal and Roff escapes text for the manual. A command added to the table
 * therefore appears in all three outputs, in table order.
 */
#include "cli/cli_usage.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quill::cli {

namespace {

// Each options line ends with a newline and holds the option and its meaning split by the first
// pair of spaces, since OptionList and ManPage split on both; details stays empty where a command
// has nothing beyond its summary.
struct CommandHelp {
  std::string_view name;
  std::string_view synopsis;  // after the command's name
  std::string_view summary;
  std::string_view options;  // one per line: "--option  meaning"
  std::string_view details = {};  // more about the output, after the summary
};

// Table order is the order of the overview's command list and of the manual's synopsis and command
// sections; a command with an empty options string shows only the common --settings line under its
// options.
constexpr CommandHelp kCommands[] = {
    {"dump", "FILE", "the rows of FILE, one per line: name, longitude, latitude, telephone, comment", ""},
    {"info", "FILE", "kind, row count, compact flag and mark of FILE", ""},
    {"convert", "[OPTIONS] IN OUT", "read IN as Open does and write OUT as Save As does",
     "--plain | --optimise  OV2 layout\n"
     "--mark  write the program's mark\n"
     "--encoding ansi|unicode|utf8  text files\n"
     "--phonebook  write a TomTom phonebook\n"
     "--include-home  MapSettings.cfg: home and recent destinations too\n"},
    {"batch", "(--to-ov2 | --to FORMAT [--encoding E]) [--overwrite] FOLDER", "convert every POI file of FOLDER",
     "--to-ov2  every kml, gpx, gpi, csv, asc, poi and txt file to .ov2\n"
     "--to kml|gpx|csv|asc|poi|txt  every .ov2 file to that format\n"
     "--encoding ansi|unicode|utf8  text targets\n"
     "--overwrite  replace existing targets (default: keep them)\n"},
    {"check", "[--empty] [--near NUMBER --unit km|m|mi|ft] [--similar] FILE",
     "list the groups that Check POIs finds in FILE",
     "--empty  POIs without longitude or latitude\n"
     "--near NUMBER  POIs at most NUMBER (up to 9 digits) apart\n"
     "--unit km|m|mi|ft  the unit of --near (default m)\n"
     "--similar  POIs with similar names\n",
     "Passes run in the order empty coordinates, near POIs, similar names; with none chosen, all three\n"
     "run. One line per POI of a group, tab-separated:\n"
     "  PASS GROUP ROW NAME DISTANCE\n"
     "PASS is empty, near or similar; GROUP counts from 1 within its pass; ROW is the 1-based table\n"
     "row; DISTANCE (near only) is 'base' for the group's first POI and the whole metres from it for\n"
     "the others.\n"},
    {"map-page", "[--rows LIST] IN OUT.html", "write the map page the editor would show for IN",
     "--rows LIST  the selection, 1-based rows such as 1,3,5-7 (default: none)\n",
     "With some but not all rows selected only those get a marker; rows without coordinates get none.\n"
     "The page loads Leaflet from leaflet/ beside it (share/quillmap/leaflet).\n"},
    {"map-messages", "[--rows LIST] IN MESSAGES OUT",
     "apply the map page's messages in MESSAGES to IN as the map panel does, and write OUT",
     "--rows LIST  the selection, 1-based rows such as 1,3,5-7 (default: none)\n",
     "MESSAGES holds one message a line, as GetGoogleMaps() returns them, fields tab-separated:\n"
     "  Quillmap                       the page is ready; lines before it are ignored\n"
     "  <TAB0TAB name lng lat phone comment    add a row (1: insert before the first selected)\n"
     "  <TAB2TAB five values, new lng, new lat, new comment    update the row with those values\n"
     "  <TAB3TAB five values           select the row (no fields: deselect all)\n"
     "  <TAB4TAB five values           delete the row\n"
     "Coordinates are signed decimal degrees with five decimals; a message that names no row,\n"
     "or is not well formed, changes nothing. OUT is written as Save As does.\n"},
    {"geocode", "(--coordinates | --addresses) [--rows LIST] IN OUT",
     "ask the geocoder for the coordinates or addresses of the rows of IN and write OUT",
     "--coordinates  coordinates from each row's comment (Consultar Coordenadas)\n"
     "--addresses  the comment from each row's coordinates (Consultar Direcciones)\n"
     "--rows LIST  1-based rows such as 1,3,5-7 (default: every row still without the answer)\n",
     "The geocoder is [Endpoints] Geocoder Protocol (nominatim or google, default nominatim), Geocoder URL and\n"
     "Geocoder Key of the settings, or QUILLMAP_GEOCODER_PROTOCOL and QUILLMAP_GEOCODER_URL. A run stopped by\n"
     "a message prints it to standard error and exits 1; OUT is written in either case with the rows handled.\n"},
    {"update-check", "", "print the update notice when the update server names a newer version",
     "",
     "At most once a week (Last Notify of section Profile); the server is [Endpoints] Update URL or\n"
     "QUILLMAP_UPDATE_URL (off by default). A notice shown is written to Last Notify of the --settings file.\n"},
    {"favourites", "[--include-home] FOLDER OUT", "read the MapSettings.cfg of a device folder and write its favourites to OUT",
     "--include-home  MapSettings.cfg: home and recent destinations too\n"},
    {"translate-names", "(--to-device | --to-files) FOLDER",
     "rename the POI files and _Images folders of FOLDER between device and readable names",
     "--to-device  every character outside Latin-1 escaped, as the device stores names\n"
     "--to-files  the escapes decoded into readable names\n",
     "Prints the number of entries renamed. An existing entry is never replaced: the run stops there.\n"},
    {"send-rows", "[--rows LIST] FILE", "send rows of FILE to the running route editor",
     "--rows LIST  the rows to send, such as 1,3,5-7 (default: all)\n"},
};

// Appended to every command's usage and to the overview, and placed first in the manual's option
// list.
constexpr std::string_view kCommonOption = "--settings FILE  settings file to follow (default: built-in defaults)\n";

// "--option  meaning" lines as an aligned list.
std::string OptionList(std::string_view lines, std::string_view indent) {
  // Each option is padded to 30 columns and followed by one space, so meanings line up: "--mark"
  // gets 24 spaces of padding before the space and its meaning, while an option of 30 or more
  // characters keeps its length and gets only the single space.
  std::string out;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    // Without a trailing newline the last line takes the rest of the text, which also ends the
    // loop.
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    const std::size_t gap = line.find("  ");
    std::string option(line.substr(0, gap));
    if (option.size() < 30) option.resize(30, ' ');
    out += std::string(indent) + option + " " + std::string(line.substr(gap + 2)) + "\n";
  }
  return out;
}

// Roff takes a backslash as an escape and "-" as a hyphen, not a minus.
std::string Roff(std::string_view text) {
  // Backslashes become \e and every '-' becomes \-, so "--rows" turns into "\-\-rows" and the
  // manual shows real minus signs.
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  return out;
}

}  // namespace

std::string OverviewUsage() {
  std::string out = "usage: quillmap-cli COMMAND [OPTIONS] ARGS\n       quillmap-cli COMMAND --help\n\ncommands:\n";
  for (const CommandHelp& c : kCommands) {
    // A synopsis of 18 characters or more is replaced by "...": "convert [OPTIONS] IN OUT" is
    // shown whole (16 characters after the name), while batch's long synopsis shows as "batch
    // ...". The head is then padded to 26 columns so summaries align, and a longer head is left
    // whole.
    std::string head = std::string(c.name) + " " + std::string(c.synopsis.size() < 18 ? c.synopsis : "...");
    head.resize(std::max<std::size_t>(head.size(), 26), ' ');
    out += "  " + head + std::string(c.summary) + "\n";
  }
  out += "\noptions:\n" + OptionList(kCommonOption, "  ");
  return out;
}

// An unknown command gives an empty string for the caller to test; a known one gets synopsis,
// summary, details when present, and its own options followed by the common one.
std::string CommandUsage(std::string_view command) {
  for (const CommandHelp& c : kCommands) {
    if (c.name != command) continue;
    std::string out = "usage: quillmap-cli " + std::string(c.name) + " " + std::string(c.synopsis) + "\n\n" +
                      std::string(c.summary) + "\n";
    if (!c.details.empty()) out += "\n" + std::string(c.details);
    out += "\noptions:\n" + OptionList(c.options, "  ") + OptionList(kCommonOption, "  ");
    return out;
  }
  return {};
}

std::string ManPage(std::string_view version) {
  // The .TH date field is left empty and the version goes into the footer field.
  std::string out = ".TH QUILLMAP-CLI 1 \"\" \"Quillmap " + std::string(version) + "\" \"User Commands\"\n";
  out += ".SH NAME\nquillmap\\-cli \\- read, convert and batch-convert point-of-interest files\n";
  out += ".SH SYNOPSIS\n";
  for (const CommandHelp& c : kCommands) {
    out += ".B quillmap\\-cli " + std::string(c.name) + "\n" + Roff(c.synopsis) + "\n.br\n";
  }
  out += ".SH DESCRIPTION\nThe command-line side of Quillmap, on the same readers and writers as the editor.\n";
  out += ".SH COMMANDS\n";
  for (const CommandHelp& c : kCommands) {
    out += ".TP\n.B " + std::string(c.name) + " " + Roff(c.synopsis) + "\n" + Roff(c.summary) + ".\n";
    if (!c.details.empty()) out += ".IP\n" + Roff(c.details);
  }
  out += ".SH OPTIONS\n";
  std::string all(kCommonOption);
  for (const CommandHelp& c : kCommands) all += c.options;
  // The views in seen point into all, which lives until the function returns. Duplicates are
  // judged by the option text alone, so the first meaning wins: --rows LIST is described with
  // map-page's meaning and --encoding ansi|unicode|utf8 with convert's.
  std::vector<std::string_view> seen;  // an option shared by two commands is described once
  for (std::string_view lines = all; !lines.empty();) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    const std::size_t gap = line.find("  ");
    const std::string_view option = line.substr(0, gap);
    if (std::find(seen.begin(), seen.end(), option) != seen.end()) continue;
    seen.push_back(option);
    out += ".TP\n.B " + Roff(option) + "\n" + Roff(line.substr(gap + 2)) + "\n";
  }
  // The wrong-command-line status 2 described here is the one Usage returns.
  out += ".SH EXIT STATUS\n0 on success, 1 when a file could not be read or written, 2 for a wrong command line.\n";
  return out;
}

}  // namespace quill::cli
