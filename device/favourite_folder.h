#pragma once
// The favourites file of a drive-mounted device's map folder, as the open-favourites
// browser finds it and the document opens it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/file_dispatch.h"
#include "formats/open_file_state.h"

namespace quill {

// The file the browser may confirm: a regular file named MapSettings.cfg, or one whose
// name matches ignoring case (the device's own file system did not keep the case).
// nullopt for anything else, a FIFO of that name included, whose read would hang.
std::optional<std::filesystem::path> FindMapSettings(const std::filesystem::path& folder);

// folder + "/" + "MapSettings.cfg", with no second slash after a root.
std::u16string MapSettingsPathText(std::u16string_view folder);

// Reads `file` as a favourites document: the document is then titled "Favorites" and
// has no path of its own, so saving asks where. The save prompt is the caller's.
bool OpenFavourites(FileDispatch& files, OpenFileState& state, const std::filesystem::path& file, bool include_home);

}  // namespace quill
