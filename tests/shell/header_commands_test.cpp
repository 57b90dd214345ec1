// The commands that change the open recording's header facts, and the program's own event
// name: what a fresh handler reads back from the file, and files left byte for byte as they
// were where a command must not write.
#include <sys/stat.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "header/cls_xml_header.h"
#include "results/export_globals.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/lane_result.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class HeaderCommands : public Shell_Test {
 protected:
  std::string Make(const std::string& name,
                   const std::function<void(std::string&)>& edit_header = {}) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 4;
    plan.header.num_lanes = "6";
    Recording_Builder rec = Make_Recording(plan);
    if (edit_header) edit_header(rec.xml);
    const std::string path = folder_ / name;
    rec.Write(path);
    return path;
  }
};

struct Read_Back {
  std::string event_name, heat_id;
  int16_t lanes;
  int32_t local_start, pc_start;
};

Read_Back Read_Fresh(const std::string& path) {
  cls_VideoFile_handler reader;
  reader.File_name(path);
  reader.Open_RGB_File();
  EXPECT_TRUE(reader.File_open()) << path;
  Read_Back back{reader.Event_name(), reader.heat_id(1), reader.Lane_count(),
                 reader.Start_local_Mill_Time(1), reader.Start_PC_Mill_time(1)};
  reader.Close_File();
  return back;
}

TEST_F(HeaderCommands, EachCommandStoresItsValueAndRefusalsLeaveTheFileAsItWas) {
  Frm_kanot_2& w = Load_Shown();
  enum class Setup { Open, Nothing_Open, Read_Only };
  struct Case {
    const char* name;
    const char* item;
    Setup setup;
    std::function<void(Scripted_Dialogs&)> answer;
    // What the file holds afterwards; nothing: byte for byte what it held before.
    std::function<void(const Read_Back&)> check;
  };
  const Case cases[] = {
      {"heat id", "item_set_heat_id", Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Give Heat ID!", "12B"); },
       [](const Read_Back& b) { EXPECT_EQ(b.heat_id, "12B"); }},
      {"lanes", "item_set_lanenums", Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Lane numbers", "8"); },
       [](const Read_Back& b) { EXPECT_EQ(b.lanes, 8); }},
      {"local start", "itemLocalheatstart", Setup::Open,
       [](Scripted_Dialogs& d) {
         d.Expect_Message("Replace the local heat start 10:00:00 with 10:46:33?", vbOK);
       },
       [](const Read_Back& b) {
         EXPECT_EQ(b.local_start, 38793000);
         EXPECT_EQ(b.pc_start, 1000000);
       }},
      {"set event", "item_set_event", Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Event", "Spring regatta \u00E5"); },
       [](const Read_Back& b) { EXPECT_EQ(b.event_name, "Spring regatta \u00E5"); }},
      {"set event name", "item_set_event_name", Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Event name?", ""); },
       [](const Read_Back& b) { EXPECT_EQ(b.event_name, ""); }},
      {"update event name", "item_update_event", Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Give event name", "Autumn cup"); },
       [](const Read_Back& b) { EXPECT_EQ(b.event_name, "Autumn cup"); }},
      {"cancel",
       "item_set_event",
       Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Input("Event", std::nullopt); },
       {}},
      {"cancel local start",
       "itemLocalheatstart",
       Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Message_Containing("Replace the local", vbCancel); },
       {}},
      {"nothing open",
       "item_set_heat_id",
       Setup::Nothing_Open,
       [](Scripted_Dialogs& d) { d.Expect_Message("No file open!"); },
       {}},
      {"read-only",
       "item_set_lanenums",
       Setup::Read_Only,
       [](Scripted_Dialogs& d) { d.Expect_Message("File is read-only!"); },
       {}},
      {"lanes abc",
       "item_set_lanenums",
       Setup::Open,
       [](Scripted_Dialogs& d) {
         d.Expect_Input("Lane numbers", "abc");
         d.Expect_Message_Containing("whole number from 1 to 16");
       },
       {}},
      {"lanes 0",
       "item_set_lanenums",
       Setup::Open,
       [](Scripted_Dialogs& d) {
         d.Expect_Input("Lane numbers", "0");
         d.Expect_Message_Containing("whole number from 1 to 16");
       },
       {}},
      {"lanes 17",
       "item_set_lanenums",
       Setup::Open,
       [](Scripted_Dialogs& d) {
         d.Expect_Input("Lane numbers", "17");
         d.Expect_Message_Containing("whole number from 1 to 16");
       },
       {}},
      {"heat start without a legacy start",
       "item_heat_start",
       Setup::Open,
       [](Scripted_Dialogs& d) { d.Expect_Message_Containing("no earlier heat start"); },
       {}},
      {"outside the code page",
       "item_set_event",
       Setup::Open,
       [](Scripted_Dialogs& d) {
         d.Expect_Input("Event", "\u0141\u00F3d\u017A");
         d.Expect_Message_Containing("cannot hold");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(std::string(c.name) + ".qv3");
    if (c.setup == Setup::Read_Only) fs::permissions(path, fs::perms::owner_read);
    w.item_close_Click();
    if (c.setup != Setup::Nothing_Open) {
      w.Handle_Open_File(path);
      ASSERT_TRUE(g_Video_File->File_open());
    }
    const std::string before = Read_Bytes(path);
    errors.clear();
    c.answer(dialogs);
    w.Menu_Click(c.item);
    dialogs.Reset();
    EXPECT_TRUE(errors.empty());
    if (c.check) {
      c.check(Read_Fresh(path));
    } else {
      EXPECT_TRUE(Read_Bytes(path) == before);
    }
  }
  errors.clear();
}

