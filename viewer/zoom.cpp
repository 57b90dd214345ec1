// The zoom box over the finish picture.
#include "viewer/zoom.h"

#include <QPainter>
#include <QPen>

#include "core/error_trap.h"
#include "platform/vb_convert.h"
#include "recording/cdibsection.h"
#include "recording/surface_dc.h"
#include "recording/video_file.h"
#include "viewer/overlay.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// The field display draws the zoom box after each field while zoom is on, and the zoom box
// shows the field first: the box is drawn once, by whichever call came first.
bool g_In_Zoom = false;

constexpr int32_t Zoom_Frame_Colour = 255 | 255 << 8 | 16 << 16;
constexpr int Zoom_Frame_Width = 4;

// The part of `source` that lies on the surface, and `dest` cut down in proportion: the drawing
// calls clipped a box that runs past the picture.
bool Clip_To_Surface(const Surface_DC& surface, QRectF& source, QRectF& dest) {
  const QRectF whole(0, 0, surface.Width(), surface.Height());
  const QRectF on = source.intersected(whole);
  if (on.isEmpty() || source.isEmpty()) return false;
  const double sx = dest.width() / source.width();
  const double sy = dest.height() / source.height();
  dest = QRectF(dest.x() + (on.x() - source.x()) * sx, dest.y() + (on.y() - source.y()) * sy,
                on.width() * sx, on.height() * sy);
  source = on;
  return true;
}

// The overlay's part under the zoom box, drawn over the magnified field with the key colour
// transparent, so the goal line and lane marks are magnified with it.
void Draw_Overlay_Keyed(QPainter& painter, QRectF source, QRectF dest) {
  const cDIBSection& overlay = g_Overlay();
  const uint8_t* bits = overlay.DIBSectionBitsPtr();
  if (!bits || !overlay.hDC() || !Clip_To_Surface(*overlay.hDC(), source, dest)) return;
  const QRect from = source.toRect();
  const uint32_t key = static_cast<uint32_t>(g_Key_Colour) & 0xFFFFFF;
  const int32_t stride = overlay.BytesPerScanLine();
  QImage keyed(from.width(), from.height(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < from.height(); ++y) {
    // Rows lie bottom-up in the surface.
    const uint8_t* p = bits +
                       static_cast<ptrdiff_t>(overlay.Height() - 1 - (from.y() + y)) * stride +
                       3 * from.x();
    auto* line = reinterpret_cast<uint32_t*>(keyed.scanLine(y));
    for (int x = 0; x < from.width(); ++x, p += 3) {
      const uint32_t colour = p[2] | p[1] << 8 | p[0] << 16;
      line[x] = colour == key ? 0 : 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
    }
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(dest, keyed);
}

}  // namespace

Zoom_Geometry Zoom_Box_Geometry(double scale_width, float zoom_x, float zoom_y,
                                float display_scale) {
  const int16_t w = CInt(0.5 * scale_width);
  const int16_t h = CInt(0.7 * w);
  const int32_t x1 = CLng(zoom_x);
  const int32_t y1 = CLng(zoom_y);
  Zoom_Geometry g;
  g.box = QRect(x1, y1, w, h);
  g.source = QRect(CLng(Vb_Divide(zoom_x, display_scale)), CLng(Vb_Divide(zoom_y, display_scale)),
                   CLng(w / 2.0), h);
  return g;
}

bool Within_Zoom(float X, float Y) {
  return Trapped("Within_Zoom of Form frm_kanot_2", [&] {
    const QRect& r = m_Zoom_Rect;
    return r.left() < X && X < r.left() + r.width() && r.top() < Y && Y < r.top() + r.height();
  });
}

void DO_RGB_Zoom() {
  if (g_In_Zoom || !g_Viewer_window) return;
  g_In_Zoom = true;
  struct Leave {
    ~Leave() { g_In_Zoom = false; }
  } leave;
  Viewer_window& w = *g_Viewer_window;
  Draw_Box& box = w.Picture_large();
  const Zoom_Geometry g =
      Zoom_Box_Geometry(box.Scale_Size().width(), m_Zoom_X, m_Zoom_Y, m_Display_Scale);
  // The field and the overlay as they are, under the box.
  Slider_play_Scroll();
  if (!g_Video_File || g_Viewer_window != &w) return;
  const bool rotated = g_Video_File->RGB_Rotated();
  const Surface_DC* field = rotated ? g_Video_File->Rotated_HDC() : g_Video_File->DEint_HDC();
  QPainter& painter = box.Painter();
  painter.save();
  QRectF source(g.source);
  QRectF dest(g.box);
  if (field && Clip_To_Surface(*field, source, dest)) {
    // Halftone stretching for the plain field, as the magnified picture reads best smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !rotated);
    Draw_Surface(painter, dest, *field, source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  Draw_Overlay_Keyed(painter, QRectF(g.source), QRectF(g.box));
  QPen pen(Colour_To_QColor(Zoom_Frame_Colour));
  pen.setWidth(Zoom_Frame_Width);
  pen.setStyle(Qt::SolidLine);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(g.box);
  painter.restore();
  m_Zoom_Rect = g.box;
  box.Refresh();
}

void item_zoom_Click() {
  Trapped("item_zoom_Click of Form frm_kanot_2", [] {
    if (!g_Viewer_window || !g_Video_File || !g_Video_File->File_open()) return;
    Viewer_window& w = *g_Viewer_window;
    const bool on = !w.Checked("item_zoom");
    w.Set_checked("item_zoom", on);
    m_Zoom_Mode = on;
    if (!on) w.Set_picture_pointer(false);
    Slider_play_Scroll();
  });
}

void Refresh_picture() {
  Trapped("Refresh_picture of Form frm_kanot_2", [] {
    if (!g_Viewer_window || !g_Video_File) return;
    Viewer_window& w = *g_Viewer_window;
    Draw_Box& box = w.Picture_large();
    const int16_t zw = CInt(0.2 * box.Scale_Size().width());
    const int16_t zh = CInt(0.7 * zw);
    g_Video_File->Draw_RGB_Field(w.Slider_value(), box);
    if (!m_Zoom_Mode) return;
    const Surface_DC* field = g_Video_File->DEint_HDC();
    QRectF source(CLng(Vb_Divide(m_Zoom_X, m_Display_Scale)),
                  CLng(Vb_Divide(m_Zoom_Y, m_Display_Scale)), zw, zh);
    QRectF dest(CLng(m_Zoom_X), CLng(m_Zoom_Y), zw, zh);
    if (field && Clip_To_Surface(*field, source, dest)) {
      Draw_Surface(box.Painter(), dest, *field, source);
      box.Refresh();
    }
  });
}

void Zoom_Picture_MouseMove(int Button, int, float X, float Y) {
  Trapped("Picture_large_MouseMove of Form Frm_kanot_2", [&] {
    Picture_large_Last_X = X;
    Picture_large_Last_Y = Y;
    if (!m_Zoom_Mode || !g_Viewer_window) return;
    if (Button != 0) g_Viewer_window->Set_picture_pointer(Within_Zoom(X, Y));
    if (Button == 1) {
      m_Zoom_X = X;
      m_Zoom_Y = Y;
      DO_RGB_Zoom();
    }
  });
}

}  // namespace zv
