#pragma once
// One running program per user: an advisory lock on a file in the local application-data folder.
// The kernel drops the lock when the process ends, however it ends, so a crash never keeps the
// next start out.

#include <string>

namespace zv {

// Takes the lock on the file (created when missing) and keeps it until the process ends. True
// when this process holds it (also when it already did), false when another process holds it.
bool Take_Instance_Lock(const std::string& lock_file);
// Gives up the lock this process holds (tests that stand for a later run).
void Release_Instance_Lock();

// The program's own lock file in the application-data folder.
std::string Instance_Lock_File();

}  // namespace zv
