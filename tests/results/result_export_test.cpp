// The result export through the results window: the heat of a real recording ranked by the
// viewer into the window's rows, then the Export button; the files in the export folder are
// what is checked, byte for byte.
#include "results/result_export.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/system_info.h"
#include "tests/results/results_env.h"
#include "tests/support/error_reports.h"
#include "tests/support/fake_clock.h"
#include "tests/viewer/fake_viewer_window.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Read_Bytes;
using test::Write_Bytes;

// The file's lines (CR LF) split into fields at ";", as a reader of these files does.
std::vector<std::vector<std::string>> Csv_Fields(const std::string& bytes) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    // Text after the last CR LF is not returned, so a line without its proper ending is missing
    // from the count the tests check.
    if (end == std::string::npos) break;
    std::vector<std::string> fields;
    std::stringstream line(bytes.substr(start, end - start));
    // getline keeps an empty field between two semicolons but gives none after a semicolon that
    // ends the line.
    for (std::string field; std::getline(line, field, ';');) fields.push_back(field);
    lines.push_back(fields);
    start = end + 2;
  }
  return lines;
}

// Open_Heat prepares a recording and ranks it into the window, Export presses the buttons, and
// Message and Files tell what came of it. main_window_ points to the results window held by env_
// and is declared after it, so the pointer goes away first. The constructor sets the export folder
// before the first load.
class Result_Export_Test : public ::testing::Test {
 protected:
  Result_Export_Test() {
    clock_.Set_Now(2024, 5, 18, 10, 0, 0);
    saved_computer_ = g_Computer_Name;
    g_Computer_Name = "BACKOFFICE";
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Version = "5.1.13";
    // The blanks around the time are deliberate: the expected files hold "10:00:00" without them.
    main_window_.Set_text("Label_start_time", " 10:00:00 ");
    out_ = env_.folder.path() / "out";
    fs::create_directory(out_);
    Write_Ini("Canoe", "export_folder", out_.string(), g_Ini_File);
  }
  // The computer name is a program-wide global, so it is put back for the tests that follow.
  ~Result_Export_Test() override { g_Computer_Name = saved_computer_; }

  // A recording of the heat: its facts, then the lanes' stored results, ranked into the rows.
  std::string Open_Heat(const std::string& name,
                        const std::vector<std::pair<int, int32_t>>& lanes) {
    const std::string path = env_.Open_Recording(name);
    g_Video_File->heat_id(1, "H7");
    g_Video_File->Heat_comment(1, "Final A");
    g_Video_File->Event_name("Regatta \u00E5");
    g_Video_File->Last_Capture_time("36330250");
    // Each lane gets its own field, and its click time follows from it: 10 and 1010 for the first
    // lane, 11 and 1011 for the next.
    int16_t field = 10;
    for (const auto& [lane, time] : lanes) {
      g_Video_File->Heat_result(1, static_cast<int16_t>(lane), time);
      g_Video_File->Heat_Clicktime(1, static_cast<int16_t>(lane), 1000 + field);
      g_Video_File->Heat_Goalfield(1, static_cast<int16_t>(lane), field++);
    }
    // The window has to be loaded before the ranking, because Complete_Result_Array writes into
    // the rows of the window that main_window_ points to.
    Load();
    Complete_Result_Array();
    return path;
  }

  Frm_results& Load() {
    main_window_.results_window = nullptr;  // the window it points to goes first
    Frm_results& w = env_.Load();
    main_window_.results_window = &w;
    return w;
  }

  // Chooses the format by its radio button before pressing Export, the way an operator would;
  // expected dialogs must be scripted before this call.
  void Export(bool xml) {
    env_.Control<QRadioButton>(xml ? "Opt_exp_format_2" : "Opt_exp_format_1")->click();
    env_.Control<QPushButton>("Cmd_export")->click();
  }

  // Empty while the message frame is hidden, whatever text it still holds, so a test can tell an
  // export that was announced from one that was not.
  std::string Message() const {
    QWidget* frame = env_.Control("Frm_export_mess");
    if (!frame->isVisibleTo(env_.window)) return {};
    return env_.Control<QPlainTextEdit>("Text_export_mess")->toPlainText().toStdString();
  }

