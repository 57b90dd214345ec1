#pragma once
// The result export's program-wide values.

#include <string>

namespace zv {

// The folder result exports are written to (setting "export_folder").
inline std::string g_Export_Folder;
// The path of the last result file written (or refused); the export message shows it.
inline std::string g_Last_Export_File;

}  // namespace zv
