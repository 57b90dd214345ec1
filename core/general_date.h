#pragma once
// The system's general date format (short date, a blank, long time) that the logs, the error
// report and the trace lines write. The program fixes it to yyyy-mm-dd hh:nn:ss, the same on
// every machine, so a log read elsewhere sorts and parses the same way.

#include <string>

#include "platform/clock.h"

namespace zv {

// "2017-06-20 17:30:05"; at exactly midnight the date alone, as the general format shows it.
std::string General_Date_Time_Text(const Local_Date_Time& when);
// The same for the current local time of the installed clock.
std::string Now_General_Date_Time_Text();

}  // namespace zv
