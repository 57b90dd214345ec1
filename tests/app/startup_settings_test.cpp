// The program's start on a settings file edited by hand: a value the program cannot use (text
// where a number stands, a number out of its range, a choice that names nothing) is taken as not
// set. The start goes on with the default in force, without an error report and without a
// message, and the file keeps what the administrator wrote.
//
// Start-up runs once in a program run, so each case starts the program in a process of its own:
// this test program runs itself once per case, as main would be run, on a settings file written
// into a fresh application-data folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/core_services.h"
#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "recording/video_file.h"
#include "shell/frm_kanot_2.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The variable that tells a run of this program that it is one case's start.
constexpr const char* Case_Variable = "ZV_UNUSABLE_SETTING_CASE";

bool Export_Format_Is_CSV() {
  QWidget* results = Loaded_Window("Frm_results");
  if (!results) return false;
  auto* csv = results->findChild<QRadioButton*>(QStringLiteral("Opt_exp_format_1"));
  auto* xml = results->findChild<QRadioButton*>(QStringLiteral("Opt_exp_format_2"));
  return csv && xml && csv->isChecked() && !xml->isChecked();
}

// Where the main window stands after a start with no stored position ("0,0").
bool Main_Window_At_The_Default_Place(const QWidget& window) {
  return window.frameGeometry().topLeft() == QPoint(0, 0);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct Unusable_Setting {
  const char* name;
  const char* settings;  // the settings file as the administrator left it
  // The default is in force after the start.
  std::function<bool(const QWidget& main_window)> default_in_force;
};

const std::vector<Unusable_Setting>& Cases() {
  static const std::vector<Unusable_Setting> cases = {
      {"ExportFormatBeyondTheChoices", "[Canoe]\r\nexpformat=3\r\n",
       [](const QWidget&) { return Export_Format_Is_CSV(); }},
      {"ExportFormatZero", "[Canoe]\r\nexpformat=0\r\n",
       [](const QWidget&) { return Export_Format_Is_CSV(); }},
      {"ExportFormatAsText", "[Canoe]\r\nexpformat=XML\r\n",
       [](const QWidget&) { return Export_Format_Is_CSV(); }},
      {"LaneLineLengthAsText", "[setting]\r\nLanelinelength=long\r\n",
       [](const QWidget&) { return g_Lane_Line_Length == 200; }},
      {"LaneLineLengthBeyondSixteenBits", "[setting]\r\nLanelinelength=70000\r\n",
       [](const QWidget&) { return g_Lane_Line_Length == 200; }},
      {"LaneLineLengthBeyondAnyNumber", "[setting]\r\nLanelinelength=1e999\r\n",
       [](const QWidget&) { return g_Lane_Line_Length == 200; }},
      // Nothing uses the timing correction: its default is a start that reaches its end.
      {"TimingCorrectionAsText", "[Settings]\r\ntimingcorrection=none\r\n",
       [](const QWidget&) { return g_Initialized && g_Lane_Line_Length == 200; }},
      {"TimingCorrectionBeyondThirtyTwoBits", "[Settings]\r\ntimingcorrection=9999999999\r\n",
       [](const QWidget&) { return g_Initialized && g_Lane_Line_Length == 200; }},
      {"MainWindowPlaceAsText", "[windowpos]\r\nFrm_kanot_2=left,top,9000,6000\r\n",
       Main_Window_At_The_Default_Place},
      {"MainWindowPlaceOneNumber", "[windowpos]\r\nFrm_kanot_2=3000\r\n",
       Main_Window_At_The_Default_Place},
      {"MainWindowPlaceBeyondThirtyTwoBits", "[windowpos]\r\nFrm_kanot_2=3000,1e10\r\n",
       Main_Window_At_The_Default_Place},
      {"EveryOneAtOnce",
       "[Settings]\r\ntimingcorrection=x\r\n[setting]\r\nLanelinelength=-\r\n"
       "[Canoe]\r\nexpformat=2 3\r\n[windowpos]\r\nFrm_kanot_2=,\r\n",
       [](const QWidget& window) {
         return g_Initialized && g_Lane_Line_Length == 200 && Export_Format_Is_CSV() &&
                Main_Window_At_The_Default_Place(window);
       }},
  };
  return cases;
}

// One case's start, in the process its parent test started: the settings file written, the
// program started as main starts it, and what the start left looked at.
TEST(Unusable_Setting_Start, OneCase) {
  const char* which = std::getenv(Case_Variable);
  if (!which) GTEST_SKIP() << "run by Unusable_Settings_At_Start_Up, in a process of its own";
  const Unusable_Setting& c = Cases().at(static_cast<size_t>(std::atoi(which)));
  const fs::path ini = fs::path(std::getenv("XDG_DATA_HOME")) / "Zevarine_HDMI.ini";
  test::Write_Bytes(ini, c.settings);
  Set_Kernels_Search(ZV_KERNELS_FOLDER, false);

  Install_Core_Services();
  // No prompt is expected: one that comes fails the case.
  Scripted_Dialogs dialogs;
  Register_Video_File_Handler();
  Frm_kanot_2::Set_Command_Line("");
  Frm_kanot_2& window = Form<Frm_kanot_2>();
  ASSERT_TRUE(Is_Window_Loaded(&window));
  window.show();
  window.activateWindow();
  QCoreApplication::processEvents();

  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(g_Initialized);
  EXPECT_EQ(g_Ini_File, ini.string());
  QWidget* report = Loaded_Window("QVK_error_form");
  EXPECT_TRUE(report == nullptr || !report->isVisible()) << "the error report window is up";
  dialogs.Verify();
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_TRUE(c.default_in_force(window)) << c.settings;
  // The administrator's lines stay in the file as they were, for the administrator to mend.
  const std::string kept = "\r\n" + test::Read_Bytes(ini);
  for (const std::string& line : Lines(c.settings)) {
    EXPECT_NE(kept.find("\r\n" + line + "\r\n"), std::string::npos) << line << " in " << kept;
  }

  g_Ending = true;
  for (QWidget* w : Loaded_Windows()) Unload_Window(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Release_Video_File_Handler();
}

class Unusable_Settings_At_Start_Up : public ::testing::TestWithParam<size_t> {};

TEST_P(Unusable_Settings_At_Start_Up, DefaultInForceNoReportMainWindowUp) {
  const fs::path folder = fs::temp_directory_path() / ("zv-start-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(GetParam()));
  fs::remove_all(folder);
  fs::create_directories(folder / "config");

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(Case_Variable), QString::number(GetParam()));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.string()));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                     QString::fromStdString((folder / "config").string()));
  environment.insert(QStringLiteral("HOME"), QString::fromStdString(folder.string()));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess start;
  start.setProcessEnvironment(environment);
  start.setProcessChannelMode(QProcess::MergedChannels);
  start.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Unusable_Setting_Start.OneCase")});
  ASSERT_TRUE(start.waitForFinished(-1));
  const std::string output = start.readAll().toStdString();
  fs::remove_all(folder);

  // The case ran (it is skipped without its variable) and passed.
  EXPECT_TRUE(start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0 &&
              output.find("[  PASSED  ] 1 test") != std::string::npos)
      << output;
}

INSTANTIATE_TEST_SUITE_P(Settings, Unusable_Settings_At_Start_Up,
                         ::testing::Range(size_t{0}, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(Cases()[info.param].name);
                         });

}  // namespace
}  // namespace zv
