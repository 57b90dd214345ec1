/*
 * Drives the real progress window and reads its caption and bar back through their Qt object
 * names. Setters are checked by what the widgets then hold, and the layout by comparing
 * Progress_Layout_For, which works in twips, with pixel positions at 15 twips each.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <cmath>

#include "core/ui/frm_progress.h"
#include "core/ui/window_registry.h"

namespace zv {
namespace {

// Each test loads the window in SetUp and unloads it in TearDown. The raw pointers are valid just
// between the two, and a missing child ends the test before its body uses them.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = &Form<Frm_progress>();
    caption_ = form_->findChild<QLineEdit*>("Text_caption");
    bar_ = form_->findChild<QProgressBar*>("ProgressBar1");
    ASSERT_NE(caption_, nullptr);
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override { Unload_Window(form_); }

  Frm_progress* form_ = nullptr;
  QLineEdit* caption_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

TEST_F(ProgressTest, LoadsOnFirstUseUnderItsName) {
  EXPECT_TRUE(IsLoaded("frm_progress"));
  EXPECT_EQ(&Form<Frm_progress>(), form_);
  EXPECT_EQ(caption_->text(), "Text_caption");
  EXPECT_EQ(bar_->minimum(), 0);
  EXPECT_EQ(bar_->maximum(), 100);
}

TEST_F(ProgressTest, CaptionIsShownAndCanBeEmptied) {
  form_->Set_Caption("Printing....");
  EXPECT_EQ(caption_->text(), "Printing....");
  form_->Set_Caption("");
  EXPECT_EQ(caption_->text(), "");
}

TEST_F(ProgressTest, PercentOutsideTheRangeChangesNothing) {
  // The steps share one bar, so order matters: -1 leaves 100 after 100 and 0 after 0, which shows
  // that a bad value is ignored, not clamped.
  const struct {
    int16_t perc;
    int value;
  } steps[] = {{25, 25}, {100, 100}, {101, 100}, {-1, 100}, {0, 0}, {-1, 0}, {50, 50}};
  for (const auto& s : steps) {
    form_->Set_Percent(s.perc);
    EXPECT_EQ(bar_->value(), s.value) << s.perc;
  }
}

TEST_F(ProgressTest, BarStandsAThirdOfTheFreeWidthFromTheLeft) {
  // The bar takes 70 % of 4000, and a third of the remaining 1200 is 400. The caption keeps 20
  // twips free on each side, which rounds to 1 pixel below.
  const Progress_Layout layout = Progress_Layout_For(4000);
  EXPECT_DOUBLE_EQ(layout.bar_width, 2800);
  EXPECT_DOUBLE_EQ(layout.bar_left, 400);
  EXPECT_DOUBLE_EQ(layout.caption_left, 20);
  EXPECT_DOUBLE_EQ(layout.caption_width, 3960);

  // The window's outer width, frame included, is what counts.
  form_->show();
  form_->resize(300, form_->height());
  const Progress_Layout shown = Progress_Layout_For(form_->frameGeometry().width() * 15.0);
  EXPECT_EQ(bar_->width(), std::lround(shown.bar_width / 15));
  EXPECT_EQ(bar_->x(), std::lround(shown.bar_left / 15));
  EXPECT_EQ(caption_->x(), 1);
  EXPECT_EQ(caption_->width(), std::lround(shown.caption_width / 15));
  form_->resize(400, form_->height());
  EXPECT_EQ(bar_->width(),
            std::lround(Progress_Layout_For(form_->frameGeometry().width() * 15.0).bar_width / 15));
}

TEST_F(ProgressTest, AdaptFontShrinksTheCaptionToFit) {
  form_->show();
  const int caption_size_before = caption_->font().pointSize();

  // With no text to fit, the form's font still goes to 14 but the caption's stays untouched.
  form_->Set_Caption("");
  form_->Adapt_Font();
  EXPECT_EQ(form_->font().pointSize(), 14);
  EXPECT_EQ(caption_->font().pointSize(), caption_size_before);

  form_->Set_Caption("Printing....");
  form_->Adapt_Font();
  EXPECT_EQ(caption_->font().pointSize(), 14);

  form_->Set_Caption(std::string(25, 'W'));
  form_->Adapt_Font();
  const int size = caption_->font().pointSize();
  EXPECT_LT(size, 14);
  EXPECT_GE(size, Frm_progress::Smallest_Font_Size);
  // The text is measured in the form's font and may fill 90 % of the caption's width, with half a
  // pixel allowed for rounding.
  EXPECT_LE(QFontMetrics(form_->font()).horizontalAdvance(caption_->text()),
            caption_->width() * 0.9 + 0.5);

  // A caption that fits at no size stops at the smallest one instead of shrinking for ever.
  form_->Set_Caption(std::string(2000, 'W'));
  form_->Adapt_Font();
  EXPECT_EQ(caption_->font().pointSize(), Frm_progress::Smallest_Font_Size);
}

}  // namespace
}  // namespace zv
