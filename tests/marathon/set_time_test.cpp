// The set-time window end to end: a builder-made marathon recording open in the main window, a
// heat row clicked, competitors timed with the two-second guard, a duplicate shown, kept and
// overridden, the count after a restart, and the temporary file closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <functional>
#include <pugixml.hpp>
#include <utility>

#include "core/formatting.h"
#include "marathon/frm_dualentry.h"
#include "marathon/heat_plan.h"
#include "tests/marathon/marathon_env.h"
#include "tests/support/fake_clock.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t Start_1430 = (14 * 3600 + 30 * 60) * 1000;

class SetTime : public Marathon_Test {
 protected:
  // A plan whose heat 1 is "M1", "Men", starting 14:30:00.
  void Write_Plan() {
    Heat_Plan plan;
    plan.Create_Zevarine_Marathon_File("2017-06-20 08:00:00");
    plan.Set_Value(1, "heat_num", "M1");
    plan.Set_Value(1, "heat_name", "Men");
    plan.Set_Value(1, "heat_start", "14:30:00");
    plan.Set_Value(1, "heat_highcompetitor", "100");
    ASSERT_EQ(plan.Save(g_Marathon_XML_File), 0);
  }
  // A marathon recording whose first field was captured 65 s after the start.
  static Recording_Plan Marathon_Recording_Plan(int frames = 6) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = frames;
    plan.header.marathon_mode = "y";
    plan.first_local_time = Start_1430 + 65000;
    return plan;
  }
  std::string Make_Marathon_Recording(const std::string& name, int frames = 6) {
    const Recording_Plan plan = Marathon_Recording_Plan(frames);
    const std::string path = folder_ / name;
    Make_Recording(plan).Write(path);
    return path;
  }
  Frm_Zevarine_Marathon_settime& Settime() { return Form<Frm_Zevarine_Marathon_settime>(); }
  QLabel* Label(const char* name) { return Settime().findChild<QLabel*>(name); }
  QLineEdit* Competitor() { return Settime().findChild<QLineEdit*>("Text_kanoe_num"); }
  void Show_Field(int field) {
    window->Set_slider_value(field);
    Slider_play_Scroll();
  }
  // Presses "Set time". A duplicate dialog that no On_Dialog waits for fails the test and is
  // answered "Do nothing", so a test never hangs on it.
  void Set_Time(const char* competitor) {
    Competitor()->setText(competitor);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
      auto* dialog = dynamic_cast<frm_dualentry*>(Loaded_Window("frm_dualentry"));
      if (dialog_expected_ || !dialog || !dialog->isVisible()) return;
      ADD_FAILURE() << "an unexpected duplicate-entry dialog";
      Click(*dialog, "CancelButton");
    });
    guard.start(0);
    QTest::mouseClick(Settime().findChild<QPushButton*>("Command_XML"), Qt::LeftButton);
    dialog_expected_ = false;
  }
  pugi::xml_node Entry(pugi::xml_document& doc, const char* nbr) {
    doc.load_file(Settime().Temp_Result_File().c_str());
    return doc.find_node([nbr](const pugi::xml_node& n) {
      return std::string(n.name()) == "competitor" &&
             std::string(n.attribute("nbr").value()) == nbr;
    });
  }
  // Runs `steps` on the duplicate dialog once it is up.
  void On_Dialog(std::function<void(frm_dualentry&)> steps) {
    dialog_expected_ = true;
    QTimer::singleShot(0, [steps] {
      auto* dialog = dynamic_cast<frm_dualentry*>(Loaded_Window("frm_dualentry"));
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(dialog->isVisible());
      steps(*dialog);
    });
  }
  static void Click(frm_dualentry& dialog, const char* button) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // The plan, the main window and a marathon recording open in it, heat 1's row clicked. The
  // set-time window comes up with the recording; `loaded` is what it says of the temporary file.
  std::string Open_Marathon(const std::string& loaded = "Created a new Marathon result file",
                            const std::string& name = "Marathon_Heat1_.qv3") {
    Write_Plan();
    Load_Shown();
    const std::string path = Make_Marathon_Recording(name);
    dialogs.Expect_Message(loaded);
    window->Handle_Open_File(path);
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    return path;
  }
  // The temporary file's entries, read on their own: competitor number, file and field.
  std::vector<std::string> Entries() {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((folder_ / "ZevarineMarathon_Temp.xml").c_str()));
    std::vector<std::string> entries;
    for (const pugi::xpath_node& n : doc.select_nodes("//competitor")) {
      entries.push_back(std::string(n.node().attribute("nbr").value()) + " " +
                        n.node().child_value("video_file") + " " +
                        n.node().child_value("video_frame"));
    }
    return entries;
  }
  // Competitor 7 timed on field 5 of a first recording of 6 frames, then a second one of 10
  // frames opened on field 11, where another "Set time" for 7 is a duplicate. The two paths.
  std::pair<std::string, std::string> Seven_Timed_In_The_First_Of_Two() {
    Write_Plan();
    Load_Shown();
    const std::string first = Make_Marathon_Recording("Marathon_Heat1_a.qv3", 6);
    const std::string second = Make_Marathon_Recording("Marathon_Heat1_b.qv3", 10);
    dialogs.Expect_Message("Created a new Marathon result file");
    window->Handle_Open_File(first);
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    Show_Field(5);
    Set_Time("7");
    window->Handle_Open_File(second);
    Show_Field(11);
    return {first, second};
  }
  bool dialog_expected_ = false;
  // A temporary result file with these entries in heat "M1".
  void Write_Temp_File(const std::string& competitors) {
    Write_Bytes(
        folder_ / "ZevarineMarathon_Temp.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><race><raceinfo><lastfile>false"
        "</lastfile></raceinfo><heats><heat id=\"M1\" name=\"Men\" start_time=\"14:30:00\"/>"
        "</heats><results><result id=\"M1\">" +
            competitors + "</result></results></race>");
  }
};

