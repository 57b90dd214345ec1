// Automatic detection on the main window, and the field display's detection steps.
#include "viewer/auto_detect.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/error_trap.h"
#include "core/key_states.h"
#include "core/ui/window_registry.h"
#include "core/waits.h"
#include "platform/vb_convert.h"
#include "recording/video_file.h"
#include "viewer/cls_lane.h"
#include "viewer/colour_trigger.h"
#include "viewer/form_auto_detect.h"
#include "viewer/overlay.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"
#include "viewer/zoom.h"

namespace zv {

namespace {

// Moves on with every opening and closing of a recording: a run that sees it change while it
// let events through ends.
int g_Recording_Serial = 0;
// Set for the length of a run: the loop in Auto_Detect processes events, so the same command can
// arrive again while a run is still on the stack.
bool g_Auto_Detect_Running = false;

// The pointer is borrowed from g_Video_File, so it holds only until events are processed; code
// that lets events through asks again instead of keeping the old one.
cls_VideoFile_handler* Open_Recording() {
  return g_Video_File && g_Video_File->File_open() ? g_Video_File.get() : nullptr;
}

// Tested on the double, before any narrowing: a cast first could wrap an outside value into range.
// NaN fails both comparisons and so does not fit.
bool Fits_16(double v) { return v >= -32768.0 && v <= 32767.0; }

// The goal line's column at row y, as the line object works it out, or nothing where it does
// not fit 16 bits.
std::optional<int16_t> Goal_X_At(int32_t y) {
  // The row is not held to the line's ends, so rows above or below them extend the same slope.
  // From (400, 100) to (300, 500), row 102 gives 400 + 2 * -100 / 400 = 399.5, floored to column
  // 399. A horizontal line (dy 0) keeps X1 and avoids the division.
  const Class_line& line = m_Goal_Line;
  const auto dx = static_cast<float>(line.X2() - line.X1());
  const auto dy = static_cast<float>(line.Y2() - line.Y1());
  double x = line.X1();
  if (dy != 0) {
    x = std::floor(static_cast<float>(line.X1()) + static_cast<float>(y - line.Y1()) * dx / dy);
  }
  if (!Fits_16(x)) return std::nullopt;
  return static_cast<int16_t>(x);
}

// The field pixel at (x, y), or nothing outside the field surface.
std::optional<int32_t> Field_Pixel(const cls_VideoFile_handler& file, int32_t x, int32_t y) {
  // Get_Field_Pixel takes 16-bit coordinates, so a wider value must be turned away here: 65546
  // would wrap to 10 and read a pixel that was not asked for.
  if (!Fits_16(x) || !Fits_16(y)) return std::nullopt;
  const int32_t pixel = file.Get_Field_Pixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (pixel == Pixel_Outside) return std::nullopt;
  return pixel;
}

bool Triggered_At(const cls_VideoFile_handler& file, Form_Auto_detect& form, int32_t x, int32_t y) {
  const std::optional<int32_t> pixel = Field_Pixel(file, x, y);
  return pixel && form.Test_pixel_for_Trigger(*pixel, false);
}

// Replaces the end points of the shared m_Goal_Line with those of the recording. Goal_X_At works
// from that shared line, and Test_Auto_Lanes does not load it itself.
void Load_Goal_Line(cls_VideoFile_handler& file) {
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  file.Get_Goalline(x1, y1, x2, y2);
  m_Goal_Line.Start_Point(x1, y1);
  m_Goal_Line.End_Point(x2, y2);
  m_Goal_Line.Line_Length();
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t Round_Even(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

void Setup_Lanes_Auto_Detect() {
  // Capped because m_Auto_Lane_Count is 16 bits wide.
  const size_t count = std::min<size_t>(g_Lanes.size(), 32767);
  // Fresh bands also drop every Detected mark, so this is what lets a lane that was already
  // detected be detected again.
  m_Auto_Lane_Bands.assign(count, Auto_Lane_Band{});
  for (size_t i = count; i >= 1; --i) {
    Auto_Lane_Band& band = m_Auto_Lane_Bands[i - 1];
    band.Lane_Y = CInt(static_cast<double>(g_Lanes[i - 1].Y()));
    // With the top delimiter at 100 and marks at 150 and 200, the bands are rows 100 to 150 and
    // 150 to 200. Both ends are scanned, so row 150 counts for both. A mark lying above the
    // previous one leaves its band without rows, and it cannot be detected.
    band.Upper_Y = i == 1 ? g_Topdelim_Y : CInt(static_cast<double>(g_Lanes[i - 2].Y()));
  }
  m_Auto_Lane_Count = static_cast<int16_t>(count);
}

// With All_Lanes false a detected lane is skipped until the bands are set up again, so it is
// reported once, with a beep. With true every band is tested afresh, silently, and one detected
// earlier can be timed again.
void Test_Auto_Lanes(bool All_Lanes) {
  if (m_Auto_Lane_Count == 0) Setup_Lanes_Auto_Detect();
  // Cleared before the early return, so that a caller does not take an earlier field's hit for
  // this one's.
  m_Auto_Hit = false;
  cls_VideoFile_handler* file = Open_Recording();
  if (!file) return;
  Form_Auto_detect& form = Auto_Detect_Form();
  const int serial = g_Recording_Serial;
  const auto skipped = [All_Lanes](const Auto_Lane_Band& band) {
    return !All_Lanes && band.Detected;
  };
  // All counts are cleared before the first scan because each pass below shows every band;
  // otherwise the later bands would show the previous field's numbers. Skipped bands keep the
  // counts they were detected with.
  for (Auto_Lane_Band& band : m_Auto_Lane_Bands) {
    if (skipped(band)) continue;
    band.Centre_Hits = band.Left_Hits = band.Right_Hits = 0;
  }
  for (size_t c = 1; c <= m_Auto_Lane_Bands.size(); ++c) {
    Auto_Lane_Band& band = m_Auto_Lane_Bands[c - 1];
    if (skipped(band)) continue;
    for (int32_t y = band.Upper_Y; y <= band.Lane_Y; ++y) {
      const std::optional<int16_t> x = Goal_X_At(y);
      // The neighbours are looked at only where the centre pixel triggered, so neither side count
      // can exceed Centre_Hits.
      if (!x || !Triggered_At(*file, form, *x, y)) continue;
      ++band.Centre_Hits;
      if (Triggered_At(*file, form, *x - 1, y)) ++band.Left_Hits;
      if (Triggered_At(*file, form, *x + 1, y)) ++band.Right_Hits;
    }
    for (size_t k = 1; k <= m_Auto_Lane_Bands.size(); ++k) {
      const Auto_Lane_Band& shown = m_Auto_Lane_Bands[k - 1];
      form.Show_Band_Counts(static_cast<int>(k), shown.Centre_Hits, shown.Left_Hits,
                            shown.Right_Hits);
    }
    // Only the centre count decides, and the rows need not be adjacent: hits at rows 110, 131 and
    // 140 detect the lane, two hits do not. The side counts are for display.
    if (band.Centre_Hits < 3) continue;
    band.Detected = true;
    if (!All_Lanes) {
      System_Beep();
      Do_Sleep(250, false);
    }
    // Set before the timing conditions, so a run can halt on a detected lane even when that lane
    // is given no time.
    m_Auto_Hit = true;
    if (form.Check_set_times_auto() && !m_Auto_Test_Mode && c <= g_Lanes.size()) {
      // The lane mark's own number, as a click on the mark gives it. Only a lane of the heat
      // with a record is timed here: a run asks nothing about the lanes, the operator times any
      // other lane with its key.
      const int16_t lane = g_Lanes[c - 1].Lane_number();
      if (!Lane_Has_Record(lane) || !Lane_Of_Heat(lane)) continue;
      // Opening a recording empties m_Auto_Lane_Bands, which would leave `band` and the loop on
      // freed elements; hence the serial is compared before anything else is touched.
      Attach_Time(lane, 0, false);
      // Its questions let events through: the recording may be gone when it returns.
      if (serial != g_Recording_Serial || !Open_Recording()) return;
    }
  }
}

bool Auto_Detect_Running() { return g_Auto_Detect_Running; }

void Auto_Detect(bool Continue) {
  if (g_Auto_Detect_Running) return;
  Trapped("Auto_Detect of Form frm_kanot_2", [&] {
    cls_VideoFile_handler* file = Open_Recording();
    if (!g_Viewer_window || !file) return;
    // Becomes null if the window is destroyed while the loop processes events; a plain reference
    // could not show that.
    QPointer<Form_Auto_detect> form(&Auto_Detect_Form());
    // Continue resumes at the field after the last run's; with no run on this recording yet
    // that is field 1, and the lanes are set up as a start sets them up.
    const int32_t start = Continue ? int32_t{m_Auto_Detect_Field} + 1 : 1;
    // A continued run keeps its bands, so lanes detected before the stop stay skipped; a new start
    // clears them.
    if (!Continue || m_Auto_Lane_Count == 0) Setup_Lanes_Auto_Detect();
    if (m_Auto_Lane_Count == 0) return;
    g_Auto_Halt_On_Hit = form->Check_halt_on_hit();
    g_Auto_Detect_Running = true;
    // The destructor lowers the flag on every way out, an exception included; left set, it would
    // make every later run return at once.
    struct End_Run {
      ~End_Run() { g_Auto_Detect_Running = false; }
    } end_run;
    const int serial = g_Recording_Serial;
    // No finish lies past the end of the file: those fields take no time.
    const int32_t last = std::min({file->Num_fields(), file->Last_Whole_Field(), Max_Field_Number});
    // When the last run reached the end, Continue starts beyond `last` and the loop does nothing.
    for (int32_t field = start; field <= last; ++field) {
      m_Auto_Detect_Field = static_cast<int16_t>(field);
      // The field must be shown before it is tested: the pixel reads take no field number and see
      // the field currently loaded.
      g_Viewer_window->Set_slider_value(field);
      Slider_play_Scroll();
      QCoreApplication::processEvents();
      // Processing events may have closed or replaced the recording or either window, so each is
      // checked again before the test uses it.
      if (serial != g_Recording_Serial || !g_Viewer_window || !Open_Recording() || !form ||
          !Is_Window_Loaded(form)) {
        break;
      }
      if (First_Key_Down() != 0) break;
      Test_Auto_Lanes(false);
      if (g_Auto_Halt_On_Hit && m_Auto_Hit) break;
    }
  });
}

void Test_Pixel(float x, float y) {
  cls_VideoFile_handler* file = Open_Recording();
  if (!file || m_Display_Scale == 0) return;
  // Mouse units are divided by the display scale to get field pixels: 301 at scale 2 is 150.5,
  // rounded to the even 150. The range is checked before the cast, as converting an outside double
  // to an integer is undefined.
  const double px = std::nearbyint(static_cast<double>(x) / m_Display_Scale);
  const double py = std::nearbyint(static_cast<double>(y) / m_Display_Scale);
  const std::optional<int32_t> pixel =
      Fits_16(px) && Fits_16(py)
          ? Field_Pixel(*file, static_cast<int32_t>(px), static_cast<int32_t>(py))
          : std::nullopt;
  if (!pixel) return;
  Auto_Detect_Form().Test_pixel_for_Trigger(*pixel, true);
}

void Calculate_Goal_HSL() {
  // Brings the slider's field up first, so that the statistics describe the field on display.
  Slider_play_Scroll();
  cls_VideoFile_handler* file = Open_Recording();
  if (!file) return;
  Load_Goal_Line(*file);
  Form_Auto_detect& form = Auto_Detect_Form();
  double sum[3] = {0, 0, 0};
  int32_t max[3] = {0, 0, 0};
  int32_t min[3] = {999, 999, 999};
  int32_t count = 0;
  // Without a top delimiter the scan starts at row 10; the delimiter itself stays as it is.
  const int32_t first = g_Topdelim_Y == 0 ? 10 : g_Topdelim_Y;
  // Without lanes the range is empty, which ends in the count == 0 branch below.
  const int32_t last = g_Lanes.empty() ? first - 1 : CInt(static_cast<double>(g_Lanes.back().Y()));
  for (int32_t y = first; y <= last; ++y) {
    const std::optional<int16_t> x = Goal_X_At(y);
    const std::optional<int32_t> pixel = x ? Field_Pixel(*file, *x, y) : std::nullopt;
    if (!pixel) continue;
    const HSV_Colour hsv = RGB_To_HSV(*pixel);
    const int32_t v[3] = {hsv.Hue, hsv.Saturation, hsv.Value};
    for (int k = 0; k < 3; ++k) {
      sum[k] += v[k];
      max[k] = std::max(max[k], v[k]);
      min[k] = std::min(min[k], v[k]);
    }
    ++count;
  }
  // Avoids dividing by zero and keeps the starting values 0 and 999 out of the results. Only the
  // window is cleared; the stored m_Goal_HSL values stay as they were.
  if (count == 0) {
    form.Clear_Goal_Stats();
    return;
  }
  m_Goal_HSL_Max = {max[0], max[1], max[2]};
  m_Goal_HSL_Min = {min[0], min[1], min[2]};
  m_Goal_HSL_Avg = {CLng(sum[0] / count), CLng(sum[1] / count), CLng(sum[2] / count)};
  form.Show_Goal_Stats(m_Goal_HSL_Min, m_Goal_HSL_Max, m_Goal_HSL_Avg);
}

void Draw_Goal_HSL() {
  cls_VideoFile_handler* file = Open_Recording();
  if (!g_Viewer_window || !file) return;
  Form_Auto_detect& form = Auto_Detect_Form();
  Draw_Box& box = g_Viewer_window->Picture_large();
  const int32_t W = Round_Even(box.Scale_Size().width());
  const int32_t H = Round_Even(box.Scale_Size().height());
  QPainter& p = box.Painter();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const int16_t length = m_Goal_Line.Line_Length();
  for (int32_t i = 1; i <= length; ++i) {
    const int16_t x = m_Goal_Line.X_coord(static_cast<int16_t>(i));
    const int16_t y = m_Goal_Line.Y_coord(static_cast<int16_t>(i));
    const std::optional<int32_t> pixel = Field_Pixel(*file, x, y);
    if (!pixel) continue;
    const HSV_Colour hsv = RGB_To_HSV(*pixel);
    // Called for the trig_H, trig_S and trig_L flags it leaves on the form, which pick the pen
    // colours below; the combined result is not needed.
    form.Test_pixel_for_Trigger(*pixel, false);
    p.setPen(QPen(form.trig_H ? QColor(255, 0, 0) : QColor(0, 0, 255), 2));
    // Bars grow leftwards from three baselines: hue from W at a fifth of its size, saturation from
    // W - 60 and value from W - 120 at full size. Hue 200 is 40 units long; saturation 50 ends at
    // W - 110.
    p.drawLine(W, y, W - Round_Even(hsv.Hue / 5.0), y);
    p.setPen(QPen(form.trig_S ? QColor(0, 255, 0) : QColor(255, 255, 0), 2));
    p.drawLine(W - 60, y, W - 60 - hsv.Saturation, y);
    p.setPen(QPen(form.trig_L ? QColor(255, 0, 0) : QColor(0, 255, 255), 2));
    p.drawLine(W - 120, y, W - 120 - hsv.Value, y);
  }
  const auto vertical = [&](double x, QColor colour) {
    p.setPen(QPen(colour, 1));
    p.drawLine(QPointF(x, 0), QPointF(x, H));
  };
  // White marks the minimum and yellow the maximum, on the same baselines and scales as the bars.
  // They come from the last Calculate_Goal_HSL, not from the pixels just drawn.
  vertical(W - m_Goal_HSL_Min.Hue / 5.0, Qt::white);
  vertical(W - m_Goal_HSL_Max.Hue / 5.0, Qt::yellow);
  vertical(W - 60.0 - m_Goal_HSL_Min.Saturation, Qt::white);
  vertical(W - 60.0 - m_Goal_HSL_Max.Saturation, Qt::yellow);
  vertical(W - 120.0 - m_Goal_HSL_Min.Value, Qt::white);
  vertical(W - 120.0 - m_Goal_HSL_Max.Value, Qt::yellow);
  p.restore();
  box.Refresh();
}

// ---- Menu commands

void item_auto_detect_Click() {
  Trapped("item_auto_detect_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window) return;
    const bool on = !g_Viewer_window->Checked("item_auto_detect");
    g_Viewer_window->Set_checked("item_auto_detect", on);
    Form_Auto_detect& form = Auto_Detect_Form();
    if (on) {
      form.show();
      form.raise();
    } else {
      form.hide();
    }
    if (Open_Recording()) New_Graphics();
  });
}

void Auto_Detect_Window_Closed() {
  Trapped("Form_QueryUnload of Form Form_Auto_detect", [] {
    // With the mark already off, as after the menu command has hidden the window, there is nothing
    // to undo and no redraw.
    if (!g_Viewer_window || !g_Viewer_window->Checked("item_auto_detect")) return;
    g_Viewer_window->Set_checked("item_auto_detect", false);
    if (Open_Recording()) New_Graphics();
  });
}

void item_auto_for_frame_Click() {
  Trapped("item_auto_for_frame_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window) return;
    const bool on = !g_Viewer_window->Checked("item_auto_for_frame");
    g_Viewer_window->Set_checked("item_auto_for_frame", on);
    // Switching on starts with no lane detected; switching off leaves the bands alone.
    if (on) Setup_Lanes_Auto_Detect();
  });
}

void item_test_auto_lanes_Click() {
  Trapped("item_test_auto_lanes_Click of Form frm_kanot_2", [] {
    m_Auto_Test_Mode = true;
    // Resets the mode even if the test throws, since detections would otherwise go on attaching no
    // times.
    struct End_Test {
      ~End_Test() { m_Auto_Test_Mode = false; }
    } end_test;
    Setup_Lanes_Auto_Detect();
    // Lanes hit here stay marked as detected afterwards, so a test with All_Lanes false passes
    // over them until the next setup.
    Test_Auto_Lanes(true);
  });
}

void item_setup_auto_Click() {
  Trapped("item_setup_auto_Click of Form frm_kanot_2", [] { Setup_Lanes_Auto_Detect(); });
}

void item_Test_Line_Click() {
  Trapped("item_Test_Line_Click of Form frm_kanot_2", [] {
    cls_VideoFile_handler* file = Open_Recording();
    if (!g_Viewer_window || !file) return;
    Load_Goal_Line(*file);
    const int16_t length = m_Goal_Line.Line_Length();
    // Marks every tenth point of the line. The 32-bit counter can step past a length near 32767,
    // where a 16-bit one would wrap and never end.
    for (int32_t i = 1; i <= length; i += 10) {
      const int16_t x = m_Goal_Line.X_coord(static_cast<int16_t>(i));
      const int16_t y = m_Goal_Line.Y_coord(static_cast<int16_t>(i));
      file->Let_Field_Pixel(x, y, 0x00FFFF);
    }
    file->Draw_Current_Field(g_Viewer_window->Picture_large());
    P_Large_refresh();
  });
}

// ---- The field display's steps and the recording's opening and closing

void Auto_Detect_After_Field() {
  if (!g_Viewer_window) return;
  // The window's boxes start unchecked, so a window not loaded asks for nothing: it is not
  // built behind the operator's back for every field shown.
  Form_Auto_detect* form = Auto_Detect_Form_If_Loaded();
  if (form && form->Check_draw_HSL()) {
    Draw_Goal_HSL();
    Test_Pixel(Picture_large_Last_X, Picture_large_Last_Y);
  }
  if (g_Viewer_window->Checked("item_auto_for_frame")) Test_Auto_Lanes(false);
  // Looked up again because the lane test can create the window, and its questions can let the
  // operator close it.
  form = Auto_Detect_Form_If_Loaded();
  if (form && form->isVisible() && form->Check_all()) Test_Auto_Lanes(true);
}

void Auto_Detect_Recording_Opened() {
  ++g_Recording_Serial;
  // A zero count makes the next Test_Auto_Lanes build bands from the lanes of the new recording.
  m_Auto_Lane_Count = 0;
  m_Auto_Lane_Bands.clear();
  m_Auto_Detect_Field = 0;
}

void Auto_Detect_Recording_Closed() {
  // This alone ends a run: it sees the changed serial after its next round of events. The bands
  // are left for the next opening to clear.
  ++g_Recording_Serial;
  if (Form_Auto_detect* form = Auto_Detect_Form_If_Loaded(); form && form->isVisible()) {
    form->Clear_labels();
  }
}

}  // namespace zv
