#pragma once
// Moving files within a folder without ever replacing one: the main window's file commands and
// the frame export put a file in place only where no file of that name is.

#include <string>

namespace zv {

// Renames `from` to `to` unless a file (or anything else) of the name `to` exists; gives 0, or
// the system's error number (EEXIST when `to` exists). Where the file system cannot rename
// that way, the file is linked under the new name and the old name removed.
int Rename_No_Replace(const std::string& from, const std::string& to);

}  // namespace zv
