// The builder of a new header: the skeleton for every combination of the section switches, and
// each section's elements, defaults, attributes and line-break text nodes in their order.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "tests/header/header_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

using Create_Header = Header_Test;

// The built text as a tree that keeps the line-break text nodes exactly ("\r\n").
struct Built {
  // Owns the tree. Nodes taken from root() or first() are only handles into it, so the Built
  // object has to outlive them.
  pugi::xml_document doc;
  std::string text;
  explicit Built(Cls_XML_header& hdr) : text(hdr.XML_string()) {
    // Taking out parse_eol stops the parser from turning "\r\n" into "\n", and parse_ws_pcdata
    // keeps text made of whitespace alone. With the default options neither the breaks nor the
    // declaration and comment would be there to check.
    const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata |
                             pugi::parse_declaration | pugi::parse_comments;
    EXPECT_TRUE(doc.load_string(text.c_str(), options));
  }
  pugi::xml_node root() const { return doc.child("QVK_header"); }
  // Finds the first element of that name at any depth, in document order. If there is none the
  // node is null, and reads on it give empty results instead of crashing.
  pugi::xml_node first(const char* name) const {
    return doc.select_node(("//" + std::string(name)).c_str()).node();
  }
};

// "a lb b lb ..." for a list of names each followed by a line break.
std::string Each_With_Break(const std::vector<std::string>& names) {
  // A blank goes before each name but the first, so {"a", "b"} gives "a lb b lb" with no blank at
  // either end. Callers add their own separators when they join further parts.
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n + " lb";
  return out;
}

// Looks at direct children only. For "lb" it adds up the line breaks found in each child, so a
// text node holding two breaks counts twice; for any other word it counts the elements.
int Count(pugi::xml_node parent, const char* what) {
  int n = 0;
  for (pugi::xml_node c : parent.children()) {
    n += std::string(what) == "lb" ? Line_Breaks_In(c) : c.type() == pugi::node_element;
  }
  return n;
}

// Seven switches give 128 combinations. Three are globals shared by all headers and four belong to
// the object, and golf, race and dog sections each need one of both kinds.
TEST_F(Create_Header, RootChildrenForEverySwitchCombination) {
  for (int bits = 0; bits < 128; ++bits) {
    // Each bit drives one switch. For example, bits 9 is 1 + 8, so race and zev are on and the
    // rest off.
    const bool race = bits & 1, golf = bits & 2, dog = bits & 4, zev = bits & 8,
               golfing = bits & 16, bren = bits & 32, rgb = bits & 64;
    SCOPED_TRACE(bits);
    // The globals are set again in each round, on or off, so nothing carries over from the round
    // before.
    g_Race_Header = race;
    g_Golf_Header = golf;
    g_Dog_Header = dog;
    Cls_XML_header hdr;
    hdr.Zevarine(zev);
    hdr.Golfing(golfing);
    hdr.Brenvoli(bren);
    hdr.rgb(rgb);
    hdr.Create_Header();
    Built b(hdr);

    // The expected order is built up the way the sections follow each other. The race global alone
    // adds one break, and the section itself also needs the object's switch: bits 1 gives "lb
    // file_data lb", bits 9 gives "lb file_data lb zevarine lb".
    std::string expected = "lb file_data";
    if (rgb) expected += " RGB_data lb";
    if (golf && golfing) expected += " golf lb";
    if (race) expected += " lb";
    if (race && zev) expected += " zevarine lb";
    if (dog && bren) expected += " brenvoli lb";
    EXPECT_EQ(Child_Sequence(b.root()), expected);

    // Declaration, comment and root, once each and in that order; nothing else at the top.
    std::string top;
    for (pugi::xml_node n : b.doc.children()) top += std::to_string(n.type()) + " ";
    // The node types are compared as numbers in sequence, so a missing, doubled or misplaced
    // top-level node makes the strings differ.
    EXPECT_EQ(top, std::to_string(pugi::node_declaration) + " " +
                       std::to_string(pugi::node_comment) + " " +
                       std::to_string(pugi::node_element) + " ");
    // The two extra elements are the stream headers. They depend on the golf global alone, whether
    // or not the golf section is wanted.
    EXPECT_EQ(Count(b.first("file_data"), "elements"), golf ? 49 : 47);
  }
}

