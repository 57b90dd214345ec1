// The file data's accessors: dates, counts, the capture computer and program, comments, spares
// and the top delimiter.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_error.h"

namespace zv {

using namespace xml;

std::string Cls_XML_header::Update_Time() const {
  return Get<Text>(*m_DOM, Anywhere("update_date"));
}
// Every header write stamps the header with these two: a header without them gets them, as a
// write that failed on them would store nothing else either.
void Cls_XML_header::Update_Time(const std::string& value) {
  // This write names the parent file_data as well as the element, because a missing element can
  // only be made if its place is known. The plain Let calls below name only the element.
  Let_Making<Text>(*m_DOM, "file_data", "update_date", value);
}

void Cls_XML_header::Update_Program(const std::string& value) {
  Let_Making<Text>(*m_DOM, "file_data", "update_program", value);
}

int16_t Cls_XML_header::Streams_no() const { return Get<Int16>(*m_DOM, Anywhere("num_streams")); }
void Cls_XML_header::Streams_no(int16_t value) {
  Let<Int16>(*m_DOM, Anywhere("num_streams"), value);
}

// The count is a 16-bit number in both directions, so 32767 is the highest it can carry; the same
// holds for the streams and segments.
int16_t Cls_XML_header::Frames_no() const { return Get<Int16>(*m_DOM, Anywhere("num_frames")); }
void Cls_XML_header::Frames_no(int16_t value) { Let<Int16>(*m_DOM, Anywhere("num_frames"), value); }

int16_t Cls_XML_header::Segments_no() const { return Get<Int16>(*m_DOM, Anywhere("num_segments")); }
void Cls_XML_header::Segments_no(int16_t value) {
  Let<Int16>(*m_DOM, Anywhere("num_segments"), value);
}

std::string Cls_XML_header::Creation_date() const {
  // Last_Capture_time falls back on this element, so a change to its text or format shows there
  // too.
  return Get<Text>(*m_DOM, Anywhere("creation_date"));
}
void Cls_XML_header::Creation_date(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("creation_date"), value);
}

std::string Cls_XML_header::Last_Capture_time() const {
  // Any exception from the first read is dropped on purpose and the creation date is returned
  // instead: a header holding only creation_date gives that date. The second read stands outside
  // the try, so its failure does reach the caller.
  try {
    return Get<Text>(*m_DOM, Anywhere("last_capture_time"));
  } catch (...) {
  }
  return Get<Text>(*m_DOM, Anywhere("creation_date"));
}
void Cls_XML_header::Last_Capture_time(const std::string& value) {
  // Writes only last_capture_time; creation_date keeps its value.
  Let<Text>(*m_DOM, Anywhere("last_capture_time"), value);
}

std::string Cls_XML_header::Comp_Name() const {
  // The substitute is a readable phrase, not an empty text, so testing the result for empty does
  // not detect a missing name. The other defaults below differ in wording, so a comparison must
  // use the exact text of each.
  return Get_Or<Text>(*m_DOM, Anywhere("comp_name"), "Unknown computer name");
}

std::string Cls_XML_header::Comp_CaptureInfo() const {
  return Get_Or<Text>(*m_DOM, Anywhere("comp_captureinfo"), "Unknown Capture Info!");
}
void Cls_XML_header::Comp_CaptureInfo(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("comp_captureinfo"), value);
}

std::string Cls_XML_header::Comp_CPUInfo() const {
  return Get_Or<Text>(*m_DOM, Anywhere("comp_cpuinfo"), "Not known!");
}

std::string Cls_XML_header::Comp_CPUbitness() const {
  return Get_Or<Text>(*m_DOM, Anywhere("comp_cpubitness"), "Not known!");
}

std::string Cls_XML_header::Comp_OSbitness() const {
  return Get_Or<Text>(*m_DOM, Anywhere("comp_osbitness"), "Not known!");
}

std::string Cls_XML_header::OS_version() const {
  // Here the default is empty, unlike the "Not known!" of its neighbours.
  return Get_Or<Text>(*m_DOM, Anywhere("os_version"), "");
}

std::string Cls_XML_header::Phidget_serial() const {
  return Get_Or<Text>(*m_DOM, Anywhere("phidget_serial"), "Not known!");
}
void Cls_XML_header::Phidget_serial(const std::string& value) {
  // Written with Let_Skipping, so a failed write stores nothing; most other setters here use the
  // plain Let.
  Let_Skipping<Text>(*m_DOM, Anywhere("phidget_serial"), value);
}