TEST_F(SetTime, EntriesDuplicatesAndARestart) {
  Fake_Clock clock;
  clock.Set_Tick(100000);
  Write_Plan();
  Load_Shown();
  const std::string path = Make_Marathon_Recording("Marathon_Heat1_.qv3");
  dialogs.Expect_Message("Created a new Marathon result file");
  window->Handle_Open_File(path);
  ASSERT_TRUE(g_Marathon_File);
  Form_Zevarine_marathon& form = Form<Form_Zevarine_marathon>();
  QTest::mouseClick(form.Heat_Box(1), Qt::LeftButton);
  EXPECT_EQ(Label("Lbl_heatID")->text(), "M1");

  Show_Field(3);  // frame 2, first field: 65.040 s after the start
  const std::string time_of_day = Display_Mill_Time(Start_1430 + 65040, false);
  EXPECT_EQ(window->Text("lbl_elapsed_time"), time_of_day);
  EXPECT_EQ(Label("Label_heattime")->text().toStdString(), time_of_day);
  const std::string elapsed = Display_Mill_Time(65040, false);
  EXPECT_EQ(Label("Label_elapsed")->text().toStdString(), elapsed);
  Show_Field(4);  // the second field: 20 ms later
  EXPECT_EQ(Label("Label_elapsed")->text().toStdString(), Display_Mill_Time(65060, false));
  Show_Field(3);

  Set_Time(" 7 ");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  pugi::xml_document doc;
  pugi::xml_node entry = Entry(doc, "7");
  ASSERT_TRUE(entry);
  EXPECT_EQ(std::string(entry.child_value("elapsed_time")),
            elapsed.substr(elapsed.find_first_not_of(' ')));
  EXPECT_EQ(std::string(entry.child_value("video_file")), path);
  EXPECT_EQ(std::string(entry.child_value("video_frame")), "0003");
  pugi::xml_node heat = doc.find_node([](const pugi::xml_node& n) {
    return std::string(n.name()) == "heat" && std::string(n.attribute("id").value()) == "M1";
  });
  ASSERT_TRUE(heat);
  EXPECT_STREQ(heat.attribute("start_time").value(), "14:30:00");

  clock.Advance(1999);
  Set_Time("8");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  clock.Advance(1);
  Set_Time("8");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");

  // A duplicate: look at the earlier entry, then do nothing.
  clock.Advance(2000);
  Show_Field(7);
  On_Dialog([this](frm_dualentry& dialog) {
    EXPECT_TRUE(dialog.findChild<QPushButton*>("Command_show_old")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("Command_show_current")->isEnabled());
    Click(dialog, "Command_show_old");
    EXPECT_EQ(window->Slider_value(), 3);
    EXPECT_EQ(window->Text("Lbl_frameno"), "0003");
    Click(dialog, "CancelButton");
  });
  Set_Time("7");
  EXPECT_EQ(window->Slider_value(), 7);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");
  EXPECT_EQ(std::string(Entry(doc, "7").child_value("video_frame")), "0003");

  // Again, opening with "Show earlier entry" enabled; override with the field on screen.
  On_Dialog([this](frm_dualentry& dialog) {
    EXPECT_TRUE(dialog.findChild<QPushButton*>("Command_show_old")->isEnabled());
    Click(dialog, "Command_show_old");
    dialogs.Expect_Message("New result saved");
    Click(dialog, "Override");
  });
  Set_Time("7");
  EXPECT_EQ(window->Slider_value(), 7);
  entry = Entry(doc, "7");
  EXPECT_EQ(std::string(entry.child_value("video_frame")), "0007");
  const std::string later = Display_Mill_Time(65120, false);
  EXPECT_EQ(std::string(entry.child_value("elapsed_time")),
            later.substr(later.find_first_not_of(' ')));
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");

  // A restart continues the file and counts it.
  Unload_Window(&Settime());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dialogs.Expect_Message("Loaded existing Marathon results file\r\n2 Competitor entries");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");
  EXPECT_TRUE(errors.empty());
}

