#pragma once
// A picture box as the program's windows use one: a surface with a picture behind and text
// printed onto it that stays until the box is cleared, a current print position, and text
// measured in the box's own font. Units are pixels; the inner size is the box's scale size.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

namespace zv {

class Picture_Box : public QWidget {
  Q_OBJECT

 public:
  explicit Picture_Box(QWidget* parent = nullptr);

  // The inner width and height (inside the frame).
  double ScaleWidth() const;
  double ScaleHeight() const;
  // The text's width and height in the box's current font.
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text) const;

  // Clears what was printed and drawn, and puts the print position back at the top left.
  void Cls();
  // The picture behind the drawing; an empty pixmap removes it.
  void Set_Picture(const QPixmap& picture);
  const QPixmap& Picture() const { return picture_; }

  double CurrentX = 0;
  double CurrentY = 0;
  QColor ForeColor = Qt::black;
  // Prints the text at the print position. Each line break (CR LF or LF) starts a new line at
  // the left edge, and so does the end of the text.
  void Print(const std::string& text);
  // The lines printed since the last Cls, as printed.
  const std::vector<std::string>& Printed_Lines() const { return printed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage canvas_;
  QPixmap picture_;
  std::vector<std::string> printed_;
};

}  // namespace zv
