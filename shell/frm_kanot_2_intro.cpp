// The intro animation of the Debug menu's "Run intro", and the keep-awake timer.
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "core/error_trap.h"
#include "core/ui/window_utils.h"
#include "core/waits.h"
#include "shell/frm_kanot_2.h"

namespace zv {

namespace {

constexpr const char* Product_Name = "Zevarine";
constexpr const char* Subtitle = "Regatta Timing & Photofinish";

// The background of the intro, 760 x 280 pixels: a calm water-blue band.
QImage Intro_Background() {
  QImage image(760, 280, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient water(0, 0, 0, 280);
  water.setColorAt(0, QColor(224, 238, 250));
  water.setColorAt(1, QColor(150, 190, 225));
  // A new QImage starts with undefined pixels, so the fill has to cover the whole rectangle.
  painter.fillRect(image.rect(), water);
  return image;
}

}  // namespace

// Grows the title picture in Run_Intro_Loop, then types the subtitle onto the last stage that loop
// left in intro_stage_. The centre and intro_source_ must be set before the loop, which reads
// both.
void Frm_kanot_2::Run_Intro() {
  Trapped("Run_Intro of Form Frm_kanot_2", [&] {
    const QWidget* client = centralWidget();
    m_Intro_Center_X = static_cast<int32_t>(std::lround(client->width() / 2.0));
    m_Intro_Center_Y = static_cast<int32_t>(std::lround(client->height() / 2.0));
    // Loading the picture afresh clears the earlier print.
    intro_source_ = Intro_Background();
    {
      // The inner block ends this painter before the loop scales the picture it paints on.
      QPainter painter(&intro_source_);
      painter.setFont(QFont(QStringLiteral("Arial"), 128));
      painter.setPen(QColor(0, 0, 255));
      // The text starts 5% in, at (38, 14) for 760 x 280.
      painter.drawText(QRectF(0.05 * intro_source_.width(), 0.05 * intro_source_.height(),
                              intro_source_.width(), intro_source_.height()),
                       Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(Product_Name));
    }
    Run_Intro_Loop();

    const QFont font(QStringLiteral("Arial"), 36);
    const QFontMetricsF metrics(font);
    const double x0 = 0.05 * intro_source_.width();
    double x = x0;
    QString typed;
    for (const QChar c : QString::fromUtf8(Subtitle)) {
      const double y = 0.6 * intro_source_.height();
      typed += c;
      // A null image cannot be painted on; the typing then runs on without drawing.
      if (!intro_stage_.isNull()) {
        QPainter painter(&intro_stage_);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        // drawText places the baseline at the given point, so the ascent is added to make y the
        // top of the line.
        painter.drawText(QPointF(x, y + metrics.ascent()), QString(c));
      }
      // Measuring the whole text typed so far, not adding up single characters, keeps kerning in
      // the spacing.
      x = x0 + metrics.horizontalAdvance(typed);
      picture_intro_->setPixmap(QPixmap::fromImage(intro_stage_));
      picture_intro_->repaint();
      Do_Sleep(60, false);
    }
    Do_Sleep(1000, false);
    picture_intro_->hide();
  });
}

void Frm_kanot_2::Run_Intro_Loop() {
  intro_steps_.clear();
  Trapped("Run_Intro_Loop of Form Frm_kanot_2", [&] {
    for (int k = 1; k <= 30; ++k) {
      picture_intro_->hide();
      // The divisor 35 keeps the last step below full size: the width goes from 21 (k = 1) to 651
      // (k = 30) of 760.
      const int width = static_cast<int>(k / 35.0 * intro_source_.width());
      const int height = static_cast<int>(k / 35.0 * intro_source_.height());
      const QRect stage(m_Intro_Center_X - width / 2, m_Intro_Center_Y - height / 2, width, height);
      picture_intro_->setGeometry(stage);
      intro_steps_.push_back(stage);
      // Each step scales from the untouched source, so losses do not add up; a side of 0 would
      // give a null image, hence the minimum of 1.
      intro_stage_ = intro_source_.scaled(std::max(1, width), std::max(1, height),
                                          Qt::IgnoreAspectRatio, Qt::FastTransformation);
      picture_intro_->setPixmap(QPixmap::fromImage(intro_stage_));
      picture_intro_->repaint();
      picture_intro_->show();
      picture_intro_->raise();
      repaint();
      Do_Sleep(60, false);
    }
  });
}

// Each tick only presses Shift; no state of the window changes here.
void Frm_kanot_2::Timer_keyb_event_Timer() {
  Trapped("timer_keyb of Form frm_kanot_2", [] { Press_Shift(); });
}

}  // namespace zv
