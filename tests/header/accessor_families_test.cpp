// Every typed member of the race section, the heat and lane results, the file data and the
// frame stream description, on a header that lacks the member's element: the member gives its
// fixed fallback, its skip value, or error 91 as its family says, and a write that fails or
// skips leaves the document as it was. The same call on the whole header succeeds, which shows
// the member reaches the element that was removed and no other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/error_trap.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "tests/header/header_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/source_line.h"

namespace zv {
namespace {

using Accessor_Families = Header_Test;

// The three overloads let GET turn a result into text without naming its type. The leading "= "
// keeps a value apart from "ok" and "error 91", and makes an empty text visible.
std::string Str(const std::string& v) { return "= " + v; }
// Also takes int16_t results, since promotion to int is preferred to a conversion to bool.
std::string Str(int32_t v) { return "= " + std::to_string(v); }
// A plain character pointer would end up here and not in the std::string overload, so a text
// member used with GET has to return a std::string.
std::string Str(bool v) { return v ? "= true" : "= false"; }

// Decides what is checked on the whole header: a Read must give something else than its expected
// text, a Write must change the document, and an Inert call must merely not fail. On the lacking
// header, Write and Inert both have to leave the document as it was.
enum class Kind { Read, Write, Inert };

// One row of the table. The order of the fields matters: GET and LET each expand to two of them,
// the kind and the call, so these must stay side by side between missing and expected.
struct Member {
  // Shown with a failure. The test on the empty document also compares it by text, to leave out
  // "Last_Capture_time get", so that spelling has to stay the same in both places.
  const char* name;
  // XPath expressions, all removed from one copy of the header. An empty list marks a member that
  // needs no element, and turns off the check that something was removed.
  std::vector<std::string> missing;  // the elements removed for this case
  Kind kind;
  // Takes the header as an argument so that the same row can run on the lacking and on the whole
  // one. Exceptions pass through to Outcome.
  std::function<std::string(Cls_XML_header&)> call;
  std::string expected;  // "error 91", "ok" for a write that returns, "= value" for a read
};

// A read gives its value as text; a write gives "ok" when it returns.
#define GET(expr) Kind::Read, [](Cls_XML_header& h) { return Str(h.expr); }
// The comma operator runs the call, drops its result and yields "ok"; a call that throws never
// gets that far. Commas inside the call's own parentheses do not split the macro's argument, so
// LET(Lane_pos(3, 10, 20)) works.
#define LET(expr) Kind::Write, [](Cls_XML_header& h) { return (h.expr, std::string("ok")); }

// Has to match the text that Outcome builds from the number of the exception.
const std::string kE91 = "error 91";

// Turns each way a call can end into one text that can be compared with the table. Only VbError is
// caught: an exception of another type is no expected outcome and fails the test.
std::string Outcome(const Member& m, Cls_XML_header& hdr) {
  try {
    return m.call(hdr);
  } catch (const VbError& e) {
    return "error " + std::to_string(e.number());
  }
}

// The single slash at the end takes direct children of the heat's record, so an element of the
// same name inside a lane record is not meant. Rows that use this must call the member with heat
// 1, or they would look at a record that still has its element.
const std::string H1 = "//heat_record[@id='1']/";
// Rows that use this must pass heat 1 and lane 2. The lane record may lie at any depth below the
// heat, the removed element directly below the lane.
const std::string L2 = "//heat_record[@id='1']//lane_record[@id='2']/";

// The table behind two of the tests below. Read and write of one element can differ: without
// b_lanes_visible the read gives true, but the write fails with 91. A fallback written here must
// differ from what the whole header holds, or the read cannot show that it reached the element;
// the first test sets such texts where needed. A value given to LET must likewise differ from the
// one already stored.
std::vector<Member> Members() {
  return {
      // Race section.
      {"Start_lane get", {"//start_lane"}, GET(Start_lane()), kE91},
      {"Start_lane let", {"//start_lane"}, LET(Start_lane(2)), kE91},
      {"Num_Lanes get", {"//num_lanes"}, GET(Num_Lanes()), kE91},
      {"Num_Lanes let", {"//num_lanes"}, LET(Num_Lanes(6)), kE91},
      {"heats_num get", {"//num_heats"}, GET(heats_num()), kE91},
      {"heats_num let", {"//num_heats"}, LET(heats_num(3)), kE91},
      {"Lanes_Visible get", {"//b_lanes_visible"}, GET(Lanes_Visible()), "= true"},
      {"Lanes_Visible let", {"//b_lanes_visible"}, LET(Lanes_Visible(true)), kE91},
      {"Lanes_flipped get", {"//b_lanes_flipped"}, GET(Lanes_flipped()), kE91},
      {"Lanes_flipped let", {"//b_lanes_flipped"}, LET(Lanes_flipped(true)), kE91},
      {"Lanes_locked get", {"//b_lanes_locked"}, GET(Lanes_locked()), kE91},
      {"Lanes_locked let", {"//b_lanes_locked"}, LET(Lanes_locked(true)), kE91},
      {"Lanes_reversed get", {"//b_lanes_reversed"}, GET(Lanes_reversed()), kE91},
      {"Lanes_reversed let", {"//b_lanes_reversed"}, LET(Lanes_reversed(true)), kE91},
      {"Show_goalline get", {"//b_show_goalline"}, GET(Show_goalline()), kE91},
      {"Show_goalline let", {"//b_show_goalline"}, LET(Show_goalline(true)), kE91},
      {"Marathon_mode get", {"//marathon_mode"}, GET(Marathon_mode()), "= n"},
      {"Event_name get", {"//event_name"}, GET(Event_name()), "= Unknown"},
      {"Event_name let", {"//event_name"}, LET(Event_name("Final A")), kE91},
      {"Get_Goalline",
       {"//goal_x_1"},
       Kind::Read,
       [](Cls_XML_header& h) {
         // Written out because the four coordinates come back by reference and GET needs a
         // returned value. It still works as a Read: error 91 without the element and "ok" on the
         // whole header are different outcomes.
         int16_t a = 0, b = 0, c = 0, d = 0;
         h.Get_Goalline(a, b, c, d);
         return std::string("ok");
       },
       kE91},
      {"Set_Goalline", {"//goal_x_1"}, LET(Set_Goalline(1, 2, 3, 4)), kE91},
      {"Lane_pos", {"//lane_x_3"}, LET(Lane_pos(3, 10, 20)), kE91},
      {"Lane_pos_X get", {"//lane_x_3"}, GET(Lane_pos_X(3)), kE91},
      {"Lane_pos_Y get", {"//lane_y_3"}, GET(Lane_pos_Y(3)), kE91},
      {"Lane_result",
       {},
       Kind::Inert,
       [](Cls_XML_header& h) {
         // Nothing is removed for this row, so its first run already has all the elements, and the
         // document must be the same afterwards.
         h.Lane_result(1, 2, 3, 4, 5);
         return std::string("ok");
       },
       "ok"},
      // Heat and lane results.
      {"heat_id get", {H1 + "heat_ID"}, GET(heat_id(1)), kE91},
      {"heat_id let", {H1 + "heat_ID"}, LET(heat_id(1, "A1")), kE91},
      {"Heat_comment get", {H1 + "heat_comment"}, GET(Heat_comment(1)), kE91},
      {"Heat_comment let", {H1 + "heat_comment"}, LET(Heat_comment(1, "c")), kE91},
      {"Start_local_mill get", {H1 + "start_local_mill"}, GET(Start_local_mill(1)), kE91},
      {"Start_local_mill let", {H1 + "start_local_mill"}, LET(Start_local_mill(1, 5)), kE91},
      {"Start_PC_mill get", {H1 + "start_pc_mill"}, GET(Start_PC_mill(1)), kE91},
      {"Start_PC_mill let", {H1 + "start_pc_mill"}, LET(Start_PC_mill(1, 5)), kE91},
      {"Start_HDMI_events get", {H1 + "start_hdmi_events"}, GET(Start_HDMI_events(1)), "= 0"},
      {"Start_HDMI_events let", {H1 + "start_hdmi_events"}, LET(Start_HDMI_events(1, 5)), kE91},
      {"Heat_Correction_mill get",
       {H1 + "heat_correction_mill"},
       GET(Heat_Correction_mill(1)),
       kE91},
      {"Heat_Correction_mill let",
       {H1 + "heat_correction_mill"},
       LET(Heat_Correction_mill(1, -5)),
       kE91},
      {"Heat_result get", {L2 + "heat_time_mill"}, GET(Heat_result(1, 2)), kE91},
      {"Heat_result let", {L2 + "heat_time_mill"}, LET(Heat_result(1, 2, 5)), kE91},
      {"Heat_Click_time get", {L2 + "click_time_mill"}, GET(Heat_Click_time(1, 2)), kE91},
      {"Heat_Click_time let", {L2 + "click_time_mill"}, LET(Heat_Click_time(1, 2, 5)), kE91},
      {"Heat_Goal_Field get", {L2 + "goal_field"}, GET(Heat_Goal_Field(1, 2)), kE91},
      {"Heat_Goal_Field let", {L2 + "goal_field"}, LET(Heat_Goal_Field(1, 2, 5)), kE91},
      // File data.
      {"Update_Time get", {"//update_date"}, GET(Update_Time()), kE91},
      {"Streams_no get", {"//num_streams"}, GET(Streams_no()), kE91},
      {"Streams_no let", {"//num_streams"}, LET(Streams_no(2)), kE91},
      {"Frames_no get", {"//num_frames"}, GET(Frames_no()), kE91},
      {"Frames_no let", {"//num_frames"}, LET(Frames_no(1500)), kE91},
      {"Segments_no get", {"//num_segments"}, GET(Segments_no()), kE91},
      {"Segments_no let", {"//num_segments"}, LET(Segments_no(2)), kE91},
      {"Creation_date get", {"//creation_date"}, GET(Creation_date()), kE91},
      {"Creation_date let", {"//creation_date"}, LET(Creation_date("x")), kE91},
      {"Last_Capture_time get",
       {"//last_capture_time"},
       GET(Last_Capture_time()),
       "= 24-05-08 07:06:05"},
      {"Last_Capture_time get, no creation_date",
       {"//last_capture_time", "//creation_date"},
       GET(Last_Capture_time()),
       kE91},
      {"Last_Capture_time let", {"//last_capture_time"}, LET(Last_Capture_time("1")), kE91},
      {"Comp_Name get", {"//comp_name"}, GET(Comp_Name()), "= Unknown computer name"},
      {"Comp_CaptureInfo get",
       {"//comp_captureinfo"},
       GET(Comp_CaptureInfo()),
       "= Unknown Capture Info!"},
      {"Comp_CaptureInfo let", {"//comp_captureinfo"}, LET(Comp_CaptureInfo("x")), kE91},
      {"Comp_CPUInfo get", {"//comp_cpuinfo"}, GET(Comp_CPUInfo()), "= Not known!"},
      {"Comp_CPUbitness get", {"//comp_cpubitness"}, GET(Comp_CPUbitness()), "= Not known!"},
      {"Comp_OSbitness get", {"//comp_osbitness"}, GET(Comp_OSbitness()), "= Not known!"},
      {"OS_version get", {"//os_version"}, GET(OS_version()), "= "},
      {"Phidget_serial get", {"//phidget_serial"}, GET(Phidget_serial()), "= Not known!"},
      {"Phidget_serial let", {"//phidget_serial"}, LET(Phidget_serial("123")), "ok"},
      {"Timing_Bias get", {"//timing_bias"}, GET(Timing_Bias()), "= 0"},
      {"Timing_Bias let", {"//timing_bias"}, LET(Timing_Bias("3")), kE91},
      {"Capture_sample_size get", {"//capture_sample_size"}, GET(Capture_sample_size()), kE91},
      {"Capture_sample_size let", {"//capture_sample_size"}, LET(Capture_sample_size("x")), kE91},
      {"Capture_property get", {"//capture_property"}, GET(Capture_property()), "= "},
      {"Capture_property let", {"//capture_property"}, LET(Capture_property("x")), kE91},
      {"Capture_source get", {"//capture_source"}, GET(Capture_source()), "= "},
      {"Capture_source let", {"//capture_source"}, LET(Capture_source("x")), kE91},
      {"Computer_Uptime get", {"//computer_uptime"}, GET(Computer_Uptime()), "= "},
      {"Program_Uptime get", {"//program_uptime"}, GET(Program_Uptime()), "= "},
      {"prog_id get", {"//prog_id"}, GET(prog_id()), kE91},
      {"Exe_Name get", {"//exe_name"}, GET(Exe_Name()), "= "},
      {"Prog_Major get", {"//prog_major"}, GET(Prog_Major()), kE91},
      {"Prog_Minor get", {"//prog_minor"}, GET(Prog_Minor()), kE91},
      {"Prog_Revision get", {"//prog_revision"}, GET(Prog_Revision()), kE91},
      {"Hdr_spare1 get", {"//hdr_spare1"}, GET(Hdr_spare1()), kE91},
      {"Hdr_spare1 let", {"//hdr_spare1"}, LET(Hdr_spare1("312")), kE91},
      {"File_comment1 get", {"//file_comment1"}, GET(File_comment1()), kE91},
      {"File_comment1 let", {"//file_comment1"}, LET(File_comment1("x")), kE91},
      {"comment get", {"//file_comment1"}, GET(comment(1)), "= "},
      {"comment let", {"//file_comment1"}, LET(comment(1, "x")), kE91},
      {"Subject_name get", {"//subject_name"}, GET(Subject_name()), "= "},
      {"Subject_name let", {"//subject_name"}, LET(Subject_name("x")), kE91},
      {"SpecApp get", {"//specapp1"}, GET(SpecApp()), "= None"},
      {"SpecApp let", {"//specapp1"}, LET(SpecApp("x")), kE91},
      {"Insert_Specapp", {"//file_data"}, LET(Insert_Specapp()), kE91},
      // Frame stream description.
      {"RGB_X get", {"//RGB_X"}, GET(RGB_X()), kE91},
      {"RGB_X let", {"//RGB_X"}, LET(RGB_X(720)), kE91},
      {"RGB_Y get", {"//RGB_Y"}, GET(RGB_Y()), kE91},
      {"RGB_Y let", {"//RGB_Y"}, LET(RGB_Y(576)), kE91},
      {"RGB_Image_Size get", {"//RGB_image_size"}, GET(RGB_Image_Size()), kE91},
      {"RGB_Image_Size let", {"//RGB_image_size"}, LET(RGB_Image_Size(1)), kE91},
      {"RGB_Compressed_max_Size get",
       {"//RGB_compressed_max_size"},
       GET(RGB_Compressed_max_Size()),
       kE91},
      {"RGB_Compressed_max_Size let",
       {"//RGB_compressed_max_size"},
       LET(RGB_Compressed_max_Size(1)),
       kE91},
      {"RGB_Compressed_buffer_Size get",
       {"//RGB_compressed_buffer_size"},
       GET(RGB_Compressed_buffer_Size()),
       kE91},
      {"RGB_Compressed_buffer_Size let",
       {"//RGB_compressed_buffer_size"},
       LET(RGB_Compressed_buffer_Size(1)),
       kE91},
      {"RGB_Compressed_min_Size get",
       {"//RGB_compressed_min_size"},
       GET(RGB_Compressed_min_Size()),
       kE91},
      {"RGB_Compressed_min_Size let",
       {"//RGB_compressed_min_size"},
       LET(RGB_Compressed_min_Size(1)),
       kE91},
      {"RGB_Max_Seen_size get", {"//RGB_max_seen_size"}, GET(RGB_Max_Seen_size()), kE91},
      {"RGB_Max_Seen_size let", {"//RGB_max_seen_size"}, LET(RGB_Max_Seen_size("1")), kE91},
      {"RGB_Comp_Threshold get", {"//RGB_comp_threshold"}, GET(RGB_Comp_Threshold()), kE91},
      {"RGB_Comp_Threshold let", {"//RGB_comp_threshold"}, LET(RGB_Comp_Threshold("1")), kE91},
      {"JPG_Reduced_Qual_num get",
       {"//RGB_JPEG_Quality_num_reduced"},
       GET(JPG_Reduced_Qual_num()),
       kE91},
      {"JPG_Reduced_Qual_num let",
       {"//RGB_JPEG_Quality_num_reduced"},
       LET(JPG_Reduced_Qual_num(1)),
       kE91},
      {"RGB_Sample_Size get", {"//RGB_sample_size"}, GET(RGB_Sample_Size()), kE91},
      {"RGB_Sample_Size let", {"//RGB_sample_size"}, LET(RGB_Sample_Size(1)), kE91},
      {"RGB_fourcc get", {"//RGB_fourcc"}, GET(RGB_fourcc()), kE91},
      {"RGB_fourcc let", {"//RGB_fourcc"}, LET(RGB_fourcc("JPEG")), kE91},
      {"RGB_fps get", {"//RGB_fps"}, GET(RGB_fps()), kE91},
      {"RGB_fps let", {"//RGB_fps"}, LET(RGB_fps("25")), kE91},
      {"RGB_JPEG_codec get", {"//RGB_JPEG_Codec"}, GET(RGB_JPEG_codec()), "= unknown"},
      {"RGB_JPEG_codec let", {"//RGB_JPEG_Codec"}, LET(RGB_JPEG_codec("x")), kE91},
      {"RGB_JPEG_Quality get", {"//RGB_JPEG_Quality"}, GET(RGB_JPEG_Quality()), "= 0000"},
      {"RGB_JPEG_Quality let", {"//RGB_JPEG_Quality"}, LET(RGB_JPEG_Quality("80")), kE91},
      {"RGB_interlaced get", {"//RGB_interlaced"}, GET(RGB_interlaced()), kE91},
      {"RGB_interlaced let", {"//RGB_interlaced"}, LET(RGB_interlaced(true)), kE91},
      {"RGB_preview_on get", {"//RGB_preview_on"}, GET(RGB_preview_on()), kE91},
      {"RGB_preview_on let", {"//RGB_preview_on"}, LET(RGB_preview_on(true)), kE91},
      {"RGB_Rotated get", {"//RGB_rotated"}, GET(RGB_Rotated()), kE91},
      {"RGB_Rotated let", {"//RGB_rotated"}, LET(RGB_Rotated(true)), kE91},
  };
}

TEST_F(Accessor_Families, EveryMemberOnAHeaderLackingItsElement) {
  Fake_Clock clock;
  // Set before the header is created, because the row for Last_Capture_time expects "24-05-08
  // 07:06:05": with its own element gone the read falls back to the creation date. The row that
  // lacks creation_date as well expects error 91.
  clock.Set_Now(2024, 5, 8, 7, 6, 5);
  g_OS_Name = "Debian GNU/Linux 12";
  Cls_XML_header builder;
  // The rows on the frame stream need the RGB elements in the header; a row whose element is not
  // there stops at "nothing removed".
  builder.rgb(true);
  builder.Create_Header();
  // Texts that differ from every fallback and skip value, so a read of the whole header shows
  // which element it reached.
  std::string full = builder.XML_string();
  full = With_Text(full, "//capture_property", "Composite");
  full = With_Text(full, "//capture_source", "Camera 2");
  full = With_Text(full, "//specapp1", "photo finish");
  // The fallback is "n", so the whole header gets "y"; in the same way "75" stands against "0000"
  // and 77 against 0 below.
  full = With_Text(full, "//marathon_mode", "y");
  full = With_Text(full, "//RGB_JPEG_Quality", "75");
  full = With_Text(full, "//heat_record[@id='1']/start_hdmi_events", "77");

  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    Cls_XML_header hdr;
    const std::string lacking = Without(full, m.missing);
    if (!m.missing.empty()) {
      // Both sides have gone through Without, so a mere change of layout by that helper does not
      // pass for a removal. A misspelt expression matches nothing, leaves the sizes equal and ends
      // the test here.
      ASSERT_NE(lacking.size(), Without(full, {}).size()) << "nothing removed";
    }
    hdr.XML_string(lacking);
    ASSERT_TRUE(hdr.Parse_OK());
    // Taken from the parsed header and not from the text given to it, so that only a change made
    // by the call counts.
    const std::string before = hdr.XML_string();
    EXPECT_EQ(Outcome(m, hdr), m.expected);
    if (m.kind != Kind::Read) {
      EXPECT_EQ(hdr.XML_string(), before) << "a failed or skipped write changed the document";
    }

    // On the whole header the same call reaches its element: a read gives something else than
    // on the lacking header, a write changes the document.
    Cls_XML_header whole;
    whole.XML_string(full);
    const std::string whole_before = whole.XML_string();
    const std::string outcome = Outcome(m, whole);
    // Needed beside the comparison below: a read that failed with another number, say "error 13",
    // would also differ from an expected "error 91" and pass there.
    EXPECT_FALSE(outcome.starts_with("error")) << outcome;
    if (m.kind == Kind::Read) {
      // Equal texts would mean that the stored value cannot be told from the fallback, and the row
      // would prove nothing about the element it reaches.
      EXPECT_NE(outcome, m.expected);
    } else if (m.kind == Kind::Write) {
      EXPECT_NE(whole.XML_string(), whole_before);
    }
  }
}

// The two stamps of every header write are the exception: a header lacking them gets them, first
// in its file data, and a write that stores a result into such a header goes through.
TEST_F(Accessor_Families, TheUpdateStampsAreMadeWhenTheHeaderLacksThem) {
  Cls_XML_header builder;
  builder.Create_Header();
  Cls_XML_header hdr;
  hdr.XML_string(Without(builder.XML_string(), {"//update_date", "//update_program"}));
  ASSERT_TRUE(hdr.Parse_OK());
  // Each missing stamp is put at the front of file_data. The time is written first and the program
  // second, so the program ends up before the date in the text looked for below.
  hdr.Update_Time("2024-05-08 07:06:05");
  hdr.Update_Program("Zevarine_HDMI");
  EXPECT_EQ(hdr.Update_Time(), "2024-05-08 07:06:05");
  // The text searched for spans the opening tag and both elements, so it checks their place and
  // order as well as their values.
  EXPECT_NE(hdr.XML_string().find("<file_data><update_program>Zevarine_HDMI</update_program>"
                                  "<update_date>2024-05-08 07:06:05</update_date>"),
            std::string::npos)
      << hdr.XML_string();
  // A second stamp replaces the first.
  hdr.Update_Time("2024-05-08 07:06:06");
  EXPECT_EQ(hdr.Update_Time(), "2024-05-08 07:06:06");
  // With the old time gone from the whole document, the second call cannot have added another
  // element beside the first.
  EXPECT_EQ(hdr.XML_string().find("07:06:05"), std::string::npos);
}

TEST_F(Accessor_Families, AnEmptyDocumentGivesTheSameOutcomes) {
  // After a failed parse: every no-trap member fails with 91, the others keep their values.
  // The marathon class members and the skip and fallback reads need no element of the header.
  g_Compiled = true;  // no parse-failure message
  // The table was made for headers that lack single elements. An empty document lacks them all, so
  // the same outcomes must hold.
  for (const Member& m : Members()) {
    SCOPED_TRACE(m.name);
    // Its expected value needs creation_date, which is missing here too. The row that removes both
    // elements has another name, so it stays in the loop and covers this case with error 91.
    if (std::string(m.name) == "Last_Capture_time get") continue;  // falls back to a missing date
    Cls_XML_header hdr;
    hdr.XML_string("not xml");
    ASSERT_FALSE(hdr.Parse_OK());
    EXPECT_EQ(Outcome(m, hdr), m.expected);
    // Shows two things: a write does not start a document of its own, and the text that failed to
    // parse is not kept.
    EXPECT_EQ(hdr.XML_string(), "");
  }
}

TEST_F(Accessor_Families, MarathonClassRecordsExistOnlyInForeignHeaders) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  // The number of arguments picks the overload: the record's number alone reads, a further value
  // writes. Neither makes a record that does not exist.
  EXPECT_EQ(Error_Of([&] { hdr.Zevarine_Marathon_Class_Name(1); }), 91);
  EXPECT_EQ(Error_Of([&] { hdr.Zevarine_Marathon_Class_Start(1, "10:00"); }), 91);
  EXPECT_EQ(Error_Of([&] { hdr.Zevarine_Marathon_Class_Start(1); }), 91);
  // Replaces the created document in the same object, so the calls below find a record that was
  // not there before.
  hdr.XML_string(
      "<QVK_header><zevarine><marathonclass id='2'><class_name>K1 Men</class_name>"
      "<class_start>10:15</class_start></marathonclass></zevarine></QVK_header>");
  EXPECT_EQ(hdr.Zevarine_Marathon_Class_Name(2), "K1 Men");
  hdr.Zevarine_Marathon_Class_Start(2, "10:20");
  EXPECT_EQ(hdr.Zevarine_Marathon_Class_Start(2), "10:20");
  // The only record has id 2, so number 1 fails although that record is the first: the lookup goes
  // by the id and not by position.
  EXPECT_EQ(Error_Of([&] { hdr.Zevarine_Marathon_Class_Name(1, "x"); }), 91);
}

