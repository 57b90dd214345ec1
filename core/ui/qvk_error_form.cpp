/*
 * Turns a reported run-time error into a text that the operator can read, mail, print or append to
 * a log. The installed sink obtains the window and calls Show_Report, which displays it, lets
 * pending events run and then stores the report in report_text_. The mail, print and log actions
 * each combine that stored text with the current comments, the version line and the computer name.
 * Continue hides the window and keeps its contents, while closing it unregisters and deletes it.
 * Failures inside the three output actions are handled on the spot, because they occur while an
 * error is already being reported.
 */
#include "core/ui/qvk_error_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>
#include <filesystem>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/exit.h"
#include "platform/print.h"
#include "platform/twips.h"
#include "platform/url_open.h"

namespace zv {

namespace {

// The layout is given in twips; the screen has 15 twips to the pixel.
int Px(int twips) { return Twips_To_Pixels(twips); }
// Coordinates are relative to the widget's parent, so controls inside a group box count from that
// box's corner, not from the window's.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The fallback serves two cases: no settings file known yet, and a key that the reader does not
// find. Callers therefore need no check of their own for a missing setting.
std::string Support_Setting(const char* key, const char* fallback) {
  // Before start-up knows the settings file there is nothing to read.
  if (g_Ini_File.empty()) return fallback;
  return Read_Ini("Settings", key, g_Ini_File, fallback);
}

// "<title><word>5.1.13 rm<run mode> Compile date: <build date>": the version line of the report,
// the mail, the printout and the error log, which differ only in the word before the numbers.
std::string Version_Line(const char* word) {
  return g_Product_Title + word + Version_Text() + " rm" + std::to_string(g_Run_Mode) + " " +
         "Compile date: " + Build_Date;
}

// The millisecond tick since the main window loaded, across the tick's wrap.
int32_t Uptime_Mill() {
  // Unsigned subtraction gives the right difference even when the tick has passed from its largest
  // positive value to negative ones. With a start of 2147483000 and a current tick of -2147483000
  // the result is 1296 milliseconds. The signed result covers spans up to 2147483647 milliseconds,
  // about 24.8 days.
  return static_cast<int32_t>(static_cast<uint32_t>(Get_Time_Mill()) -
                              static_cast<uint32_t>(g_Start_Mill));
}

// The parent owns the label and deletes it, so the window's destructor does not have to. The same
// holds for the buttons below.
QLabel* New_Label(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Error descriptions and file names are shown as they are, never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QPushButton* New_Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

std::string Support_Mail_Address() {
  return Support_Setting("Support_Mail_Address", "support@example.org");
}

// Splits at each bar and keeps empty parts: "A|B||C" gives "A", "B", an empty line and "C". Text
// without a bar gives one line, so the result is never an empty list.
std::vector<std::string> Support_Postal_Address() {
  const std::string text =
      Support_Setting("Support_Postal_Address", "(postal address not configured)");
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    // On the last part bar is npos and the count becomes huge; substr cuts it to the end of the
    // text. If the text ends in a bar, start equals its length, which substr accepts and answers
    // with an empty line.
    lines.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return lines;
}

std::string Support_Phone_Text() {
  return Support_Setting("Support_Phone_Text", "(telephone number not configured)");
}

void Install_Error_Report_Window() {
  Set_Error_Report_Sink([](const std::string& errdesc, int32_t errnum, int32_t errline,
                           const std::string& errproc, const std::string& Err_Extra) {
    // The window is looked up anew for each report and no pointer is kept in the sink, since the
    // operator may have closed and thereby deleted the previous one.
    Form<QVK_error_form>().Show_Report(errdesc, errnum, errline, errproc, Err_Extra);
  });
}

QVK_error_form::QVK_error_form() : QWidget(nullptr, Qt::Window) {
  setObjectName(QStringLiteral("QVK_error_form"));
  // Closing deletes the window, so it must be created on the heap. Hiding does not, which is what
  // lets Continue keep the comments.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(Px(9012), Px(7164));
  // The small dialog font the twip layout was drawn for; captions fit their buttons with it.
  setFont(QFont(QStringLiteral("Arial"), 8));

  Label1_ = New_Label(this, "Label1");
  Label1_->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
  Place(Label1_, 120, 240, 5175, 495);

  err_lbl_ = New_Label(this, "err_lbl");
  err_lbl_->setWordWrap(true);
  Place(err_lbl_, 120, 840, 7815, 2055);

  Frame_Comments_ = new QGroupBox(QStringLiteral("Enter your comments here"), this);
  Frame_Comments_->setObjectName(QStringLiteral("Frame_Comments"));
  Place(Frame_Comments_, 120, 3000, 7695, 1455);
  Text_error_comments_ = new QPlainTextEdit(Frame_Comments_);
  Text_error_comments_->setObjectName(QStringLiteral("Text_error_comments"));
  // Placed inside the group box: 240 + 1095 ends at 1335, within the box's height of 1455 twips.
  Place(Text_error_comments_, 120, 240, 7455, 1095);

  Frame_PC_techs_ = new QGroupBox(QStringLiteral("PC tech data"), this);
  Frame_PC_techs_->setObjectName(QStringLiteral("Frame_PC_techs"));
  Place(Frame_PC_techs_, 120, 4560, 7695, 1575);
  Lbll_PC_info_ = New_Label(Frame_PC_techs_, "Lbll_PC_info", QStringLiteral("PC info:"));
  Place(Lbll_PC_info_, 120, 360, 855, 255);
  Label_PC_info_ = New_Label(Frame_PC_techs_, "Label_PC_info");
  Place(Label_PC_info_, 1440, 360, 5535, 375);
  Lbl_Windows_Version_ =
      New_Label(Frame_PC_techs_, "Lbl_Windows_Version", QStringLiteral("Windows version:"));
  Place(Lbl_Windows_Version_, 120, 840, 1095, 495);
  Lbl_Windows_Version_->setWordWrap(true);
  Label_Windows_Version_ = New_Label(Frame_PC_techs_, "Label_Windows_Version");
  Place(Label_Windows_Version_, 1440, 840, 3735, 495);

  Cmd_print_error_ = New_Button(this, "Cmd_print_error", "Print report");
  Place(Cmd_print_error_, 120, 6240, 975, 615);
  Cmd_save_log_ = New_Button(this, "Cmd_save_log", "Save in log file");
  Place(Cmd_save_log_, 1200, 6240, 1215, 615);
  Cmd_mailto_ = New_Button(this, "Cmd_mailto", "Send mail");
  Place(Cmd_mailto_, 2520, 6240, 1335, 615);
  Cmd_continue_ = New_Button(this, "Cmd_continue", "Continue");
  Place(Cmd_continue_, 3960, 6240, 1095, 615);
  Cmd_exit_ = New_Button(this, "Cmd_exit", "Exit program");
  Place(Cmd_exit_, 6480, 6240, 1215, 615);

  // Created after its siblings, so it is stacked above the report label it overlaps. Its bottom
  // edge, 2400 + 495 = 2895 twips, matches the label's, 840 + 2055.
  ProgressBar1_ = new QProgressBar(this);
  ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1_->setRange(0, 100);
  ProgressBar1_->hide();

  connect(Cmd_continue_, &QPushButton::clicked, this, [this] { Cmd_continue_Click(); });
  connect(Cmd_exit_, &QPushButton::clicked, this, [this] { Cmd_exit_Click(); });
  connect(Cmd_mailto_, &QPushButton::clicked, this, [this] { Cmd_mailto_Click(); });
  connect(Cmd_print_error_, &QPushButton::clicked, this, [this] { Cmd_print_error_Click(); });
  connect(Cmd_save_log_, &QPushButton::clicked, this, [this] { Save_Error_Log(); });

  // The load handler: the progress bar over the lower part of the report, the labels, on top.
  Place(ProgressBar1_, 600, 2400, 6495, 495);
  QVK_Error_Initialize();
  MakeTopMost(this);
  // Registered last, once the controls exist and are filled, so that a lookup through the registry
  // does not find a half-built window.
  Window_Loaded(this);
}

QVK_error_form::~QVK_error_form() { Window_Unloaded(this); }

void QVK_error_form::QVK_Error_Handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                                       const std::string& errproc, const std::string& Err_Extra) {
  // The namespace qualifier is essential: without it the name would resolve to this member, which
  // would call itself without end.
  zv::QVK_Error_Handler(errdesc, errnum, errline, errproc, Err_Extra);
}

// Handlers for waiting events run inside this call, so program state, including this window, can
// differ when it returns.
void QVK_error_form::QVK_Error_Trap() { QCoreApplication::processEvents(); }

// Copies the global values as they are now. The constructor calls it once; later changes to those
// values show up after another call.
void QVK_error_form::QVK_Error_Initialize() {
  setWindowTitle(Q(g_Product_Title + " error"));
  Label1_->setText(Q(g_Product_Title + " error report"));
  Label_PC_info_->setText(Q(g_Computer_Name + " " + g_CPU_Info + " Ram: " + g_Physical_Memory));
  Label_Windows_Version_->setText(
      Q(g_OS_Name + "\n" + "CPU = " + g_CPU_Bitness + " OS = " + g_OS_Bitness));
}

void QVK_error_form::MakeTopMost(QWidget* window) { Set_Window_TopMost(window); }

// Displays the window before composing the text, so the window can appear even if the rest takes
// time. The order also matters for nested errors: an inner report finishes during the event pass,
// and the outer one then overwrites report_text_ and the label.
void QVK_error_form::Show_Report(const std::string& errdesc, int32_t errnum, int32_t errline,
                                 const std::string& errproc, const std::string& Err_Extra) {
  show();
  // The offscreen platform has no stacking order to change.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  activateWindow();
  // One pass of pending messages so the window paints; a handler run in that pass may report
  // an error of its own, and this report then replaces it.
  QPointer<QVK_error_form> self(this);
  QCoreApplication::processEvents();
  // If the window was destroyed during the event pass, touching a member would be invalid, so the
  // report ends here without text.
  if (!self) return;
  Trace("*QVK_error_handler2");
  std::string text = "Location of error: " + errproc + " line: " + std::to_string(errline) + "\r\n";
  text += "error description: " + std::to_string(errnum) + ", " + errdesc + "\r\n";
  text += Version_Line(" Program version ") + "\r\n";
  text += "Extra information: " + Err_Extra + "program name: " + g_Product_Title +
          " Uptime: " + Display_Mill_Time(Uptime_Mill(), false) + "\r\n";
  // The stored copy keeps CR LF for mail, printout and log; the label gets plain LF as its line
  // break.
  report_text_ = text;
  err_lbl_->setText(Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  repaint();
}

// The edit control returns line breaks as LF; they are widened here so the comments match the CR
// LF endings of the stored report.
std::string QVK_error_form::Comments_Text() const {
  return Text_error_comments_->toPlainText()
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
      .toStdString();
}

// Accepting the event lets the close go ahead, and the delete-on-close attribute then destroys the
// window. The destructor calls Window_Unloaded again, so the registry must tolerate the second
// call for the same window.
void QVK_error_form::closeEvent(QCloseEvent* event) {
  Trace("*QVK_error_form Form_QueryUnload,end");
  event->accept();
  // Unloaded from here on, although the delete waits for the event loop: a report arriving in
  // between loads a fresh window instead of showing this one.
  Window_Unloaded(this);
}

// The window stays loaded, so comments typed now are still there at the next report and go out
// with it.
void QVK_error_form::Cmd_continue_Click() { hide(); }

void QVK_error_form::Cmd_exit_Click() { End_Program(0); }

void QVK_error_form::Cmd_mailto_Click() {
  // Any failure ends this action silently. Subject and body are percent-encoded, so a file name
  // or a comment cannot add recipients or headers to the message.
  Caught([&] {
    const std::string subject = " " + g_Product_Title + " error";
    std::string body = "Gen.at: " + Now_General_Date_Time_Text() + "//" + "\r\n";
    body += " " + Version_Line(" Program version ") + "//" + "\r\n";
    body += " Computer: " + g_Computer_Name + "//" + "\r\n";
    body += "  " + report_text_ + "//";
    body += "  " + Comments_Text();
    // The separators are added outside the encoding, so they alone divide the fields: an ampersand
    // typed in a comment becomes %26 and stays part of the body.
    Open_Url("mailto:" + Percent_Encode(Support_Mail_Address(), "@") +
             "?Subject=" + Percent_Encode(subject) + "&Body=" + Percent_Encode(body));
  });
}

// Prints the whole report first and then runs the progress bar. Both happen inside one trapped
// action, so an error at any step ends the rest and shows the printer message.
void QVK_error_form::Cmd_print_error_Click() {
  auto print = [&] {
    // Checked before a job is started, so a system without printers gets its own message instead
    // of the general printer error.
    if (Printer_Count() < 1) {
      MsgBox("No printer availible", vbOKOnly);
      return;
    }
    // The fixed program title names the job when the application title has not been set.
    auto job = Start_Print_Job(g_App_Title.empty() ? Program_Title : g_App_Title);
    job->CurrentX = 100;
    job->CurrentY = 100;
    job->Font_Size(24);
    job->Print_Line(g_Product_Title + " error report");
    job->Print_Line("");
    job->Print_Line("");
    job->Font_Size(12);
    job->Print_Line("Printed at: " + Now_General_Date_Time_Text());
    job->Print_Line("");
    job->Print_Line(Version_Line(" version "));
    job->Print_Line(" Computer: " + g_Computer_Name);
    job->Print_Line("");
    job->Print_Line(report_text_);
    job->Print_Line(Comments_Text());
    job->Font_Italic(true);
    job->Print_Line("What to do with this error report?");
    job->Font_Italic(false);
    job->Print_Line(
        "To help fix the error, please report it by using any of the methods listed below!");
    job->Print_Line("");
    job->Print_Line("1 Send by normal mail to:");
    // One printed line per part of the address, so an empty part leaves a blank line.
    for (const auto& line : Support_Postal_Address()) job->Print_Line(line);
    job->Print_Line("2 E-mail to:");
    job->Print_Line(Support_Mail_Address());
    job->Print_Line("");
    job->Print_Line("3 Call");
    job->Print_Line(Support_Phone_Text());
    job->End_Doc();

    // The bar does not measure printing, as the job has already ended. It runs from 1 to 100 with
    // 5 milliseconds a step, at least half a second in all, and blocks the window meanwhile. The
    // direct repaint is needed because no events are processed in the loop.
    ProgressBar1_->setRange(1, 100);
    ProgressBar1_->show();
    for (int value = 1; value <= 100; ++value) {
      ProgressBar1_->setValue(value);
      ProgressBar1_->repaint();
      Sleep_Ms(5);
    }
    ProgressBar1_->hide();
  };
  Trapped_With_Own_Message(print, [](const VbError&) { MsgBox("Printer error", vbOKOnly); });
}

// Builds the complete block in memory and hands it over in one append, so a failure while
// gathering the text leaves the log untouched.
void QVK_error_form::Save_Error_Log() {
  auto save = [&] {
    const std::string path = (std::filesystem::path(Log_Folder()) / Error_Log_File_Name).string();
    std::string block = "Saved  at: " + Now_General_Date_Time_Text() + "\r\n" + "\r\n";
    block += Version_Line(" version ") + "\r\n";
    block += " Computer: " + g_Computer_Name + "\r\n" + "\r\n";
    block += report_text_ + "\r\n";
    block += Comments_Text() + "\r\n";
    // A row of 44 asterisks closes the block and separates it from the next report in the same
    // file.
    block += std::string(44, '*') + "\r\n";
    Append_To_Log_File(path, block);
    // Reached when the append raised no error; otherwise the handler below shows the error's
    // description and number instead.
    MsgBox("Error info appended to file: " + path, vbOKOnly);
  };
  Trapped_With_Own_Message(save, [](const VbError& error) {
    MsgBox("Log error" + error.description() + " " + std::to_string(error.number()), vbOKOnly);
  });
}

}  // namespace zv
