// Field display and the elapsed time of the field on screen.
//
// Every change of field ends in Slider_play_Scroll: it draws the field at the slider's value
// through the recording handler, works out its race time, copies the overlay over it and
// updates the labels. It runs for every step of playback, so it does no file work beyond the
// one frame slot read and allocates nothing per field once the surfaces have the frame's size.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/formatting.h"
#include "core/key_states.h"
#include "core/settings.h"
#include "core/startup.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "viewer/auto_detect.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// True while one display runs: a hook that sets the slider and shows a field from inside the
// display returns at once instead of drawing over the field half shown.
bool m_Display_Busy = false;

cls_VideoFile_handler* Open_Recording() {
  return g_Video_File && g_Video_File->File_open() ? g_Video_File.get() : nullptr;
}

// The timing method lives in the two menu check items; choosing one also writes the setting.
// Start-up selects through the same two routines (core/startup.h), so they are handed to it.
void Select_Timing(bool frame_count) {
  if (g_Viewer_window) {
    g_Viewer_window->Set_checked("item_timing_framecount", frame_count);
    g_Viewer_window->Set_checked("item_timing_frametimestamp", !frame_count);
  }
  Write_Ini("Settings", "timing", frame_count ? "framecount" : "frametimestamp", g_Ini_File);
}

[[maybe_unused]] const bool timing_hooks_set = [] {
  Set_Timing_Hooks([] { Select_Timing(true); }, [] { Select_Timing(false); });
  return true;
}();

// The diagnostic text over the picture while "Display sample data" is checked: the frame's
// capture data and every value of the time computation just made.
void Draw_Sample_Data(cls_VideoFile_handler& file, Draw_Box& box) {
  const Frame_Time_State& t = m_Frame_Time;
  // Each line is made on its own: a value that the header or the frame's slot does not hold
  // readably (or a difference of two that does not fit) shows as nothing, the others still show.
  const auto D = [](const auto& mill) {
    return [mill] { return Display_Mill_Time(static_cast<int32_t>(mill()), false); };
  };
  const auto N = [](const auto& value) { return [value] { return std::to_string(value()); }; };
  const auto Start_Events = [&file] { return file.Start_HDMI_events(1); };
  const int32_t second_field = file.QV3_Displayed_Field() == 2 ? Field_Mill : 0;
  const std::pair<const char*, std::function<std::string()>> lines[] = {
      {"Creation date = ", [&file] { return file.Creation_date(); }},
      // The last capture time is a text in the header; read as a number as far as it is one.
      {"Last capture = ", D([&file] { return CLng(Val(file.Last_Capture_time())); })},
      {"Quality = ", N([&file] { return file.QV3_Compression_Quality(); })},
      {"JPG size = ", N([&file] { return file.QV3_JPEG_Size(); })},
      {"Start HDMI events = ", N(Start_Events)},
      {"Start local = ", D([&file] { return file.Start_local_Mill_Time(1); })},
      {"Start mill = ", N([&t] { return t.m_Start_Mill; })},
      {"Start mill-D = ", D([&t] { return t.m_Start_Mill; })},
      {"Capture local = ", D([&file] { return file.QV3_Capture_local(); })},
      {"Capture mill = ", N([&t] { return t.m_Capture_Mill; })},
      {"Capture mill-D = ", D([&t] { return t.m_Capture_Mill; })},
      {"Elpsd mill = ", N([&t] { return t.m_Elapsed_Stamp_Mill; })},
      {"Elpsd mill frm = ", D([&t] { return t.m_Elapsed_Stamp_Mill; })},
      {"Elpsd mill rounded = ", N([&t] { return t.m_Elapsed_Rounded_Mill; })},
      {"Elpsd rnd frm = ", D([&t] { return t.m_Elapsed_Rounded_Mill; })},
      {"Rounding mill = ", N([&t] { return t.m_Rounding_Mill; })},
      {"Capture HDMI events = ", N([&file] { return file.Capture_HDMI_events(); })},
      {"Elapsed HDMI events = ",
       N([&] { return Sub_Long(file.Capture_HDMI_events(), Start_Events()); })},
      {"HDMI events mill = ", N([&t] { return t.m_HDMI_Events_Mill; })},
      {"HDMI events mill_d = ", D([&t] { return t.m_HDMI_Events_Mill; })},
      {"HDMI events diff = ",
       N([&t] { return Sub_Long(t.m_HDMI_Events_Mill, t.m_Elapsed_Stamp_Mill); })},
      {"Elpsd mill frm/field = ", D([&] {
         return Add_Long(Sub_Long(file.QV3_Capture_mill(), file.RGB_startmill()), second_field);
       })},
      {"Capture delta = ", N([&file] { return file.QV3_Capture_Delta(); })},
      {"HD Frame  = ", N([&file] { return file.QV3_Displayed_Frame(); })},
      {"HD Field  = ", N([&file] { return file.QV3_Displayed_Field(); })},
  };
  QString text;
  for (const auto& [name, value_text] : lines) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QString::fromStdString(name + Text_Or_Empty(value_text));
  }

  QPainter& painter = box.Painter();
  QFont font(QStringLiteral("Times"));
  font.setPointSize(16);
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  const QRect bounds =
      metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
  const int y = CLng(box.Scale_Size().height() * 0.01);
  painter.fillRect(QRect(0, y, bounds.width(), bounds.height()), QColor(0, 0, 255));
  painter.setPen(QColor(255, 255, 0));
  painter.drawText(QRect(0, y, bounds.width(), bounds.height()), Qt::AlignLeft | Qt::AlignTop,
                   text);
}

}  // namespace

