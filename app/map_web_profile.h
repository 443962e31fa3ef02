#pragma once
// The one browser profile of the map pages: named, so the map keeps its stored state
// (cookies, local storage, cache) between runs under the program's own folders, with
// the page scheme and the request filter installed.
class QWebEngineProfile;

namespace quill::app {

class MapRequestFilter;
class MapSchemeHandler;

struct MapWebProfile {
  QWebEngineProfile* profile;
  MapSchemeHandler* scheme;
  MapRequestFilter* filter;
};

// Made on first use and kept until the application object goes.
MapWebProfile& SharedMapWebProfile();

}  // namespace quill::app
