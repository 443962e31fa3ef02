#pragma once
// The fixed parts of the map page, kept as files in resources/map and compiled in.
#include <string_view>

namespace quill {

enum class MapPagePart {
  kHead,     // doctype, head, title and character set
  kLibrary,  // Leaflet and marker-cluster tags (relative URLs the panel serves)
  kStyle,    // the rest of the style sheet and the end of the style block
  kScript,   // the page's own code
  kTail,     // end of the script and head, and the body
};

std::string_view MapPagePartText(MapPagePart part);

}  // namespace quill