TEST_F(Create_Header, SkeletonDeclarationCommentAndStartUpSwitches) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  Built b(hdr);
  const pugi::xml_node decl = b.doc.first_child();
  EXPECT_STREQ(decl.attribute("version").value(), "1.0");
  EXPECT_STREQ(decl.attribute("encoding").value(), "iso-8859-1");
  EXPECT_STREQ(decl.next_sibling().value(), "XML file containing QVK QV3 header");
  // No switch is touched in this test, so the result shows the starting state: the race section is
  // built, while the frame stream, golf and dog sections are not.
  EXPECT_EQ(Child_Sequence(b.root()), "lb file_data lb zevarine lb");
  EXPECT_FALSE(b.root().first_attribute());
}

TEST_F(Create_Header, FileDataElementsDefaultsAndBreaks) {
  Fake_Clock clock;
  // The clock is fixed before the build because creation_date is stamped then. This moment comes
  // out as "24-05-08 07:06:05", with a two-digit year and padded parts.
  clock.Set_Now(2024, 5, 8, 7, 6, 5);
  // These three globals are copied into comp_name, prog_id and os_version during the build, so
  // they have to be set before it.
  g_Computer_Name = "FINISH-TOWER";
  g_Product_Title = "Zevarine_HDMI, Free v.";
  g_OS_Name = "Debian GNU/Linux 12";
  Cls_XML_header hdr;
  hdr.Create_Header();
  Built b(hdr);
  const pugi::xml_node fd = b.first("file_data");
  // Order matters as well as presence: one break opens the section and one follows each element.
  EXPECT_EQ(Child_Sequence(fd),
            "lb " + Each_With_Break({"update_program",    "creation_date",
                                     "update_date",       "last_capture_time",
                                     "last_append_time",  "num_streams",
                                     "frame_header_size", "num_frames",
                                     "num_segments",      "timing_bias",
                                     "b_rotated",         "comp_name",
                                     "comp_captureinfo",  "capture_sample_size",
                                     "comp_cpuinfo",      "comp_cpubitness",
                                     "comp_physram",      "comp_osbitness",
                                     "capture_property",  "capture_source",
                                     "actual_sample",     "comp_manufacturer_model",
                                     "phidget_serial",    "prog_id",
                                     "exe_name",          "prog_version",
                                     "prog_major",        "prog_minor",
                                     "prog_revision",     "compile_date",
                                     "computer_uptime",   "program_uptime",
                                     "exe_filedate",      "os_version",
                                     "subject_name",      "file_comment1",
                                     "file_comment2",     "file_comment3",
                                     "file_comment4",     "file_comment5",
                                     "specapp1",          "specapp2",
                                     "hdr_spare1",        "hdr_spare2",
                                     "hdr_spare3",        "hdr_spare4",
                                     "hdr_spare5"}));
  EXPECT_EQ(Count(fd, "elements"), 47);
  // One opening break and one behind each of the 47 elements make 48.
  EXPECT_EQ(Count(fd, "lb"), 48);
  for (pugi::xml_node c : fd.children()) EXPECT_FALSE(c.first_attribute()) << c.name();

  // Pairs an element name with the exact text expected in it. The text is a std::string since the
  // version numbers are converted at run time.
  struct Default {
    const char* element;
    std::string text;
  };
  // Defaults are compared as characters, not numbers, because "000" and "0" are different texts in
  // the header even where a getter reads both as 0.
  const Default defaults[] = {
      {"update_program", "program name"},
      {"creation_date", "24-05-08 07:06:05"},
      {"update_date", "not updated"},
      {"last_capture_time", ""},
      {"num_streams", "1"},
      {"num_frames", "000"},
      {"b_rotated", "f"},
      {"comp_name", "FINISH-TOWER"},
      {"comp_captureinfo", "Unknown capture info!"},
      {"capture_sample_size", "Unknown capture info!"},
      {"prog_id", "Zevarine_HDMI, Free v."},
      {"exe_name", "zv_header_tests"},
      {"prog_version", "IDE"},
      {"exe_filedate", "Not compiled"},
      {"prog_major", std::to_string(Version_Major)},
      {"prog_minor", std::to_string(Version_Minor)},
      {"prog_revision", std::to_string(Version_Revision)},
      {"compile_date", "2017-06-20 17:30"},
      {"os_version", "Debian GNU/Linux 12"},
      {"subject_name", "0000"},
      {"file_comment5", "0000"},
      {"specapp2", ""},
      {"hdr_spare1", "0000"},
  };
  for (const Default& d : defaults) {
    EXPECT_EQ(xml::Element_Text(fd.child(d.element)), d.text) << d.element;
  }
  // Only a check of the child node can tell this apart, since an element with an empty text node
  // would read as an empty string too.
  EXPECT_FALSE(fd.child("last_capture_time").first_child());  // an empty default has no text node

  // The global is read at build time, so the same object is built again. It changes prog_version
  // from "IDE" to "Compiled" and puts a real value in exe_filedate.
  g_Compiled = true;
  hdr.Create_Header();
  Built compiled(hdr);
  EXPECT_EQ(xml::Element_Text(compiled.first("prog_version")), "Compiled");
  // The value isn't known in advance, so the test only rules out the placeholder and an empty
  // string.
  EXPECT_NE(xml::Element_Text(compiled.first("exe_filedate")), "Not compiled");
  EXPECT_NE(xml::Element_Text(compiled.first("exe_filedate")), "");
}