void Slider_play_Scroll() {
  // The place texts are made once: a text built per call would cost every field an allocation.
  static const std::string place = "Slider_play_Scroll of Form frm_kanot_2";
  Trapped(place, [] {
    Viewer_window* window = g_Viewer_window;
    cls_VideoFile_handler* file = Open_Recording();
    if (!window || !file) return;
    if (window->Slider_value() == 0) {
      window->Set_slider_value(1);
      Log_Event("!!! Slider_play.value = 0" + file->File_name());
    }
    window->Set_slider_small_change(Ctrl_Down() ? 4 : 1);
    if (m_Display_Busy) return;
    m_Display_Busy = true;
    // Cleared on every way out, errors included, so one failed display blocks no later one.
    struct Clear_Busy {
      ~Clear_Busy() { m_Display_Busy = false; }
    } clear_busy;

    file->Draw_RGB_Field(window->Slider_value(), window->Picture_large());
    const bool sample_data = window->Checked("item_display_sample_data");
    // A quality the slot does not hold readably is shown as nothing, and says nothing either.
    int32_t quality = 100;
    if (sample_data && Caught([&] { quality = file->QV3_Compression_Quality(); }) && quality < 80) {
      System_Beep();
    }
    Update_frm_label();
    if (!Update_Frame_Time()) {
      // A slot whose capture fields give no time is a damaged frame like one whose picture
      // cannot be decoded. Its picture is already read: it is drawn again, no file read.
      file->Corrupt_Frame_Read_Last();
      file->Draw_RGB_Field(window->Slider_value(), window->Picture_large());
    }
    Blit_Graphics();
    if (sample_data) Draw_Sample_Data(*file, window->Picture_large());
    P_Large_refresh();
    if (m_Zoom_Mode) DO_RGB_Zoom();
    Auto_Detect_After_Field();
  });
}

void Update_frm_label() {
  if (g_Viewer_window) {
    g_Viewer_window->Set_text("Lbl_frameno", Frame_Number_Text(g_Viewer_window->Slider_value()));
  }
}

