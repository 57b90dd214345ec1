// The main window's commands on files: renaming and deleting the open recording, copying the
// last captured recording to a folder, and putting the settings file aside.
//
// None of them ever writes over a file without a question: a rename or a copy that would land
// on an existing name is refused, or asks first where replacing is the point of the command.
// Rename and delete act on the file that is open, found where it is now: another program may
// have renamed or moved it, and may have put another file under its old name. Where the open
// file has no name left that leads to it, they refuse.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/drive_info.h"
#include "platform/own_temp_files.h"
#include "platform/vb_error.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "shell/file_moves.h"
#include "shell/frm_kanot_2.h"
#include "viewer/time_taking.h"

namespace zv {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The path a recording gets from the answer to "New filename?": a name, or a path in the
// recording's own folder (the question offers the whole path to edit). A name part without a
// suffix gets ".qv3". Nothing for a name that leaves the folder or is no file name.
std::optional<std::string> Renamed_Path(const std::string& oldname, const std::string& answer) {
  const fs::path folder = fs::path(oldname).parent_path();
  const fs::path typed(answer);
  std::string name = typed.filename().string();
  if (answer.find('/') != std::string::npos &&
      typed.parent_path().lexically_normal() != folder.lexically_normal()) {
    return std::nullopt;
  }
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) {
    return std::nullopt;
  }
  if (name.find('.') == std::string::npos) name += ".qv3";
  return (folder / name).string();
}

// Whether the file system can take the new path: a file name (and a whole path) longer than
// it allows would only fail at the rename. Tells the operator the limit when it cannot.
bool Name_Fits(const std::string& target) {
  const fs::path path(target);
  const std::string name = path.filename().string();
  long name_max = ::pathconf(path.parent_path().c_str(), _PC_NAME_MAX);
  if (name_max <= 0) name_max = NAME_MAX;
  const bool plain = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string counted = plain ? "" : " (a letter outside A to Z counts as two or more)";
  if (name.size() > static_cast<size_t>(name_max)) {
    MsgBox("The new file name is " + std::to_string(name.size()) +
               " characters long; a file name can be at most " + std::to_string(name_max) +
               " characters long" + counted + ". Nothing was renamed.",
           vbOKOnly + vbExclamation);
    return false;
  }
  if (target.size() >= PATH_MAX) {
    MsgBox("The new path is " + std::to_string(target.size()) +
               " characters long; a path can be at most " + std::to_string(PATH_MAX - 1) +
               " characters long" + counted + ". Nothing was renamed.",
           vbOKOnly + vbExclamation);
    return false;
  }
  return true;
}

bool Name_Taken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Lets window events run while a copy goes on, as the system's copy-progress routine did.
void UpdateFileCopyStatus() {
  Trapped("UpdateFileCopyStatus of Module Module_canoe", [] { QCoreApplication::processEvents(); });
}

// Copies the file into one of the program's hidden temporaries beside the target, which becomes
// the target only once it is whole: over the target when `replace`, otherwise only while no
// file has that name. A copy that fails anywhere leaves no temporary behind.
// Gives 0, or the errno of the step that failed.
int Copy_Through_Temp_File(const std::string& source, const std::string& target, bool replace) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return EINVAL;
  }
  Own_Temp_File made;
  if (const int err = Make_Own_Temp_File(fs::path(target).parent_path(), made)) {
    ::close(in);
    return err;
  }
  const int out = made.fd;
  const std::string& part = made.path;
  int err = ::fchmod(out, st.st_mode & 0777) == 0 ? 0 : errno;
  std::vector<char> chunk(1 << 20);
  while (!err) {
    const ssize_t got = ::read(in, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = errno;
    if (got <= 0) break;
    for (ssize_t done = 0; !err && done < got;) {
      const ssize_t put = ::write(out, chunk.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        err = put < 0 ? errno : EIO;
      } else {
        done += put;
      }
    }
    UpdateFileCopyStatus();
  }
  if (!err && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && !err) err = errno;
  ::close(in);
  if (!err) {
    if (replace) {
      if (::rename(part.c_str(), target.c_str()) != 0) err = errno;
    } else {
      err = Rename_No_Replace(part, target);
    }
  }
  if (err) ::unlink(part.c_str());
  return err;
}

