#pragma once
// The program's own temporary files. A file that is being made beside the file it is to become
// (a settings file or a result document rewritten whole, an exported field, a copied recording)
// lives under a hidden name of one pattern, ".zvtmp<pid>_<n>", until it is renamed into place.
// A program killed in between leaves that temporary behind. So the first time in a run that the
// program makes a temporary in a folder, it first removes the temporaries of its own pattern
// there that are older than itself, last changed before this process started: no run still
// going writes them. Nothing else is touched: a name off the pattern, a folder or a link of
// that name, a temporary changed since this process started.

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

struct Own_Temp_File {
  int fd = -1;  // open for writing
  std::string path;
};

// Makes a new, empty temporary in the folder (mode 0666 less the umask), after clearing the
// folder of the program's stale temporaries. Returns 0, or the errno of the failing step.
int Make_Own_Temp_File(const std::filesystem::path& folder, Own_Temp_File& made);

// True for a name of the program's temporary pattern, ".zvtmp<digits>_<digits>".
bool Is_Own_Temp_Name(std::string_view name);

}  // namespace zv