bool Update_Frame_Time() {
  static const std::string place = "Update_frame_time of Form frm_kanot_2";
  bool timed = true;
  Trapped(place, [&timed] {
    Viewer_window* window = g_Viewer_window;
    cls_VideoFile_handler* file = Open_Recording();
    if (!window || !file) return;
    const bool marathon = g_Marathon_File && g_Marathon_Field_Time;
    // A field that gives no time shows none, here and in the marathon windows: the previous
    // field's would read as its own, and a time worked out from capture fields that are not
    // there would lie before the start.
    const auto show_no_time = [&] {
      m_Current_Field_Timed = false;
      window->Set_text("lbl_elapsed_time", "");
      window->Set_text("Lbl_delta_time", "");
      if (marathon) g_Marathon_Field_Time(std::nullopt, std::string());
    };
    // A slot past the end of the file was never read: its capture fields are none.
    m_Current_Field_Past_End = file->Sample_Past_End();
    if (m_Current_Field_Past_End) {
      timed = false;
      show_no_time();
      return;
    }
    Frame_Time_Sample sample;
    sample.Start_HDMI_events = file->Start_HDMI_events(1);
    sample.Capture_HDMI_events = file->Capture_HDMI_events();
    sample.RGB_startmill = file->RGB_startmill();
    sample.QV3_Capture_mill = file->QV3_Capture_mill();
    sample.Field_To_Show = file->Field_To_Show();
    sample.Frame_count = window->Checked("item_timing_framecount");
    // Everything is worked out before either label changes, so the time taking's time
    // (m_Current_Time_Mill) is always the one the label shows. The sums are of the slot's
    // capture fields: one beyond 32 bits is a damaged slot, not a fault.
    std::string delta;
    int32_t local = 0;
    timed = Caught([&] {
      Compute_Frame_Time(sample, m_Frame_Time);
      delta = Delta_Time_Text(m_Frame_Time.m_Elapsed_Mill, m_Delta_Reference_Mill);
      if (marathon) {
        local = Add_Long(file->QV3_Capture_local(), sample.Field_To_Show == 2 ? Field_Mill : 0);
      }
    });
    // A slot that was never written (a capture cut by a crash after the file had grown) holds
    // zero bytes, and the capturing computer's clock never reads 0 during a capture: what was
    // worked out from it lies before the start. Its picture is whatever its bytes give, and the
    // sample data shows what it holds; only its time is not there.
    if (!timed || sample.QV3_Capture_mill == 0) {
      show_no_time();
      return;
    }
    m_Current_Field_Timed = true;
    window->Set_text("lbl_elapsed_time", Display_Mill_Time(m_Frame_Time.m_Elapsed_Mill, false));
    m_Current_Time_Mill = m_Frame_Time.m_Elapsed_Mill;
    window->Set_text("Lbl_delta_time", delta);
    if (marathon) {
      const std::string text = Display_Mill_Time(local, false);
      window->Set_text("lbl_elapsed_time", text);
      g_Marathon_Field_Time(local, text);
    }
  });
  return timed;
}

int32_t Get_Elapsed_HDMI_events_mill() { return m_Frame_Time.m_HDMI_Events_Mill; }
int32_t Get_Elapsed_Rounded_mill() { return m_Frame_Time.m_Elapsed_Rounded_Mill; }

void P_Large_refresh() {
  if (g_Viewer_window) g_Viewer_window->Picture_refresh();
}

void Redraw_Field() {
  cls_VideoFile_handler* file = Open_Recording();
  if (!g_Viewer_window || !file) return;
  file->Draw_Current_Field(g_Viewer_window->Picture_large());
  P_Large_refresh();
}

void SliderPlay_Focus() {
  Caught([] {
    if (g_Viewer_window && g_Viewer_window->Slider_visible()) g_Viewer_window->Slider_set_focus();
  });
}

// Only once the main window has been activated: before that the slider cannot take the focus.
void Set_Focus() {
  if (!g_Viewer_window || !g_Main_Activated) return;
  SliderPlay_Focus();
}

void MouseWheel(int, int Rotation, int, int) {
  Viewer_window* window = g_Viewer_window;
  if (!window || !window->Slider_has_focus() || Rotation == 0) return;
  window->Set_slider_value(window->Slider_value() + (Rotation < 0 ? 1 : -1));
  Slider_play_Scroll();
}

void Lbl_delta_time_Click() {
  Trapped("Lbl_delta_time_Click of Form frm_kanot_2", [] {
    if (!Open_Recording()) return;
    // A damaged field, or one past the end of a recording cut short, gave no time of its own:
    // what is left from the field before must not become the reference.
    if (!m_Current_Field_Timed) return;
    m_Delta_Reference_Mill = m_Frame_Time.m_Elapsed_Mill;
    Update_Frame_Time();
  });
}

void System_Beep() {
  ++g_Beep_Count;
  QApplication::beep();
}

}  // namespace zv
