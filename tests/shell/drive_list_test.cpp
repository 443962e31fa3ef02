#include "shell/drive_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quill {
namespace {

TEST(DriveListTest, DecodesOctalEscapesOfMountFields) {
  const struct {
    const char* field;
    const char* decoded;
  } cases[] = {
      {"/media/ana/TOMTOM\\040ONE", "/media/ana/TOMTOM ONE"},  // a space
      {"/mnt/a\\134b", "/mnt/a\\b"},                          // a backslash
      {"/mnt/tab\\011x\\012", "/mnt/tab\tx\n"},               // two escapes, one at the end
      {"/mnt/not\\09", "/mnt/not\\09"},                       // 9 is no octal digit
      {"/mnt/short\\04", "/mnt/short\\04"},                   // cut off before its third digit
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeMountField(c.field), c.decoded) << c.field;
}

// A mount table as a desktop machine shows it, with a USB device plugged in.
constexpr char kMountInfo[] =
    "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
    "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid shared:2 - sysfs sysfs rw\n"
    "25 22 0:5 / /dev rw,nosuid shared:8 - devtmpfs udev rw\n"
    "26 22 0:25 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "27 22 259:1 / /boot/efi rw,relatime shared:20 - vfat /dev/nvme0n1p1 rw\n"
    "28 22 7:0 / /snap/core/1 ro,nodev shared:30 - squashfs /dev/loop0 ro\n"
    "29 22 259:3 / /home rw,relatime shared:21 - ext4 /dev/nvme0n1p3 rw\n"
    "30 22 0:40 / /srv/share rw shared:40 - nfs4 server:/export rw\n"
    "31 26 8:17 / /run/media/ana/TOMTOM\\040ONE rw shared:50 - vfat /dev/sdb1 rw\n"
    "32 22 8:33 / /mnt/card rw shared:51 - exfat /dev/sdc1 rw\n"
    "33 22 259:3 /old /home rw,relatime shared:22 - ext4 /dev/nvme0n1p3 rw\n"
    "malformed line without separator\n";

TEST(DriveListTest, ListsFileSystemsOfFilesWithRemovableMediaFirst) {
  // 8:33 is a card reader the kernel calls removable; 8:17 is under /run/media.
  auto removable = [](std::string_view device) { return device == "8:33"; };
  const std::vector<Drive> drives = DrivesFromMountInfo(kMountInfo, removable);
  std::vector<std::string> listed;
  for (const Drive& d : drives) listed.push_back(d.path + (d.removable ? " R " : " - ") + d.label);
  const std::vector<std::string> expected = {
      "/run/media/ana/TOMTOM ONE R TOMTOM ONE",
      "/mnt/card R card",
      "/ - /",
      "/srv/share - share",
      "/home - home",  // mounted twice: listed once, at its last mount
  };
  EXPECT_EQ(listed, expected);
}

TEST(DriveListTest, EnvironmentListReplacesTheMountTable) {
  const std::vector<Drive> drives = DrivesFromList("/tmp/dev one::/tmp/b/");
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives[0].path, "/tmp/dev one");
  EXPECT_EQ(drives[0].label, "dev one");
  EXPECT_EQ(drives[1].label, "b");
  EXPECT_TRUE(drives[0].removable && drives[1].removable);

  ::setenv("QUILLMAP_DRIVES", "/x/device", 1);
  const std::vector<Drive> machine = MachineDrives();
  ::unsetenv("QUILLMAP_DRIVES");
  ASSERT_EQ(machine.size(), 1u);
  EXPECT_EQ(machine[0].path, "/x/device");
}

}  // namespace
}  // namespace quill
