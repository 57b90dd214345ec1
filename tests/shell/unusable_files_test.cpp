// Files the main window cannot use, opened the way the Open File item, the command line and a
// drop open them (Handle_Open_File): each is refused with one plain message that names the file
// and says what is wrong with it, no error report, the file left as it was to the byte and the
// window empty. And a recording that opens but holds slots whose capture fields give no time:
// stepping onto them shows the corrupt-frame picture, never an error report.
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/formatting.h"
#include "recording/open_refusal.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/fixtures/test_pictures.h"
#include "tests/shell/shell_test_support.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

std::string Random_Bytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// Sets one value of a lane record in the header text (the builder writes every lane's as "000").
void Set_Lane_Value(std::string& xml, int lane, const std::string& element,
                    const std::string& value) {
  const size_t record = xml.find("<lane_record id=\"" + std::to_string(lane) + "\">");
  ASSERT_NE(record, std::string::npos) << lane;
  const std::string empty = "<" + element + ">000</" + element + ">";
  const size_t at = xml.find(empty, record);
  ASSERT_NE(at, std::string::npos) << element;
  xml.replace(at, empty.size(), "<" + element + ">" + value + "</" + element + ">");
}

// A good recording of three frames, changed by the case.
std::string Recording_Bytes(const std::function<void(Recording_Builder&)>& damage) {
  Recording_Plan plan;
  plan.width = 160;
  plan.height = 120;
  plan.frames = 3;
  Recording_Builder rec = Make_Recording(plan);
  damage(rec);
  const std::vector<uint8_t> bytes = rec.Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The same with one header fact changed, and its header text then edited.
std::string With_Fact(const std::function<void(Header_Facts&)>& change,
                      const std::function<void(std::string&)>& edit = {}) {
  return Recording_Bytes([&](Recording_Builder& rec) {
    Header_Facts facts;
    facts.rgb_x = "160";
    facts.rgb_y = "120";
    facts.sample_size = std::to_string(rec.Sample_Size());
    facts.image_size = std::to_string(rec.area_size);
    facts.num_frames = "3";
    change(facts);
    rec.Set_Header(facts);
    if (edit) edit(rec.xml);
  });
}

// The same with its header text edited.
std::string With_Header(const std::function<void(std::string&)>& edit) {
  return Recording_Bytes([&](Recording_Builder& rec) { edit(rec.xml); });
}

class Unusable_Files : public Shell_Test {
 protected:
  bool Open() const { return g_Video_File && g_Video_File->File_open(); }

  // What the window shows of a recording; all of it empty after a failed opening. A window
  // that never showed a field keeps the time and field labels it starts with.
  void Expect_Empty(Frm_kanot_2& w, bool field_was_shown = true) {
    EXPECT_FALSE(Open());
    EXPECT_EQ(w.File_Path(), "");
    EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");
    for (const char* fact :
         {"Label_heatID", "Label_start_time", "Lbl_Frame_size", "Lbl_filesize"}) {
      EXPECT_EQ(w.Text(fact), "") << fact;
    }
    if (field_was_shown) {
      for (const char* fact : {"lbl_elapsed_time", "Lbl_delta_time", "Lbl_frameno"}) {
        EXPECT_EQ(w.Text(fact), "") << fact;
      }
    }
    EXPECT_TRUE(w.Control("Label_heatID")->toolTip().isEmpty());
    EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "");
  }
};

