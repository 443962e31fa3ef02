#include "cli/map_verbs.h"

#include <cstdio>
#include <fstream>

#include "core/file_replacement.h"
#include "core/settings.h"
#include "online/map_host.h"
#include "online/map_page.h"

namespace quill {
namespace {

// The settings file as the window reads it: the settings and, from the same file, the endpoints.
struct MapSettings {
  Settings settings;
  Profile profile;
};

MapSettings LoadMapSettings(const Options& o) {
  MapSettings s;
  if (o.settings.empty()) return s;
  s.profile.Load(o.settings);
  s.settings = LoadSettings(s.profile);
  return s;
}

// --rows is the selection (1-based); without it nothing is selected.
bool SelectRows(Session& s, const Options& o) {
  s.doc.table.SelectAll(false);
  if (!o.rows) return true;
  std::optional<std::vector<int>> rows = ParseRowList(*o.rows, s.doc.table.RowCount());
  if (!rows) {
    std::fprintf(stderr, "quillmap-cli: --rows %s names no rows of the file\n", o.rows->c_str());
    return false;
  }
  for (int row : *rows) s.doc.table.SetSelected(row, true);
  return true;
}

// The panel without a window: scripts for the page go nowhere, and no cell editor opens.
class HeadlessPanel : public MapPanelView {
 public:
  void RunScript(const std::string&) override {}
};

}  // namespace

int MapPageVerb(const Options& o) {
  if (o.args.size() != 2) return Usage("map-page needs IN and OUT.html");
  Session s(o);
  if (!s.Open(o.args[0]) || !SelectRows(s, o)) return 1;
  const MapSettings settings = LoadMapSettings(o);
  const MapPage page = BuildMapPage(s.doc, MapPageOptionsFrom(settings.settings, settings.profile));
  if (!ReplaceFileContent(o.args[1], page.html)) {
    std::fprintf(stderr, "quillmap-cli: cannot write %s\n", o.args[1].c_str());
    return 1;
  }
  Finish(0);
}

int MapMessagesVerb(const Options& o) {
  if (o.args.size() != 3) return Usage("map-messages needs IN, MESSAGES and OUT");
  Session s(o);
  if (!s.Open(o.args[0]) || !SelectRows(s, o)) return 1;
  std::ifstream messages(o.args[1], std::ios::binary);
  if (!messages) {
    std::fprintf(stderr, "quillmap-cli: cannot read %s\n", o.args[1].c_str());
    return 1;
  }
  const MapSettings settings = LoadMapSettings(o);
  HeadlessPanel panel;
  MapHost host(s.doc, panel);
  host.PageLoaded(BuildMapPage(s.doc, MapPageOptionsFrom(settings.settings, settings.profile)).marker_rows);
  for (std::string line; std::getline(messages, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    host.Receive(line);
    host.Tick();
  }
  Finish(s.SaveAs(o.args[2], o) ? 0 : 1);
}

}  // namespace quill