// An accessor that fails reports the statement of the accessor itself, as a trap around its
// caller sees it: never a line of the shared query and value code.
TEST_F(Accessor_Families, AFailingMemberReportsItsOwnStatement) {
  // One failing call and the place its report must name. The line is looked up in the source file
  // by the texts given here, so the expectations hold when code above the statement grows or
  // shrinks.
  struct Case {
    const char* file;
    const char* member;     // the member's head in its file
    const char* statement;  // the failing statement's text
    std::string xml;        // the header it runs on
    // In the cases below 91 comes from a missing element, 13 from a text that is not a number and
    // 6 from a number too large for its type.
    int32_t number;
    std::function<void(Cls_XML_header&)> call;
  };
  Cls_XML_header built;
  built.Create_Header();
  const std::string own = built.XML_string();
  // Frames_no stands here twice, once with its element gone and once with the text "many": the
  // same statement fails in two ways, and both must report the same line.
  const Case cases[] = {
      {"header/accessors_file_data.cpp", "Cls_XML_header::Frames_no() const",
       "Anywhere(\"num_frames\")", Without(own, {"//num_frames"}), 91,
       [](Cls_XML_header& h) { h.Frames_no(); }},
      {"header/accessors_file_data.cpp", "Cls_XML_header::Frames_no() const",
       "Anywhere(\"num_frames\")", With_Text(own, "//num_frames", "many"), 13,
       [](Cls_XML_header& h) { h.Frames_no(); }},
      {"header/accessors_race.cpp", "Cls_XML_header::Get_Goalline", "Anywhere(\"goal_y_2\")",
       With_Text(own, "//goal_y_2", "40000"), 6,
       [](Cls_XML_header& h) {
         // The document holds 40000 for goal_y_2, above the 32767 an int16_t can take. The report
         // has to name the statement that reads this coordinate, although the method fills three
         // others as well.
         int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         h.Get_Goalline(x1, y1, x2, y2);
       }},
      {"header/accessors_results.cpp", "Cls_XML_header::Heat_result(int16_t heat, int16_t Lane, ",
       "Let<Int32>", Without(own, {L2 + "heat_time_mill"}), 91,
       [](Cls_XML_header& h) { h.Heat_result(1, 2, 61230); }},
      {"header/accessors_dog.cpp", "Cls_XML_header::Bren_ph_serial", "Let<Text>", own, 91,
       [](Cls_XML_header& h) { h.Bren_ph_serial("30412"); }},
      {"header/accessors_stream_header.cpp", "Cls_XML_header::model_size_factor(int16_t Stream)",
       "Get<Int16>", own, 91, [](Cls_XML_header& h) { h.model_size_factor(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // A renamed member or a reworded statement has to be changed in the table too; the check on
    // the next line stops the test before a wrong line is compared.
    const int32_t line = test::Source_Line(c.file, c.member, c.statement);
    ASSERT_GT(line, 0);
    Cls_XML_header hdr;
    hdr.XML_string(c.xml);
    ASSERT_TRUE(hdr.Parse_OK());
    std::vector<std::pair<int32_t, int32_t>> reports;
    // Keeps the number and the line of each report and drops the texts. The sink refers to the
    // local list, so it must not stay set beyond this pass of the loop.
    Set_Error_Report_Sink([&](const std::string&, int32_t number, int32_t statement,
                              const std::string&,
                              const std::string&) { reports.emplace_back(number, statement); });
    g_Compiled = true;
    // Plays the caller with a trap around it: the exception ends here and reaches the sink as a
    // report, where Outcome would have caught it directly.
    Trapped("Caller of Module Module_test", [&] { c.call(hdr); });
    // Done before the checks, because a failing ASSERT leaves the function at once and the sink
    // would then refer to a list that no longer exists.
    Set_Error_Report_Sink({});
    // Exactly one report: the error must not be reported again on its way up. The check also
    // guards the access to the first entry below.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, c.number);
    EXPECT_EQ(reports[0].second, line);
  }
}

}  // namespace
}  // namespace zv
