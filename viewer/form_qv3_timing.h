#pragma once
// Form_QV3_Timing ("QV3 File timing histogram"): the capture-interval histogram of a recording
// with the recording's and the capturing computer's facts and the time of the report. It copies
// its own picture to the clipboard, prints it on one page, or unloads.
//
// One instance, created on first use (Timing_Form()); "Hide Form" unloads it.

#include <QWidget>
#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;

namespace zv {

class Canvas_Box;

// What the report shows beside the histogram.
struct Timing_Report {
  std::string File_Name;
  std::string File_Info;
  std::string CPU_Info;
  std::string Capture_Info;
  std::string Bitness;
  std::string Print_Data;
};

class Form_QV3_Timing final : public QWidget {
 public:
  Form_QV3_Timing();
  ~Form_QV3_Timing() override;

  Canvas_Box& Picture_timing() { return *Picture_timing_; }
  void Show_Report(const Timing_Report& report);

  // "To Clipboard": the window's picture on the clipboard.
  void Command_Clipboard_Click();
  // "Print": the window's picture on one page of the default printer; the clipboard is left
  // as it was.
  void Command_Print_Form_Click();
  // "Hide Form": unloads the window.
  void Command_HIde_Form_Click();

 private:
  void Lay_Out();

  Canvas_Box* Picture_timing_ = nullptr;
  QGroupBox* Frame_filedata_ = nullptr;
  QGroupBox* Frame_writing_computer_ = nullptr;
  QLabel* Label_filename_ = nullptr;
  QLabel* Label_File_info_ = nullptr;
  QLabel* Label_CPU_info_ = nullptr;
  QLabel* Label_Capture_iNFO_ = nullptr;
  QLabel* Label_bitness_ = nullptr;
  QLabel* Label_printdata_ = nullptr;
  QLabel* Picture2_ = nullptr;
};

// The window, created on first use.
Form_QV3_Timing& Timing_Form();
// The window when it is loaded, else null.
Form_QV3_Timing* Timing_Form_If_Loaded();

}  // namespace zv