TEST_F(Unusable_Files, EachIsRefusedWithOneMessageAndLeftAsItWas) {
  Frm_kanot_2& w = Load_Shown();
  const std::string good = folder_ / "Heat2_good.qv3";
  {
    Recording_Plan plan;
    plan.frames = 3;
    Recording_Builder rec = Make_Recording(plan);
    Replace(rec.xml, "<heat_time_mill>000</heat_time_mill>",
            "<heat_time_mill>61440</heat_time_mill>");
    rec.Write(good);
  }
  const std::string not_ours(Not_A_Zevarine_File);
  const std::string no_frames(No_Video_Frames);
  const std::string not_xml = "The header cannot be read: it is not well-formed XML!";
  struct Case {
    std::string name;
    std::string bytes;
    std::string says;
  };
  const std::string random = Random_Bytes(100000, 41);
  const std::vector<uint8_t> jpeg = Make_JPEG(Default_Frame_Picture(160, 120, 1));
  const auto lowest_beside_ordinary = [](std::string& x) {
    Set_Lane_Value(x, 3, "heat_time_mill", "-2147483648");
    Set_Lane_Value(x, 5, "heat_time_mill", "61440");
  };
  const std::vector<Case> cases = {
      {"random.qv3", random, not_ours},
      {"random.dv", random, not_ours},
      {"random.avi", random, not_ours},
      {"random.qv1", random, not_ours},
      {"random.txt", Random_Bytes(500, 7), not_ours},
      {"random.jpg", Random_Bytes(40000, 9), not_ours},
      {"picture.qv3", std::string(jpeg.begin(), jpeg.end()), not_ours},
      {"empty.qv3", "", no_frames},
      {"cut_in_header.qv3", Recording_Bytes([](Recording_Builder& rec) { rec.truncate_to = 1000; }),
       "The file ends inside its header!"},
      {"header_only.qv3",
       Recording_Bytes([](Recording_Builder& rec) { rec.truncate_to = Qv3_Header_Size; }),
       no_frames},
      {"length_0.qv3", Recording_Bytes([](Recording_Builder& rec) { rec.xml_length = 0; }),
       "The header cannot be read: its length is 0!"},
      {"length_negative.qv3", Recording_Bytes([](Recording_Builder& rec) { rec.xml_length = -7; }),
       "The header cannot be read: its length is -7!"},
      {"length_short.qv3", Recording_Bytes([](Recording_Builder& rec) { rec.xml_length = 300; }),
       not_xml},
      {"slot_0.qv3", With_Fact([](Header_Facts& f) { f.sample_size = "0"; }),
       "The slot size (RGB_sample_size) is out of range!"},
      {"slot_58.qv3", With_Fact([](Header_Facts& f) { f.sample_size = "58"; }),
       "The slot size (RGB_sample_size) is out of range!"},
      {"slot_2GB.qv3", With_Fact([](Header_Facts& f) { f.sample_size = "2147483648"; }),
       "The slot size (RGB_sample_size) is out of range!"},
      {"slot_text.qv3", With_Fact([](Header_Facts& f) { f.sample_size = "large"; }),
       "The slot size (RGB_sample_size) is not a number!"},
      {"frames_negative.qv3", With_Fact([](Header_Facts& f) { f.num_frames = "-3"; }),
       "The frame count (num_frames) is out of range!"},
      {"frames_70000.qv3", With_Fact([](Header_Facts& f) { f.num_frames = "70000"; }),
       "The frame count (num_frames) is out of range!"},
      {"width_0.qv3", With_Fact([](Header_Facts& f) { f.rgb_x = "0"; }),
       "The frame width (RGB_X) is out of range!"},
      {"width_100000.qv3", With_Fact([](Header_Facts& f) { f.rgb_x = "100000"; }),
       "The frame width (RGB_X) is out of range!"},
      {"not_closed.qv3", With_Header([](std::string& x) { Replace(x, "</QVK_header>", ""); }),
       not_xml},
      {"broken_markup.qv3", With_Header([](std::string& x) { Replace(x, "<RGB_X>", "<RGB_X"); }),
       not_xml},
      {"other_program.qv3", With_Header([](std::string& x) {
         x = "<?xml version=\"1.0\"?><OtherTiming><clip length=\"3\">lap</clip></OtherTiming>";
       }),
       not_ours},
      {"no_heat_1.qv3", With_Header([](std::string& x) {
         Replace(x, "<heat_record id=\"1\">", "<heat_record id=\"2\">");
       }),
       "The header holds no heat record 1!"},
      {"start_lane.qv3", With_Header([](std::string& x) {
         Replace(x, "<start_lane>1</start_lane>", "<start_lane>99999</start_lane>");
       }),
       "The start lane (start_lane) is out of range!"},
      {"heat_time.qv3", With_Header([](std::string& x) {
         Replace(x, "<heat_time_mill>000</heat_time_mill>",
                 "<heat_time_mill>fast</heat_time_mill>");
       }),
       "The time of lane 0 (heat_time_mill) is not a number!"},
      // A long recording's header (20,000 frames: 40,000 fields) with a finish field beyond the
      // 32,767 fields the viewer shows, which the results cannot hold.
      {"goal_field_35000.qv3",
       With_Fact([](Header_Facts& f) { f.num_frames = "20000"; },
                 [](std::string& x) { Set_Lane_Value(x, 6, "goal_field", "35000"); }),
       "The finish field of lane 6 (goal_field) is out of range!"},
      // The lowest time there is beside an ordinary one: the gap between them has no 32-bit
      // count. In a heat and in a marathon recording.
      {"heat_time_lowest.qv3", With_Header(lowest_beside_ordinary),
       "The time of lane 3 (heat_time_mill) is out of range!"},
      {"marathon_heat_time_lowest.qv3",
       With_Fact([](Header_Facts& f) { f.marathon_mode = "y"; }, lowest_beside_ordinary),
       "The time of lane 3 (heat_time_mill) is out of range!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / c.name;
    Write_Bytes(path, c.bytes);
    // A recording open, its results on show and a field stepped to, as a user has it.
    w.Handle_Open_File(good);
    ASSERT_TRUE(Open());
    w.Set_slider_value(3);
    Slider_play_Scroll();
    ASSERT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "0");
    dialogs.Reset();
    errors.clear();

    dialogs.Expect_Message(path + "\r\n" + c.says);
    w.Handle_Open_File(path);
    dialogs.Verify();
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(errors.empty()) << errors[0].description;
    EXPECT_EQ(Read_Bytes(path), c.bytes);
    Expect_Empty(w);
    dialogs.Reset();
  }
}

