// The handler's members for the sibling dog-racing product's header fields, and a header that
// carries every section (golf, stream headers, dog racing) written into a recording's header
// area through the handler's header write.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Exercises the dog-racing members of the handler, first on headers placed directly in memory and
// finally on a header with every section written to a real recording. The fixture saves the global
// build flags and restores them afterwards, fixes the clock and collects error reports as "number
// procedure" strings in reports_. Built_Header makes a header with the chosen sections, which the
// tests load through Header().XML_string. g_Compiled decides how trapped errors surface: off, they
// reach the caller; on, they go to the report sink and the call returns normally.
class Handler_Sibling_Dog : public ::testing::Test {
 protected:
  void SetUp() override {
    was_compiled_ = g_Compiled;
    was_golf_ = g_Golf_Header;
    was_dog_ = g_Dog_Header;
    was_race_ = g_Race_Header;
    // Starts each test with trapping off, so errors can be caught by Error_Of. Tests that need
    // reports switch it on themselves.
    g_Compiled = false;
    g_Race_Header = true;
    clock_.Set_Now(2024, 5, 18, 10, 15, 30);
    Set_Error_Report_Sink(
        [this](const std::string&, int32_t num, int32_t, const std::string& proc,
               const std::string&) { reports_.push_back(std::to_string(num) + " " + proc); });
  }
  void TearDown() override {
    // The sink's lambda captures this fixture, so it must be removed before the fixture is
    // destroyed; a later report would otherwise write to a dead object.
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
    g_Golf_Header = was_golf_;
    g_Dog_Header = was_dog_;
    g_Race_Header = was_race_;
  }

  // A header built with the given sibling sections switched on.
  static std::string Built_Header(bool golf, bool dog) {
    // The sections are chosen both through these globals and through the header object's own
    // switches, so both are set before Create_Header. The globals go back to false afterwards, and
    // TearDown restores their earlier values.
    g_Golf_Header = golf;
    g_Dog_Header = dog;
    Cls_XML_header hdr;
    hdr.rgb(true);
    hdr.Golfing(golf);
    hdr.Brenvoli(dog);
    hdr.Create_Header();
    g_Golf_Header = false;
    g_Dog_Header = false;
    return hdr.XML_string();
  }

  test::Scratch_Folder dir_;
  Fake_Clock clock_;
  std::vector<std::string> reports_;
  bool was_compiled_ = false, was_golf_ = false, was_dog_ = false, was_race_ = false;
};

