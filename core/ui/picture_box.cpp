#include "core/ui/picture_box.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>

namespace zv {

namespace {
QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

Picture_Box::Picture_Box(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  canvas_.fill(Qt::transparent);
}

double Picture_Box::ScaleWidth() const { return contentsRect().width(); }
double Picture_Box::ScaleHeight() const { return contentsRect().height(); }

double Picture_Box::TextWidth(const std::string& text) const {
  return QFontMetricsF(font(), this).horizontalAdvance(Q(text));
}

double Picture_Box::TextHeight(const std::string& text) const {
  // One line's height per line of the text, as the box prints it.
  const qsizetype lines = Q(text).count(QLatin1Char('\n')) + 1;
  return QFontMetricsF(font(), this).height() * static_cast<double>(lines);
}

void Picture_Box::Cls() {
  canvas_.fill(Qt::transparent);
  printed_.clear();
  CurrentX = 0;
  CurrentY = 0;
  update();
}

void Picture_Box::Set_Picture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void Picture_Box::Print(const std::string& text) {
  QString rest = Q(text);
  rest.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const QStringList lines = rest.split(QLatin1Char('\n'));
  const QFontMetricsF metrics(font(), this);
  QPainter painter(&canvas_);
  painter.setFont(font());
  painter.setPen(ForeColor);
  // A text that ends in a line break has already moved to the next line: no empty line after.
  const qsizetype count =
      (lines.size() > 1 && lines.back().isEmpty()) ? lines.size() - 1 : lines.size();
  for (qsizetype i = 0; i < count; ++i) {
    const QPointF origin(contentsRect().left() + CurrentX,
                         contentsRect().top() + CurrentY + metrics.ascent());
    painter.drawText(origin, lines[i]);
    printed_.push_back(lines[i].toStdString());
    CurrentX = 0;
    CurrentY += metrics.height();
  }
  update();
}

void Picture_Box::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) painter.drawPixmap(contentsRect().topLeft(), picture_);
  painter.drawImage(0, 0, canvas_);
}

void Picture_Box::resizeEvent(QResizeEvent* event) {
  // What was printed stays when the box grows, as on a box that redraws itself.
  const QSize wanted = event->size().expandedTo(QSize(1, 1));
  if (wanted.width() > canvas_.width() || wanted.height() > canvas_.height()) {
    QImage bigger(wanted.expandedTo(canvas_.size()), QImage::Format_ARGB32_Premultiplied);
    bigger.fill(Qt::transparent);
    QPainter(&bigger).drawImage(0, 0, canvas_);
    canvas_ = bigger;
  }
  QWidget::resizeEvent(event);
}

}  // namespace zv
