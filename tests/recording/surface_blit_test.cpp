// The direct scaled draw of a surface onto a 32-bit image draws what the painter's general draw
// draws, pixel for pixel: at the same size, enlarged, reduced, from part of the surface, and
// reaching past the image's edges; and it stands aside where it does not apply.
#include "recording/surface_blit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "recording/cdibsection.h"

namespace zv {
namespace {

// A surface whose every pixel differs from its neighbours.
void Fill_Pattern(cDIBSection& surface) {
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      surface.hDC()->SetPixelV(
          x, y, ((x * 7 + y * 13) & 0xFF) | ((x * 3) & 0xFF) << 8 | (y & 0xFF) << 16);
    }
  }
}

struct Case {
  const char* name;
  int surface_w, surface_h;
  QRectF source;
  QSize image;
  QRectF dest;
};

TEST(SurfaceBlit, DirectDrawMatchesTheGeneralDraw) {
  const Case cases[] = {
      {"same size", 37, 23, QRectF(0, 0, 37, 23), QSize(37, 23), QRectF(0, 0, 37, 23)},
      {"same size, moved", 37, 23, QRectF(0, 0, 37, 23), QSize(50, 40), QRectF(5, 9, 37, 23)},
      {"enlarged twice", 18, 12, QRectF(0, 0, 18, 12), QSize(36, 24), QRectF(0, 0, 36, 24)},
      {"enlarged unevenly", 72, 57, QRectF(0, 0, 72, 57), QSize(100, 80), QRectF(0, 0, 100, 80)},
      {"enlarged, odd sizes", 31, 21, QRectF(0, 0, 31, 21), QSize(47, 33), QRectF(0, 0, 47, 33)},
      {"enlarged from one column", 1, 5, QRectF(0, 0, 1, 5), QSize(9, 7), QRectF(0, 0, 9, 7)},
      {"reduced", 90, 60, QRectF(0, 0, 90, 60), QSize(30, 20), QRectF(0, 0, 30, 20)},
      {"part of the surface", 40, 30, QRectF(8, 4, 20, 10), QSize(60, 30), QRectF(0, 0, 60, 30)},
      {"past the edges", 20, 16, QRectF(0, 0, 20, 16), QSize(24, 18), QRectF(-6, -3, 40, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cDIBSection surface;
    ASSERT_TRUE(surface.Create(c.surface_w, c.surface_h));
    Fill_Pattern(surface);

    QImage direct(c.image, QImage::Format_RGB32);
    direct.fill(Qt::black);
    QImage general = direct.copy();
    {
      QPainter p(&direct);
      EXPECT_TRUE(Draw_Surface_Direct(p, c.dest, *surface.hDC(), c.source));
    }
    {
      // A clip makes the direct draw stand aside.
      QPainter p(&general);
      p.setClipRect(general.rect());
      EXPECT_FALSE(Draw_Surface_Direct(p, c.dest, *surface.hDC(), c.source));
      Draw_Surface(p, c.dest, *surface.hDC(), c.source);
    }
    int differing = 0;
    for (int y = 0; y < c.image.height(); ++y) {
      for (int x = 0; x < c.image.width(); ++x) {
        if (direct.pixel(x, y) != general.pixel(x, y) && differing++ < 3) {
          ADD_FAILURE() << "at " << x << "," << y << std::hex << " direct " << direct.pixel(x, y)
                        << " general " << general.pixel(x, y);
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(SurfaceBlit, StandsAsideWhereItDoesNotApply) {
  cDIBSection surface;
  ASSERT_TRUE(surface.Create(8, 6));
  QImage rgb888(8, 6, QImage::Format_RGB888);
  QPainter on_rgb888(&rgb888);
  EXPECT_FALSE(
      Draw_Surface_Direct(on_rgb888, QRectF(0, 0, 8, 6), *surface.hDC(), QRectF(0, 0, 8, 6)));
  QImage image(8, 6, QImage::Format_RGB32);
  QPainter p(&image);
  p.scale(2, 2);
  EXPECT_FALSE(Draw_Surface_Direct(p, QRectF(0, 0, 4, 3), *surface.hDC(), QRectF(0, 0, 8, 6)));
  p.resetTransform();
  EXPECT_FALSE(Draw_Surface_Direct(p, QRectF(0.5, 0, 8, 6), *surface.hDC(), QRectF(0, 0, 8, 6)));
  EXPECT_FALSE(Draw_Surface_Direct(p, QRectF(0, 0, 8, 6), *surface.hDC(), QRectF(1, 0, 8, 6)));
  p.setOpacity(0.5);
  EXPECT_FALSE(Draw_Surface_Direct(p, QRectF(0, 0, 8, 6), *surface.hDC(), QRectF(0, 0, 8, 6)));
}

}  // namespace
}  // namespace zv