TEST_F(HeaderCommands, ARefusedEventNameLeavesTheNextResultStorable) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("Heat2.qv3");
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  const std::string before = Read_Bytes(path);
  dialogs.Expect_Input("Event", std::string(40000, 'x'));
  dialogs.Expect_Message_Containing("40000 characters long");
  w.Menu_Click("item_set_event");
  EXPECT_TRUE(Read_Bytes(path) == before);
  EXPECT_TRUE(errors.empty());

  w.Set_slider_value(5);
  Slider_play_Scroll();
  Slider_play_KeyDown('3', 0);
  const std::optional<LaneResult> stored = Lane_Record_In_File(path, 3);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->GoalField, 5);
  EXPECT_GT(stored->Time, 0);
  EXPECT_LT(stored->Time, Time_None);
  EXPECT_EQ(Read_Fresh(path).event_name, "Test regatta");
  EXPECT_TRUE(errors.empty());
}

// Input the header or the file system cannot take, and a header without the record a command
// sets: each is told in a plain message with the limit, before anything is written, and the
// file stays byte for byte as it was.
TEST_F(HeaderCommands, TooLongOrMissingGetsAPlainMessageBeforeAnythingIsWritten) {
  Frm_kanot_2& w = Load_Shown();
  struct Case {
    const char* name;
    const char* item;
    bool without_heat_record_1;
    std::optional<std::string> answer;  // the question's prompt is asked only with an answer
    const char* prompt;
    std::string message;
  };
  const std::string long_name(296, 'x');
  const Case cases[] = {
      {"event name of 40000", "item_set_event", false, std::string(40000, 'e'), "Event",
       "The event name is 40000 characters long; in this recording's header it can be at most "},
      {"heat id of 40000", "item_set_heat_id", false, std::string(40000, 'h'), "Give Heat ID!",
       "The heat ID is 40000 characters long; in this recording's header it can be at most "},
      {"file name of 300", "item_rename_file", false, long_name, "New filename?",
       "The new file name is 300 characters long; a file name can be at most 255 characters "
       "long. Nothing was renamed."},
      {"no heat record 1: heat id", "item_set_heat_id", true, std::nullopt, "",
       "The header of this recording has no heat ID of heat 1, so it cannot be set. Nothing was "
       "changed."},
      {"no heat record 1: local start", "itemLocalheatstart", true, std::nullopt, "",
       "The header of this recording has no local heat start of heat 1"},
      {"no heat record 1: heat start", "item_heat_start", true, std::nullopt, "",
       "The header of this recording has no heat start of heat 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Make(std::string("Heat") + c.item + ".qv3");
    w.Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());
    // A recording without heat record 1 is refused at opening; the command meets such a header
    // only as the open header document.
    if (c.without_heat_record_1) {
      Cls_XML_header& header = g_Video_File->Header();
      std::string xml = header.XML_string();
      const std::string record = "<heat_record id=\"1\">";
      const size_t at = xml.find(record);
      ASSERT_NE(at, std::string::npos);
      xml.replace(at, record.size(), "<heat_record id=\"7\">");
      header.XML_string(xml);
    }
    const std::string before = Read_Bytes(path);
    errors.clear();
    if (c.answer) dialogs.Expect_Input(c.prompt, *c.answer);
    dialogs.Expect_Message_Containing(c.message);
    w.Menu_Click(c.item);
    dialogs.Verify();
    dialogs.Reset();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Read_Bytes(path) == before);
    EXPECT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(g_Video_File->File_name(), path);
  }
}

