// Playback and stepping.
#include "viewer/playback.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <string>

#include "core/error_trap.h"
#include "core/key_states.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

bool g_Playing = false;

// Keys an operator may hold or press while the picture plays: F4, Print Screen, F5, Ctrl and
// keypad 6. Only the lowest key code that is down counts, so Ctrl held with a letter does not
// stop playback either.
constexpr std::array<int16_t, 5> Keys_That_Play_On = {115, 44, 116, 17, 102};

// Longest stretch of a wait without handling the window's events.
constexpr int32_t Wait_Slice_Ms = 5;

bool Stop_Key_Down() {
  const int16_t k = First_Key_Down();
  return k > 0 && std::find(Keys_That_Play_On.begin(), Keys_That_Play_On.end(), k) ==
                      Keys_That_Play_On.end();
}

int32_t Ms_Since(int32_t start_tick) {
  // The tick wraps; the difference of two readings does not.
  return static_cast<int32_t>(static_cast<uint32_t>(Get_Time_Mill()) -
                              static_cast<uint32_t>(start_tick));
}

// The window playback started in, while it and the recording it plays are still there.
struct Play_Target {
  Viewer_window* window;
  std::string file_name;

  bool Still_There() const {
    return g_Viewer_window == window && g_Video_File && g_Video_File->File_open() &&
           g_Video_File->File_name() == file_name;
  }
};

enum class Play_End { Last_Frame, Timing_Check, Stop_Key, Gone };

// Waits until `due` ms after the start, handling events in slices; Stop_Key when a stop key came
// meanwhile, Gone when the window or recording went away.
Play_End Wait_Until(int32_t start_tick, int32_t due, const Play_Target& target) {
  for (;;) {
    const int32_t wait = due - Ms_Since(start_tick);
    if (wait <= 0) return Play_End::Last_Frame;
    Sleep_Ms(static_cast<uint32_t>(std::min(wait, Wait_Slice_Ms)));
    QCoreApplication::processEvents();
    if (!target.Still_There()) return Play_End::Gone;
    if (Stop_Key_Down()) return Play_End::Stop_Key;
  }
}

Play_End Play_Frames(const Play_Target& target) {
  Viewer_window& w = *target.window;
  cls_VideoFile_handler& video = *g_Video_File;
  const int32_t start_tick = Get_Time_Mill();
  // Playback ends with the recording: a file cut short ends before the frames its header names.
  const int16_t n = CInt(static_cast<double>(std::min(video.Num_Frames(), video.Whole_Frames())));
  // Nine blanks sort below every time text, so the first frame never trips the timing check.
  w.Set_text("lbl_elapsed_time", std::string(9, ' '));
  for (int32_t c = 1; c <= n; ++c) {
    video.Read_RGB_sample(static_cast<int16_t>(c), true);
    video.Draw_Current_RGB_frame(w.Picture_large());
    const std::string previous = w.Text("lbl_elapsed_time");
    if (!Update_Frame_Time()) {
      video.Corrupt_Frame_Read_Last();
      video.Draw_Current_RGB_frame(w.Picture_large());
    }
    // By character codes: a time text that does not grow means a frame out of step.
    if (w.Checked("item_check_timing") && previous >= w.Text("lbl_elapsed_time")) {
      System_Beep();
      return Play_End::Timing_Check;
    }
    Draw_Graphics(true, false);
    P_Large_refresh();
    w.Set_slider_value(2 * c);
    Update_frm_label();
    QCoreApplication::processEvents();
    if (!target.Still_There()) return Play_End::Gone;
    if (Stop_Key_Down()) return Play_End::Stop_Key;
    const Play_End waited = Wait_Until(start_tick, video.mill_per_frame() * c, target);
    if (waited != Play_End::Last_Frame) return waited;
  }
  return Play_End::Last_Frame;
}

void Enable_Play(bool on) {
  if (!g_Viewer_window) return;
  g_Viewer_window->Set_enabled("Cmd_play", on);
  g_Viewer_window->Set_enabled("item_play", on);
}

}  // namespace

bool Playback_Running() { return g_Playing; }

void Cmd_play_Click() {
  if (g_Playing || !g_Viewer_window || !g_Video_File || !g_Video_File->File_open()) return;
  g_Playing = true;
  Enable_Play(false);
  // Whatever ends playback, an error too, the button is usable again.
  struct Play_Again {
    ~Play_Again() {
      g_Playing = false;
      Enable_Play(true);
    }
  } play_again;
  const Play_Target target{g_Viewer_window, g_Video_File->File_name()};
  Trapped_With_Own_Message(
      [&] {
        const Play_End end = Play_Frames(target);
        if (end == Play_End::Gone) return;
        if (end == Play_End::Stop_Key) {
          Enable_Play(true);
          Slider_play_Scroll();
          Set_Focus();
        } else {
          Set_Focus();
          Slider_play_Scroll();
        }
      },
      [](const VbError& error) {
        MsgBox(std::to_string(error.number()) + " " + error.description() + " Cmd_play_Click",
               vbOKOnly);
      });
}

void item_play_Click() { Cmd_play_Click(); }

void item_check_timing_Click() {
  if (!g_Viewer_window) return;
  g_Viewer_window->Set_checked("item_check_timing", !g_Viewer_window->Checked("item_check_timing"));
}

void item_play_deinterlaced_Click() {
  Trapped("item_play_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window) return;
    Viewer_window& w = *g_Viewer_window;
    const int32_t last = w.Slider_max();
    for (int32_t v = w.Slider_min(); v <= last && g_Viewer_window == &w; ++v) {
      w.Set_slider_value(v);
      Slider_play_Scroll();
    }
  });
}

void item_step_forward_Click() {
  if (!g_Viewer_window) return;
  g_Viewer_window->Set_slider_value(g_Viewer_window->Slider_value() + 1);
  Slider_play_Scroll();
}

void item_show_frame_Click() {
  Trapped("item_show_frame_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window || !g_Video_File) return;
    g_Video_File->Draw_Current_RGB_frame(g_Viewer_window->Picture_large());
  });
}

}  // namespace zv
