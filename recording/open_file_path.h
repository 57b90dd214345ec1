#pragma once
// Where the open recording is now, for what names it to the operator or acts on its file: a
// recording another program renamed or moved within its disk is found where it is now.

#include <string>

#include "recording/cls_videofile_handler.h"

namespace zv {

// The handler's Open_File_Path, or the last path it was known by when where the file is now
// cannot be told (nothing open, deleted, moved to another disk): never a name that now leads to
// another file only because the recording once had it.
std::string Recording_Path_Now(const cls_VideoFile_handler& file);

}  // namespace zv