TEST_F(Create_Header, FrameStreamDescription) {
  Cls_XML_header hdr;
  hdr.rgb(true);
  hdr.Create_Header();
  Built b(hdr);
  const pugi::xml_node rgb = b.first("RGB_data");
  // The breaks aren't regular here: RGB_Y is followed directly by RGB_image_size, and the last
  // element has two breaks behind it. The sequence is spelled out to pin both.
  EXPECT_EQ(Child_Sequence(rgb),
            "lb RGB_X lb RGB_Y " +
                Each_With_Break({"RGB_image_size", "RGB_max_seen_size", "RGB_comp_threshold",
                                 "RGB_compressed_max_size", "RGB_compressed_buffer_size",
                                 "RGB_compressed_min_size", "RGB_sample_size", "RGB_interlaced",
                                 "RGB_rotated", "RGB_preview_on", "RGB_fourcc", "RGB_JPEG_Codec",
                                 "RGB_fps", "RGB_JPEG_Quality", "RGB_JPEG_Quality_num_reduced"}) +
                " lb");
  EXPECT_EQ(Count(rgb, "elements"), 17);
  // One opening break, one after RGB_X, none after RGB_Y, one after each of the other fifteen and
  // one more at the end: 1 + 1 + 15 + 1 = 18.
  EXPECT_EQ(Count(rgb, "lb"), 18);
  // RGB_data follows file_data without a break. The two breaks after it come from different
  // places, one with the frame stream and one with the race part.
  EXPECT_EQ(Child_Sequence(b.root()), "lb file_data RGB_data lb lb zevarine lb");

  // Read through the conventions: the letter defaults of word elements read false.
  EXPECT_FALSE(xml::Get<xml::Words>(b.doc, "//RGB_interlaced"));
  // The default is "Y", which the letter convention takes as true. The word elements around it
  // need "True" and so read false.
  EXPECT_TRUE(xml::Get<xml::Letters>(b.doc, "//RGB_rotated"));
  EXPECT_FALSE(xml::Get<xml::Words>(b.doc, "//RGB_preview_on"));
  EXPECT_EQ(xml::Get<xml::Int32>(b.doc, "//RGB_compressed_min_size"), 99999999);
  EXPECT_EQ(xml::Get<xml::Int32>(b.doc, "//RGB_sample_size"), 0);
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//RGB_fourcc"), "none");
}