  // Lists the export folder alone, folders and links included, sorted by byte value so that it can
  // be compared with a fixed list.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Fake_Clock clock_;
  test::Results_Env env_;
  test::Fake_Viewer_Window main_window_;
  fs::path out_;
  std::string saved_computer_;
};

TEST_F(Result_Export_Test, CsvOfThreeTimedLanesAndADisqualifiedOne) {
  // The lanes are given out of order to show that place follows time. Times are in milliseconds
  // and written in hundredths: 62300 is 01:02,30. The delta is taken from the fastest lane, so
  // 64000 - 62300 = 1700 gives +1,70. The disqualified lane comes last.
  Open_Heat("heat.qv3", {{3, 62300}, {5, 63100}, {1, 64000}, {2, Time_DSQ}});
  Export(false);
  const std::string expected = "Regatta \xE5;H7;2024-05-18 10:15:30;10:00:00;10:05:30;" +
                               Get_Computer_Name() +
                               "\r\n"
                               "1;3;01:02,30;+0,00\r\n"
                               "2;5;01:03,10;+0,80\r\n"
                               "3;1;01:04,00;+1,70\r\n"
                               "4;2;DSQ\r\n"
                               "end\r\n";
  const fs::path file = out_ / "ZQ_Result_HeatH7.csv";
  EXPECT_EQ(Read_Bytes(file), expected);
  const auto lines = Csv_Fields(Read_Bytes(file));
  ASSERT_EQ(lines.size(), 6u);
  // Six fields in the head line, four for a timed lane, three for a lane without a time because
  // its delta is left out, and one for the closing "end".
  const size_t widths[] = {6, 4, 4, 4, 3, 1};
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), widths[i]) << i;
  EXPECT_EQ(lines[4][2], "DSQ");
  // The program's event name follows the recording exported.
  EXPECT_EQ(g_Event_Name, "Regatta \u00E5");
  EXPECT_EQ(Message(), "Exported results to file:\n" + file.string());
  EXPECT_EQ(Files(), std::vector<std::string>{"ZQ_Result_HeatH7.csv"});
  // The OK button hides the announcement, which is what Message() then reports as empty.
  env_.Control<QPushButton>("Cmd_result_export_OK")->click();
  EXPECT_EQ(Message(), "");
  // Without Alt held the export never asks for a file name.
  EXPECT_TRUE(env_.dialogs.Prompts().empty());
}

TEST_F(Result_Export_Test, XmlOfTwoTimedLanesAndOneThatDidNotStart) {
  Open_Heat("Heat12_1030.qv3", {{3, 62300}, {5, 63100}, {2, Time_DNS}});
  Export(true);
  // initiated_at is the fake clock's time of export, while videofile_initiated_at belongs to the
  // recording. The capture host and the back office host differ, and only the latter is
  // g_Computer_Name. The lane that did not start has a place but no delta, and no competitor
  // carries a video file or frame.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<race><raceinfo>\r\n"
      "<initiated_at>2024-05-18 10:00:00</initiated_at>\r\n"
      "<videofile_initiated_at>2024-05-18 10:15:30</videofile_initiated_at>\r\n"
      "<heat_started_at>10:00:00</heat_started_at>\r\n"
      "<last_capture_at>10:05:30</last_capture_at>\r\n\r\n"
      "<lastfile>True</lastfile><event>Regatta \u00E5</event>\r\n"
      "<racetype>course</racetype><capturehost>FINISH-PC</capturehost>"
      "<backofficehost>BACKOFFICE</backofficehost>\r\n"
      "</raceinfo><heats><heat id=\"H7\" name=\"Final A\" start_time=\"10:00:00\"/>\r\n</heats>\r\n"
      "<results><result id=\"H7\">"
      "\r\n<competitor nbr=\"3\"><elapsed_time>01:02,30</elapsed_time>"
      "<delta_time>+0,00</delta_time><place>1</place></competitor>"
      "\r\n<competitor nbr=\"5\"><elapsed_time>01:03,10</elapsed_time>"
      "<delta_time>+0,80</delta_time><place>2</place></competitor>"
      "\r\n<competitor nbr=\"2\"><elapsed_time>DNS</elapsed_time><place>3</place></competitor>"
      "</result></results></race>\r\n"
      "<!--XML file containing Zevarine result data for course race. Produced by : "
      "Zevarine_HDMI, Free v. 5.1.13 Compiled at : 2017-06-20 17:30-->\r\n";
  // The name takes the part between "Heat" and "_" in the recording's name, here 12, while the
  // heat id H7 is used inside the document.
  const fs::path file = out_ / "ZQ_Result_Heat12.xml";
  const std::string saved = Read_Bytes(file);
  EXPECT_EQ(saved, expected);
  QXmlStreamReader reader(QByteArray::fromStdString(saved));
  while (!reader.atEnd()) reader.readNext();
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(Message(), "Exported results to file:\n" + file.string());
  EXPECT_EQ(Files(), std::vector<std::string>{"ZQ_Result_Heat12.xml"});
}

