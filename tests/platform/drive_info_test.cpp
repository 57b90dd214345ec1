// The drive of a folder from the mount table: the mount that holds it and its kind.
#include "platform/drive_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace zv {
namespace {

// Rows as in Linux's /proc/self/mountinfo. The optional fields before the lone "-" number from
// none to two here (master:3 shared:9), so the file system type and source have to be located from
// the dash, not by a fixed column. The doubled backslash leaves \040 in the text, the octal escape
// for a space in a mount point.
const std::string Table =
    "22 28 0:21 / /proc rw - proc proc rw\n"
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "50 28 8:17 / /media/stick rw shared:5 - vfat /dev/sdb1 rw\n"
    "51 28 0:60 / /srv/results rw - cifs //tower/results rw\n"
    "52 28 0:61 / /srv/nfs rw master:3 shared:9 - nfs4 files:/export rw\n"
    "53 28 0:62 / /run/scratch rw - tmpfs tmpfs rw\n"
    "54 28 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
    "55 28 8:33 / /media/my\\040disk rw - ext4 /dev/sdc1 rw\n"
    "56 28 8:2 / /data rw - xfs /dev/sda2 rw\n"
    "57 56 0:63 / /data/share rw - cifs //nas/data rw\n"
    "58 28 8:3 / /data rw - ext4 /dev/sda3 rw\n";

// Answers the removable question by device number: just 8:17, the row of /media/stick, is
// removable, so the other disk mounts come out as Fixed.
bool Stick_Removable(unsigned major, unsigned minor) { return major == 8 && minor == 17; }

TEST(DriveInfo, KindAndNameOfTheMountHoldingThePath) {
  struct Case {
    const char* path;
    Drive_Type type;
    const char* mount;
    const char* share;
  };
  const Case cases[] = {
      {"/home/official/results", Drive_Type::Fixed, "/", "/dev/vda"},
      {"/", Drive_Type::Fixed, "/", "/dev/vda"},
      {"/media/stick/heats", Drive_Type::Removable, "/media/stick", "/dev/sdb1"},
      {"/media/sticky", Drive_Type::Fixed, "/", "/dev/vda"},  // a name that only starts alike
      {"/srv/results", Drive_Type::Network, "/srv/results", "//tower/results"},
      {"/srv/nfs/a/b", Drive_Type::Network, "/srv/nfs", "files:/export"},
      {"/run/scratch/x", Drive_Type::Ram_Disk, "/run/scratch", "tmpfs"},
      {"/media/cd", Drive_Type::CD_Rom, "/media/cd", "/dev/sr0"},
      {"/media/my disk/out", Drive_Type::Fixed, "/media/my disk", "/dev/sdc1"},
      // Nested mounts: the deepest holds the path; a point mounted over: the last one listed.
      {"/data/share/x", Drive_Type::Network, "/data/share", "//nas/data"},
      {"/data/x", Drive_Type::Fixed, "/data", "/dev/sda3"},
  };
  for (const Case& c : cases) {
    const auto drive = Drive_In_Mount_Table(Table, c.path, Stick_Removable);
    // Fatal on purpose, since the checks below dereference the result.
    ASSERT_TRUE(drive.has_value()) << c.path;
    EXPECT_EQ(drive->type, c.type) << c.path;
    EXPECT_EQ(drive->mount_point, c.mount) << c.path;
    EXPECT_EQ(drive->share_name, c.share) << c.path;
  }
}

TEST(DriveInfo, ReadOnlyByTheMountOrByItsFileSystem) {
  // The three added rows separate the sources of "ro": row 59 has it in the mount's own options,
  // row 60 only in the file system's options after the dash. Row 61 has it nowhere as a whole
  // option: errors=remount-ro merely ends in those letters, so a substring search would wrongly
  // call it read-only.
  const std::string table = Table +
                            "59 28 8:2 /srv /srv/ro ro,relatime - xfs /dev/sda2 rw\n"
                            "60 28 8:4 / /mnt/broken rw - ext4 /dev/sda4 ro,errors=remount-ro\n"
                            "61 28 8:5 / /mnt/rom rw,nodev - ext4 /dev/sda5 rw,errors=remount-ro\n";
  const struct {
    const char* path;
    bool read_only;
  } cases[] = {{"/srv/ro/x", true},   {"/mnt/broken", true}, {"/media/cd/a", true},
               {"/mnt/rom/a", false}, {"/data/x", false},    {"/home", false}};
  for (const auto& c : cases) {
    // No removable query is passed, as the drive's kind isn't checked here.
    const auto drive = Drive_In_Mount_Table(table, c.path, {});
    ASSERT_TRUE(drive.has_value()) << c.path;
    EXPECT_EQ(drive->read_only, c.read_only) << c.path;
  }
}

TEST(DriveInfo, NoMountNoDrive) {
  EXPECT_FALSE(Drive_In_Mount_Table("", "/home", {}).has_value());
  // The second row breaks off after its root field and so has no mount point. Bad rows give no
  // drive rather than an error.
  EXPECT_FALSE(Drive_In_Mount_Table("broken line\n51 28 0:60 /\n", "/home", {}).has_value());
  // The table has a mount at "/", yet a path that doesn't start at the root belongs to no mount.
  EXPECT_FALSE(Drive_In_Mount_Table(Table, "relative/path", {}).has_value());
}

TEST(DriveInfo, PathsAreResolvedAndMustExist) {
  test::Temp_Folder folder;
  std::filesystem::create_directory(folder.path() / "real");
  std::filesystem::create_directory_symlink(folder.path() / "real", folder.path() / "link");
  // The temporary folder may itself lie behind a link, so the table row must carry the fully
  // resolved name to match what the lookup resolves to.
  const std::string real = std::filesystem::canonical(folder.path() / "real").string();
  Set_Mount_Table_Source(
      Mount_Table_Source{[&] {
                           return "28 1 254:0 / / rw - ext4 /dev/vda rw\n60 28 8:17 / " + real +
                                  " rw - vfat /dev/sdb1 rw\n";
                         },
                         Stick_Removable});
  const auto through_link = Drive_Of_Path(folder / "link");
  ASSERT_TRUE(through_link.has_value());
  // Row 60 covers only the real folder. Taken literally, the link's path would fall under "/" and
  // give Fixed, so Removable shows that the link was followed.
  EXPECT_EQ(through_link->type, Drive_Type::Removable);
  // The other system's separators are taken too.
  std::string backslashed = folder / "real";
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  ASSERT_TRUE(Drive_Of_Path(backslashed).has_value());
  EXPECT_FALSE(Drive_Of_Path(folder / "missing").has_value());
  EXPECT_FALSE(Drive_Of_Path("").has_value());
  // Puts the live mount table back. The scripted source holds `real` by reference and must not
  // stay in use after this test.
  Set_Mount_Table_Source(std::nullopt);
  // The live table always has a mount for an existing folder.
  EXPECT_TRUE(Drive_Of_Path(folder / "real").has_value());
}

}  // namespace
}  // namespace zv
