// cls_VideoFile_handler: the identity and display members the shell and the overlay ask right
// after an open and at every redraw.
#include <cstring>

#include "header/cls_xml_header.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {
// Byte offset of the lap count (16-bit) in the legacy DV extra data.
constexpr size_t Lap_Count_Offset = 166;
}  // namespace

bool cls_VideoFile_handler::is_Zevarine() {
  // The raw-text test alone would take a header that never parsed; such a recording has no
  // frame facts to show.
  Cls_XML_header& hdr = Header();
  return hdr.Parse_OK() && hdr.is_Zevarine();
}

std::string cls_VideoFile_handler::Marathon_mode() { return Header().Marathon_mode(); }

bool cls_VideoFile_handler::Show_goalline() { return Header().Show_goalline(); }

void cls_VideoFile_handler::Show_goalline(bool value) { Header().Show_goalline(value); }

int16_t cls_VideoFile_handler::Lap_Count() const {
  int16_t laps = 0;
  std::memcpy(&laps, DV_Extra_Data.data() + Lap_Count_Offset, sizeof laps);
  return laps;
}

std::string cls_VideoFile_handler::File_comment1() { return Header().File_comment1(); }

}  // namespace zv