// The earlier entry of a duplicate lies in another recording: "Show earlier entry" opens it at
// the entry's field with the slider over its fields, and "Do nothing" brings back the recording
// and field on screen before. When that recording is gone, a message says so and the current one
// stays.
TEST_F(SetTime, AnEarlierEntryInAnotherRecordingIsShownAndLeft) {
  Fake_Clock clock;
  clock.Set_Tick(100000);
  const auto [first, second] = Seven_Timed_In_The_First_Of_Two();
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  ASSERT_EQ(g_Video_File->File_name(), second);
  ASSERT_EQ(window->Slider_max(), 20);
  clock.Advance(2000);
  On_Dialog([&](frm_dualentry& dialog) {
    Click(dialog, "Command_show_old");
    EXPECT_EQ(g_Video_File->File_name(), first);
    EXPECT_EQ(window->Slider_value(), 5);
    EXPECT_EQ(window->Slider_max(), 12);
    EXPECT_EQ(window->Text("Lbl_frameno"), "0005");
    Click(dialog, "CancelButton");
  });
  Set_Time("7");
  EXPECT_EQ(g_Video_File->File_name(), second);
  EXPECT_EQ(window->Slider_value(), 11);
  EXPECT_EQ(window->Slider_max(), 20);
  pugi::xml_document doc;
  EXPECT_EQ(std::string(Entry(doc, "7").child_value("video_file")), first);

  // The first recording is gone: the second stays on screen.
  fs::remove(first);
  clock.Advance(2000);
  On_Dialog([&](frm_dualentry& dialog) {
    dialogs.Expect_Message("The recording " + first + " is not there; " + second +
                           " stays on screen");
    Click(dialog, "Command_show_old");
    EXPECT_EQ(g_Video_File->File_name(), second);
    EXPECT_EQ(window->Slider_value(), 11);
    Click(dialog, "CancelButton");
  });
  Set_Time("7");
  EXPECT_EQ(g_Video_File->File_name(), second);
  EXPECT_EQ(window->Slider_value(), 11);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  EXPECT_TRUE(errors.empty());
}

// The recording that was on screen gone while the earlier entry is shown: "Show current
// position" says so, the earlier entry stays on screen and the buttons as they were; "Do nothing"
// tries once more and leaves the earlier entry on screen.
TEST_F(SetTime, TheCurrentRecordingGoneLeavesTheEarlierEntryShown) {
  Fake_Clock clock;
  clock.Set_Tick(100000);
  const auto [first, second] = Seven_Timed_In_The_First_Of_Two();
  clock.Advance(2000);
  const std::string gone = "The recording " + second + " is not there; " + first + " stays on screen";
  On_Dialog([&](frm_dualentry& dialog) {
    Click(dialog, "Command_show_old");
    ASSERT_EQ(g_Video_File->File_name(), first);
    fs::remove(second);
    dialogs.Expect_Message(gone);
    Click(dialog, "Command_show_current");
    dialogs.Verify();
    EXPECT_EQ(g_Video_File->File_name(), first);
    EXPECT_EQ(window->Slider_value(), 5);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("Command_show_old")->isEnabled());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("Command_show_current")->isEnabled());
    dialogs.Expect_Message(gone);
    Click(dialog, "CancelButton");
  });
  Set_Time("7");
  dialogs.Verify();
  EXPECT_EQ(g_Video_File->File_name(), first);
  EXPECT_TRUE(g_Video_File->File_open());
  EXPECT_EQ(window->Slider_value(), 5);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  EXPECT_TRUE(errors.empty());
}

