#pragma once
// Time taking: a lane key on the slider, a click on a lane mark or the lane popup menu gives a
// lane its result, and all of them end in Attach_Time, the one operation that stores a lane's
// time, status or no time. A stored result is in the file, flushed to the disk, when
// Attach_Time returns; a write that did not reach the file is reported, and the lane's result
// in memory goes back to what the file holds, so the screen never shows a time that is not
// stored.

#include <cstdint>
#include <optional>
#include <string>

#include "viewer/lane_result.h"

namespace zv {

class cls_VideoFile_handler;

// The lane number of the mark picked by the last click on the picture, -1 when none.
inline int16_t g_Current_Lane = -1;
// The lane the popup menu was opened for: fixed when it opens, so the mouse-up that follows
// cannot change what its commands act on.
inline int16_t g_Popup_Lane = -1;

// Heat_result below Time_DSQ (callers pass 0) stores the time of the field on screen
// (plus_time: 10 ms more) with the click tick and the field; Time_DSQ, Time_DNS, Time_DNF or
// Time_None store that code with field 0. A lane without a record in the recording is refused
// with a message; a result (not a clearing) for a lane outside the heat's lanes is asked first.
void Attach_Time(int16_t Lane, int32_t Heat_result, bool plus_time);
// Whether the recording has a record for the lane's result: lanes 0 to 15.
bool Lane_Has_Record(int16_t lane);
// Whether the lane is one of the open heat's lanes: start_lane and the num_lanes - 1 after it.
// True also when the header's values cannot be read or its lane count was never set (0), since
// nothing then tells the lanes apart.
bool Lane_Of_Heat(int16_t lane);

// g_Current_Lane := the first lane mark whose square holds the point (picture pixels), or -1.
void Check_within_lanes(float x, float y);

// The lane key of a Windows key code: 0-9, keypad 0-9, F10-F12 (10 to 12); nothing for others.
std::optional<int16_t> Lane_Of_Key(int KeyCode);

// The lane popup's commands, on g_Popup_Lane; nothing while no lane is picked (-1).
void item_set_time_Click();
void item_set_time_plus_Click();
void item_set_did_not_finish_Click();
void item_set_did_not_start_Click();
void item_set_disq_Click();
void item_clear_lane_Click();

// The recording is read-only: so marked, or its file's write bits are clear now (also when
// they were cleared while it was open).
bool Recording_Read_Only(cls_VideoFile_handler& file);
// The recording's file was deleted, or moved to another disk, while it was open, so nothing
// written into it would be kept: tells the operator so, before anything is written. True when
// it did. (A recording renamed or moved within its disk is written where it is now.)
bool Recording_Gone_Said(cls_VideoFile_handler& file);
// What the operator is told when the open recording's file is gone so: nothing was
// `nothing_done` ("stored in it", "renamed", ...).
std::string Recording_Gone_Text(const cls_VideoFile_handler& file, const std::string& nothing_done);
// Whether the field on screen gave a time; when it did not (a damaged or never written slot, or
// one past the end of the recording) tells the operator that no time was taken `taken_for`
// ("lane 3", a competitor's number), and gives false.
bool Field_Timed_Or_Said(const std::string& taken_for);
// "Field 0301 lies" / "Fields 0301 to 0305 lie" past the end of a recording cut short whose file
// ends after field `ends`, as one sentence.
std::string Past_End_Text(int32_t from, int32_t to, int32_t ends);

// What the recording's file holds for a lane of heat 1 (time, click tick, finish field), read
// afresh; nothing when the file or its header cannot be read. The handler forms read the open
// recording through its own descriptor, wherever the file has been moved; the path forms read
// the file of that name.
std::optional<LaneResult> Lane_Record_In_File(const std::string& path, int16_t lane);
std::optional<LaneResult> Lane_Record_In_File(const cls_VideoFile_handler& file, int16_t lane);
// Heat 1's start correction as the file holds it; nothing when it cannot be read.
std::optional<int32_t> Start_Correction_In_File(const std::string& path);
std::optional<int32_t> Start_Correction_In_File(const cls_VideoFile_handler& file);
// The top delimiter (hdr_spare1) as the file holds it; nothing when it cannot be read.
std::optional<std::string> Top_Delimiter_In_File(const std::string& path);
std::optional<std::string> Top_Delimiter_In_File(const cls_VideoFile_handler& file);

}  // namespace zv
