// The main window's layout: the picture sized to the recording or scaled to the screen height,
// the horizontal stretch, the panel column and the window width following the picture, the zoom
// percentage over the picture, and the docked results window.
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/trace.h"
#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "shell/frm_kanot_2.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

bool Recording_Open() { return g_Video_File && g_Video_File->File_open(); }

// A layout pass changes the window's own size; the resize that causes must not start a second
// pass inside the first. The flag is the pass's own, so it cannot outlive it.
class Layout_Pass {
 public:
  explicit Layout_Pass(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Layout_Pass() { flag_ = was_; }
  Layout_Pass(const Layout_Pass&) = delete;
  Layout_Pass& operator=(const Layout_Pass&) = delete;

 private:
  bool& flag_;
  bool was_;
};

int Right_Of(const QWidget* control) { return control->x() + control->width(); }
int Bottom_Of(const QWidget* control) { return control->y() + control->height(); }

}  // namespace

void Frm_kanot_2::Form_Resize() {
  Trace_String("*Form_Resize Frm_kanot_2, begin");
  if (g_Ending || in_layout_) return;
  Trapped("Form_Resize of Form Frm_kanot_2", [&] {
    if (isMinimized()) {
      if (QWidget* results = Results_Window(false); results && results->isVisible()) {
        results->hide();
      }
      if (g_Taskbar_Hidden) Taskbar_Visible(true);
      // Nothing to lay out in a window that has no client area; a restore lays it out again.
      return;
    }
    Layout_Pass pass(in_layout_);
    if (!g_Marathon_File && !g_Marathon_Mode) Dock_Results();
    const int h = Client_Height();
    m_Display_Scale = h < g_Pict_Height ? static_cast<float>(h) / g_Pict_Height : 1.0f;
    if (m_Current_X_stretch == 0) m_Current_X_stretch = 1;
    // The width is fitted to the screen as the height is to the client area: a picture (or a
    // stretch) wider than the room beside the column is scaled down to it.
    const float wide = g_Pict_Width * m_Current_X_stretch;
    if (const int room = Picture_Room(); wide * m_Display_Scale > room) {
      m_Display_Scale = room / wide;
    }
    picture_large_->resize(
        static_cast<int>(std::lround(g_Pict_Width * m_Display_Scale * m_Current_X_stretch)),
        static_cast<int>(std::lround(g_Pict_Height * m_Display_Scale)));
    Arrange_Frames();
    zoom_text_.clear();
    if (Recording_Open()) {
      Slider_play_Scroll();
      if (!g_Marathon_Mode) {
        // The percentage is the screen's word to the operator, not part of the field: it lies
        // over the picture until the next field is drawn, and no print or saved picture shows it.
        zoom_text_ = std::to_string(static_cast<int>(std::floor(m_Display_Scale * 100))) + "%";
        const QSizeF inner = picture_large_->Scale_Size();
        picture_large_->Show_Note(
            QString::fromStdString(zoom_text_), QFont(QStringLiteral("Microsoft Sans Serif"), 48),
            QColor(0, 0, 255),
            QRectF(0.3 * inner.width(), 0.9 * inner.height(), inner.width(), inner.height()));
        picture_large_->Refresh();
      }
    }
  });
  Trace_String("*Form_Resize Frm_kanot_2, end");
}

void Frm_kanot_2::Set_Picture_Size() {
  Trace_String("*Set_Picture_Size, begin");
  if (g_Max_Client_Height == 0) return;
  Trapped("Set_Picture_Size of Form Frm_kanot_2", [&] {
    Layout_Pass pass(in_layout_);
    if (g_Pict_Height <= g_Max_Client_Height) {
      picture_large_->resize(g_Pict_Width + 4, g_Pict_Height + 4);
      m_Display_Scale = 1;
      const int frame = Outer_Frame(*this).height() - Client_Height();
      const int bottom = std::max(Bottom_Of(picture_large_), Bottom_Of(frame_controls_));
      Set_Outer_Height(bottom + frame);
    } else {
      if (const QRect area = Available_Area(Outer_Frame(*this)); !area.isEmpty()) {
        Set_Outer_Height(area.height());
      }
      QCoreApplication::processEvents();
      picture_large_->resize(picture_large_->width(), Client_Height());
      m_Display_Scale = static_cast<float>(picture_large_->height()) / g_Pict_Height;
      picture_large_->resize(static_cast<int>(std::lround(g_Pict_Width * m_Display_Scale)),
                             picture_large_->height());
    }
    Arrange_Frames();
  });
  Trace_String("*Set_Picture_Size, end");
}

void Frm_kanot_2::Arrange_Layout(bool /*rotated*/) {
  Trapped("Arrange_Layout of Form Frm_kanot_2", [&] { Arrange_Frames(); });
}

