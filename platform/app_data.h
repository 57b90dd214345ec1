#pragma once
// The user's local application-data folder: the settings file, the logs, the marathon files and
// the header dump lie in it.

#include <string>

namespace zv {

// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share; created when missing.
// No trailing separator. Creation failing is not an error here: the first write into the folder
// reports it, as the original's first write into a missing folder did.
std::string Local_App_Data_Folder();

}  // namespace zv
