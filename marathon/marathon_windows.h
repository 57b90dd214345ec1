#pragma once
// Show_Marathon_Windows: the two marathon windows come up together when a marathon recording is
// opened. Once shown they stay until the operator closes them or the program ends.

class QWidget;

namespace zv {

// Sets the visibility of the heat registration and the set-time windows (loading them on first
// use). A shown set-time window is owned by `owner` (the main window), so it stays above it; it
// is shown only once its owner is, and the owner shows it again at its first showing.
void Show_Marathon_Windows(bool show, QWidget* owner);

// The recording on screen is closed, or gives way to another: the set-time window no longer
// shows that recording's heat time and elapsed time. Loads no window.
void Marathon_Recording_Closed();

}  // namespace zv
