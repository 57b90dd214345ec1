/*
 * Formats date-times as zero-padded text; the current-time variant reads the clock once, so its
 * date and time belong to the same moment.
 */
#include "core/general_date.h"

#include <cstdio>

namespace zv {

std::string General_Date_Time_Text(const Local_Date_Time& when) {
  char text[48];
  if (when.hour == 0 && when.minute == 0 && when.second == 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.year, when.month, when.day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
  }
  return text;
}

std::string Now_General_Date_Time_Text() { return General_Date_Time_Text(Now_Local()); }

}  // namespace zv
