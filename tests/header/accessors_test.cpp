// The typed members where they do more than read or write one element: lane results that must
// come back identical through a rewrite, the goal line, numbered queries, the number ranges,
// the true/false conventions, the product tests and the fallbacks that depend on the text.
#include <gtest/gtest.h>

#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_error.h"
#include "tests/header/header_test_support.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

using Header_Accessors = Header_Test;

// A new header with the frame stream section, as a frame-slot recording has it.
std::string Built_Header() {
  // The switch must be set before Create_Header, which decides while building whether RGB_data
  // goes in. Without it the later queries for //RGB_X and its neighbours would find no element.
  Cls_XML_header hdr;
  hdr.rgb(true);
  hdr.Create_Header();
  return hdr.XML_string();
}

// The text of the first element the query selects, as the document holds it now.
std::string Text_Of(const Cls_XML_header& hdr, const std::string& query) {
  // Parses a fresh copy of the serialized tree instead of asking the accessors, so a setter is
  // checked against the stored text and not against its own getter. A copy that doesn't load marks
  // the test failed but lets it run on.
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(hdr.Get_DOM_string().c_str()));
  return xml::Get<xml::Text>(doc, query);
}

// One object writes heat 1 and serializes it, and a second object parses that text. A value can
// therefore come back only if both the conversion to text and the conversion from it are exact.
TEST_F(Header_Accessors, SixteenLaneResultsSurviveARewriteIdentical) {
  struct Lane {
    int32_t time, click, field;
  };
  // The row index is the lane id. Lanes 1 to 3 have times one apart near 100 million, which a
  // single-precision float would merge: 100000001 would become 100000000. Lanes 9 and 10 hold the
  // largest and smallest 32-bit value as time. Lanes 2 and 15 share a time, as do 4 and 14, so
  // equal results must stand side by side.
  const Lane lanes[16] = {
      {61234, 2147483000, 3061},
      {100000001, 2147483647, 0},
      {100000002, -2147483648, -1},
      {100000003, -2147483000, 40000},
      {999999999, 0, 32767},
      {0, 1, 1},
      {59999, 123456789, 2999},
      {60000, 2147483646, 3000},
      {1, -1, 2},
      {2147483647, 5, 6},
      {-2147483647 - 1, 7, 8},
      {45001, 9, 2250},
      {45002, 10, 2251},
      {45003, 11, 2252},
      {999999999, 12, 0},
      {100000002, 13, 0},
  };
  // The setters change elements that exist already, so the writer first takes in a built header
  // with heat 1 and its lanes 0 to 15.
  Cls_XML_header writer;
  writer.XML_string(Built_Header());
  for (int16_t lane = 0; lane < 16; ++lane) {
    writer.Heat_result(1, lane, lanes[lane].time);
    writer.Heat_Click_time(1, lane, lanes[lane].click);
    writer.Heat_Goal_Field(1, lane, lanes[lane].field);
  }
  writer.Heat_Correction_mill(1, -40);
  writer.Start_HDMI_events(1, 2000000000);
  writer.Start_PC_mill(1, -123456);
  writer.Start_local_mill(1, 36000000);
  // The bytes C3 85 are one accented letter in UTF-8 and must return as the same two bytes. The r
  // behind them is no hex digit, so the escape ends where it should.
  writer.heat_id(1, "Heat 3 \xC3\x85re");
  // The line feed has to stay a single line feed inside the element, neither folded to a blank nor
  // widened to a carriage return pair.
  writer.Heat_comment(1, "line one\nline two");
  const std::string text = writer.XML_string();

  Cls_XML_header reader;
  reader.XML_string(text);
  // An assertion that stops the test, because after a failed parse each read below would only add
  // a misleading failure.
  ASSERT_TRUE(reader.Parse_OK());
  for (int16_t lane = 0; lane < 16; ++lane) {
    SCOPED_TRACE(lane);
    EXPECT_EQ(reader.Heat_result(1, lane), lanes[lane].time);
    EXPECT_EQ(reader.Heat_Click_time(1, lane), lanes[lane].click);
    EXPECT_EQ(reader.Heat_Goal_Field(1, lane), lanes[lane].field);
  }
  EXPECT_EQ(reader.Heat_Correction_mill(1), -40);
  // Checks the stored characters besides the typed read: a number is written as plain decimal with
  // its sign, without the zero padding some built defaults have.
  EXPECT_EQ(Text_Of(reader, "//heat_correction_mill"), "-40");
  EXPECT_EQ(reader.Start_HDMI_events(1), 2000000000);
  EXPECT_EQ(reader.Start_PC_mill(1), -123456);
  EXPECT_EQ(reader.Start_local_mill(1), 36000000);
  EXPECT_EQ(reader.heat_id(1), "Heat 3 \xC3\x85re");
  EXPECT_EQ(reader.Heat_comment(1), "line one\nline two");
  EXPECT_EQ(Text_Of(reader, xml::Lane_Child(1, 2, "heat_time_mill")), "100000002");
  // The second comment behind the lanes stays as built.
  EXPECT_NE(reader.XML_string().find("<heat_comment>nnn</heat_comment>"), std::string::npos);
}