// "Show earlier entry" opens the earlier entry's recording by its content, as the main window
// does, whatever its suffix; "Do nothing" brings back the recording on screen the same way. A file
// the main window would refuse gets its one plain message, the path and why, and one no longer
// there says so; the recording on screen then stays. Nothing is reported, and neither the file
// nor the entries are written.
TEST_F(SetTime, TheEarlierEntrysRecordingOpensAsTheMainWindowOpensIt) {
  struct Case {
    const char* what;
    const char* on_screen;  // the name of the recording on screen
    const char* earlier;    // the name of the earlier entry's file
    // Writes the earlier entry's file at the path; null: there is none.
    std::function<void(const std::string&)> make;
    // After the path and a line break, why it cannot be shown; "": it is shown.
    std::string refusal;
  };
  const auto recording = [](int frames) {
    return [frames](const std::string& path) {
      Make_Recording(Marathon_Recording_Plan(frames)).Write(path);
    };
  };
  const auto text = [](const std::string& path) {
    Write_Bytes(path, std::string(200, 'x') + "\r\nnot a recording\r\n");
  };
  const std::vector<Case> cases{
      {"an ordinary recording", "Now.qv3", "Earlier.qv3", recording(10), ""},
      {"a recording renamed .qv1", "Now.qv3", "Earlier.qv1", recording(10), ""},
      {"the recording on screen renamed .qv1", "Now.qv1", "Earlier.qv3", recording(10), ""},
      {"a text file named .qv1", "Now.qv3", "Earlier.qv1", text, "Not a valid zevarine file!"},
      {"a text file, the recording on screen renamed .qv1", "Now.qv1", "Earlier.qv3", text,
       "Not a valid zevarine file!"},
      {"a recording without frames", "Now.qv3", "Earlier.qv3", recording(0),
       "No video frames in this file!"},
      {"a file no longer there", "Now.qv3", "Earlier.qv1", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fake_Clock clock;
    clock.Set_Tick(100000);
    const std::string earlier = folder_ / c.earlier;
    if (c.make) c.make(earlier);
    const std::string earlier_bytes = c.make ? Read_File(earlier) : std::string();
    Write_Temp_File("<competitor nbr=\"7\"><elapsed_time>1</elapsed_time><video_file>" + earlier +
                    "</video_file><video_frame>0005</video_frame></competitor>");
    const std::string now =
        Open_Marathon("Loaded existing Marathon results file\r\n1 Competitor entries", c.on_screen);
    ASSERT_EQ(g_Video_File->File_name(), now);
    Show_Field(3);
    const std::vector<std::string> entries = Entries();

    On_Dialog([&](frm_dualentry& dialog) {
      const bool shown = c.make && c.refusal.empty();
      if (!c.make) {
        dialogs.Expect_Message("The recording " + earlier + " is not there; " + now +
                               " stays on screen");
      } else if (!shown) {
        dialogs.Expect_Message(earlier + "\r\n" + c.refusal);
      }
      Click(dialog, "Command_show_old");
      dialogs.Verify();
      EXPECT_EQ(g_Video_File->File_name(), shown ? earlier : now);
      EXPECT_TRUE(g_Video_File->File_open());
      EXPECT_EQ(window->Slider_value(), shown ? 5 : 3);
      EXPECT_EQ(window->Slider_max(), shown ? 20 : 12);
      EXPECT_EQ(window->Text("Lbl_frameno"), shown ? "0005" : "0003");
      // The view buttons follow what is on screen: a refusal leaves them as before the click.
      EXPECT_EQ(dialog.findChild<QPushButton*>("Command_show_old")->isEnabled(), !shown);
      EXPECT_EQ(dialog.findChild<QPushButton*>("Command_show_current")->isEnabled(), shown);
      Click(dialog, "CancelButton");
    });
    Set_Time("7");
    EXPECT_EQ(g_Video_File->File_name(), now);
    EXPECT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(window->Slider_value(), 3);
    EXPECT_EQ(window->Slider_max(), 12);
    EXPECT_EQ(Entries(), entries);
    if (c.make) {
      EXPECT_TRUE(Read_File(earlier) == earlier_bytes);
    }
    for (const Error_Report& e : errors) {
      ADD_FAILURE() << "error report " << e.number << " " << e.description << " in " << e.procedure;
    }

    g_Ending = true;
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
    g_Video_File->Close_File();
    errors.clear();
    for (const fs::path& gone :
         {fs::path(folder_ / "ZevarineMarathon_Temp.xml"), fs::path(earlier), fs::path(now)}) {
      fs::remove(gone);
    }
  }
}

TEST_F(SetTime, ClosingMovesTheFileToItsStampedNameAndNeverOverAnother) {
  Fake_Clock clock;
  clock.Set_Now(2017, 6, 20, 17, 30, 5);
  Open_Marathon();
  Frm_Zevarine_Marathon_settime& settime = Settime();
  Set_Time("12");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  dialogs.Expect_Message("The result file is now closed");
  QTest::mouseClick(settime.findChild<QPushButton*>("Command_close"), Qt::LeftButton);
  const fs::path closed = folder_ / "MarathonResults170620173005 .xml";
  ASSERT_TRUE(fs::exists(closed));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(closed.c_str()));
  EXPECT_STREQ(
      doc.find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "lastfile"; })
          .child_value(),
      "true");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "0 entries");
  Class_Zevarine_result_XML fresh;
  ASSERT_TRUE(fresh.Load_Existing_XML(settime.Temp_Result_File()));
  EXPECT_EQ(fresh.Count_Competitor_Nodes(), 0);

  // A second close in the same second finds its name taken: the entries stay.
  clock.Advance(2000);
  clock.Set_Now(2017, 6, 20, 17, 30, 5);
  Set_Time("13");
  const std::string before = Read_File(settime.Temp_Result_File());
  const std::string closed_before = Read_File(closed);
  dialogs.Expect_Message_Containing("could not be closed");
  QTest::mouseClick(settime.findChild<QPushButton*>("Command_close"), Qt::LeftButton);
  EXPECT_TRUE(Read_File(settime.Temp_Result_File()) == before);
  EXPECT_TRUE(Read_File(closed) == closed_before);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
}

