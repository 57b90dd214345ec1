#pragma once
// Keeping the computer awake while the operator studies a finish without touching anything.

namespace zv {

// One pulse of user activity: org.freedesktop.ScreenSaver SimulateUserActivity on the session
// bus, sent without waiting for an answer. Does nothing when there is no session bus; a desktop
// without the service answers with an error nobody waits for.
void Keep_Awake_Pulse();

}  // namespace zv