// True when the folder lies on a file system mounted read-only, where no copy can be made.
bool On_Read_Only_Drive(const std::string& folder) {
  const std::optional<Drive_Info> drive = Drive_Of_Path(folder);
  return drive && drive->read_only;
}

void Read_Only_Folder_Message(const std::string& folder) {
  MsgBox("The folder " + folder + " is read-only! Nothing was copied.", vbOKOnly + vbExclamation);
}

bool Copy_Running = false;

// The open recording's file: where it is now, and which file that is (device and inode).
struct Open_Recording_File {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
};

// Where the open recording is now. When that cannot be told (deleted, moved to another disk),
// tells the operator that nothing was `not_done` and gives nothing.
std::optional<Open_Recording_File> Open_Recording_Now(const std::string& not_done) {
  const std::optional<std::string> path = g_Video_File->Open_File_Path();
  struct stat st {};
  if (path && ::stat(path->c_str(), &st) == 0) {
    return Open_Recording_File{*path, st.st_dev, st.st_ino};
  }
  MsgBox(Recording_Gone_Text(*g_Video_File, not_done), vbOKOnly + vbExclamation);
  return std::nullopt;
}

// The open recording is still where `before` found it: a question answered meanwhile gave
// another program time to move it. Tells the operator when it is not.
bool Still_Where_It_Was(const Open_Recording_File& before, const std::string& not_done) {
  const std::optional<Open_Recording_File> now = Open_Recording_Now(not_done);
  if (!now) return false;
  if (now->path == before.path && now->device == before.device && now->inode == before.inode) {
    return true;
  }
  MsgBox("The recording " + before.path + " was moved to " + now->path +
             " while the question was open. Nothing was " + not_done + ".",
         vbOKOnly + vbExclamation);
  return false;
}

// Why the recording at `path` cannot be deleted by this user, checked before anything is done:
// its folder must let names be removed from it. Gives 0, or the system's error number.
int Folder_Refuses_Delete(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  // Asked with the rights the removal itself would have, not those of the user who started us.
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return errno;
  }
  return 0;
}

void Not_Deleted_Message(const std::string& path, int error) {
  MsgBox(path + "\r\ncould not be deleted: " + std::strerror(error) + ". Nothing was deleted.",
         vbOKOnly + vbExclamation);
}

}  // namespace

void Frm_kanot_2::item_rename_file_Click() {
  Trapped("item_rename_file_Click of Form frm_kanot_2", [&] {
    if (!Check_File_Open()) return;
    const std::optional<Open_Recording_File> open = Open_Recording_Now("renamed");
    if (!open) return;
    m_File_Path = open->path;
    rename_file(open->path);
  });
}

void Frm_kanot_2::rename_file(const std::string& oldname_given) {
  Trapped("rename_file of Form frm_kanot_2", [&] {
    // The caller's text may be the window's own path, which closing clears.
    const std::string oldname = oldname_given;
    // Only the open recording is renamed, and only under the name it has now.
    if (!Check_File_Open()) return;
    const std::optional<Open_Recording_File> open = Open_Recording_Now("renamed");
    if (!open) return;
    if (open->path != oldname) {
      MsgBox("The open recording is " + open->path + ", not " + oldname + ". Nothing was renamed.",
             vbOKOnly + vbExclamation);
      return;
    }
    // Asked while the recording is still open: a cancelled rename leaves the window as it was.
    const std::optional<std::string> answer = InputBox("New filename?", "Name change", oldname);
    if (!answer || Trimmed(*answer).empty()) return;
    const std::optional<std::string> target = Renamed_Path(oldname, Trimmed(*answer));
    if (!target) {
      MsgBox("The new name must be a file name in the recording's folder!\r\n" + *answer,
             vbOKOnly + vbExclamation);
      return;
    }
    if (*target == oldname) return;
    if (!Name_Fits(*target)) return;
    if (Name_Taken(*target)) {
      MsgBox(*target + "\r\nexists already! Nothing was renamed.", vbOKOnly + vbExclamation);
      return;
    }
    if (!Still_Where_It_Was(*open, "renamed")) return;
    // Renamed while still open, right after the check: the open file keeps its descriptor, and
    // a rename that fails leaves the window as it was.
    if (const int error = Rename_No_Replace(oldname, *target)) {
      MsgBox(oldname + "\r\ncould not be renamed to " + *target + ": " + std::strerror(error) +
                 ". Nothing was renamed.",
             vbOKOnly + vbExclamation);
      return;
    }
    Close_File();
    Handle_Open_File(*target);
  });
}

