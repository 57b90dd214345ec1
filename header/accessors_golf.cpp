// The golf section that a sibling product writes into the same header format: player, venue,
// the impact, top and trimmed fields, the must-print list, the grade record, the graph objects,
// the animation file's lines, and the traces record.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {

using namespace xml;

namespace {

// Keeps golf values in the XML document behind m_DOM, mostly as pairs of overloads: the one that
// takes the value writes it, the other reads it. A call builds a Query that says where the element
// is and hands it to a Get or Let function together with the converter for the type. Nothing is
// cached here, so a read goes to the document every time. The setters touch the document alone;
// the serialized text in m_XML_string stays as it was until DOM_serialize runs. Trace and graph
// object values are addressed by record number plus child name.
Query Golf(const char* name) { return In_Section("golf", name); }
// The channel serves as the record number, so name, color, bezier and thickness of one channel
// meet in the same trace record.
Query Trace_Child(int16_t channel, const char* name) {
  return Record_Child("trace", channel, name);
}
Query Graph_Child(int16_t object, const char* name) {
  return Record_Child("graph_object", object, name);
}

// A graph object's filled switch: its default "f" is false; otherwise the words true and false
// in any letter case, or a number (0 false, anything else true); any other text is error 13.
bool Filled_From_Text(std::string_view text) {
  // Only the bare lower-case letter takes this exit. "F" or " f" goes on, matches neither word and
  // ends in the number conversion, which refuses it.
  if (text == "f") return false;
  std::string word(text);
  // Text of blanks alone is handled too: this erase empties the word, find_last_not_of then gives
  // npos, and npos + 1 wraps to 0, so the next erase is still in range.
  word.erase(0, word.find_first_not_of(" \t"));
  word.erase(word.find_last_not_of(" \t") + 1);
  // std::tolower is defined for unsigned char values and EOF, so the parameter type keeps bytes
  // above 127 from arriving as negative numbers. After this step " TRUE " has become "true".
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return true;
  if (word == "false") return false;
  // The number is taken from the text as it came, not from the trimmed copy. "0" gives false, "-1"
  // and "2" give true.
  return CDbl(text) != 0;
}

}  // namespace

std::string Cls_XML_header::Player_name() const {
  return Get<Text>(*m_DOM, Anywhere("player_name"));
}
void Cls_XML_header::Player_name(const std::string& pn) {
  Let<Text>(*m_DOM, Anywhere("player_name"), pn);
}

std::string Cls_XML_header::Player_Comment() const {
  return Get<Text>(*m_DOM, Anywhere("player_comment"));
}
void Cls_XML_header::Player_Comment(const std::string& pc) {
  Let<Text>(*m_DOM, Anywhere("player_comment"), pc);
}

// The three guarded reads ask nothing of a document whose last text did not parse.
int16_t Cls_XML_header::Impact_field() const {
  // XML_string clears m_Parse_OK before it parses and then sets it from the result of the check. A
  // 0 from here can therefore mean a refused text as well as a stored 0.
  return m_Parse_OK ? Get<Int16>(*m_DOM, Golf("impact_field")) : int16_t{0};
}
void Cls_XML_header::Impact_field(int16_t f) { Let<Int16>(*m_DOM, Golf("impact_field"), f); }

int16_t Cls_XML_header::Top_field() const {
  return m_Parse_OK ? Get<Int16>(*m_DOM, Golf("top_field")) : int16_t{0};
}
void Cls_XML_header::Top_field(int16_t f) { Let<Int16>(*m_DOM, Golf("top_field"), f); }

// After a refused text the answer is an empty string, so an empty result alone does not prove that
// the list was stored empty.
std::string Cls_XML_header::Must_print() const {
  return m_Parse_OK ? Get<Text>(*m_DOM, Golf("must_print")) : std::string();
}
void Cls_XML_header::Must_print(const std::string& mp) {
  Let<Text>(*m_DOM, Golf("must_print"), mp);
}

// Both overloads use the Words converter, while RGB_Rotated and the per-stream switches use
// Letters. Reader and writer of one element must change converter together.
bool Cls_XML_header::Has_weight_data() const {
  return Get<Words>(*m_DOM, Anywhere("b_has_weightdata"));
}
void Cls_XML_header::Has_weight_data(bool hwd) {
  Let<Words>(*m_DOM, Anywhere("b_has_weightdata"), hwd);
}

// Unlike Top_field, the trimmed bounds are read without asking m_Parse_OK; after a refused text
// the query runs against the emptied document.
int16_t Cls_XML_header::trimmed_Start_Field() const {
  return Get<Int16>(*m_DOM, Golf("trimmed_start_field"));
}
void Cls_XML_header::trimmed_Start_Field(int16_t f) {
  Let<Int16>(*m_DOM, Golf("trimmed_start_field"), f);
}