TEST_F(SetTime, ADamagedTemporaryFileIsSetAside) {
  const fs::path temp = folder_ / "ZevarineMarathon_Temp.xml";
  Write_Bytes(temp, "<race><heats>");
  dialogs.Expect_Message_Containing("could not be read; it is kept as");
  dialogs.Expect_Message("Created a new Marathon result file");
  Settime();
  int aside = 0;
  for (const auto& item : fs::directory_iterator(folder_.path())) {
    const std::string name = item.path().filename().string();
    if (name.rfind("ZevarineMarathon_Temp.xml.unreadable-", 0) == 0) {
      ++aside;
      EXPECT_EQ(Read_File(item.path()), "<race><heats>");
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "0 entries");
}

TEST_F(SetTime, NoCompetitorIsRefusedWithoutStartingTheGuard) {
  Fake_Clock clock;
  Open_Marathon();
  dialogs.Expect_Message("No competitor entered!");
  Set_Time("  ");
  Set_Time("5");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
}

// "Set time" with no recording open says so and stores nothing; a later one, with a recording,
// is taken. An entry that lacks its recording (as such a click once left) takes the next time of
// that competitor in its place; one whose field does not read is a duplicate like any other.
TEST_F(SetTime, AnEntryNeedsARecording) {
  struct Case {
    const char* what;
    std::string seeded;  // competitor 9's entry in the temporary file, before the program starts
    bool duplicate;
  };
  const std::vector<Case> cases{
      {"nothing", "", false},
      {"an entry with no recording nor field", "<competitor nbr=\"9\"><elapsed_time/></competitor>",
       false},
      {"an entry with an empty recording",
       "<competitor nbr=\"9\"><elapsed_time>1</elapsed_time><video_file/><video_frame>0004"
       "</video_frame></competitor>",
       false},
      {"an entry whose field does not read",
       "<competitor nbr=\"9\"><elapsed_time>1</elapsed_time><video_file>old.qv3</video_file>"
       "<video_frame>abc</video_frame></competitor>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fake_Clock clock;
    clock.Set_Tick(100000);
    if (!c.seeded.empty()) Write_Temp_File(c.seeded);
    const std::string path = Open_Marathon(
        c.seeded.empty() ? "Created a new Marathon result file"
                         : "Loaded existing Marathon results file\r\n1 Competitor entries");
    Show_Field(3);
    const std::vector<std::string> before = Entries();

    window->item_close_Click();
    ASSERT_FALSE(g_Video_File->File_open());
    ASSERT_TRUE(Settime().isVisible());
    dialogs.Expect_Message("No file open!");
    Set_Time("9");
    dialogs.Verify();
    EXPECT_EQ(Entries(), before);

    // The refusal did not start the two seconds: the next click, with the recording, counts.
    window->Handle_Open_File(path);
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    Show_Field(5);
    if (c.duplicate) {
      On_Dialog([this](frm_dualentry& dialog) {
        dialogs.Expect_Message("New result saved");
        Click(dialog, "Override");
      });
    }
    Set_Time("9");
    EXPECT_EQ(Entries(), std::vector<std::string>{"9 " + path + " 0005"});
    EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
    EXPECT_TRUE(errors.empty());

    g_Ending = true;
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
    g_Video_File->Close_File();
    fs::remove(folder_ / "ZevarineMarathon_Temp.xml");
  }
}

// An override whose save fails (the temporary file write-protected) says so plainly, never
// "New result saved", and the earlier entry stays, in the file and in the window; a new entry
// whose save fails is not kept either. Once the file can be written, both go through.
TEST_F(SetTime, ASaveThatFailsNeverSaysSaved) {
  Fake_Clock clock;
  clock.Set_Tick(100000);
  const std::string path = Open_Marathon();
  const fs::path temp = folder_ / "ZevarineMarathon_Temp.xml";
  Show_Field(3);
  Set_Time("7");
  ASSERT_EQ(Entries(), std::vector<std::string>{"7 " + path + " 0003"});

  fs::permissions(temp, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string bytes = Read_File(temp);
  Show_Field(7);
  clock.Advance(2000);
  On_Dialog([this](frm_dualentry& dialog) {
    dialogs.Expect_Message_Containing("Override failed!");
    Click(dialog, "Override");
  });
  Set_Time("7");
  dialogs.Verify();
  clock.Advance(2000);
  dialogs.Expect_Message_Containing("could not be saved");
  Set_Time("8");
  dialogs.Verify();
  EXPECT_TRUE(Read_File(temp) == bytes);
  EXPECT_EQ(Label("Label_num_competitors")->text(), "1 entries");
  EXPECT_TRUE(errors.empty());

  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write);
  clock.Advance(2000);
  On_Dialog([this](frm_dualentry& dialog) {
    // The window still holds the earlier entry's field.
    Click(dialog, "Command_show_old");
    EXPECT_EQ(window->Slider_value(), 3);
    dialogs.Expect_Message("New result saved");
    Click(dialog, "Override");
  });
  Set_Time("7");
  clock.Advance(2000);
  Set_Time("8");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"7 " + path + " 0007", "8 " + path + " 0007"}));
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");
  EXPECT_TRUE(errors.empty());
}