// A local start written elsewhere that is not a number is asked about and replaced like any other.
TEST_F(HeaderCommands, ALocalStartThatIsNoNumberIsReplacedAfterAsking) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("HeatAbc.qv3", [](std::string& xml) {
    const size_t open = xml.find("<start_local_mill>");
    ASSERT_NE(open, std::string::npos);
    const size_t from = open + std::string("<start_local_mill>").size();
    xml.replace(from, xml.find("</start_local_mill>", from) - from, "abc");
  });
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  errors.clear();
  dialogs.Expect_Message("Replace the local heat start (not a time) with 10:46:33?", vbOK);
  w.Menu_Click("itemLocalheatstart");
  dialogs.Verify();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Read_Fresh(path).local_start, 38793000);
}

TEST_F(HeaderCommands, GiveEventNameKeepsTheNameAndCancelKeepsTheOldOne) {
  Frm_kanot_2& w = Load_Shown();
  // The item stays hidden: nothing in the program offers it.
  EXPECT_FALSE(w.Item("item_ange_match")->isVisible());
  g_Event_Name = "Old name";
  dialogs.Expect_Input("Enter event name!", "Spring regatta");
  w.Menu_Click("item_ange_match");
  EXPECT_EQ(dialogs.Prompts().back().title, "Zevarine event name");
  EXPECT_EQ(dialogs.Prompts().back().default_text, "Old name");
  EXPECT_EQ(g_Event_Name, "Spring regatta");
  EXPECT_EQ(Read_Ini("Canoe", "event_name", g_Ini_File), "Spring regatta");
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");

  dialogs.Expect_Input("Enter event name!", std::nullopt);
  w.Menu_Click("item_ange_match");
  EXPECT_EQ(g_Event_Name, "Spring regatta");
  EXPECT_EQ(Read_Ini("Canoe", "event_name", g_Ini_File), "Spring regatta");

  dialogs.Expect_Input("Enter event name!", "");
  w.Menu_Click("item_ange_match");
  EXPECT_EQ(g_Event_Name, "");
  g_Event_Name.clear();
}

// What a window shows in one of its labels.
std::string Label_Text(const QWidget& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
  EXPECT_NE(label, nullptr) << name;
  return label ? label->text().toStdString() : std::string();
}

bool Export_Message_Shown(const Frm_results& results) {
  const auto* frame = results.findChild<QWidget*>(QStringLiteral("Frm_export_mess"));
  return frame && frame->isVisibleTo(&results);
}

// The first line of a CSV export, split at ";".
std::vector<std::string> First_Csv_Line(const fs::path& file) {
  const std::string bytes = Read_Bytes(file);
  std::vector<std::string> fields;
  std::stringstream line(bytes.substr(0, bytes.find("\r\n")));
  for (std::string field; std::getline(line, field, ';');) fields.push_back(field);
  return fields;
}

