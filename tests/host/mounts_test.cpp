// The mount table parser, the choice of volumes and their drive types, and
// the letters they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostDrives.h"
#include "platform/host/HostMounts.h"
#include "platform/system/FileSystem.h"

namespace dv {
namespace {

// Tests the way from the text of the Linux mount table to drive letters, using fixed text so that
// the machine's own mounts play no part. Lines are parsed into entries, the entries that count as
// volumes are chosen and given a drive type, and a table hands out letters that last from one
// update to the next. The later tests feed that table and then look up letters, paths and network
// shares in it.
TEST(MountInfo, UnescapesOctalCodes) {
  EXPECT_EQ(UnescapeMountField("/media/user/MY\\040USB"), "/media/user/MY USB");
  // The codes are octal: 011 is 9, a tab, 012 is 10, a line feed, and 134 is 92, the backslash
  // itself.
  EXPECT_EQ(UnescapeMountField("a\\011b\\012c\\134d"), "a\tb\nc\\d");
  // Not a full three-digit code: kept as written.
  EXPECT_EQ(UnescapeMountField("a\\04"), "a\\04");
  EXPECT_EQ(UnescapeMountField("a\\x41\\"), "a\\x41\\");
  // 8 and 9 are not octal digits, so this is no code although three digits follow the backslash.
  EXPECT_EQ(UnescapeMountField("a\\089"), "a\\089");
}

TEST(MountInfo, ParsesFieldsAroundTheOptionalOnes) {
  // The number of optional fields varies, and a lone "-" ends them. The first line has two of
  // them, the others none, so the type and source must be found from the "-" and not by a fixed
  // position.
  const auto entries = ParseMountInfo(
      "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 shared:7 - ext3 /dev/root rw,errors=continue\n"
      "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
      "40 28 0:45 / /media/u/A\\040B rw - vfat /dev/sdb1 rw\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].dev_major, 98u);
  EXPECT_EQ(entries[0].dev_minor, 0u);
  EXPECT_EQ(entries[0].root, "/mnt1");
  EXPECT_EQ(entries[0].mount_point, "/mnt2");
  EXPECT_EQ(entries[0].fs_type, "ext3");
  EXPECT_EQ(entries[0].source, "/dev/root");
  EXPECT_EQ(entries[1].mount_point, "/");
  EXPECT_EQ(entries[1].dev_major, 254u);
  EXPECT_EQ(entries[2].mount_point, "/media/u/A B");
  EXPECT_EQ(entries[2].dev_minor, 45u);
}

TEST(MountInfo, PassesOverMalformedLines) {
  // A bad line is dropped by itself and does not stop the parsing, so the good one at the end is
  // still read.
  const auto entries = ParseMountInfo(
      "\n"
      "garbage\n"
      "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 ext3 /dev/root rw\n"  // no "-"
      "36 35 x:y / /a rw - ext4 /dev/sda1 rw\n"                         // bad device
      "36 35 8:1 / /b rw -\n"                                           // no type
      "36 35 8:1 / /ok rw - ext4 /dev/sda1 rw");                        // no final newline
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mount_point, "/ok");
}

struct VolumeCase {
  const char* line;
  bool volume;
  // Compared only when volume is true; the rows for other mounts carry 0.
  unsigned type;  // with the removable probe answering no
};

class VolumeTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTest, ChoosesVolumesAndTheirTypes) {
  const auto entries = ParseMountInfo(GetParam().line);
  // Even a mount that is no volume must parse, so a false answer below comes from the choice and
  // not from a lost line.
  ASSERT_EQ(entries.size(), 1u) << GetParam().line;
  EXPECT_EQ(IsVolumeMount(entries[0]), GetParam().volume) << GetParam().line;
  if (GetParam().volume) {
    EXPECT_EQ(DriveTypeOf(entries[0], false), GetParam().type) << GetParam().line;
  }
}

// A disc is known by its file system or by its device: udf on /dev/sdc counts as one, and so does
// vfat on /dev/sr0. Network mounts count as volumes though they have no block device, while
// squashfs on a loop device does not. A root field other than "/" rules out the bind mount on ext4
// but not the btrfs subvolume.
INSTANTIATE_TEST_SUITE_P(
    Mounts, VolumeTest,
    testing::Values(
        VolumeCase{"1 0 8:2 / / rw - ext4 /dev/sda2 rw", true, DRIVE_FIXED},
        VolumeCase{"2 1 8:1 / /boot/efi rw - vfat /dev/sda1 rw", true, DRIVE_FIXED},
        VolumeCase{"3 1 0:21 / /proc rw - proc proc rw", false, 0},
        VolumeCase{"4 1 0:22 / /sys rw - sysfs sysfs rw", false, 0},
        VolumeCase{"5 1 0:24 / /run rw - tmpfs tmpfs rw", false, 0},
        VolumeCase{"6 1 0:25 / /dev rw - devtmpfs udev rw", false, 0},
        VolumeCase{"7 1 0:26 / /dev/pts rw - devpts devpts rw", false, 0},
        VolumeCase{"8 1 0:27 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw", false, 0},
        VolumeCase{"9 1 0:28 / / rw - overlay overlay rw,lowerdir=/a", false, 0},
        VolumeCase{"10 1 7:3 / /snap/core/123 ro - squashfs /dev/loop3 ro", false, 0},
        // A container's single-file bind mount of part of a disk.
        VolumeCase{"11 1 8:2 /var/lib/docker/containers/x/hosts /etc/hosts rw - ext4 /dev/sda2 rw",
                   false, 0},
        // btrfs names its subvolume in the root field.
        VolumeCase{"12 1 0:40 /@home /home rw - btrfs /dev/nvme0n1p3 rw", true, DRIVE_FIXED},
        VolumeCase{"13 1 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro", true, DRIVE_CDROM},
        VolumeCase{"14 1 8:32 / /media/dvd ro - udf /dev/sdc ro", true, DRIVE_CDROM},
        VolumeCase{"15 1 11:0 / /media/disc ro - vfat /dev/sr0 ro", true, DRIVE_CDROM},
        VolumeCase{"16 1 0:50 / /mnt/nas rw - cifs //nas/public rw", true, DRIVE_REMOTE},
        VolumeCase{"17 1 0:51 / /mnt/data rw - nfs4 srv:/export/data rw", true, DRIVE_REMOTE},
        VolumeCase{"18 1 0:52 / /mnt/box rw - fuse.sshfs me@box:/home rw", true, DRIVE_REMOTE},
        VolumeCase{"19 1 0:53 / /mnt/share rw - 9p share rw", true, DRIVE_REMOTE},
        VolumeCase{"20 1 0:54 / /mnt/smb rw - smb3 //srv/x rw", true, DRIVE_REMOTE},
        VolumeCase{"21 1 0:55 / /run/user/1000/doc rw - fuse.portal portal rw", false, 0}));

// The slashes of a cifs source are turned round and a final one is dropped. For nfs, server and
// path are joined, so srv:/export/data becomes \\srv\export\data. The sshfs mount is remote too
// but has no such path.
TEST(MountInfo, GivesNetworkSharesTheirNetworkPath) {
  const auto entries = ParseMountInfo(
      "1 0 0:50 / /mnt/a rw - cifs //nas/public rw\n"
      "2 0 0:51 / /mnt/b rw - nfs4 srv:/export/data rw\n"
      "3 0 0:52 / /mnt/c rw - nfs srv:/ rw\n"
      "4 0 0:53 / /mnt/d rw - fuse.sshfs me@box:/home rw\n"
      "5 0 8:1 / /mnt/e rw - ext4 /dev/sda1 rw\n"
      "6 0 0:54 / /mnt/f rw - cifs //nas/music/ rw\n");
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(UncOf(entries[0]), "\\\\nas\\public");
  EXPECT_EQ(UncOf(entries[1]), "\\\\srv\\export\\data");
  EXPECT_EQ(UncOf(entries[2]), "");  // a server without a share
  EXPECT_EQ(UncOf(entries[3]), "");
  EXPECT_EQ(UncOf(entries[4]), "");
  EXPECT_EQ(UncOf(entries[5]), "\\\\nas\\music");
}

// A machine with a system disk, an EFI partition, a USB stick, pseudo file
// systems in between, a network share and a disc.
constexpr const char* kDesktop =
    "22 28 0:21 / /proc rw - proc proc rw\n"
    "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
    "30 28 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
    "31 28 0:24 / /run rw - tmpfs tmpfs rw\n"
    "40 31 8:17 / /media/u/MY\\040USB rw - vfat /dev/sdb1 rw\n"
    "41 28 0:50 / /mnt/nas rw - cifs //nas/public rw\n"
    "42 28 11:0 / /media/cdrom ro - iso9660 /dev/sr0 ro\n";

// Takes the place of the probe for removable devices, so the stick on /dev/sdb1 counts as
// removable on whatever machine the test runs.
bool UsbProbe(const MountEntry& m) { return m.source.starts_with("/dev/sdb"); }

// Puts the whole table into one string, so a single comparison covers letters, mount points and
// their order.
std::string Letters(const DriveTable& t) {
  std::string s;
  for (const auto& d : t.Drives()) s += std::string(1, d.letter) + "=" + d.mount_point + ";";
  return s;
}

TEST(DriveTable, GivesLettersInMountOrderWithTypes) {
  DriveTable table(UsbProbe);
  // The proc and tmpfs lines in between use up no letter.
  table.Update(ParseMountInfo(kDesktop));
  EXPECT_EQ(Letters(table), "C=/;D=/boot/efi;E=/media/u/MY USB;F=/mnt/nas;G=/media/cdrom;");
  // Five bits from bit 2 to bit 6, for the letters C to G.
  EXPECT_EQ(table.Mask(), 0b1111100u);
  // A small letter finds the drive as well.
  EXPECT_EQ(table.Find('c')->type, DRIVE_FIXED);
  EXPECT_EQ(table.Find('D')->type, DRIVE_FIXED);
  EXPECT_EQ(table.Find('E')->type, DRIVE_REMOVABLE);
  EXPECT_EQ(table.Find('F')->type, DRIVE_REMOTE);
  EXPECT_EQ(table.Find('F')->unc, "\\\\nas\\public");
  EXPECT_EQ(table.Find('G')->type, DRIVE_CDROM);
  EXPECT_EQ(table.Find('H'), nullptr);
}

TEST(DriveTable, KeepsLettersWhileVolumesComeAndGo) {
  DriveTable table(UsbProbe);
  table.Update(ParseMountInfo(kDesktop));
  // The stick is pulled: its letter is free, the others stay.
  std::string text = kDesktop;
  // Cuts from the start of the stick's line to the start of the next, which removes that line with
  // its line feed.
  text.erase(text.find("40 31"), text.find("41 28") - text.find("40 31"));
  // The same table is updated again, since the letters already given live in it. A new table would
  // move the share from F up to E.
  table.Update(ParseMountInfo(text));
  EXPECT_EQ(Letters(table), "C=/;D=/boot/efi;F=/mnt/nas;G=/media/cdrom;");
  // A new volume takes the lowest free letter.
  text += "50 28 8:33 / /media/u/OTHER rw - exfat /dev/sdc1 rw\n";
  // The new line is the last in the text, yet the volume gets E, and the list stays in the order
  // of the letters.
  table.Update(ParseMountInfo(text));
  EXPECT_EQ(Letters(table), "C=/;D=/boot/efi;E=/media/u/OTHER;F=/mnt/nas;G=/media/cdrom;");
}

TEST(DriveTable, KeepsCForTheRootWhateverItIs) {
  DriveTable table;
  // Even an empty mount table leaves C for the root, as a fixed drive.
  table.Update({});
  EXPECT_EQ(Letters(table), "C=/;");
  EXPECT_EQ(table.Find('C')->type, DRIVE_FIXED);
  // An overlay is not chosen as a volume elsewhere, but as the root it keeps its letter.
  table.Update(ParseMountInfo("1 0 0:30 / / rw - overlay overlay rw\n"));
  EXPECT_EQ(table.Find('C')->type, DRIVE_FIXED);
  table.Update(ParseMountInfo("1 0 0:30 / / rw - nfs4 srv:/roots/me rw\n"));
  // The letter stays while the type follows what is mounted there now.
  EXPECT_EQ(table.Find('C')->type, DRIVE_REMOTE);
  EXPECT_EQ(table.Find('C')->mount_point, "/");
}

TEST(DriveTable, OneLetterPerMountPoint) {
  // A medium mounted over another one hides it; the later mount counts.
  DriveTable table([](const MountEntry&) { return false; });
  table.Update(
      ParseMountInfo("1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                     "2 1 8:17 / /mnt/x rw - ext4 /dev/sdb1 rw\n"
                     "3 1 11:0 / /mnt/x ro - iso9660 /dev/sr0 ro\n"));
  EXPECT_EQ(Letters(table), "C=/;D=/mnt/x;");
  // The disc comes later in the text, so the one letter of /mnt/x shows its type and not that of
  // the disk below it.
  EXPECT_EQ(table.Find('D')->type, DRIVE_CDROM);
}

TEST(DriveTable, StopsAtZ) {
  std::string text = "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n";
  // Thirty volumes besides the root, more than there are letters.
  for (int i = 0; i < 30; ++i)
    text += "9 1 8:1 / /mnt/v" + std::to_string(i) + " rw - ext4 /dev/sdz" + std::to_string(i) +
            " rw\n";
  DriveTable table([](const MountEntry&) { return false; });
  table.Update(ParseMountInfo(text));
  ASSERT_EQ(table.Drives().size(), 24u);  // C to Z
  EXPECT_EQ(table.Drives().back().letter, 'Z');
  // C goes to the root, which leaves D to Z, 23 letters, for v0 to v22. The volumes v23 to v29 get
  // none.
  EXPECT_EQ(table.Drives().back().mount_point, "/mnt/v22");
}

TEST(DriveTable, LongestMountPointContainsAPath) {
  DriveTable table(UsbProbe);
  table.Update(ParseMountInfo(kDesktop));
  EXPECT_EQ(table.Containing("/")->letter, 'C');
  EXPECT_EQ(table.Containing("/usr/share")->letter, 'C');
  EXPECT_EQ(table.Containing("/boot")->letter, 'C');
  // The root contains this path too; the longer mount point wins.
  EXPECT_EQ(table.Containing("/boot/efi")->letter, 'D');
  EXPECT_EQ(table.Containing("/boot/efi/EFI/x")->letter, 'D');
  EXPECT_EQ(table.Containing("/boot/efiX")->letter, 'C');  // not on a "/" boundary
  EXPECT_EQ(table.Containing("/media/u/MY USB/a")->letter, 'E');
}

TEST(DriveTable, FindsTheShareOfANetworkPath) {
  DriveTable table(UsbProbe);
  table.Update(ParseMountInfo(kDesktop));
  // Letter case is ignored, and a path below the share still finds it. The check for null comes
  // first because the next line uses the pointer.
  ASSERT_NE(table.ShareOf("\\\\NAS\\Public\\docs"), nullptr);
  EXPECT_EQ(table.ShareOf("\\\\NAS\\Public\\docs")->letter, 'F');
  EXPECT_EQ(table.ShareOf("\\\\nas\\public")->letter, 'F');
  // "publicity" begins with the name of the share but is another one, so whole components are
  // compared.
  EXPECT_EQ(table.ShareOf("\\\\nas\\publicity"), nullptr);
  EXPECT_EQ(table.ShareOf("\\\\other\\public"), nullptr);
}

}  // namespace
}  // namespace dv
