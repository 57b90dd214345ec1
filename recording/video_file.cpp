/*
 * Keeps one shared cls_VideoFile_handler: made at the first request, handed back with a new
 * identification text at later ones, destroyed on release.
 */
#include "recording/video_file.h"

#include "core/startup.h"

namespace zv {

cls_VideoFile_handler& Create_Video_File_Handler(const std::string& id_string) {
  if (!g_Video_File) g_Video_File = std::make_unique<cls_VideoFile_handler>();
  g_Video_File->ID_string(id_string);
  return *g_Video_File;
}

void Register_Video_File_Handler() {
  Set_Recording_Handler_Hook([](const std::string& id) { Create_Video_File_Handler(id); });
}

void Release_Video_File_Handler() { g_Video_File.reset(); }

}  // namespace zv