TEST_F(Handler_Sibling_Dog, ForwardersReachTheSectionAndTheBoxRecords) {
  cls_VideoFile_handler handler;
  // Loading the text straight into the header means that no file is needed; the members work on
  // the header in memory.
  handler.Header().XML_string(Built_Header(false, true));
  // The flag selects one of two times kept for the same box, so the second call must not overwrite
  // the first. Box 4, which is not set, reads 0 below.
  handler.Bren_Heat_time(3, true, 123456);
  handler.Bren_Heat_time(3, false, 120001);
  EXPECT_EQ(handler.Bren_Heat_time(3, true), 123456);
  EXPECT_EQ(handler.Bren_Heat_time(3, false), 120001);
  EXPECT_EQ(handler.Header().Bren_Heat_time(3, true), 123456);
  EXPECT_EQ(handler.Bren_Heat_time(4, true), 0);

  // This is 19:30 as milliseconds since midnight: 19.5 * 3600000 = 70200000.
  handler.Bren_heat_start_local(70200000);
  EXPECT_EQ(handler.Bren_heat_start_local(), 70200000);
  handler.Bren_start_HDMI_events(4400);
  EXPECT_EQ(handler.Bren_start_HDMI_events(), 4400);
  handler.Bren_start_PC_mill(987654);
  // The number is kept as text in the header, and the handler's getter converts it back.
  EXPECT_EQ(handler.Header().Bren_heat_start_PC_mill(), "987654");
  EXPECT_EQ(handler.Bren_start_PC_mill(), 987654);
  handler.Bren_start_DateTime("24-05-18 19:30:00");
  EXPECT_EQ(handler.Bren_start_DateTime(), "24-05-18 19:30:00");
  handler.Bren_box_delay("35");
  EXPECT_EQ(handler.Bren_box_delay(), "35");
  // Text that is not a number is accepted by the setter but reads back as "0".
  handler.Bren_Split_compensation("abc");
  EXPECT_EQ(handler.Bren_Split_compensation(), "0");
  handler.Bren_dead_heat(2, true);
  EXPECT_TRUE(handler.Bren_dead_heat(2));
  EXPECT_FALSE(handler.Bren_dead_heat(1));
  handler.Bren_Heat_Click_Time(2, 5555);
  EXPECT_EQ(handler.Bren_Heat_Click_Time(2), 5555);
  handler.Bren_heat_frame(2, 640);
  handler.Bren_split_frame(2, 320);
  EXPECT_EQ(handler.Bren_heat_frame(2), 640);
  EXPECT_EQ(handler.Bren_split_frame(2), 320);
  handler.Bren_Dog_name(8, "Lightning");
  EXPECT_EQ(handler.Bren_Dog_name(8), "Lightning");
  handler.Bren_event("Derby");
  handler.Bren_Heat_ID("H7");
  handler.Bren_Heat_Name("Final");
  handler.Bren_Heat_Length("480 m");
  // Joining the four texts checks them in one comparison, and a mix-up between two fields would
  // change the order.
  EXPECT_EQ(handler.Bren_event() + handler.Bren_Heat_ID() + handler.Bren_Heat_Name() +
                handler.Bren_Heat_Length(),
            "DerbyH7Final480 m");
  handler.Bren_split_firewire_ID("11");
  handler.Bren_goal_firewire_ID("12");
  handler.Phidget_serial("30412");
  EXPECT_EQ(handler.Phidget_serial(), "30412");
  handler.Bren_Goal_Finish("finish cam");
  handler.Bren_Goal_Split("split cam");
  EXPECT_EQ(handler.Bren_Goal_Finish(), "finish cam");
  EXPECT_EQ(handler.Bren_Goal_Split(), "split cam");
  EXPECT_EQ(handler.Bren_Camera(), 0);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Handler_Sibling_Dog, GoalCompensationOfAQv3RecordingIsTheHeaderText) {
  cls_VideoFile_handler handler;
  handler.Header().XML_string(Built_Header(false, true));
  // A newly built section holds "0000", and the getter returns that text as it stands instead of
  // turning it into "0".
  EXPECT_EQ(handler.Bren_Goal_compensation(), "0000");
  handler.Bren_Goal_compensation("-40");
  EXPECT_EQ(handler.Bren_Goal_compensation(), "-40");
  handler.Bren_Goal_compensation("xyz");
  EXPECT_EQ(handler.Bren_Goal_compensation(), "0");

  // The rule with the legacy extra data's value.
  struct Case {
    int16_t extra;
    const char* header;
    const char* result;
  };
  // The header's text wins unless its value is zero, in which case the legacy value is used. With
  // 25 as the legacy value, "-40" stays "-40", but "0", "0000" and "0.0" all give "25", so the
  // test for zero is on the number and not on the spelling.
  for (const Case& c : std::vector<Case>{{0, "0", "0"},
                                         {25, "0", "25"},
                                         {25, "0000", "25"},
                                         {25, "0.0", "25"},
                                         {25, "-40", "-40"},
                                         {25, "15", "15"},
                                         {-5, "0", "0"},
                                         {0, "-40", "-40"}}) {
    EXPECT_EQ(cls_VideoFile_handler::Compensated_Goal(c.extra, c.header), c.result)
        << c.extra << " " << c.header;
  }
  // Called directly, the rule raises an error for text that is not a number, while the handler's
  // getter above gives "0" for "xyz".
  EXPECT_EQ(Error_Of([] { cls_VideoFile_handler::Compensated_Goal(25, "abc"); }),
            vberr::Type_Mismatch);
}

