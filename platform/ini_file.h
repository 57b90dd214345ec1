#pragma once
// Ini files with the rules of the Windows private-profile functions, which the program's
// settings file was always read and written with, so a file written over there reads the same
// here and the other way round:
// - a line "[name]" opens a section, a line "key=value" holds one value; lines starting with ";"
//   are comments; blanks before a line and around a name or a value do not count;
// - section and key names match without regard to case;
// - a value wrapped in a pair of the same quotes (" or ') comes back without them;
// - lines may end in LF or CR LF; the lines written end in CR LF;
// - every call reads the file afresh: nothing is cached.
// Files are UTF-8; a byte-order mark at the start is skipped on reading and kept on writing.

#include <cstddef>
#include <optional>
#include <string>

namespace zv {

// The value of the key, cut to max_chars characters; nothing when the file, the section or the
// key is missing or the file cannot be read. When a section name occurs more than once, the
// first of them that holds the key answers.
std::optional<std::string> Ini_Read_String(const std::string& file, const std::string& section,
                                           const std::string& key, size_t max_chars);

// Sets the key's value: replaces the line of an existing key in place, adds the key at the end of
// an existing section, or adds the section at the end of the file (which is created when
// missing). Every other line stays byte for byte. Line breaks inside the arguments become blanks,
// so a value can never add lines of its own. The new contents go to a temporary file in the same
// folder (platform/own_temp_files.h), which then replaces the old file in one step: a crash
// leaves the old file or the new one, never a cut one. A file whose write bits are all clear is not
// touched: EACCES. Returns 0, or the errno of the failing step.
int Ini_Write_String(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value);

// Replaces the file's whole contents the same way (a temporary file renamed over it), for the
// other files the program rewrites whole. A target reached through a link stays a link: the file
// it points to is replaced. The new file keeps the old one's mode and owner; when the owner
// cannot be kept the old file stays as it was and the errno is returned. Returns 0, or the errno
// of the failing step.
int Replace_Whole_File(const std::string& file, const std::string& bytes);

// The same for a file written into a folder chosen for the purpose (the result exports): the
// entry of that name is replaced, a link included, never the file a link points to elsewhere.
int Replace_Folder_Entry(const std::string& file, const std::string& bytes);

// Why a file could not be written, in the operator's words, for the errno one of the writers
// above returned: a read-only folder, a full disk or a missing permission is the operator's to
// mend, and a bare error number names none of them.
std::string Write_Failure_Text(const std::string& file, int err);

}  // namespace zv
