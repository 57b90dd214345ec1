// The settings file through Read_Ini and Write_Ini, and the stored window positions.
#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <cerrno>
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "core/ui/form_pos.h"
#include "platform/ini_file.h"
#include "platform/vb_error.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Read_Bytes;
using test::Temp_Folder;
using test::Write_Bytes;

class Settings_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ini_ = g_Ini_File;
    saved_compiled_ = g_Compiled;
    saved_monitors_ = g_Monitor_Count;
    g_Ini_File = folder_ / "Zevarine_HDMI.ini";
  }
  void TearDown() override {
    g_Ini_File = saved_ini_;
    g_Compiled = saved_compiled_;
    g_Monitor_Count = saved_monitors_;
    Set_Read_Ini_Start_Up(nullptr);
  }
  std::string Ini_Bytes() const { return Read_Bytes(g_Ini_File); }

  Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  std::string saved_ini_;
  bool saved_compiled_ = false;
  int16_t saved_monitors_ = 0;
};

TEST_F(Settings_Test, NamesMatchWithoutRegardToCase) {
  ASSERT_EQ(Write_Ini("Settings", "timing", "framecount", g_Ini_File), 1);
  EXPECT_EQ(Read_Ini("settings", "timing", g_Ini_File), "framecount");
  EXPECT_EQ(Read_Ini("SETTINGS", "TIMING", g_Ini_File), "framecount");
  EXPECT_EQ(Read_Ini("setting", "timing", g_Ini_File, "none"), "none");
  // Writing under the other spelling replaces the one key rather than adding a section.
  ASSERT_EQ(Write_Ini("settings", "Timing", "frametimestamp", g_Ini_File), 1);
  EXPECT_EQ(Ini_Bytes(), "[Settings]\r\ntiming=frametimestamp\r\n");
}

TEST_F(Settings_Test, MissingOrEmptyValuesGiveTheDefaultOrNA) {
  ASSERT_EQ(Write_Ini("Canoe", "Empty", "", g_Ini_File), 1);
  EXPECT_EQ(Read_Ini("Canoe", "Missing", g_Ini_File, "7"), "7");
  EXPECT_EQ(Read_Ini("Canoe", "Missing", g_Ini_File), "N/A");
  EXPECT_EQ(Read_Ini("Canoe", "Empty", g_Ini_File, "5"), "5");
  EXPECT_EQ(Read_Ini("Canoe", "Empty", g_Ini_File), "N/A");
  EXPECT_EQ(Read_Ini("Canoe", "Lanes", folder_ / "no_such.ini", "8"), "8");
}

TEST_F(Settings_Test, ValuesAreCutTo511Characters) {
  ASSERT_EQ(Write_Ini("Settings", "long", std::string(600, 'x'), g_Ini_File), 1);
  EXPECT_EQ(Read_Ini("Settings", "long", g_Ini_File), std::string(511, 'x'));
  // Characters, not bytes: a cut never splits one.
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "\xC3\xA5";  // "å"
  ASSERT_EQ(Write_Ini("Settings", "wide", wide, g_Ini_File), 1);
  EXPECT_EQ(Read_Ini("Settings", "wide", g_Ini_File), wide.substr(0, 2 * 511));
}

