#pragma once
// Ends the process at once (the original's End): no window's unload handling runs, nothing is
// written, nothing is asked. Tests install their own handler, which records the call and
// returns, so the code after End_Program must be harmless to run on.

#include <functional>

namespace zv {

using Exit_Handler = std::function<void(int exit_code)>;

// Installs the handler; returns the one it replaces. With none installed the process ends.
Exit_Handler Set_Exit_Handler(Exit_Handler handler);
void End_Program(int exit_code = 0);

}  // namespace zv
