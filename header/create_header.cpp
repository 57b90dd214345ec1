// Building a new header: the skeleton, file_data, RGB_data, the race, dog-racing and golf
// sections, and the builders of their records. This builder defines the header format that the
// capture side writes and this program reads, so the element order, the default texts and the
// line-break text nodes are exactly those of the format, built in their final order.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/program_state.h"
#include "core/xml_check.h"
#include "header/cls_xml_header.h"
#include "platform/clock.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

// Completes the label each trapped builder passes to Trapped; the leading blank separates it from
// the member's name, as in "Create_Header of Class Module Cls_XML_header".
constexpr const char* kModule = " of Class Module Cls_XML_header";

// Carriage return and line feed: the text node that follows most elements of the format.
void Line_Break(pugi::xml_node parent) {
  pugi::xml_node n = parent.append_child(pugi::node_pcdata);
  // pugixml reports a failed allocation through an empty handle or a false result, not an
  // exception. Unchecked, a node would simply be absent from the header, so the failure becomes a
  // run-time error.
  if (!n || !n.set_value("\r\n")) Raise(vberr::Out_Of_Memory);
}

// Adds separate text nodes, one for each break; a count of zero or less adds nothing.
void Line_Breaks(pugi::xml_node parent, int count) {
  for (int i = 0; i < count; ++i) Line_Break(parent);
}

// An element with its default text; an empty default is an element without a text node.
pugi::xml_node Element(pugi::xml_node parent, const std::string& name, const std::string& text) {
  // pugixml copies the name, so a name assembled in a temporary string, such as "lane_x_" plus a
  // number, may go away after the call.
  pugi::xml_node e = parent.append_child(name.c_str());
  if (!e) Raise(vberr::Out_Of_Memory);
  if (!text.empty()) {
    pugi::xml_node t = e.append_child(pugi::node_pcdata);
    if (!t || !t.set_value(XML_Safe_Text(text).c_str())) Raise(vberr::Out_Of_Memory);
  }
  return e;
}

// An element with its default text, followed by a line break.
void Line(pugi::xml_node parent, const std::string& name, const std::string& text) {
  Element(parent, name, text);
  Line_Break(parent);
}

// The id is plain decimal text without leading zeros, because the accessors find records by exact
// text: id 7 must be "7", not "07". The attribute is appended without looking for an existing one,
// so call this once for each new element.
void Set_Id(pugi::xml_node element, int16_t id) {
  if (!element.append_attribute("id").set_value(std::to_string(id).c_str())) {
    Raise(vberr::Out_Of_Memory);
  }
}

// Attaches a copy of a builder's hand-over element (nothing when the builder made none).
void Attach(pugi::xml_node parent, pugi::xml_node element) {
  // The copy is deep and independent of the slot. Later changes to the slot's element do not reach
  // the header, and the slot can be renewed for the next record without harming the one attached
  // here.
  if (element && !parent.append_copy(element)) Raise(vberr::Out_Of_Memory);
}

// Keeps the last two digits and pads with a zero: 2024 gives "24" and 7 gives "07". Adding 100
// before the second remainder keeps a negative value in range: -5 becomes 95, so the result is two
// digits long for any input.
std::string Two_Digits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
  return buf;
}

// "yy-mm-dd hh:mm:ss" of the local date and time now.
std::string Creation_Date_Text() {
  // The clock is read once, so the six parts belong to the same moment even when a minute or a day
  // turns over meanwhile.
  const Local_Date_Time now = Now_Local();
  return Two_Digits(now.year) + "-" + Two_Digits(now.month) + "-" + Two_Digits(now.day) + " " +
         Two_Digits(now.hour) + ":" + Two_Digits(now.minute) + ":" + Two_Digits(now.second);
}

// The program file's name without its extension.
std::string Exe_Name_Text() {
  // With the error code overload a failed lookup does not throw; it gives an empty name, and
  // exe_name is then written without text. The stem drops only the last extension, so "a.b.exe"
  // becomes "a.b".
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

}  // namespace

