/*
 * Finds the mount that holds a path and describes it as a drive. Drive_Of_Path resolves the path
 * and takes the mount table from the source set by Set_Mount_Table_Source, or else from the live
 * system. Drive_In_Mount_Table then walks the table line by line, keeping the best match so far,
 * and classifies it through Type_Of and the removable callback. The source is shared state, so it
 * must be set before the lookups it is meant to serve.
 */
#include "platform/drive_info.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/native_path.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

std::optional<Mount_Table_Source>& Source() {
  static std::optional<Mount_Table_Source> source;
  return source;
}

// A file that is missing or cannot be opened gives an empty string, the same as an empty file;
// Live_Removable relies on this for folders without a flag file.
std::string Read_Whole_File(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A block device counts as removable when the kernel says so for it or for the disk it is a
// partition of, or when it hangs on a USB bus (many sticks do not set the flag).
bool Live_Removable(unsigned major, unsigned minor) {
  std::error_code ec;
  // The entry under /sys/dev/block is a link; resolving it gives the device's place in the device
  // tree, where the bus and the parent disk show in the path.
  const fs::path device = fs::canonical(
      fs::path("/sys/dev/block") / (std::to_string(major) + ":" + std::to_string(minor)), ec);
  if (ec) return false;
  if (device.string().find("/usb") != std::string::npos) return true;
  for (const fs::path& folder : {device, device.parent_path()}) {
    const std::string flag = Read_Whole_File(folder / "removable");
    if (!flag.empty() && flag[0] == '1') return true;
  }
  return false;
}

// The mount table writes blanks, tabs, line breaks and backslashes in names as octal escapes.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The first digit stops at 3 so that the value fits one byte. "\040" gives 0*64 + 4*8 + 0 =
    // 32, a blank; a backslash without three such digits after it is kept as it stands.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
        text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                               (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The match must end at a path separator: "/mnt/a" holds "/mnt/a" and "/mnt/a/x" but not
// "/mnt/ab". The root is handled apart because it already ends in the separator.
bool Holds(const std::string& mount_point, const std::string& path) {
  if (mount_point == "/") return !path.empty() && path[0] == '/';
  if (path.compare(0, mount_point.size(), mount_point) != 0) return false;
  return path.size() == mount_point.size() || path[mount_point.size()] == '/';
}

Drive_Type Type_Of(const std::string& fs_type, unsigned major, unsigned minor,
                   const std::function<bool(unsigned, unsigned)>& removable) {
  static const std::set<std::string> network = {
      "nfs",  "nfs4", "cifs",  "smb3",       "smbfs",          "ncpfs",     "afs",
      "ceph", "9p",   "davfs", "fuse.sshfs", "fuse.glusterfs", "glusterfs", "fuse.davfs2"};
  if (network.count(fs_type)) return Drive_Type::Network;
  if (fs_type == "tmpfs" || fs_type == "ramfs") return Drive_Type::Ram_Disk;
  if (fs_type == "iso9660" || fs_type == "udf") return Drive_Type::CD_Rom;
  // Major number 0 marks a file system without a block device of its own, so there is no flag to
  // ask for. Without a callback a block device counts as fixed.
  if (major != 0 && removable && removable(major, minor)) return Drive_Type::Removable;
  return Drive_Type::Fixed;
}

// A mount table's comma-separated options hold "ro".
bool Read_Only_Option(const std::string& options) {
  std::istringstream list(options);
  for (std::string option; std::getline(list, option, ',');) {
    if (option == "ro") return true;
  }
  return false;
}

}  // namespace

void Set_Mount_Table_Source(std::optional<Mount_Table_Source> source) {
  Source() = std::move(source);
}

std::optional<Drive_Info> Drive_In_Mount_Table(
    const std::string& mountinfo, const std::string& resolved_path,
    const std::function<bool(unsigned major, unsigned minor)>& removable) {
  std::optional<Drive_Info> best;
  std::istringstream lines(mountinfo);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source
    size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (fields.size() < 7 || dash + 2 >= fields.size()) continue;
    // Unescaped after the split into words, since a blank restored earlier would cut the name into
    // two fields.
    const std::string mount_point = Unescape(fields[4]);
    if (!Holds(mount_point, resolved_path)) continue;
    // Two mount points of equal length that both hold the path are the same point, so letting
    // equal length through makes the later line win.
    if (best && mount_point.size() < best->mount_point.size()) continue;
    unsigned major = 0;
    unsigned minor = 0;
    if (std::sscanf(fields[2].c_str(), "%u:%u", &major, &minor) != 2) continue;
    Drive_Info info;
    info.mount_point = mount_point;
    info.share_name = Unescape(fields[dash + 2]);
    info.type = Type_Of(fields[dash + 1], major, minor, removable);
    // The mount's own options and those of its file system are separate lists, and "ro" in either
    // is enough; the second list may be absent.
    info.read_only = Read_Only_Option(fields[5]) ||
                     (dash + 3 < fields.size() && Read_Only_Option(fields[dash + 3]));
    best = info;
  }
  return best;
}

std::optional<Drive_Info> Drive_Of_Path(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  // Links are resolved first, so the drive found is the one the folder really lies on, not the one
  // holding the link.
  const fs::path resolved = fs::canonical(Native_Path(path), ec);
  if (ec) return std::nullopt;
  if (Source()) {
    const Mount_Table_Source& source = *Source();
    return Drive_In_Mount_Table(source.mount_table ? source.mount_table() : std::string(),
                                resolved.string(), source.removable);
  }
  return Drive_In_Mount_Table(Read_Whole_File("/proc/self/mountinfo"), resolved.string(),
                              Live_Removable);
}

}  // namespace zv