TEST_F(Result_Export_Test, OutsideNamesStayInsideTheExportFolder) {
  struct Case {
    const char* heat_id;
    const char* recording;
    const char* csv;
    const char* xml;
  };
  // The CSV name comes from the heat id and the XML name from the recording. A slash or backslash
  // becomes one underscore and so does a pair of dots, so "a\..\b" gives "a___b". A recording
  // without "Heat" in its name adds nothing after the fixed part.
  const Case cases[] = {
      {"../x", "Heat4_1.qv3", "ZQ_Result_Heat__x.csv", "ZQ_Result_Heat4.xml"},
      {"a/b", "race.qv3", "ZQ_Result_Heata_b.csv", "ZQ_Result_Heat.xml"},
      {"a\\..\\b", "Heats_2.qv3", "ZQ_Result_Heata___b.csv", "ZQ_Result_Heats.xml"},
  };
  for (const Case& c : cases) {
    Open_Heat(c.recording, {{3, 62300}});
    // Open_Heat has already ranked the heat as "H7", so the new id needs a second ranking before
    // it reaches the export.
    g_Video_File->heat_id(1, c.heat_id);
    Complete_Result_Array();
    Export(false);
    Export(true);
    EXPECT_TRUE(fs::exists(out_ / c.csv)) << c.heat_id;
    EXPECT_TRUE(fs::exists(out_ / c.xml)) << c.recording;
    // The folder is emptied between the cases so that a file from one cannot satisfy the next.
    fs::remove_all(out_);
    fs::create_directory(out_);
  }
  // A recording kept in a folder called "Heats" names nothing after that folder.
  fs::create_directory(env_.folder.path() / "Heats");
  Open_Heat("Heats/final_1.qv3", {{3, 62300}});
  Export(true);
  EXPECT_EQ(Files(), std::vector<std::string>{"ZQ_Result_Heat.xml"});
  // Nor is anything written beside the export folder.
  for (const auto& entry : fs::directory_iterator(env_.folder.path())) {
    EXPECT_EQ(entry.path().filename().string().find("ZQ_"), std::string::npos);
  }
}

TEST_F(Result_Export_Test, AlternativeNameWithAltIsUsedOnce) {
  Open_Heat("heat.qv3", {{3, 62300}});
  // Alt is held for each export; the input box had the keyboard, so it is held anew each time.
  Set_Vk_Down(vk::MENU, true);
  env_.dialogs.Expect_Input("Give alternative export file name", std::string("Final-A"));
  Export(false);
  env_.dialogs.Verify();
  EXPECT_EQ(env_.dialogs.Prompts()[0].title, "Enter filename");
  // The suggestion lacks the "ZQ_Result_" prefix, and a name typed in is used without it too:
  // "Final-A" becomes Final_A.csv.
  EXPECT_EQ(env_.dialogs.Prompts()[0].default_text, "HeatH7");
  Set_Vk_Down(vk::MENU, true);
  env_.dialogs.Expect_Input("Give alternative export file name", std::string("../../escape"));
  Export(false);
  env_.dialogs.Verify();
  Set_Vk_Down(vk::MENU, true);
  // Cancelling the box does not cancel the export; it goes on under the usual name.
  env_.dialogs.Expect_Input("Give alternative export file name", std::nullopt);
  Export(false);
  env_.dialogs.Verify();
  // The export leaves the key marked as released, which is why it is pressed again before each
  // round above.
  EXPECT_FALSE(Vk_Down(vk::MENU));
  // The four underscores come from the two pairs of dots and the two slashes in "../../escape",
  // which keeps the file inside the folder.
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"Final_A.csv", "ZQ_Result_HeatH7.csv", "____escape.csv"}));
}