// Two switches decide on each optional section: the program-wide flag whether it is built, the
// member switch whether it stays. With g_Golf_Header set and m_Golfing false, the golf section is
// built and removed again, yet file_data keeps its two stream headers, which depend on the
// program-wide flag alone.
void Cls_XML_header::Create_Header() {
  Trapped(std::string("Create_Header") + kModule, [&] {
    // Built aside and swapped in whole: a failed build leaves the previous document as it was.
    auto fresh = std::make_unique<pugi::xml_document>();
    // The declaration is appended first because XML allows it only at the very start of a
    // document.
    pugi::xml_node declaration = fresh->append_child(pugi::node_declaration);
    if (!declaration) Raise(vberr::Out_Of_Memory);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("iso-8859-1");
    pugi::xml_node comment = fresh->append_child(pugi::node_comment);
    if (!comment || !comment.set_value("XML file containing QVK QV3 header")) {
      Raise(vberr::Out_Of_Memory);
    }
    pugi::xml_node root = Element(*fresh, "QVK_header", {});

    Line_Break(root);
    Build_File_Data(root);
    Build_RGB_Data(root);
    if (g_Golf_Header) Build_Golf(root);
    if (g_Race_Header) Build_Race(root);
    if (g_Dog_Header) Build_Dog(root);

    // This destroys the previous tree, so node handles taken from it earlier must not be used any
    // more.
    m_DOM = std::move(fresh);
    // Must follow the swap, since it serializes the current document; XML_string() and XML_len()
    // then report the new header.
    DOM_serialize();
  });
}

// Elements without a value yet are still created here, because the accessors' writes, apart from
// the two update stamps, raise error 91 on a missing element. Removing a line therefore breaks the
// matching write.
void Cls_XML_header::Build_File_Data(pugi::xml_node root) {
  pugi::xml_node fd = Element(root, "file_data", {});
  Line_Break(fd);
  Line(fd, "update_program", "program name");
  Line(fd, "creation_date", Creation_Date_Text());
  Line(fd, "update_date", "not updated");
  Line(fd, "last_capture_time", "");
  Line(fd, "last_append_time", "");
  Line(fd, "num_streams", "1");
  Line(fd, "frame_header_size", "000");
  Line(fd, "num_frames", "000");
  Line(fd, "num_segments", "000");
  Line(fd, "timing_bias", "000");
  Line(fd, "b_rotated", "f");
  Line(fd, "comp_name", g_Computer_Name);
  Line(fd, "comp_captureinfo", "Unknown capture info!");
  Line(fd, "capture_sample_size", "Unknown capture info!");
  Line(fd, "comp_cpuinfo", g_CPU_Info);
  Line(fd, "comp_cpubitness", g_CPU_Bitness);
  Line(fd, "comp_physram", g_Physical_Memory);
  Line(fd, "comp_osbitness", g_OS_Bitness);
  Line(fd, "capture_property", "");
  Line(fd, "capture_source", "");
  Line(fd, "actual_sample", "");
  // Not a member of this class despite its prefix: it is program-wide state, like the g_ values
  // around it.
  Line(fd, "comp_manufacturer_model", m_Manufacturer_Model);
  Line(fd, "phidget_serial", "");
  Line(fd, "prog_id", g_Product_Title);
  Line(fd, "exe_name", Exe_Name_Text());
  Line(fd, "prog_version", g_Compiled ? "Compiled" : "IDE");
  Line(fd, "prog_major", std::to_string(Version_Major));
  Line(fd, "prog_minor", std::to_string(Version_Minor));
  Line(fd, "prog_revision", std::to_string(Version_Revision));
  Line(fd, "compile_date", Build_Date);
  Line(fd, "computer_uptime", Computer_Uptime_String());
  Line(fd, "program_uptime", Program_Uptime_String());
  Line(fd, "exe_filedate", FileDate());
  Line(fd, "os_version", g_OS_Name);
  Line(fd, "subject_name", "0000");
  for (int i = 1; i <= 5; ++i) Line(fd, "file_comment" + std::to_string(i), "0000");
  // Present but empty, which SpecApp reads as "None".
  Line(fd, "specapp1", "");
  Line(fd, "specapp2", "");
  // For hdr_spare1 the text "0000" has a meaning: the overlay has no top delimiter row.
  for (int i = 1; i <= 5; ++i) Line(fd, "hdr_spare" + std::to_string(i), "0000");
  if (g_Golf_Header) {
    // The two stream headers close file_data, with no line break after them.
    for (int16_t stream = 1; stream <= 2; ++stream) {
      // Each pass renews the same slot, so stream 1 must be attached before stream 2 is built.
      Build_Stream_Header(stream);
      Attach(fd, m_Stream_Header.Element());
    }
  }
}