// Ids are matched as text, so heat 1 finds id '1' and passes over '01', although both are the
// number one. The document puts '01' first to make a numeric match show up.
TEST_F(Header_Accessors, HeatAndLaneRecordsAreFoundByExactIdText) {
  Cls_XML_header hdr;
  hdr.XML_string(
      "<QVK_header><zevarine>"
      "<heat_record id='01'><start_pc_mill>1</start_pc_mill></heat_record>"
      "<heat_record id='1'><heat_comment>first</heat_comment><start_pc_mill>abc</start_pc_mill>"
      "<start_hdmi_events>abc</start_hdmi_events><heat_comment>second</heat_comment>"
      "<lane_record id='3'><goal_field>40000</goal_field></lane_record></heat_record>"
      "</zevarine></QVK_header>");
  // The mismatch proves which record was read: '01' holds a valid 1 and would have returned
  // without an error, while '1' holds "abc".
  EXPECT_EQ(Error_Of([&] { hdr.Start_PC_mill(1); }), vberr::Type_Mismatch);
  // This read gives 0 both for text that is no number and for a heat that doesn't exist, where
  // Start_PC_mill raises on the same "abc". A caller can't tell these zeros from a stored 0.
  EXPECT_EQ(hdr.Start_HDMI_events(1), 0);
  EXPECT_EQ(hdr.Start_HDMI_events(2), 0);
  EXPECT_EQ(hdr.Heat_Goal_Field(1, 3), 40000);  // not narrowed to 16 bits
  EXPECT_EQ(Error_Of([&] { hdr.Heat_Goal_Field(1, 4); }), vberr::Object_Variable_Not_Set);
  hdr.Heat_comment(1, "changed");
  EXPECT_EQ(hdr.Heat_comment(1), "changed");
  EXPECT_NE(hdr.XML_string().find("<heat_comment>second</heat_comment>"), std::string::npos);

  // Here the accessors work straight on the built tree, with no parse between. It has heat 1 with
  // lanes 0 to 15, so heat 2 and lane 16 are the first numbers outside it.
  Cls_XML_header built;
  built.Create_Header();
  EXPECT_EQ(Error_Of([&] { built.Heat_result(2, 0); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { built.Heat_result(1, 16); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(built.Heat_result(1, 15), 0);
  EXPECT_EQ(built.Heat_comment(1), "");  // the first, empty comment, not the "nnn" one
}

// Get_Goalline reads x1, y1, x2, y2 in turn and fills each output as it goes, so it can fail
// halfway. Set_Goalline tests its four values first and then writes, so a refused call changes
// nothing.
TEST_F(Header_Accessors, GoalLine) {
  Cls_XML_header hdr;
  // The element read last is the one removed, which leaves three good coordinates to be delivered
  // before the failure.
  hdr.XML_string(Without(
      With_Text(With_Text(With_Text(Built_Header(), "//goal_x_1", "11"), "//goal_y_1", "12"),
                "//goal_x_2", "13"),
      {"//goal_y_2"}));
  // The -1 values differ from the stored 11, 12 and 13, so an output that was never assigned can
  // be recognised.
  int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  EXPECT_EQ(Error_Of([&] { hdr.Get_Goalline(x1, y1, x2, y2); }),
            vberr::Object_Variable_Not_Set);
  // Outputs assigned before the error keep their new values. After a failed read a caller holds a
  // mix of new and old coordinates.
  EXPECT_EQ(x1, 11);
  EXPECT_EQ(y1, 12);
  EXPECT_EQ(x2, 13);
  EXPECT_EQ(y2, -1);

  Cls_XML_header whole;
  whole.XML_string(Built_Header());
  const std::string before = whole.XML_string();
  // A coordinate the reads could not take back is refused before anything is written.
  for (int32_t bad : {70000, 32768, -32769}) {
    // With the bad value last, a setter that checked as it wrote would already have stored 10, 20
    // and 30, and the text comparison below would show it. 32768 and -32769 lie one step outside
    // the 16-bit range.
    EXPECT_EQ(Error_Of([&] { whole.Set_Goalline(10, 20, 30, bad); }), vberr::Overflow);
    EXPECT_EQ(Error_Of([&] { whole.Set_Goalline(bad, 20, 30, 40); }), vberr::Overflow);
  }
  EXPECT_EQ(whole.XML_string(), before);
  // The limits themselves, -32768 and 32767, are accepted.
  whole.Set_Goalline(-32768, 0, 32767, 576);
  whole.Get_Goalline(x1, y1, x2, y2);
  EXPECT_EQ(x1, -32768);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(x2, 32767);
  EXPECT_EQ(y2, 576);
  // A value stored by someone else out of range fails the read at its element.
  whole.XML_string(With_Text(before, "//goal_x_1", "70000"));
  // Replaces the -32768 left by the previous read. The first element fails to convert, so the 5
  // must still be there afterwards.
  x1 = 5;
  EXPECT_EQ(Error_Of([&] { whole.Get_Goalline(x1, y1, x2, y2); }), vberr::Overflow);
  EXPECT_EQ(x1, 5);
}

// The lane number is part of the element name, and lane 1 must not be taken for lane 10, whose
// name starts with the same characters.
TEST_F(Header_Accessors, LanePositionsByExactNumber) {
  Cls_XML_header hdr;
  hdr.XML_string(With_Text(With_Text(Built_Header(), "//lane_x_1", "15"), "//lane_x_10", "150"));
  EXPECT_EQ(hdr.Lane_pos_X(1), 15);
  EXPECT_EQ(hdr.Lane_pos_X(10), 150);
  // Lane positions are 32-bit, unlike the goal line: 100000 is stored and read back here, where
  // Set_Goalline refuses 70000.
  hdr.Lane_pos(7, 100000, -3);
  EXPECT_EQ(hdr.Lane_pos_X(7), 100000);
  EXPECT_EQ(hdr.Lane_pos_Y(7), -3);
  EXPECT_EQ(Error_Of([&] { hdr.Lane_pos_X(16); }), vberr::Object_Variable_Not_Set);

  // The x element is written before the missing y element fails.
  hdr.XML_string(Without(hdr.XML_string(), {"//lane_y_4"}));
  EXPECT_EQ(Error_Of([&] { hdr.Lane_pos(4, 44, 45); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(hdr.Lane_pos_X(4), 44);
}

// Each table gives one getter several stored texts and folds value and error into one number: a
// result as it is, a raised error negated. So -13 is a type mismatch and -6 an overflow, while the
// -1 in the first table is a real value.
TEST_F(Header_Accessors, NumberRangesAndTexts) {
  struct Case {
    const char* text;
    int32_t value_or_error;
  };
  const std::string built = Built_Header();
  // A 16-bit number, so 40000 overflows. Leading zeros are skipped and don't mean octal: "0720"
  // gives 720, not 464. Empty text is a type mismatch, not zero.
  const Case rgb_x[] = {{"720", 720}, {"0720", 720}, {"000", 0},
                        {"-1", -1},   {"", -13},     {"40000", -6}};
  for (const Case& c : rgb_x) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    hdr.XML_string(With_Text(built, "//RGB_X", c.text));
    int32_t v = 0;
    // v is assigned only if the getter returns, and a nonzero e takes precedence below. For the
    // empty text e is 13, so -13 is compared.
    const int32_t e = Error_Of([&] { v = hdr.RGB_X(); });
    EXPECT_EQ(e ? -e : v, c.value_or_error);
  }
  // The sample size is 32-bit: 2147483647 still fits and one more overflows.
  const Case sample[] = {{"2147483647", 2147483647}, {"2147483648", -6}, {"0000000", 0}};
  for (const Case& c : sample) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    hdr.XML_string(With_Text(built, "//RGB_sample_size", c.text));
    int32_t v = 0;
    const int32_t e = Error_Of([&] { v = hdr.RGB_Sample_Size(); });
    EXPECT_EQ(e ? -e : v, c.value_or_error);
  }
  // Text without a number raises the same error as empty text, and 70000 is outside the 16-bit
  // range.
  const Case lanes[] = {{"", -13}, {"abc", -13}, {"70000", -6}, {"8", 8}};
  for (const Case& c : lanes) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    hdr.XML_string(With_Text(built, "//num_lanes", c.text));
    int32_t v = 0;
    const int32_t e = Error_Of([&] { v = hdr.Num_Lanes(); });
    EXPECT_EQ(e ? -e : v, c.value_or_error);
  }
  const Case frames[] = {{"000", 0}, {"1500", 1500}, {"", -13}, {"40000", -6}};
  for (const Case& c : frames) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    hdr.XML_string(With_Text(built, "//num_frames", c.text));
    int32_t v = 0;
    const int32_t e = Error_Of([&] { v = hdr.Frames_no(); });
    EXPECT_EQ(e ? -e : v, c.value_or_error);
  }

  Cls_XML_header hdr;
  hdr.XML_string(built);
  // The built text is "000". Writing 0 leaves a single "0", so the padding isn't restored, though
  // both texts read as 0.
  hdr.Frames_no(0);
  EXPECT_EQ(Text_Of(hdr, "//num_frames"), "0");
  hdr.Frames_no(1500);
  EXPECT_EQ(Text_Of(hdr, "//num_frames"), "1500");
  hdr.RGB_X(-5);
  EXPECT_EQ(Text_Of(hdr, "//RGB_X"), "-5");
  EXPECT_EQ(hdr.RGB_Compressed_min_Size(), 99999999);
}

// Two conventions exist side by side. Word elements are true for exactly "True", and the letter
// element is true for "t" or "Y". Both are case-sensitive, and a text outside its convention reads
// as false without an error.
TEST_F(Header_Accessors, TrueFalseElementsByTheirConvention) {
  struct Case {
    const char* text;
    bool words;    // Lanes_flipped, Show_goalline, RGB_interlaced, RGB_preview_on ...
    bool letters;  // RGB_Rotated
  };
  const Case cases[] = {{"True", true, false}, {"true", false, false}, {"t", false, true},
                        {"Y", false, true},    {"y", false, false},    {"T", false, false},
                        {"f", false, false},   {"1", false, false},    {"", false, false}};
  const std::string built = Built_Header();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    // All eight elements get the same text before a single parse, so one row shows how each getter
    // takes that spelling.
    std::string text = built;
    for (const char* e :
         {"//b_lanes_visible", "//b_lanes_flipped", "//b_lanes_locked", "//b_lanes_reversed",
          "//b_show_goalline", "//RGB_interlaced", "//RGB_preview_on", "//RGB_rotated"}) {
      text = With_Text(text, e, c.text);
    }
    hdr.XML_string(text);
    EXPECT_EQ(hdr.Lanes_Visible(), c.words);
    EXPECT_EQ(hdr.Lanes_flipped(), c.words);
    EXPECT_EQ(hdr.Lanes_locked(), c.words);
    EXPECT_EQ(hdr.Lanes_reversed(), c.words);
    EXPECT_EQ(hdr.Show_goalline(), c.words);
    EXPECT_EQ(hdr.RGB_interlaced(), c.words);
    EXPECT_EQ(hdr.RGB_preview_on(), c.words);
    EXPECT_EQ(hdr.RGB_Rotated(), c.letters);
  }

  Cls_XML_header fresh;
  fresh.XML_string(built);
  EXPECT_FALSE(fresh.RGB_interlaced());  // default "Y"
  EXPECT_TRUE(fresh.RGB_Rotated());      // default "Y"
  EXPECT_FALSE(fresh.Lanes_Visible());   // default "t"
  // The setters write in the convention of their own getter, words or letters, so a written value
  // reads back right even where the built default, such as "t" in a word element, reads false.
  fresh.RGB_interlaced(true);
  fresh.RGB_preview_on(false);
  fresh.RGB_Rotated(false);
  fresh.Lanes_Visible(true);
  fresh.Show_goalline(true);
  EXPECT_EQ(Text_Of(fresh, "//RGB_interlaced"), "True");
  EXPECT_EQ(Text_Of(fresh, "//RGB_preview_on"), "False");
  EXPECT_EQ(Text_Of(fresh, "//RGB_rotated"), "f");
  EXPECT_EQ(Text_Of(fresh, "//b_lanes_visible"), "True");
  EXPECT_EQ(Text_Of(fresh, "//b_show_goalline"), "True");
  // True is stored as "t", although the builder's default is "Y". The getter takes either as true.
  fresh.RGB_Rotated(true);
  EXPECT_EQ(Text_Of(fresh, "//RGB_rotated"), "t");
}

// Both members return plain text. Marathon_mode hands out what is stored, even an empty string,
// and Event_name has a fallback for a race section without the element.
TEST_F(Header_Accessors, MarathonModeAndEventName) {
  const std::string built = Built_Header();
  Cls_XML_header hdr;
  hdr.XML_string(built);
  EXPECT_EQ(hdr.Marathon_mode(), "n");
  EXPECT_EQ(hdr.Event_name(), "nnn");
  hdr.XML_string(With_Text(built, "//marathon_mode", "y"));
  EXPECT_EQ(hdr.Marathon_mode(), "y");
  hdr.XML_string(With_Text(built, "//marathon_mode", ""));
  EXPECT_EQ(hdr.Marathon_mode(), "");

  // The read looks in the race section only; the write takes the first event_name anywhere.
  hdr.XML_string(
      "<QVK_header><file_data><event_name>elsewhere</event_name></file_data>"
      "</QVK_header>");
  EXPECT_EQ(hdr.Event_name(), "Unknown");
  // Checked through the document and not through Event_name, since that getter looks in the race
  // section and this write landed in file_data.
  hdr.Event_name("K1 500 m");
  EXPECT_EQ(Text_Of(hdr, "//event_name"), "K1 500 m");
  hdr.XML_string("<QVK_header><file_data/></QVK_header>");
  // With no event_name in the whole document the write raises; it doesn't create the element.
  EXPECT_EQ(Error_Of([&] { hdr.Event_name("x"); }), vberr::Object_Variable_Not_Set);
}

// The product tests search the text last given to XML_string and not the tree, so spelling counts
// and even a text that is no valid XML can match.
TEST_F(Header_Accessors, ProductTestsSearchTheTextAsGiven) {
  Cls_XML_header hdr;
  EXPECT_FALSE(hdr.is_Zevarine());
  EXPECT_FALSE(hdr.is_Golf());
  EXPECT_FALSE(hdr.is_Equestrian());
  struct Case {
    const char* text;
    bool zevarine, golf;
  };
  // Two spellings of the race name match, all lower case and with a capital Z, but not all
  // capitals. The Equestrian test is compared with the same column, as it gives the same answers
  // for these texts.
  const Case cases[] = {
      {"<h><zevarine/></h>", true, false}, {"<h>Zevarine</h>", true, false},
      {"<h>ZEVARINE</h>", false, false},   {"<h><golf></golf></h>", false, true},
      {"<h><golf/></h>", false, false},  // the search is for the opening tag as written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hdr.XML_string(c.text);
    EXPECT_EQ(hdr.is_Zevarine(), c.zevarine);
    EXPECT_EQ(hdr.is_Equestrian(), c.zevarine);
    EXPECT_EQ(hdr.is_Golf(), c.golf);
  }
  // A text that fails to parse still passes the text test: the caller pairs it with Parse_OK.
  Scripted_Dialogs dialogs;
  // The failed parse shows a message, so the expected one has to be scripted before the text is
  // handed over.
  dialogs.Expect_Message_Containing("XML parse failed!");
  hdr.XML_string("<zevarine>");
  EXPECT_TRUE(hdr.is_Zevarine());
  EXPECT_FALSE(hdr.Parse_OK());
  // Building a header leaves the last parsed text as it was.
  hdr.XML_string("<h/>");
  hdr.Create_Header();
  // The new tree does contain a race section, yet the searched text is still "<h/>", so the answer
  // is false.
  EXPECT_FALSE(hdr.is_Zevarine());
}

// Missing, empty and default text are handled element by element. An empty comp_name stays empty,
// while an empty specapp1 is reported as "None".
TEST_F(Header_Accessors, FileDataFallbacksThatDependOnTheText) {
  const std::string built = Built_Header();
  Cls_XML_header hdr;
  hdr.XML_string(With_Text(built, "//comp_name", ""));
  EXPECT_EQ(hdr.Comp_Name(), "");  // exists, empty: no fallback
  hdr.XML_string(With_Text(built, "//last_capture_time", ""));
  EXPECT_EQ(hdr.Last_Capture_time(), "");
  hdr.XML_string(With_Text(built, "//last_capture_time", "36000123"));
  EXPECT_EQ(hdr.Last_Capture_time(), "36000123");
  hdr.XML_string(With_Text(built, "//specapp1", ""));
  EXPECT_EQ(hdr.SpecApp(), "None");
  hdr.XML_string(With_Text(built, "//hdr_spare1", "312"));
  EXPECT_EQ(hdr.Hdr_spare1(), "312");
  hdr.XML_string(built);
  EXPECT_EQ(hdr.Hdr_spare1(), "0000");
  EXPECT_EQ(hdr.Comp_CaptureInfo(), "Unknown capture info!");  // the builder's own default

  hdr.XML_string(With_Text(built, "//file_comment1", "first"));
  EXPECT_EQ(hdr.comment(1), "first");
  EXPECT_EQ(hdr.File_comment1(), "first");
  EXPECT_EQ(hdr.comment(5), "0000");
  // Comments are numbered 1 to 5. Reading another number gives an empty string, but writing one
  // raises, as the next check shows for 6.
  for (int16_t n : {0, 6, -1}) EXPECT_EQ(hdr.comment(n), "") << n;
  EXPECT_EQ(Error_Of([&] { hdr.comment(6, "x"); }), vberr::Object_Variable_Not_Set);
  hdr.comment(3, "third");
  EXPECT_EQ(Text_Of(hdr, "//file_comment3"), "third");
}

// Insert_Specapp copies the text of the existing specapp1 into a new element of the same name at
// the end of file_data, followed by a line break.
TEST_F(Header_Accessors, InsertSpecappAppendsASecondElement) {
  const std::string built = Built_Header();
  Cls_XML_header hdr;
  hdr.XML_string(With_Text(built, "//specapp1", "abc"));
  hdr.Insert_Specapp();
  std::string text = hdr.XML_string();
  // The parse dropped the whitespace-only text, so hdr_spare5 now touches the new element, and the
  // one break before the closing tag comes from the insertion.
  EXPECT_NE(text.find("<hdr_spare5>0000</hdr_spare5><specapp1>abc</specapp1>\r\n</file_data>"),
            std::string::npos);
  // Two elements are called specapp1 now, and the write reaches the earlier one, recognisable by
  // specapp2 behind it.
  hdr.SpecApp("changed");
  EXPECT_NE(hdr.XML_string().find("<specapp1>changed</specapp1><specapp2"), std::string::npos);

  // Without a specapp1 to copy, the new element gets the fallback text "None".
  hdr.XML_string(Without(built, {"//specapp1"}));
  hdr.Insert_Specapp();
  EXPECT_NE(hdr.XML_string().find("<specapp1>None</specapp1>\r\n</file_data>"), std::string::npos);
}

TEST_F(Header_Accessors, TheFirstOfTwoElementsIsReadAndWritten) {
  Cls_XML_header hdr;
  hdr.XML_string(
      "<h><RGB_data><RGB_sample_size>100</RGB_sample_size>"
      "<RGB_sample_size>200</RGB_sample_size></RGB_data></h>");
  EXPECT_EQ(hdr.RGB_Sample_Size(), 100);
  hdr.RGB_Sample_Size(300);
  // The whole text is compared, so the second element keeping its 200 is checked along with the
  // change to the first.
  EXPECT_EQ(hdr.XML_string(),
            "<h><RGB_data><RGB_sample_size>300</RGB_sample_size>"
            "<RGB_sample_size>200</RGB_sample_size></RGB_data></h>");
}

// XML_len returns a stored length, set when the object serializes itself. Get_DOM_string shows the
// current tree but leaves that length alone, whereas Len_XML serializes and updates it.
TEST_F(Header_Accessors, AWriteReachesTheTextOnlyAtTheNextSerialization) {
  Cls_XML_header hdr;
  hdr.XML_string(Built_Header());
  const int16_t before = hdr.XML_len();
  hdr.Update_Program("Zevarine_HDMI, Free v.5.1.13");  // longer than "program name"
  EXPECT_EQ(hdr.XML_len(), before);                    // the last serialization's length
  EXPECT_NE(hdr.Get_DOM_string().find("Free v.5.1.13"), std::string::npos);
  EXPECT_EQ(hdr.XML_len(), before);
  EXPECT_GT(hdr.Len_XML(), before);
  // The two calls may run in either order. Len_XML has already refreshed the length one line above
  // and nothing was written since, so both orders agree.
  EXPECT_EQ(hdr.XML_len(), hdr.Len_XML());
}

TEST_F(Header_Accessors, StreamRotatedOfAStreamHeader) {
  // The golf switch must be on before the build, because it is what puts the two stream headers,
  // ids 1 and 2, into file_data.
  g_Golf_Header = true;
  Cls_XML_header hdr;
  hdr.Create_Header();
  EXPECT_FALSE(hdr.Stream_rotated(1));
  // Writing stream 2 must leave stream 1 alone, so both are read afterwards. The value is stored
  // as the letter "t", as for RGB_Rotated.
  hdr.Stream_rotated(2, true);
  EXPECT_TRUE(hdr.Stream_rotated(2));
  EXPECT_FALSE(hdr.Stream_rotated(1));
  EXPECT_EQ(Text_Of(hdr, "//stream_header[@id='2']/b_stream_rotated"), "t");
  EXPECT_EQ(Error_Of([&] { hdr.Stream_rotated(3); }), vberr::Object_Variable_Not_Set);

  g_Golf_Header = false;
  hdr.Create_Header();  // a header of this program has no stream headers
  EXPECT_EQ(Error_Of([&] { hdr.Stream_rotated(1, true); }), vberr::Object_Variable_Not_Set);
}

}  // namespace
}  // namespace zv
