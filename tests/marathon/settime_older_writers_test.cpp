// The set-time window's older writers on a builder-made marathon recording open in the main
// window: the comma-separated line per time and the marathon_results.xml document, which a
// restart continues and a damaged file never loses.
#include <gtest/gtest.h>

#include <QLabel>
#include <pugixml.hpp>

#include "core/formatting.h"
#include "marathon/heat_plan.h"
#include "tests/marathon/marathon_env.h"
#include "tests/support/fake_clock.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// Milliseconds since midnight, 52,200,000 for 14:30:00, the same instant that the plan holds as
// the text "14:30:00".
constexpr int32_t Start_1430 = (14 * 3600 + 30 * 60) * 1000;

// Each test starts with Open_Heat_2, then types a competitor and calls a writer directly,
// comparing the file it leaves with exact text.
class SettimeOlderWriters : public Marathon_Test {
 protected:
  // The base runs first because folder_ is used right after it. The clock stands still at 17:30:05
  // unless a test advances it, so the set times can be written out literally.
  void SetUp() override {
    Marathon_Test::SetUp();
    g_Marathon_Results_XML_File = folder_ / "marathon_results.xml";
    saved_event_name_ = g_Event_Name;
    clock.Set_Now(2017, 6, 20, 17, 30, 5);
  }
  // The event name is a global that a test may overwrite, so it is put back for the tests that
  // follow.
  void TearDown() override {
    Marathon_Test::TearDown();
    g_Event_Name = saved_event_name_;
  }

  // Heat 2 of the plan, "M2" starting 14:30:00, selected in the heat registration window; a
  // marathon recording whose first field was captured 65 s after that start, at its field 3.
  void Open_Heat_2(const std::string& heat_name) {
    Heat_Plan plan;
    plan.Create_Zevarine_Marathon_File("2017-06-20 08:00:00");
    plan.Set_Value(2, "heat_num", "M2");
    plan.Set_Value(2, "heat_name", heat_name);
    plan.Set_Value(2, "heat_start", "14:30:00");
    ASSERT_EQ(plan.Save(g_Marathon_XML_File), 0);
    Load_Shown();
    Recording_Plan recording;
    recording.width = 64;
    recording.height = 48;
    recording.frames = 6;
    recording.header.marathon_mode = "y";
    // With the heat starting at 14:30:00, these 65 s give the 01:05 of the elapsed time, and the
    // position at field 3 adds its hundredths.
    recording.first_local_time = Start_1430 + 65000;
    path = folder_ / "Marathon_Heat2_.qv3";
    Make_Recording(recording).Write(path);
    dialogs.Expect_Message("Created a new Marathon result file");
    window->Handle_Open_File(path);
    QTest::mouseClick(Form<Form_Zevarine_marathon>().Heat_Box(2), Qt::LeftButton);
    // Setting the value is followed by an explicit call of the scroll handler, so that the shown
    // position and elapsed time follow the slider.
    window->Set_slider_value(3);
    Slider_play_Scroll();
  }
  Frm_Zevarine_Marathon_settime& Settime() { return Form<Frm_Zevarine_Marathon_settime>(); }
  void Competitor(const QString& text) {
    Settime().findChild<QLineEdit*>("Text_kanoe_num")->setText(text);
  }
  std::string Elapsed() {
    return Settime().findChild<QLabel*>("Label_elapsed")->text().toStdString();
  }
  // Stands in for a program restart. The posted deferred deletes are flushed by hand so the old
  // window is really gone before the closing Settime() call brings up a new one, which must show
  // the message.
  void Restart_Settime(const std::string& message) {
    Unload_Window(&Settime());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.Expect_Message(message);
    Settime();
  }

  Fake_Clock clock;
  std::string path;
  std::string saved_event_name_;
};