void Cls_XML_header::Build_RGB_Data(pugi::xml_node root) {
  // Built in every build; kept only for the header of a frame-slot recording.
  pugi::xml_node rgb = Element(root, "RGB_data", {});
  Line_Break(rgb);
  Line(rgb, "RGB_X", "000");
  // Element instead of Line: RGB_image_size follows in the format without a break between.
  Element(rgb, "RGB_Y", "000");
  Line(rgb, "RGB_image_size", "0000000");
  Line(rgb, "RGB_max_seen_size", "0000000");
  Line(rgb, "RGB_comp_threshold", "0000000");
  Line(rgb, "RGB_compressed_max_size", "0000000");
  Line(rgb, "RGB_compressed_buffer_size", "0000000");
  Line(rgb, "RGB_compressed_min_size", "99999999");
  Line(rgb, "RGB_sample_size", "0000000");
  Line(rgb, "RGB_interlaced", "Y");
  Line(rgb, "RGB_rotated", "Y");
  Line(rgb, "RGB_preview_on", "Y");
  Line(rgb, "RGB_fourcc", "none");
  Line(rgb, "RGB_JPEG_Codec", "none");
  Line(rgb, "RGB_fps", "000");
  Line(rgb, "RGB_JPEG_Quality", "0000");
  Line(rgb, "RGB_JPEG_Quality_num_reduced", "0000");
  Line_Break(rgb);
  if (m_rgb) {
    Line_Break(root);
  } else {
    // Removing the element frees its whole subtree, and the root gets no break either, so a
    // dropped section leaves no trace in the text.
    root.remove_child(rgb);
  }
}

void Cls_XML_header::Build_Golf(pugi::xml_node root) {
  pugi::xml_node golf = Element(root, "golf", {});
  Line_Break(golf);
  Line(golf, "player_name", "xxx");
  Line(golf, "venue_name", "xxx");
  Line(golf, "player_comment", "xxx");
  Create_Grade_Record();
  Attach(golf, m_Grade_Record.Element());
  Line_Break(golf);
  Line(golf, "impact_field", "000");
  Line(golf, "must_print", "0,1,2,3,4,5");
  Line(golf, "top_field", "000");
  Line(golf, "b_has_weightdata", "f");
  Line(golf, "trimmed_start_field", "000");
  Line(golf, "trimmed_end_field", "000");
  // Together with the break that ends trimmed_end_field, three breaks stand before the animation
  // part.
  Line_Breaks(golf, 2);

  pugi::xml_node animation = Element(golf, "animated_file", {});
  Element(animation, "anp_file_name", "000");
  Element(animation, "anp_file_lines", "000");
  for (int16_t n = 1; n <= 150; ++n) Set_Id(Element(animation, "anp_line", ""), n);

  pugi::xml_node graphs = Element(golf, "graph_objects", {});
  for (int16_t n = 1; n <= 25; ++n) {
    Build_Graph_Object(n);
    Attach(graphs, m_Graph_Object.Element());
  }

  if (m_Golfing) {
    Line_Break(root);
  } else {
    root.remove_child(golf);
  }
}

void Cls_XML_header::Build_Race(pugi::xml_node root) {
  // The race step gives the root its line break whether or not the section is kept.
  Line_Break(root);
  pugi::xml_node race = Element(root, "zevarine", {});
  Line_Break(race);
  Line(race, "is-Zevarine", "y");
  Line(race, "marathon_mode", g_Marathon_Mode ? "y" : "n");
  for (const char* goal : {"goal_x_1", "goal_y_1", "goal_x_2", "goal_y_2"}) Line(race, goal, "000");
  // Lanes 0 to 15 give 16 pairs, 32 elements in all. The range matches the lane records in
  // Build_Heat_Data; change both together.
  for (int lane = 0; lane <= 15; ++lane) {
    Line(race, "lane_x_" + std::to_string(lane), "000");
    Line(race, "lane_y_" + std::to_string(lane), "000");
  }
  Line(race, "event_name", "nnn");
  Line(race, "b_lanes_visible", "t");
  Line(race, "b_lanes_flipped", "f");
  Line(race, "b_lanes_locked", "f");
  Line(race, "b_lanes_reversed", "f");
  Line(race, "num_lanes", "0");
  Line(race, "b_show_goalline", "f");
  // Must agree with the number of heat records built by the loop below, whose bound is a separate
  // constant.
  Line(race, "num_heats", "1");
  Line(race, "start_lane", "1");
  for (int16_t heat = 1; heat <= 1; ++heat) {
    Build_Heat_Data(heat);
    Attach(race, m_Heat_Record.Element());
    Line_Break(race);
  }
  if (m_Zevarine) {
    Line_Break(root);
  } else {
    root.remove_child(race);
  }
}

