#include "platform/ui/print_layer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/print.h"
#include "platform/url_open.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

// A white 96-dpi page: 15 twips to the pixel, like the screen.
QImage Page(int width = 400, int height = 300) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  return page;
}

int Dark_Pixels(const QImage& image, int top, int bottom) {
  int n = 0;
  for (int y = top; y < bottom && y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  }
  return n;
}

TEST(PrintLayerTest, LinesMoveDownOneLineEachAndBreaksInsideCount) {
  QImage page = Page();
  {
    Painter_Print_Job job(&page);
    job.Font_Size(12);
    const double line = job.Text_Height("x");
    ASSERT_GT(line, 0);
    job.CurrentX = 100;
    job.CurrentY = 100;
    job.Print_Line("first");
    EXPECT_EQ(job.CurrentX, 0);
    EXPECT_DOUBLE_EQ(job.CurrentY, 100 + line);
    // A text that ends in a line break leaves an empty line after it.
    job.Print_Line("a\r\nb\r\n");
    EXPECT_DOUBLE_EQ(job.CurrentY, 100 + 4 * line);
    EXPECT_DOUBLE_EQ(job.Text_Height("a\r\nb"), 2 * line);
    EXPECT_GT(job.Text_Width("wide text"), job.Text_Width("w"));
    EXPECT_DOUBLE_EQ(job.Scale_Width(), 400 * 15.0);
    job.End_Doc();
  }
  // Ink only where the lines were printed: nothing above the first line's top (100 twips).
  EXPECT_EQ(Dark_Pixels(page, 0, 100 / 15), 0);
  EXPECT_GT(Dark_Pixels(page, 100 / 15, page.height()), 0);
}

TEST(PrintLayerTest, PicturesArePaintedBottomUpAsTheSurfaceKeepsThem) {
  // Two rows of two pixels, bottom row first in memory: bottom black, top white.
  const uint8_t bgr[2 * 8] = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0};
  QImage page = Page(20, 20);
  page.fill(Qt::gray);
  {
    Painter_Print_Job job(&page);
    job.Paint_Picture({2, 2, 8, true, bgr}, 0, 0, 0, 0);
    job.End_Doc();
  }
  EXPECT_EQ(qGray(page.pixel(0, 0)), 255);
  EXPECT_EQ(qGray(page.pixel(1, 1)), 0);
}

TEST(PrintLayerTest, NoPrinterInstalledRefusesAJob) {
  Print_Service* old = Set_Print_Service(nullptr);
  EXPECT_EQ(Printer_Count(), 0);
  try {
    Start_Print_Job("x");
    ADD_FAILURE() << "expected a printer error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), 482);
    EXPECT_EQ(e.description(), "Printer error");
  }
  Set_Print_Service(old);
}

TEST(UrlLayerTest, PercentEncodingLeavesOnlyUnreservedCharacters) {
  EXPECT_EQ(Percent_Encode("a b&c?d=e\r\n%\xc3\xa5-._~"), "a%20b%26c%3Fd%3De%0D%0A%25%C3%A5-._~");
  EXPECT_EQ(Percent_Encode("x@y.org", "@"), "x@y.org");
}

}  // namespace
}  // namespace zv
