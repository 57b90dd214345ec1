#include "viewer/timing_analysis.h"

#include <QFont>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/error_trap.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "recording/video_file.h"
#include "viewer/canvas_box.h"
#include "viewer/form_qv3_timing.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

constexpr int Pixels_Per_Mill = 4;
constexpr int Last_Bin = 100;

// The build the report names beside the program's version.
constexpr const char* Build_Stamp = "2017-06-20 17:30";

cls_VideoFile_handler* Open_File() {
  return g_Video_File && g_Video_File->File_open() ? g_Video_File.get() : nullptr;
}

// Round to the nearest whole number, halves to the even neighbour; the values drawn here are
// pixel positions within the picture.
int Round_Even(double v) { return static_cast<int>(std::nearbyint(v)); }

QPen Pen(QColor colour, int width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
  // The dashes of a one-pixel dashed line: 18 on, 6 off.
  if (style == Qt::DashLine) pen.setDashPattern({18, 6});
  return pen;
}

// Text with its top-left corner at (x, y), as a picture box prints at its current position.
void Print_At(QPainter& painter, double x, double y, const QString& text) {
  const QFontMetrics metrics(painter.font());
  painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

// The last field on the slider that can give a time: none past the end of a file cut short.
int32_t Last_Timed_Field() {
  return std::min(g_Viewer_window->Slider_max(), g_Video_File->Last_Whole_Field());
}

}  // namespace

int32_t Timing_Histogram::Largest() const { return *std::max_element(Bins.begin(), Bins.end()); }

Timing_Histogram Count_Capture_Deltas(cls_VideoFile_handler& file) {
  Timing_Histogram histogram;
  // The slots past the end of a file cut short hold no capture fields to count.
  const int32_t frames =
      std::min<int32_t>(file.Whole_Frames(), std::numeric_limits<int16_t>::max());
  for (int32_t f = 1; f <= frames; ++f) {
    file.Read_RGB_sample(static_cast<int16_t>(f), false);
    ++histogram.Slots;
    const int32_t delta = file.QV3_Capture_Delta_Mill();
    if (delta <= 0 || delta > std::numeric_limits<int16_t>::max()) {
      ++histogram.Odd_Slots;
      continue;
    }
    ++histogram.Bins[static_cast<size_t>(std::min(delta, Last_Bin))];
  }
  return histogram;
}

void Draw_Timing_Histogram(QPainter& painter, QSizeF scale, const Timing_Histogram& histogram) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const int H = Round_Even(scale.height());
  const int W = Round_Even(scale.width());
  const int32_t m = histogram.Largest();

  // The base band: a white box along the bottom, a black line above it.
  painter.setPen(Pen(Qt::white, 4));
  painter.drawRect(QRect(QPoint(0, H - 16), QPoint(W, H)));
  painter.setPen(Pen(Qt::black, 2));
  painter.drawLine(0, H - 18, W, H - 18);

  // One bar per bin with slots, the fullest reaching row 0.
  const int base = H - 20;
  painter.setPen(Pen(QColor(0, 0, 255), 4));
  for (int k = 1; k <= Last_Bin; ++k) {
    const int32_t c = histogram.Bins[static_cast<size_t>(k)];
    if (c <= 0) continue;
    const int x = Pixels_Per_Mill * k;
    const int top = base - Round_Even(static_cast<double>(c) / m * base);
    painter.drawLine(x, base, x, top);
  }

  // 20, 40 and 80 ms.
  painter.setPen(Pen(QColor(255, 0, 0), 1, Qt::DashLine));
  const int half = Round_Even(scale.height() / 2);
  for (int mill : {20, 40, 80}) {
    painter.drawLine(Pixels_Per_Mill * mill, H, Pixels_Per_Mill * mill, half);
  }
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(255, 0, 0));
  for (int mill : {20, 40, 80}) {
    Print_At(painter, Pixels_Per_Mill * mill, H * 0.9, QString::number(mill));
  }
  Print_At(painter, 0, 0, QString::number(m));
  painter.restore();
}

void Timing_Analyze() {
  Trapped("item_timing_analyze_Click of Form frm_kanot_2", [] {
    cls_VideoFile_handler* file = Open_File();
    if (!file) {
      System_Beep();
      return;
    }
    const Timing_Histogram histogram = Count_Capture_Deltas(*file);

    Form_QV3_Timing& form = Timing_Form();
    Canvas_Box& picture = form.Picture_timing();
    Draw_Timing_Histogram(picture.Painter(), picture.Scale_Size(), histogram);
    picture.Refresh();
    form.show();

    Timing_Report report;
    report.File_Name = file->File_name();
    report.CPU_Info = file->Computer_name() + " " + file->Computer_CPUInfo();
    const std::string frame_size = g_Viewer_window ? g_Viewer_window->Text("Lbl_Frame_size") : "";
    // The frames the file holds: a recording cut short holds fewer than its header names.
    std::string frames = std::to_string(file->QV3_Num_Frames()) + " frames";
    if (file->Whole_Frames() < file->Num_Frames()) {
      frames = std::to_string(file->Whole_Frames()) + " frames (its header names " +
               std::to_string(file->QV3_Num_Frames()) + ")";
    }
    report.File_Info = frames + ", " + frame_size + " pixels";
    report.Capture_Info = file->Capture_Info();
    report.Bitness = "CPU: " + file->CPU_bitness() + " OS:" + file->OS_bitness();
    report.Print_Data = "Report at: " + Now_General_Date_Time_Text() + " by " + g_Product_Title +
                        " " + g_Version + "(" + Build_Stamp + ")";
    // Slots the bins cannot hold are not lost from sight.
    if (histogram.Odd_Slots > 0) {
      report.Print_Data += "; " + std::to_string(histogram.Odd_Slots) +
                           (histogram.Odd_Slots == 1 ? " frame" : " frames") +
                           " not counted (interval 0 ms or less, or above 32767 ms)";
    }
    form.Show_Report(report);
  });
}

void Timing_Method_Analyze() {
  Trapped("item_timing_method_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window || !Open_File()) return;
    const int32_t last = Last_Timed_Field();
    for (int32_t field = g_Viewer_window->Slider_min(); field <= last; field += 2) {
      g_Viewer_window->Set_slider_value(field);
      Slider_play_Scroll();
      if (Get_Elapsed_HDMI_events_mill() != Get_Elapsed_Rounded_mill()) {
        MsgBox("Timing mis-match!", vbOKOnly);
        return;
      }
    }
  });
}

void Timing_Increment_analyze() {
  Trapped("item_timing_increment_analyze_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window || !Open_File()) return;
    // The first step is measured from the first field, whatever field was on screen: a
    // recording opens on its winner's field, and a step from there to field 2 is no step.
    const int32_t first = g_Viewer_window->Slider_min();
    g_Viewer_window->Set_slider_value(first);
    Slider_play_Scroll();
    int64_t a = m_Frame_Time.m_Elapsed_Mill;
    const int32_t last = Last_Timed_Field();
    for (int32_t field = first + 1; field <= last; ++field) {
      g_Viewer_window->Set_slider_value(field);
      Slider_play_Scroll();
      const int64_t now = m_Frame_Time.m_Elapsed_Mill;
      if (now - a != Field_Mill) MsgBox("Timing increment error!", vbOKOnly);
      a = now;
    }
  });
}

}  // namespace zv
