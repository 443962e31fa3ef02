#pragma once
// quillmap-cli geocode and update-check: the editor's geocoding run and update check
// without the window.
#include "cli/cli_session.h"

namespace quill {

int GeocodeVerb(const Options& o);
int UpdateCheckVerb(const Options& o);

}  // namespace quill
