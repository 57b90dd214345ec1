// The per-stream headers that close file_data in headers of the golf family of products: each
// stream's switches, camera, selection rectangle and range, field offset and model overlay.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {

using namespace xml;

namespace {

// Keeps the settings of each stream in stream_header records of the XML document, numbered by
// stream. Every accessor forms its query here from the stream number and a child name, then reads
// or writes that one child. The selection rectangle first translates its edge letter into a child
// name. Switches use the Letters converter, and the selection range falls back to 0.
Query Stream_Child(int16_t Stream, const char* name) {
  return Record_Child("stream_header", Stream, name);
}

// The element of one selection rectangle edge. An unknown edge is refused before any query:
// there is no element it could mean.
const char* Selrect_Element(const std::string& pos) {
  // The comparison is exact, so "T" or "top" is refused like any other unknown edge. The names
  // returned are string literals and stay valid for as long as a query may hold the pointer.
  if (pos == "t") return "selrect_top";
  if (pos == "b") return "selrect_bottom";
  if (pos == "l") return "selrect_left";
  if (pos == "r") return "selrect_right";
  // Raise has to leave by an exception, because there is no value to return after it.
  Raise(vberr::Invalid_Procedure_Call);
}

}  // namespace

// Tells only that the element is present, not what it says: a stream stored as not rotated also
// gives true. Ask this first where a missing switch must be told apart from a false one.
bool Cls_XML_header::Has_Stream_rotated(int16_t Stream) const {
  return static_cast<bool>(Find(*m_DOM, Stream_Child(Stream, "b_stream_rotated")));
}

bool Cls_XML_header::Stream_rotated(int16_t Stream) const {
  return Get<Letters>(*m_DOM, Stream_Child(Stream, "b_stream_rotated"));
}
void Cls_XML_header::Stream_rotated(int16_t Stream, bool rotated) {
  Let<Letters>(*m_DOM, Stream_Child(Stream, "b_stream_rotated"), rotated);
}

bool Cls_XML_header::Stream_Active(int16_t Stream) const {
  return Get<Letters>(*m_DOM, Stream_Child(Stream, "b_stream_active"));
}
void Cls_XML_header::Stream_Active(int16_t Stream, bool Active) {
  Let<Letters>(*m_DOM, Stream_Child(Stream, "b_stream_active"), Active);
}

// Shares the camera_pos element with Stream_CameraPos. Whichever setter ran last determines what
// both readers see.
std::string Cls_XML_header::Camera_pos(int16_t Stream) const {
  return Get<Text>(*m_DOM, Stream_Child(Stream, "camera_pos"));
}
void Cls_XML_header::Camera_pos(int16_t Stream, const std::string& pos) {
  Let<Text>(*m_DOM, Stream_Child(Stream, "camera_pos"), pos);
}

int16_t Cls_XML_header::Stream_CameraPos(int16_t Stream) const {
  // The position may be kept as a free text ("xxxxx" by default): its leading number counts.
  return CInt(Val(Get<Text>(*m_DOM, Stream_Child(Stream, "camera_pos"))));
}
void Cls_XML_header::Stream_CameraPos(int16_t Stream, int16_t pos) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, "camera_pos"), pos);
}

// An unknown edge raises inside Selrect_Element, before the document is touched; this holds for
// the setter too.
int16_t Cls_XML_header::Selection_Rectangle(int16_t Stream, const std::string& pos) const {
  return Get<Int16>(*m_DOM, Stream_Child(Stream, Selrect_Element(pos)));
}
void Cls_XML_header::Selection_Rectangle(int16_t Stream, const std::string& pos, int16_t val) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, Selrect_Element(pos)), val);
}
void Cls_XML_header::Let_Selection_rectangle(int16_t Stream, const std::string& pos,
                                             int16_t Value) {
  // The third argument selects the writing overload, so this is the same operation under a second
  // name.
  Selection_Rectangle(Stream, pos, Value);
}

// With 0 as the fallback for both start and end, a range of 0 to 0 can mean that no selection was
// stored.
int32_t Cls_XML_header::Selection_start(int16_t Stream) const {
  return Get_Or<Int32>(*m_DOM, Stream_Child(Stream, "sel_start"), 0);
}
void Cls_XML_header::Selection_start(int16_t Stream, int32_t ss) {
  Let<Int32>(*m_DOM, Stream_Child(Stream, "sel_start"), ss);
}

int32_t Cls_XML_header::Selection_end(int16_t Stream) const {
  return Get_Or<Int32>(*m_DOM, Stream_Child(Stream, "sel_end"), 0);
}
// The end is not compared with the start, so either can be set first, and order is up to the
// caller.
void Cls_XML_header::Selection_end(int16_t Stream, int32_t ss) {
  Let<Int32>(*m_DOM, Stream_Child(Stream, "sel_end"), ss);
}

int16_t Cls_XML_header::model_size_factor(int16_t Stream) const {
  return Get<Int16>(*m_DOM, Stream_Child(Stream, "model_size_factor"));
}
void Cls_XML_header::model_size_factor(int16_t Stream, int16_t factor) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, "model_size_factor"), factor);
}

std::string Cls_XML_header::Model_FileName(int16_t Stream) const {
  return Get<Text>(*m_DOM, Stream_Child(Stream, "model_filename"));
}
void Cls_XML_header::Model_FileName(int16_t Stream, const std::string& mfn) {
  Let<Text>(*m_DOM, Stream_Child(Stream, "model_filename"), mfn);
}

// The int16_t offsets are signed, so a model can be shifted in either direction; no limit to the
// frame size is applied.
int16_t Cls_XML_header::model_X_offset(int16_t Stream) const {
  return Get<Int16>(*m_DOM, Stream_Child(Stream, "model_x_offset"));
}
void Cls_XML_header::model_X_offset(int16_t Stream, int16_t offset) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, "model_x_offset"), offset);
}

int16_t Cls_XML_header::model_Y_offset(int16_t Stream) const {
  return Get<Int16>(*m_DOM, Stream_Child(Stream, "model_y_offset"));
}
void Cls_XML_header::model_Y_offset(int16_t Stream, int16_t offset) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, "model_y_offset"), offset);
}

int16_t Cls_XML_header::Offset_fields(int16_t Stream) const {
  return Get<Int16>(*m_DOM, Stream_Child(Stream, "offset_fields"));
}
void Cls_XML_header::Offset_fields(int16_t Stream, int16_t offset) {
  Let<Int16>(*m_DOM, Stream_Child(Stream, "offset_fields"), offset);
}

std::string Cls_XML_header::Camera_ID(int16_t Stream) const {
  // Streams outside 1 to 3 get an empty string without any query: 0 and 4 return here, 1 and 3 go
  // on to the document.
  if (Stream < 1 || Stream > 3) return {};
  return Get<Text>(*m_DOM, Stream_Child(Stream, "camera_ID"));
}
void Cls_XML_header::Camera_ID(int16_t Stream, const std::string& ID) {
  Let<Text>(*m_DOM, Stream_Child(Stream, "camera_ID"), ID);
}

}  // namespace zv
