#pragma once
// What the front-office part of the heat registration window shares with the set-time window and
// the tests: the folder used when none is set, how long a drive may take to answer before it
// counts as not ready, and the rename that never replaces a file.

#include <chrono>
#include <string>

namespace zv {

// The home folder: this system has no drive C.
std::string Default_FO_Data_Folder();

// A share silent for this long is "Not ready!"; tests shorten it.
inline std::chrono::milliseconds g_Drive_Answer_Limit{5000};

// Moves the file to a name that must not exist yet (RENAME_NOREPLACE): 0, or the errno.
int Move_Without_Replacing(const std::string& from, const std::string& to);

}  // namespace zv
