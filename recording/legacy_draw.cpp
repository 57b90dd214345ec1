// cls_VideoFile_handler: drawing the legacy DV frame in store and its fields, with the overlay
// modes, mirror and quarter turn. The DV decoding layer turns the frame into a picture once;
// every surface below is filled from that picture.
#include <algorithm>
#include <cstring>

#include "core/error_trap.h"
#include "core/trace.h"
#include "kernels/binder.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"

namespace zv {

namespace {

int16_t Size16(int32_t value) { return CInt(static_cast<double>(value)); }

void Draw_Scaled(cDIBSection& surface, Draw_Box& box) {
  if (!surface.DIBSectionBitsPtr()) return;
  surface.DIB_DrawDib2(box.Painter(), box.Scale_Size(), 0, 0, Size16(surface.Width()),
                       Size16(surface.Height()));
}

// The picture of `from` in `to`: copied when the sizes agree, else a scaled copy.
bool Copy_Scaled(const cDIBSection& from, cDIBSection& to) {
  if (!from.DIBSectionBitsPtr()) return false;
  if (!to.DIBSectionBitsPtr()) to.Create(from.Width(), from.Height());
  if (from.Width() == to.Width() && from.Height() == to.Height()) {
    std::memcpy(to.DIBSectionBitsPtr(), from.DIBSectionBitsPtr(),
                static_cast<size_t>(from.SizeImage()));
    return true;
  }
  const std::unique_ptr<cDIBSection> scaled = from.Resample(to.Height(), to.Width());
  if (!scaled || scaled->SizeImage() != to.SizeImage()) return false;
  std::memcpy(to.DIBSectionBitsPtr(), scaled->DIBSectionBitsPtr(),
              static_cast<size_t>(to.SizeImage()));
  return true;
}

int32_t Box_Width(Draw_Box& box) { return CLng(box.Scale_Size().width()); }
int32_t Box_Height(Draw_Box& box) { return CLng(box.Scale_Size().height()); }

}  // namespace

cDIBSection* cls_VideoFile_handler::Overlay_Surface(int index) const {
  if (index < 0 || index > 2) Raise(vberr::Subscript_Out_Of_Range);
  return m_Overlay_Surfaces[static_cast<size_t>(index)].get();
}

void cls_VideoFile_handler::Paint(cDIBSection& surface, Draw_Box& box) {
  Draw_Scaled(surface, box);
}

void cls_VideoFile_handler::Size_Overlay(int32_t width, int32_t height) {
  static const char* const ids[] = {"obj_DIB_OL_source", "obj_DIB_OL_target",
                                    "obj_DIB_OL_first_frame"};
  for (size_t i = 0; i < m_Overlay_Surfaces.size(); ++i) {
    if (!m_Overlay_Surfaces[i]) m_Overlay_Surfaces[i] = std::make_unique<cDIBSection>();
    m_Overlay_Surfaces[i]->Create(std::max(width, 1), std::max(height, 1));
    m_Overlay_Surfaces[i]->ID_string(ids[i]);
  }
  m_Overlay_Ready = true;
}

bool cls_VideoFile_handler::Decode_Store(cDIBSection* into,
                                         const DV_Decoder::Rows_Done& rows_done) {
  if (m_Frame_In_Store == 0 || !m_Frame_Data) return false;
  const bool frame_surface = into == nullptr || into == &m_DV_Frame_Surface;
  if (frame_surface && Store_Decoded()) return true;
  const uint8_t* data = m_Frame_Data;
  size_t length = m_Frame_Data_Length;
  if (m_file_suffix == "sdv" || m_file_suffix == "SDV") {
    // All streams of the frame lie side by side; the stream's own frame is drawn.
    const size_t at = static_cast<size_t>(std::max<int16_t>(m_Current_Stream, 1) - 1) *
                      static_cast<size_t>(DV_PAL_Frame_Size);
    if (at + DV_PAL_Frame_Size > length) return false;
    data += at;
    length = DV_PAL_Frame_Size;
  } else if (m_Multi_Stream || m_Raw_DV) {
    length = std::min(length, static_cast<size_t>(m_DV_Frame_Size));
  }
  if (!m_DV_Decoder.Decode(data, length, frame_surface ? m_DV_Frame_Surface : *into, rows_done)) {
    m_Draw_Result = 0;
    return false;
  }
  m_Draw_Result = 1;
  if (!frame_surface) return true;
  m_Decoded_Frame = m_Frame_In_Store;
  m_Decoded_Stream = m_Current_Stream;
  return true;
}

bool cls_VideoFile_handler::Draw_Store_Into(cDIBSection& target) {
  return Decode_Store() && Copy_Scaled(m_DV_Frame_Surface, target);
}

void cls_VideoFile_handler::Draw_Frame(int32_t& Frameno, Draw_Box* p_box, int16_t mirror,
                                       int16_t Stream_Number, cDIBSection* To_DC, int16_t Rotate) {
  Trace("*Draw_frame1, Frameno = ", Frameno);
  Trapped("Draw_frame of Class Module cls_AVI_handler", [&] {
    if (m_Bitmaps_Read) {
      if (Frameno >= 1 && static_cast<size_t>(Frameno) <= m_Frame_Bitmaps.size() && p_box) {
        Paint(*m_Frame_Bitmaps[static_cast<size_t>(Frameno) - 1], *p_box);
      }
      return;
    }
    if (m_File_Num == 0) return;
    const int32_t width = p_box ? Box_Width(*p_box) : m_Width;
    const int32_t height = p_box ? Box_Height(*p_box) : m_Height;
    if (!m_Overlay_Ready) Size_Overlay(width, height);
    if (Frameno == 0) Frameno = 1;
    m_Current_Frame = Frameno;
    Read_Frame(Frameno, Stream_Number);
    m_DV_Format.biSizeImage = m_DV_Frame_Size;
    cDIBSection& source = *m_Overlay_Surfaces[0];
    cDIBSection& target = *m_Overlay_Surfaces[1];
    cDIBSection& first = *m_Overlay_Surfaces[2];
    if (Rotate == -1) {
      if (!Draw_Store_Into(obj_DIB_Rotate_Source)) return;
      cDIBSection& turned = obj_DIB_Rotate_Target;
      if (turned.Width() != obj_DIB_Rotate_Source.Height() ||
          turned.Height() != obj_DIB_Rotate_Source.Width()) {
        turned.Create(obj_DIB_Rotate_Source.Height(), obj_DIB_Rotate_Source.Width());
      }
      Rotate90(obj_DIB_Rotate_Source.DIBSectionBitsPtr(), turned.DIBSectionBitsPtr(),
               obj_DIB_Rotate_Source.Width(), obj_DIB_Rotate_Source.Height(), 0);
      if (p_box) Paint(turned, *p_box);
    } else if (m_Flip == -1 || mirror == -1) {
      if (!Draw_Store_Into(target)) return;
      const int32_t stride = target.BytesPerScanLine();
      for (int32_t row = 0; row < target.Height(); ++row) {
        FlipImageRGB24(target.DIBSectionBitsPtr() + static_cast<ptrdiff_t>(row) * stride,
                       target.Width(), 1);
      }
      if (p_box) Paint(target, *p_box);
    } else {
      if (m_Overlay_Mode == 0) {
        if (To_DC) {
          Draw_Store_Into(*To_DC);
        } else if (p_box && Decode_Store()) {
          Paint(m_DV_Frame_Surface, *p_box);
        }
      } else if (Frameno == 1) {
        Draw_Store_Into(target);
        Read_ff();
        if (p_box) Paint(target, *p_box);
      } else {
        if (!Draw_Store_Into(source)) return;
        const int32_t stride = source.BytesPerScanLine();
        const bool same =
            target.SizeImage() == source.SizeImage() && first.SizeImage() == source.SizeImage();
        for (int32_t row = 0; same && row < source.Height(); ++row) {
          const ptrdiff_t at = static_cast<ptrdiff_t>(row) * stride;
          if (m_Overlay_Mode == 2 || m_Overlay_Mode == 3) {
            LBlend(source.DIBSectionBitsPtr() + at, target.DIBSectionBitsPtr() + at, source.Width(),
                   1, m_Overlay_Mode == 2 ? 1 : 2);
          } else if (m_Overlay_Mode == 4) {
            ABlend(source.DIBSectionBitsPtr() + at, target.DIBSectionBitsPtr() + at,
                   first.DIBSectionBitsPtr() + at, source.Width(), 1, m_Blend_Faktor);
          }
        }
        if (p_box) Paint(target, *p_box);
      }
      m_Elapsed_Time =
          static_cast<float>(m_Frame_In_Store - 1) * static_cast<float>(m_Mill_Per_Frame);
    }
    if (p_box) p_box->Refresh();
  });
}

void cls_VideoFile_handler::Draw_field_3(int32_t FieldNo, Draw_Box& p_box, int16_t /*Reversed*/,
                                         int16_t Stream_Number, int16_t Rotate) {
  Trapped("Draw_field_3 of Class Module cls_AVI_handler", [&] {
    if (m_File_Num == 0) return;
    m_Displayed_Field = FieldNo;
    if (FieldNo == 0) return;
    if (Stream_Number < 1 || Stream_Number > 3) Raise(vberr::Subscript_Out_Of_Range);
    const size_t s = static_cast<size_t>(Stream_Number) - 1;
    cDIBSection& source = obj_DIB_Deint_source[s];
    cDIBSection& target = obj_DIB_Deint_target[s];
    if (FieldNo == m_Last_Field && Stream_Number == m_Current_Stream && Rotate == 0) {
      Paint(target, p_box);
      p_box.Refresh();
      return;
    }
    if (m_File_Name.empty()) return;
    m_Eff_Frameno = CLng((FieldNo + 0.5) / 2);
    m_Field_In_Frame = FieldNo % 2 != 0 ? 1 : 2;
    Read_Frame(m_Eff_Frameno, Stream_Number);
    const int32_t lines = m_NTSC ? 480 : 576;
    if (target.Height() != lines || source.Height() != lines) {
      source.Create(720, lines);
      target.Create(720, lines);
      m_Last_Decoded[s] = 0;
    }
    const int16_t parity = static_cast<int16_t>(m_Field_In_Frame);
    // A frame that could not be read or decoded shows the corrupt-frame picture, never the
    // field drawn before it; the next draw of the field tries the frame again.
    const auto show_corrupt = [&] {
      Paint_Corrupt_Frame(target);
      m_Last_Decoded[s] = 0;
      m_Last_Field = 0;
      Paint(target, p_box);
      p_box.Refresh();
    };
    bool doubled = false;
    if (m_Last_Decoded[s] != m_Eff_Frameno) {
      // A frame the frame surface does not hold yet is decoded straight into the stream's
      // source, spared a copy of the whole picture, and line-doubled band by band as the
      // decoder fills the source, while the band is still in the cache. The kernel copies row
      // r onto rows r and r + 1 for r = 0, 2, 4, ... (field 1), or for r = 1, 3, ... up to
      // lines - 3 (field 2): the same as rows 1 to lines - 2 taken as a picture of their own
      // with field 1. So each band goes as field 1 from an even or an odd row, and the target
      // gets the very bytes of one whole call. A frame of the other line count comes out at
      // its own size; it goes the common way instead, scaled to the source's size.
      const bool held = Store_Decoded();
      const int32_t stride = 3 * 720;
      const int32_t last = parity == 2 ? lines - 1 : lines;
      int32_t next = parity == 2 ? 1 : 0;
      const auto double_band = [&](int32_t, int32_t end) {
        if (source.Width() != 720 || source.Height() != lines ||
            source.BytesPerScanLine() != stride || target.SizeImage() != source.SizeImage()) {
          return;
        }
        const int32_t upto = next + (std::min(end, last) - next) / 2 * 2;
        if (upto <= next) return;
        deinterlaceFrame2(source.DIBSectionBitsPtr() + static_cast<ptrdiff_t>(next) * stride,
                          target.DIBSectionBitsPtr() + static_cast<ptrdiff_t>(next) * stride,
                          Size16(720), Size16(upto - next), 1);
        next = upto;
      };
      bool drawn = false;
      if (!held) {
        if (!Decode_Store(&source, double_band)) return show_corrupt();
        drawn = source.Width() == 720 && source.Height() == lines;
        if (!drawn) source.Create(720, lines);
      }
      doubled = drawn && next == last;
      if (!drawn && !Draw_Store_Into(source)) return show_corrupt();
      m_Last_Decoded[s] = m_Eff_Frameno;
    }
    if (!doubled) {
      deinterlaceFrame2(source.DIBSectionBitsPtr(), target.DIBSectionBitsPtr(), Size16(720),
                        Size16(lines), parity);
    }
    if (Rotate != 0) {
      cDIBSection& turned = obj_DIB_Rotate_Target;
      if (turned.Width() != lines || turned.Height() != 720) turned.Create(lines, 720);
      Rotate90(target.DIBSectionBitsPtr(), turned.DIBSectionBitsPtr(), 720, lines, 0);
      const int32_t box_width = Box_Width(p_box);
      // Two streams share the box side by side, unless one is shown alone.
      const bool halves = m_Num_Video_streams == 2 && m_Single_Stream == 0;
      const int32_t draw_width = halves ? CLng(box_width / 2.0) : box_width;
      const int32_t left = Stream_Number == 2 && halves ? draw_width : 0;
      turned.DIB_PaintPicture(p_box.Painter(), left, 0, draw_width, Box_Height(p_box));
    } else {
      Paint(target, p_box);
    }
    p_box.Refresh();
    const int32_t start = m_Legacy_Start_Field == 0 ? 1 : m_Legacy_Start_Field;
    m_Elapsed_Time = static_cast<float>(FieldNo - start) * static_cast<float>(m_Mill_Per_Field);
    m_Last_Field = FieldNo;
    m_Current_Stream = Stream_Number;
  });
}

void cls_VideoFile_handler::Draw_Field(int32_t FieldNo, Draw_Box& p_box, int16_t Reversed,
                                       int16_t Stream_Number) {
  Caught([&] {
    if (FieldNo == 0) return;
    if (FieldNo == m_Last_Field && Stream_Number == m_Current_Stream &&
        m_Field_Surface.DIBSectionBitsPtr()) {
      Paint(m_Field_Surface, p_box);
      return;
    }
    if (m_File_Name.empty()) return;
    m_Eff_Frameno = CLng((FieldNo + 0.5) / 2);
    m_Field_In_Frame = FieldNo % 2 != 0 ? 1 : 2;
    Read_Frame(m_Eff_Frameno, Stream_Number);
    const int32_t first_row = Reversed == -1 ? (m_Field_In_Frame == 1 ? 2 : 1) : m_Field_In_Frame;
    const cDIBSection& frame = m_DV_Frame_Surface;
    // Row r of the frame (counted from the top; the surfaces keep the top row last) onto rows r
    // and r + 1 of the field surface, for r = first_row, first_row + 2, ... within the frame's
    // rows [top_begin, top_end). The row below only when r is not the last row: nothing is
    // written past the surface.
    const auto copy_rows = [&](int32_t top_begin, int32_t top_end) {
      const int32_t height = frame.Height();
      const int32_t stride = frame.BytesPerScanLine();
      const auto row_at = [&](const cDIBSection& surface, int32_t top_row) {
        return surface.DIBSectionBitsPtr() + static_cast<ptrdiff_t>(height - 1 - top_row) * stride;
      };
      int32_t r = std::max(top_begin, first_row);
      if ((r - first_row) % 2 != 0) ++r;
      for (; r < top_end && r <= height - 1; r += 2) {
        std::memcpy(row_at(m_Field_Surface, r), row_at(frame, r), static_cast<size_t>(stride));
        if (r + 1 <= height - 1) {
          std::memcpy(row_at(m_Field_Surface, r + 1), row_at(frame, r),
                      static_cast<size_t>(stride));
        }
      }
    };
    const auto size_field = [&] {
      if (m_Field_Surface.Width() != frame.Width() || m_Field_Surface.Height() != frame.Height()) {
        m_Field_Surface.Create(frame.Width(), frame.Height());
      }
      return m_Field_Surface.SizeImage() == frame.SizeImage();
    };
    // A frame decoded now has its rows copied band by band as the decoder fills them, while the
    // band is still in the cache; one decoded before, all at once.
    int32_t banded = 0;
    const auto copy_band = [&](int32_t first, int32_t end) {
      if (!size_field()) return;
      copy_rows(frame.Height() - end, frame.Height() - first);
      banded += end - first;
    };
    if (!Decode_Store(nullptr, copy_band)) {
      // Not read or not a frame: the corrupt-frame picture in the field's place.
      const int32_t lines = m_NTSC ? 480 : 576;
      if (m_Field_Surface.Width() != 720 || m_Field_Surface.Height() != lines) {
        m_Field_Surface.Create(720, lines);
      }
      Paint_Corrupt_Frame(m_Field_Surface);
      Paint(m_Field_Surface, p_box);
      m_Last_Field = 0;
      return;
    }
    m_Field_In_Frame = first_row;
    if (banded != frame.Height()) {
      if (!size_field()) return;
      copy_rows(0, frame.Height());
    }
    Paint(m_Field_Surface, p_box);
    m_Last_Field = FieldNo;
    m_Current_Stream = Stream_Number;
  });
}

void cls_VideoFile_handler::Draw_Panned_frame(int16_t Frameno, Draw_Box& p_box, int16_t PanX,
                                              int16_t PanY) {
  Read_Frame(Frameno, 1);
  if (!Decode_Store()) return;
  m_DV_Frame_Surface.DIB_DrawDib2(p_box.Painter(), p_box.Scale_Size(), PanY, PanX,
                                  Size16(Box_Width(p_box)), Size16(Box_Height(p_box)));
  p_box.Refresh();
}

void cls_VideoFile_handler::Blit_Frame(cDIBSection& target, int32_t Width, int32_t Height) {
  if (target.Width() != Width || target.Height() != Height) target.Create(Width, Height);
  Draw_Store_Into(target);
}

void cls_VideoFile_handler::Refresh_field(Draw_Box& p_box, int16_t Rotate) {
  if (Rotate == -1) {
    Paint(obj_DIB_Rotate_Target, p_box);
  } else if (is_DV()) {
    Paint(obj_DIB_Deint_target[0], p_box);
  } else if (Decode_Store()) {
    Paint(m_DV_Frame_Surface, p_box);
  }
}

void cls_VideoFile_handler::Refresh_frame(int16_t /*index*/, Draw_Box& p_box) {
  Trapped("Refresh_frame of Class Module cls_AVI_handler", [&] {
    if (m_Overlay_Mode <= 0) {
      if (m_Frame_In_Store > 0 && Decode_Store()) Paint(m_DV_Frame_Surface, p_box);
    } else if (m_Overlay_Surfaces[1]) {
      Paint(*m_Overlay_Surfaces[1], p_box);
    }
  });
}

void cls_VideoFile_handler::Restore_target(int32_t frame) {
  if (!m_Overlay_Ready) Size_Overlay(m_Width, m_Height);
  Read_Frame(frame, 1);
  Draw_Store_Into(*m_Overlay_Surfaces[1]);
}

void cls_VideoFile_handler::Store_frame(int32_t& frame, const std::string& name) {
  if (!m_Overlay_Ready) Size_Overlay(m_Width, m_Height);
  if (frame == 0) frame = 1;
  Read_Frame(frame, 1);
  if (name == "source") {
    Draw_Store_Into(*m_Overlay_Surfaces[0]);
  } else if (name == "target") {
    Draw_Store_Into(*m_Overlay_Surfaces[1]);
  }
}

void cls_VideoFile_handler::Read_ff() {
  cDIBSection* first = m_Overlay_Surfaces[2].get();
  if (!first || !first->DIBSectionBitsPtr()) return;
  Read_Frame(1, 1);
  Draw_Store_Into(*first);
}

void cls_VideoFile_handler::Reset_Overlay(Draw_Box& p_box) {
  if (m_Overlay_Mode == 0 || !m_Overlay_Ready) return;
  Draw_Store_Into(*m_Overlay_Surfaces[m_Overlay_Mode == 4 ? 2 : 1]);
  Paint(*m_Overlay_Surfaces[1], p_box);
}

void cls_VideoFile_handler::Store_OL_Source() {
  if (!m_Overlay_Ready) {
    Trace("Store_OL_source create DIB:s");
    Size_Overlay(m_Width, m_Height);
  }
  Trace("Store_OL_source deinterlaceFrame2");
  cDIBSection& first = *m_Overlay_Surfaces[2];
  if (is_DV()) {
    const cDIBSection& frame = obj_DIB_Deint_source[0];
    if (first.Width() != frame.Width() || first.Height() != frame.Height()) {
      first.Create(frame.Width(), frame.Height());
    }
    deinterlaceFrame2(frame.DIBSectionBitsPtr(), first.DIBSectionBitsPtr(), Size16(first.Width()),
                      Size16(first.Height()), static_cast<int16_t>(m_Field_In_Frame));
  } else {
    first.Create(m_Width, m_Height);
    Blit_Frame(first, m_Width, m_Height);
  }
}

}  // namespace zv
