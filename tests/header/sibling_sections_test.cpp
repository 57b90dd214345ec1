// The sections other products of the family write into the same header format: the dog-racing
// section with its box records, the golf section with its grade record, graph objects and
// animation lines, the traces record, and the per-stream headers. Each member on a header that
// lacks its section gives its family's fallback, skip value or error, and the same call on a
// header that has the section reaches its element.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "tests/header/header_test_support.h"
#include "tests/support/fake_clock.h"

namespace zv {
namespace {

using Sibling_Sections = Header_Test;

// The leading mark keeps a returned value apart from the words ok and error in a row's outcome.
// 16-bit results take the int32_t overload, because integral promotion ranks above the conversion
// to bool.
std::string Str(const std::string& v) { return "= " + v; }
std::string Str(int32_t v) { return "= " + std::to_string(v); }
std::string Str(bool v) { return v ? "= true" : "= false"; }

// One row of a table: a single call that Check_Table runs twice, on a header without the section
// and on a full one. The write flag picks the second check: a write has to change the document, a
// read has to return something other than the lacking outcome.
struct Member {
  const char* name;
  bool write;
  std::function<std::string(Cls_XML_header&)> call;
  std::string lacking;  // outcome on a header without the section
};

// Each macro fills two fields of a row, the write flag and the call, which is why its expansion
// holds a bare comma. LET uses the comma operator, so a setter returning nothing still yields the
// text ok when it does not raise.
#define GET(expr) false, [](Cls_XML_header& h) { return Str(h.expr); }
#define LET(expr) true, [](Cls_XML_header& h) { return (h.expr, std::string("ok")); }

const std::string kE91 = "error 91";

// Turns a call into one comparable text: the value, ok or the error number. Only VbError is
// caught; a different exception leaves the row and fails the test.
std::string Outcome(const Member& m, Cls_XML_header& hdr) {
  try {
    return m.call(hdr);
  } catch (const VbError& e) {
    return "error " + std::to_string(e.number());
  }
}

// The text of the first element a query selects in the header's current serialization.
std::string Text_At(Cls_XML_header& hdr, const std::string& query) {
  // Parsing the serialized text again checks what would be written out, independently of the
  // class's own lookups. A query that selects nothing gives an empty string, since pugixml's null
  // nodes answer with empty text, so an empty result does not prove that the element exists.
  pugi::xml_document doc;
  doc.load_string(hdr.XML_string().c_str());
  return doc.select_node(query.c_str()).node().text().get();
}

// A header with every section switched on, and the traces record (which no build attaches)
// placed in the golf section, with texts that differ from every fallback and skip value.
std::string Full_Header() {
  g_Golf_Header = true;
  g_Dog_Header = true;
  Cls_XML_header builder;
  builder.rgb(true);
  builder.Golfing(true);
  builder.Brenvoli(true);
  builder.Create_Header();
  builder.Create_Traces_Record();
  // The traces record is printed without added whitespace and placed just before the closing golf
  // tag. Without a golf section find returns npos and insert throws, so the golf switch above is
  // needed here too.
  std::ostringstream traces;
  builder.Traces_Slot().print(traces, "", pugi::format_raw);
  std::string full = builder.XML_string();
  full.insert(full.find("</golf>"), traces.str());
  // A stored 0 would read as = 0, the same as the fallback for a missing section, and the read
  // check in Check_Table could not tell the two apart.
  full = With_Text(full, "//bren_goal_time_offset", "-40");
  full = With_Text(full, "//bren_split_time_offset", "25");
  full = With_Text(full, "//bren_box_delay", "120");
  full = With_Text(full, "//bren_heat_length", "480 m");
  full = With_Text(full, "//box[@id='1']/dog_dead_heat", "True");
  full = With_Text(full, "//box[@id='1']/dog_heat_click_time", "777");
  full = With_Text(full, "//trace[@id='1']/trace_name", "club head");
  full = With_Text(full, "//trace[@id='1']/trace_color", "255");
  full = With_Text(full, "//trace[@id='1']/trace_bezier", "True");
  full = With_Text(full, "//slice_grade", "3");
  full = With_Text(full, "//direction_grade", "4");
  full = With_Text(full, "//stream_header[@id='1']/sel_start", "40");
  full = With_Text(full, "//stream_header[@id='1']/sel_end", "90");
  // Switched off again because Check_Table runs after this function returns and builds its own
  // header, which must have the race section alone.
  g_Golf_Header = false;
  g_Dog_Header = false;
  return full;
}

// A missing section shows in three ways here: error 91, a fallback such as 0 or an empty text, or
// a write that is skipped and still gives ok. Getter and setter of one member need not agree:
// Goal_Compensation reads 0 but its write raises 91, while Bren_Goal_Finish raises on the read and
// skips the write. Moving two members to a common helper can therefore break one of them. The
// dead-heat row writes false because Full_Header stores True there, so the write has something to
// change.
std::vector<Member> Dog_Members() {
  return {
      {"Bren_Goal_Finish get", GET(Bren_Goal_Finish()), kE91},
      {"Bren_Goal_Finish let", LET(Bren_Goal_Finish("gate 2")), "ok"},
      {"Bren_Goal_Split get", GET(Bren_Goal_Split()), kE91},
      {"Bren_Goal_Split let", LET(Bren_Goal_Split("gate 1")), "ok"},
      {"Bren_split_firewire_ID let", LET(Bren_split_firewire_ID("7")), kE91},
      {"Bren_goal_firewire_ID let", LET(Bren_goal_firewire_ID("8")), kE91},
      {"Bren_ph_serial let", LET(Bren_ph_serial("1234")), kE91},
      {"Bren_start_DateTime get", GET(Bren_start_DateTime()), kE91},
      {"Bren_start_DateTime let", LET(Bren_start_DateTime("24-05-08 19:30:00")), kE91},
      {"Bren_heat_start_Local_mill get", GET(Bren_heat_start_Local_mill()), kE91},
      {"Bren_heat_start_Local_mill let", LET(Bren_heat_start_Local_mill(70300000)), kE91},
      {"Bren_heat_start_PC_mill get", GET(Bren_heat_start_PC_mill()), kE91},
      {"Bren_heat_start_PC_mill let", LET(Bren_heat_start_PC_mill("5000")), kE91},
      {"Bren_start_HDMI_events get", GET(Bren_start_HDMI_events()), kE91},
      {"Bren_start_HDMI_events let", LET(Bren_start_HDMI_events(12)), kE91},
      {"Goal_Compensation get", GET(Goal_Compensation()), "= 0"},
      {"Goal_Compensation let", LET(Goal_Compensation("15")), kE91},
      {"Split_Compensation get", GET(Split_Compensation()), "= 0"},
      {"Split_Compensation let", LET(Split_Compensation("15")), kE91},
      {"Bren_box_delay get", GET(Bren_box_delay()), "= 0"},
      {"Bren_box_delay let", LET(Bren_box_delay("90")), "ok"},
      {"Bren_event get", GET(Bren_event()), kE91},
      {"Bren_event let", LET(Bren_event("Derby")), kE91},
      {"Bren_Heat_ID get", GET(Bren_Heat_ID()), kE91},
      {"Bren_Heat_ID let", LET(Bren_Heat_ID("H3")), kE91},
      {"Bren_Heat_Name get", GET(Bren_Heat_Name()), kE91},
      {"Bren_Heat_Name let", LET(Bren_Heat_Name("Final")), kE91},
      {"Bren_Heat_Length get", GET(Bren_Heat_Length()), "= "},
      {"Bren_Heat_Length let", LET(Bren_Heat_Length("515 m")), kE91},
      {"Bren_dead_heat get", GET(Bren_dead_heat(1)), "= false"},
      {"Bren_dead_heat let", LET(Bren_dead_heat(1, false)), "ok"},
      {"Bren_Heat_time get", GET(Bren_Heat_time(1, true)), kE91},
      {"Bren_Heat_time let", LET(Bren_Heat_time(1, false, 29870)), kE91},
      {"Bren_Heat_Click_Time get", GET(Bren_Heat_Click_Time(1)), "= 0"},
      {"Bren_Heat_Click_Time let", LET(Bren_Heat_Click_Time(1, 1000)), "ok"},
      {"Bren_heat_frame get", GET(Bren_heat_frame(1)), kE91},
      {"Bren_heat_frame let", LET(Bren_heat_frame(1, 750)), kE91},
      {"Bren_split_frame get", GET(Bren_split_frame(1)), kE91},
      {"Bren_split_frame let", LET(Bren_split_frame(1, 300)), kE91},
      {"Bren_Dog_name get", GET(Bren_Dog_name(1)), kE91},
      {"Bren_Dog_name let", LET(Bren_Dog_name(1, "Swift")), kE91},
  };
}

// The trace members differ among themselves without a traces record: Trace_Color and
// Trace_Thickness skip the write, Trace_Name and Trace_Bezier raise 91, and all four reads fall
// back. Of the grade texts, slice and direction read as empty where top, toe, club and comment
// raise. Trace_Bezier writes false over the True that Full_Header stores.
std::vector<Member> Golf_Members() {
  return {
      {"Player_name get", GET(Player_name()), kE91},
      {"Player_name let", LET(Player_name("A. Player")), kE91},
      {"Player_Comment get", GET(Player_Comment()), kE91},
      {"Player_Comment let", LET(Player_Comment("windy")), kE91},
      {"Impact_field let", LET(Impact_field(40)), kE91},
      {"Impact_field get", GET(Impact_field()), kE91},
      {"Top_field let", LET(Top_field(20)), kE91},
      {"Top_field get", GET(Top_field()), kE91},
      {"Must_print let", LET(Must_print("1,2")), kE91},
      {"Must_print get", GET(Must_print()), kE91},
      {"Has_weight_data get", GET(Has_weight_data()), kE91},
      {"Has_weight_data let", LET(Has_weight_data(true)), kE91},
      {"trimmed_Start_Field let", LET(trimmed_Start_Field(12)), kE91},
      {"trimmed_Start_Field get", GET(trimmed_Start_Field()), kE91},
      {"trimmed_End_Field let", LET(trimmed_End_Field(90)), kE91},
      {"trimmed_End_Field get", GET(trimmed_End_Field()), kE91},
      {"Trace_Name get", GET(Trace_Name(1)), "= "},
      {"Trace_Name let", LET(Trace_Name(1, "shaft")), kE91},
      {"Trace_Color get", GET(Trace_Color(1)), "= "},
      {"Trace_Color let", LET(Trace_Color(1, "65280")), "ok"},
      {"Trace_Bezier get", GET(Trace_Bezier(1)), "= false"},
      {"Trace_Bezier let", LET(Trace_Bezier(1, false)), kE91},
      {"Trace_Thickness get", GET(Trace_Thickness(1)), "= 0"},
      {"Trace_Thickness let", LET(Trace_Thickness(1, 3)), "ok"},
      {"Graded_at let", LET(Graded_at("12:00")), kE91},
      {"Graded_at get", GET(Graded_at()), kE91},
      {"Graded_active let", LET(Graded_active(true)), kE91},
      {"Graded_active get", GET(Graded_active()), kE91},
      {"Grade_slice let", LET(Grade_slice("1")), kE91},
      {"Grade_slice get", GET(Grade_slice()), "= "},
      {"Grade_direction let", LET(Grade_direction("2")), kE91},
      {"Grade_direction get", GET(Grade_direction()), "= "},
      {"Grade_top let", LET(Grade_top("5")), kE91},
      {"Grade_top get", GET(Grade_top()), kE91},
      {"Grade_toe let", LET(Grade_toe("6")), kE91},
      {"Grade_toe get", GET(Grade_toe()), kE91},
      {"Grade_club let", LET(Grade_club("7i")), kE91},
      {"Grade_club get", GET(Grade_club()), kE91},
      {"Grade_comment let", LET(Grade_comment("fine")), kE91},
      {"Grade_comment get", GET(Grade_comment()), kE91},
      {"Venue let", LET(Venue("Links")), kE91},
      {"Venue get", GET(Venue()), kE91},
      {"Graph_object", LET(Graph_object(3, 1, 2, 255, 1, 2, true, 1, 2, 3, 4, 5, 6, 7, 8)), kE91},
      {"get_Graph_object", false,
       [](Cls_XML_header& h) {
         int16_t t = 0, l = 0, lt = 0, lw = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0,
                 x4 = 0, y4 = 0;
         int32_t c = 0;
         bool f = false;
         h.get_Graph_object(3, t, l, c, lt, lw, f, x1, y1, x2, y2, x3, y3, x4, y4);
         return std::string("read");
       },
       kE91},
      {"anp_filename let", LET(anp_filename("swing.anp")), kE91},
      {"anp_filename get", GET(anp_filename()), kE91},
      {"anp_numlines let", LET(anp_numlines(3)), kE91},
      {"anp_numlines get", GET(anp_numlines()), kE91},
      {"anp_line let", LET(anp_line(1, "0 0 10 10")), kE91},
      {"anp_line get", GET(anp_line(1)), kE91},
  };
}

// On a header without streams only the reads of Selection_start and Selection_end have a fallback,
// 0; the other rows raise 91, writes included. Full_Header stores 40 and 90 for those two in
// stream 1, so their successful reads differ from 0.
std::vector<Member> Stream_Members() {
  return {
      {"Camera_pos let", LET(Camera_pos(1, "left")), kE91},
      {"Camera_pos get", GET(Camera_pos(1)), kE91},
      {"Selection_Rectangle get", GET(Selection_Rectangle(1, "b")), kE91},
      {"Selection_Rectangle let", LET(Selection_Rectangle(1, "t", 10)), kE91},
      {"Stream_Active let", LET(Stream_Active(1, true)), kE91},
      {"Stream_Active get", GET(Stream_Active(1)), kE91},
      {"Stream_rotated get", GET(Stream_rotated(1)), kE91},
      {"Stream_rotated let", LET(Stream_rotated(1, true)), kE91},
      {"Stream_CameraPos get", GET(Stream_CameraPos(1)), kE91},
      {"Stream_CameraPos let", LET(Stream_CameraPos(1, 5)), kE91},
      {"Let_Selection_rectangle", LET(Let_Selection_rectangle(1, "l", 4)), kE91},
      {"Selection_start let", LET(Selection_start(1, 100000)), kE91},
      {"Selection_start get", GET(Selection_start(1)), "= 0"},
      {"Selection_end let", LET(Selection_end(1, 100000)), kE91},
      {"Selection_end get", GET(Selection_end(1)), "= 0"},
      {"model_size_factor get", GET(model_size_factor(1)), kE91},
      {"model_size_factor let", LET(model_size_factor(1, 2)), kE91},
      {"Model_FileName let", LET(Model_FileName(1, "club.mdl")), kE91},
      {"Model_FileName get", GET(Model_FileName(1)), kE91},
      {"model_X_offset get", GET(model_X_offset(1)), kE91},
      {"model_X_offset let", LET(model_X_offset(1, -3)), kE91},
      {"model_Y_offset get", GET(model_Y_offset(1)), kE91},
      {"model_Y_offset let", LET(model_Y_offset(1, -4)), kE91},
      {"Offset_fields get", GET(Offset_fields(1)), kE91},
      {"Offset_fields let", LET(Offset_fields(1, 6)), kE91},
      {"Camera_ID let", LET(Camera_ID(1, "cam A")), kE91},
      {"Camera_ID get", GET(Camera_ID(1)), kE91},
  };
}

void Check_Table(const std::vector<Member>& members, const std::string& full) {
  // This program's own header: race section only, no sibling section.
  Cls_XML_header own;
  own.Create_Header();
  const std::string lacking = own.XML_string();
  for (const Member& m : members) {
    SCOPED_TRACE(m.name);
    // A new instance for each row, so one row's write cannot change what the next one sees.
    Cls_XML_header hdr;
    hdr.XML_string(lacking);
    ASSERT_TRUE(hdr.Parse_OK());
    // Taken after the parse, because the parse drops the builder's line breaks; compared with the
    // raw text, an untouched document would look changed.
    const std::string before = hdr.XML_string();
    EXPECT_EQ(Outcome(m, hdr), m.lacking);
    // Holds for reads and writes alike, including writes that raise: no element may be created or
    // half written. The comparison stands inside EXPECT_TRUE, so a failure does not print two
    // whole headers.
    EXPECT_TRUE(hdr.XML_string() == before) << "the document changed";

    Cls_XML_header whole;
    whole.XML_string(full);
    const std::string whole_before = whole.XML_string();
    const std::string outcome = Outcome(m, whole);
    EXPECT_FALSE(outcome.starts_with("error")) << outcome;
    if (m.write) {
      EXPECT_TRUE(whole.XML_string() != whole_before) << "the write reached nothing";
    } else {
      EXPECT_NE(outcome, m.lacking);
    }
  }
}

TEST_F(Sibling_Sections, DogRacingMembersWithAndWithoutTheSection) {
  std::string full = Full_Header();
  // The start facts default to their own names; numbers let the 32-bit reads succeed.
  full = With_Text(full, "//bren_start_local_mill", "70200000");
  full = With_Text(full, "//bren_start_HDMI_events", "4400");
  Check_Table(Dog_Members(), full);
}

TEST_F(Sibling_Sections, GolfMembersWithAndWithoutTheSection) {
  Check_Table(Golf_Members(), Full_Header());
}

TEST_F(Sibling_Sections, StreamHeaderMembersWithAndWithoutTheStreams) {
  Check_Table(Stream_Members(), Full_Header());
}

TEST_F(Sibling_Sections, AllSectionsWrittenAndParsedBack) {
  Fake_Clock clock;
  clock.Set_Now(2024, 5, 8, 7, 6, 5);
  g_Golf_Header = true;
  g_Dog_Header = true;
  Cls_XML_header hdr;
  hdr.rgb(true);
  hdr.Golfing(true);
  hdr.Brenvoli(true);
  hdr.Create_Header();
  const std::string built = hdr.XML_string();
  Cls_XML_header parsed;
  parsed.XML_string(built);
  ASSERT_TRUE(parsed.Parse_OK());
  // The built text still has line breaks between elements and the parsed one does not, so the
  // comparison goes through Canonical, which ignores them.
  EXPECT_EQ(Canonical(parsed.XML_string()), Canonical(built));
  // graded_at's single blank is whitespace only, which a parse drops.
  EXPECT_EQ(hdr.Graded_at(), " ");
  EXPECT_EQ(parsed.Graded_at(), "");
}

// ---- Dog-racing section.

TEST_F(Sibling_Sections, DogRacingValues) {
  g_Dog_Header = true;
  Cls_XML_header hdr;
  hdr.Brenvoli(true);
  hdr.Create_Header();
  // Defaults: the start facts hold their own names.
  EXPECT_EQ(Error_Of([&] { hdr.Bren_heat_start_Local_mill(); }), vberr::Type_Mismatch);
  // An element name is no number, so the numeric reads raise a type mismatch. The PC time below is
  // a text member and hands the same kind of default back.
  EXPECT_EQ(Error_Of([&] { hdr.Bren_start_HDMI_events(); }), vberr::Type_Mismatch);
  EXPECT_EQ(hdr.Bren_heat_start_PC_mill(), "bren_start_PC_mill");
  EXPECT_FALSE(hdr.Bren_dead_heat(4));  // "f" under the words convention
  EXPECT_EQ(hdr.Goal_Compensation(), "0000");

  hdr.Bren_heat_start_PC_mill("abc");
  EXPECT_EQ(hdr.Bren_heat_start_PC_mill(), "abc");

  struct Offset {
    const char* stored;
    const char* read;
  };
  // Text that reads as a number is returned as stored, so 1.5 keeps its fraction; abc and the
  // empty text give 0 instead of an error.
  for (const Offset& c :
       std::vector<Offset>{{"-40", "-40"}, {"abc", "0"}, {"", "0"}, {"1.5", "1.5"}}) {
    hdr.Goal_Compensation(c.stored);
    hdr.Split_Compensation(c.stored);
    EXPECT_EQ(hdr.Goal_Compensation(), c.read) << c.stored;
    EXPECT_EQ(hdr.Split_Compensation(), c.read) << c.stored;
  }

  // The flag picks the time: true is the split time, false the heat time. Box 3 gets a split of
  // 123456 while its heat time and the split of box 2 stay at zero, so both the flag and the box
  // number steer the write.
  hdr.Bren_Heat_time(3, true, 123456);
  EXPECT_EQ(Text_At(hdr, "//box[@id='3']/dog_split_time"), "123456");
  EXPECT_EQ(Text_At(hdr, "//box[@id='3']/dog_heat_time"), "000000");
  EXPECT_EQ(hdr.Bren_Heat_time(3, false), 0);
  EXPECT_EQ(hdr.Bren_Heat_time(3, true), 123456);
  EXPECT_EQ(Text_At(hdr, "//box[@id='2']/dog_split_time"), "000000");

  // Written as True, not as the letter t that Stream_Active uses. Both conventions occur in one
  // header, so a flag has to be read and written by its own member's rule.
  hdr.Bren_dead_heat(5, true);
  EXPECT_EQ(Text_At(hdr, "//box[@id='5']/dog_dead_heat"), "True");
  EXPECT_TRUE(hdr.Bren_dead_heat(5));

  // The frame is read as a 16-bit value and 40000 is above 32767, so the read raises instead of
  // wrapping. The text is planted through With_Text, past the setter.
  hdr.XML_string(With_Text(hdr.XML_string(), "//box[@id='2']/dog_heat_frame", "40000"));
  EXPECT_EQ(Error_Of([&] { hdr.Bren_heat_frame(2); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([&] { hdr.Bren_Dog_name(9); }), vberr::Object_Variable_Not_Set);
  // Unlike the heat frame, the click time turns unreadable text into 0; a later write replaces the
  // text and the read works again.
  hdr.XML_string(With_Text(hdr.XML_string(), "//box[@id='2']/dog_heat_click_time", "x"));
  EXPECT_EQ(hdr.Bren_Heat_Click_Time(2), 0);
  hdr.Bren_Heat_Click_Time(2, 8765);
  EXPECT_EQ(hdr.Bren_Heat_Click_Time(2), 8765);
  hdr.Bren_split_frame(8, -2);
  EXPECT_EQ(hdr.Bren_split_frame(8), -2);
}

// The members that only write: each puts its value into its own element and changes nothing
// else of the header.
TEST_F(Sibling_Sections, WriteOnlyDogRacingMembersWriteTheirOwnElement) {
  struct Case {
    const char* element;
    std::function<void(Cls_XML_header&, const std::string&)> write;
  };
  const Case cases[] = {
      {"bren_split_firewire_ID",
       [](Cls_XML_header& h, const std::string& v) { h.Bren_split_firewire_ID(v); }},
      {"bren_goal_firewire_ID",
       [](Cls_XML_header& h, const std::string& v) { h.Bren_goal_firewire_ID(v); }},
      {"bren_ph_serial", [](Cls_XML_header& h, const std::string& v) { h.Bren_ph_serial(v); }},
  };
  const std::string full = Full_Header();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    const std::string query = std::string("//") + c.element;
    Cls_XML_header hdr;
    hdr.XML_string(full);
    ASSERT_TRUE(hdr.Parse_OK());
    const std::string before = hdr.XML_string();
    const std::string old_text = Text_At(hdr, query);
    const std::string value = std::string("written into ") + c.element;
    c.write(hdr, value);
    EXPECT_EQ(Text_At(hdr, query), value);
    // Put back, the element's old text gives the header as it was: nothing else was touched.
    EXPECT_EQ(Canonical(With_Text(hdr.XML_string(), query, old_text)), Canonical(before));
  }
}

// ---- Golf section.

TEST_F(Sibling_Sections, GolfDefaultsOnAParsedHeader) {
  Cls_XML_header hdr;
  hdr.XML_string(Full_Header());
  ASSERT_TRUE(hdr.Parse_OK());
  // Full_Header stored 3 and 4 in these two; setting them to 99 lets one loop check all four
  // grades.
  hdr.XML_string(With_Text(hdr.XML_string(), "//slice_grade", "99"));
  hdr.XML_string(With_Text(hdr.XML_string(), "//direction_grade", "99"));
  EXPECT_EQ(hdr.Player_name(), "xxx");
  EXPECT_EQ(hdr.Player_Comment(), "xxx");
  EXPECT_EQ(hdr.Venue(), "xxx");
  EXPECT_EQ(hdr.Impact_field(), 0);
  EXPECT_EQ(hdr.Top_field(), 0);
  EXPECT_EQ(hdr.trimmed_Start_Field(), 0);
  EXPECT_EQ(hdr.trimmed_End_Field(), 0);
  EXPECT_EQ(hdr.Must_print(), "0,1,2,3,4,5");
  EXPECT_FALSE(hdr.Has_weight_data());
  EXPECT_FALSE(hdr.Graded_active());
  for (const std::string& g :
       {hdr.Grade_slice(), hdr.Grade_direction(), hdr.Grade_top(), hdr.Grade_toe()}) {
    EXPECT_EQ(g, "99");
  }
  EXPECT_EQ(hdr.Grade_club(), "xx");
  EXPECT_EQ(hdr.Grade_comment(), "xxx");
  EXPECT_EQ(hdr.anp_filename(), "000");
  EXPECT_EQ(hdr.anp_numlines(), 0);
  EXPECT_EQ(hdr.anp_line(150), "");
  EXPECT_EQ(Error_Of([&] { hdr.anp_line(151); }), vberr::Object_Variable_Not_Set);
  hdr.anp_line(150, "10 20 30 40");
  EXPECT_EQ(hdr.anp_line(150), "10 20 30 40");
  EXPECT_EQ(hdr.anp_line(15), "");

  hdr.trimmed_Start_Field(12);
  EXPECT_EQ(hdr.trimmed_Start_Field(), 12);
  // This member follows the words convention, so it writes True, and the letter t planted below
  // reads as false.
  hdr.Has_weight_data(true);
  EXPECT_EQ(Text_At(hdr, "//b_has_weightdata"), "True");
  hdr.XML_string(With_Text(hdr.XML_string(), "//b_has_weightdata", "t"));
  EXPECT_FALSE(hdr.Has_weight_data());

  // Traces: trace 1 was given texts; trace 11 does not exist.
  EXPECT_EQ(hdr.Trace_Name(1), "club head");
  EXPECT_EQ(hdr.Trace_Thickness(2), 1);
  EXPECT_EQ(hdr.Trace_Name(11), "");
  EXPECT_EQ(Error_Of([&] { hdr.Trace_Name(11, "x"); }), vberr::Object_Variable_Not_Set);
  const std::string before = hdr.XML_string();
  // The color write is skipped without a sign, where the name write above raises for the same
  // missing trace.
  hdr.Trace_Color(11, "255");
  EXPECT_TRUE(hdr.XML_string() == before);
  hdr.XML_string(With_Text(hdr.XML_string(), "//trace[@id='2']/trace_thickness", "thick"));
  EXPECT_EQ(hdr.Trace_Thickness(2), 0);
}

// Impact_field, Top_field and Must_print are guarded against a header that has not parsed and
// return 0 or an empty text. The guard is about the parse, not the section: in Golf_Members the
// same reads raise 91 on a parsed header without a golf section. Venue and trimmed_End_Field have
// no such guard and raise in both cases.
TEST_F(Sibling_Sections, GuardedGolfReadsAfterAFailedParse) {
  g_Compiled = true;  // no parse-failure message
  Cls_XML_header never_parsed;
  EXPECT_EQ(never_parsed.Impact_field(), 0);
  Cls_XML_header hdr;
  // A good header goes first, so a Must_print of 0,1,2,3,4,5 kept from it would show in the
  // empty-text check below.
  hdr.XML_string(Full_Header());
  hdr.XML_string("<golf>");
  ASSERT_FALSE(hdr.Parse_OK());
  EXPECT_EQ(hdr.Impact_field(), 0);
  EXPECT_EQ(hdr.Top_field(), 0);
  EXPECT_EQ(hdr.Must_print(), "");
  EXPECT_EQ(Error_Of([&] { hdr.Venue(); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(Error_Of([&] { hdr.trimmed_End_Field(); }), vberr::Object_Variable_Not_Set);
}

// Holds the output arguments of one get_Graph_object call. The numbers start at -9, which no check
// expects from a stored text, so a field still at -9 was not reached by the call. Take a new
// instance for each read, since values from an earlier read would hide what a later one left
// alone.
struct Graph {
  int16_t type = -9, layer = -9, linetype = -9, linewidth = -9;
  int32_t color = -9;
  bool filled = false;
  int16_t p[8] = {-9, -9, -9, -9, -9, -9, -9, -9};
  // Gives the number of the error raised, or 0 when the read completes; fields assigned before an
  // error keep their new values.
  int32_t Read(Cls_XML_header& hdr, int16_t number) {
    return Error_Of([&] {
      hdr.get_Graph_object(number, type, layer, color, linetype, linewidth, filled, p[0], p[1],
                           p[2], p[3], p[4], p[5], p[6], p[7]);
    });
  }
};

TEST_F(Sibling_Sections, GraphObjectRoundTripAndPartialFailure) {
  Cls_XML_header hdr;
  hdr.XML_string(Full_Header());
  // The arguments after the object number come in the order Graph::Read uses: type, layer, color,
  // line type, line width, filled, then four pairs of coordinates. 16711680 does not fit 16 bits,
  // so color has to stay 32 bits wide, and 32767 is the largest value a coordinate can hold.
  hdr.Graph_object(3, 2, 1, 16711680, 3, 4, true, 10, 20, 30, 40, 50, 60, -70, 32767);
  EXPECT_EQ(Text_At(hdr, "//graph_object[@id='3']/filled"), "True");
  EXPECT_EQ(Text_At(hdr, "//graph_object[@id='3']/x5"), "000");
  EXPECT_EQ(Text_At(hdr, "//graph_object[@id='3']/spare2"), "000");
  Graph g;
  ASSERT_EQ(g.Read(hdr, 3), 0);
  EXPECT_EQ(g.type, 2);
  EXPECT_EQ(g.layer, 1);
  EXPECT_EQ(g.color, 16711680);
  EXPECT_EQ(g.linetype, 3);
  EXPECT_EQ(g.linewidth, 4);
  EXPECT_TRUE(g.filled);
  const std::vector<int16_t> points(g.p, g.p + 8);
  EXPECT_EQ(points, (std::vector<int16_t>{10, 20, 30, 40, 50, 60, -70, 32767}));

  Graph def;
  // Object 4 was not written, so this reads the defaults and shows that the write to object 3
  // stayed there.
  ASSERT_EQ(def.Read(hdr, 4), 0);
  EXPECT_FALSE(def.filled);
  EXPECT_EQ(def.color, 0);

  // The filled switch: "f" and the words and numbers a switch conversion takes; "t" is none.
  struct Filled {
    const char* text;
    int32_t error;
    bool value;
  };
  // The -1 row is the numeric form of True in VB. The letter t is refused although Stream_Active
  // writes it, and so is the empty text; such an object gives its reader a type mismatch, not
  // false.
  for (const Filled& c : std::vector<Filled>{{"f", 0, false},
                                             {"TRUE", 0, true},
                                             {"false", 0, false},
                                             {"0", 0, false},
                                             {"-1", 0, true},
                                             {"t", vberr::Type_Mismatch, false},
                                             {"", vberr::Type_Mismatch, false}}) {
    SCOPED_TRACE(c.text);
    hdr.XML_string(With_Text(hdr.XML_string(), "//graph_object[@id='5']/filled", c.text));
    Graph r;
    // Preset to the opposite, so a read that leaves the flag alone cannot pass.
    r.filled = !c.value;
    EXPECT_EQ(r.Read(hdr, 5), c.error);
    if (c.error == 0) {
      EXPECT_EQ(r.filled, c.value);
    } else {
      // The two children before filled were read; the rest keep what was passed.
      EXPECT_EQ(r.type, 0);
      EXPECT_EQ(r.layer, 0);
      EXPECT_EQ(r.color, -9);
      EXPECT_EQ(r.p[7], -9);
    }
  }
  EXPECT_EQ(Graph().Read(hdr, 26), vberr::Object_Variable_Not_Set);
}

// ---- Stream headers.

TEST_F(Sibling_Sections, StreamHeaderDefaultsAndValues) {
  // Switching on golf is enough to give the header its stream headers; the race-only header in
  // Check_Table has none.
  g_Golf_Header = true;
  Cls_XML_header hdr;
  hdr.Create_Header();
  EXPECT_FALSE(hdr.Stream_Active(1));
  EXPECT_FALSE(hdr.Stream_rotated(2));
  EXPECT_EQ(hdr.Offset_fields(1), 0);
  EXPECT_EQ(hdr.model_size_factor(1), 0);
  EXPECT_EQ(hdr.model_X_offset(1), 0);
  EXPECT_EQ(hdr.model_Y_offset(2), 0);
  for (const char* edge : {"t", "b", "l", "r"}) EXPECT_EQ(hdr.Selection_Rectangle(1, edge), 0);
  EXPECT_EQ(hdr.Selection_start(1), 0);
  EXPECT_EQ(hdr.Selection_end(1), 0);
  EXPECT_EQ(hdr.Camera_pos(1), "xxxxx");
  EXPECT_EQ(hdr.Stream_CameraPos(1), 0);
  EXPECT_EQ(hdr.Model_FileName(1), "xxx");
  EXPECT_EQ(hdr.Camera_ID(1), "000");

  hdr.Stream_Active(2, true);
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='2']/b_stream_active"), "t");
  EXPECT_TRUE(hdr.Stream_Active(2));
  EXPECT_FALSE(hdr.Stream_Active(1));

  // Each edge reaches its own element; an edge named otherwise is refused before any query.
  hdr.Selection_Rectangle(1, "t", 11);
  hdr.Selection_Rectangle(1, "b", 22);
  hdr.Let_Selection_rectangle(1, "l", 33);
  hdr.Let_Selection_rectangle(1, "r", 44);
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='1']/selrect_top"), "11");
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='1']/selrect_bottom"), "22");
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='1']/selrect_left"), "33");
  EXPECT_EQ(hdr.Selection_Rectangle(1, "r"), 44);
  // Edge names are matched exactly, in case, length and blanks. The write to stream 9 raises the
  // same error, since the edge is judged before the stream number matters.
  for (const char* bad : {"T", "top", "", " r"}) {
    EXPECT_EQ(Error_Of([&] { hdr.Selection_Rectangle(1, bad); }), vberr::Invalid_Procedure_Call);
    EXPECT_EQ(Error_Of([&] { hdr.Selection_Rectangle(9, bad, 1); }), vberr::Invalid_Procedure_Call);
  }

  // This is above 32767, so the selection bounds have to be 32 bits wide.
  hdr.Selection_start(1, 100000);
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='1']/sel_start"), "100000");
  EXPECT_EQ(hdr.Selection_start(1), 100000);
  hdr.Selection_end(2, 7);
  EXPECT_EQ(hdr.Selection_end(2), 7);
  EXPECT_EQ(hdr.Selection_end(1), 0);

