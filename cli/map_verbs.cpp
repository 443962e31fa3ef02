#include "cli/map_verbs.h"

#include <cstdio>

#include "core/file_replacement.h"
#include "core/settings.h"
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

}  // namespace quill
