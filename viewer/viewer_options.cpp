// The viewer's small commands and options.
#include "viewer/viewer_options.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <chrono>
#include <string>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/settings.h"
#include "header/cls_xml_header.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "recording/surface_dc.h"
#include "recording/video_file.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// Carries out the viewer's small commands: setting a recording's rotation, switching the layout,
// showing the clocks, loading check boxes from the ini file, flashing a message over the picture
// and appending a marathon line. Procedures that need the window or the recording test its global
// pointer first and return quietly when it is null. Several run inside Trapped, which is given the
// procedure's name.
const char* const No_Stream_Description_Text =
    "This recording holds no stream description, so its rotation cannot be set. Nothing was "
    "written.";

// The start tick Run_time counts from; nothing sets it.
int32_t m_Run_Start_Mill = 0;

// Both rotation commands come through here and differ only in the value and the name handed to
// Trapped.
void Set_Rotated(bool value, const char* procedure) {
  Trapped(procedure, [value] {
    if (!g_Video_File || !g_Video_File->File_open()) return;
    // Recordings of this program carry no stream description, and the capture side owns its
    // layout: such a recording is told so and left as it is.
    if (!g_Video_File->Header().Has_Stream_rotated(1)) {
      MsgBox(No_Stream_Description_Text, vbOKOnly);
      return;
    }
    g_Video_File->rotated(value);
  });
}

// The monotonic clock in the performance counter's usual 10 MHz units.
int64_t Performance_Counter() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // One unit is 100 ns, so a millisecond is 10000 units, the divisor Performance_Counter_Text
  // relies on.
  return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(now)
      .count();
}

}  // namespace

void item_rot_true_Click() { Set_Rotated(true, "item_rot_true_Click of Form frm_kanot_2"); }
void item_rot_false_Click() { Set_Rotated(false, "item_rot_false_Click of Form frm_kanot_2"); }

void item_rotated_Click() {
  if (!g_Viewer_window) return;
  const bool on = !g_Viewer_window->Checked("item_rotated");
  g_Viewer_window->Set_checked("item_rotated", on);
  // The flag takes the same value as the check mark and is set before the layout is arranged from
  // it.
  m_Rotated_Layout = on;
  g_Viewer_window->Arrange_Layout(m_Rotated_Layout);
}

std::string Performance_Counter_Text(int64_t counter) {
  // The sign is split off and the rest done unsigned, because negating the smallest int64_t would
  // overflow.
  const bool negative = counter < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(counter) : static_cast<uint64_t>(counter);
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
  // Adding 10000 keeps the leading zeros of the fraction: for 10050 the remainder 50 becomes
  // "10050", then "0050", then "005" once trailing zeros go, giving "1.005".
  std::string decimals = std::to_string(10000 + magnitude % 10000).substr(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  // A whole number of milliseconds gets no decimal point: 20000 gives "2".
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

std::string Display_Time_Text() {
  // The clock is read afresh for each line, so the values in one message can differ slightly.
  std::string text = "timeGetTime(): " + std::to_string(Get_Time_Mill());
  text += "\r\nDisplay format: " + Display_Mill_Time(Get_Time_Mill(), false);
  text += "\r\nGetTickCount&: " + std::to_string(Get_Time_Mill());
  text += "\r\nDisplay format: " + Display_Mill_Time(Get_Time_Mill(), false);
  text += "\r\nQueryPerformanceCounter: " + Performance_Counter_Text(Performance_Counter());
  return text;
}

void item_display_time_Click() { MsgBox(Display_Time_Text(), vbOKOnly); }

void Load_Options_from_ini() {
  Trapped("Load_options of Form frm_kanot_2", [] {
    if (!g_Viewer_window) return;
    Viewer_window& w = *g_Viewer_window;
    auto ticked = [](const char* key, const char* fallback) {
      return Checked_To_Value(Read_Ini("Canoe", key, g_Ini_File, fallback)) == 1;
    };
    // Setting a check box's value ran its click handler; the window's setter raises no event.
    w.Set_checked("Chk_Show_lanemarks", ticked("ShowLanes", "Checked"));
    // Runs after the check box is set, since the handler has to be called by hand here.
    Chk_Show_lanemarks_Click();
    w.Set_checked("Chk_Flip_Lanemarks", ticked("FlipLanes", "UnChecked"));
    w.Set_checked("Chk_Show_Goalline", ticked("ShowGoalline", "Checked"));
    Chk_Show_Goalline_Click();
  });
}

void Flag_Record(const std::string& msg, int32_t mess_Color) {
  Trapped("flag_record of Form frm_kanot_2", [&] {
    if (!g_Viewer_window) return;
    Draw_Box& box = g_Viewer_window->Picture_large();
    QPainter& painter = box.Painter();
    const QSizeF size = box.Scale_Size();
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::black);
    // Shows the black picture before the text is drawn; the second refresh below brings up the
    // message.
    P_Large_refresh();
    QFont font("Arial");
    font.setPointSize(72);
    painter.setFont(font);
    painter.setPen(Colour_To_QColor(mess_Color));
    // The print position is the top of the text; the painter writes on the baseline.
    const QFontMetricsF metrics(font, painter.device());
    // Adding the ascent puts the top of the text 20 units down: with an ascent of 90 the baseline
    // is at 110.
    painter.drawText(QPointF(5, 20 + metrics.ascent()), QString::fromStdString(msg));
    P_Large_refresh();
  });
}

int32_t Run_time() {
  // Unsigned subtraction stays defined when the tick count wraps: a start of -16 and a present
  // tick of 16 give 32.
  return static_cast<int32_t>(static_cast<uint32_t>(Get_Time_Mill()) -
                              static_cast<uint32_t>(m_Run_Start_Mill));
}

void Set_File_Show_Goalline() {
  if (g_Video_File) g_Video_File->Show_goalline(true);
}

void append_Marathon_result(const std::string& line) {
  // The line end is added here, so callers pass the line without one; the text is converted from
  // UTF-8 to code page 1252 before it is appended.
  Trapped("append_Marathon_result of Module Module_Zevarine",
          [&] { Append_To_Log_File(g_Marathon_CSV_File, Utf8_To_Cp1252(line + "\r\n")); });
}

}  // namespace zv
