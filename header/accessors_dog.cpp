// The dog-racing section that the sibling dog-racing product writes into the same header
// format: the event and heat, the finish and split cameras and their offsets, the start, and
// one record per starting box with the dog and its times and frames.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_convert.h"

namespace zv {

using namespace xml;

namespace {

// Every accessor that takes a box number finds its element through this helper, so the record name
// "box" stands in one place. The number is passed on as it comes, without a range check here.
Query Box_Child(int16_t box, const char* name) { return Record_Child("box", box, name); }

// A camera offset: the text as it stands when it is a number, "0" otherwise or when missing.
std::string Compensation(const pugi::xml_document& doc, const char* element) {
  // The read stands inside the lambda so that its failure also ends in "0". A numeric text is
  // returned unconverted: "12.5" stays "12.5", while "abc" gives "0".
  return Fallback(std::string("0"), [&] {
    std::string text = Get<Text>(doc, Anywhere(element));
    return IsNumeric(text) ? text : std::string("0");
  });
}

}  // namespace

std::string Cls_XML_header::Bren_Goal_Finish() const {
  return Get<Text>(*m_DOM, Anywhere("bren_goal_finish"));
}
void Cls_XML_header::Bren_Goal_Finish(const std::string& GF) {
  // Uses Let_Skipping, as Bren_dead_heat does: a write that fails stores nothing. The reading side
  // above is a plain Get with no substitute value.
  Let_Skipping<Text>(*m_DOM, Anywhere("bren_goal_finish"), GF);
}

std::string Cls_XML_header::Bren_Goal_Split() const {
  return Get<Text>(*m_DOM, Anywhere("bren_goal_split"));
}
void Cls_XML_header::Bren_Goal_Split(const std::string& GS) {
  Let_Skipping<Text>(*m_DOM, Anywhere("bren_goal_split"), GS);
}

void Cls_XML_header::Bren_split_firewire_ID(const std::string& ID) {
  // XML names are case-sensitive, so the capitals in this name are part of the key; the same goes
  // for bren_heat_ID and bren_start_PC_mill.
  Let<Text>(*m_DOM, Anywhere("bren_split_firewire_ID"), ID);
}
void Cls_XML_header::Bren_goal_firewire_ID(const std::string& ID) {
  Let<Text>(*m_DOM, Anywhere("bren_goal_firewire_ID"), ID);
}
void Cls_XML_header::Bren_ph_serial(const std::string& ps) {
  Let<Text>(*m_DOM, Anywhere("bren_ph_serial"), ps);
}

std::string Cls_XML_header::Bren_start_DateTime() const {
  // The date and time stay text in both directions; nothing here parses them, so reader and writer
  // must agree on the format.
  return Get<Text>(*m_DOM, Anywhere("bren_start_datetime"));
}
void Cls_XML_header::Bren_start_DateTime(const std::string& dt) {
  Let<Text>(*m_DOM, Anywhere("bren_start_datetime"), dt);
}

int32_t Cls_XML_header::Bren_heat_start_Local_mill() const {
  // The element is bren_start_local_mill, without the "heat" of the method's name; look for the
  // element name when tracing a value in a header.
  return Get<Int32>(*m_DOM, Anywhere("bren_start_local_mill"));
}
void Cls_XML_header::Bren_heat_start_Local_mill(int32_t hslm) {
  Let<Int32>(*m_DOM, Anywhere("bren_start_local_mill"), hslm);
}

// Kept as text, unlike the local value above, which is a 32-bit number. A caller must convert this
// one before calculating with the two.
std::string Cls_XML_header::Bren_heat_start_PC_mill() const {
  return Get<Text>(*m_DOM, Anywhere("bren_start_PC_mill"));
}
void Cls_XML_header::Bren_heat_start_PC_mill(const std::string& hspm) {
  Let<Text>(*m_DOM, Anywhere("bren_start_PC_mill"), hspm);
}

int32_t Cls_XML_header::Bren_start_HDMI_events() const {
  return Get<Int32>(*m_DOM, Anywhere("bren_start_HDMI_events"));
}
void Cls_XML_header::Bren_start_HDMI_events(int32_t he) {
  Let<Int32>(*m_DOM, Anywhere("bren_start_HDMI_events"), he);
}

std::string Cls_XML_header::Goal_Compensation() const {
  // The check for a number happens on reading only. The setter below passes its text on unchecked,
  // so after storing "abc" this still gives "0".
  return Compensation(*m_DOM, "bren_goal_time_offset");
}
void Cls_XML_header::Goal_Compensation(const std::string& comp) {
  Let<Text>(*m_DOM, Anywhere("bren_goal_time_offset"), comp);
}

std::string Cls_XML_header::Split_Compensation() const {
  // Same rule as Goal_Compensation but its own element, so the goal and split offsets are set
  // independently.
  return Compensation(*m_DOM, "bren_split_time_offset");
}
void Cls_XML_header::Split_Compensation(const std::string& comp) {
  Let<Text>(*m_DOM, Anywhere("bren_split_time_offset"), comp);
}

std::string Cls_XML_header::Bren_box_delay() const {
  // Only the default "0" is supplied here. Unlike the two offsets above, the text is not tested
  // for being a number, so a caller that calculates with it must allow for other text.
  return Get_Or<Text>(*m_DOM, Anywhere("bren_box_delay"), "0");
}
void Cls_XML_header::Bren_box_delay(const std::string& bdelay) {
  Let_Skipping<Text>(*m_DOM, Anywhere("bren_box_delay"), bdelay);
}

std::string Cls_XML_header::Bren_event() const { return Get<Text>(*m_DOM, Anywhere("bren_event")); }
void Cls_XML_header::Bren_event(const std::string& ce) {
  Let<Text>(*m_DOM, Anywhere("bren_event"), ce);
}

std::string Cls_XML_header::Bren_Heat_ID() const {
  return Get<Text>(*m_DOM, Anywhere("bren_heat_ID"));
}
void Cls_XML_header::Bren_Heat_ID(const std::string& ID) {
  Let<Text>(*m_DOM, Anywhere("bren_heat_ID"), ID);
}

std::string Cls_XML_header::Bren_Heat_Name() const {
  return Get<Text>(*m_DOM, Anywhere("bren_heat_name"));
}
void Cls_XML_header::Bren_Heat_Name(const std::string& Name) {
  Let<Text>(*m_DOM, Anywhere("bren_heat_name"), Name);
}

std::string Cls_XML_header::Bren_Heat_Length() const {
  // The default is the empty text, so a caller cannot tell a missing length from an empty one.
  return Get_Or<Text>(*m_DOM, Anywhere("bren_heat_length"), "");
}
void Cls_XML_header::Bren_Heat_Length(const std::string& HL) {
  Let<Text>(*m_DOM, Anywhere("bren_heat_length"), HL);
}

bool Cls_XML_header::Bren_dead_heat(int16_t box) const {
  // The default is false, so a box without a readable mark counts as no dead heat.
  return Get_Or<Words>(*m_DOM, Box_Child(box, "dog_dead_heat"), false);
}
void Cls_XML_header::Bren_dead_heat(int16_t box, bool dh) {
  // A model class does not run the window message loop after a failure: it stores nothing.
  Let_Skipping<Words>(*m_DOM, Box_Child(box, "dog_dead_heat"), dh);
}

int32_t Cls_XML_header::Bren_Heat_time(int16_t box, bool Split) const {
  // Split chooses between two elements of the same box record: for box 3, true reads its
  // dog_split_time and false its dog_heat_time. The setter below makes the same choice; change
  // both together, or a time would be written to one element and read from the other.
  return Get<Int32>(*m_DOM, Box_Child(box, Split ? "dog_split_time" : "dog_heat_time"));
}
void Cls_XML_header::Bren_Heat_time(int16_t box, bool Split, int32_t Heat_time) {
  Let<Int32>(*m_DOM, Box_Child(box, Split ? "dog_split_time" : "dog_heat_time"), Heat_time);
}

int32_t Cls_XML_header::Bren_Heat_Click_Time(int16_t box) const {
  // A missing click time reads as 0, the same as a stored 0.
  return Get_Or<Int32>(*m_DOM, Box_Child(box, "dog_heat_click_time"), 0);
}
void Cls_XML_header::Bren_Heat_Click_Time(int16_t box, int32_t t) {
  Let_Skipping<Int32>(*m_DOM, Box_Child(box, "dog_heat_click_time"), t);
}

int16_t Cls_XML_header::Bren_heat_frame(int16_t box) const {
  // Frame numbers are 16-bit here, so 32767 is the highest that can be passed or returned.
  return Get<Int16>(*m_DOM, Box_Child(box, "dog_heat_frame"));
}
void Cls_XML_header::Bren_heat_frame(int16_t box, int16_t frame) {
  Let<Int16>(*m_DOM, Box_Child(box, "dog_heat_frame"), frame);
}

int16_t Cls_XML_header::Bren_split_frame(int16_t box) const {
  // The split frame has its own pair of methods, whereas the times above share one pair with a
  // Split flag.
  return Get<Int16>(*m_DOM, Box_Child(box, "dog_split_frame"));
}
void Cls_XML_header::Bren_split_frame(int16_t box, int16_t frame) {
  Let<Int16>(*m_DOM, Box_Child(box, "dog_split_frame"), frame);
}

std::string Cls_XML_header::Bren_Dog_name(int16_t box) const {
  // No default is given, so the dog's name, unlike the click time, has no substitute when it
  // cannot be read.
  return Get<Text>(*m_DOM, Box_Child(box, "dog_name"));
}
void Cls_XML_header::Bren_Dog_name(int16_t box, const std::string& DogName) {
  Let<Text>(*m_DOM, Box_Child(box, "dog_name"), DogName);
}

}  // namespace zv