TEST_F(Result_Export_Test, AFolderWithAHyphenIsWrittenAsItIs) {
  const fs::path hyphen = env_.folder.path() / "out-2024";
  fs::create_directory(hyphen);
  // The setting must be changed before Open_Heat, which loads the window.
  Write_Ini("Canoe", "export_folder", hyphen.string(), g_Ini_File);
  Open_Heat("Heat3_1.qv3", {{3, 62300}});
  Export(false);
  Export(true);
  EXPECT_TRUE(fs::exists(hyphen / "ZQ_Result_HeatH7.csv"));
  EXPECT_TRUE(fs::exists(hyphen / "ZQ_Result_Heat3.xml"));
  // Cleaning applies to the file name alone. Were it applied to the whole path, the hyphen would
  // turn into an underscore and point to this other folder.
  EXPECT_FALSE(fs::exists(env_.folder.path() / "out_2024"));
}

TEST_F(Result_Export_Test, WriteProtectedTargetsAreLeftUntouched) {
  test::Trapped_Reports errors;
  Open_Heat("Heat5_1.qv3", {{3, 62300}});
  // Both targets are protected in advance, under the names the two formats will choose: the heat
  // id for CSV, the recording's number for XML.
  for (const char* name : {"ZQ_Result_HeatH7.csv", "ZQ_Result_Heat5.xml"}) {
    Write_Bytes(out_ / name, "earlier");
    fs::permissions(out_ / name, fs::perms::owner_read | fs::perms::group_read);
  }
  env_.dialogs.Expect_Message("A write-protected file already exists!");
  Export(false);
  env_.dialogs.Verify();
  // The path is recorded although the write was refused, so this global does not prove that a file
  // was written.
  EXPECT_EQ(g_Last_Export_File, (out_ / "ZQ_Result_HeatH7.csv").string());
  // The document's own save finds the protected file: said in words, not as a fault.
  env_.dialogs.Expect_Message_Containing("ZQ_Result_Heat5.xml is write-protected!");
  Export(true);
  env_.dialogs.Verify();
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Read_Bytes(out_ / "ZQ_Result_HeatH7.csv"), "earlier");
  EXPECT_EQ(Read_Bytes(out_ / "ZQ_Result_Heat5.xml"), "earlier");
  // Only the two protected files are there, so no temporary file was left beside them.
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Result_Export_Test, AFailedWriteIsNeverReportedAsDone) {
  test::Trapped_Reports errors;
  Open_Heat("heat.qv3", {{3, 62300}});
  // A folder where the file should go: the access error of the export folder.
  fs::create_directory(out_ / "ZQ_Result_HeatH7.csv");
  env_.dialogs.Expect_Message("Check export folder, getting error: Path/File access error");
  Export(false);
  env_.dialogs.Verify();
  EXPECT_TRUE(fs::is_directory(out_ / "ZQ_Result_HeatH7.csv"));
  EXPECT_TRUE(errors.reports.empty());
  // A file name longer than the file system allows: said with its limit, nothing written.
  Set_Vk_Down(vk::MENU, true);
  // 300 bytes is over the limit of 255 even before the suffix is added.
  env_.dialogs.Expect_Input("Give alternative export file name", std::string(300, 'n'));
  env_.dialogs.Expect_Message_Containing("The file name is too long: at most 255 bytes");
  Export(false);
  env_.dialogs.Verify();
  Set_Vk_Down(vk::MENU, false);
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(Message(), "");
  // The one entry is the folder made above; neither attempt added a file.
  EXPECT_EQ(Files(), std::vector<std::string>{"ZQ_Result_HeatH7.csv"});
}