// Fills the heat slot, using the lane slot for one lane after another. It has no trap of its own,
// so an error passes to the caller; from Build_Race that is the trap in Create_Header.
void Cls_XML_header::Build_Heat_Data(int16_t IDnum) {
  pugi::xml_node heat = m_Heat_Record.Renew("heat_record");
  Set_Id(heat, IDnum);
  Line_Break(heat);
  // This child element is text for the user of the header; queries select the record by its id
  // attribute instead.
  Line(heat, "heat_ID", "");
  Line(heat, "heat_comment", "");
  Line(heat, "start_local_mill", "000");
  Line(heat, "start_pc_mill", "000");
  Line(heat, "start_hdmi_events", "000000");
  Line(heat, "heat_correction_mill", "000");
  // The format keeps the break that the second comment left here when it moved behind the lanes.
  Line_Break(heat);
  for (int16_t lane = 0; lane <= 15; ++lane) {
    Build_Lane_Result(lane);
    Attach(heat, m_Lane_Record.Element());
    Line_Break(heat);
  }
  // The record's second heat_comment. Heat_comment reads and writes the first one, the empty
  // element near the top, so this "nnn" does not show up there.
  Line(heat, "heat_comment", "nnn");
}

// The breaks are uneven on purpose of the format: heat_time_mill and click_time_mill stand
// together without one, then two breaks come before goal_field.
void Cls_XML_header::Build_Lane_Result(int16_t IDnum) {
  pugi::xml_node lane = m_Lane_Record.Renew("lane_record");
  Set_Id(lane, IDnum);
  Line_Break(lane);
  Element(lane, "heat_time_mill", "000");
  Line(lane, "click_time_mill", "000");
  Line_Break(lane);
  Line(lane, "goal_field", "000");
}

void Cls_XML_header::Build_Dog(pugi::xml_node root) {
  // Unlike the other sections, this one starts without a line break.
  pugi::xml_node dog = Element(root, "brenvoli", {});
  Line(dog, "bren_event", "Bren event name");
  Line(dog, "bren_heat_ID", "Bren heat ID");
  Line(dog, "bren_heat_name", "Bren heat name");
  Line(dog, "bren_heat_length", "000");
  Line(dog, "bren_goal_finish", "Bren goal finish");
  Line(dog, "bren_goal_split", "Bren goal split");
  Line(dog, "bren_start_datetime", "bren start date time");
  // The default is a word, not a number, so the numeric read raises error 13 until a start time
  // has been written.
  Line(dog, "bren_start_local_mill", "bren_start_local_mill");
  Line(dog, "bren_start_HDMI_events", "bren_start_HDMI_events");
  Line(dog, "bren_start_PC_mill", "bren_start_PC_mill");
  Line(dog, "bren_goal_time_offset", "0000");
  Line(dog, "bren_split_time_offset", "0000");
  Line(dog, "bren_box_delay", "0000");
  Line(dog, "bren_split_firewire_ID", "000");
  Line(dog, "bren_goal_firewire_ID", "000");
  Line(dog, "bren_ph_serial", "000");
  for (int16_t n = 1; n <= 8; ++n) {
    // Three breaks before each box: the ones its building left behind when it moved on.
    Line_Breaks(dog, 3);
    pugi::xml_node box = Element(dog, "box", {});
    Set_Id(box, n);
    Line(box, "dog_name", "dog name");
    Line(box, "dog_weight", "dog weight");
    Line(box, "dog_heat_time", "000000");
    Line(box, "dog_heat_click_time", "000000");
    Line(box, "dog_heat_frame", "000000");
    Line(box, "dog_split_time", "000000");
    Line(box, "dog_split_click_time", "000000");
    Line(box, "dog_split_frame", "000000");
    Line(box, "dog_heat_rank", "00");
    Line(box, "dog_split_rank", "00");
    Line(box, "dog_dead_heat", "f");
    Line(box, "dog_heat_spare1", "00000");
    Line(box, "dog_heat_spare2", "00000");
    Line_Break(dog);
  }
  if (m_Brenvoli) {
    Line_Break(root);
  } else {
    root.remove_child(dog);
  }
}

