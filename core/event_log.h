#pragma once
// The event log (module Module_eventlog) and the append-only writing it shares with the error
// log.

#include <string>
#include <string_view>

namespace zv {

inline constexpr const char* Event_Log_File_Name = "Zevarine_eventlog.txt";

// Appends one line to Zevarine_eventlog.txt in the local application-data folder: the current
// date and time (general date format), the text, CR LF. While error trapping is on a file error
// shows "Log error" + description + " " + number and the line is lost; with trapping off the
// run-time error reaches the caller.
void Log_Event(const std::string& text);

// The folder the logs go to: g_AppData_Folder, or, before start-up has set it, the local
// application-data folder resolved now (never the root folder).
std::string Log_Folder();

// Opens the file for appending (creating it), writes the text and closes it again, so other
// programs can read or copy the file between two calls. A failure raises the run-time error of
// the file layer (53, 70, 61, 76, 75, ...).
void Append_To_Log_File(const std::string& path, std::string_view text);

}  // namespace zv
