// The race section's accessors: lane layout, overlay switches, goal line, event name, marathon
// mode and class records, and the tests of what kind of header was loaded.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_error.h"

namespace zv {

using namespace xml;

// Reads and writes the race values of the XML document behind m_DOM, and tells from the loaded
// text which kind of header it is. The value accessors look up an element by name, by numbered
// name or inside a marathonclass record, and convert it on the way. The kind tests search
// m_XML_input instead, the text last given to XML_string, so setters that change the document do
// not change their answers.
int16_t Cls_XML_header::Start_lane() const { return Get<Int16>(*m_DOM, Anywhere("start_lane")); }
void Cls_XML_header::Start_lane(int16_t sl) { Let<Int16>(*m_DOM, Anywhere("start_lane"), sl); }

int16_t Cls_XML_header::Num_Lanes() const { return Get<Int16>(*m_DOM, Anywhere("num_lanes")); }
void Cls_XML_header::Num_Lanes(int16_t nl) { Let<Int16>(*m_DOM, Anywhere("num_lanes"), nl); }

int16_t Cls_XML_header::heats_num() const { return Get<Int16>(*m_DOM, Anywhere("num_heats")); }
void Cls_XML_header::heats_num(int16_t hn) { Let<Int16>(*m_DOM, Anywhere("num_heats"), hn); }

// Visible is the fallback, so lanes count as shown when the header does not say; the other lane
// switches are read without a fallback of their own.
bool Cls_XML_header::Lanes_Visible() const {
  return Get_Or<Words>(*m_DOM, Anywhere("b_lanes_visible"), true);
}
void Cls_XML_header::Lanes_Visible(bool vs) { Let<Words>(*m_DOM, Anywhere("b_lanes_visible"), vs); }

bool Cls_XML_header::Lanes_flipped() const {
  return Get<Words>(*m_DOM, Anywhere("b_lanes_flipped"));
}
void Cls_XML_header::Lanes_flipped(bool lf) { Let<Words>(*m_DOM, Anywhere("b_lanes_flipped"), lf); }

bool Cls_XML_header::Lanes_locked() const { return Get<Words>(*m_DOM, Anywhere("b_lanes_locked")); }
void Cls_XML_header::Lanes_locked(bool ll) { Let<Words>(*m_DOM, Anywhere("b_lanes_locked"), ll); }

bool Cls_XML_header::Lanes_reversed() const {
  return Get<Words>(*m_DOM, Anywhere("b_lanes_reversed"));
}
void Cls_XML_header::Lanes_reversed(bool lR) {
  Let<Words>(*m_DOM, Anywhere("b_lanes_reversed"), lR);
}

bool Cls_XML_header::Show_goalline() const {
  return Get<Words>(*m_DOM, Anywhere("b_show_goalline"));
}
void Cls_XML_header::Show_goalline(bool sg) { Let<Words>(*m_DOM, Anywhere("b_show_goalline"), sg); }

// "n" is handed over as the fallback text, and the result is the raw text, not a bool, so callers
// compare strings.
std::string Cls_XML_header::Marathon_mode() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("marathon_mode"), "n");
}

// The lookup is confined to the zevarine section, so an event_name in another section does not
// answer. "Unknown" is the fallback.
std::string Cls_XML_header::Event_name() const {
  return Get_Or<Text>(*m_DOM, In_Section("zevarine", "event_name"), "Unknown");
}
void Cls_XML_header::Event_name(const std::string& en) {
  Let<Text>(*m_DOM, Anywhere("event_name"), en);
}

// A plain substring search: the name counts wherever it occurs in the text, and just these two
// spellings match, not "ZEVARINE". XML_string stores the input before parsing it, so a refused
// text can still give true.
bool Cls_XML_header::is_Zevarine() const {
  return m_XML_input.find("Zevarine") != std::string::npos ||
         m_XML_input.find("zevarine") != std::string::npos;
}

// Needs the exact tag: "<golf>" matches, a tag with attributes or a space inside does not. The
// test is independent of is_Zevarine, and one text can satisfy both.
bool Cls_XML_header::is_Golf() const { return m_XML_input.find("<golf>") != std::string::npos; }

bool Cls_XML_header::is_Equestrian() const { return is_Zevarine(); }

// Narrows each coordinate to 16 bits, which is why Set_Goalline limits what it stores.
void Cls_XML_header::Get_Goalline(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) const {
  X1 = Get<Int16>(*m_DOM, Anywhere("goal_x_1"));
  Y1 = Get<Int16>(*m_DOM, Anywhere("goal_y_1"));
  X2 = Get<Int16>(*m_DOM, Anywhere("goal_x_2"));
  Y2 = Get<Int16>(*m_DOM, Anywhere("goal_y_2"));
}

void Cls_XML_header::Set_Goalline(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // A stored coordinate the 16-bit read cannot take back would make every later open of the
  // recording fail; refuse it while nothing is written yet.
  for (int32_t v : {X1, Y1, X2, Y2}) {
    // Both bounds are allowed: 32767 passes and 32768 raises. With X2 = 40000 the loop stops at
    // the third value, and X1 and Y1 have not been written either.
    if (v < INT16_MIN || v > INT16_MAX) Raise(vberr::Overflow);
  }
  Let<Int32>(*m_DOM, Anywhere("goal_x_1"), X1);
  Let<Int32>(*m_DOM, Anywhere("goal_y_1"), Y1);
  Let<Int32>(*m_DOM, Anywhere("goal_x_2"), X2);
  Let<Int32>(*m_DOM, Anywhere("goal_y_2"), Y2);
}

// Unlike the goal line, lane positions need no 16-bit check, because Lane_pos_X and Lane_pos_Y
// read them back as 32-bit values. The lane number is part of the element name, not a record
// number.
void Cls_XML_header::Lane_pos(int16_t Lane, int32_t X, int32_t Y) {
  Let<Int32>(*m_DOM, Numbered("lane_x_", Lane), X);
  Let<Int32>(*m_DOM, Numbered("lane_y_", Lane), Y);
}

int32_t Cls_XML_header::Lane_pos_X(int16_t Lane) const {
  return Get<Int32>(*m_DOM, Numbered("lane_x_", Lane));
}

int32_t Cls_XML_header::Lane_pos_Y(int16_t Lane) const {
  return Get<Int32>(*m_DOM, Numbered("lane_y_", Lane));
}

// A call changes nothing in the document; lane times are kept per heat through Heat_result and
// Heat_Click_time.
void Cls_XML_header::Lane_result(int16_t, int16_t, int32_t, int32_t, int32_t) {}

std::string Cls_XML_header::Zevarine_Marathon_Class_Name(int16_t Class) const {
  return Get<Text>(*m_DOM, Record_Child("marathonclass", Class, "class_name"));
}
void Cls_XML_header::Zevarine_Marathon_Class_Name(int16_t Class, const std::string& Name) {
  Let<Text>(*m_DOM, Record_Child("marathonclass", Class, "class_name"), Name);
}

// The start is free text, stored and returned without any check of its form.
std::string Cls_XML_header::Zevarine_Marathon_Class_Start(int16_t Class) const {
  return Get<Text>(*m_DOM, Record_Child("marathonclass", Class, "class_start"));
}
void Cls_XML_header::Zevarine_Marathon_Class_Start(int16_t Class, const std::string& Start) {
  Let<Text>(*m_DOM, Record_Child("marathonclass", Class, "class_start"), Start);
}

}  // namespace zv
