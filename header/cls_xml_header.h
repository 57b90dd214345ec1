#pragma once
// Cls_XML_header: the XML header of the open recording as a parsed document, and the only way
// to the header's facts. The recording handler owns the one instance: it hands over the header
// text when a recording opens, reads and writes every fact through the typed members, and takes
// the serialized text back when it rewrites the header.
//
// Naming. Every member keeps the name the header format gives it. A property with a read and a
// write accessor is one overloaded name: the read takes the selecting arguments (heat, lane,
// box, ...) and returns the value; the write takes the same arguments followed by the value.
//     hdr.Frames_no()              read          hdr.Frames_no(1500)             write
//     hdr.Heat_result(1, 3)        read          hdr.Heat_result(1, 3, 100000002) write
// Write-only members (the section switches, Update_Program, ...) have only the write form.
//
// Text. Texts are UTF-8 in memory. In a recording the header's bytes are Windows-1252: the
// caller decodes them (Cp1252_To_Utf8) before XML_string(set) and encodes XML_string() with
// Utf8_To_Cp1252, where a character the code page cannot hold becomes "?". Len_XML and XML_len
// count those encoded bytes, which is what the fixed header area limits.
//
// Failures are run-time errors (VbError): 91 for a missing element, 13 for a text that is not a
// number, 6 for a number out of range. Each accessor belongs to one family: no trap (the error
// reaches the caller), fixed fallback, skip on failure, or a document operation trapped while
// g_Compiled is set (see header/xml_access.h). Nothing is cached: every call runs one query on
// the document as it is at that moment, and a write never creates a missing element, but for the
// two stamps of every header write (update_date, update_program).

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zv {

class Cls_XML_header {
 public:
  Cls_XML_header();
  ~Cls_XML_header();
  Cls_XML_header(const Cls_XML_header&) = delete;
  Cls_XML_header& operator=(const Cls_XML_header&) = delete;

  // ---- Section switches of a new header (read by Create_Header only).
  void Golfing(bool value) { m_Golfing = value; }
  // True at creation; nothing in the program clears it.
  void Zevarine(bool value) { m_Zevarine = value; }
  void Brenvoli(bool value) { m_Brenvoli = value; }
  // Set before building the header of a new frame-slot recording: adds the frame stream section.
  void rgb(bool value) { m_rgb = value; }

  // ---- The document.
  // Serializes the document and returns the text (empty for an empty document).
  std::string XML_string();
  // Serializes the document; the length of the text in Windows-1252 bytes.
  int32_t Len_XML();
  // Parses xmls as the new document. A text that is not well-formed with exactly one root
  // element leaves the document empty (never the previous header) and Parse_OK false; while
  // error trapping is off a message tells why. Whitespace-only text between elements is dropped.
  void XML_string(const std::string& xmls);
  // The length in Windows-1252 bytes of the last serialization, without serializing again.
  // Error 6 above 32767.
  int16_t XML_len() const;
  // Whether the last text given to XML_string(set) parsed. False at creation.
  bool Parse_OK() const { return m_Parse_OK; }

  // Builds a new header with every element and its default, for the section switches above and
  // the program-wide g_Race_Header, g_Golf_Header and g_Dog_Header. The build goes into a fresh
  // document that replaces the current one only when the build succeeded. Leaves Parse_OK and
  // the last parsed input as they were.
  void Create_Header();
  // Builders of the parts of a new header. Each leaves the element it made in its own hand-over
  // slot (read below) and attaches nothing to the document.
  void Build_Stream_Header(int16_t IDnum);
  void Create_Traces_Record();
  void Create_Trace(int16_t my_trace);
  void Create_Grade_Record();
  void Build_Graph_Object(int16_t IDnum);
  void Build_Heat_Data(int16_t IDnum);

  // Serializes the document into the text XML_string() and XML_len() report.
  void DOM_serialize();
  void Build_Lane_Result(int16_t IDnum);

  // ---- The letters convention of the true/false elements: "t" for true, "f" for false; reads
  // true for exactly "t" or "Y", case significant.
  static std::string Bool_to_XML_string(bool value);
  static bool XML_string_to_Bool(std::string_view text);
  // Saves the document to a file of this name in the application-data folder (xmldump.xml for
  // an empty name), replacing an earlier one, and says so in a message box. Only a bare file
  // name is accepted (error 64 for a path). Bytes in the encoding the declaration names.
  void Dump_XML_to_File(const std::string& name);
  // The document's text; the text XML_len measures stays as it was.
  std::string Get_DOM_string() const;

  // ---- Hand-over slots: the element each builder made last (empty before its first call).
  pugi::xml_node Heat_Record_Slot() const { return m_Heat_Record.Element(); }
  pugi::xml_node Lane_Record_Slot() const { return m_Lane_Record.Element(); }
  pugi::xml_node Stream_Header_Slot() const { return m_Stream_Header.Element(); }
  pugi::xml_node Traces_Slot() const { return m_Traces.Element(); }
  pugi::xml_node Trace_Slot() const { return m_Trace.Element(); }
  pugi::xml_node Grade_Record_Slot() const { return m_Grade_Record.Element(); }
  pugi::xml_node Graph_Object_Slot() const { return m_Graph_Object.Element(); }

  // ==== Race section (zevarine). No trap unless noted: a missing element is error 91, a bad
  // number 13 or 6. Switches are "True"/"False" (read true only for exactly "True").
  int16_t Start_lane() const;
  void Start_lane(int16_t sl);
  int16_t Num_Lanes() const;
  void Num_Lanes(int16_t nl);
  int16_t heats_num() const;  // num_heats
  void heats_num(int16_t hn);
  bool Lanes_Visible() const;  // fixed fallback: true when missing or unreadable
  void Lanes_Visible(bool vs);
  bool Lanes_flipped() const;
  void Lanes_flipped(bool lf);
  bool Lanes_locked() const;
  void Lanes_locked(bool ll);
  bool Lanes_reversed() const;
  void Lanes_reversed(bool lR);
  bool Show_goalline() const;
  void Show_goalline(bool sg);
  // Skip on failure: "n" when the element is missing; an empty element gives "".
  std::string Marathon_mode() const;
  // Reads zevarine/event_name, "Unknown" on any failure; writes the first event_name anywhere.
  std::string Event_name() const;
  void Event_name(const std::string& en);
  // Whether the text last given to XML_string(set) contains "Zevarine" or "zevarine" (case
  // significant; the raw text, not the tree). Pair it with Parse_OK. Never fails.
  bool is_Zevarine() const;
  // The same search for the golf section's opening tag "<golf>".
  bool is_Golf() const;
  bool is_Equestrian() const;  // the is_Zevarine test
  // Reads goal_x_1, goal_y_1, goal_x_2, goal_y_2 in turn as 16-bit, each assigned at once; a
  // failure stops there, leaving the later arguments as the caller passed them.
  void Get_Goalline(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) const;
  // Writes the four in the same order. A value outside the 16-bit range is refused with error
  // 6 before anything is written: the reads could not take it back.
  void Set_Goalline(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // lane_x_<Lane> then lane_y_<Lane>; a missing y element leaves the x element written.
  void Lane_pos(int16_t Lane, int32_t X, int32_t Y);
  int32_t Lane_pos_X(int16_t Lane) const;
  int32_t Lane_pos_Y(int16_t Lane) const;
  // Kept for the interface: the lane results are stored through Heat_result, Heat_Click_time and
  // Heat_Goal_Field; this changes nothing.
  void Lane_result(int16_t heat, int16_t Lane, int32_t time, int32_t click_time, int32_t Field);
  std::string Zevarine_Marathon_Class_Name(int16_t Class) const;
  void Zevarine_Marathon_Class_Name(int16_t Class, const std::string& Name);
  std::string Zevarine_Marathon_Class_Start(int16_t Class) const;
  void Zevarine_Marathon_Class_Start(int16_t Class, const std::string& Start);

  // ==== Heat and lane results: heat_record[@id=heat] and its lane_record[@id=Lane], ids
  // matched as exact decimal text. 32-bit numbers; no trap unless noted.
  // Whether the header holds the record of that heat at all. Never fails.
  bool Has_Heat_record(int16_t heat) const;
  std::string heat_id(int16_t heat) const;  // heat_ID
  void heat_id(int16_t heat, const std::string& ID);
  std::string Heat_comment(int16_t heat) const;  // the first heat_comment of the heat
  void Heat_comment(int16_t heat, const std::string& comment);
  int32_t Start_local_mill(int16_t heat) const;
  void Start_local_mill(int16_t heat, int32_t mill);
  int32_t Start_PC_mill(int16_t heat) const;
  void Start_PC_mill(int16_t heat, int32_t mill);
  int32_t Start_HDMI_events(int16_t heat) const;  // fixed fallback 0 on any failure
  void Start_HDMI_events(int16_t heat, int32_t events);
  int32_t Heat_Correction_mill(int16_t heat) const;
  void Heat_Correction_mill(int16_t heat, int32_t mill);
  int32_t Heat_result(int16_t heat, int16_t Lane) const;  // heat_time_mill
  void Heat_result(int16_t heat, int16_t Lane, int32_t time);
  int32_t Heat_Click_time(int16_t heat, int16_t Lane) const;  // click_time_mill
  void Heat_Click_time(int16_t heat, int16_t Lane, int32_t time);
  int32_t Heat_Goal_Field(int16_t heat, int16_t Lane) const;  // goal_field, not narrowed
  void Heat_Goal_Field(int16_t heat, int16_t Lane, int32_t Field);

  // ==== File data (file_data). Text unless noted; no trap unless noted.
  std::string Update_Time() const;  // update_date
  // The two writes make their element, first in file_data, when the header lacks it.
  void Update_Time(const std::string& value);
  void Update_Program(const std::string& value);  // update_program
  int16_t Streams_no() const;                     // num_streams
  void Streams_no(int16_t value);
  int16_t Frames_no() const;  // num_frames
  void Frames_no(int16_t value);
  int16_t Segments_no() const;  // num_segments
  void Segments_no(int16_t value);
  std::string Creation_date() const;
  void Creation_date(const std::string& value);
  // last_capture_time; on any failure the text of creation_date, whose own failure reaches
  // the caller.
  std::string Last_Capture_time() const;
  void Last_Capture_time(const std::string& value);
  std::string Comp_Name() const;         // fixed fallback "Unknown computer name"
  std::string Comp_CaptureInfo() const;  // fixed fallback "Unknown Capture Info!"
  void Comp_CaptureInfo(const std::string& value);
  std::string Comp_CPUInfo() const;               // fixed fallback "Not known!"
  std::string Comp_CPUbitness() const;            // fixed fallback "Not known!"
  std::string Comp_OSbitness() const;             // fixed fallback "Not known!"
  std::string OS_version() const;                 // fixed fallback ""
  std::string Phidget_serial() const;             // fixed fallback "Not known!"
  void Phidget_serial(const std::string& value);  // skip on failure
  std::string Timing_Bias() const;                // fixed fallback "0"
  void Timing_Bias(const std::string& value);
  std::string Capture_sample_size() const;
  void Capture_sample_size(const std::string& value);
  std::string Capture_property() const;  // skip on failure: ""
  void Capture_property(const std::string& value);
  std::string Capture_source() const;  // skip on failure: ""
  void Capture_source(const std::string& value);
  std::string Computer_Uptime() const;  // skip on failure: ""
  std::string Program_Uptime() const;   // skip on failure: ""
  std::string prog_id() const;
  std::string Exe_Name() const;  // skip on failure: ""
  std::string Prog_Major() const;
  std::string Prog_Minor() const;
  std::string Prog_Revision() const;
  // The overlay's top delimiter row as text; "0000" means none.
  std::string Hdr_spare1() const;
  void Hdr_spare1(const std::string& value);
  std::string File_comment1() const;
  void File_comment1(const std::string& value);
  // file_comment<comment_number>: the read skips on failure (""), the write does not.
  std::string comment(int16_t comment_number) const;
  void comment(int16_t comment_number, const std::string& value);
  std::string Subject_name() const;  // skip on failure: ""
  void Subject_name(const std::string& value);
  std::string SpecApp() const;  // specapp1; "None" when missing, unreadable or empty
  void SpecApp(const std::string& value);
  // Appends a new specapp1 holding SpecApp() as the last child of the first file_data, followed
  // by a line break. Error 91 (and nothing added) without a file_data element.
  void Insert_Specapp();

  // ==== Frame stream description (RGB_data). No trap unless noted.
  int16_t RGB_X() const;
  void RGB_X(int16_t value);
  int16_t RGB_Y() const;
  void RGB_Y(int16_t value);
  int32_t RGB_Image_Size() const;  // RGB_image_size
  void RGB_Image_Size(int32_t value);
  int32_t RGB_Compressed_max_Size() const;
  void RGB_Compressed_max_Size(int32_t value);
  int32_t RGB_Compressed_buffer_Size() const;
  void RGB_Compressed_buffer_Size(int32_t value);
  int32_t RGB_Compressed_min_Size() const;
  void RGB_Compressed_min_Size(int32_t value);
  std::string RGB_Max_Seen_size() const;
  void RGB_Max_Seen_size(const std::string& value);
  std::string RGB_Comp_Threshold() const;
  void RGB_Comp_Threshold(const std::string& value);
  int16_t JPG_Reduced_Qual_num() const;  // RGB_JPEG_Quality_num_reduced
  void JPG_Reduced_Qual_num(int16_t value);
  // The fixed length in bytes of every frame slot.
  int32_t RGB_Sample_Size() const;  // RGB_sample_size
  void RGB_Sample_Size(int32_t value);
  std::string RGB_fourcc() const;
  void RGB_fourcc(const std::string& value);
  std::string RGB_fps() const;
  void RGB_fps(const std::string& value);
  std::string RGB_JPEG_codec() const;  // RGB_JPEG_Codec; fixed fallback "unknown"
  void RGB_JPEG_codec(const std::string& value);
  std::string RGB_JPEG_Quality() const;  // fixed fallback "0000"
  void RGB_JPEG_Quality(const std::string& value);
  bool RGB_interlaced() const;  // "True"/"False"
  void RGB_interlaced(bool value);
  bool RGB_preview_on() const;  // "True"/"False"
  void RGB_preview_on(bool value);
  bool RGB_Rotated() const;  // RGB_rotated, "t"/"f" (reads true for "t" or "Y")
  void RGB_Rotated(bool value);

  // ==== Stream headers (stream_header[@id=Stream], id matched as exact decimal text). No trap
  // unless noted. Switches are "t"/"f" (read true for "t" or "Y").
  // Whether the header holds that stream's header with its rotation switch: recordings of this
  // program carry none, so a rotation command asks before it writes.
  bool Has_Stream_rotated(int16_t Stream) const;
  bool Stream_rotated(int16_t Stream) const;  // b_stream_rotated
  void Stream_rotated(int16_t Stream, bool rotated);
  bool Stream_Active(int16_t Stream) const;  // b_stream_active
  void Stream_Active(int16_t Stream, bool Active);
  std::string Camera_pos(int16_t Stream) const;  // camera_pos as text
  void Camera_pos(int16_t Stream, const std::string& pos);
  // camera_pos as a number: the number the text starts with (blanks skipped), 0 when none;
  // error 6 outside the 16-bit range.
  int16_t Stream_CameraPos(int16_t Stream) const;
  void Stream_CameraPos(int16_t Stream, int16_t pos);
  // One edge of the selection rectangle: pos "t", "b", "l" or "r" (case significant) for
  // selrect_top, _bottom, _left, _right. Any other pos is error 5 before any query.
  int16_t Selection_Rectangle(int16_t Stream, const std::string& pos) const;
  void Selection_Rectangle(int16_t Stream, const std::string& pos, int16_t val);
  void Let_Selection_rectangle(int16_t Stream, const std::string& pos, int16_t Value);
  int32_t Selection_start(int16_t Stream) const;  // sel_start; fixed fallback 0
  void Selection_start(int16_t Stream, int32_t ss);
  int32_t Selection_end(int16_t Stream) const;  // sel_end; fixed fallback 0
  void Selection_end(int16_t Stream, int32_t ss);
  int16_t model_size_factor(int16_t Stream) const;
  void model_size_factor(int16_t Stream, int16_t factor);
  std::string Model_FileName(int16_t Stream) const;  // model_filename
  void Model_FileName(int16_t Stream, const std::string& mfn);
  int16_t model_X_offset(int16_t Stream) const;  // model_x_offset
  void model_X_offset(int16_t Stream, int16_t offset);
  int16_t model_Y_offset(int16_t Stream) const;  // model_y_offset
  void model_Y_offset(int16_t Stream, int16_t offset);
  int16_t Offset_fields(int16_t Stream) const;
  void Offset_fields(int16_t Stream, int16_t offset);
  // Streams 1 to 3 only: any other stream reads the empty text without a query.
  std::string Camera_ID(int16_t Stream) const;
  void Camera_ID(int16_t Stream, const std::string& ID);

  // ==== Dog-racing section (brenvoli and its box[@id=box] records). No trap unless noted:
  // "fallback" reads give their fixed value on any failure, "skips" writes store nothing on a
  // failure and raise nothing.
  std::string Bren_Goal_Finish() const;
  void Bren_Goal_Finish(const std::string& GF);  // skips
  std::string Bren_Goal_Split() const;
  void Bren_Goal_Split(const std::string& GS);  // skips
  void Bren_split_firewire_ID(const std::string& ID);
  void Bren_goal_firewire_ID(const std::string& ID);
  void Bren_ph_serial(const std::string& ps);
  std::string Bren_start_DateTime() const;  // bren_start_datetime
  void Bren_start_DateTime(const std::string& dt);
  int32_t Bren_heat_start_Local_mill() const;  // bren_start_local_mill
  void Bren_heat_start_Local_mill(int32_t hslm);
  std::string Bren_heat_start_PC_mill() const;  // bren_start_PC_mill, as text
  void Bren_heat_start_PC_mill(const std::string& hspm);
  int32_t Bren_start_HDMI_events() const;
  void Bren_start_HDMI_events(int32_t he);
  // bren_goal_time_offset: the text when it is a number, else (or when missing) "0".
  std::string Goal_Compensation() const;
  void Goal_Compensation(const std::string& comp);
  // bren_split_time_offset, the same way.
  std::string Split_Compensation() const;
  void Split_Compensation(const std::string& comp);
  std::string Bren_box_delay() const;              // fallback "0"
  void Bren_box_delay(const std::string& bdelay);  // skips
  std::string Bren_event() const;
  void Bren_event(const std::string& ce);
  std::string Bren_Heat_ID() const;
  void Bren_Heat_ID(const std::string& ID);
  std::string Bren_Heat_Name() const;
  void Bren_Heat_Name(const std::string& Name);
  std::string Bren_Heat_Length() const;  // fallback ""
  void Bren_Heat_Length(const std::string& HL);
  bool Bren_dead_heat(int16_t box) const;     // "True"/"False"; fallback false
  void Bren_dead_heat(int16_t box, bool dh);  // skips
  // dog_split_time when Split, else dog_heat_time.
  int32_t Bren_Heat_time(int16_t box, bool Split) const;
  void Bren_Heat_time(int16_t box, bool Split, int32_t Heat_time);
  int32_t Bren_Heat_Click_Time(int16_t box) const;    // fallback 0
  void Bren_Heat_Click_Time(int16_t box, int32_t t);  // skips
  int16_t Bren_heat_frame(int16_t box) const;
  void Bren_heat_frame(int16_t box, int16_t frame);
  int16_t Bren_split_frame(int16_t box) const;
  void Bren_split_frame(int16_t box, int16_t frame);
  std::string Bren_Dog_name(int16_t box) const;
  void Bren_Dog_name(int16_t box, const std::string& DogName);

  // ==== Golf section, its grade record, graph objects and animation lines, and the traces
  // record. No trap unless noted; "skips" members pass over a failure, keeping their preset
  // read value or storing nothing.
  std::string Player_name() const;
  void Player_name(const std::string& pn);
  std::string Player_Comment() const;
  void Player_Comment(const std::string& pc);
  // golf/impact_field, golf/top_field, golf/must_print: the reads give 0 or "" at once while
  // the last text given to XML_string did not parse.
  int16_t Impact_field() const;
  void Impact_field(int16_t f);
  int16_t Top_field() const;
  void Top_field(int16_t f);
  std::string Must_print() const;
  void Must_print(const std::string& mp);
  bool Has_weight_data() const;  // b_has_weightdata, "True"/"False"
  void Has_weight_data(bool hwd);
  int16_t trimmed_Start_Field() const;  // golf/trimmed_start_field
  void trimmed_Start_Field(int16_t f);
  int16_t trimmed_End_Field() const;  // golf/trimmed_end_field
  void trimmed_End_Field(int16_t f);
  std::string Trace_Name(int16_t channel) const;  // skips: ""
  void Trace_Name(int16_t channel, const std::string& Name);
  std::string Trace_Color(int16_t channel) const;               // skips: ""
  void Trace_Color(int16_t channel, const std::string& color);  // skips
  bool Trace_Bezier(int16_t channel) const;                     // skips: false; "True"/"False"
  void Trace_Bezier(int16_t channel, bool Bezier);
  int16_t Trace_Thickness(int16_t channel) const;        // skips: 0
  void Trace_Thickness(int16_t channel, int16_t Width);  // skips
  std::string Graded_at() const;
  void Graded_at(const std::string& time);
  bool Graded_active() const;  // b_grade_active, "True"/"False"
  void Graded_active(bool Active);
  std::string Grade_slice() const;  // slice_grade; skips: ""
  void Grade_slice(const std::string& slice);
  std::string Grade_direction() const;  // direction_grade; skips: ""
  void Grade_direction(const std::string& direction);
  std::string Grade_top() const;  // top_grade
  void Grade_top(const std::string& Top);
  std::string Grade_toe() const;  // toe_grade
  void Grade_toe(const std::string& Toe);
  std::string Grade_club() const;  // club_used
  void Grade_club(const std::string& club);
  std::string Grade_comment() const;
  void Grade_comment(const std::string& comment);
  std::string Venue() const;  // venue_name
  void Venue(const std::string& vn);
  // Writes obj_type, layer, filled ("True"/"False"), color, linetype, linewidth and x1..y4 of
  // graph object o_Number in that order; a failure stops there, the earlier ones written.
  void Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer, int32_t o_Color,
                    int16_t o_Linetype, int16_t o_Linewidth, bool o_Filled, int16_t X1, int16_t Y1,
                    int16_t X2, int16_t Y2, int16_t X3, int16_t Y3, int16_t X4, int16_t Y4);
  // Reads the same children in the same order into the arguments; a failure stops there, the
  // earlier arguments filled, the later ones as passed. filled: "f" is false, else the words
  // true/false in any case or a number (0 false), anything else error 13.
  void get_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer, int32_t& o_Color,
                        int16_t& o_Linetype, int16_t& o_Linewidth, bool& o_Filled, int16_t& X1,
                        int16_t& Y1, int16_t& X2, int16_t& Y2, int16_t& X3, int16_t& Y3,
                        int16_t& X4, int16_t& Y4) const;
  std::string anp_filename() const;  // anp_file_name
  void anp_filename(const std::string& aname);
  int16_t anp_numlines() const;  // anp_file_lines
  void anp_numlines(int16_t numlin);
  std::string anp_line(int16_t Line_Num) const;  // anp_line[@id=Line_Num]
  void anp_line(int16_t Line_Num, const std::string& line_contents);

 private:
  // An element built outside any document tree, as a builder hands it to its caller: it lives in
  // a small document of its own and is copied where the caller attaches it.
  class Hand_Over_Slot {
   public:
    pugi::xml_node Element() const { return doc_.document_element(); }
    // Forgets the last element and starts a new one of this name.
    pugi::xml_node Renew(const char* name);

   private:
    pugi::xml_document doc_;
  };

  void Build_File_Data(pugi::xml_node root);
  void Build_RGB_Data(pugi::xml_node root);
  void Build_Golf(pugi::xml_node root);
  void Build_Race(pugi::xml_node root);
  void Build_Dog(pugi::xml_node root);

  std::unique_ptr<pugi::xml_document> m_DOM;
  std::string m_XML_string;  // the text of the last serialization
  std::string m_XML_input;   // the text last given to XML_string(set), as it was
  bool m_Golfing = false;
  bool m_Zevarine = true;
  bool m_Brenvoli = false;
  bool m_rgb = false;
  bool m_Parse_OK = false;

  Hand_Over_Slot m_Heat_Record, m_Lane_Record;
  Hand_Over_Slot m_Traces, m_Trace, m_Stream_Header, m_Grade_Record, m_Graph_Object;
};

}  // namespace zv
