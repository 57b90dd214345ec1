/*
 * Exercises the error report window from a raised error through to what its buttons do. The
 * fixture puts a private folder, fixed global texts, a fake clock and recording handlers for exit,
 * links and printing in place, then undoes them after each test. An error comes in either through
 * Trapped, which catches a raise and reports it, or straight through QVK_Error_Handler with chosen
 * values. The tests then read the window's text, click its buttons and compare the log file, mail
 * link, printed lines, trace lines or messages. Most expected texts are built by one helper, so a
 * change in the report's wording is made there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/ui/qvk_error_form.h"
#include "core/ui/window_registry.h"
#include "platform/exit.h"
#include "platform/print.h"
#include "platform/ui/print_layer.h"
#include "platform/url_open.h"
#include "tests/support/fake_clock.h"
#include "tests/support/line_print_job.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/support/trace_viewer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// One line a print job was asked to print, with where and how.
struct Printed {
  double x, y, size;
  bool italic;
  std::string text;
  bool operator==(const Printed&) const = default;
};

// The lines go into a vector owned by the printer, held here by reference, so they can still be
// read after the job object is gone. The printer must therefore outlive its jobs.
class Recording_Job final : public test::Line_Print_Job {
 public:
  Recording_Job(std::vector<Printed>& out, bool fail) : out_(out), fail_(fail) {}
  void Print_Line(const std::string& text) override {
    // Position and font are taken before the cursor moves, so each record tells where its own line
    // began.
    out_.push_back({CurrentX, CurrentY, Font().size, Font().italic, text});
    // Like a line feed: back to the left edge and down by one unit, whatever the font size. A
    // position set before one line thus affects only that line's x.
    CurrentX = 0;
    CurrentY += 1;
  }
  void End_Doc() override {
    // The failure comes only when the document is ended, after the lines were accepted, so the
    // caller has to cope with an error at the very last step.
    if (fail_) Raise(Printer_Error);
  }

 private:
  std::vector<Printed>& out_;
  bool fail_;
};

class Recording_Printer final : public test::One_Test_Printer {
 public:
  std::unique_ptr<Print_Job> Start_Job(const std::string&) override {
    ++jobs;
    // The flag is copied into the job as it starts; setting fail_at_end later has no effect on a
    // job already running.
    return std::make_unique<Recording_Job>(lines, fail_at_end);
  }
  std::vector<Printed> lines;
  int jobs = 0;
  bool fail_at_end = false;
};

class ErrorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zv-errform-XXXXXX").string();
    // mkdtemp overwrites the X's in the buffer with the unique name, which is why it gets a
    // writable string and why folder_ is set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "run");
    // Kept only if the variable was set, so that TearDown can tell restoring a value from removing
    // the variable again.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) saved_runtime_ = run;
    setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);

    saved_compiled_ = g_Compiled;
    g_Compiled = true;
    g_AppData_Folder = folder_.string();
    g_Ini_File.clear();
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Run_Mode = 10;
    g_Computer_Name = "RACE-PC";
    g_CPU_Info = "CPU= Test processor";
    g_Physical_Memory = "7.88 GB (45% Free)";
    g_OS_Name = "Debian GNU/Linux 12";
    g_CPU_Bitness = "64";
    g_OS_Bitness = "64";
    g_Start_Mill = 1000;
    // The uptime is the tick minus g_Start_Mill: 65432 ms is 1 minute 5.43 seconds, which the
    // reports show as " 01:05,43".
    clock_.Set_Tick(1000 + 65432);
    clock_.Set_Now(2017, 6, 20, 17, 30, 5);

    // The handlers only record the call and capture this, so TearDown must put the old ones back
    // before the fixture is destroyed.
    old_exit_ = Set_Exit_Handler([this](int code) { exits_.push_back(code); });
    old_url_ = Set_Url_Opener([this](const std::string& url) {
      urls_.push_back(url);
      return true;
    });
    // Each test starts without a printer; those that print set their own service.
    old_printer_ = Set_Print_Service(nullptr);
    Install_Error_Report_Window();
    Reset_Trace_Window();
  }

  void TearDown() override {
    // The window goes first, while the handlers, globals and folder it may use are still in place.
    if (QWidget* w = Loaded_Window("QVK_error_form")) Unload_Window(w);
    // No event loop runs between tests, so a deletion that Qt has deferred must be carried out
    // here, or the old window would live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ini_File.clear();
    Set_Error_Report_Sink({});
    Set_Exit_Handler(std::move(old_exit_));
    Set_Url_Opener(std::move(old_url_));
    // The printers set by the tests are local variables, already destroyed by now, so the pointer
    // to them must not stay behind.
    Set_Print_Service(old_printer_);
    g_Compiled = saved_compiled_;
    g_AppData_Folder.clear();
    g_Product_Title.clear();
    g_Run_Mode = 0;
    g_Start_Mill = 0;
    if (saved_runtime_) {
      setenv("XDG_RUNTIME_DIR", saved_runtime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    Reset_Trace_Window();
    fs::remove_all(folder_);
  }

  QVK_error_form& Form_() { return Form<QVK_error_form>(); }
  template <class W>
  W* Find(const char* name) {
    // findChild gives null when no child has both this type and this name; the callers use the
    // result without a check, so a renamed widget crashes the test.
    return Form_().findChild<W*>(QString::fromLatin1(name));
  }
  // click() runs the connected slots before it returns, so a test can check the outcome on the
  // next line.
  void Click(const char* button) { Find<QPushButton>(button)->click(); }
  // A run-time error raised where the report should say it was.
  void Report(int32_t number, const std::string& proc, const std::string& extra = {}) {
    Trapped(
        proc, [&] { Raise(number); }, extra);
  }

  // The extra text is followed directly by "program name:", so a caller wanting a gap puts a space
  // at the end of extra. The uptime likewise brings its own leading space, and every line ends in
  // CR LF.
  std::string Expected_Report(const std::string& proc, int32_t line, const std::string& error,
                              const std::string& extra, const std::string& uptime) const {
    return "Location of error: " + proc + " line: " + std::to_string(line) + "\r\n" +
           "error description: " + error + "\r\n" +
           "Zevarine_HDMI, Free v. Program version 5.1.13 rm10 Compile date: 2017-06-20 17:30\r\n" +
           "Extra information: " + extra +
           "program name: Zevarine_HDMI, Free v. Uptime: " + uptime + "\r\n";
  }

  fs::path folder_;
  std::optional<std::string> saved_runtime_;
  bool saved_compiled_ = false;
  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
  std::vector<int> exits_;
  std::vector<std::string> urls_;
  Exit_Handler old_exit_;
  Url_Opener old_url_;
  Print_Service* old_printer_ = nullptr;
};

// The line of the raise below, noted at run time so that the expected report keeps matching when
// this file is edited.
int g_raise_line = 0;
int16_t Failing_Procedure(bool& after_ran) {
  return Trapped(
      "Failing_Procedure of Form Frm_kanot_2",
      [&]() -> int16_t {
        // The raise must stay on the very next line, or the noted number will be wrong.
        g_raise_line = __LINE__ + 1;
        Raise(vberr::Type_Mismatch);
        // Neither this nor the return is reached: the raise leaves the body, and Trapped hands the
        // caller 0 instead of 7.
        after_ran = true;
        return 7;
      },
      "extra text ");
}

TEST_F(ErrorFormTest, TrappedErrorShowsTheReportWindowAndTheCallerGoesOn) {
  bool after = false;
  EXPECT_EQ(Failing_Procedure(after), 0);
  EXPECT_FALSE(after);

  QVK_error_form& form = Form_();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.isModal());
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  const std::string expected =
      Expected_Report("Failing_Procedure of Form Frm_kanot_2", g_raise_line, "13, Type mismatch",
                      "extra text ", " 01:05,43");
  EXPECT_EQ(form.Report_Text(), expected);
  // The label shows the same text with plain line feeds in place of CR LF.
  EXPECT_EQ(Find<QLabel>("err_lbl")->text(),
            QString::fromStdString(expected).replace("\r\n", "\n"));
}

TEST_F(ErrorFormTest, ReportLinesForEdgeValues) {
  struct Case {
    std::string desc;
    int32_t num, line;
    std::string extra;
    uint32_t start, tick;
    std::string error_text, uptime;
  };
  // The second case runs 3723450 ms: 3600 s, 120 s and 3.45 s, so " 1:02:03,45", where the hour
  // appears only because it is not zero. In the third, 0x10 minus 0xFFFFFFF0 in unsigned 32 bits
  // is 32 ms, cut to 3 hundredths.
  const std::vector<Case> cases{
      {"Overflow", 6, 65530, "", 1000, 1000, "6, Overflow", " 00:00,00"},
      {"Automation error", -2147221504, 0, "x", 1000, 1000 + 3723450,
       "-2147221504, Automation error", " 1:02:03,45"},
      // The tick wrapped between the main window's load and the report.
      {"d", 5, 10, "", 0xFFFFFFF0u, 0x10u, "5, d", " 00:00,03"},
  };
  for (const auto& c : cases) {
    // The global is signed, so the start 0xFFFFFFF0 is stored as -16; the elapsed time comes out
    // right only if the subtraction wraps at 32 bits.
    g_Start_Mill = static_cast<int32_t>(c.start);
    clock_.Set_Tick(c.tick);
    // Calling the handler directly allows numbers, lines and texts that a raise in this file could
    // not produce.
    QVK_Error_Handler(c.desc, c.num, c.line, "P of Class Module C", c.extra);
    EXPECT_EQ(Form_().Report_Text(),
              Expected_Report("P of Class Module C", c.line, c.error_text, c.extra, c.uptime));
  }
}

TEST_F(ErrorFormTest, SecondReportReplacesTheFirstAndTheCommentsStay) {
  Report(9, "First of Module Module_canoe");
  Find<QPlainTextEdit>("Text_error_comments")->setPlainText("the lane 3 time was taken");
  Click("Cmd_continue");
  // Continue hides the window without unloading it, which is why the report and the typed comments
  // are still there.
  EXPECT_FALSE(Form_().isVisible());
  EXPECT_EQ(Form_().Report_Text().rfind("Location of error: First", 0), 0u);

  Report(11, "Second of Module Module_canoe");
  EXPECT_TRUE(Form_().isVisible());
  const std::string text = Form_().Report_Text();
  EXPECT_EQ(text.rfind("Location of error: Second of Module Module_canoe line: ", 0), 0u);
  // Shows that the new report replaces the old text and is not added to it.
  EXPECT_EQ(text.find("First"), std::string::npos);
  EXPECT_NE(text.find("error description: 11, Division by zero\r\n"), std::string::npos);
  EXPECT_EQ(Find<QPlainTextEdit>("Text_error_comments")->toPlainText(),
            "the lane 3 time was taken");
}

TEST_F(ErrorFormTest, SaveInLogFileTwiceAppendsTwoBlocks) {
  QVK_Error_Handler("Subscript out of range", 9, 120, "Fill of Form Frm_results", "");
  Find<QPlainTextEdit>("Text_error_comments")->setPlainText("line one\nline two");
  const fs::path log = folder_ / "Zevarine_errlog.txt";
  // Both messages are scripted ahead, because each one comes up during its click.
  dialogs_.Expect_Message("Error info appended to file: " + log.string());
  dialogs_.Expect_Message("Error info appended to file: " + log.string());
  Click("Cmd_save_log");
  Click("Cmd_save_log");

  // The comment typed with a bare line feed is written with CR LF like the rest of the log, and
  // the row of asterisks closes each block.
  const std::string block =
      "Saved  at: 2017-06-20 17:30:05\r\n"
      "\r\n"
      "Zevarine_HDMI, Free v. version 5.1.13 rm10 Compile date: 2017-06-20 17:30\r\n"
      " Computer: RACE-PC\r\n"
      "\r\n" +
      Expected_Report("Fill of Form Frm_results", 120, "9, Subscript out of range", "",
                      " 01:05,43") +
      "\r\n"
      "line one\r\nline two\r\n"
      "********************************************\r\n";
  // Comparing bytes keeps the line ends visible, and two equal blocks prove that the second save
  // appended and did not overwrite.
  EXPECT_EQ(test::Read_Bytes(log), block + block);
}

TEST_F(ErrorFormTest, SaveIntoAFolderThatCannotBeWrittenShowsLogError) {
  QVK_Error_Handler("Overflow", 6, 10, "X of Module Y", "");
  // Changed after the report was made, so it is the click that meets the missing folder. The
  // message joins "Log error", the description and number 76 with no space after the first.
  g_AppData_Folder = (folder_ / "missing" / "deeper").string();
  dialogs_.Expect_Message("Log errorPath not found 76");
  Click("Cmd_save_log");
  dialogs_.Verify();
  EXPECT_EQ(Form_().Report_Text().rfind("Location of error: X of Module Y", 0), 0u);
}

TEST_F(ErrorFormTest, MailLinkIsEncodedAndHasOnlyTheConfiguredRecipient) {
  g_Ini_File = (folder_ / "Zevarine_HDMI.ini").string();
  ASSERT_NE(Write_Ini("Settings", "Support_Mail_Address", "help@club.example", g_Ini_File), 0);
  // The error text, the extra text and the comment carry characters with a meaning in a mailto
  // link: & starts a new field, ? starts the fields, and a line break followed by Bcc: looks like
  // a mail header.
  QVK_Error_Handler("a&b?c\r\nBcc: x@example.net", 5, 30, "Open of Form F", "file=heat&1?.qv3");
  Find<QPlainTextEdit>("Text_error_comments")->setPlainText("cc=other@example.net&x\nline");
  Click("Cmd_mailto");
  ASSERT_EQ(urls_.size(), 1u);
  const std::string& url = urls_[0];

  const std::string head = "mailto:help@club.example?Subject=";
  ASSERT_EQ(url.rfind(head, 0), 0u) << url;
  EXPECT_EQ(url.find_first_of(" \r\n"), std::string::npos);
  // The one ? opens the fields and the one & parts Subject from Body. Any more would mean that
  // report text had got into the link unencoded.
  EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1);
  EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1);

  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  ASSERT_TRUE(parsed.isValid());
  EXPECT_EQ(parsed.path(), "help@club.example");
  const QUrlQuery query(parsed);
  ASSERT_EQ(query.queryItems().size(), 2);
  EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), " Zevarine_HDMI, Free v. error");
  const std::string body =
      "Gen.at: 2017-06-20 17:30:05//\r\n"
      " Zevarine_HDMI, Free v. Program version 5.1.13 rm10 Compile date: 2017-06-20 17:30//\r\n"
      " Computer: RACE-PC//\r\n"
      "  " +
      Expected_Report("Open of Form F", 30, "5, a&b?c\r\nBcc: x@example.net", "file=heat&1?.qv3",
                      " 01:05,43") +
      "//  cc=other@example.net&x\r\nline";
  // Decoding must give back the whole text, so nothing was dropped to make the link valid; the
  // comment's line feed has become CR LF.
  EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded).toStdString(), body);
}

TEST_F(ErrorFormTest, PrintReportLinesFontsAndProgress) {
  g_Ini_File = (folder_ / "Zevarine_HDMI.ini").string();
  // The bar parts the address into lines: "Rowing club" and "Harbour road 1" are printed
  // separately.
  ASSERT_NE(
      Write_Ini("Settings", "Support_Postal_Address", "Rowing club|Harbour road 1", g_Ini_File), 0);
  Recording_Printer printer;
  Set_Print_Service(&printer);
  QVK_Error_Handler("Overflow", 6, 10, "X of Module Y", "");
  Find<QPlainTextEdit>("Text_error_comments")->setPlainText("comment");
  Click("Cmd_print_error");

  const std::string report = Form_().Report_Text();
  // Font size and text of each printed line. The ini file here holds only the postal address, so
  // the mail and telephone lines show what is printed when those are not configured.
  const std::vector<std::pair<double, std::string>> expected{
      {24, "Zevarine_HDMI, Free v. error report"},
      {24, ""},
      {24, ""},
      {12, "Printed at: 2017-06-20 17:30:05"},
      {12, ""},
      {12, "Zevarine_HDMI, Free v. version 5.1.13 rm10 Compile date: 2017-06-20 17:30"},
      {12, " Computer: RACE-PC"},
      {12, ""},
      {12, report},
      {12, "comment"},
      {12, "What to do with this error report?"},
      {12, "To help fix the error, please report it by using any of the methods listed below!"},
      {12, ""},
      {12, "1 Send by normal mail to:"},
      {12, "Rowing club"},
      {12, "Harbour road 1"},
      {12, "2 E-mail to:"},
      {12, "support@example.org"},
      {12, ""},
      {12, "3 Call"},
      {12, "(telephone number not configured)"},
  };
  ASSERT_EQ(printer.jobs, 1);
  // Must stop the test on a mismatch, since the loop below indexes the printed lines by the
  // expected count.
  ASSERT_EQ(printer.lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Printed& p = printer.lines[i];
    EXPECT_EQ(p.size, expected[i].first) << i;
    EXPECT_EQ(p.text, expected[i].second) << i;
    EXPECT_EQ(p.italic, i == 10) << i;
    EXPECT_EQ(p.x, i == 0 ? 100 : 0) << i;
  }
  EXPECT_EQ(printer.lines[0].y, 100);
  // The progress bar ran 1 to 100 with 5 ms after each value, then went away.
  EXPECT_EQ(clock_.Slept_Ms(), 500u);
  EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 100);
  EXPECT_FALSE(Find<QProgressBar>("ProgressBar1")->isVisible());
}

TEST_F(ErrorFormTest, PrintWithoutPrinterOrWithAFailingOne) {
  QVK_Error_Handler("Overflow", 6, 10, "X of Module Y", "");
  dialogs_.Expect_Message("No printer availible");
  Click("Cmd_print_error");
  dialogs_.Verify();
  // No time slept means that the progress bar did not run: it belongs to a print that succeeded.
  EXPECT_EQ(clock_.Slept_Ms(), 0u);

  Recording_Printer printer;
  printer.fail_at_end = true;
  Set_Print_Service(&printer);
  dialogs_.Expect_Message("Printer error");
  Click("Cmd_print_error");
  dialogs_.Verify();
  EXPECT_EQ(clock_.Slept_Ms(), 0u);
}

TEST_F(ErrorFormTest, PrintToAPdfFilePrinter) {
  Pdf_Print_Service pdf((folder_ / "report.pdf").string());
  Set_Print_Service(&pdf);
  QVK_Error_Handler("Overflow", 6, 10, "X of Module Y", "");
  Click("Cmd_print_error");
  // A PDF file begins with these bytes, so a real document was finished on disk and not just
  // started.
  EXPECT_EQ(test::Read_Bytes(folder_ / "report.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(pdf.Last_Document_Name(), "Zevarine HDMI");
}

TEST_F(ErrorFormTest, ExitEndsAtOnceWithoutAsking) {
  QVK_Error_Handler("Overflow", 6, 10, "X of Module Y", "");
  Click("Cmd_exit");
  // The recording handler returns, so the test goes on after the click; a real exit would end the
  // test program.
  EXPECT_EQ(exits_, std::vector<int>{0});
}

TEST_F(ErrorFormTest, HandlerTracesAndClosingUnloadsTheWindow) {
  Test_Trace_Viewer viewer(Default_Trace_Window_Property);
  ASSERT_TRUE(Reset_Trace_Window());
  Form_().QVK_Error_Initialize();
  Find<QPlainTextEdit>("Text_error_comments")->setPlainText("typed");
  // Throws away the lines traced while the window was loaded and initialised, so that only the
  // report and the closing are counted below.
  viewer.Take_Lines();

  Report(13, "P of Module M");
  // A QPointer turns null when its object is deleted. That lets the test tell the two steps apart:
  // closing unregisters the window at once, while the object itself goes when the deferred
  // deletion is run.
  QPointer<QVK_error_form> first(&Form_());
  first->close();
  EXPECT_FALSE(IsLoaded("QVK_error_form"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());

  std::vector<std::string> tails;
  // Cuts each line at the asterisk after ": ", dropping what the trace puts before the message.
  for (const auto& line : viewer.Take_Lines()) tails.push_back(line.substr(line.find(": *") + 2));
  ASSERT_EQ(tails.size(), 4u);
  EXPECT_EQ(tails[0].rfind("*QVK_error_handler1, 13,", 0), 0u);
  EXPECT_TRUE(tails[0].ends_with(",P of Module M\t"));
  EXPECT_EQ(tails[1], "*QVK_error_handler2\t");
  EXPECT_EQ(tails[2], "*QVK_error_handler5\t");
  EXPECT_EQ(tails[3], "*QVK_error_form Form_QueryUnload,end\t");

  // The next report loads the window afresh: the comments went with the old one.
  Report(13, "P of Module M");
  EXPECT_TRUE(IsLoaded("QVK_error_form"));
  EXPECT_TRUE(Find<QPlainTextEdit>("Text_error_comments")->toPlainText().isEmpty());
}

TEST_F(ErrorFormTest, InitializeFillsTheLabelsAndTheLayoutIsInTwips) {
  QVK_error_form& form = Form_();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Zevarine_HDMI, Free v. error");
  EXPECT_EQ(Find<QLabel>("Label1")->text(), "Zevarine_HDMI, Free v. error report");
  EXPECT_EQ(Find<QLabel>("Label_PC_info")->text(),
            "RACE-PC CPU= Test processor Ram: 7.88 GB (45% Free)");
  EXPECT_EQ(Find<QLabel>("Label_Windows_Version")->text(), "Debian GNU/Linux 12\nCPU = 64 OS = 64");

  // Later changes reach the labels only through the next initialisation.
  g_Computer_Name = "OTHER";
  // The label still has the old name although the global has changed, so the text was copied when
  // the window was initialised.
  EXPECT_EQ(Find<QLabel>("Label_PC_info")->text().left(7), "RACE-PC");
  form.QVK_Error_Initialize();
  EXPECT_EQ(Find<QLabel>("Label_PC_info")->text().left(5), "OTHER");

  EXPECT_EQ(form.size(), QSize(601, 478));
  EXPECT_EQ(Find<QPushButton>("Cmd_exit")->geometry(), QRect(432, 416, 81, 41));
  EXPECT_EQ(Find<QPlainTextEdit>("Text_error_comments")->geometry(), QRect(8, 16, 497, 73));
  EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->geometry(), QRect(40, 160, 433, 33));
  const std::vector<std::pair<const char*, const char*>> buttons{
      {"Cmd_print_error", "Print report"},
      {"Cmd_save_log", "Save in log file"},
      {"Cmd_mailto", "Send mail"},
      {"Cmd_continue", "Continue"},
      {"Cmd_exit", "Exit program"}};
  for (const auto& [name, caption] : buttons) EXPECT_EQ(Find<QPushButton>(name)->text(), caption);
  EXPECT_EQ(Find<QGroupBox>("Frame_PC_techs")->title(), "PC tech data");
  EXPECT_EQ(Find<QGroupBox>("Frame_Comments")->title(), "Enter your comments here");
}

TEST_F(ErrorFormTest, AnErrorInsideTheHandlerShowsItsOwnMessage) {
  int line = 0;
  // Replaces the report window with a sink that itself fails, so the error arises while another is
  // being reported.
  Set_Error_Report_Sink(
      [&](const std::string&, int32_t, int32_t, const std::string&, const std::string&) {
        line = __LINE__ + 1;
        Raise(vberr::Overflow);
      });
  // Only the start can be scripted, because the line number is not known until the sink has run;
  // the full text is compared at the end. The description, the number 6 and the line follow
  // "Error_form" directly.
  dialogs_.Expect_Message_Containing("*Error in Error_formOverflow6 ");
  bool after = false;
  // Even with the report itself failing, the caller still gets 0 and carries on.
  EXPECT_EQ(Failing_Procedure(after), 0);
  dialogs_.Verify();
  EXPECT_EQ(dialogs_.Messages().back(), "*Error in Error_formOverflow6 " + std::to_string(line));
}

}  // namespace
}  // namespace zv
