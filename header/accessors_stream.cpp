// The frame stream description's accessors: frame size, slot length, interlace and rotation,
// compression code and quality, and the capture side's statistics.
#include <cstdint>
#include <string>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"

namespace zv {

using namespace xml;

// Describes the frame stream through single elements of the XML document, each found by name and
// converted as it is read or written. The values are independent of each other: setting the frame
// size, for example, does not recompute the image size, so a writer has to keep them consistent.
// Setters change the document only, and XML_len keeps measuring the earlier text until
// DOM_serialize has run.
int16_t Cls_XML_header::RGB_X() const { return Get<Int16>(*m_DOM, Anywhere("RGB_X")); }
void Cls_XML_header::RGB_X(int16_t value) { Let<Int16>(*m_DOM, Anywhere("RGB_X"), value); }

int16_t Cls_XML_header::RGB_Y() const { return Get<Int16>(*m_DOM, Anywhere("RGB_Y")); }
void Cls_XML_header::RGB_Y(int16_t value) { Let<Int16>(*m_DOM, Anywhere("RGB_Y"), value); }

// Sizes use Int32, since even a small uncompressed picture soon exceeds the 32767 of an int16_t:
// 320 x 240 pixels at 3 bytes are 230400.
int32_t Cls_XML_header::RGB_Image_Size() const {
  return Get<Int32>(*m_DOM, Anywhere("RGB_image_size"));
}
void Cls_XML_header::RGB_Image_Size(int32_t value) {
  Let<Int32>(*m_DOM, Anywhere("RGB_image_size"), value);
}

int32_t Cls_XML_header::RGB_Compressed_max_Size() const {
  return Get<Int32>(*m_DOM, Anywhere("RGB_compressed_max_size"));
}
void Cls_XML_header::RGB_Compressed_max_Size(int32_t value) {
  Let<Int32>(*m_DOM, Anywhere("RGB_compressed_max_size"), value);
}

int32_t Cls_XML_header::RGB_Compressed_buffer_Size() const {
  return Get<Int32>(*m_DOM, Anywhere("RGB_compressed_buffer_size"));
}
void Cls_XML_header::RGB_Compressed_buffer_Size(int32_t value) {
  Let<Int32>(*m_DOM, Anywhere("RGB_compressed_buffer_size"), value);
}

// The minimum, maximum and buffer sizes are not compared with each other on writing.
int32_t Cls_XML_header::RGB_Compressed_min_Size() const {
  return Get<Int32>(*m_DOM, Anywhere("RGB_compressed_min_size"));
}
void Cls_XML_header::RGB_Compressed_min_Size(int32_t value) {
  Let<Int32>(*m_DOM, Anywhere("RGB_compressed_min_size"), value);
}

// This size is handled as text, unlike the Int32 sizes above, so a caller that calculates with it
// must convert it and deal with text that is not a number.
std::string Cls_XML_header::RGB_Max_Seen_size() const {
  return Get<Text>(*m_DOM, Anywhere("RGB_max_seen_size"));
}
void Cls_XML_header::RGB_Max_Seen_size(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_max_seen_size"), value);
}

std::string Cls_XML_header::RGB_Comp_Threshold() const {
  return Get<Text>(*m_DOM, Anywhere("RGB_comp_threshold"));
}
void Cls_XML_header::RGB_Comp_Threshold(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_comp_threshold"), value);
}

int16_t Cls_XML_header::JPG_Reduced_Qual_num() const {
  return Get<Int16>(*m_DOM, Anywhere("RGB_JPEG_Quality_num_reduced"));
}
void Cls_XML_header::JPG_Reduced_Qual_num(int16_t value) {
  Let<Int16>(*m_DOM, Anywhere("RGB_JPEG_Quality_num_reduced"), value);
}

int32_t Cls_XML_header::RGB_Sample_Size() const {
  return Get<Int32>(*m_DOM, Anywhere("RGB_sample_size"));
}
void Cls_XML_header::RGB_Sample_Size(int32_t value) {
  Let<Int32>(*m_DOM, Anywhere("RGB_sample_size"), value);
}

std::string Cls_XML_header::RGB_fourcc() const { return Get<Text>(*m_DOM, Anywhere("RGB_fourcc")); }
void Cls_XML_header::RGB_fourcc(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_fourcc"), value);
}

// The rate is passed through as text in both directions; nothing here checks that it is a number.
std::string Cls_XML_header::RGB_fps() const { return Get<Text>(*m_DOM, Anywhere("RGB_fps")); }
void Cls_XML_header::RGB_fps(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_fps"), value);
}

// The fallback "unknown" is an ordinary string to the caller, who must test for it before treating
// the result as a codec name.
std::string Cls_XML_header::RGB_JPEG_codec() const {
  return Get_Or<Text>(*m_DOM, Anywhere("RGB_JPEG_Codec"), "unknown");
}
void Cls_XML_header::RGB_JPEG_codec(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_JPEG_Codec"), value);
}

// The fallback "0000" keeps the result numeric in form, so a caller that converts it to a number
// gets 0 instead of an error.
std::string Cls_XML_header::RGB_JPEG_Quality() const {
  return Get_Or<Text>(*m_DOM, Anywhere("RGB_JPEG_Quality"), "0000");
}
void Cls_XML_header::RGB_JPEG_Quality(const std::string& value) {
  Let<Text>(*m_DOM, Anywhere("RGB_JPEG_Quality"), value);
}

bool Cls_XML_header::RGB_interlaced() const {
  return Get<Words>(*m_DOM, Anywhere("RGB_interlaced"));
}
void Cls_XML_header::RGB_interlaced(bool value) {
  Let<Words>(*m_DOM, Anywhere("RGB_interlaced"), value);
}

bool Cls_XML_header::RGB_preview_on() const {
  return Get<Words>(*m_DOM, Anywhere("RGB_preview_on"));
}
void Cls_XML_header::RGB_preview_on(bool value) {
  Let<Words>(*m_DOM, Anywhere("RGB_preview_on"), value);
}

// Uses Letters, whereas RGB_interlaced and RGB_preview_on use Words. Mixing them up would write
// this switch in a form its reader does not expect.
bool Cls_XML_header::RGB_Rotated() const { return Get<Letters>(*m_DOM, Anywhere("RGB_rotated")); }
void Cls_XML_header::RGB_Rotated(bool value) {
  Let<Letters>(*m_DOM, Anywhere("RGB_rotated"), value);
}

}  // namespace zv
