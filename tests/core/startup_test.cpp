/*
 * Runs Zevarine_Initialization() on a made-up computer and checks the globals, settings file and
 * event log it leaves behind. The fixture builds a folder tree of system facts, points
 * XDG_DATA_HOME into the same temporary base, and installs hooks that record error reports, exit
 * codes and handler names. A test writes a settings file or scripts the answer to the question
 * about a missing one, then calls start-up and compares. Start-up works once per program state, so
 * a test that loops over cases resets that state before each call.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/trace.h"
#include "platform/exit.h"
#include "platform/system_facts.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The parts of an error report that are kept; the sink drops its second number and its last text.
struct Report {
  std::string desc;
  int32_t num;
  std::string proc;
};

// Everything start-up sets, back at its program-start value.
void Reset_Program_State() {
  g_Compiled = false;
  // While this is true, a further Zevarine_Initialization() does hardly anything, so a loop over
  // cases would keep testing the first one's results.
  g_Initialized = false;
  g_Init_Mill = 0;
  g_AppData_Folder.clear();
  g_Ini_File.clear();
  g_Product_Title.clear();
  g_Version.clear();
  g_App_Title.clear();
  g_Computer_Name.clear();
  m_Manufacturer_Model.clear();
  g_System_Directory.clear();
  g_CPU_Info.clear();
  g_OS_Name.clear();
  g_Physical_Memory.clear();
  g_OS_Bitness.clear();
  g_CPU_Bitness.clear();
  g_Monitor_Count = 0;
  g_Race_Header = false;
  g_Golf_Header = false;
  g_JPEG_Quality = 0;
  g_Marathon_Folder.clear();
  g_Marathon_CSV_File.clear();
  g_Marathon_XML_File.clear();
  g_Marathon_Results_XML_File.clear();
  g_Lane_Line_Length = 0;
}

// A file that is missing gives an empty text, the same as an empty file.
std::string Read_File(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A newline at the end of the text adds no empty last line, so the size is the number of lines
// written.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The key names of the settings file, in lower case.
std::set<std::string> Ini_Keys(const fs::path& path) {
  // Sections are not told apart: a key that stands in two of them appears once in the set.
  std::set<std::string> keys;
  for (const std::string& line : Lines(Read_File(path))) {
    const auto eq = line.find('=');
    // Section headings and lines without '=' hold no key.
    if (line.empty() || line[0] == '[' || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // std::tolower is undefined for negative values, which a plain char can have, hence the cast
    // to unsigned char.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys.insert(key);
  }
  return keys;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    base_ = fs::temp_directory_path() /
            ("zv-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    // A process id can come round again, so a folder left by an earlier run is removed before this
    // one is filled.
    fs::remove_all(base_);
    fs::create_directories(base_ / "facts");
    // An unset variable is saved as an empty text and put back as one; the XDG rules treat the two
    // alike.
    saved_xdg_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Must come before start-up runs, since its data folder, and with it the settings file and
    // event log, is expected under this path.
    setenv("XDG_DATA_HOME", (base_ / "data").c_str(), 1);
    app_data_ = base_ / "data";

    // A made-up computer: 16 GB, an x86-64 processor of four cores at 2.9 GHz, one screen.
    Write(base_ / "facts/proc/meminfo", "MemTotal: 16777216 kB\nMemAvailable: 10066330 kB\n");
    // The "lm" flag marks a 64-bit processor, which gives the CPU bitness of 64 that tests expect.
    Write(base_ / "facts/proc/cpuinfo", "processor\t: 0\nflags\t\t: fpu lm sse\n");
    // In kHz: 2900000 is 2900 MHz, shown as 2.9GHz.
    Write(base_ / "facts/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "2900000\n");
    Write(base_ / "facts/sys/class/dmi/id/sys_vendor", "Acme Boatworks\n");
    Write(base_ / "facts/sys/class/dmi/id/product_name", "Tower 3\n");
    Write(base_ / "facts/etc/os-release", "PRETTY_NAME=\"Test Linux 1\"\n");
    // The kernel's answers are the machine type, node name, number of processors and page size, in
    // that order.
    Set_System_Facts_Source(
        System_Facts_Source{(base_ / "facts").string(), {"x86_64", "finish-tower", 4, 4096}});
    Set_Monitor_Counter([] { return 1; });

    Set_Error_Report_Sink(
        [this](const std::string& d, int32_t n, int32_t, const std::string& p, const std::string&) {
          reports_.push_back({d, n, p});
        });
    // Since the handler returns, start-up has to stop by itself after asking for the exit; the
    // test for the answer No relies on that.
    previous_exit_ = Set_Exit_Handler([this](int code) { exit_codes_.push_back(code); });
    Set_Recording_Handler_Hook([this](const std::string& id) { handler_ids_.push_back(id); });
    // With empty hooks start-up writes the chosen timing method to the settings file, which the
    // table of timing cases reads back.
    Set_Timing_Hooks({}, {});

    // The trace client looks for its viewer once, through the settings; let it do so now, with
    // a settings path, so start-up's own trace lines find the question settled.
    Reset_Program_State();
    g_Ini_File = (base_ / "none.ini").string();
    Reset_Trace_Window();
    // Clears the temporary settings path again, so start-up has to work out its own.
    Reset_Program_State();
  }

  void TearDown() override {
    dialogs_.Verify();
    // The recording hooks hold a pointer to this fixture, so they are taken out before it is
    // destroyed.
    Set_Recording_Handler_Hook({});
    Set_Timing_Hooks({}, {});
    Set_Exit_Handler(previous_exit_);
    Set_Error_Report_Sink({});
    Set_Monitor_Counter({});
    Set_System_Facts_Source(std::nullopt);
    setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
    Reset_Program_State();
    fs::remove_all(base_);
  }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // anything reads it. Old content is replaced.
    std::ofstream(path, std::ios::binary) << text;
  }
  fs::path Ini() const { return app_data_ / "Zevarine_HDMI.ini"; }
  fs::path Event_Log() const { return app_data_ / "Zevarine_eventlog.txt"; }
  // With this file in place start-up asks no question, so the test needs no scripted answer.
  void Write_Ini_File(const std::string& text) { Write(Ini(), text); }

  fs::path base_;
  fs::path app_data_;
  std::string saved_xdg_;
  Fake_Clock clock_;
  Scripted_Dialogs dialogs_;
  std::vector<Report> reports_;
  std::vector<int> exit_codes_;
  std::vector<std::string> handler_ids_;
  Exit_Handler previous_exit_;
};

TEST_F(StartupTest, MissingSettingsFileCreatedOnYes) {
  dialogs_.Expect_Message(".INI file not found! Create one? (No exits program)", vbYes);
  Zevarine_Initialization();

  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.Prompts()[0].buttons, vbYesNo);
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(exit_codes_.empty());
  EXPECT_TRUE(g_Initialized);
  EXPECT_TRUE(g_Compiled);
  EXPECT_EQ(g_Ini_File, Ini().string());
  // Exactly these four keys are written. Other defaults, such as the lane-line length of 200, are
  // set in the globals without going into the file.
  EXPECT_EQ(Ini_Keys(Ini()),
            (std::set<std::string>{"dummyparam", "timing", "osbitness", "cpubitness"}));
  EXPECT_EQ(Read_Ini("settings", "dummyparam", g_Ini_File), "dummyvalue");
  EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), "frametimestamp");
  EXPECT_EQ(Read_Ini("Settings", "osbitness", g_Ini_File), "64");
  EXPECT_EQ(Read_Ini("Settings", "cpubitness", g_Ini_File), "64");

  const auto log = Lines(Read_File(Event_Log()));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].ends_with(
      "++++++++++ Zevarine started,  Version: 5.1.13 Compiled at: 2017-06-20 17:30"))
      << log[0];
  // The line joins the OS name and the CPU text with no blank between them, and the match is exact
  // on that.
  EXPECT_TRUE(
      log[1].ends_with(" Computer = finish-tower OS = Test Linux 1CPU= 8664 4 core "
                       "2.9GHz bitness: os = 64 CPU = 64"))
      << log[1];
  EXPECT_EQ(handler_ids_, std::vector<std::string>{"obj_QV3_Player"});

  EXPECT_EQ(g_Product_Title, "Zevarine_HDMI, Free v.");
  EXPECT_EQ(g_Version, "5.1.13");
  EXPECT_EQ(g_App_Title, "Zevarine HDMI");
  EXPECT_EQ(g_AppData_Folder, app_data_.string());
  EXPECT_EQ(m_Manufacturer_Model, "Acme Boatworks,Tower 3");
  // 16777216 kB is 16 GB, and 10066330 kB of it is available, which is 60%.
  EXPECT_EQ(g_Physical_Memory, "16 GB (60% Free)");
  EXPECT_EQ(g_Monitor_Count, 1);
  EXPECT_EQ(g_JPEG_Quality, 80);
  EXPECT_TRUE(g_Race_Header);
  EXPECT_FALSE(g_Golf_Header);
  EXPECT_EQ(g_Lane_Line_Length, 200);
  EXPECT_EQ(g_Marathon_XML_File, (app_data_ / "marathon.xml").string());
  EXPECT_EQ(g_Marathon_CSV_File, (app_data_ / "marathon_results.csv").string());
  EXPECT_EQ(g_Marathon_Results_XML_File, (app_data_ / "marathon_results.xml").string());
  // The 500 ms wait after creating the file.
  EXPECT_GE(clock_.Slept_Ms(), 500u);
}

// The question comes before the first log line and before the handler is recorded, so after No
// neither exists and g_Initialized stays false.
TEST_F(StartupTest, NoEndsTheProgramAndWritesNothing) {
  dialogs_.Expect_Message(".INI file not found! Create one? (No exits program)", vbNo);
  Zevarine_Initialization();

  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_FALSE(fs::exists(Ini()));
  EXPECT_FALSE(fs::exists(Event_Log()));
  EXPECT_TRUE(handler_ids_.empty());
  EXPECT_FALSE(g_Initialized);
}

TEST_F(StartupTest, SecondCallDoesNothingMore) {
  Write_Ini_File("[Settings]\ntiming=framecount\n");
  Zevarine_Initialization();
  ASSERT_TRUE(g_Initialized);
  // Both files are kept as text, so a second call that adds a log line or rewrites a setting would
  // show.
  const std::string log = Read_File(Event_Log());
  const std::string ini = Read_File(Ini());
  g_Compiled = false;

  Zevarine_Initialization();
  EXPECT_TRUE(g_Compiled);  // set again at every call
  EXPECT_EQ(Read_File(Event_Log()), log);
  EXPECT_EQ(Read_File(Ini()), ini);
  EXPECT_EQ(handler_ids_.size(), 1u);
}

// A missing value selects frametimestamp, and so does its exact lower-case spelling. The same word
// in mixed case selects framecount, and the file then holds the method that was selected.
TEST_F(StartupTest, TimingSettingSelectsTheMethod) {
  const struct {
    const char* ini;
    const char* written;
  } cases[] = {
      {"[Settings]\ntiming=frametimestamp\n", "frametimestamp"},
      {"[Settings]\ntiming=FrameTimeStamp\n", "framecount"},  // case counts
      {"[Settings]\ntiming=framecount\n", "framecount"},
      {"[Settings]\n", "frametimestamp"},
  };
  for (const auto& c : cases) {
    Reset_Program_State();
    // Replaces the whole file, so nothing start-up wrote for the case before is carried over.
    Write_Ini_File(c.ini);
    Zevarine_Initialization();
    EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), c.written) << c.ini;
  }
}

TEST_F(StartupTest, TimingSelectionReachesTheMainWindowHooks) {
  std::vector<std::string> calls;
  // The hooks refer to the local list, so they must not be called once this test's body has ended;
  // TearDown empties them.
  Set_Timing_Hooks([&] { calls.push_back("framecount"); },
                   [&] { calls.push_back("frametimestamp"); });
  Write_Ini_File("[Settings]\ntiming=FrameTimeStamp\n");
  Zevarine_Initialization();
  EXPECT_EQ(calls, std::vector<std::string>{"framecount"});
  // The hook writes the setting; without the main window's it stays as it was.
  EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), "FrameTimeStamp");
}

// A missing key and a key with an empty value both give 200. The key stands in [setting], not in
// [Settings] where the timing is.
TEST_F(StartupTest, LaneLineLengthFromTheSettings) {
  const struct {
    const char* ini;
    int16_t length;
  } cases[] = {
      {"[setting]\n", 200},
      {"[setting]\nLanelinelength=\n", 200},
      {"[setting]\nLanelinelength=150\n", 150},
  };
  for (const auto& c : cases) {
    Reset_Program_State();
    Write_Ini_File(c.ini);
    Zevarine_Initialization();
    EXPECT_EQ(g_Lane_Line_Length, c.length) << c.ini;
    EXPECT_TRUE(g_Initialized);
  }
  EXPECT_TRUE(reports_.empty());
}

// The settings file may have been edited by hand: a number start-up cannot use counts as not
// set, and start-up runs to its end on the default, without a report.
TEST_F(StartupTest, UnusableNumbersInTheSettingsGiveTheirDefaults) {
  // The length has to fit 16 bits signed: 32767 and -32768 are kept, while 32768 and -32769 give
  // 200. 1e999 is beyond a double, and 150px has text after its number. The timing correction has
  // a 32-bit limit, which 2147483648 passes by one. 12.5 becomes 12, not 13.
  const struct {
    const char* ini;
    int16_t length;
  } cases[] = {
      {"[setting]\nLanelinelength=abc\n", 200},
      {"[setting]\nLanelinelength=32768\n", 200},
      {"[setting]\nLanelinelength=-32769\n", 200},
      {"[setting]\nLanelinelength=1e999\n", 200},
      {"[setting]\nLanelinelength=150px\n", 200},
      {"[Settings]\ntimingcorrection=abc\n", 200},
      {"[Settings]\ntimingcorrection=2147483648\n", 200},
      {"[Settings]\ntimingcorrection=abc\n[setting]\nLanelinelength=-\n", 200},
      // What the lane-line command writes, or a number it rounds to one, is kept.
      {"[setting]\nLanelinelength=-32768\n", -32768},
      {"[setting]\nLanelinelength=32767\n", 32767},
      {"[setting]\nLanelinelength=12.5\n", 12},
      {"[Settings]\ntimingcorrection=-40\n[setting]\nLanelinelength=90\n", 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    Reset_Program_State();
    // Each start-up adds one name, so without this the second case would find two.
    handler_ids_.clear();
    Write_Ini_File(c.ini);
    Zevarine_Initialization();
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(g_Initialized);
    EXPECT_EQ(g_Lane_Line_Length, c.length);
    // The handler's name shows that the unusable number did not cut start-up short.
    EXPECT_EQ(handler_ids_, std::vector<std::string>{"obj_QV3_Player"});
  }
}

// The machine is x86_64, yet the 32 in the file wins over what would be detected. The missing CPU
// value is detected as 64 and written to the file.
TEST_F(StartupTest, BitnessFoundInTheSettingsIsUsedUnchanged) {
  Write_Ini_File("[Settings]\nosbitness=32\n");
  Zevarine_Initialization();
  EXPECT_EQ(g_OS_Bitness, "32");
  EXPECT_EQ(g_CPU_Bitness, "64");
  EXPECT_EQ(Read_Ini("Settings", "osbitness", g_Ini_File), "32");
  EXPECT_EQ(Read_Ini("Settings", "cpubitness", g_Ini_File), "64");
}

TEST_F(StartupTest, CpuWithoutAClockEndsInZeroGHz) {
  // This was the one source of a clock: the fixture writes neither a maximum frequency nor a "cpu
  // MHz" line, so the speed is 0.
  fs::remove(base_ / "facts/sys/devices/system/cpu/cpu0/cpufreq/base_frequency");
  // An empty settings file still counts as found, so no question is asked.
  Write_Ini_File("");
  Zevarine_Initialization();
  EXPECT_EQ(g_CPU_Info, "CPU= 8664 4 core 0GHz");
  EXPECT_EQ(g_OS_Name, "Test Linux 1");
}

}  // namespace
}  // namespace zv
