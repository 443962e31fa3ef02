/*
 * Turns an absolute path into the form shown to the user. CurrentUserFolders takes the home folder
 * from HOME. It takes the desktop and documents folders from their XDG variables, then from the
 * user-dirs.dirs file, then from a default under home. FriendlyPath replaces a desktop or
 * documents prefix with a name from the string table, or drops the home prefix, and passes the
 * result through FileNameToTomTomName.
 */
#include "formats/friendly_path.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/string_table.h"
#include "core/text.h"
#include "formats/tomtom_code.h"

namespace quill {

namespace {

constexpr int kDesktopName = msg::kDesktopFolder;      // "Escritorio"
constexpr int kDocumentsName = msg::kDocumentsFolder;  // "Mis Documentos"

// An unset variable reads as empty, which every caller treats as not given.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Trailing slashes are removed, but a lone "/" is kept so the root stays a path.
std::string StripSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The value of one XDG_..._DIR line of user-dirs.dirs ("$HOME/Desktop"), or empty.
std::string UserDirFromFile(const std::string& key, const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(file, line)) {
    // Only a line starting with exactly key= matches. A missing file yields no lines and so gives
    // empty.
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // $HOME is expanded only at the start: "$HOME/Desktop" with home /home/u gives
    // /home/u/Desktop.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

std::u16string UserDir(const char* key, const std::string& home, const char* fallback) {
  std::string dir = Env(key);
  // The environment wins over the file, and the file wins over the default folder under home.
  if (dir.empty()) dir = UserDirFromFile(key, home);
  if (dir.empty()) dir = home + "/" + fallback;
  return Utf8ToUtf16(StripSlashes(dir));
}

// The rest of `path` after `folder` when `path` lies in it (or is it), with the
// separator that follows; nullopt-like: false when it does not.
bool Under(std::u16string_view path, std::u16string_view folder, std::u16string_view* rest) {
  // An empty or root folder would match every path, so neither ever counts.
  if (folder.empty() || folder == u"/" || path.size() < folder.size()) return false;
  if (path.substr(0, folder.size()) != folder) return false;
  std::u16string_view tail = path.substr(folder.size());
  // The match must end at a separator, so folder /home/u/Doc does not take /home/u/Documents. rest
  // is empty when the path is the folder itself; otherwise it starts with '/'.
  if (!tail.empty() && tail.front() != u'/') return false;
  *rest = tail;
  return true;
}

}  // namespace

UserFolders CurrentUserFolders() {
  std::string home = StripSlashes(Env("HOME"));
  UserFolders folders;
  // Without HOME every folder stays empty and Under matches none of them, so FriendlyPath shows
  // the whole path.
  if (home.empty()) return folders;
  folders.home = Utf8ToUtf16(home);
  folders.desktop = UserDir("XDG_DESKTOP_DIR", home, "Desktop");
  folders.documents = UserDir("XDG_DOCUMENTS_DIR", home, "Documents");
  return folders;
}

std::u16string FriendlyPath(std::u16string_view path, const UserFolders& folders) {
  std::u16string shown;
  std::u16string_view rest;
  // Some set the desktop to the home folder itself; then it is not a named folder.
  if (folders.desktop != folders.home && Under(path, folders.desktop, &rest)) {
    // rest keeps its leading '/', so /home/u/Desktop/a.ov2 shows as the desktop name followed by
    // /a.ov2.
    shown = std::u16string(LoadText(kDesktopName)) + std::u16string(rest);
  } else if (folders.documents != folders.home && Under(path, folders.documents, &rest)) {
    shown = std::u16string(LoadText(kDocumentsName)) + std::u16string(rest);
  } else if (Under(path, folders.home, &rest) && !rest.empty()) {
    // substr(1) drops the separator, so /home/u/a.ov2 shows as a.ov2, while the home folder itself
    // is shown in full.
    shown = std::u16string(rest.substr(1));
  } else {
    shown = std::u16string(path);
  }
  return FileNameToTomTomName(shown);
}

// Reads the environment and user-dirs.dirs again on every call.
std::u16string FriendlyPath(std::u16string_view path) { return FriendlyPath(path, CurrentUserFolders()); }

}  // namespace quill