void Cls_XML_header::Build_Stream_Header(int16_t IDnum) {
  Trapped(std::string("Build_Stream_Header") + kModule, [&] {
    pugi::xml_node stream = m_Stream_Header.Renew("stream_header");
    Set_Id(stream, IDnum);
    Line_Break(stream);
    Line(stream, "b_stream_active", "f");
    Line(stream, "b_stream_rotated", "f");
    Line(stream, "stream_type", "xxx");
    Line(stream, "offset_fields", "000");
    Line(stream, "sel_start", "000");
    Line(stream, "sel_end", "000");
    // This text starts with no number, so Stream_CameraPos reads it as 0 while Camera_pos returns
    // it unchanged.
    Line(stream, "camera_pos", "xxxxx");
    Line(stream, "b_model_active", "f");
    Line(stream, "model_filename", "xxx");
    Line(stream, "model_speed", "999");
    Line(stream, "selrect_top", "000");
    Line(stream, "selrect_bottom", "000");
    Line(stream, "selrect_left", "000");
    Line(stream, "selrect_right", "000");
    Line(stream, "model_file", "000");
    Line(stream, "b_model_flipped", "f");
    Line(stream, "model_x_offset", "000");
    Line(stream, "model_y_offset", "000");
    Line(stream, "model_size_factor", "000");
    Line(stream, "camera_ID", "000");
    for (int i = 1; i <= 5; ++i) Line(stream, "stream_spare" + std::to_string(i), "000");
  });
}

void Cls_XML_header::Create_Traces_Record() {
  Trapped(std::string("Create_Traces_Record") + kModule, [&] {
    pugi::xml_node traces = m_Traces.Renew("traces");
    // The count is a text of its own and must agree with the bound of the loop below.
    Line(traces, "num_traces", "10");
    for (int16_t n = 1; n <= 10; ++n) {
      Create_Trace(n);
      Attach(traces, m_Trace.Element());
      Line_Break(traces);
    }
  });
}

// Each call discards the trace made before, so Create_Traces_Record copies each one into its
// record before making the next.
void Cls_XML_header::Create_Trace(int16_t my_trace) {
  pugi::xml_node trace = m_Trace.Renew("trace");
  Set_Id(trace, my_trace);
  Line_Break(trace);
  Line(trace, "trace_active", "f");
  Line(trace, "trace_length", "000");
  Line(trace, "trace_color", "0");
  Line(trace, "trace_bezier", "f");
  Line(trace, "trace_thickness", "1");
  Line(trace, "trace_name", "noname");
}

void Cls_XML_header::Create_Grade_Record() {
  Trapped(std::string("Create_Grade_Record") + kModule, [&] {
    pugi::xml_node grade = m_Grade_Record.Renew("grade_record");
    Line(grade, "b_grade_active", "f");
    // A single blank is not an empty text, so this element does get a text node, unlike those with
    // an empty default.
    Element(grade, "graded_at", " ");
    Line(grade, "slice_grade", "99");
    Line(grade, "direction_grade", "99");
    Line(grade, "top_grade", "99");
    Line(grade, "toe_grade", "99");
    Line(grade, "club_used", "xx");
    Line(grade, "grade_comment", "xxx");
  });
}

void Cls_XML_header::Build_Graph_Object(int16_t IDnum) {
  pugi::xml_node graph = m_Graph_Object.Renew("graph_object");
  Set_Id(graph, IDnum);
  Line_Break(graph);
  Line(graph, "obj_type", "000");
  Line(graph, "layer", "0");
  // get_Graph_object accepts exactly "f" as false, so this default can be read back although it is
  // neither a word nor a number.
  Line(graph, "filled", "f");
  Line(graph, "color", "00000");
  Line(graph, "linetype", "0");
  Line(graph, "linewidth", "0");
  // The format holds six points, twelve elements, while Graph_object and get_Graph_object use only
  // the first four points.
  for (int i = 1; i <= 6; ++i) {
    Line(graph, "x" + std::to_string(i), "000");
    Line(graph, "y" + std::to_string(i), "000");
  }
  Line(graph, "spare1", "000");
  Line(graph, "spare2", "000");
}

}  // namespace zv