TEST_F(Create_Header, RaceSectionHeatAndLaneRecords) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  Built b(hdr);
  const pugi::xml_node race = b.first("zevarine");
  // The expected names are collected in document order: mode and goal line, then the lane
  // positions, then the event and lane settings, with the heat record last.
  std::vector<std::string> names = {"is-Zevarine", "marathon_mode", "goal_x_1",
                                    "goal_y_1",    "goal_x_2",      "goal_y_2"};
  // Lanes run from 0 to 15, x before y, which adds 32 names.
  for (int lane = 0; lane <= 15; ++lane) {
    names.push_back("lane_x_" + std::to_string(lane));
    names.push_back("lane_y_" + std::to_string(lane));
  }
  for (const char* n :
       {"event_name", "b_lanes_visible", "b_lanes_flipped", "b_lanes_locked", "b_lanes_reversed",
        "num_lanes", "b_show_goalline", "num_heats", "start_lane", "heat_record"}) {
    names.push_back(n);
  }
  EXPECT_EQ(Child_Sequence(race), "lb " + Each_With_Break(names));
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//is-Zevarine"), "y");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//marathon_mode"), "n");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//event_name"), "nnn");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//lane_y_15"), "000");
  // The stored letter is "t", yet the next line reads false, because this element follows the word
  // convention. Changing the default to "True" would change what a new header means.
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//b_lanes_visible"), "t");
  EXPECT_FALSE(xml::Get<xml::Words>(b.doc, "//b_lanes_visible"));
  EXPECT_EQ(xml::Get<xml::Int16>(b.doc, "//num_lanes"), 0);
  EXPECT_EQ(xml::Get<xml::Int16>(b.doc, "//num_heats"), 1);
  EXPECT_EQ(xml::Get<xml::Int16>(b.doc, "//start_lane"), 1);

  // One heat record, id "1": its start facts, two breaks before the lanes, the second comment
  // behind the sixteen lane records.
  EXPECT_EQ(b.doc.select_nodes("//heat_record").size(), 1u);
  const pugi::xml_node heat = race.child("heat_record");
  EXPECT_STREQ(heat.attribute("id").value(), "1");
  std::string lanes;
  for (int i = 0; i < 16; ++i) lanes += " lane_record lb";
  // heat_comment occurs twice, before and behind the lanes. The two breaks in front of the lanes
  // are the one after heat_correction_mill and one extra.
  EXPECT_EQ(Child_Sequence(heat),
            "lb heat_ID lb heat_comment lb start_local_mill lb "
            "start_pc_mill lb start_hdmi_events lb heat_correction_mill lb lb" +
                lanes + " heat_comment lb");
  // The query selects the first comment, which is empty. The second is reached from the end
  // instead: the last child is a break, and the node before it is the comment with "nnn".
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, xml::Heat_Child(1, "heat_comment")), "");
  EXPECT_EQ(xml::Element_Text(heat.last_child().previous_sibling()), "nnn");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, xml::Heat_Child(1, "start_hdmi_events")), "000000");

  int lane = 0;
  for (pugi::xml_node rec : heat.children("lane_record")) {
    // Lane ids start at 0, unlike heat ids, which start at 1. The counter also serves as the lane
    // number in the query below.
    EXPECT_STREQ(rec.attribute("id").value(), std::to_string(lane).c_str());
    // Inside a lane the two times stand together without a break, and two breaks separate them
    // from goal_field.
    EXPECT_EQ(Child_Sequence(rec), "lb heat_time_mill click_time_mill lb lb goal_field lb");
    for (const char* e : {"heat_time_mill", "click_time_mill", "goal_field"}) {
      EXPECT_EQ(xml::Get<xml::Int32>(b.doc, xml::Lane_Child(1, static_cast<int16_t>(lane), e)), 0);
    }
    ++lane;
  }
  // Makes sure the loop really saw sixteen lanes. With no lane records its checks would never run
  // and so could not fail.
  EXPECT_EQ(lane, 16);
  EXPECT_EQ(b.doc.select_nodes("//marathonclass").size(), 0u);

  // The mode is a global read during the build, so the header is built again before the text is
  // expected to change from "n" to "y".
  g_Marathon_Mode = true;
  hdr.Create_Header();
  Built marathon(hdr);
  EXPECT_EQ(xml::Get<xml::Text>(marathon.doc, "//marathon_mode"), "y");
}

