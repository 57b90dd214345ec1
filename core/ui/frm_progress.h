#pragma once
// Frm_progress: a small modeless window with a caption and a progress bar that a long action
// shows while it runs (the file properties printout). The caller shows and hides it; caption
// and value stay from one use to the next.

#include <QWidget>
#include <cstdint>
#include <string>

class QLineEdit;
class QProgressBar;

namespace zv {

// Where the bar and the caption stand for a window of the given outer width, in twips.
struct Progress_Layout {
  double bar_width;
  double bar_left;
  double caption_left;
  double caption_width;
};
Progress_Layout Progress_Layout_For(double outer_width_twips);

class Frm_progress : public QWidget {
  Q_OBJECT
 public:
  // Adapt_Font stops here for a caption that does not fit even then.
  static constexpr int Smallest_Font_Size = 6;
  static constexpr int Largest_Font_Size = 14;

  Frm_progress();
  ~Frm_progress() override;

  void Set_Caption(const std::string& capt);
  // Sets the bar's value when perc lies within its range, and refreshes; otherwise nothing.
  void Set_Percent(int16_t perc);
  // Fits the caption's font size to the caption box: 14 points down to the smallest size.
  void Adapt_Font();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Lay_Out();

  QLineEdit* Text_caption_;
  QProgressBar* ProgressBar1_;
};

}  // namespace zv
