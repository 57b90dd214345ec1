#pragma once
// The kind of drive a folder lies on, as the export settings show it ("Removable", "Local" or
// the share's name). There are no drive letters here: the drive of a folder is the mounted file
// system that holds it, found in the mount table (/proc/self/mountinfo), and its kind follows
// from the file-system type and, for a block device, from the kernel's removable flag.

#include <functional>
#include <optional>
#include <string>

namespace zv {

// The drive types the original's file-system object reported, by their numbers.
enum class Drive_Type : int {
  Unknown = 0,
  Removable = 1,
  Fixed = 2,
  Network = 3,
  CD_Rom = 4,
  Ram_Disk = 5,
};

struct Drive_Info {
  Drive_Type type = Drive_Type::Unknown;
  std::string mount_point;
  // The mount's source: for a network drive the server and share ("//server/share",
  // "server:/export"); for a local one its device.
  std::string share_name;
  // Mounted read-only (the mount or its file system): nothing can be written on it.
  bool read_only = false;
};

// Where the mount table and the removable flags come from. Tests give a table of their own.
struct Mount_Table_Source {
  std::function<std::string()> mount_table;
  std::function<bool(unsigned major, unsigned minor)> removable;
};
// Points the layer at a stand-in; nullopt puts the live system back.
void Set_Mount_Table_Source(std::optional<Mount_Table_Source> source);

// The drive of an existing path (separators "/" or "\"); nothing when the path does not exist
// or no mount holds it.
std::optional<Drive_Info> Drive_Of_Path(const std::string& path);

// The mount of a mountinfo table that holds the absolute, resolved path: the one with the
// longest mount point above it (the last one listed when a point is mounted over).
std::optional<Drive_Info> Drive_In_Mount_Table(
    const std::string& mountinfo, const std::string& resolved_path,
    const std::function<bool(unsigned major, unsigned minor)>& removable);

}  // namespace zv