TEST_F(SettimeOlderWriters, ALineForEachTimeWithoutCommasInsideItsFields) {
  Open_Heat_2("Women, open");
  // The decimal comma of the elapsed time would split it in two fields.
  ASSERT_EQ(Elapsed(), " 01:05,04");
  // A lone space counts as no competitor: the message appears and the file is not even created.
  dialogs.Expect_Message("No competitor entered!");
  Competitor(" ");
  Settime().Append_CSV_Result();
  EXPECT_FALSE(fs::exists(g_Marathon_CSV_File));

  Competitor(" 7 ");
  Settime().Append_CSV_Result();
  // The competitor is trimmed to "7", and the commas in the heat name and the elapsed time become
  // periods, while the leading space of the elapsed time stays.
  const std::string line = "M2,Women. open,7, 01:05.04," + path + ",3,17:30:05\r\n";
  EXPECT_EQ(Read_File(g_Marathon_CSV_File), line);
  EXPECT_TRUE(window->Slider_has_focus());

  window->Close_File();
  dialogs.Expect_Message("No file open!");
  Settime().Append_CSV_Result();
  EXPECT_EQ(Read_File(g_Marathon_CSV_File), line);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettimeOlderWriters, TheResultsDocumentGrowsAcrossARestartAndADamagedOneIsKept) {
  g_Event_Name = "V\u00e5rloppet";
  Open_Heat_2("Women");
  EXPECT_FALSE(fs::exists(g_Marathon_Results_XML_File));
  Competitor("7");
  Settime().Add_Marathon_Result();
  // Kept now because the label changes once the slider moves to field 4.
  const std::string first_elapsed = Elapsed();
  // 17:30:05 plus 61 s is 17:31:06, the second entry's set_time, while File_initiated_at must keep
  // the first time.
  clock.Advance(61000);
  window->Set_slider_value(4);
  Slider_play_Scroll();
  // U+017D has no place in iso-8859-1, so the file must carry it as the decimal reference &#381;,
  // and the ampersand as &amp;.
  Competitor(QString::fromUtf8("\u017d8&"));
  Settime().Add_Marathon_Result();

  // Compared byte for byte: the event name's two UTF-8 bytes for U+00E5 become the single byte E5.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
      "<Marathon_results Event=\"V\xe5rloppet\" File_initiated_at=\"2017-06-20 17:30:05\" "
      "Computer=\"BACKOFFICE\"><!--XML file containing Zevarine marathon results - "
      "https://www.zevarine.example/-->\r\n\t<Marathon_result heat_ID=\"M2\" heat_name=\"Women\" "
      "participant_nbr=\"7\" elapsed_time=\"" +
      first_elapsed + "\" video_file=\"" + path +
      "\" video_frame=\"3\" set_time=\"17:30:05\"/>\r\n\t<Marathon_result heat_ID=\"M2\" "
      "heat_name=\"Women\" participant_nbr=\"&#381;8&amp;\" elapsed_time=\"" +
      Elapsed() + "\" video_file=\"" + path +
      "\" video_frame=\"4\" set_time=\"17:31:06\"/></Marathon_results>\r\n";
  EXPECT_EQ(Read_File(g_Marathon_Results_XML_File), head);

  // The next run takes the file up where it was.
  Restart_Settime("Loaded existing Marathon results file\r\n0 Competitor entries");
  Competitor("9");
  Settime().Add_Marathon_Result();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(g_Marathon_Results_XML_File.c_str()));
  pugi::xml_node root = doc.child("Marathon_results");
  EXPECT_STREQ(root.attribute("File_initiated_at").value(), "2017-06-20 17:30:05");
  std::vector<std::string> participants;
  for (pugi::xml_node result : root.children("Marathon_result")) {
    participants.push_back(result.attribute("participant_nbr").value());
  }
  // pugixml hands values back as UTF-8 with references resolved, so the second competitor reads as
  // it was typed, and the order is that of entry.
  EXPECT_EQ(participants, (std::vector<std::string>{"7", "\u017d8&", "9"}));
  // The last 21 bytes are the closing root tag (19) and its CR LF (2). Everything before them must
  // still open the grown file unchanged, which rfind from position 0 checks as a prefix test.
  EXPECT_EQ(Read_File(g_Marathon_Results_XML_File).rfind(head.substr(0, head.size() - 21), 0), 0u);
  EXPECT_TRUE(errors.empty());

  // A file that does not read takes no entry and stays byte for byte.
  Write_Bytes(g_Marathon_Results_XML_File, "<Marathon_results Event=");
  // The truncated file brings the same message at start; the error is reported only when a result
  // is added.
  Restart_Settime("Loaded existing Marathon results file\r\n0 Competitor entries");
  Competitor("10");
  Settime().Add_Marathon_Result();
  EXPECT_EQ(Read_File(g_Marathon_Results_XML_File), "<Marathon_results Event=");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].procedure, "Add_Marathon_Result of Form Frm_Zevarine_Marathon_settime");
  errors.clear();
}

}  // namespace
}  // namespace zv::test
