#pragma once
#include <string>

namespace zv {
// Appends one line to Zevarine_eventlog.txt in the local application-data folder: the current
// date and time, then the text. A file error shows "Log error..." and returns.
void Log_Event(const std::string& text);
}  // namespace zv