int16_t Cls_XML_header::trimmed_End_Field() const {
  return Get<Int16>(*m_DOM, Golf("trimmed_end_field"));
}
// Start and end are stored independently and not compared, so a caller that needs start <= end has
// to ensure it before both calls.
void Cls_XML_header::trimmed_End_Field(int16_t f) {
  Let<Int16>(*m_DOM, Golf("trimmed_end_field"), f);
}

// All four trace properties are read through Get_Skipping, but the writers differ: name and bezier
// use Let, color and thickness use Let_Skipping. Keep that difference in mind before merging them
// into one helper.
std::string Cls_XML_header::Trace_Name(int16_t channel) const {
  return Get_Skipping<Text>(*m_DOM, Trace_Child(channel, "trace_name"));
}
void Cls_XML_header::Trace_Name(int16_t channel, const std::string& Name) {
  Let<Text>(*m_DOM, Trace_Child(channel, "trace_name"), Name);
}

std::string Cls_XML_header::Trace_Color(int16_t channel) const {
  return Get_Skipping<Text>(*m_DOM, Trace_Child(channel, "trace_color"));
}
void Cls_XML_header::Trace_Color(int16_t channel, const std::string& color) {
  Let_Skipping<Text>(*m_DOM, Trace_Child(channel, "trace_color"), color);
}

bool Cls_XML_header::Trace_Bezier(int16_t channel) const {
  return Get_Skipping<Words>(*m_DOM, Trace_Child(channel, "trace_bezier"));
}
void Cls_XML_header::Trace_Bezier(int16_t channel, bool Bezier) {
  Let<Words>(*m_DOM, Trace_Child(channel, "trace_bezier"), Bezier);
}

int16_t Cls_XML_header::Trace_Thickness(int16_t channel) const {
  return Get_Skipping<Int16>(*m_DOM, Trace_Child(channel, "trace_thickness"));
}
void Cls_XML_header::Trace_Thickness(int16_t channel, int16_t Width) {
  Let_Skipping<Int16>(*m_DOM, Trace_Child(channel, "trace_thickness"), Width);
}

// The time is kept as plain text: neither overload parses it or checks its form, so the reader has
// to know the writer's format.
std::string Cls_XML_header::Graded_at() const { return Get<Text>(*m_DOM, Anywhere("graded_at")); }
void Cls_XML_header::Graded_at(const std::string& time) {
  Let<Text>(*m_DOM, Anywhere("graded_at"), time);
}

bool Cls_XML_header::Graded_active() const {
  return Get<Words>(*m_DOM, Anywhere("b_grade_active"));
}
void Cls_XML_header::Graded_active(bool Active) {
  Let<Words>(*m_DOM, Anywhere("b_grade_active"), Active);
}

// Slice and direction are read through Get_Skipping, the other grade texts through plain Get.
std::string Cls_XML_header::Grade_slice() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("slice_grade"));
}
void Cls_XML_header::Grade_slice(const std::string& slice) {
  Let<Text>(*m_DOM, Anywhere("slice_grade"), slice);
}

std::string Cls_XML_header::Grade_direction() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("direction_grade"));
}
void Cls_XML_header::Grade_direction(const std::string& direction) {
  Let<Text>(*m_DOM, Anywhere("direction_grade"), direction);
}

std::string Cls_XML_header::Grade_top() const { return Get<Text>(*m_DOM, Anywhere("top_grade")); }
void Cls_XML_header::Grade_top(const std::string& Top) {
  Let<Text>(*m_DOM, Anywhere("top_grade"), Top);
}

std::string Cls_XML_header::Grade_toe() const { return Get<Text>(*m_DOM, Anywhere("toe_grade")); }
void Cls_XML_header::Grade_toe(const std::string& Toe) {
  Let<Text>(*m_DOM, Anywhere("toe_grade"), Toe);
}

// The element is called club_used, unlike the other grades with their _grade suffix. Both
// overloads must keep the same spelling, or stored clubs would no longer be found.
std::string Cls_XML_header::Grade_club() const { return Get<Text>(*m_DOM, Anywhere("club_used")); }
void Cls_XML_header::Grade_club(const std::string& club) {
  Let<Text>(*m_DOM, Anywhere("club_used"), club);
}

std::string Cls_XML_header::Grade_comment() const {
  return Get<Text>(*m_DOM, Anywhere("grade_comment"));
}
void Cls_XML_header::Grade_comment(const std::string& comment) {
  Let<Text>(*m_DOM, Anywhere("grade_comment"), comment);
}

std::string Cls_XML_header::Venue() const { return Get<Text>(*m_DOM, Anywhere("venue_name")); }
void Cls_XML_header::Venue(const std::string& vn) { Let<Text>(*m_DOM, Anywhere("venue_name"), vn); }

