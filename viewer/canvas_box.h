#pragma once
// A picture box on a window that keeps what is drawn on it: every draw goes into an image the
// size of the box's inside, and painting the box shows that image. Resizing keeps the drawing
// where it still fits. The main window's finish picture is one; the detection and timing windows
// can draw into boxes of the same kind.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

#include "recording/draw_box.h"

namespace zv {

class Canvas_Box : public QFrame, public Draw_Box {
 public:
  explicit Canvas_Box(QWidget* parent = nullptr);
  ~Canvas_Box() override;

  // Draw_Box: a painter on the kept image, its size as the scale size, and a repaint.
  QPainter& Painter() override;
  QSizeF Scale_Size() const override;
  void Refresh() override;

  // Fills the drawing with the box's background colour (a cleared picture).
  void Clear();
  // The drawing as it stands.
  const QImage& Canvas();

  // A note shown over the drawing on screen only (the zoom percentage after a layout pass). It
  // is no part of the drawing: what is printed or saved of the picture leaves it out. The next
  // draw on the box takes it away, as the next field drawn over it would.
  void Show_Note(const QString& text, const QFont& font, const QColor& colour, const QRectF& where);
  const QString& Note() const { return note_.text; }

  // The mouse on the box in its inside's pixels: button 1 left, 2 right, 4 middle; shift 1
  // Shift, 2 Ctrl, 4 Alt.
  using Mouse_Handler = std::function<void(int button, int shift, float x, float y)>;
  Mouse_Handler on_mouse_down, on_mouse_move, on_mouse_up;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void End_Painter();
  void Fit_Canvas();
  void Forward(const Mouse_Handler& handler, QMouseEvent* event, bool with_button);

  struct Note_On_Screen {
    QString text;
    QFont font;
    QColor colour;
    QRectF where;
  };

  QImage canvas_;
  std::unique_ptr<QPainter> painter_;
  Note_On_Screen note_;
};

}  // namespace zv
