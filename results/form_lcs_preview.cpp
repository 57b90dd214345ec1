/*
 * Sizes a fixed tool window to the printed page and paints the last page image stretched over it.
 * The constructor registers the window and then sizes it once; Set_Picture and Cls replace
 * picture_ and ask for a repaint, and paintEvent draws whatever picture_ holds at that moment.
 */
#include "results/form_lcs_preview.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "platform/twips.h"
#include "results/print_state.h"

namespace zv {

Form_LCS_preview::Form_LCS_preview() : QWidget(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Printer preview"));
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFocusPolicy(Qt::StrongFocus);
  Window_Loaded(this);
  Form_Load();
}

Form_LCS_preview::~Form_LCS_preview() { Window_Unloaded(this); }

// Both sides take the same factor, so the proportions hold. A page of 12000 by 16000 with a
// work_bottom of 8000 gives f = 0.5 and 6000 by 8000; a page that fits keeps its size.
QSize Form_LCS_preview::Preview_Size(int32_t page_width, int32_t page_height, double work_bottom) {
  double width = page_width;
  double height = page_height;
  if (work_bottom < page_height && page_height > 0) {
    const double f = work_bottom / page_height;
    height = page_height * f;
    width = f * page_width;
  }
  return {static_cast<int>(width + 0.5), static_cast<int>(height + 0.5)};
}

void Form_LCS_preview::Form_Load() {
  Move_On_Screen(*this, QPoint(0, 0));
  double work_bottom = 0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect work = screen->availableGeometry();
    work_bottom = (work.y() + work.height()) * Twips_Per_Pixel;
  }
  const int32_t page_width = g_Page_Width > 0 ? g_Page_Width : A4_Page_Width;
  const int32_t page_height = g_Page_Height > 0 ? g_Page_Height : A4_Page_Height;
  const QSize outer = Preview_Size(page_width, page_height, work_bottom);
  // The size is the outer one; the title bar takes its part of the height.
  const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // Without a screen work_bottom is 0 and the size comes out as 0 by 0, so max keeps both sides at
  // one pixel or more.
  setFixedSize(std::max(1, Twips_To_Pixels(outer.width())),
               std::max(1, Twips_To_Pixels(outer.height()) - title));
}

void Form_LCS_preview::Cls() {
  picture_ = QImage();
  update();
}

void Form_LCS_preview::Set_Picture(const QImage& page) {
  picture_ = page.copy();
  update();
}

void Form_LCS_preview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (picture_.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect(), picture_);
}

}  // namespace zv
