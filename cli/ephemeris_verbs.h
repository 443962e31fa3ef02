#pragma once
#include "cli/cli_session.h"

namespace quill {

// quillmap-cli ephemeris [--chip globallocate|sirf] [--folder DIR]
int RunEphemeris(const Options& o);

}  // namespace quill
