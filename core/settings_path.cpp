/*
 * Resolves where the settings file lives from the environment, and converts UTF-16 setting texts
 * to and from file-system paths by way of UTF-8.
 */
#include "core/settings_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/text.h"

namespace quill {

std::filesystem::path SettingsFilePath() {
  namespace fs = std::filesystem;
  if (const char* ini = std::getenv("QUILLMAP_INI"); ini && *ini) return fs::path(ini);
  fs::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      // HOME is unset or empty, so the password entry of the real user id supplies the home
      // directory.
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    // With no home from either source, ".config" is taken relative to the current directory,
    // giving ./.config/quillmap/quillmap.ini.
    config = fs::path(home && *home ? home : ".") / ".config";
  }
  return config / "quillmap" / "quillmap.ini";
}

std::filesystem::path PathFromText(std::u16string_view text) {
  std::string utf8 = Utf16ToUtf8(text);
  return std::filesystem::path(utf8);
}

std::u16string TextFromPath(const std::filesystem::path& path) { return Utf8ToUtf16(path.native()); }

}  // namespace quill
