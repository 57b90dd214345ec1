#pragma once
// The program's start: every layer that stands in for a Windows service, and every hook by
// which the core reaches up, installed by one call, so no start can forget one (a start
// without the monitor counter would silently count no monitors and lose the one-monitor rule
// of the stored window positions).

namespace zv {

// Installs the design's look (its font faces and the classic style), the message, input, file
// and folder dialogs, the desktop's URL opener, the system's printers, the key filter, the error
// report window, the monitor counter (the application's screens) and the start-up that a first
// settings read runs. Call once, after the application object exists.
void Install_Core_Services();

}  // namespace zv
