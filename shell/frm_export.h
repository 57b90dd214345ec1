#pragma once
// Frm_export ("Export"): a small tool window for the people who support the system. It marks an
// in point and an out point among the fields of the open recording (a click on a value takes the
// field on screen), and "Export" steps the main window through those fields, writing each as a
// JPEG file Heat<heat>_<field>.jpg into a folder the operator chooses.
//
// The Debug item "Export form" shows and hides it; its check mark follows the window, so closing
// the window by its close box clears the mark.

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace zv {

class Frm_export final : public QWidget {
 public:
  static constexpr const char* Form_Name = "Frm_export";

  Frm_export();
  ~Frm_export() override;

  // The field on screen becomes the in point / the out point.
  void Lbl_inpoint_Click();
  void Lbl_outpoint_Click();
  void Cmd_export_Click();

  // The name of field `field`'s file: "Heat" + heat + "_" + the field with at least four digits
  // + ".jpg".
  static std::string Export_File_Name(const std::string& heat, int32_t field);

 protected:
  // Form_QueryUnload: keeps the window's place; the main window's mark is cleared.
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Form_Load();

  QLabel* Lbl_inpoint_ = nullptr;
  QLabel* Lbl_outpoint_ = nullptr;
  QPushButton* Cmd_export_ = nullptr;
};

// The folder the last export went to; the next export's folder browser starts there (in the
// home folder before the first).
inline std::string g_Frame_Export_Folder;

}  // namespace zv
