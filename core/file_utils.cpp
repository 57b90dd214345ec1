/*
 * Answers questions about paths, deletes files, lists the newest recordings and checks XML text
 * and DV frames. Paths given by callers go through Native_Path before they reach the system.
 * Failures leave in different ways: FileExists shows a box and gives false, FolderExists just
 * gives false, Get_File_Size raises to its caller, and Kill_File, FileDate and fso_Youngest_files
 * run inside the trap helpers under their own procedure names.
 */
#include "core/file_utils.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <system_error>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/xml_check.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/native_path.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

constexpr int64_t Youngest_Min_Size = 1048576;

// The default argument is evaluated where Raise_Errno is called, so the error names that place;
// Get_File_Size passes on its own caller's place instead.
[[noreturn]] void Raise_Errno(int err,
                              std::source_location where = std::source_location::current()) {
  Raise(Vb_Error_From_Errno(err), {}, where);
}

}  // namespace

bool FileExists(const std::string& path) {
  bool exists = false;
  VbError error(0);
  if (!Caught(
          [&] {
            std::error_code ec;
            const fs::file_status st = fs::status(Native_Path(path), ec);
            // status follows links: a link counts as what it points to, and a dangling one gives
            // false.
            exists = !ec && fs::exists(st) && !fs::is_directory(st);
          },
          &error)) {
    MsgBox("FileExists error! " + std::to_string(error.number()) + " " + error.description());
    return false;
  }
  return exists;
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::is_directory(Native_Path(path), ec);
}

void Kill_File(const std::string& path) {
  Always_Trapped("Kill_File of Module Module_dependant", [&] {
    const fs::path p = Native_Path(path);
    // lstat looks at the link itself, so a link to a folder is unlinked like a file and its target
    // stays.
    struct stat st {};
    // A missing file, or a path that names a folder, is "file not found", which is ignored.
    if (path.empty() || ::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
    // Unlinking needs no write permission on the file itself: read-only files go too.
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) Raise_Errno(errno);
  });
}

int64_t Get_File_Size(const std::string& path, std::source_location where) {
  if (path.empty()) return 0;
  struct stat st {};
  if (::stat(Native_Path(path).c_str(), &st) != 0) Raise_Errno(errno, where);
  // stat succeeds on a folder too, but the size it gives is no file length.
  if (S_ISDIR(st.st_mode)) Raise(vberr::File_Not_Found, {}, where);
  return static_cast<int64_t>(st.st_size);
}

std::string FileDate() {
  return Trapped("FileDate of Module Non_dependant", [&]() -> std::string {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) Raise_Errno(ec.value());
    struct stat st {};
    if (::stat(exe.c_str(), &st) != 0) Raise_Errno(errno);
    const std::string text = General_Date_Time_Text(Local_Date_Time_Of(st.st_mtime));
    // The date is worked out first, so an unreadable executable raises even when the answer would
    // be "Not compiled".
    return g_Compiled ? text : "Not compiled";
  });
}

std::vector<std::string> fso_Youngest_files(const std::string& folder) {
  return Trapped("fso_Youngest_files of Module fso_functions", [&]() -> std::vector<std::string> {
    if (folder.empty() || !FolderExists(folder)) return {};
    std::error_code ec;
    fs::directory_iterator it(Native_Path(folder), ec);
    // A folder this user may not list offers nothing, as a missing one does.
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return {};
    if (ec) Raise_Errno(ec.value());
    std::vector<std::string> files;
    // A failed increment turns the iterator into the end one, so the loop stops and the check
    // after it sees ec. What is_regular_file leaves in ec is overwritten by the next increment.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec)) files.push_back(it->path().filename().string());
    }
    if (ec) Raise_Errno(ec.value());
    if (files.empty()) return {};

    // Recordings fill the elements from the front: five files with two recordings give two texts
    // and three empty ones, which the descending sort leaves last.
    std::vector<std::string> youngest(files.size());
    size_t next = 0;
    for (const std::string& name : files) {
      if (!Is_QV3_Suffix(File_Suffix(name))) continue;
      struct stat st {};
      const fs::path full = Native_Path(folder) / name;
      // A file that went away since the listing is simply not offered.
      if (::stat(full.c_str(), &st) != 0 || st.st_size <= Youngest_Min_Size) continue;
      // The time has a fixed width of 19 characters, largest unit first, so text order is time
      // order.
      youngest[next++] =
          Format_Date_Time(Local_Date_Time_Of(st.st_mtime), "yyyy-mm-dd hh:nn:ss") + name;
    }
    Bubble_Sort(youngest);
    return youngest;
  });
}

void Validate_XML_string(const std::string& xml) {
  pugi::xml_document doc;
  const XML_Check check = Parse_Well_Formed_XML(doc, xml);
  if (check.ok()) return;
  const auto [line, source] = XML_Line_At(xml, check.offset);
  MsgBox("Sub Validate_XML_string failed! reason = " + check.reason +
         " line = " + std::to_string(line) + " srctext = " + source);
}

void DV_Header_Check(const uint8_t* frame) {
  // All ten bytes are read, so the caller must supply them. A null frame counts as a bad header;
  // the flag is set here but not cleared.
  uint8_t head[10] = {};
  if (frame) std::memcpy(head, frame, sizeof head);
  if (!frame || head[0] != 0x1F || head[1] != 0x07) g_Error_Seen = true;
}

}  // namespace zv
