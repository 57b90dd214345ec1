// The main window's diagnostic items clicked one after the other on an open recording: each
// shows its message, window, check mark, caption, trace line or printed page, and the items
// without a command show nothing at all. Then the file properties window: its text is the
// recording's, an edited line is what gets printed, and without a printer the error is reported
// and the progress window goes away.
#include "shell/diagnostics.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/general_date.h"
#include "core/startup.h"
#include "core/system_info.h"
#include "core/trace.h"
#include "platform/print.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/line_print_job.h"
#include "tests/support/trace_viewer.h"
#include "viewer/canvas_box.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// A printer that keeps what each job was named and the lines printed.
class Recording_Printer final : public One_Test_Printer {
 public:
  // Keeps no lines of its own: everything goes into the printer's vectors through the reference,
  // so the printer must outlive each job it hands out.
  struct Job final : public Line_Print_Job {
    explicit Job(Recording_Printer& printer) : printer_(printer) {}
    void Print_Line(const std::string& text) override {
      // Line and font are pushed as a pair, so fonts[i] is what Font() gave when lines[i] was
      // printed.
      printer_.lines.push_back(text);
      printer_.fonts.push_back(Font());
    }
    // Counting the ends lets a test tell a finished job from one that was merely started;
    // documents counts the starts.
    void End_Doc() override { ++printer_.ended; }

   private:
    Recording_Printer& printer_;
  };

  // Construction puts this printer in place of the current service, and destruction puts the
  // earlier one back. Two of them must therefore go out of scope in reverse order, or the wrong
  // service stays set.
  Recording_Printer() { previous_ = Set_Print_Service(this); }
  ~Recording_Printer() override { Set_Print_Service(previous_); }
  std::unique_ptr<Print_Job> Start_Job(const std::string& document_name) override {
    documents.push_back(document_name);
    return std::make_unique<Job>(*this);
  }

  std::vector<std::string> documents;
  std::vector<std::string> lines;
  std::vector<Print_Font> fonts;
  int ended = 0;

 private:
  Print_Service* previous_ = nullptr;
};

// Counts the paint events a widget gets.
class Paint_Counter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // The base class returns false, so the event still reaches the widget and it paints as usual;
    // returning true here would swallow the paint.
    return QObject::eventFilter(watched, event);
  }
};

