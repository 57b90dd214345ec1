// The per-stream headers that close file_data in headers of the golf family of products.
#include <cstdint>

#include "header/cls_xml_header.h"
#include "header/xml_access.h"

namespace zv {

using namespace xml;

bool Cls_XML_header::Stream_rotated(int16_t Stream) const {
  return Get<Letters>(*m_DOM, Record_Child("stream_header", Stream, "b_stream_rotated"));
}
void Cls_XML_header::Stream_rotated(int16_t Stream, bool rotated) {
  Let<Letters>(*m_DOM, Record_Child("stream_header", Stream, "b_stream_rotated"), rotated);
}

}  // namespace zv
