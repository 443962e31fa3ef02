#pragma once
// Where the settings file lives, and the conversions between the UTF-16 texts the
// settings hold and file-system paths.
#include <filesystem>
#include <string>
#include <string_view>

namespace quill {

// QUILLMAP_INI when set and not empty; else $XDG_CONFIG_HOME/quillmap/quillmap.ini
// (an absolute XDG_CONFIG_HOME only); else ~/.config/quillmap/quillmap.ini.
std::filesystem::path SettingsFilePath();

std::filesystem::path PathFromText(std::u16string_view text);
std::u16string TextFromPath(const std::filesystem::path& path);

}  // namespace quill