// An export folder on a file system mounted read-only (a write-locked card, a share mounted
// so): each format says so in words, and nothing is left in the folder.
TEST_F(Result_Export_Test, AReadOnlyExportFolderIsSaidSo) {
  test::Trapped_Reports errors;
  Open_Heat("Heat5_1.qv3", {{3, 62300}});
  // The mount covers the export folder after the heat has been opened. It needs rights that an
  // ordinary user often lacks, so the test is skipped when it is refused.
  if (::mount("tmpfs", out_.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "no read-only mount can be made here: " << std::strerror(errno);
  }
  // Takes the mount away when the test body ends, also after a fatal assertion, and so before the
  // fixture removes its folder. MNT_DETACH lets it succeed even if something still holds the
  // folder open.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{out_};
  for (const bool xml : {false, true}) {
    env_.dialogs.Expect_Message_Containing("The folder " + out_.string() + " is read-only!");
    Export(xml);
    env_.dialogs.Verify();
    EXPECT_EQ(Message(), "") << xml;
  }
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_TRUE(Files().empty());
}

TEST_F(Result_Export_Test, NamesNearTheFileSystemsLimitAreWritten) {
  test::Trapped_Reports errors;
  Open_Heat("heat.qv3", {{3, 62300}});
  // 244 to 255 bytes with the suffix: the temporary file's name must not add to them.
  for (const size_t length : {240u, 251u}) {
    const std::string name(length, 'n');
    Set_Vk_Down(vk::MENU, true);
    env_.dialogs.Expect_Input("Give alternative export file name", name);
    Export(false);
    env_.dialogs.Verify();
    Set_Vk_Down(vk::MENU, false);
    EXPECT_TRUE(fs::is_regular_file(out_ / (name + ".csv"))) << length;
    EXPECT_EQ(Message(), "Exported results to file:\n" + (out_ / (name + ".csv")).string());
  }
  EXPECT_TRUE(errors.reports.empty());
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Result_Export_Test, ALinkInTheExportFolderIsReplacedNotFollowed) {
  Open_Heat("Heat5_1.qv3", {{3, 62300}});
  const fs::path outside = env_.folder.path() / "outside.txt";
  Write_Bytes(outside, "not ours");
  for (const char* name : {"ZQ_Result_HeatH7.csv", "ZQ_Result_Heat5.xml"}) {
    // Both target names exist beforehand as links to one file outside the export folder; writing
    // through either of them would change that file.
    fs::create_symlink(outside, out_ / name);
  }
  Export(false);
  Export(true);
  EXPECT_EQ(Read_Bytes(outside), "not ours");
  for (const char* name : {"ZQ_Result_HeatH7.csv", "ZQ_Result_Heat5.xml"}) {
    // is_regular_file follows links, so the link itself has to be ruled out first.
    EXPECT_FALSE(fs::is_symlink(out_ / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(out_ / name)) << name;
  }
  EXPECT_EQ(Read_Bytes(out_ / "ZQ_Result_HeatH7.csv").substr(0, 8), "Regatta ");
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(Result_Export_Test, LineBreaksNeverReachTheFileOrItsName) {
  Open_Heat("heat.qv3", {{3, 62300}});
  g_Video_File->Event_name("Regatta\r\nday 2");
  // A line break is replaced differently in the two places: by an underscore in the file name,
  // giving "H_7_", and by a blank inside the file, giving "H 7 ". CR and LF count one each, so the
  // event gets two blanks.
  g_Video_File->heat_id(1, "H\n7\r");
  Complete_Result_Array();
  Export(false);
  EXPECT_EQ(Files(), std::vector<std::string>{"ZQ_Result_HeatH_7_.csv"});
  const std::string bytes = Read_Bytes(out_ / "ZQ_Result_HeatH_7_.csv");
  const auto lines = Csv_Fields(bytes);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0][0], "Regatta  day 2");
  EXPECT_EQ(lines[0][1], "H 7 ");
  // Every line break in the file is a CR LF that ends a line.
  size_t breaks = 0;
  for (size_t at = 0; at < bytes.size(); ++at) {
    if (bytes[at] == '\n') {
      ++breaks;
      EXPECT_EQ(bytes[at - 1], '\r') << at;
    }
  }
  // One break each for the head line, the single lane and "end".
  EXPECT_EQ(breaks, 3u);
}

TEST_F(Result_Export_Test, TheWholeNameIsCleanedFromItsFirstCharacter) {
  Open_Heat("heat.qv3", {{3, 62300}});
  // The second name starts with two characters that must go, which shows that the first position
  // is cleaned like the rest. The blank in "K-1 final" is allowed and stays.
  for (const char* name : {"K-1 final", ":,x"}) {
    Set_Vk_Down(vk::MENU, true);
    env_.dialogs.Expect_Input("Give alternative export file name", std::string(name));
    Export(false);
    env_.dialogs.Verify();
    Set_Vk_Down(vk::MENU, false);
  }
  // With Alt released the usual name is used again, and the id's leading hyphen is cleaned there
  // as well: "-1" gives "Heat_1".
  g_Video_File->heat_id(1, "-1");
  Complete_Result_Array();
  Export(false);
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"K_1 final.csv", "ZQ_Result_Heat_1.csv", "__x.csv"}));
}