// A temporary file that is XML but not a race result is refused at loading, as one that does
// not read: set aside under a name of its own, named in the message, and a new file started, in
// which times are taken and which closes.
TEST_F(SetTime, ATemporaryFileThatIsNoRaceResultIsSetAside) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;
  };
  const std::vector<Case> cases{
      {"an empty race", "<race/>", " is not a race result"},
      {"another document", "<?xml version=\"1.0\"?><a/>", " is not a race result"},
      {"a race without results", "<race><raceinfo><lastfile/></raceinfo><heats/></race>",
       " is not a race result"},
      {"a cut file", "<race><heats>", " could not be read"},
  };
  Fake_Clock clock;
  clock.Set_Tick(100000);
  const std::string path = Open_Marathon();
  const fs::path temp = folder_ / "ZevarineMarathon_Temp.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unload_Window(&Settime());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& item : fs::directory_iterator(folder_.path())) {
      if (item.path().filename().string().rfind("ZevarineMarathon_Temp", 0) == 0 ||
          item.path().filename().string().rfind("MarathonResults", 0) == 0) {
        fs::remove(item.path());
      }
    }
    Write_Bytes(temp, c.bytes);
    dialogs.Expect_Message_Containing("The Marathon result file " + temp.string() + c.why +
                                      "; it is kept as " + temp.string() + ".unreadable-");
    dialogs.Expect_Message("Created a new Marathon result file");
    Settime();
    dialogs.Verify();
    int aside = 0;
    for (const auto& item : fs::directory_iterator(folder_.path())) {
      if (item.path().filename().string().rfind("ZevarineMarathon_Temp.xml.unreadable-", 0) == 0) {
        ++aside;
        EXPECT_EQ(Read_File(item.path()), c.bytes);
      }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Label("Label_num_competitors")->text(), "0 entries");

    clock.Advance(2000);
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    Show_Field(3);
    Set_Time("4");
    EXPECT_EQ(Entries(), std::vector<std::string>{"4 " + path + " 0003"});
    dialogs.Expect_Message("The result file is now closed");
    QTest::mouseClick(Settime().findChild<QPushButton*>("Command_close"), Qt::LeftButton);
    dialogs.Verify();
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    EXPECT_TRUE(errors.empty());
  }
}

// A temporary file continued after a restart is written as one never interrupted: the same
// bytes, declaration, comment and line breaks included, as two times taken in one run. Empty
// texts too: with no heat chosen the entries have no elapsed time, and a recording that names no
// capture computer leaves the capture host empty.
struct Resumed_Case {
  const char* name;
  bool heat_chosen;
  std::string capture_computer;
};

void PrintTo(const Resumed_Case& c, std::ostream* os) { *os << c.name; }

class SetTimeResumed : public SetTime, public ::testing::WithParamInterface<Resumed_Case> {};

TEST_P(SetTimeResumed, AResumedTemporaryFileKeepsTheFormOfANewOne) {
  const Resumed_Case& c = GetParam();
  Fake_Clock clock;
  clock.Set_Tick(100000);
  clock.Set_Now(2017, 6, 20, 17, 30, 5);
  Write_Plan();
  Load_Shown();
  Recording_Plan plan = Marathon_Recording_Plan();
  plan.header.comp_name = c.capture_computer;
  const std::string path = folder_ / "Marathon_Heat1_.qv3";
  Make_Recording(plan).Write(path);
  auto choose_heat = [&] {
    if (c.heat_chosen) {
      QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    }
  };
  dialogs.Expect_Message("Created a new Marathon result file");
  window->Handle_Open_File(path);
  choose_heat();
  const fs::path temp = folder_ / "ZevarineMarathon_Temp.xml";
  Show_Field(3);
  Set_Time("7");
  clock.Advance(2000);
  Set_Time("8");
  const std::string straight = Read_File(temp);
  ASSERT_EQ(straight.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<race><raceinfo>\r\n", 0),
            0u);
  ASSERT_NE(straight.find("</race>\r\n<!--XML file containg Zevarine result data for marathon "
                          "race. Produced by : "),
            std::string::npos);
  ASSERT_EQ(straight.substr(straight.size() - 5), "-->\r\n");
  ASSERT_NE(straight.find("<capturehost>" + c.capture_computer + "</capturehost>"),
            std::string::npos);
  ASSERT_EQ(straight.find("<elapsed_time></elapsed_time>") == std::string::npos, c.heat_chosen);

  // The same two times again, with a restart between them.
  auto restart = [&](const std::string& said) {
    Unload_Window(&Settime());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.Expect_Message(said);
    Settime();
    dialogs.Verify();
    choose_heat();
    Show_Field(3);
    clock.Advance(2000);
  };
  fs::remove(temp);
  clock.Set_Now(2017, 6, 20, 17, 30, 5);
  restart("Created a new Marathon result file");
  Set_Time("7");
  restart("Loaded existing Marathon results file\r\n1 Competitor entries");
  Set_Time("8");
  EXPECT_EQ(Label("Label_num_competitors")->text(), "2 entries");
  EXPECT_EQ(Read_File(temp), straight);
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SetTimeResumed,
                         ::testing::Values(Resumed_Case{"HeatChosen", true, "FINISH-PC"},
                                           Resumed_Case{"NoHeatNoCaptureComputer", false, ""}),
                         [](const ::testing::TestParamInfo<Resumed_Case>& info) {
                           return info.param.name;
                         });

