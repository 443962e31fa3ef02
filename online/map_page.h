#pragma once
// The map page (F5): one HTML page with a marker row per table row, built in memory.
//
//   MapPageOptions options = MapPageOptionsFrom(settings, profile);   // once per build
//   MapPage page = BuildMapPage(doc, options);
//   page.html        the page, UTF-8; write it with PrivateTempFile (map_temp_file.h)
//   page.first_row   the first row put on the page (scroll it into view), or -1
//   page.marker_rows the rows with a marker, in page order: hand them to MapHost::PageLoaded
//
// The page loads Leaflet from the relative URLs "leaflet/leaflet.js",
// "leaflet/leaflet.css", "leaflet/leaflet.markercluster.js",
// "leaflet/MarkerCluster.css" and "leaflet/MarkerCluster.Default.css" (staged in
// share/quillmap/leaflet, marker images in leaflet/images/), so whoever shows it
// serves that folder beside the page.
// Its Content-Security-Policy allows scripts and styles only from the page's own
// origin and the one inline block carrying options.nonce; images from the page's
// origin, data: URLs and the tile server's origin; nothing else.
//
// The page then reports through GetGoogleMaps() (see map_host.h): "Quillmap" once
// it is ready, "Terminate Google Maps" when it could not start.
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/profile.h"
#include "core/settings.h"

namespace quill {

inline constexpr int kMapLanguageCount = 9;

struct MapPageOptions {
  int language = 0;  // Google Maps Lang, 0 to 8
  bool use_cookie = true;
  bool update_memo = true;
  bool flash_route = true;
  FontSettings font;  // the table's font and text colour
  // "https://host/{z}/{x}/{y}.png"; nullopt: no tile layer, a plain background with a grid.
  std::optional<std::string> tile_url;
  // The inline script and style blocks carry it; fresh for every page (NewScriptNonce).
  std::string nonce;
};

// The options from the settings, the tile endpoint and a fresh nonce.
MapPageOptions MapPageOptionsFrom(const Settings& settings, const Profile& profile);
// 128 random bits as hex digits.
std::string NewScriptNonce();

// The tile URL template for an endpoint: kept when it has {z}, {x} and {y}, otherwise
// "/{z}/{x}/{y}.png" is added to the base URL.
std::string TileUrlTemplate(const std::string& endpoint);

// The rows that get a marker: the selected ones when some but not all are selected,
// otherwise all; rows without usable coordinates are left out.
std::vector<int> MapPageRows(const Document& doc);

struct MapPage {
  std::string html;
  int first_row = -1;
  // The rows that got a marker line, in page order (MapHost::PageLoaded).
  std::vector<int> marker_rows;
};

MapPage BuildMapPage(const Document& doc, const MapPageOptions& options);

}  // namespace quill