TEST_F(Create_Header, DogRacingSection) {
  // The section needs this global as well as Brenvoli(true) on the object; either one alone leaves
  // it out.
  g_Dog_Header = true;
  Cls_XML_header hdr;
  hdr.Brenvoli(true);
  hdr.Create_Header();
  Built b(hdr);
  const pugi::xml_node dog = b.first("brenvoli");
  std::string boxes;
  // Three breaks go before each box and one after it. With the break closing the previous element,
  // four breaks stand in front of every box, the first included.
  for (int i = 0; i < 8; ++i) boxes += " lb lb lb box lb";
  EXPECT_EQ(
      Child_Sequence(dog),
      Each_With_Break({"bren_event", "bren_heat_ID", "bren_heat_name", "bren_heat_length",
                       "bren_goal_finish", "bren_goal_split", "bren_start_datetime",
                       "bren_start_local_mill", "bren_start_HDMI_events", "bren_start_PC_mill",
                       "bren_goal_time_offset", "bren_split_time_offset", "bren_box_delay",
                       "bren_split_firewire_ID", "bren_goal_firewire_ID", "bren_ph_serial"}) +
          boxes);
  // Box ids start at 1 and the counter moves on after each comparison, so the 9 expected after the
  // loop means exactly eight boxes.
  int id = 1;
  for (pugi::xml_node box : dog.children("box")) {
    EXPECT_STREQ(box.attribute("id").value(), std::to_string(id++).c_str());
    EXPECT_EQ(Child_Sequence(box),
              Each_With_Break({"dog_name", "dog_weight", "dog_heat_time", "dog_heat_click_time",
                               "dog_heat_frame", "dog_split_time", "dog_split_click_time",
                               "dog_split_frame", "dog_heat_rank", "dog_split_rank",
                               "dog_dead_heat", "dog_heat_spare1", "dog_heat_spare2"}));
  }
  EXPECT_EQ(id, 9);
  // The default text of this element is its own name, not a number, so a numeric read of a new
  // header could not succeed here.
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//bren_start_local_mill"), "bren_start_local_mill");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//box[@id='8']/dog_heat_spare2"), "00000");
}

