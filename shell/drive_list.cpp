/*
 * Lists the folders where the user's files can be found, each as a Drive with a path, a short
 * label and a removable flag. When QUILLMAP_DRIVES is set, MachineDrives takes its colon-separated
 * list. Otherwise it parses /proc/self/mountinfo, drops system and pseudo file systems, and asks
 * sysfs whether each device is removable. Removable drives are moved to the front, and mount order
 * is kept within each group.
 */
#include "shell/drive_list.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quill {

namespace {

// Runs of spaces yield no empty fields, so field positions count only non-empty words.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// This matches whole path components only: "/runner" is not under "/run", while "/run" and
// "/run/media/x" are.
bool UnderFolder(std::string_view path, std::string_view folder) {
  return path == folder || (StartsWith(path, folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// File systems that hold files of their own, as opposed to the kernel's views
// (proc, sysfs, cgroup, tmpfs...) and read-only package images (squashfs snaps).
bool HoldsUserFiles(std::string_view fs_type, std::string_view source, std::string_view mount_point) {
  static constexpr std::array<std::string_view, 9> kNetwork = {"nfs", "nfs4", "cifs", "smb3", "smbfs",
                                                               "fuse.sshfs", "9p", "virtiofs", "fuse.rclone"};
  // The checks run in this order: the root is kept, then system folders are dropped whatever their
  // type, then squashfs is dropped. Network types are kept even though their source is not a
  // device path. Anything else is kept only when its source starts with /dev/, which drops
  // tmpfs-like sources.
  if (mount_point == "/") return true;
  for (std::string_view hidden : {"/proc", "/sys", "/dev", "/boot", "/snap", "/var/lib", "/var/snap"}) {
    if (UnderFolder(mount_point, hidden)) return false;
  }
  if (UnderFolder(mount_point, "/run") && !UnderFolder(mount_point, "/run/media")) return false;
  if (fs_type == "squashfs") return false;
  if (std::find(kNetwork.begin(), kNetwork.end(), fs_type) != kNetwork.end()) return true;
  return StartsWith(source, "/dev/");
}

// Trailing slashes are trimmed first, so "/media/usb/" gives "usb". A path with no slash comes
// back whole, because rfind's npos plus one wraps to 0.
std::string LabelOf(const std::string& path) {
  if (path == "/") return path;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return trimmed.substr(trimmed.rfind('/') + 1);
}

// Removable media first; otherwise the order given.
void RemovableFirst(std::vector<Drive>& drives) {
  std::stable_partition(drives.begin(), drives.end(), [](const Drive& d) { return d.removable; });
}

// Reads the first non-blank character of the removable file for a major:minor number such as
// "8:1". If neither the device's own file nor its parent's can be read, the device counts as not
// removable.
bool SysfsRemovable(std::string_view device_number) {
  const std::string base = "/sys/dev/block/" + std::string(device_number);
  // A partition's flag lives on its whole disk, one folder up.
  for (const std::string& file : {base + "/removable", base + "/../removable"}) {
    std::ifstream in(file);
    char flag = 0;
    if (in >> flag) return flag == '1';
  }
  return false;
}

}  // namespace

// Mountinfo writes a character such as a space as a backslash and three octal digits, so
// "/media/My\040Disk" decodes to "/media/My Disk". A backslash without three octal digits after it
// is copied unchanged.
std::string DecodeMountField(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                   [](char c) { return c >= '0' && c <= '7'; });
    if (octal) {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<Drive> DrivesFromMountInfo(std::string_view mountinfo, const RemovableTest& is_removable) {
  std::vector<Drive> drives;
  std::size_t at = 0;
  while (at < mountinfo.size()) {
    const std::size_t end = std::min(mountinfo.find('\n', at), mountinfo.size());
    const std::vector<std::string_view> fields = SplitFields(mountinfo.substr(at, end - at));
    at = end + 1;
    // id parent major:minor root mount-point options [optional...] - type source super-options
    const auto dash = std::find(fields.begin(), fields.end(), "-");
    // The file system type and the source follow the lone "-", so at least two fields must come
    // after it. fields[4] is the mount point and fields[2] is the device number.
    if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 3) continue;
    const std::string_view fs_type = dash[1], source = dash[2];
    Drive drive;
    drive.path = DecodeMountField(fields[4]);
    if (!HoldsUserFiles(fs_type, source, drive.path)) continue;
    drive.label = LabelOf(drive.path);
    drive.removable = UnderFolder(drive.path, "/media") || UnderFolder(drive.path, "/run/media") ||
                      (is_removable && is_removable(fields[2]));
    // A later mount on the same point hides the earlier one.
    std::erase_if(drives, [&](const Drive& d) { return d.path == drive.path; });
    drives.push_back(std::move(drive));
  }
  RemovableFirst(drives);
  return drives;
}

std::vector<Drive> DrivesFromList(std::string_view list) {
  std::vector<Drive> drives;
  std::size_t at = 0;
  // The bound is <= so that the text after the last colon is read. Empty segments, as in "/a::/b"
  // or an empty string, are skipped, and every listed path is marked removable.
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    std::string path(list.substr(at, end - at));
    at = end + 1;
    if (path.empty()) continue;
    drives.push_back({path, LabelOf(path), true});
  }
  return drives;
}

std::vector<Drive> MachineDrives() {
  if (const char* list = std::getenv("QUILLMAP_DRIVES")) return DrivesFromList(list);
  std::ifstream in("/proc/self/mountinfo");
  std::stringstream text;
  text << in.rdbuf();
  return DrivesFromMountInfo(text.str(), SysfsRemovable);
}

}  // namespace quill