  struct Pos {
    const char* text;
    int32_t error;
    int16_t value;
  };
  // Camera_pos keeps text, and Stream_CameraPos reads the same element as a number in the manner
  // of VB's Val: a leading blank is skipped, reading stops at the first character that does not
  // fit, and a text without digits gives 0. So 12abc gives 12 and xxxxx gives 0. The range is 16
  // bits: -32768 is accepted while 99999 raises an overflow, so this getter can still fail.
  for (const Pos& c : std::vector<Pos>{{"12abc", 0, 12},
                                       {" 7", 0, 7},
                                       {"99999", vberr::Overflow, 0},
                                       {"xxxxx", 0, 0},
                                       {"-32768", 0, -32768},
                                       {"2.5", 0, 2},
                                       {"", 0, 0}}) {
    SCOPED_TRACE(c.text);
    hdr.Camera_pos(1, c.text);
    EXPECT_EQ(hdr.Camera_pos(1), c.text);
    // No row expects -1, so finding it afterwards means that the call assigned nothing.
    int16_t got = -1;
    EXPECT_EQ(Error_Of([&] { got = hdr.Stream_CameraPos(1); }), c.error);
    if (c.error == 0) {
      EXPECT_EQ(got, c.value);
    }
  }
  // The write through the numeric member shows in the text member, as both use one element.
  hdr.Stream_CameraPos(2, 5);
  EXPECT_EQ(hdr.Camera_pos(2), "5");

