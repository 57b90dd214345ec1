/*
 * Shows the progress of a long action by painting at once instead of waiting for the event loop.
 * The constructor fixes the vertical places and heights of the caption and the bar; Lay_Out later
 * recomputes left edges and widths from the outer width, on show and on resize. Adapt_Font
 * measures the current caption against its current box, so it belongs after Set_Caption and after
 * the window has its final width.
 */
#include "core/ui/frm_progress.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <cmath>

#include "core/ui/window_registry.h"
#include "platform/twips.h"

namespace zv {

namespace {

int Pixels(double twips) { return Twips_To_Pixels(twips); }

// The designed client area and the place of the two controls, in twips.
constexpr double Design_Width = 4032;
constexpr double Design_Height = 1536;
constexpr double Caption_Top = 120;
constexpr double Caption_Height = 420;

}  // namespace

// For an outer width of 3000 twips the bar is 2100 wide and starts at (3000 - 2100) / 3 = 300,
// leaving 600 free on its right. The caption starts at 20 and is 2960 wide.
Progress_Layout Progress_Layout_For(double outer_width_twips) {
  Progress_Layout layout{};
  layout.bar_width = outer_width_twips * 0.7;
  // One third of the free width from the left, not centred, as the window always stood.
  layout.bar_left = (outer_width_twips - std::nearbyint(layout.bar_width)) / 3;
  layout.caption_left = 20;
  layout.caption_width = outer_width_twips - 40;
  return layout;
}

Frm_progress::Frm_progress()
    : QWidget(nullptr, Qt::Window),
      Text_caption_(new QLineEdit(this)),
      ProgressBar1_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("Frm_progress"));
  // Closing the window deletes it, so it must live on the heap; hiding it keeps caption and value.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Progress"));
  Text_caption_->setObjectName(QStringLiteral("Text_caption"));
  Text_caption_->setText(QStringLiteral("Text_caption"));
  Text_caption_->setReadOnly(true);
  Text_caption_->setAlignment(Qt::AlignCenter);
  // The caption keeps a size of its own, so the window's font (which Adapt_Font sets) reaches
  // it only through Adapt_Font.
  QFont caption_font = Text_caption_->font();
  caption_font.setPointSize(10);
  Text_caption_->setFont(caption_font);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->setValue(0);
  ProgressBar1_->setGeometry(Pixels(240), Pixels(840), Pixels(2615), Pixels(375));
  Text_caption_->setGeometry(Pixels(20), Pixels(Caption_Top), Pixels(Design_Width - 40),
                             Pixels(Caption_Height));
  resize(Pixels(Design_Width), Pixels(Design_Height));
  Window_Loaded(this);
}

Frm_progress::~Frm_progress() { Window_Unloaded(this); }

void Frm_progress::Set_Caption(const std::string& capt) {
  Text_caption_->setText(QString::fromStdString(capt));
  Text_caption_->repaint();
  repaint();
}

// A value outside 0 to 100 leaves the bar as it was; it is not clamped.
void Frm_progress::Set_Percent(int16_t perc) {
  if (perc > ProgressBar1_->maximum() || ProgressBar1_->minimum() > perc) return;
  ProgressBar1_->setValue(perc);
  repaint();
}

void Frm_progress::Adapt_Font() {
  // A tenth of the box stays free as margin: a box 200 pixels wide allows text up to 180.
  const int limit = static_cast<int>(std::nearbyint(Text_caption_->width() * 0.9));
  QFont font = this->font();
  font.setPointSize(Largest_Font_Size);
  setFont(font);
  const QString text = Text_caption_->text();
  // With an empty caption the window font is already back at the largest size, while the caption's
  // own font keeps its last size.
  if (text.isEmpty()) return;
  int size = Largest_Font_Size;
  // The size drops one point at a time, measured in the window's font, and stops at 6 even if the
  // text is still too wide.
  while (size > Smallest_Font_Size && QFontMetrics(font).horizontalAdvance(text) > limit) {
    font.setPointSize(--size);
  }
  setFont(font);
  QFont caption_font = Text_caption_->font();
  caption_font.setPointSize(size);
  Text_caption_->setFont(caption_font);
}

// The width comes from the frame, not the client area. Vertical position and height are read back
// from the controls, so they stay as the constructor set them.
void Frm_progress::Lay_Out() {
  const Progress_Layout layout = Progress_Layout_For(frameGeometry().width() * Twips_Per_Pixel);
  ProgressBar1_->setGeometry(Pixels(layout.bar_left), ProgressBar1_->y(), Pixels(layout.bar_width),
                             ProgressBar1_->height());
  Text_caption_->setGeometry(Pixels(layout.caption_left), Text_caption_->y(),
                             Pixels(layout.caption_width), Text_caption_->height());
}

void Frm_progress::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Lay_Out();
}

// The frame's size may be unknown until the window is shown, so the layout is computed again here.
void Frm_progress::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Lay_Out();
}

}  // namespace zv
