/*
 * Blocks the caller in short sleeps, either for a given time or for ten fixed rounds, and shows a
 * message box when a wait fails.
 */
#include "core/waits.h"

#include <QCoreApplication>
#include <string>

#include "core/error_trap.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace zv {

namespace {
void Handle_Pending_Events() {
  // Without an application object there are no events to handle, and the wait goes on as a plain
  // sleep.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
}  // namespace

void Do_Sleep(int32_t ms, bool pump) {
  const bool ok = Caught([&] {
    if (ms <= 0) return;
    // Unsigned difference: the tick may wrap during the wait.
    const auto start = static_cast<uint32_t>(Get_Time_Mill());
    // For example, a start of 4294967290 and a tick of 4 after the wrap give 10 ms elapsed.
    while (static_cast<uint32_t>(Get_Time_Mill()) - start < static_cast<uint32_t>(ms)) {
      if (pump) {
        Handle_Pending_Events();
        Sleep_Ms(3);
      } else {
        Sleep_Ms(10);
      }
    }
  });
  if (!ok) MsgBox("Do_Sleep error");
}

void Flush_DV_events() {
  VbError error(0);
  const bool ok = Caught(
      [&] {
        for (int round = 0; round < 10; ++round) {
          Sleep_Ms(100);
          Handle_Pending_Events();
        }
      },
      &error);
  if (!ok) MsgBox("Flush_DV_events error " + std::to_string(error.line()));
}

}  // namespace zv