// Stores one object as separate children of the record numbered o_Number. The values go in one
// after another with no rollback, so an error in a later write leaves the earlier ones in the
// document.
void Cls_XML_header::Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer,
                                  int32_t o_Color, int16_t o_Linetype, int16_t o_Linewidth,
                                  bool o_Filled, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                                  int16_t X3, int16_t Y3, int16_t X4, int16_t Y4) {
  pugi::xml_document& doc = *m_DOM;
  Let<Int16>(doc, Graph_Child(o_Number, "obj_type"), o_Type);
  Let<Int16>(doc, Graph_Child(o_Number, "layer"), o_Layer);
  Let<Words>(doc, Graph_Child(o_Number, "filled"), o_Filled);
  // The color is the one value that needs 32 bits; the reader must use Int32 as well, since larger
  // colors do not fit an int16_t.
  Let<Int32>(doc, Graph_Child(o_Number, "color"), o_Color);
  Let<Int16>(doc, Graph_Child(o_Number, "linetype"), o_Linetype);
  Let<Int16>(doc, Graph_Child(o_Number, "linewidth"), o_Linewidth);
  Let<Int16>(doc, Graph_Child(o_Number, "x1"), X1);
  Let<Int16>(doc, Graph_Child(o_Number, "y1"), Y1);
  Let<Int16>(doc, Graph_Child(o_Number, "x2"), X2);
  Let<Int16>(doc, Graph_Child(o_Number, "y2"), Y2);
  Let<Int16>(doc, Graph_Child(o_Number, "x3"), X3);
  Let<Int16>(doc, Graph_Child(o_Number, "y3"), Y3);
  Let<Int16>(doc, Graph_Child(o_Number, "x4"), X4);
  Let<Int16>(doc, Graph_Child(o_Number, "y4"), Y4);
}

// Fills the caller's variables one by one as the children are read. If a read raises, those before
// it have already been overwritten and those after it keep their old contents, so the outputs are
// usable only after a normal return.
void Cls_XML_header::get_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer,
                                      int32_t& o_Color, int16_t& o_Linetype, int16_t& o_Linewidth,
                                      bool& o_Filled, int16_t& X1, int16_t& Y1, int16_t& X2,
                                      int16_t& Y2, int16_t& X3, int16_t& Y3, int16_t& X4,
                                      int16_t& Y4) const {
  const pugi::xml_document& doc = *m_DOM;
  o_Type = Get<Int16>(doc, Graph_Child(o_Number, "obj_type"));
  o_Layer = Get<Int16>(doc, Graph_Child(o_Number, "layer"));
  // Read as text rather than through Words, because Filled_From_Text also takes the "f" default
  // and numbers. Text it cannot convert raises here, after type and layer have been assigned.
  o_Filled = Filled_From_Text(Get<Text>(doc, Graph_Child(o_Number, "filled")));
  o_Color = Get<Int32>(doc, Graph_Child(o_Number, "color"));
  o_Linetype = Get<Int16>(doc, Graph_Child(o_Number, "linetype"));
  o_Linewidth = Get<Int16>(doc, Graph_Child(o_Number, "linewidth"));
  X1 = Get<Int16>(doc, Graph_Child(o_Number, "x1"));
  Y1 = Get<Int16>(doc, Graph_Child(o_Number, "y1"));
  X2 = Get<Int16>(doc, Graph_Child(o_Number, "x2"));
  Y2 = Get<Int16>(doc, Graph_Child(o_Number, "y2"));
  X3 = Get<Int16>(doc, Graph_Child(o_Number, "x3"));
  Y3 = Get<Int16>(doc, Graph_Child(o_Number, "y3"));
  X4 = Get<Int16>(doc, Graph_Child(o_Number, "x4"));
  Y4 = Get<Int16>(doc, Graph_Child(o_Number, "y4"));
}

std::string Cls_XML_header::anp_filename() const {
  return Get<Text>(*m_DOM, Anywhere("anp_file_name"));
}
void Cls_XML_header::anp_filename(const std::string& aname) {
  Let<Text>(*m_DOM, Anywhere("anp_file_name"), aname);
}

// The count is an element of its own, and anp_line does not update it. A writer must store the
// count along with the lines; as an int16_t it ends at 32767.
int16_t Cls_XML_header::anp_numlines() const {
  return Get<Int16>(*m_DOM, Anywhere("anp_file_lines"));
}
void Cls_XML_header::anp_numlines(int16_t numlin) {
  Let<Int16>(*m_DOM, Anywhere("anp_file_lines"), numlin);
}

// Here the text sits in the numbered record itself, not in a child of it, hence Record instead of
// Record_Child.
std::string Cls_XML_header::anp_line(int16_t Line_Num) const {
  return Get<Text>(*m_DOM, Record("anp_line", Line_Num));
}
void Cls_XML_header::anp_line(int16_t Line_Num, const std::string& line_contents) {
  Let<Text>(*m_DOM, Record("anp_line", Line_Num), line_contents);
}

}  // namespace zv
