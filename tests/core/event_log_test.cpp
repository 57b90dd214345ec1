/*
 * Checks the event log by calling Log_Event under a fake clock and comparing the file's exact
 * bytes. The fixture points g_AppData_Folder at a fresh temporary folder and turns trapping on,
 * and it restores both globals and deletes the folder afterwards. Failures are checked on two
 * paths: a message box when g_Compiled is true, a VbError when it is false.
 */
#include "core/event_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/globals.h"
#include "platform/vb_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string and
    // folder_ is taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "zv-eventlog-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    saved_folder_ = g_AppData_Folder;
    saved_compiled_ = g_Compiled;
    g_AppData_Folder = folder_.string();
    g_Compiled = true;
  }
  void TearDown() override {
    g_AppData_Folder = saved_folder_;
    g_Compiled = saved_compiled_;
    fs::remove_all(folder_);
  }
  fs::path Log() const { return folder_ / "Zevarine_eventlog.txt"; }

  fs::path folder_;
  std::string saved_folder_;
  bool saved_compiled_ = false;
  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
};

TEST_F(EventLogTest, EachCallAppendsDateTimeTextAndCrLf) {
  clock_.Set_Now(2017, 6, 20, 17, 30, 5);
  Log_Event("++++++++++ Zevarine started,  Version: 5.1.13 Compiled at: 2017-06-20 17:30");
  EXPECT_EQ(test::Read_Bytes(Log()),
            "2017-06-20 17:30:05++++++++++ Zevarine started,  Version: 5.1.13 Compiled at: "
            "2017-06-20 17:30\r\n");

  // An empty text still writes a line: the stamp followed by CR LF.
  Log_Event("");
  Log_Event("two\r\nlines");
  // At exactly midnight the stamp is the date alone, and one second later the time is back. No
  // separator is added, so the text directly follows the stamp.
  clock_.Set_Now(2017, 6, 21, 0, 0, 0);
  Log_Event("midnight");
  clock_.Set_Now(2017, 6, 21, 0, 0, 1);
  Log_Event(" one second on");
  EXPECT_EQ(test::Read_Bytes(Log()),
            "2017-06-20 17:30:05++++++++++ Zevarine started,  Version: 5.1.13 Compiled at: "
            "2017-06-20 17:30\r\n"
            "2017-06-20 17:30:05\r\n"
            "2017-06-20 17:30:05two\r\nlines\r\n"
            "2017-06-21midnight\r\n"
            "2017-06-21 00:00:01 one second on\r\n");
}

TEST_F(EventLogTest, MissingFolderShowsLogErrorAndWritesNothing) {
  g_AppData_Folder = (folder_ / "gone").string();
  dialogs_.Expect_Message("Log errorPath not found 76");
  Log_Event("lost");
  dialogs_.Verify();
  EXPECT_FALSE(fs::exists(folder_ / "gone"));

  // A plain file where the folder should be is no better.
  std::ofstream(folder_ / "file") << "x";
  g_AppData_Folder = (folder_ / "file").string();
  dialogs_.Expect_Message("Log errorPath not found 76");
  Log_Event("lost");
}

TEST_F(EventLogTest, WithoutTrappingTheErrorReachesTheCaller) {
  g_Compiled = false;
  g_AppData_Folder = (folder_ / "gone").string();
  try {
    Log_Event("lost");
    FAIL() << "expected a run-time error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), 76);
  }
}

TEST_F(EventLogTest, BeforeStartUpTheLocalAppDataFolderIsResolvedFirst) {
  // Neither xdg nor data exists yet, so finding the log there also shows that the missing folders
  // were made.
  const fs::path data = folder_ / "xdg" / "data";
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv; old then serves only as a
  // was-it-set flag.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // An empty folder name stands for the state before start-up.
  g_AppData_Folder.clear();
  clock_.Set_Now(2024, 5, 18, 10, 0, 0);
  Log_Event("early");
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(test::Read_Bytes(data / "Zevarine_eventlog.txt"), "2024-05-18 10:00:00early\r\n");
  // The folder found for this call is not stored in the global.
  EXPECT_TRUE(g_AppData_Folder.empty());
}

}  // namespace
}  // namespace zv