TEST_F(Create_Header, GolfSectionAndStreamHeaders) {
  g_Golf_Header = true;
  Cls_XML_header hdr;
  // The golf section needs this switch and the global set above. The frame stream is added too, so
  // that the order of all three sections can be checked.
  hdr.Golfing(true);
  hdr.rgb(true);
  hdr.Create_Header();
  Built b(hdr);
  // The golf section comes between the frame stream and the race section, and each section brings
  // its own breaks.
  EXPECT_EQ(Child_Sequence(b.root()), "lb file_data RGB_data lb golf lb lb zevarine lb");

  const pugi::xml_node fd = b.first("file_data");
  // The same count as without the stream headers: they are appended behind the last break and add
  // none of their own.
  EXPECT_EQ(Count(fd, "lb"), 48);
  EXPECT_TRUE(Child_Sequence(fd).ends_with("hdr_spare5 lb stream_header stream_header"));
  int id = 1;
  for (pugi::xml_node s : fd.children("stream_header")) {
    EXPECT_STREQ(s.attribute("id").value(), std::to_string(id++).c_str());
    // Each stream header opens with a break and has one behind each of its elements. The breaks
    // missing between the two headers are therefore all inside them.
    EXPECT_EQ(
        Child_Sequence(s),
        "lb " + Each_With_Break(
                    {"b_stream_active", "b_stream_rotated", "stream_type",       "offset_fields",
                     "sel_start",       "sel_end",          "camera_pos",        "b_model_active",
                     "model_filename",  "model_speed",      "selrect_top",       "selrect_bottom",
                     "selrect_left",    "selrect_right",    "model_file",        "b_model_flipped",
                     "model_x_offset",  "model_y_offset",   "model_size_factor", "camera_ID",
                     "stream_spare1",   "stream_spare2",    "stream_spare3",     "stream_spare4",
                     "stream_spare5"}));
  }
  EXPECT_FALSE(xml::Get<xml::Letters>(b.doc, "//stream_header[@id='1']/b_stream_rotated"));

  const pugi::xml_node golf = b.first("golf");
  // The fields are separated by single breaks up to trimmed_end_field. Three breaks follow it, and
  // the last two elements stand together with none between or behind them.
  EXPECT_EQ(Child_Sequence(golf),
            "lb player_name lb venue_name lb player_comment lb grade_record lb impact_field lb "
            "must_print lb top_field lb b_has_weightdata lb trimmed_start_field lb "
            "trimmed_end_field lb lb lb animated_file graph_objects");
  const pugi::xml_node grade = golf.child("grade_record");
  // No opening break here, and graded_at is followed directly by slice_grade, unlike the other
  // fields of the record.
  EXPECT_EQ(Child_Sequence(grade),
            "b_grade_active lb graded_at slice_grade lb direction_grade lb top_grade lb "
            "toe_grade lb club_used lb grade_comment lb");
  // One blank, which a parse of the text drops as whitespace-only.
  EXPECT_EQ(xml::Element_Text(grade.child("graded_at")), " ");
  EXPECT_EQ(xml::Get<xml::Text>(b.doc, "//must_print"), "0,1,2,3,4,5");

  const pugi::xml_node anim = golf.child("animated_file");
  // Of these 152 elements 150 are numbered lines, as the loop below confirms by ending at 151; the
  // other two have different names.
  EXPECT_EQ(Count(anim, "elements"), 152);
  EXPECT_EQ(Count(anim, "lb"), 0);
  int line = 1;
  for (pugi::xml_node l : anim.children("anp_line")) {
    EXPECT_STREQ(l.attribute("id").value(), std::to_string(line++).c_str());
    // The lines are built as empty elements, without even an empty text node.
    EXPECT_FALSE(l.first_child());
  }
  EXPECT_EQ(line, 151);

  const pugi::xml_node graphs = golf.child("graph_objects");
  // The 25 objects stand side by side without breaks. The breaks counted for the first object
  // below lie inside it, where this count of direct children doesn't look.
  EXPECT_EQ(Count(graphs, "elements"), 25);
  EXPECT_EQ(Count(graphs, "lb"), 0);
  EXPECT_STREQ(graphs.last_child().attribute("id").value(), "25");
  EXPECT_EQ(Child_Sequence(graphs.first_child()),
            "lb " + Each_With_Break({"obj_type",  "layer", "filled", "color",  "linetype",
                                     "linewidth", "x1",    "y1",     "x2",     "y2",
                                     "x3",        "y3",    "x4",     "y4",     "x5",
                                     "y5",        "x6",    "y6",     "spare1", "spare2"}));

  // With the golf switch on but the section not wanted, only the stream headers remain.
  hdr.Golfing(false);
  hdr.Create_Header();
  Built streams_only(hdr);
  // The result equals that of a header with the frame stream alone. The two stream headers don't
  // show at this level because they sit inside file_data.
  EXPECT_EQ(Child_Sequence(streams_only.root()), "lb file_data RGB_data lb lb zevarine lb");
  EXPECT_EQ(streams_only.doc.select_nodes("//stream_header").size(), 2u);
}