std::string Cls_XML_header::Timing_Bias() const {
  // The default "0" is a text, which a caller can convert like a stored bias. Nothing here tests
  // that a stored text is a number.
  return Get_Or<Text>(*m_DOM, Anywhere("timing_bias"), "0");
}
void Cls_XML_header::Timing_Bias(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("timing_bias"), value);
}

std::string Cls_XML_header::Capture_sample_size() const {
  return Get<Text>(*m_DOM, Anywhere("capture_sample_size"));
}
void Cls_XML_header::Capture_sample_size(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("capture_sample_size"), value);
}

std::string Cls_XML_header::Capture_property() const {
  // Get_Skipping is given no substitute text, unlike Get_Or, so this accessor has no wording of
  // its own for a missing value.
  return Get_Skipping<Text>(*m_DOM, Anywhere("capture_property"));
}
void Cls_XML_header::Capture_property(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("capture_property"), value);
}

std::string Cls_XML_header::Capture_source() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("capture_source"));
}
void Cls_XML_header::Capture_source(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("capture_source"), value);
}

std::string Cls_XML_header::Computer_Uptime() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("computer_uptime"));
}

std::string Cls_XML_header::Program_Uptime() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("program_uptime"));
}

std::string Cls_XML_header::prog_id() const { return Get<Text>(*m_DOM, Anywhere("prog_id")); }

std::string Cls_XML_header::Exe_Name() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("exe_name"));
}

// The three version parts are texts. Convert them before comparing versions, since as text "10"
// sorts before "9".
std::string Cls_XML_header::Prog_Major() const { return Get<Text>(*m_DOM, Anywhere("prog_major")); }
std::string Cls_XML_header::Prog_Minor() const { return Get<Text>(*m_DOM, Anywhere("prog_minor")); }
std::string Cls_XML_header::Prog_Revision() const {
  return Get<Text>(*m_DOM, Anywhere("prog_revision"));
}

std::string Cls_XML_header::Hdr_spare1() const { return Get<Text>(*m_DOM, Anywhere("hdr_spare1")); }
void Cls_XML_header::Hdr_spare1(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("hdr_spare1"), value);
}

std::string Cls_XML_header::File_comment1() const {
  return Get<Text>(*m_DOM, Anywhere("file_comment1"));
}
void Cls_XML_header::File_comment1(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("file_comment1"), value);
}

std::string Cls_XML_header::comment(int16_t comment_number) const {
  // The element is chosen by the stem file_comment and the number, which is passed on without a
  // range check here. File_comment1 above names its element outright and reads it with the plain
  // Get.
  return Get_Skipping<Text>(*m_DOM, Numbered("file_comment", comment_number));
}
void Cls_XML_header::comment(int16_t comment_number, const std::string& value) {
  Let<Text>(*m_DOM, Numbered("file_comment", comment_number), value);
}

std::string Cls_XML_header::Subject_name() const {
  return Get_Skipping<Text>(*m_DOM, Anywhere("subject_name"));
}
void Cls_XML_header::Subject_name(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("subject_name"), value);
}

std::string Cls_XML_header::SpecApp() const {
  const std::string text = Get_Or<Text>(*m_DOM, Anywhere("specapp1"), "None");
  // Get_Or covers the missing element and this line the empty one, so the result is never empty; a
  // caller need only compare with "None".
  return text.empty() ? "None" : text;
}
void Cls_XML_header::SpecApp(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("specapp1"), value);
}

void Cls_XML_header::Insert_Specapp() {
  // Read before the new element is added, so the lookup cannot meet the still empty one. A header
  // without specapp1 gives "None", and an existing value is carried into the new element.
  const std::string text = SpecApp();
  pugi::xml_node file_data = Select(*m_DOM, Anywhere("file_data"));
  pugi::xml_node added = file_data.append_child("specapp1");
  // In pugixml append_child returns a null node when memory runs out, and also when the node it is
  // called on is null, so this test catches both.
  if (!added) Raise(vberr::Out_Of_Memory);
  // The line break after the element is only layout: Parse_Well_Formed_XML drops whitespace-only
  // text between elements when the header is parsed again.
  pugi::xml_node line_break = file_data.append_child(pugi::node_pcdata);
  if (!line_break || !line_break.set_value("\r\n")) Raise(vberr::Out_Of_Memory);
  Replace_Text(added, text);
}

}  // namespace zv
