/*
 * Holds a drawing in canvas_ and shows it when Qt asks for a paint. Painter opens one QPainter on
 * the image and hands out the same one until End_Painter closes it, which happens before the image
 * is shown, read, cleared or replaced. The note stays apart from the image and is laid over it in
 * paintEvent. Mouse events are shifted to the image's coordinates and go to the handler set for
 * them.
 */
#include "viewer/canvas_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

namespace zv {

namespace {

int Button_Mask(Qt::MouseButtons buttons) {
  int mask = 0;
  if (buttons.testFlag(Qt::LeftButton)) mask |= 1;
  if (buttons.testFlag(Qt::RightButton)) mask |= 2;
  if (buttons.testFlag(Qt::MiddleButton)) mask |= 4;
  return mask;
}

int Shift_Mask(Qt::KeyboardModifiers modifiers) {
  int mask = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) mask |= 1;
  if (modifiers.testFlag(Qt::ControlModifier)) mask |= 2;
  if (modifiers.testFlag(Qt::AltModifier)) mask |= 4;
  return mask;
}

}  // namespace

Canvas_Box::Canvas_Box(QWidget* parent) : QFrame(parent) {
  // The sunken border of a picture box: 2 pixels on each side.
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setMouseTracking(true);
  // Qt then erases nothing before a paint, so paintEvent must cover the whole widget: the image
  // fills the inside and QFrame the border.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Fit_Canvas();
}

Canvas_Box::~Canvas_Box() { End_Painter(); }

QPainter& Canvas_Box::Painter() {
  note_.text.clear();
  if (!painter_) painter_ = std::make_unique<QPainter>(&canvas_);
  return *painter_;
}

QSizeF Canvas_Box::Scale_Size() const { return QSizeF(canvas_.width(), canvas_.height()); }

// repaint paints before it returns, whereas update only queues a paint.
void Canvas_Box::Refresh() { repaint(); }

void Canvas_Box::Clear() {
  End_Painter();
  note_.text.clear();
  canvas_.fill(palette().color(QPalette::Window));
  update();
}

const QImage& Canvas_Box::Canvas() {
  End_Painter();
  return canvas_;
}

void Canvas_Box::Show_Note(const QString& text, const QFont& font, const QColor& colour,
                           const QRectF& where) {
  note_ = {text, font, colour, where};
  update();
}

void Canvas_Box::End_Painter() { painter_.reset(); }

void Canvas_Box::Fit_Canvas() {
  // At least 1 x 1, because a QImage without area is null and no painter can open on it.
  const QSize inside = contentsRect().size().expandedTo(QSize(1, 1));
  if (canvas_.size() == inside) return;
  // The painter must end before the image under it is replaced; a reference got earlier from
  // Painter is dead after this.
  End_Painter();
  QImage fitted(inside, QImage::Format_RGB32);
  fitted.fill(palette().color(QPalette::Window));
  if (!canvas_.isNull()) QPainter(&fitted).drawImage(0, 0, canvas_);
  canvas_ = std::move(fitted);
}

void Canvas_Box::paintEvent(QPaintEvent* event) {
  // The painter of a draw in progress must not hold the image while it is shown.
  End_Painter();
  {
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), canvas_);
    if (!note_.text.isEmpty()) {
      painter.translate(contentsRect().topLeft());
      painter.setClipRect(QRect(QPoint(0, 0), canvas_.size()));
      painter.setFont(note_.font);
      painter.setPen(note_.colour);
      painter.drawText(note_.where, Qt::AlignLeft | Qt::AlignTop, note_.text);
    }
  }
  QFrame::paintEvent(event);
}

void Canvas_Box::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  Fit_Canvas();
}

void Canvas_Box::Forward(const Mouse_Handler& handler, QMouseEvent* event, bool with_button) {
  if (!handler) return;
  const QPointF at = event->position() - QPointF(contentsRect().topLeft());
  // A press or release reports the one button that changed, a move all those held: left and right
  // together give 3.
  const int button = with_button ? Button_Mask(event->button()) : Button_Mask(event->buttons());
  handler(button, Shift_Mask(event->modifiers()), static_cast<float>(at.x()),
          static_cast<float>(at.y()));
}

void Canvas_Box::mousePressEvent(QMouseEvent* event) { Forward(on_mouse_down, event, true); }
void Canvas_Box::mouseMoveEvent(QMouseEvent* event) { Forward(on_mouse_move, event, false); }
void Canvas_Box::mouseReleaseEvent(QMouseEvent* event) { Forward(on_mouse_up, event, true); }

}  // namespace zv
