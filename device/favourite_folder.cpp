/*
 * Locates the map settings file in a folder, builds its display path, and opens a favourites file
 * into the open-file state.
 */
#include "device/favourite_folder.h"

#include "core/string_table.h"
#include "core/text.h"
#include "formats/file_types.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

bool IsRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

std::optional<fs::path> FindMapSettings(const fs::path& folder) {
  const std::u16string name(LoadText(msg::kMapSettingsFileName));
  const fs::path exact = folder / Utf16ToUtf8(name);
  if (IsRegularFile(exact)) return exact;
  std::error_code error;
  // The exact name is tried first; the scan then compares names ignoring case and stops quietly on
  // a directory error.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (EqualsNoCase(Utf8ToUtf16(it->path().filename().string()), name) && IsRegularFile(it->path()))
      return it->path();
  }
  return std::nullopt;
}

std::u16string MapSettingsPathText(std::u16string_view folder) {
  std::u16string text(folder);
  // An empty folder gives /name; a folder already ending in '/' gets no second slash.
  if (text.empty() || text.back() != u'/') text += u'/';
  return text + std::u16string(LoadText(msg::kMapSettingsFileName));
}

bool OpenFavourites(FileDispatch& files, OpenFileState& state, const fs::path& file, bool include_home) {
  state.favourites_include_home = include_home;
  FileType type{FileFormat::Favourites};
  if (!files.LoadOrSave(LoadMode::Open, Utf8ToUtf16(file.string()), type)) return false;
  // Only favourites_include_home is set before the load; the other state fields change only when
  // LoadOrSave succeeds.
  state.path.clear();
  state.title = std::u16string(LoadText(msg::kFavouritesTitle));
  state.file_type = type;
  state.favourites_document = true;
  return true;
}

}  // namespace quill
