// The heat's start facts and the lanes' results: how a recording keeps its own results.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"

namespace zv {

using namespace xml;

// Keeps the results of a recording in numbered heat records of the XML document. Facts about the
// start are children of the heat's record, reached through Heat_Child; times and goal fields need
// a lane number as well and go through Lane_Child. Has_Heat_record tests whether a record is there
// without reading a value, so callers can tell an absent heat from one whose values are 0.
bool Cls_XML_header::Has_Heat_record(int16_t heat) const {
  return static_cast<bool>(Find(*m_DOM, Record("heat_record", heat)));
}

// XML names are case-sensitive, so "heat_ID" must keep its capitals in both overloads.
std::string Cls_XML_header::heat_id(int16_t heat) const {
  return Get<Text>(*m_DOM, Heat_Child(heat, "heat_ID"));
}
void Cls_XML_header::heat_id(int16_t heat, const std::string& ID) {
  Let<Text>(*m_DOM, Heat_Child(heat, "heat_ID"), ID);
}

std::string Cls_XML_header::Heat_comment(int16_t heat) const {
  return Get<Text>(*m_DOM, Heat_Child(heat, "heat_comment"));
}
void Cls_XML_header::Heat_comment(int16_t heat, const std::string& comment) {
  Let<Text>(*m_DOM, Heat_Child(heat, "heat_comment"), comment);
}

int32_t Cls_XML_header::Start_local_mill(int16_t heat) const {
  return Get<Int32>(*m_DOM, Heat_Child(heat, "start_local_mill"));
}
void Cls_XML_header::Start_local_mill(int16_t heat, int32_t mill) {
  Let<Int32>(*m_DOM, Heat_Child(heat, "start_local_mill"), mill);
}

int32_t Cls_XML_header::Start_PC_mill(int16_t heat) const {
  return Get<Int32>(*m_DOM, Heat_Child(heat, "start_pc_mill"));
}
void Cls_XML_header::Start_PC_mill(int16_t heat, int32_t mill) {
  Let<Int32>(*m_DOM, Heat_Child(heat, "start_pc_mill"), mill);
}

// Falls back to 0 when there is no count to read, so 0 does not prove that a count of 0 was
// stored.
int32_t Cls_XML_header::Start_HDMI_events(int16_t heat) const {
  return Get_Or<Int32>(*m_DOM, Heat_Child(heat, "start_hdmi_events"), 0);
}
void Cls_XML_header::Start_HDMI_events(int16_t heat, int32_t events) {
  Let<Int32>(*m_DOM, Heat_Child(heat, "start_hdmi_events"), events);
}

// The correction is only stored here: Heat_result and Heat_Click_time return their values without
// applying it, so that is left to the caller.
int32_t Cls_XML_header::Heat_Correction_mill(int16_t heat) const {
  return Get<Int32>(*m_DOM, Heat_Child(heat, "heat_correction_mill"));
}
void Cls_XML_header::Heat_Correction_mill(int16_t heat, int32_t mill) {
  Let<Int32>(*m_DOM, Heat_Child(heat, "heat_correction_mill"), mill);
}

// Heat and lane together form the key: lane 2 of heat 1 and lane 2 of heat 3 are separate entries.
int32_t Cls_XML_header::Heat_result(int16_t heat, int16_t Lane) const {
  return Get<Int32>(*m_DOM, Lane_Child(heat, Lane, "heat_time_mill"));
}
void Cls_XML_header::Heat_result(int16_t heat, int16_t Lane, int32_t time) {
  Let<Int32>(*m_DOM, Lane_Child(heat, Lane, "heat_time_mill"), time);
}

int32_t Cls_XML_header::Heat_Click_time(int16_t heat, int16_t Lane) const {
  return Get<Int32>(*m_DOM, Lane_Child(heat, Lane, "click_time_mill"));
}
void Cls_XML_header::Heat_Click_time(int16_t heat, int16_t Lane, int32_t time) {
  Let<Int32>(*m_DOM, Lane_Child(heat, Lane, "click_time_mill"), time);
}

// Stored with 32 bits, unlike the 16-bit golf fields such as Impact_field, so the two are not
// interchangeable without a range check.
int32_t Cls_XML_header::Heat_Goal_Field(int16_t heat, int16_t Lane) const {
  return Get<Int32>(*m_DOM, Lane_Child(heat, Lane, "goal_field"));
}
void Cls_XML_header::Heat_Goal_Field(int16_t heat, int16_t Lane, int32_t Field) {
  Let<Int32>(*m_DOM, Lane_Child(heat, Lane, "goal_field"), Field);
}

}  // namespace zv