// The heat time and the elapsed time belong to the recording on screen: they go when it is
// closed, and when another is opened in its place, marathon or not.
TEST_F(SetTime, TheFieldTimesGoWithTheirRecording) {
  const std::string marathon = Open_Marathon();
  Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 4;
  const std::string sprint = folder_ / "Heat_7.qv3";
  Make_Recording(plan).Write(sprint);
  auto field_times = [this] {
    return Label("Label_heattime")->text().toStdString() + "|" +
           Label("Label_elapsed")->text().toStdString();
  };
  const std::string shown =
      Display_Mill_Time(Start_1430 + 65040, false) + "|" + Display_Mill_Time(65040, false);

  Show_Field(3);
  ASSERT_EQ(field_times(), shown);
  window->item_close_Click();
  EXPECT_EQ(field_times(), "|");
  EXPECT_EQ(Label("Lbl_heatID")->text(), "M1");

  window->Handle_Open_File(marathon);
  Show_Field(3);
  ASSERT_EQ(field_times(), shown);
  window->Handle_Open_File(sprint);
  ASSERT_EQ(g_Video_File->File_name(), sprint);
  Show_Field(2);
  EXPECT_EQ(field_times(), "|");
  EXPECT_TRUE(errors.empty());
}

// A field that gives no time shows none in the set-time window either (the time of the field
// before would read as its own), and "Set time" there stores nothing: a damaged field, one past
// the end of a recording cut short, and a slot never written (capture time 0). A field that
// gives a time shows it again and is taken as ever.
TEST_F(SetTime, AFieldThatGivesNoTimeShowsNoneAndTakesNone) {
  struct Case {
    const char* name;
    std::function<void(Recording_Builder&)> damage;
    const char* opening;  // what the opening says, after the path; nullptr: nothing
    const char* refusal;  // the start of what "Set time" on field 0005 says
  };
  const Case cases[] = {
      {"overflowing event counter",
       [](Recording_Builder& rec) {
         // Frame 3 on: the event count x 40 passes 32 bits.
         for (size_t k = 2; k < rec.frame_slots.size(); ++k) {
           rec.frame_slots[k].event_counter = 53687092 + static_cast<int32_t>(k);
         }
       },
       nullptr, "Field 0005 is damaged"},
      {"cut after frame 2",
       [](Recording_Builder& rec) { rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(3)); },
       "The recording ends after field 0004", "Field 0005 lies past the end of the recording"},
      {"slot 3 captured at 0",
       [](Recording_Builder& rec) {
         rec.frame_slots[2].capture_time = 0;
         rec.frame_slots[2].local_time = 0;
       },
       nullptr, "Field 0005 is damaged"},
  };
  Fake_Clock clock;
  clock.Set_Tick(100000);
  Write_Plan();
  Load_Shown();
  auto field_times = [this] {
    return Label("Label_heattime")->text().toStdString() + "|" +
           Label("Label_elapsed")->text().toStdString();
  };
  const std::string field_2 =
      Display_Mill_Time(Start_1430 + 65020, false) + "|" + Display_Mill_Time(65020, false);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording_Builder rec = Make_Recording(Marathon_Recording_Plan());
    c.damage(rec);
    const std::string path = folder_ / ("Marathon_Heat1_" + std::to_string(++n) + ".qv3");
    rec.Write(path);
    if (n == 1) dialogs.Expect_Message("Created a new Marathon result file");
    if (c.opening) dialogs.Expect_Message_Containing(path + "\r\n" + c.opening);
    window->Handle_Open_File(path);
    dialogs.Verify();
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
    Show_Field(2);
    ASSERT_EQ(field_times(), field_2);
    Show_Field(5);
    EXPECT_EQ(field_times(), "|");
    EXPECT_EQ(window->Text("lbl_elapsed_time"), "");
    dialogs.Expect_Message_Containing(c.refusal);
    Set_Time(std::to_string(n).c_str());
    dialogs.Verify();
    EXPECT_EQ(Entries().size(), static_cast<size_t>(n - 1));
    Show_Field(2);
    EXPECT_EQ(field_times(), field_2);
    Set_Time(std::to_string(n).c_str());
    ASSERT_EQ(Entries().size(), static_cast<size_t>(n));
    EXPECT_EQ(Entries().back(), std::to_string(n) + " " + path + " 0002");
    clock.Advance(2000);
  }
  EXPECT_TRUE(errors.empty());
}

