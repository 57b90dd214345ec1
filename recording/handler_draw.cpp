// cls_VideoFile_handler: drawing a field or a whole frame of the open recording, and the pixels
// of the field on screen.
#include <cmath>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "kernels/binder.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {

// The kernels take sizes as 16-bit numbers; a size beyond is error 6.
int16_t Size16(int32_t value) { return CInt(static_cast<double>(value)); }

// The whole surface scaled over the whole box.
void Draw_Scaled(cDIBSection& surface, Draw_Box& box) {
  surface.DIB_DrawDib2(box.Painter(), box.Scale_Size(), 0, 0, Size16(surface.Width()),
                       Size16(surface.Height()));
}

}  // namespace

void cls_VideoFile_handler::Draw_RGB_Field(int32_t Field_to_Display, Draw_Box& box) {
  static const std::string place = "Draw_RGB_Field of Class Module cls_VideoFile_handler";
  Trapped(place, [&] {
    m_Displayed_Frame = CInt(Int(Field_to_Display / 2.0 + 0.5));
    Read_RGB_sample(m_Displayed_Frame, true);
    if (g_Sample_Read_Error) return;
    m_Field_In_Frame = Field_to_Display % 2 != 0 ? 1 : 2;
    m_Displayed_Field = Field_to_Display;
    const int16_t field_argument = m_Field_In_Frame == 1 ? 2 : 1;

    cDIBSection& frame = obj_DIB_Deint_source[0];
    cDIBSection& field = obj_DIB_Deint_target[0];
    m_Size_Mismatch = false;
    if (field.Width() != frame.Width() || field.Height() != frame.Height()) {
      m_Size_Mismatch = true;
      field.Create(frame.Width(), frame.Height());
      // The turned field goes with it: a rotated recording keeps showing at the new size.
      obj_DIB_Rotate_Target.Create(frame.Height(), frame.Width());
      Trace("Deinterlace, size mismatch for file = ", m_File_Name);
      Log_Event("Deinterlace, size mismatch for file = " + m_File_Name);
      if (On_Field_Surface_Recreated) On_Field_Surface_Recreated();
    }
    if (frame.SizeImage() == field.SizeImage() && frame.DIBSectionBitsPtr() &&
        field.DIBSectionBitsPtr()) {
      Double_Field(field_argument);
      Draw_Current_Field(box);
      box.Refresh();
      const int32_t start = m_Legacy_Start_Field == 0 ? 1 : m_Legacy_Start_Field;
      m_Elapsed_Time =
          static_cast<float>(m_Displayed_Field - start) * static_cast<float>(m_Mill_Per_Field);
    } else {
      Show_Once(Msg_Deinterlace_Size, " Draw_RFB_field deinterlaceFrame2 size mismatch!", vbOKOnly);
    }
  });
}

void cls_VideoFile_handler::Double_Field(int16_t field_argument) {
  const cDIBSection& frame = obj_DIB_Deint_source[0];
  cDIBSection& field = obj_DIB_Deint_target[0];
  const uint8_t* source = frame.DIBSectionBitsPtr();
  uint8_t* target = field.DIBSectionBitsPtr();
  const int16_t width = Size16(frame.Width());
  const int16_t lines = Size16(frame.Height());
  const int32_t stride = frame.BytesPerScanLine();
  if (stride == 3 * int32_t{width}) {
    deinterlaceFrame2(source, target, width, lines, field_argument);
    return;
  }
  // The kernel's rows are 3 x width bytes with nothing between them, the surfaces' rows are
  // padded to 4 bytes: one whole-picture call would skew every row after the first. The same
  // steps are made here one row at a time, each row at its real place.
  auto copy_row = [&](int32_t from, int32_t onto) {
    deinterlaceFrame2(source + static_cast<ptrdiff_t>(from) * stride,
                      target + static_cast<ptrdiff_t>(onto) * stride, width, 1, 1);
  };
  int32_t row = field_argument == 2 ? 1 : 0;
  int32_t counter = field_argument == 2 ? lines - 2 : lines;
  do {
    if (row >= lines) break;
    copy_row(row, row);
    if (row + 1 < lines) copy_row(row, row + 1);
    row += 2;
    counter -= 2;
  } while (counter > 0);
}

bool cls_VideoFile_handler::Draw_Turned_Or_Plain(cDIBSection& surface, Draw_Box& box) {
  if (!m_Rotated) {
    Draw_Scaled(surface, box);
    return true;
  }
  cDIBSection& turned = obj_DIB_Rotate_Target;
  // The turn reads the surface's rows at its padded stride and writes the turned rows at
  // theirs, so the turned surface must be the surface's height wide and its width high (equal
  // byte counts alone do not say so where rows are padded).
  if (turned.Width() != surface.Height() || turned.Height() != surface.Width() ||
      !turned.DIBSectionBitsPtr() || !surface.DIBSectionBitsPtr()) {
    return false;
  }
  Rotate90(surface.DIBSectionBitsPtr(), turned.DIBSectionBitsPtr(), surface.Width(),
           surface.Height(), 0);
  Draw_Scaled(turned, box);
  return true;
}

void cls_VideoFile_handler::Draw_Current_Field(Draw_Box& box) {
  if (!Draw_Turned_Or_Plain(obj_DIB_Deint_target[0], box)) {
    Show_Once(Msg_Field_Rotate, "Draw_Current_Field rotate size mismatch!", vbOKOnly);
  }
}

void cls_VideoFile_handler::Draw_Current_RGB_frame(Draw_Box& box) {
  if (!Draw_Turned_Or_Plain(obj_DIB_Deint_source[0], box)) {
    Show_Once(Msg_Frame_Rotate, "Draw_Current_RGB_frame rotate size mismatch!", vbOKOnly);
    return;
  }
  box.Refresh();
}

void cls_VideoFile_handler::Draw_RGB_frame(int16_t frame, Draw_Box& box) {
  Read_RGB_sample(frame, true);
  Draw_Current_RGB_frame(box);
  const int32_t start = m_Legacy_Start_Field == 0 ? 1 : m_Legacy_Start_Field;
  m_Elapsed_Time =
      static_cast<float>(m_Current_Frame - start) * static_cast<float>(m_Mill_Per_Frame);
}

// ---- The pixels of the field on screen.

int32_t cls_VideoFile_handler::Get_Field_Pixel(int16_t x, int16_t y) const {
  const Surface_DC* dc = m_Rotated ? Rotated_HDC() : DEint_HDC();
  if (!dc) return static_cast<int32_t>(CLR_INVALID);
  return static_cast<int32_t>(dc->GetPixel(x, y));
}

void cls_VideoFile_handler::Let_Field_Pixel(int16_t x, int16_t y, int32_t Pixel) {
  Set_Field_Pixel(x, y, Pixel);
}

void cls_VideoFile_handler::Set_Field_Pixel(int32_t x, int32_t y, int32_t colour) {
  Surface_DC* dc = m_Rotated ? Rotated_HDC() : DEint_HDC();
  if (dc) dc->SetPixelV(x, y, colour);
}

// ---- The interlace flag of the header.

bool cls_VideoFile_handler::RGB_interlaced() { return Header().RGB_interlaced(); }

void cls_VideoFile_handler::Set_RGB_interlaced(bool interlaced) {
  Header().RGB_interlaced(interlaced);
}

}  // namespace zv
