// cls_VideoFile_handler: the header items of the golf product (swing fields, grading, venue,
// player comment) and the header setters of that family that persist at once.
#include <QBrush>
#include <QRectF>

#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

// Forwards golf values to and from the header object that Header() returns, so this class keeps no
// second copy of them. The plain setters stop at that object, while the player comment update and
// the frame, field and selection setters go on to Write_XML_Header. After a run of plain setters,
// a caller therefore has to request the write itself. Fill_PBox stands apart: it only paints a box
// and touches neither header nor recording.
std::string cls_VideoFile_handler::Must_print() { return Header().Must_print(); }
void cls_VideoFile_handler::Must_print(const std::string& value) { Header().Must_print(value); }
std::string cls_VideoFile_handler::Graded_at() { return Header().Graded_at(); }
void cls_VideoFile_handler::Graded_at(const std::string& value) { Header().Graded_at(value); }
bool cls_VideoFile_handler::Graded_active() { return Header().Graded_active(); }
void cls_VideoFile_handler::Graded_active(bool value) { Header().Graded_active(value); }
std::string cls_VideoFile_handler::Grade_slice() { return Header().Grade_slice(); }
void cls_VideoFile_handler::Grade_slice(const std::string& value) { Header().Grade_slice(value); }
std::string cls_VideoFile_handler::Grade_direction() { return Header().Grade_direction(); }
void cls_VideoFile_handler::Grade_direction(const std::string& value) {
  Header().Grade_direction(value);
}
std::string cls_VideoFile_handler::Grade_top() { return Header().Grade_top(); }
void cls_VideoFile_handler::Grade_top(const std::string& value) { Header().Grade_top(value); }
std::string cls_VideoFile_handler::Grade_toe() { return Header().Grade_toe(); }
void cls_VideoFile_handler::Grade_toe(const std::string& value) { Header().Grade_toe(value); }
std::string cls_VideoFile_handler::Grade_club() { return Header().Grade_club(); }
void cls_VideoFile_handler::Grade_club(const std::string& value) { Header().Grade_club(value); }
std::string cls_VideoFile_handler::Grade_comment() { return Header().Grade_comment(); }
void cls_VideoFile_handler::Grade_comment(const std::string& value) {
  Header().Grade_comment(value);
}
void cls_VideoFile_handler::File_comment1(const std::string& value) {
  Header().File_comment1(value);
}
std::string cls_VideoFile_handler::Venue() { return Header().Venue(); }
void cls_VideoFile_handler::Venue(const std::string& value) { Header().Venue(value); }
std::string cls_VideoFile_handler::Player_Comment() { return Header().Player_Comment(); }

// The file name is ignored: the comment goes to the header of the recording this handler currently
// holds.
void cls_VideoFile_handler::Update_Player_Comment(const std::string& /*file_name*/,
                                                  const std::string& comment) {
  Header().Player_Comment(comment);
  Write_XML_Header();
}

// Marks the impact at the current position, taken from m_Displayed_Field or m_Current_Frame
// depending on the suffix.
void cls_VideoFile_handler::Set_This_Impact_Frame() {
  const std::string& s = m_file_suffix;
  if (s == "qv1" || s == "qv2") {
    Header().Impact_field(CInt(static_cast<double>(m_Displayed_Field)));
  } else if (s == "avi" || s == "AVI") {
    Header().Impact_field(CInt(static_cast<double>(m_Current_Frame)));
  }
  // Runs for every suffix, so even when neither branch matched and the impact value is unchanged,
  // the header is written.
  Write_XML_Header();
}

// The argument counts only for the qv suffixes: with field 120 and m_Current_Frame 45, a qv3
// stores 120 and an avi stores 45.
void cls_VideoFile_handler::Set_Specific_Impact_Field(int16_t field) {
  const std::string& s = m_file_suffix;
  if (s == "qv1" || s == "qv2" || s == "qv3") {
    Header().Impact_field(field);
  } else if (s == "avi" || s == "AVI") {
    // An AVI recording is marked by frames: the frame on display, whatever field was asked.
    Header().Impact_field(CInt(static_cast<double>(m_Current_Frame)));
  }
  Write_XML_Header();
}

void cls_VideoFile_handler::Set_Specific_Top_Frame(int16_t field) {
  const std::string& s = m_file_suffix;
  // The comparison is case-sensitive, and unlike the impact setter, AVI takes the caller's value
  // here too.
  if (s == "qv1" || s == "qv2" || s == "qv3" || s == "avi" || s == "AVI") {
    Header().Top_field(field);
  }
  Write_XML_Header();
}

void cls_VideoFile_handler::Set_Frames_no(int16_t count) {
  Header().Frames_no(count);
  Write_XML_Header();
}

// The parameters run in alphabetical order, not by geometry: a call with (400, 10, 200, 50) stores
// bottom 400, left 10, right 200 and top 50.
void cls_VideoFile_handler::Set_Selrect_stream1(int16_t Bottom, int16_t Left, int16_t Right,
                                                int16_t Top) {
  Cls_XML_header& hdr = Header();
  hdr.Selection_Rectangle(1, "b", Bottom);
  hdr.Selection_Rectangle(1, "t", Top);
  hdr.Selection_Rectangle(1, "l", Left);
  hdr.Selection_Rectangle(1, "r", Right);
  // One write after all four edges, so the header is not written with a half-changed rectangle in
  // between.
  Write_XML_Header();
}

void cls_VideoFile_handler::Fill_PBox(Draw_Box& p_box) {
  // The fill starts at the origin and takes its extent from the box's scale size, so it follows
  // whatever scale is set.
  const QSizeF size = p_box.Scale_Size();
  p_box.Painter().fillRect(QRectF(0, 0, size.width(), size.height()), Qt::black);
  p_box.Refresh();
}

}  // namespace zv