TEST_F(Handler_Sibling_Dog, MissingSectionAndTheTrappedReads) {
  cls_VideoFile_handler handler;
  // This program's own header: no dog-racing section.
  handler.Header().XML_string(Built_Header(false, false));
  // Without the section these members raise an error whether they read or write, while the reads
  // that follow return a default.
  EXPECT_EQ(Error_Of([&] { handler.Bren_event(); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { handler.Bren_event("x"); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { handler.Bren_split_frame(1); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(handler.Bren_box_delay(), "0");
  EXPECT_EQ(handler.Bren_Goal_compensation(), "0");
  EXPECT_EQ(handler.Bren_Split_compensation(), "0");
  EXPECT_EQ(handler.Bren_Heat_Length(), "");
  EXPECT_FALSE(handler.Bren_dead_heat(1));
  EXPECT_EQ(handler.Bren_Heat_Click_Time(1), 0);
  const std::string before = handler.Header().XML_string();
  // These setters raise no error although the section is absent. The header text still changes,
  // because the serial number has a place outside that section.
  handler.Bren_Goal_Split("x");
  handler.Bren_Goal_Finish("x");
  handler.Bren_dead_heat(1, true);
  handler.Bren_box_delay("9");
  handler.Phidget_serial("1");  // phidget_serial is in the file data
  EXPECT_NE(handler.Header().XML_string(), before);

  // Trapping off: the trapped reads' errors reach the caller.
  EXPECT_EQ(Error_Of([&] { handler.Bren_start_PC_mill(); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { handler.Bren_Heat_time(1, true); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { handler.Bren_heat_frame(1); }), vberr::Object_Variable_Not_Set);
  EXPECT_TRUE(reports_.empty());

  // Trapping on: reported under their own names, 0 returned.
  g_Compiled = true;
  EXPECT_EQ(handler.Bren_start_PC_mill(), 0);
  EXPECT_EQ(handler.Bren_Heat_time(1, true), 0);
  EXPECT_EQ(handler.Bren_heat_frame(1), 0);
  // The section now exists, but its PC time is not a number, so the fourth error is a type
  // mismatch instead of a missing object.
  handler.Header().XML_string(Built_Header(false, true));  // PC mill holds its own name
  EXPECT_EQ(handler.Bren_start_PC_mill(), 0);
  // The reports must come in the order of the calls. Number 91 is the missing object, three times,
  // and 13 is the type mismatch from the last read.
  EXPECT_EQ(reports_,
            (std::vector<std::string>{"91 Bren_start_PC_mill of Class Module cls_AVI_handler",
                                      "91 Bren_Heat_time of Class Module cls_AVI_handler",
                                      "91 Bren_heat_frame of Class Module cls_AVI_handler",
                                      "13 Bren_start_PC_mill of Class Module cls_AVI_handler"}));
}

TEST_F(Handler_Sibling_Dog, HeaderWithEverySectionFitsTheHeaderArea) {
  // With trapping on, a refused header write arrives in reports_ instead of being raised, which
  // the end of this test relies on.
  g_Compiled = true;
  test::Recording_Plan plan;
  plan.width = 48;
  plan.height = 32;
  plan.frames = 2;
  const std::filesystem::path path = dir_ / "sibling.qv3";
  test::Make_Recording(plan).Write(path);

  cls_VideoFile_handler handler;
  handler.File_name(path.string());
  handler.Open_RGB_File();
  ASSERT_TRUE(handler.File_open());

  // The recording's own header with the golf section, the two stream headers and the
  // dog-racing section of a full build added where the format puts them.
  pugi::xml_document own, full;
  // Both texts are parsed into separate documents, so sections can be copied as nodes without
  // cutting strings.
  ASSERT_TRUE(own.load_string(handler.Header().XML_string().c_str()));
  ASSERT_TRUE(full.load_string(Built_Header(true, true).c_str()));
  pugi::xml_node root = own.child("QVK_header");
  for (pugi::xml_node s : full.child("QVK_header").child("file_data").children("stream_header")) {
    // append_copy makes a deep copy, which is needed because a node cannot simply be moved from
    // one pugixml document to another.
    root.child("file_data").append_copy(s);
  }
  root.insert_copy_before(full.child("QVK_header").child("golf"), root.child("zevarine"));
  root.append_copy(full.child("QVK_header").child("brenvoli"));
  std::ostringstream merged;
  // Raw format adds no indentation or line breaks, so the merged header spends no room of its
  // limited area on layout.
  own.save(merged, "", pugi::format_raw);
  handler.Header().XML_string(merged.str());
  // Confirms that the handler accepted the merged text, since the setters below need a parsed
  // header to work on.
  ASSERT_TRUE(handler.Header().Parse_OK());

  // These values are set through the handler and its header, and the reader below must find them
  // again in the file.
  handler.Bren_Dog_name(8, "Lightning");
  handler.Header().Venue("Links");
  handler.Header().anp_line(150, "0 0 10 10");
  handler.Header().Stream_rotated(1, true);
  const auto before = test::File_Bytes(path);
  handler.Write_XML_Header();
  // The whole header, stamped, is under the 32000 bytes of the area.
  EXPECT_EQ(reports_, std::vector<std::string>{});
  // Changed bytes confirm that the write took place; an empty report list alone would not show
  // that.
  EXPECT_NE(test::File_Bytes(path), before);

  cls_VideoFile_handler reader;
  reader.File_name(path.string());
  reader.Open_RGB_File();
  ASSERT_TRUE(reader.File_open());
  EXPECT_EQ(reader.Bren_Dog_name(8), "Lightning");
  EXPECT_EQ(reader.Header().Venue(), "Links");
  EXPECT_EQ(reader.Header().anp_line(150), "0 0 10 10");
  EXPECT_TRUE(reader.Stream_rotated(1));
  reader.Close_File();

  // Grown past the area by the sibling sections' own texts, it is refused and the file stays.
  const auto written = test::File_Bytes(path);
  for (int16_t line = 1; line <= 150; ++line) {
    // Adds 150 * 40 = 6000 characters of line text, enough to push the header past its area.
    handler.Header().anp_line(line, std::string(40, 'a'));
  }
  handler.Write_XML_Header();
  EXPECT_EQ(test::File_Bytes(path), written);
  // The size is asserted first because the next line reads element 0. A count of one also shows
  // that the earlier, successful write reported nothing.
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], "9 Write_XML_header of Class Module cls_AVI_handler");
}

}  // namespace
}  // namespace zv