TEST_F(Settings_Test, ReadsAWindowsStyleFileAndKeepsEveryOtherLineOnWrite) {
  const std::string original =
      "; written by hand\r\n"
      "[Settings]\r\n"
      "  timing = frametimestamp  \r\n"
      "event=\"Regatta 2024\"\r\n"
      "quote='single'\r\n"
      "place=G\xF6teborg\r\n"
      "\r\n"
      "[Canoe]\r\n"
      "Lanes=8\r\n"
      "ShowLanes=True\r\n"
      "\r\n"
      "[SETTINGS]\r\n"
      "topdelim=40\r\n"
      "last line without break=1";
  Write_Bytes(g_Ini_File, original);

  EXPECT_EQ(Read_Ini("settings", "TIMING", g_Ini_File), "frametimestamp");
  EXPECT_EQ(Read_Ini("Settings", "event", g_Ini_File), "Regatta 2024");
  EXPECT_EQ(Read_Ini("Settings", "quote", g_Ini_File), "single");
  // Written by the old program in its ANSI code page.
  EXPECT_EQ(Read_Ini("Settings", "place", g_Ini_File), "G\xC3\xB6teborg");
  EXPECT_EQ(Read_Ini("canoe", "lanes", g_Ini_File), "8");
  // The second section of the same name answers for keys the first does not hold.
  EXPECT_EQ(Read_Ini("Settings", "topdelim", g_Ini_File), "40");
  EXPECT_EQ(Read_Ini("Settings", "last line without break", g_Ini_File), "1");
  EXPECT_EQ(Read_Ini("Settings", "; written by hand", g_Ini_File), "N/A");

  ASSERT_EQ(Write_Ini("Canoe", "lanes", "6", g_Ini_File), 1);
  std::string expected = original;
  expected.replace(expected.find("Lanes=8"), 7, "Lanes=6");
  EXPECT_EQ(Ini_Bytes(), expected);

  // A new key goes to the end of its section, before the blank line.
  ASSERT_EQ(Write_Ini("CANOE", "FlipLanes", "False", g_Ini_File), 1);
  expected.insert(expected.find("ShowLanes=True\r\n") + 16, "FlipLanes=False\r\n");
  EXPECT_EQ(Ini_Bytes(), expected);

  // A new section goes to the end of the file; the unfinished last line is finished first.
  ASSERT_EQ(Write_Ini("windowpos", "Frm_results", "1,2,3,4", g_Ini_File), 1);
  expected += "\r\n[windowpos]\r\nFrm_results=1,2,3,4\r\n";
  EXPECT_EQ(Ini_Bytes(), expected);

  // Each read sees the file as it is now.
  Write_Bytes(g_Ini_File, "[Canoe]\nLanes=4\n");
  EXPECT_EQ(Read_Ini("Canoe", "Lanes", g_Ini_File), "4");
}