void Frm_kanot_2::item_Delete_File_Click() {
  Trapped("item_Delete_File_Click of Form frm_kanot_2", [&] {
    if (!Check_File_Open()) return;
    const std::optional<Open_Recording_File> open = Open_Recording_Now("deleted");
    if (!open) return;
    // Not asked at all when the answer could not be carried out.
    if (const int error = Folder_Refuses_Delete(open->path)) {
      Not_Deleted_Message(open->path, error);
      return;
    }
    if (MsgBox("Delete " + open->path + "?", vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) {
      return;
    }
    if (!Still_Where_It_Was(*open, "deleted")) return;
    // Removed by the very name just checked, while still open and right after the check, so
    // that no other file can be under it; the window lets the recording go only once it is
    // gone, and a removal that fails leaves the window as it was.
    if (::unlink(open->path.c_str()) != 0) {
      Not_Deleted_Message(open->path, errno);
      return;
    }
    item_close_Click();
  });
}

void Frm_kanot_2::item_test_copy_Click() { File_Copy(); }

void Frm_kanot_2::File_Copy() {
  // The copy lets window events run: a second click meanwhile must not start another.
  if (Copy_Running) {
    MsgBox("A file copy is running already!", vbOKOnly);
    return;
  }
  Trapped("File_Copy of Form frm_kanot_2", [&] {
    // Asked before a destination is: with nothing to copy, choosing a folder is no use.
    const std::string source = g_Last_Captured_File;
    if (source.empty() || source == "N/A") {
      MsgBox("No recording has been captured on this computer, so there is none to copy.",
             vbOKOnly);
      return;
    }
    if (!FileExists(source)) {
      MsgBox("The last captured recording " + source +
                 " is not there any more, so there is none to copy.",
             vbOKOnly);
      return;
    }
    if (g_Folders[2].empty()) {
      g_Folders[2] =
          Browse_Folder_Dialog("Destination folder for file copy", QDir::homePath().toStdString())
              .value_or("");
    }
    if (!FolderExists(g_Folders[2])) {
      MsgBox("Can't find destination folder for file copy!", vbOKOnly);
      return;
    }
    const std::string name = fs::path(source).filename().string();
    // Asked of the folder before anything: the copy could only fail, for a reason its own
    // failure would not name.
    if (On_Read_Only_Drive(g_Folders[2])) {
      Read_Only_Folder_Message(g_Folders[2]);
      return;
    }
    const std::string target = (fs::path(g_Folders[2]) / name).string();
    bool replace = false;
    if (Name_Taken(target)) {
      if (MsgBox(target + "\r\nexists already. Replace it?",
                 vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) {
        return;
      }
      replace = true;
    }
    Copy_Running = true;
    struct Done {
      ~Done() { Copy_Running = false; }
    } done;
    const int err = Copy_Through_Temp_File(source, target, replace);
    // A file system that turned read-only since the question (after a disk fault) says so too.
    if (err == EROFS) {
      Read_Only_Folder_Message(g_Folders[2]);
    } else if (err != 0) {
      MsgBox("Copy Failed", vbOKOnly);
    }
  });
}

void Frm_kanot_2::item_rename_ini_Click() {
  Trapped("item_rename_ini_Click of Form frm_kanot_2", [&] {
    // Only the suffix changes: an "ini" in a folder or user name stays as it is.
    fs::path aside(g_Ini_File);
    aside.replace_extension(".inx");
    const std::string target = aside.string();
    if (target == g_Ini_File) return;
    int error = 0;
    if (Name_Taken(target)) {
      if (MsgBox(target + "\r\nexists already. Replace it?",
                 vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) {
        return;
      }
      if (::rename(g_Ini_File.c_str(), target.c_str()) != 0) error = errno;
    } else {
      error = Rename_No_Replace(g_Ini_File, target);
    }
    if (error != 0) Raise(Vb_Error_From_Errno(error), std::strerror(error) + (": " + g_Ini_File));
  });
}

}  // namespace zv