TEST_F(Result_Export_Test, MissingFolderOrRowsExportNothing) {
  Open_Heat("heat.qv3", {});
  env_.dialogs.Expect_Message("Nothing to export!");
  Export(false);
  env_.dialogs.Verify();
  fs::remove_all(out_);
  // The heat still has no lanes, yet the folder is what the message names, so it is looked for
  // before the rows. The export does not create a missing folder.
  env_.dialogs.Expect_Message("Result export folder not found!");
  Export(true);
  env_.dialogs.Verify();
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(Result_Export_Test, ALastCaptureTimeThatIsNoNumberLeavesItsFieldEmpty) {
  Open_Heat("Heat2_1.qv3", {{3, 62300}});
  for (const char* text : {"", "yesterday"}) {
    g_Video_File->Last_Capture_time(text);
    // The capture time is read at export, so the changed text takes effect without ranking again.
    Export(false);
    Export(true);
    const auto lines = Csv_Fields(Read_Bytes(out_ / "ZQ_Result_HeatH7.csv"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][4], "") << text;
    // The empty field still keeps its place, so the computer name stays in the sixth field for a
    // reader that counts them.
    EXPECT_EQ(lines[0][5], Get_Computer_Name());
    EXPECT_NE(Read_Bytes(out_ / "ZQ_Result_Heat2.xml").find("<last_capture_at></last_capture_at>"),
              std::string::npos);
  }
}

TEST(ResultExportTexts, TimeOfDayDropsTheHundredths) {
  struct Case {
    int32_t mill;
    const char* text;
  };
  // Milliseconds are cut off, not rounded: 990 after 17:30:59 does not make it 17:31:00. A value
  // past midnight wraps, so 86400000 + 1000 gives 00:00:01.
  const Case cases[] = {{(9 * 3600 + 5 * 60 + 30) * 1000 + 250, "09:05:30"},
                        {(5 * 60 + 30) * 1000, "00:05:30"},
                        {(17 * 3600 + 30 * 60 + 59) * 1000 + 990, "17:30:59"},
                        {86400000 + 1000, "00:00:01"},
                        {0, "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(Time_Of_Day_Text(c.mill), c.text) << c.mill;
  EXPECT_EQ(Last_Capture_Text("36330250"), "10:05:30");
  // The number does not fit in 32 bits, whose largest signed value is 2147483647, and is treated
  // like text that is no number.
  EXPECT_EQ(Last_Capture_Text("99999999999"), "");
}

TEST(ResultExportTexts, CreationDateGetsAFourDigitYear) {
  EXPECT_EQ(Four_Digit_Year_Date("24-05-18 10:15:30"), "2024-05-18 10:15:30");
  EXPECT_EQ(Four_Digit_Year_Date("2024-05-18"), "2024-05-18");
  // An empty date still gets the century put in front, so the result is "20" and not empty; a year
  // that already has four digits is left alone.
  EXPECT_EQ(Four_Digit_Year_Date(""), "20");
}

}  // namespace
}  // namespace zv
