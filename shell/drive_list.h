#pragma once
// The drives of this machine as a folder browser lists them: the mounted file systems
// that hold a person's files (not the kernel's own), removable media first, since a
// navigation device plugged in by USB is what the device commands look for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

struct Drive {
  std::string path;   // mount point
  std::string label;  // its last folder name, "/" for the root
  bool removable = false;
};

// Decodes the octal escapes ("\040" a space, "\134" a backslash) of a mount table field.
std::string DecodeMountField(std::string_view field);

// Whether the block device "major:minor" is removable media.
using RemovableTest = std::function<bool(std::string_view device_number)>;

// The drives in the text of /proc/self/mountinfo: removable ones first, each group in
// mount order; a point mounted over again is listed once.
std::vector<Drive> DrivesFromMountInfo(std::string_view mountinfo, const RemovableTest& is_removable);

// The drives in a QUILLMAP_DRIVES value: folders separated by ':'. The variable stands
// in for plugged-in media, so each folder counts as removable.
std::vector<Drive> DrivesFromList(std::string_view list);

// QUILLMAP_DRIVES when set, else the mount table of this process.
std::vector<Drive> MachineDrives();

}  // namespace quill
