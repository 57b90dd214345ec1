/*
 * Runs Zevarine_exit() on live widgets, with a fake clock, scripted dialogs and a recording exit
 * handler in place of real waiting, asking and ending. Test windows enter the window registry when
 * built and add their names to the fixture's list when closed, so a test sees which windows went
 * and in what order. The fixture sets the program's globals and a fresh folder before each test
 * and puts them back afterwards. Tests also read the event log written in that folder.
 */
#include "core/ui/shutdown.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_log.h"
#include "core/globals.h"
#include "core/trace.h"
#include "core/ui/window_registry.h"
#include "platform/exit.h"
#include "platform/key_state.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A window that notes its unload in a shared list, and can do something while it unloads.
class Test_Window : public QWidget {
 public:
  // The list is held by reference and must outlive the window. The name is set before
  // Window_Loaded(), and the order of construction is the load order the tests expect.
  Test_Window(const std::string& name, std::vector<std::string>& unloaded) : unloaded_(unloaded) {
    setObjectName(QString::fromStdString(name));
    Window_Loaded(this);
  }
  ~Test_Window() override { Window_Unloaded(this); }
  std::function<void()> on_unload;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The name goes in before the callback runs, so a window that the callback opens can't come
    // ahead of this one in the list.
    unloaded_.push_back(objectName().toStdString());
    if (on_unload) on_unload();
    event->accept();
  }

 private:
  std::vector<std::string>& unloaded_;
};

// Drops a trailing '\r', so CRLF and LF files give the same lines. A file that can't be opened
// gives an empty list.
std::vector<std::string> Log_Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class ShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    folder_ = fs::temp_directory_path() /
              ("zv-exit-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::create_directories(folder_);
    g_AppData_Folder = folder_.string();
    g_Ini_File = (folder_ / "Zevarine_HDMI.ini").string();
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Compiled = true;
    g_Ending = false;
    // The handler notes the code and returns, so the caller goes on running and the test can look
    // at the outcome.
    previous_exit_ = Set_Exit_Handler([this](int code) { exit_codes_.push_back(code); });
    Release_All_Vk();
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
  }
  void TearDown() override {
    dialogs_.Verify();
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    // Carries out deletions posted with deleteLater() now, while the list the windows refer to
    // still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Release_All_Vk();
    Set_Exit_Handler(previous_exit_);
    g_Ending = false;
    g_Compiled = false;
    g_Product_Title.clear();
    g_AppData_Folder.clear();
    g_Ini_File.clear();
    fs::remove_all(folder_);
  }
  fs::path Event_Log() const { return folder_ / "Zevarine_eventlog.txt"; }
  std::vector<std::string> Loaded_Names() const {
    std::vector<std::string> names;
    for (QWidget* w : Loaded_Windows()) names.push_back(w->objectName().toStdString());
    return names;
  }

  fs::path folder_;
  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
  std::vector<int> exit_codes_;
  std::vector<std::string> unloaded_;
  Exit_Handler previous_exit_;
};

// With F down the exit code is 0 at once: no window gets its close event, no log is written, and
// the message has just an OK button.
TEST_F(ShutdownTest, FHeldEndsAtOnce) {
  new Test_Window("Frm_one", unloaded_);
  Set_Vk_Down(vk::KEY_F, true);
  dialogs_.Expect_Message("Performing forced shutdown");
  Zevarine_exit();

  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_TRUE(unloaded_.empty());
  EXPECT_EQ(Loaded_Names(), std::vector<std::string>{"Frm_one"});
  EXPECT_FALSE(fs::exists(Event_Log()));
  EXPECT_EQ(dialogs_.Prompts()[0].buttons, vbOKOnly);
}

TEST_F(ShutdownTest, CancelKeepsEveryWindow) {
  new Test_Window("Frm_one", unloaded_);
  new Test_Window("Frm_two", unloaded_);
  dialogs_.Expect_Message("Exiting Zevarine_HDMI, are you sure?", vbCancel);
  // 65432 ms less a start of 0 is 1 minute 5.43 seconds, which the last log line shows as
  // 01:05,43.
  clock_.Set_Tick(65432);
  g_Init_Mill = 0;
  Zevarine_exit();

  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.Prompts()[0].buttons, vbOKCancel + vbDefaultButton2);
  EXPECT_EQ(dialogs_.Prompts()[0].title, "Zevarine Exit");
  EXPECT_FALSE(g_Ending);
  EXPECT_TRUE(unloaded_.empty());
  EXPECT_EQ(Loaded_Names(), (std::vector<std::string>{"Frm_one", "Frm_two"}));
  EXPECT_TRUE(exit_codes_.empty());

  // The three lines are written even though the user cancels. The uptime of the computer varies,
  // so the second line is searched for its fixed part.
  const auto log = Log_Lines(Event_Log());
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].ends_with("Init. files = 0 Started heats = 0 Captured segments = 0"));
  EXPECT_NE(log[1].find("---------- Zevarine Exit, Computer Uptime = "), std::string::npos);
  EXPECT_TRUE(log[2].ends_with("---------- Zevarine Exit, Program Uptime =  01:05,43")) << log[2];
}

TEST_F(ShutdownTest, QuestionTakesTheTitleUpToItsComma) {
  // The usual title gives "Zevarine_HDMI," with its comma. Without a comma that part is empty,
  // which leaves two blanks after "Exiting".
  g_Product_Title = "Zevarine without comma";
  dialogs_.Expect_Message("Exiting  are you sure?", vbCancel);
  Zevarine_exit();
}

TEST_F(ShutdownTest, OkUnloadsEveryWindowInLoadOrderInTwoPasses) {
  new Test_Window("Frm_one", unloaded_);
  auto* two = new Test_Window("Frm_two", unloaded_);
  new Test_Window("Frm_three", unloaded_);
  // Unloading the second window loads a fourth: the second pass takes it.
  two->on_unload = [this] { new Test_Window("Frm_late", unloaded_); };
  dialogs_.Expect_Message("Exiting Zevarine_HDMI, are you sure?", vbOK);
  // Taken before the exit, so the last check measures this exit alone: at least 4 * 200 + 500 =
  // 1300 ms.
  const uint64_t slept_before = clock_.Slept_Ms();
  Zevarine_exit();

  EXPECT_EQ(unloaded_, (std::vector<std::string>{"Frm_one", "Frm_two", "Frm_three", "Frm_late"}));
  EXPECT_TRUE(Loaded_Windows().empty());
  EXPECT_TRUE(g_Ending);
  // After OK the windows close and g_Ending is set, but the exit handler is not called, unlike the
  // forced shutdown.
  EXPECT_TRUE(exit_codes_.empty());
  // 200 ms after each of the four windows, then 500 ms.
  EXPECT_GE(clock_.Slept_Ms() - slept_before, 4u * 200u + 500u);
}

TEST_F(ShutdownTest, WithoutErrorTrappingThereIsNoQuestion) {
  // This flag decides whether the user is asked; SetUp turns it on for the other tests.
  g_Compiled = false;
  new Test_Window("Frm_one", unloaded_);
  Zevarine_exit();
  EXPECT_EQ(unloaded_, std::vector<std::string>{"Frm_one"});
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

}  // namespace
}  // namespace zv
