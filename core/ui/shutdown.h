#pragma once
// The program-level commands that the windows call (module Module_Zevarine): the orderly
// shut-down of the whole program, the about command and the capture flush. They drive windows,
// so they live with the core's windows; start-up, which drives none, is in core/startup.h.

namespace zv {

// The shut-down. With F held: "Performing forced shutdown" and the process ends at once.
// Otherwise the exit lines go to the event log, g_Ending is set, the operator confirms (OK or
// Cancel, Cancel the default; Cancel clears g_Ending and the program goes on), and every loaded
// window is unloaded in load order, in two passes, with a 200 ms wait after each; then a
// 500 ms wait and the taskbar back. The program ends when no window is left.
void Zevarine_exit();

// What the Exit items call: the shut-down runs as soon as control is back in the event loop,
// after the item's click or shortcut is over. Its waits handle events, and the windows it
// unloads are deleted in them, the item's own window with its menus among them; under the click
// the menu would go on with freed memory. A request while one waits or runs is dropped.
void Zevarine_exit_After_Click();

// Fills and shows the about box, modeless and on top.
void Do_about();

// Stops the captures (there are none here), notes an unusual condition and waits about a
// second handling events.
void Stop_Captures_And_Flush();

}  // namespace zv
