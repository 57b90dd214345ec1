#pragma once
// Waits (module Non_dependant). They measure time on the monotonic millisecond tick of
// platform/clock.h and never spin: each pass sleeps. Only a wait asked to handle window events
// lets other event handlers of the program run in the middle of its caller; callers that must
// not be re-entered guard themselves.

#include <cstdint>

namespace zv {

// Waits until the tick has moved on by ms milliseconds; 0 or less returns at once. With pump,
// each pass handles the pending events and sleeps 3 ms; otherwise it sleeps 10 ms and handles
// nothing. Correct across the tick's wrap. A failure shows "Do_Sleep error" and returns.
void Do_Sleep(int32_t ms, bool pump);

// Ten rounds of a 100 ms sleep followed by handling the pending events (about one second).
void Flush_DV_events();

}  // namespace zv