// The results show every race time with its gap behind the winner, counted in 32 bits. A heat
// whose race times lie at most that far apart opens with every lane ranked and shown, a time
// before the start and the three codes among them, whatever its lowest time; one millisecond
// further apart is refused, the lowest time named.
TEST_F(Unusable_Files, RaceTimesFurtherApartThanAGapCountsAreRefused) {
  Frm_kanot_2& w = Load_Shown();
  struct Case {
    const char* lowest;   // lane 3's
    const char* highest;  // lane 1's
    bool opens;
  };
  const Case cases[] = {
      {"-2137483648", "9999999", true},
      {"-2137483649", "9999999", false},
      {"-2147483648", "-1", true},
      {"-2147483648", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lowest) + " " + c.highest);
    const std::string bytes = With_Header([&c](std::string& x) {
      Set_Lane_Value(x, 1, "heat_time_mill", c.highest);
      Set_Lane_Value(x, 2, "heat_time_mill", "-1500");
      Set_Lane_Value(x, 3, "heat_time_mill", c.lowest);
      Set_Lane_Value(x, 4, "heat_time_mill", "100000002");
      Set_Lane_Value(x, 5, "heat_time_mill", "100000001");
      Set_Lane_Value(x, 6, "heat_time_mill", "100000003");
    });
    const std::string path = folder_ / "Heat8_apart.qv3";
    Write_Bytes(path, bytes);
    if (!c.opens) {
      dialogs.Expect_Message(path + "\r\nThe time of lane 3 (heat_time_mill) is out of range!");
    }
    w.Handle_Open_File(path);
    dialogs.Verify();
    EXPECT_TRUE(errors.empty()) << errors[0].description;
    EXPECT_EQ(Read_Bytes(path), bytes);
    if (!c.opens) {
      Expect_Empty(w);
      continue;
    }
    ASSERT_TRUE(Open());
    const Frm_results& results = Form<Frm_results>();
    const char* lanes[] = {"3", "2", "1", "5", "4", "6", ""};
    for (int row = 0; row < 7; ++row) {
      EXPECT_EQ(results.Cell(row, Results_rows::Column::Lane), lanes[row]) << row;
    }
    EXPECT_EQ(results.Cell(2, Results_rows::Column::Delta),
              "+" + Display_Mill_Time(INT32_MAX, true));
    EXPECT_EQ(results.Cell(4, Results_rows::Column::Time), "DNS");
    w.Menu_Click("item_close");
  }
}

// The command line, a drop and the Open File item all end in the same opening: one message for
// a file of random bytes, and no report.
TEST_F(Unusable_Files, EveryWayOfOpeningGivesTheSameOneMessage) {
  const std::string path = folder_ / "noise.qv3";
  const std::string bytes = Random_Bytes(70000, 3);
  Write_Bytes(path, bytes);
  const std::string says = path + "\r\n" + std::string(Not_A_Zevarine_File);

  Frm_kanot_2::Set_Command_Line("\"" + path + "\"");
  dialogs.Expect_Message(says);
  Frm_kanot_2& w = Load();
  dialogs.Verify();
  Expect_Empty(w, false);

  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  dialogs.Expect_Message(says);
  static_cast<QObject&>(w).event(&drop);
  QCoreApplication::processEvents();
  dialogs.Verify();
  Expect_Empty(w, false);

  dialogs.Expect_Open_File(path);
  dialogs.Expect_Message(says);
  w.Menu_Click("item_open");
  dialogs.Verify();
  Expect_Empty(w, false);

  EXPECT_EQ(dialogs.Messages().size(), 3u);
  EXPECT_TRUE(errors.empty()) << errors[0].description;
  EXPECT_EQ(Read_Bytes(path), bytes);
}