// A lane key on a marathon recording stores its own lane's result only: the results stored
// before (a time, a did-not-start) stay, also after the recording was closed and opened again.
TEST_F(SetTime, ALaneKeyKeepsTheOtherLanesResults) {
  const std::string path = Open_Marathon();
  auto* slider = window->findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  const auto stored = [&path](int16_t lane) {
    return Lane_Record_In_File(path, lane).value_or(LaneResult{});
  };
  Show_Field(3);
  QTest::keyClick(slider, Qt::Key_3);
  Attach_Time(5, Time_DNS, false);  // the lane popup's "Did not start"
  const LaneResult lane_3 = stored(3);
  ASSERT_EQ(lane_3.GoalField, 3);
  ASSERT_EQ(stored(5).Time, Time_DNS);

  window->item_close_Click();
  window->Handle_Open_File(path);
  Show_Field(6);
  QTest::keyClick(slider, Qt::Key_4);
  EXPECT_EQ(stored(4).GoalField, 6);
  EXPECT_EQ(stored(3).Time, lane_3.Time);
  EXPECT_EQ(stored(3).GoalField, 3);
  EXPECT_EQ(stored(5).Time, Time_DNS);
  // What the file holds is asked about, too.
  dialogs.Expect_Message("Override existing result?", vbCancel);
  QTest::keyClick(slider, Qt::Key_3);
  dialogs.Verify();
  EXPECT_EQ(stored(3).GoalField, 3);
  EXPECT_TRUE(errors.empty());
}

// A lane timed on a late field is one the recording keeps: a long marathon recording (10,000
// frames, 20,000 fields) timed on its last field opens again with no word, and a lane key then
// stores beside that lane's record, which stays as it was.
TEST_F(SetTime, ALongRecordingTimedOnItsLastFieldOpensAgain) {
  Write_Plan();
  Load_Shown();
  Recording_Plan plan = Marathon_Recording_Plan(10000);
  plan.width = 16;  // small raw frames: 4 MB
  plan.height = 8;
  plan.jpeg = false;
  const std::string path = folder_ / "Marathon_Heat1_long.qv3";
  Make_Recording(plan).Write(path);
  dialogs.Expect_Message("Created a new Marathon result file");
  window->Handle_Open_File(path);
  QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(1), Qt::LeftButton);
  auto* slider = window->findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(window->Slider_max(), 20000);
  Show_Field(20000);
  QTest::keyClick(slider, Qt::Key_8);
  ASSERT_EQ(Lane_Record_In_File(path, 8).value_or(LaneResult{}).GoalField, 20000);
  const int32_t time = Lane_Record_In_File(path, 8).value_or(LaneResult{}).Time;
  window->item_close_Click();

  window->Handle_Open_File(path);
  dialogs.Verify();
  ASSERT_TRUE(g_Video_File->File_open());
  ASSERT_TRUE(g_Marathon_File);
  Show_Field(3);
  QTest::keyClick(slider, Qt::Key_4);
  EXPECT_EQ(Lane_Record_In_File(path, 4).value_or(LaneResult{}).GoalField, 3);
  const LaneResult kept = Lane_Record_In_File(path, 8).value_or(LaneResult{});
  EXPECT_EQ(kept.GoalField, 20000);
  EXPECT_EQ(kept.Time, time);
  EXPECT_TRUE(errors.empty()) << errors[0].description;
}

// A lane key over lane records that cannot be read writes nothing. The recording opened again
// has loaded none of its results (a marathon recording ranks nothing), so a write from a load that
// stopped at the unreadable lane would store no time for every lane after it.
TEST_F(SetTime, ALaneKeyOverRecordsThatCannotBeReadWritesNothing) {
  const std::string path = Open_Marathon();
  auto* slider = window->findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  Show_Field(3);
  QTest::keyClick(slider, Qt::Key_3);
  Show_Field(4);
  QTest::keyClick(slider, Qt::Key_8);
  ASSERT_EQ(Lane_Record_In_File(path, 8).value_or(LaneResult{}).GoalField, 4);
  window->item_close_Click();
  window->Handle_Open_File(path);
  ASSERT_TRUE(g_Marathon_File);
  // Damaged in memory after the opening checked it, as a fault elsewhere would leave it.
  g_Video_File->Heat_Goalfield(1, 6, 40000);
  const std::string bytes = Read_File(path);
  dialogs.Expect_Message(path +
                         "\r\nThe finish field of lane 6 (goal_field) is out of range!\r\nThe "
                         "results this recording holds cannot be read, so nothing was stored for "
                         "lane 4.");
  Show_Field(6);
  QTest::keyClick(slider, Qt::Key_4);
  dialogs.Verify();
  EXPECT_TRUE(Read_File(path) == bytes);
  EXPECT_EQ(Lane_Record_In_File(path, 8).value_or(LaneResult{}).GoalField, 4);
  EXPECT_TRUE(errors.empty());
}

// The set-time window rides on the main window; at Exit it is still shown when it closes, and
// its place is kept for the next start.
TEST_F(SetTime, ExitKeepsTheSetTimeWindowsPlace) {
  Open_Marathon();
  Frm_Zevarine_Marathon_settime& settime = Settime();
  ASSERT_TRUE(settime.isVisible());
  settime.move(240, 180);
  const QPoint at = settime.pos();
  Exit_Through(window->findChild<QAction*>(QStringLiteral("item_exit")));
  EXPECT_EQ(Read_Ini("windowpos", "Frm_Zevarine_Marathon_settime", g_Ini_File),
            std::to_string(at.x() * 15) + "," + std::to_string(at.y() * 15) + ",0,0");
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
