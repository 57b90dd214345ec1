#pragma once
// QVK_error_form: the error report window. The central handler QVK_Error_Handler
// (core/error_trap.h) hands every trapped run-time error to it; it shows modeless and on top
// of all other windows with the report of the last error, and the operator can go on, end the
// program at once, mail the report, print it or append it to Zevarine_errlog.txt. The comment
// box keeps its text from one report to the next while the window stays loaded.

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace zv {

inline constexpr const char* Error_Log_File_Name = "Zevarine_errlog.txt";

// The support contact, from [Settings] of the settings file; neutral texts until the operator
// configures them. The postal address holds its lines separated by "|".
std::string Support_Mail_Address();
std::vector<std::string> Support_Postal_Address();
std::string Support_Phone_Text();

// Makes the report window the central handler's sink: from then on every trapped error shows
// in it, the window loading on the first report. The program's main calls it once; a test that
// keeps a sink of its own can load the window without losing that sink.
void Install_Error_Report_Window();

class QVK_error_form final : public QWidget {
  Q_OBJECT
 public:
  // The load step: places ProgressBar1, fills the information labels and makes the window
  // topmost; the window then stays hidden until a report shows it.
  QVK_error_form();
  ~QVK_error_form() override;

  // Public operations of the window.
  // The central handler itself (traces, shows this window, writes the report).
  void QVK_Error_Handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                         const std::string& errproc, const std::string& Err_Extra);
  // Lets the window system process pending messages once.
  void QVK_Error_Trap();
  // Caption, Label1, Label_PC_info and Label_Windows_Version from the program-wide values.
  void QVK_Error_Initialize();
  // Keeps the window above all others without moving or sizing it.
  static void MakeTopMost(QWidget* window);

  // The window's part of a report: show, let messages run once, trace, write the report text.
  void Show_Report(const std::string& errdesc, int32_t errnum, int32_t errline,
                   const std::string& errproc, const std::string& Err_Extra);
  // The report text of err_lbl, each line ended by CR LF; empty before the first report.
  const std::string& Report_Text() const { return report_text_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Cmd_continue_Click();
  void Cmd_exit_Click();
  void Cmd_mailto_Click();
  void Cmd_print_error_Click();
  void Save_Error_Log();
  // The comments as the operator typed them, line breaks as CR LF.
  std::string Comments_Text() const;

  QLabel* Label1_;
  QLabel* err_lbl_;
  QGroupBox* Frame_Comments_;
  QPlainTextEdit* Text_error_comments_;
  QGroupBox* Frame_PC_techs_;
  QLabel* Lbll_PC_info_;
  QLabel* Label_PC_info_;
  QLabel* Lbl_Windows_Version_;
  QLabel* Label_Windows_Version_;
  QPushButton* Cmd_print_error_;
  QPushButton* Cmd_save_log_;
  QPushButton* Cmd_mailto_;
  QPushButton* Cmd_continue_;
  QPushButton* Cmd_exit_;
  QProgressBar* ProgressBar1_;
  std::string report_text_;
};

}  // namespace zv