TEST_F(Settings_Test, WriteCreatesTheFileReplacesItWholeAndKeepsItsMode) {
  ASSERT_EQ(Write_Ini("Settings", "timing", "framecount", g_Ini_File), 1);
  EXPECT_EQ(Ini_Bytes(), "[Settings]\r\ntiming=framecount\r\n");
  ASSERT_EQ(::chmod(g_Ini_File.c_str(), 0640), 0);
  // A value cannot add lines of its own.
  ASSERT_EQ(Write_Ini("Settings", "event", "one\r\n[windowpos]\nx=1", g_Ini_File), 1);
  EXPECT_EQ(Read_Ini("windowpos", "x", g_Ini_File), "N/A");
  EXPECT_EQ(Read_Ini("Settings", "event", g_Ini_File), "one  [windowpos] x=1");

  struct stat st {};
  ASSERT_EQ(::stat(g_Ini_File.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Only the settings file is left in the folder: no temporary file stays behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(Settings_Test, AFailedWriteShowsTheCriticalMessage) {
  const std::string path = folder_ / "missing/Zevarine_HDMI.ini";
  dialogs_.Expect_Message("Writing to INI file failed! Path = " + path + "\r\n Error = 2 ");
  EXPECT_EQ(Write_Ini("Settings", "timing", "framecount", path), 0);
  dialogs_.Verify();
  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.Prompts()[0].title, " QVK Error");
  EXPECT_EQ(dialogs_.Prompts()[0].buttons, vbCritical + vbOKOnly);
  EXPECT_FALSE(fs::exists(folder_.path() / "missing"));
}

TEST_F(Settings_Test, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  const std::string before = "[Settings]\r\ntiming=framecount\r\n";
  Write_Bytes(g_Ini_File, before);
  for (const mode_t mode : {0444, 0400, 0000}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(g_Ini_File.c_str(), mode), 0);
    struct stat old_st {};
    ASSERT_EQ(::stat(g_Ini_File.c_str(), &old_st), 0);
    dialogs_.Expect_Message("Writing to INI file failed! Path = " + g_Ini_File +
                            "\r\n Error = " + std::to_string(EACCES) + " ");
    EXPECT_EQ(Write_Ini("Settings", "timing", "frametimestamp", g_Ini_File), 0);
    dialogs_.Verify();
    dialogs_.Reset();
    struct stat st {};
    ASSERT_EQ(::stat(g_Ini_File.c_str(), &st), 0);
    // The same file, not a new one in its place.
    EXPECT_EQ(st.st_ino, old_st.st_ino);
    EXPECT_EQ(st.st_uid, old_st.st_uid);
    EXPECT_EQ(st.st_gid, old_st.st_gid);
    EXPECT_EQ(st.st_mode & 07777, mode);
    ASSERT_EQ(::chmod(g_Ini_File.c_str(), 0600), 0);
    EXPECT_EQ(Ini_Bytes(), before);
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(Settings_Test, ARewriteKeepsTheOwnerOrLeavesTheFileAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing owners needs root";
  const std::string before = "[Settings]\r\ntiming=framecount\r\n";
  Write_Bytes(g_Ini_File, before);
  // Someone else's file in our folder: the new file is theirs again, with the same mode.
  ASSERT_EQ(::chown(g_Ini_File.c_str(), 1234, 1235), 0);
  ASSERT_EQ(::chmod(g_Ini_File.c_str(), 0664), 0);
  EXPECT_EQ(Ini_Write_String(g_Ini_File, "Settings", "timing", "frametimestamp"), 0);
  struct stat st {};
  ASSERT_EQ(::stat(g_Ini_File.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 1235u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);

  // A user who may write the file and its folder but cannot give the new file its owner.
  Write_Bytes(g_Ini_File, before);
  ASSERT_EQ(::chown(g_Ini_File.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(g_Ini_File.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  ASSERT_EQ(::stat(g_Ini_File.c_str(), &st), 0);
  const ino_t inode = st.st_ino;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    if (::access(folder_.path().c_str(), W_OK | X_OK) != 0) ::_exit(101);
    ::_exit(Ini_Write_String(g_Ini_File, "Settings", "timing", "frametimestamp"));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 101) GTEST_SKIP() << "the test folder lies out of other users' reach";
  EXPECT_EQ(WEXITSTATUS(status), EPERM);
  ASSERT_EQ(::stat(g_Ini_File.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(Ini_Bytes(), before);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder_.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(Settings_Test, AnEmptyPathRunsStartUpOnceAndReadsTheFileItSet) {
  const std::string ini = g_Ini_File;
  ASSERT_EQ(Write_Ini("setting", "Lanelinelength", "150", ini), 1);
  int runs = 0;
  Set_Read_Ini_Start_Up([&] {
    if (runs++ == 0) g_Ini_File = ini;
  });
  g_Ini_File.clear();
  EXPECT_EQ(Read_Ini("setting", "Lanelinelength", g_Ini_File, "200"), "150");
  EXPECT_EQ(runs, 1);

  // Start-up ran already and left the path empty: the message, and an empty text.
  g_Ini_File.clear();
  dialogs_.Expect_Message("Ini_file_path is empty!");
  EXPECT_EQ(Read_Ini("setting", "Lanelinelength", g_Ini_File, "200"), "");
  EXPECT_EQ(dialogs_.Prompts().back().title, Default_Dialog_Title());
  // Write_Ini runs no start-up: an empty path is a failed write.
  dialogs_.Expect_Message_Containing("Writing to INI file failed! Path = \r\n");
  EXPECT_EQ(Write_Ini("setting", "Lanelinelength", "150", g_Ini_File), 0);
  EXPECT_EQ(runs, 2);
}

// The stored positions: (monitors, position to store) -> text stored, or nothing.
TEST_F(Settings_Test, StoreFormPosSkipsOffScreenPositionsOnOneMonitor) {
  struct Case {
    int16_t monitors;
    int32_t left, top;
    const char* stored;
  };
  const Case cases[] = {
      {1, 500, 400, "500,400,9000,6000"},
      {1, -2000, 300, "N/A"},
      {1, 300, -151, "N/A"},
      {1, -150, -150, "-150,-150,9000,6000"},
      {2, -2000, 300, "-2000,300,9000,6000"},
      {2, -1200, 300, "-1200,300,9000,6000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.monitors) + " monitors, " + std::to_string(c.left));
    fs::remove(g_Ini_File);
    g_Monitor_Count = c.monitors;
    Store_Form_Pos("Frm_kanot_2", c.left, c.top, 9000, 6000);
    EXPECT_EQ(Read_Ini("windowpos", "Frm_kanot_2", g_Ini_File), c.stored);
  }
}

TEST_F(Settings_Test, GetFormPosAppliesTheOffScreenRules) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * Twips_Per_Pixel;
  const std::string w = std::to_string(screen.width()), h = std::to_string(screen.height());
  struct Case {
    std::string stored;  // empty: nothing stored
    int16_t left, top, width, height;
  };
  const Case cases[] = {
      {"", 0, 0, 7, 8},
      {"500,400,9000,6000", 500, 400, 9000, 6000},
      {"500,400", 500, 400, 7, 8},
      {"-1200,300,9000,6000", 0, 300, 9000, 6000},
      {"300,-151,9000", 300, 0, 9000, 8},
      {std::to_string(screen.width() + 1) + ",100,9000,6000", 0, 100, 9000, 6000},
      {w + "," + h, static_cast<int16_t>(screen.width()), static_cast<int16_t>(screen.height()), 7,
       8},
      // Far beyond the 16-bit range (a right-hand monitor): restored, no error.
      {"40000,100", 0, 100, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fs::remove(g_Ini_File);
    if (!c.stored.empty()) Write_Ini("windowpos", "Form_Auto_detect", c.stored, g_Ini_File);
    int16_t left = 0, top = 0, width = 7, height = 8;
    Get_Form_Pos("Form_Auto_detect", left, top, width, height);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

// A position edited by hand into something that is not one: the outputs the entry cannot fill
// stay as the caller gave them, as for a window never stored, without a message or an error,
// whether error trapping is on or off.
TEST_F(Settings_Test, AnUnusableStoredPositionLeavesTheOutputsQuietly) {
  struct Case {
    const char* stored;
    int16_t left, top, width, height;  // 16-bit outputs, given as 0, 0, 7, 8
    int32_t wide_width;                // the 32-bit output's width, given as 7
  };
  const Case cases[] = {
      {"abc,100,9000,6000", 0, 0, 7, 8, 7},
      {"500", 0, 0, 7, 8, 7},
      {"500,", 0, 0, 7, 8, 7},
      {",", 0, 0, 7, 8, 7},
      {"500,1e999", 0, 0, 7, 8, 7},
      {"500,400,wide,6000", 500, 400, 7, 6000, 7},
      // A width a 16-bit output cannot hold is a width the 32-bit one can.
      {"500,400,70000", 500, 400, 7, 8, 70000},
      {"500,400,9000,tall", 500, 400, 9000, 8, 9000},
  };
  for (const bool trapping : {true, false}) {
    g_Compiled = trapping;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.stored) + (trapping ? " (trapping)" : ""));
      Write_Ini("windowpos", "Frm_export", c.stored, g_Ini_File);
      int16_t left = 0, top = 0, width = 7, height = 8;
      Get_Form_Pos("Frm_export", left, top, width, height);
      EXPECT_EQ(left, c.left);
      EXPECT_EQ(top, c.top);
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
      int32_t wide_left = 0, wide_top = 0, wide_width = 7, wide_height = 8;
      Get_Form_Pos("Frm_export", wide_left, wide_top, wide_width, wide_height);
      EXPECT_EQ(wide_left, c.left);
      EXPECT_EQ(wide_width, c.wide_width);
      EXPECT_EQ(Read_Ini("windowpos", "Frm_export", g_Ini_File), c.stored);
    }
  }
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// The numbers of the settings file: what the program wrote, or could use, is taken; anything
// else gives the caller's default.
TEST_F(Settings_Test, ANumberSettingFallsBackWhenItCannotBeUsed) {
  struct Case {
    const char* stored;  // nullptr: no key
    int32_t read;        // with the default 200 and the range -5..300
  };
  const Case cases[] = {
      {nullptr, 200}, {"", 200},    {"150", 150},   {" 150 ", 150},  {"-5", -5},    {"300", 300},
      {"12.5", 12},   {"13.5", 14}, {"1e2", 100},   {"301", 200},    {"-6", 200},   {"abc", 200},
      {"15O", 200},   {"1 5", 200}, {"1e999", 200}, {"-1e999", 200}, {"0x10", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    fs::remove(g_Ini_File);
    if (c.stored) Write_Ini("setting", "number", c.stored, g_Ini_File);
    EXPECT_EQ(Read_Ini_Number("setting", "number", g_Ini_File, 200, -5, 300), c.read);
  }
  // Without a range, every 32-bit number is taken.
  Write_Ini("setting", "number", "-2147483648", g_Ini_File);
  EXPECT_EQ(Read_Ini_Number("setting", "number", g_Ini_File, 0), -2147483647 - 1);
  Write_Ini("setting", "number", "2147483648", g_Ini_File);
  EXPECT_EQ(Read_Ini_Number("setting", "number", g_Ini_File, 0), 0);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

}  // namespace
}  // namespace zv
