#pragma once
// Form_LCS_preview ("Printer preview"): shows the last page printed in preview, stretched over
// the window's whole inside. A tool window of fixed size without minimise and maximise buttons
// and without controls. Its load puts it at the screen's top-left corner at the page's size, or
// smaller at the page's proportions when the page is taller than the desktop's work area. The
// main window's start-up loads it hidden; closing it unloads it, and the next page loads it anew.

#include <QImage>
#include <QSize>
#include <QWidget>
#include <cstdint>

namespace zv {

class Form_LCS_preview final : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* Form_Name = "Form_LCS_preview";

  // Form_Load.
  Form_LCS_preview();
  ~Form_LCS_preview() override;

  // The window's outer size in twips for a page on a desktop whose work area ends `work_bottom`
  // twips below the screen's top: the page's size, shrunk at its proportions to the work area.
  static QSize Preview_Size(int32_t page_width, int32_t page_height, double work_bottom);

  // Clears the picture.
  void Cls();
  // The page to show; the window keeps its own copy.
  void Set_Picture(const QImage& page);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Form_Load();

  QImage picture_;
};

}  // namespace zv
