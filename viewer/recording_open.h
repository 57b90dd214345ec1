#pragma once
// Opening a recording to show it: by its content, whatever its file is named, and refused with
// one plain message when it is a file the viewer cannot show and time. The main window opens
// every recording this way, and the marathon set-time window the recording of an earlier entry.

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

class cls_VideoFile_handler;

// What makes an opened recording one the viewer cannot show and time, in the words the operator
// is told; "" when nothing does.
std::string Unusable_Recording(cls_VideoFile_handler& handler);

// What makes one of heat 1's sixteen lane records one the viewer cannot hold (missing, not a
// number, a finish field beyond the fields it shows, race times further apart than the results
// count a gap), in the same words; "" when all of them read.
std::string Lane_Records_Problem(cls_VideoFile_handler& handler);

// The heat's start as a time of day (heat 1's start_local_mill), which is only shown: nothing when
// it cannot be read, never a start at midnight in its place.
std::optional<int32_t> Heat_Local_Start(cls_VideoFile_handler& handler);

// Closes whatever the handler holds and opens the file at `path` for viewing, its header read
// where the file holds it. A file that cannot be used (the handler's refusal, or a value the
// viewer cannot do without) is closed again and told in one message box: the path, a line
// break, the reason. A fault of the program's own has been reported by the handler. True when
// the recording is open and usable; otherwise nothing is open.
bool Open_Usable_Recording(cls_VideoFile_handler& handler, const std::string& path);

}  // namespace zv