// Once a header command has stored its value, every label that shows it, the results
// window's heading and the next export show what the file holds; once the recording is closed,
// nothing shows its heat, and the event label shows the program's event name, which the export
// took from the recording.
TEST_F(HeaderCommands, AStoredValueShowsAtOnceInEveryLabelAndTheNextExport) {
  Frm_kanot_2& w = Load_Shown();
  const fs::path out = folder_.path() / "out";
  fs::create_directories(out);
  g_Export_Folder = out.string();
  const std::string path = Make("Heat3_1.qv3");
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  Frm_results& results = Form<Frm_results>();
  // A time taken, so that the heat has a row to export.
  w.Set_slider_value(3);
  Slider_play_Scroll();
  Slider_play_KeyDown('2', 0);
  EXPECT_EQ(Label_Text(results, "lbl_event_name"), "Test regatta");

  dialogs.Expect_Input("Event", "Spring regatta");
  w.Menu_Click("item_set_event");
  EXPECT_EQ(Label_Text(results, "lbl_event_name"), "Spring regatta");

  dialogs.Expect_Input("Give Heat ID!", "12B");
  w.Menu_Click("item_set_heat_id");
  EXPECT_EQ(w.Text("Label_heatID"), "12B");
  EXPECT_EQ(Label_Text(results, "Lbl_heat"), "12B");
  EXPECT_EQ(Label_Text(results, "lbl_event_name"), "Spring regatta");

  dialogs.Expect_Message("Replace the local heat start 10:00:00 with 10:46:33?", vbOK);
  w.Menu_Click("itemLocalheatstart");
  EXPECT_EQ(w.Text("Label_start_time"), " 10:46:33");
  EXPECT_EQ(results.orig_Start_Local_Time(), 38793000);
  dialogs.Verify();

  results.findChild<QRadioButton*>(QStringLiteral("Opt_exp_format_1"))->click();
  results.findChild<QPushButton*>(QStringLiteral("Cmd_export"))->click();
  const fs::path csv = out / "ZQ_Result_Heat12B.csv";
  ASSERT_TRUE(fs::exists(csv));
  EXPECT_FALSE(fs::exists(out / "ZQ_Result_Heat.csv"));
  const std::vector<std::string> first = First_Csv_Line(csv);
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0], "Spring regatta");
  EXPECT_EQ(first[1], "12B");
  EXPECT_EQ(first[3], "10:46:33");
  EXPECT_TRUE(Export_Message_Shown(results));

  EXPECT_EQ(g_Event_Name, "Spring regatta");

  // Closed: no label shows the closed recording's heat, nor its export; the event label shows
  // the program's event name.
  w.Menu_Click("item_close");
  EXPECT_EQ(Label_Text(results, "lbl_event_name"), g_Event_Name);
  EXPECT_EQ(Label_Text(results, "lbl_event_name"), "Spring regatta");
  EXPECT_EQ(Label_Text(results, "Lbl_heat"), "");
  EXPECT_EQ(w.Text("Label_heatID"), "");
  EXPECT_FALSE(Export_Message_Shown(results));
  EXPECT_TRUE(errors.empty());
  g_Event_Name.clear();
}

// The export message names a file of the recording that was open: opening another one takes
// it away, as closing does.
TEST_F(HeaderCommands, TheExportMessageGoesWhenAnotherRecordingIsOpened) {
  Frm_kanot_2& w = Load_Shown();
  const fs::path out = folder_.path() / "out";
  fs::create_directories(out);
  g_Export_Folder = out.string();
  const std::string first = Make("Heat3_1.qv3");
  const std::string second = Make("Heat4_1.qv3");
  w.Handle_Open_File(first);
  ASSERT_TRUE(g_Video_File->File_open());
  Frm_results& results = Form<Frm_results>();
  w.Set_slider_value(3);
  Slider_play_Scroll();
  Slider_play_KeyDown('2', 0);
  results.findChild<QRadioButton*>(QStringLiteral("Opt_exp_format_2"))->click();
  results.findChild<QPushButton*>(QStringLiteral("Cmd_export"))->click();
  ASSERT_TRUE(fs::exists(out / "ZQ_Result_Heat3.xml"));
  EXPECT_TRUE(Export_Message_Shown(results));

  w.Handle_Open_File(second);
  ASSERT_TRUE(g_Video_File->File_open());
  EXPECT_FALSE(Export_Message_Shown(results));
  EXPECT_TRUE(errors.empty());
}