void Frm_kanot_2::Arrange_Frames() {
  Trace_String("*Arrange_Frames, begin");
  Trapped("Arrange_Frames of Form frm_kanot_2", [&] {
    Layout_Pass pass(in_layout_);
    frame_controls_->move(Right_Of(picture_large_) + 10, frame_controls_->y());
    Set_Outer_Width(Right_Of(frame_controls_) + 20);
    Keep_Layout_On_Screen();
    Dock_Results();
    // The logo level with the file-data panel, in the free room of the column below the
    // panels (the panels' positions are inside the column; the logo sits on the window). Right
    // below the options panel it would hide the heat ID and start time of the time panel.
    QWidget* logo = Control("Picture_logo");
    QWidget* file_data = Control("frm_File_data");
    QWidget* play = Control("Frm_play");
    logo->move(frame_controls_->x() + file_data->x(), frame_controls_->y() + Bottom_Of(play) + 5);
    logo->raise();
  });
  Trace_String("*Arrange_Frames, end");
}

void Frm_kanot_2::Dock_Results() {
  if (g_Marathon_File || g_Marathon_Mode) return;
  const Qt::WindowStates state = windowState();
  if (!state.testFlag(Qt::WindowMinimized) && !state.testFlag(Qt::WindowMaximized)) {
    if (QWidget* results = Results_Window(true)) {
      // Shown only beside a shown main window: a window shown and hidden again before the
      // desktop has mapped it can be left unmapped by the desktop, though the program takes it
      // for shown, and no later showing would bring it.
      if (isVisible()) results->show();
      if (Checked("item_dock_results")) {
        const QRect outer = Outer_Frame(*this);
        Move_On_Screen(*results, QPoint(outer.x() + outer.width(), outer.y()));
      }
    }
  }
  if (!isVisible()) {
    if (QWidget* results = Results_Window(false)) results->hide();
  }
}

QWidget* Frm_kanot_2::Docked_Results() const {
  if (g_Marathon_File || g_Marathon_Mode || !Checked("item_dock_results")) return nullptr;
  return Results_Window(false);
}

int Frm_kanot_2::Picture_Room() const {
  // Below this the picture would be too small to time from; the results window then docks over
  // the window's right part rather than squeezing the picture further.
  constexpr int Least_Picture_Width = 160;
  const QRect outer = Outer_Frame(*this);
  const QRect area = Available_Area(outer);
  if (area.isEmpty()) return std::numeric_limits<int>::max();
  const int around =
      (outer.width() - width()) + picture_large_->x() + 10 + frame_controls_->width() + 20;
  const int room = area.width() - around;
  const QWidget* results = Docked_Results();
  const int beside = results ? room - Outer_Frame(*results).width() : room;
  return std::max(beside >= Least_Picture_Width ? beside : room, Least_Picture_Width);
}

void Frm_kanot_2::Keep_Layout_On_Screen() {
  if (isMinimized() || isMaximized() || isFullScreen()) return;
  // From the place the operator left the window: a window pushed aside while it was taller comes
  // back there once it fits again.
  const QRect outer(Wanted_Place(*this), Outer_Frame(*this).size());
  const QRect area = Available_Area(outer);
  if (area.isEmpty()) return;
  // The docked results window goes against the right edge: the two are kept on the screen
  // together, as far as they fit side by side. Its height is its own: a results window taller
  // than the room below the main window's top is moved up on its own, still touching it.
  QRect both = outer;
  if (const QWidget* results = Docked_Results()) {
    const int beside = Outer_Frame(*results).width();
    if (outer.width() + beside <= area.width()) both.setWidth(outer.width() + beside);
  }
  Put_Window(*this, Kept_Inside(both, area));
}

void Frm_kanot_2::Set_Captions() {
  Trapped("Set_Captions of Form Frm_kanot_2", [&] {
    Form<Frm_results>().Show_Event_Name();
  });
}

void Frm_kanot_2::EnableFrame(QWidget* InFrame, bool Flag) {
  if (!InFrame) return;
  InFrame->setEnabled(Flag);
  for (QObject* child : InFrame->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (!control || control->objectName().isEmpty()) continue;
    if (qobject_cast<QGroupBox*>(control) && control->objectName() != InFrame->objectName()) {
      EnableFrame(control, Flag);
    } else {
      control->setEnabled(Flag);
    }
  }
}

void Frm_kanot_2::Set_Marathon_Start_Size() {
  Layout_Pass pass(in_layout_);
  const int frame = Outer_Frame(*this).height() - Client_Height();
  Set_Outer_Height(std::max(Bottom_Of(picture_large_), Bottom_Of(frame_controls_)) + frame);
  update();
}

}  // namespace zv