TEST_F(Create_Header, SecondBuildReplacesTheFirstAndKeepsParseState) {
  // Both builds stamp the same moment, so their texts can be compared whole.
  Fake_Clock clock;
  clock.Set_Now(2024, 5, 8, 7, 6, 5);
  Scripted_Dialogs dialogs;
  // The parse below fails on the unclosed tag and shows this message, so it has to be expected
  // beforehand.
  dialogs.Expect_Message_Containing("XML parse failed!");
  Cls_XML_header hdr;
  hdr.XML_string("<not_a_header>");  // fails: Parse_OK false
  hdr.Create_Header();
  // Create_Header replaces the tree but leaves the parse flag as the last parse set it. False
  // after a build therefore says nothing about the new header.
  EXPECT_FALSE(hdr.Parse_OK());
  // The text is taken before the second build, since afterwards the object holds only the new
  // tree.
  const std::string first = hdr.XML_string();
  hdr.Create_Header();
  Built b(hdr);
  // A builder that appended to the old tree instead of clearing it would give two roots here, or
  // two file_data elements.
  EXPECT_EQ(b.doc.select_nodes("//QVK_header").size(), 1u);
  EXPECT_EQ(b.doc.select_nodes("//file_data").size(), 1u);
  EXPECT_EQ(Canonical(first), Canonical(b.text));
  // The stored length belongs to the serialization made inside Built, so it must equal that text
  // exactly. The cast only matches the types for the comparison.
  EXPECT_EQ(static_cast<size_t>(hdr.XML_len()), b.text.size());

  // The built text itself parses, which turns the flag to true, and the build after it must leave
  // true just as the earlier one left false.
  hdr.XML_string(b.text);
  EXPECT_TRUE(hdr.Parse_OK());
  hdr.Create_Header();
  EXPECT_TRUE(hdr.Parse_OK());
}

// The builders create their element apart from the header document and keep it in a slot until
// something attaches it. A small parsed document shows that they leave it alone.
TEST_F(Create_Header, BuildersLeaveTheirElementInTheSlotAndTouchNoDocument) {
  Cls_XML_header hdr;
  hdr.XML_string("<a/>");
  // Before its builder has run a slot holds a null node, which tests as false.
  EXPECT_FALSE(hdr.Traces_Slot());
  hdr.Create_Traces_Record();
  const pugi::xml_node traces = hdr.Traces_Slot();
  std::string expected = "num_traces lb";
  for (int i = 0; i < 10; ++i) expected += " trace lb";
  EXPECT_EQ(Child_Sequence(traces), expected);
  EXPECT_EQ(xml::Element_Text(traces.child("num_traces")), "10");
  // The last child is a break, so the tenth trace is the node before it. Trace ids end at 10, the
  // number stored in num_traces.
  EXPECT_STREQ(traces.last_child().previous_sibling().attribute("id").value(), "10");
  EXPECT_EQ(Child_Sequence(traces.child("trace")),
            "lb " + Each_With_Break({"trace_active", "trace_length", "trace_color", "trace_bezier",
                                     "trace_thickness", "trace_name"}));

  // Built twice on purpose: the slot must hold object 7 alone, and the missing next sibling below
  // shows that objects don't pile up in it.
  hdr.Build_Graph_Object(3);
  hdr.Build_Graph_Object(7);
  EXPECT_STREQ(hdr.Graph_Object_Slot().attribute("id").value(), "7");
  EXPECT_FALSE(hdr.Graph_Object_Slot().next_sibling());

  hdr.Build_Heat_Data(2);
  EXPECT_STREQ(hdr.Heat_Record_Slot().attribute("id").value(), "2");
  // Building a heat also builds its lanes through the lane slot, one after the other, so the last
  // one, id 15, is what remains there.
  EXPECT_STREQ(hdr.Lane_Record_Slot().attribute("id").value(), "15");
  // After all these builds the document still serializes to what was parsed, so none of the new
  // elements was attached to it.
  EXPECT_EQ(hdr.XML_string(), "<a/>");
}

}  // namespace
}  // namespace zv