// The longest value a length message names is taken, and one character more is refused with
// the same limit, the file left as it was; the times of the heat still fit after it.
TEST_F(HeaderCommands, TheLimitALengthMessageNamesIsTheLongestValueTaken) {
  Frm_kanot_2& w = Load_Shown();
  struct Case {
    const char* what;
    const char* item;
    const char* prompt;
    std::function<std::string(const Read_Back&)> stored;
  };
  const Case cases[] = {
      {"event name", "item_set_event", "Event", [](const Read_Back& b) { return b.event_name; }},
      {"heat ID", "item_set_heat_id", "Give Heat ID!",
       [](const Read_Back& b) { return b.heat_id; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Make(std::string("Heat_") + c.item + ".qv3");
    w.Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());
    const std::string said = "; in this recording's header it can be at most ";
    dialogs.Expect_Input(c.prompt, std::string(40000, 'a'));
    dialogs.Expect_Message_Containing(said);
    w.Menu_Click(c.item);
    dialogs.Verify();
    const std::string message = dialogs.Messages().back();
    const size_t at = message.find(said);
    ASSERT_NE(at, std::string::npos);
    const size_t limit = std::stoul(message.substr(at + said.size()));
    ASSERT_GT(limit, 20000u);
    dialogs.Reset();

    const std::string before = Read_Bytes(path);
    dialogs.Expect_Input(c.prompt, std::string(limit + 1, 'b'));
    dialogs.Expect_Message("The " + std::string(c.what) + " is " + std::to_string(limit + 1) +
                           " characters long" + said + std::to_string(limit) +
                           " characters long. Nothing was changed.");
    w.Menu_Click(c.item);
    dialogs.Reset();
    EXPECT_TRUE(Read_Bytes(path) == before);

    // Shorter than the limit, but "&" is written as "&amp;": the message says what it takes.
    const std::string ampersands = std::string(limit - 40, 'd') + std::string(20, '&');
    dialogs.Expect_Input(c.prompt, ampersands);
    dialogs.Expect_Message("The " + std::string(c.what) + " is " + std::to_string(limit - 20) +
                           " characters long (" + std::to_string(limit + 60) +
                           " as the header writes it: characters such as & < > take several)" +
                           said + std::to_string(limit) + " characters long. Nothing was changed.");
    w.Menu_Click(c.item);
    dialogs.Reset();
    EXPECT_TRUE(Read_Bytes(path) == before);

    dialogs.Expect_Input(c.prompt, std::string(limit, 'c'));
    w.Menu_Click(c.item);
    dialogs.Verify();
    EXPECT_EQ(dialogs.Messages().size(), 0u);
    dialogs.Reset();
    EXPECT_EQ(c.stored(Read_Fresh(path)), std::string(limit, 'c'));

    // A header filled to the limit still has room for the heat's results.
    w.Set_slider_value(3);
    Slider_play_Scroll();
    for (const char lane : {'2', '5', '6'}) Slider_play_KeyDown(lane, 0);
    for (const int16_t lane : {2, 5, 6}) {
      const std::optional<LaneResult> result = Lane_Record_In_File(path, lane);
      ASSERT_TRUE(result.has_value());
      EXPECT_EQ(result->GoalField, 3);
      EXPECT_GT(result->Time, 0);
      EXPECT_LT(result->Time, Time_None);
    }
    EXPECT_TRUE(errors.empty());
  }
}

// Run on the 1024 x 768 screen as well as on the desktop (ctest's shell_small_screen).
class SmallScreenHeatId : public HeaderCommands {};

// The heat id is drawn whole: its font fits the label's height as well as its width.
TEST_F(SmallScreenHeatId, AShortHeatIdFitsItsLabelWhole) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("Heat5_1.qv3");
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  const auto* label = Form<Frm_results>().findChild<QLabel*>(QStringLiteral("Lbl_heat"));
  ASSERT_NE(label, nullptr);
  for (const char* heat : {"12B", "1", "W", "Final A", "Repechage 12 final B"}) {
    SCOPED_TRACE(heat);
    dialogs.Expect_Input("Give Heat ID!", heat);
    w.Menu_Click("item_set_heat_id");
    dialogs.Verify();
    ASSERT_EQ(label->text().toStdString(), heat);
    const QFontMetrics metrics(label->font(), label);
    const QRect room = label->contentsRect();
    EXPECT_LE(metrics.height(), room.height()) << label->font().pointSize() << " pt";
    EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width())
        << label->font().pointSize() << " pt";
    // As large as fits: a short id is not drawn in the smallest size.
    if (std::string(heat).size() <= 3) {
      EXPECT_GT(metrics.height() + 8, room.height());
    }
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
