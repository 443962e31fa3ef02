/*
 * Keeps one file under a private folder. The file gets a random name the first time it is written
 * and is deleted when the object goes. Each Write first checks the folder, then sends the content
 * through a SafeFileWriter, which is committed only when the content callback returns 0.
 */
#include "online/map_temp_file.h"

#include <cstdio>
#include <random>

#include "core/string_ids.h"
#include "net/private_folder.h"
#include "net/unix_instance_bus.h"

namespace quill {

std::filesystem::path PrivateTempFolder() { return DefaultInstanceBusFolder(); }

PrivateTempFile::PrivateTempFile(std::string_view prefix, std::string_view extension, std::filesystem::path folder)
    : prefix_(prefix), extension_(extension), folder_(std::move(folder)) {}

// Removal errors are ignored, and nothing is removed when no name was ever made.
PrivateTempFile::~PrivateTempFile() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove(path_, ignored);
}

// The folder is checked on every call, even after a name exists, so a folder that is no longer
// ready fails the write.
bool PrivateTempFile::MakeName() {
  if (PreparePrivateFolder(folder_) != PrivateFolderStatus::kReady) return false;
  if (!path_.empty()) return true;
  std::random_device random;
  // Sixteen tries with a 64-bit random tag. symlink_status does not follow links, so a dangling
  // link also counts as taken.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "-%08x%08x", static_cast<unsigned>(random()), static_cast<unsigned>(random()));
    std::filesystem::path candidate = folder_ / (prefix_ + tag + extension_);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
      path_ = std::move(candidate);
      return true;
    }
  }
  return false;
}

int PrivateTempFile::Write(const std::function<int(OutputFile&)>& write) {
  if (!MakeName()) return msg::kSaveFailed;
  SafeFileWriter out(path_);
  if (const int error = out.Create(); error != 0) return error;
  // A failing callback returns before Commit, so the earlier content stays.
  if (const int error = write(out); error != 0) return error;
  return out.Commit();
}

int PrivateTempFile::Write(std::string_view bytes) {
  return Write([bytes](OutputFile& out) { return out.Write(bytes.data(), bytes.size()) ? 0 : msg::kWriteFailed; });
}

}  // namespace quill
