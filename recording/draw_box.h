#pragma once
// The picture box as the recording handler's drawing sees it: a painter drawing into the box,
// the box's scale size (the whole picture is stretched over it) and the box's Refresh. The
// window that owns the box gives the handler one of these; the handler knows no widgets.
//
// The painter is the box's to keep: a box that keeps it active between fields spares every
// field the set-up of a new one.

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <memory>

namespace zv {

class Draw_Box {
 public:
  virtual ~Draw_Box() = default;
  // An active painter on the box.
  virtual QPainter& Painter() = 0;
  // ScaleWidth x ScaleHeight.
  virtual QSizeF Scale_Size() const = 0;
  // Shows what was drawn.
  virtual void Refresh() = 0;
};

// A box whose picture is an image in memory (32 bits per pixel), for drawing off screen.
class Image_Box final : public Draw_Box {
 public:
  Image_Box(int width, int height) : image_(width, height, QImage::Format_RGB32) {
    image_.fill(Qt::black);
  }

  QPainter& Painter() override {
    if (!painter_) painter_ = std::make_unique<QPainter>(&image_);
    return *painter_;
  }
  QSizeF Scale_Size() const override { return QSizeF(image_.width(), image_.height()); }
  void Refresh() override { ++refreshes_; }

  // The picture as drawn so far (ends the painter; the next draw begins a new one).
  const QImage& Picture() {
    painter_.reset();
    return image_;
  }
  int Refreshes() const { return refreshes_; }

 private:
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  int refreshes_ = 0;
};

}  // namespace zv