// A value that is only shown is taken as empty or 0 when it cannot be read, and the recording
// opens: the segment count shown beside the file size, the top delimiter drawn over the picture,
// the JPEG quality told in the properties, and the heat's start time of day (which Set Local
// heat start can replace).
TEST_F(Unusable_Files, ValuesOnlyShownAreTakenAsEmptyOrZero) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = folder_ / "heat.qv3";
  const std::string bytes = With_Fact([](Header_Facts& f) {
    f.num_segments = "many";
    f.hdr_spare1 = "top";
    f.quality = "best";
    f.start_local_mill = "morning";
  });
  Write_Bytes(path, bytes);
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  EXPECT_EQ(w.Text("Lbl_filesize").substr(0, 2), "0/");
  EXPECT_EQ(g_Video_File->RGB_Topdelim_Y(), 0);
  EXPECT_EQ(w.Text("Label_start_time"), "");
  EXPECT_EQ(w.Text("Lbl_Frame_size"), "160*120");
  EXPECT_EQ(w.Text("Lbl_frameno"), "0001");
  EXPECT_TRUE(dialogs.Prompts().empty());
  EXPECT_TRUE(errors.empty()) << errors[0].description;
  w.Menu_Click("item_close");
  EXPECT_EQ(Read_Bytes(path), bytes);
}

// The picture box's colour near its top-left corner, away from the overlay's lines and marks.
QRgb Picture_Corner(Frm_kanot_2& w) {
  const auto* image = static_cast<const QImage*>(w.Picture_large().Painter().device());
  return image->pixel(image->width() / 20, image->height() / 20) | 0xFF000000u;
}

// A header whose slot size is 1000 bytes more than the slots have: slot 1 lies where the header
// puts it, every later one is read 1000 bytes further on per slot, in the middle of a picture,
// and its capture fields are bytes of that picture. Such a slot is a damaged one: its fields
// show the corrupt-frame picture, and no error report comes, whatever its bytes make of the
// time. The first frame shows as it is. The file is shorter than five such slots, so the
// opening also tells where it ends.
TEST_F(Unusable_Files, SlotsBeyondTheirPlaceShowAsCorruptFramesWhenStepping) {
  Recording_Plan plan;
  plan.width = 320;
  plan.height = 240;
  plan.frames = 5;
  // Noise, so that the pictures' bytes read as capture fields are anything at all.
  plan.picture = [](int k) {
    std::mt19937 random(static_cast<uint32_t>(k));
    return Rgb_Picture::From(320, 240, [&](int, int) {
      const auto v = static_cast<uint8_t>(random() & 0xFF);
      return Rgb{v, static_cast<uint8_t>(255 - v), v};
    });
  };
  Recording_Builder rec = Make_Recording(plan);
  Header_Facts facts = plan.header;
  facts.rgb_x = "320";
  facts.rgb_y = "240";
  facts.sample_size = std::to_string(rec.Sample_Size() + 1000);
  facts.image_size = std::to_string(rec.area_size);
  facts.num_frames = "5";
  rec.Set_Header(facts);
  const std::string path = folder_ / "Heat4_1000.qv3";
  rec.Write(path);
  const std::string bytes = Read_Bytes(path);

  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message_Containing(path + "\r\nThe recording ends after field 0008: ");
  w.Handle_Open_File(path);
  dialogs.Verify();
  ASSERT_TRUE(Open());
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(w.Text("Lbl_frameno"), "0001");
  const QRgb blue = qRgb(0, 0, 255);
  EXPECT_NE(Picture_Corner(w), blue);
  dialogs.Allow_Message("Failed to read JPG");
  for (int field = 2; field <= 10; ++field) {
    QTest::keyClick(slider, Qt::Key_Right);
    SCOPED_TRACE(field);
    EXPECT_EQ(w.Text("Lbl_frameno"), (field < 10 ? "000" : "00") + std::to_string(field));
    EXPECT_EQ(Picture_Corner(w) == blue, field >= 3);
  }
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(w.Text("Lbl_frameno"), "0001");
  EXPECT_NE(Picture_Corner(w), blue);
  EXPECT_TRUE(errors.empty()) << errors[0].description << " in " << errors[0].procedure;
  w.Menu_Click("item_close");
  EXPECT_EQ(Read_Bytes(path), bytes);
}

}  // namespace
}  // namespace zv::test