// Points XDG_RUNTIME_DIR at a folder inside the test's own and shrinks the disk test's block size.
// Both are process-wide, so each is saved in SetUp and put back in TearDown for the tests that
// follow.
class Diagnostics : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    fs::create_directories(folder_.path() / "run");
    // The value is copied into a string at once, because the pointer from getenv may not survive
    // the setenv below. An unset variable leaves the optional empty, which is different from one
    // set to an empty text.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) saved_runtime_ = run;
    setenv("XDG_RUNTIME_DIR", (folder_.path() / "run").c_str(), 1);
    // No viewer at the first look: a viewer started afterwards is known only once it is looked
    // for again.
    Reset_Trace_Window();
    saved_block_ = g_Disk_Perf_Block_Size;
    g_Disk_Perf_Block_Size = 4096;
  }
  void TearDown() override {
    Shell_Test::TearDown();
    g_Disk_Perf_Block_Size = saved_block_;
    // A variable that was unset before the test is removed again rather than left as an empty
    // text.
    if (saved_runtime_) {
      setenv("XDG_RUNTIME_DIR", saved_runtime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    // Done after the variable is back, so that a viewer found under the test's folder is not
    // remembered by the next test.
    Reset_Trace_Window();
    // Put back here as well as in the test that sets it, since a failed ASSERT would leave that
    // test early.
    g_Marathon_Mode = false;
  }

  // The file name is fixed, so a second call in one test would write to the same path. The comment
  // goes into the header's first comment field: with "jpeg bench 12 ms" there,
  // item_display_jpeg_bench shows that very text.
  std::string Make_Heat(const std::string& comment) {
    Recording_Plan plan;
    plan.width = 160;
    plan.height = 120;
    plan.frames = 4;
    plan.header.file_comment1 = comment;
    const std::string path = folder_ / "Heat3_final.qv3";
    Make_Recording(plan).Write(path);
    return path;
  }

  // False both for a window that is not loaded and for one that is loaded but hidden; the null
  // test has to come first.
  bool Shown(const char* name) {
    QWidget* window = Loaded_Window(name);
    return window && window->isVisible();
  }

  std::optional<std::string> saved_runtime_;
  int32_t saved_block_ = 0;
};

// The marks of the items that work as switches.
const char* const Switches[] = {"item_display_HSL", "item_disp_xy", "item_display_sample_data",
                                "item_export_form"};

// The rows share one window and run in order, so what a row leaves behind is the next one's
// starting point. Moving, adding or repeating a row can change what later ones see: a switch stays
// on, the caption stays changed, and the printer keeps its lines.
TEST_F(Diagnostics, EachItemGivesItsMessageWindowMarkOrTraceLineAndTheEmptyOnesNothing) {
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make_Heat("jpeg bench 12 ms"));
  ASSERT_TRUE(g_Video_File->File_open());
  Test_Trace_Viewer viewer(Default_Trace_Window_Property);
  ASSERT_TRUE(viewer.Listening());
  Recording_Printer printer;
  Paint_Counter paints;
  w.Picture_Box().installEventFilter(&paints);
  QImage before;  // the picture as it was before the item

  struct Case {
    const char* item;
    // Before the click: the prompts the item shows, and anything it needs in place.
    std::function<void()> prepare;
    // After the click, with the trace lines it sent. Empty: the item does nothing at all.
    std::function<void(const std::vector<std::string>& trace)> check;
  };
  // The loop calls prepare for each row without testing it, and calling an empty std::function
  // throws; a row with nothing to prepare needs this no-op.
  const auto no_prompt = [] {};
  // Counts on the Reset at the end of each pass: without it the prompts of earlier rows would
  // still be there. A failed ASSERT in here leaves just the lambda, and the row loop goes on.
  const auto one_message = [&](const std::string& text) {
    ASSERT_EQ(dialogs.Prompts().size(), 1u);
    EXPECT_EQ(dialogs.Prompts()[0].text, text);
    EXPECT_EQ(dialogs.Prompts()[0].buttons, vbOKOnly);
  };
  const Case cases[] = {
      {"item_about", no_prompt, [&](auto&) { EXPECT_TRUE(Shown("frmAbout")); }},
      {"item_display_mode", [&] { dialogs.Expect_Message("Mode = Sprint"); },
       [&](auto&) { one_message("Mode = Sprint"); }},
      {"item_redraw_field",
       [&] {
         // The box is blanked first, so a redraw that does nothing leaves it equal to the copy and
         // fails the check. copy() takes the pixels themselves; drawing on the canvas later does
         // not alter it.
         w.Picture_Box().Clear();
         before = w.Picture_Box().Canvas().copy();
       },
       [&](auto&) { EXPECT_FALSE(w.Picture_Box().Canvas() == before); }},
      {"item_induce_crash", no_prompt, {}},
      {"item_activate_trace", no_prompt, [&](auto&) { EXPECT_TRUE(Trace_Window_Found()); }},
      {"item_do_trace", no_prompt,
       [&](const auto& trace) {
         // Just the end of the line is compared, as other text stands before the colon. The
         // closing tab is part of what is sent.
         ASSERT_EQ(trace.size(), 1u);
         EXPECT_TRUE(trace[0].ends_with(": This is a trace!...\t")) << trace[0];
       }},
      {"item_computer_model", [&] { dialogs.Expect_Message_Containing("Computer model : "); },
       [&](auto&) {
         // The expected text is put together from the same system calls at run time, so the row
         // holds on whatever computer runs it.
         one_message("Computer model : " + Get_Manufacturer_Model() + "\r\nOS_version_WMI : " +
                     Get_OS_Caption() + "\r\nGetManufacturer : " + GetManufacturer());
       }},
      {"item_display_jpeg_bench", [&] { dialogs.Expect_Message("jpeg bench 12 ms"); },
       [&](auto&) { one_message("jpeg bench 12 ms"); }},
      {"item_display_HSL", no_prompt, [&](auto&) { EXPECT_TRUE(w.Checked("item_display_HSL")); }},
      {"item_Goal_HSL", no_prompt, {}},
      {"item_dump_xml_header", no_prompt, {}},
      {"item_sizes", [&] { dialogs.Expect_Message_Containing("Picture_large.ScaleWidth"); },
       [&](auto&) {
         const QWidget& box = w.Picture_Box();
         // One pixel height serves two lines of the message, the plain height and the one labelled
         // as divided by TwipsPerPixelY; both must show the same number.
         const std::string height = std::to_string(w.frameGeometry().height());
         one_message("Picture_large.ScaleWidth/Picture_large.ScaleHeight= " +
                     std::to_string(box.contentsRect().width()) + "/" +
                     std::to_string(box.contentsRect().height()) +
                     "\r\nPicture_large.Width/Picture_large.Height= " +
                     std::to_string(box.width()) + "/" + std::to_string(box.height()) +
                     "\r\nFrm_kanot_2.ScaleHeight= " + std::to_string(w.Client_Height()) +
                     "\r\nFrm_kanot_2.Scalewidth= " + std::to_string(w.width()) +
                     "\r\nFrm_kanot_2.height= " + height +
                     "\r\nFrm_kanot_2.Height / Screen.TwipsPerPixelY = " + height +
                     "\r\nScreen.Height / Screen.TwipsPerPixelY = " +
                     std::to_string(w.screen()->geometry().height()));
       }},
      {"item_test_trace", no_prompt,
       [&](const auto& trace) {
         ASSERT_EQ(trace.size(), 1u);
         EXPECT_TRUE(trace[0].ends_with(": Test a trace ************\t")) << trace[0];
       }},
      {"item_debug_stop", no_prompt, {}},
      {"item_display_positions", no_prompt,
       [&](auto&) {
         // The caption gives the frame's position times 15: a window at x 20, y 40 must read
         // "me.top: 600 me.left: 300".
         EXPECT_EQ(w.windowTitle().toStdString(),
                   "me.top: " + std::to_string(w.frameGeometry().y() * 15) +
                       " me.left: " + std::to_string(w.frameGeometry().x() * 15));
       }},
      {"item_export_form", no_prompt,
       [&](auto&) {
         EXPECT_TRUE(w.Checked("item_export_form"));
         EXPECT_TRUE(Shown("Frm_export"));
       }},
      {"item_assert_false", no_prompt, {}},
      {"item_hide_large_icture", no_prompt,
       [&](auto&) { EXPECT_TRUE(w.Picture_Box().isHidden()); }},
      {"item_hide_large_icture", no_prompt,
       [&](auto&) { EXPECT_FALSE(w.Picture_Box().isHidden()); }},
      {"item_disp_xy", no_prompt,
       [&](auto&) {
         EXPECT_TRUE(w.Checked("item_disp_xy"));
         QMouseEvent move(QEvent::MouseMove, QPointF(5, 7), w.mapToGlobal(QPointF(5, 7)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         // sendEvent delivers before it returns, so the caption can be read on the next line and
         // the event may live on the stack.
         QCoreApplication::sendEvent(&w, &move);
         EXPECT_EQ(w.windowTitle().toStdString(), "X,Y = 5,7");
       }},
      {"item_refresh", [&] { paints.paints = 0; },
       [&](auto&) {
         // A repaint may be merely queued by the click; running the event loop delivers it before
         // the count is read.
         QCoreApplication::processEvents();
         EXPECT_GT(paints.paints, 0);
       }},
      {"item_browse_for_folder", [&] { dialogs.Expect_Folder(std::nullopt); },
       [&](auto&) {
         ASSERT_EQ(dialogs.Prompts().size(), 1u);
         EXPECT_EQ(dialogs.Prompts()[0].kind, Prompt_Kind::Folder);
         EXPECT_EQ(dialogs.Prompts()[0].text, "Example");
         // The browser was told to cancel, so this row covers what it is opened with and not the
         // use of a chosen folder.
         EXPECT_EQ(dialogs.Prompts()[0].default_text, QDir::homePath().toStdString());
       }},
      {"item_display_sample_data", [&] { before = w.Picture_Box().Canvas().copy(); },
       [&](auto&) {
         EXPECT_TRUE(w.Checked("item_display_sample_data"));
         EXPECT_FALSE(w.Picture_Box().Canvas() == before);
       }},
      {"item_file_properties", no_prompt, [&](auto&) { EXPECT_TRUE(Shown("Form_properties")); }},
      {"item_printer_test", no_prompt,
       [&](auto&) {
         // Comparing the whole list also shows that no earlier row started a job. The two literals
         // join into one name, whose last character is a space.
         EXPECT_EQ(printer.documents,
                   std::vector<std::string>{"Print_test a very long document name shall be tested "
                                            "here "});
         EXPECT_EQ(printer.lines, (std::vector<std::string>{"Testing A,B,C", "Testing 1,2,3"}));
         EXPECT_EQ(printer.ended, 1);
       }},
      {"item_save_lanes", no_prompt, {}},
      {"item_disk_perf", [&] { dialogs.Expect_Message_Containing(" MBytes/sec"); },
       [&](auto&) {
         ASSERT_EQ(dialogs.Prompts().size(), 1u);
         // The measured speed differs from run to run, so the unit at the end is all that can be
         // compared.
         EXPECT_TRUE(dialogs.Prompts()[0].text.ends_with(" MBytes/sec"));
         EXPECT_FALSE(fs::exists(folder_.path() / "perftest"));
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Drops lines sent before this row; the second Take_Lines, after the click, then holds this
    // item's lines alone.
    viewer.Take_Lines();
    c.prepare();
    // The state is recorded after prepare and before the click, so changes made by prepare are not
    // taken for the item's.
    const std::vector<QWidget*> windows = Loaded_Windows();
    std::map<std::string, bool> marks;
    // Marks are compared with their state before the click, not with "off": item_display_HSL is
    // already on when item_Goal_HSL runs, and must stay on.
    for (const char* name : Switches) marks[name] = w.Checked(name);
    const QString caption = w.windowTitle();
    // The printer's lines pile up over the rows: after item_printer_test there are 2, so
    // item_save_lanes must leave 2, not 0.
    const size_t printed = printer.lines.size();
    const QImage picture = w.Picture_Box().Canvas().copy();

    QAction* item = w.Item(c.item);
    ASSERT_NE(item, nullptr);
    item->trigger();
    const std::vector<std::string> trace = viewer.Take_Lines();

    // An empty std::function, the {} in the table, tests as false and leads to the comparison with
    // the recorded state.
    if (c.check) {
      c.check(trace);
    } else {
      EXPECT_TRUE(dialogs.Prompts().empty());
      EXPECT_TRUE(trace.empty());
      // Compares the window pointers themselves, so one window closed and another opened would be
      // noticed although the number is the same.
      EXPECT_EQ(Loaded_Windows(), windows);
      for (const char* name : Switches) EXPECT_EQ(w.Checked(name), marks[name]) << name;
      EXPECT_EQ(w.windowTitle(), caption);
      EXPECT_EQ(printer.lines.size(), printed);
      EXPECT_TRUE(w.Picture_Box().Canvas() == picture);
    }
    dialogs.Reset();
  }
  EXPECT_TRUE(errors.empty());
  w.Picture_Box().removeEventFilter(&paints);
}

TEST_F(Diagnostics, DisplayModeFollowsTheProgramsModeNotTheRecording) {
  Frm_kanot_2& w = Load_Shown();
  g_Marathon_Mode = true;
  dialogs.Expect_Message("Mode = Marathon");
  w.Menu_Click("item_display_mode");
  g_Marathon_Mode = false;
  // The two flags now disagree: the file flag says marathon, the mode flag sprint. "Mode = Sprint"
  // can then come from the mode flag alone.
  g_Marathon_File = true;
  dialogs.Expect_Message("Mode = Sprint");
  w.Menu_Click("item_display_mode");
  // This fixture's TearDown resets just g_Marathon_Mode, so the file flag is cleared here.
  g_Marathon_File = false;
}

TEST_F(Diagnostics, PrinterTestAndDiskTestReportTheirFailures) {
  Frm_kanot_2& w = Load_Shown();
  // A null service stands for a computer without a printer. The earlier one goes back before the
  // first ASSERT, so a failed check cannot leave later tests without it.
  Print_Service* previous = Set_Print_Service(nullptr);
  const QString caption = w.windowTitle();
  w.Menu_Click("item_printer_test");
  Set_Print_Service(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, Printer_Error);
  EXPECT_EQ(errors[0].procedure, "item_printer_test_Click of Form frm_kanot_2");
  // The failed print leaves the caption as it was.
  EXPECT_EQ(w.windowTitle(), caption);

  // A folder that is not empty stands where the scratch file would be written.
  const fs::path scratch = fs::path(Get_Local_AppData_Folder()) / "perftest";
  fs::create_directory(scratch);
  // An empty folder could be deleted like a file, clearing the way for the write; one with a file
  // in it cannot.
  Write_Bytes(scratch / "kept", "x");
  w.Menu_Click("item_disk_perf");
  fs::remove_all(scratch);
  // The printer's error is still in the list, so the disk test's is the second, at index 1.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].procedure, "item_disk_perf_Click of Form frm_kanot_2");
  errors.clear();
}

// Adds nothing to the fixture; it gives the properties tests a suite name of their own with the
// same set-up.
class Properties : public Diagnostics {};

TEST_F(Properties, NothingOpenSaysSoAndOpensNoWindow) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message("No file open!");
  w.Item("item_file_properties")->trigger();
  // Null means the window was not even loaded, which is stricter than being hidden.
  EXPECT_EQ(Loaded_Window("Form_properties"), nullptr);
  EXPECT_EQ(dialogs.Prompts().back().buttons, vbOKOnly);
}

TEST_F(Properties, ShowsTheRecordingsFactsAndPrintsThemAsEdited) {
  Fake_Clock clock;
  // With the time held still, the heading printed at the click and the text worked out later for
  // the comparison agree; on a running clock a second could pass between them.
  clock.Set_Now(2024, 5, 18, 14, 5, 9);
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make_Heat("0000");
  w.Handle_Open_File(path);
  w.Item("item_file_properties")->trigger();
  QWidget* form = Loaded_Window("Form_properties");
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle().toStdString(), "Zevarine File properties");
  auto* name = form->findChild<QLabel*>("Label_FileName");
  auto* text = form->findChild<QPlainTextEdit*>("Text_properties");
  auto* print = form->findChild<QPushButton*>("Command_Print");
  ASSERT_TRUE(name && text && print);
  EXPECT_EQ(name->text().toStdString(), path);
  QString facts = QString::fromStdString(g_Video_File->QV3_Properties());
  // The edit box returns its text with plain "\n" line ends, so "a\r\nb" from the recording has to
  // become "a\nb" before the two are compared.
  facts.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_FALSE(facts.isEmpty());
  EXPECT_EQ(text->toPlainText(), facts);
  EXPECT_FALSE(text->isReadOnly());

  // An edited line is printed as edited, under the heading and the path.
  text->setPlainText(facts + QStringLiteral("\nChecked by the jury"));
  // Installed with the properties window already open, so the button has to look for the printer
  // at the click.
  Recording_Printer printer;
  QTest::mouseClick(print, Qt::LeftButton);
  // Three calls, however long the text is: the heading, the path, and the whole edited text in a
  // single call with its line breaks inside.
  ASSERT_EQ(printer.lines.size(), 3u);
  EXPECT_EQ(printer.lines[0],
            "Zevarine File Properties printout at: " + Now_General_Date_Time_Text() + "\r\n");
  EXPECT_EQ(printer.lines[1], path);
  EXPECT_EQ(printer.lines[2], (facts + "\nChecked by the jury").toStdString());
  EXPECT_EQ(printer.fonts[0].name, "Microsoft Sans Serif");
  EXPECT_EQ(printer.fonts[0].size, 12);
  EXPECT_EQ(printer.ended, 1);
  EXPECT_EQ(printer.documents,
            std::vector<std::string>{g_App_Title.empty() ? Program_Title : g_App_Title});
  // After printing the progress window is hidden but stays loaded, so both are checked; the null
  // test also guards the call below.
  ASSERT_NE(Loaded_Window("Frm_progress"), nullptr);
  EXPECT_FALSE(Loaded_Window("Frm_progress")->isVisible());
  EXPECT_TRUE(errors.empty());

  // OK unloads the window.
  QTest::mouseClick(form->findChild<QPushButton*>("Command_OK"), Qt::LeftButton);
  // Asks for the window by name instead of using form, which must not be touched once the window
  // is unloaded.
  EXPECT_EQ(Loaded_Window("Form_properties"), nullptr);
}

TEST_F(Properties, WithoutAPrinterTheErrorIsReportedAndTheProgressWindowGoes) {
  Fake_Clock clock;
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make_Heat("0000"));
  w.Menu_Click("item_file_properties");
  QWidget* form = Loaded_Window("Form_properties");
  ASSERT_NE(form, nullptr);
  // The printer is taken away after the window is open, so the failure comes from the click on the
  // button and not from opening the window.
  Print_Service* previous = Set_Print_Service(nullptr);
  QTest::mouseClick(form->findChild<QPushButton*>("Command_Print"), Qt::LeftButton);
  Set_Print_Service(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].number, Printer_Error);
  EXPECT_EQ(errors[0].procedure, "Command_Print_Click of Form Form_properties");
  errors.clear();
  ASSERT_NE(Loaded_Window("Frm_progress"), nullptr);
  EXPECT_FALSE(Loaded_Window("Frm_progress")->isVisible());
  // The failure leaves the properties window open, with its text still there to be printed again.
  EXPECT_TRUE(form->isVisible());
}

}  // namespace
}  // namespace zv::test
