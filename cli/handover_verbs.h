#pragma once
// Favourites of a device folder, device names of a folder, and rows sent to the route editor.
#include "cli/cli_session.h"

namespace quill {

int FavouritesVerb(const Options& o);
int TranslateNamesVerb(const Options& o);
int SendRowsVerb(const Options& o);

}  // namespace quill