  hdr.Model_FileName(2, "putter.mdl");
  hdr.model_size_factor(2, 3);
  hdr.model_X_offset(2, -12);
  hdr.model_Y_offset(2, 14);
  hdr.Offset_fields(2, -1);
  EXPECT_EQ(hdr.Model_FileName(2), "putter.mdl");
  EXPECT_EQ(hdr.model_size_factor(2), 3);
  EXPECT_EQ(hdr.model_X_offset(2), -12);
  EXPECT_EQ(hdr.model_Y_offset(2), 14);
  EXPECT_EQ(hdr.Offset_fields(2), -1);
  EXPECT_EQ(hdr.Offset_fields(1), 0);
}

TEST_F(Sibling_Sections, StreamNumbersMatchAsExactText) {
  Cls_XML_header hdr;
  // The ids test the lookup rules. Stream 01 is not stream 1, because the id is compared as text,
  // so Camera_ID(1) raises. Streams 0 and 4 are present, yet their Camera_ID reads give an empty
  // text, while stream 3 is read; the empty result comes from the number, not from a missing
  // element.
  hdr.XML_string(
      "<QVK_header><file_data>"
      "<stream_header id='01'><camera_ID>zero-one</camera_ID><b_stream_rotated>Y"
      "</b_stream_rotated></stream_header>"
      "<stream_header id='0'><camera_ID>zero</camera_ID></stream_header>"
      "<stream_header id='4'><camera_ID>four</camera_ID><b_stream_rotated>T</b_stream_rotated>"
      "</stream_header>"
      "<stream_header id='3'><camera_ID>three</camera_ID><b_stream_rotated>True"
      "</b_stream_rotated></stream_header>"
      "</file_data></QVK_header>");
  EXPECT_EQ(Error_Of([&] { hdr.Camera_ID(1); }), vberr::Object_Variable_Not_Set);
  EXPECT_EQ(hdr.Camera_ID(0), "");
  EXPECT_EQ(hdr.Camera_ID(4), "");
  EXPECT_EQ(hdr.Camera_ID(3), "three");
  // The write has no such limit and reaches stream 4. Text_At is needed to see it, because the
  // getter gives an empty text for that number.
  hdr.Camera_ID(4, "four b");
  EXPECT_EQ(Text_At(hdr, "//stream_header[@id='4']/camera_ID"), "four b");
  // Under the letters convention t and Y read as true, so the stored T and True are both false.
  EXPECT_FALSE(hdr.Stream_rotated(4));
  EXPECT_FALSE(hdr.Stream_rotated(3));
}

}  // namespace
}  // namespace zv
