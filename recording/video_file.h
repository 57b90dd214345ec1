#pragma once
// g_Video_File: the program's one recording handler, created at start-up's last step (its first
// use) and kept until the program ends.
//
// Start-up lives below the recording layer and reaches the handler through its hook: the
// program's main calls Register_Video_File_Handler() before Zevarine_Initialization(), and
// Release_Video_File_Handler() at shut-down while the application object still exists (the
// handler's surfaces hold painters).

#include <memory>
#include <string>

#include "recording/cls_videofile_handler.h"

namespace zv {

inline std::unique_ptr<cls_VideoFile_handler> g_Video_File;

// Creates the handler when there is none and gives it its identification text.
cls_VideoFile_handler& Create_Video_File_Handler(const std::string& id_string);
// Lets start-up create the handler (Set_Recording_Handler_Hook of core/startup.h).
void Register_Video_File_Handler();
// Closes and destroys the handler.
void Release_Video_File_Handler();

}  // namespace zv
