#pragma once
// Reads the favourites (and on request the home location and recent destinations)
// of a drive-mounted device's MapSettings.cfg.
#include "core/document.h"
#include "formats/file_types.h"
#include "formats/format_output.h"
#include "formats/row_rules.h"

namespace quill {

// Always returns 0; entries that cannot be used give no row. Entries already in the
// table with the same name, position and label are skipped, so reading the same
// file twice adds nothing. `type` becomes .ov2, as the document is saved.
int ReadFavourites(LoadContext& ctx, ByteSpan bytes, bool include_home_and_recent, FileType& type);

}  // namespace quill
