#pragma once
// A file of this run in the private temporary folder (mode 0700, see
// net/private_folder.h): the map page and the Google Earth hand-off. Its name is made
// once, unique and unguessable; each Write replaces the content through the safe
// writer; the file goes when the object goes.
//
//   PrivateTempFile page("page", ".html");
//   int error = page.Write(html);          // 0, or a message number (14220, 14221)
//   page.path()                            // what the panel loads
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "formats/output_file.h"

namespace quill {

// The private folder of this user's running copies.
std::filesystem::path PrivateTempFolder();

class PrivateTempFile {
 public:
  PrivateTempFile(std::string_view prefix, std::string_view extension,
                  std::filesystem::path folder = PrivateTempFolder());
  ~PrivateTempFile();
  PrivateTempFile(const PrivateTempFile&) = delete;
  PrivateTempFile& operator=(const PrivateTempFile&) = delete;

  // 0, 14220 when the file cannot be made (or the folder is not private), 14221 when
  // writing failed; the old content then stays.
  int Write(std::string_view bytes);
  // `write` puts the content out and returns 0 or its message number.
  int Write(const std::function<int(OutputFile&)>& write);
  // Empty until the first Write made the name.
  const std::filesystem::path& path() const { return path_; }

 private:
  bool MakeName();

  std::string prefix_, extension_;
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

}  // namespace quill
