// cls_VideoFile_handler: the timing probes of the imaging path for one PAL DV frame. The DV
// sample frame they decode is made here by the DV encoder, once per program.
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "kernels/binder.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "recording/avi_info.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"

namespace zv {

namespace {

constexpr int32_t Bench_Width = 720;
constexpr int32_t Bench_Height = 576;
// The run-time error of a resource that cannot be found.
constexpr int32_t Resource_Not_Found = 326;

// Colour bars (white, yellow, cyan, green, magenta, red, blue, black; 90 columns each) over the
// top two thirds, a grey ramp from black on the left to white on the right below them.
std::vector<uint8_t> Sample_Picture() {
  static constexpr uint8_t bars[8][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0},
                                         {0, 255, 0},     {255, 0, 255}, {0, 0, 255},
                                         {255, 0, 0},     {0, 0, 0}};  // blue, green, red
  const int32_t stride = 3 * Bench_Width;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * Bench_Height);
  for (int32_t y = 0; y < Bench_Height; ++y) {
    // Rows from the top; the surface layout keeps the top row last.
    uint8_t* row = pixels.data() + static_cast<ptrdiff_t>(Bench_Height - 1 - y) * stride;
    for (int32_t x = 0; x < Bench_Width; ++x) {
      uint8_t* p = row + 3 * x;
      if (y < Bench_Height * 2 / 3) {
        std::memcpy(p, bars[x / 90], 3);
      } else {
        std::memset(p, x * 255 / (Bench_Width - 1), 3);
      }
    }
  }
  return pixels;
}

// The DV sample frame, made on first use and kept for the program's life. A build whose
// decoding library has no DV encoder has no sample: the missing-resource error.
const std::vector<uint8_t>& Sample_Frame() {
  static const std::vector<uint8_t> frame = [] {
    const std::vector<uint8_t> pixels = Sample_Picture();
    return DV_Encode_Frame(Bgr_Picture{pixels.data(), Bench_Width, Bench_Height, 3 * Bench_Width});
  }();
  if (frame.size() != static_cast<size_t>(DV_PAL_Frame_Size)) {
    Raise(Resource_Not_Found, "Resource with identifier '102' not found");
  }
  return frame;
}

void Size_Surface(cDIBSection& surface, int32_t width, int32_t height) {
  if (surface.Width() != width || surface.Height() != height || !surface.DIBSectionBitsPtr()) {
    surface.Create(width, height);
  }
}

// A decimal number as the program writes one into a text: no exponent, no trailing zeros.
std::string Decimal_Text(double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return std::string(digits, end.ptr);
}

}  // namespace

void cls_VideoFile_handler::Bench_Forget_Drawn() {
  m_Last_Decoded = {0, 0, 0};
  m_Last_Field = 0;
  m_Sample_Decoded = false;
}

void cls_VideoFile_handler::Bench_Prepare() {
  Bench_Forget_Drawn();
  Size_Surface(obj_DIB_Deint_source[0], Bench_Width, Bench_Height);
  m_Bench_Sample = Sample_Frame();
  m_Bench_Sample_Addr = m_Bench_Sample.data();
  Size_Surface(obj_DIB_Deint_target[0], Bench_Width, Bench_Height);
  Size_Surface(obj_DIB_Rotate_Target, Bench_Height, Bench_Width);
}

void cls_VideoFile_handler::Benchmark_Decomp_Once() {
  DV_Decompress_Record& record = m_DV_Decompress;
  if (!record.Prepared) {
    Bitmap_Info_Header& format = record.Format;
    format = Bitmap_Info_Header{};
    format.biSize = 40;
    format.biWidth = Bench_Width;
    format.biHeight = Bench_Height;
    format.biPlanes = 1;
    format.biBitCount = 24;
    format.biCompression = clsAVIInfo::FourCCToLong(g_DV_FourCC);
    format.biSizeImage = 144000;
    record.Sample = Sample_Frame();
    record.Sample_Addr = record.Sample.data();
    Size_Surface(obj_DIB_Deint_source[0], Bench_Width, Bench_Height);
    Size_Surface(obj_DIB_Deint_target[0], Bench_Width, Bench_Height);
    Size_Surface(obj_DIB_Rotate_Target, Bench_Height, Bench_Width);
    record.Prepared = true;
  }
  Bench_Forget_Drawn();
  m_Draw_Result =
      m_DV_Decoder.Decode(record.Sample_Addr, record.Sample.size(), obj_DIB_Deint_source[0]) ? 1
                                                                                             : 0;
}

void cls_VideoFile_handler::Benchmark_Deint_Once() {
  const cDIBSection& source = obj_DIB_Deint_source[0];
  cDIBSection& target = obj_DIB_Deint_target[0];
  // The kernel reads and writes whole rows of the target's size: both surfaces must have it.
  if (!source.DIBSectionBitsPtr() || !target.DIBSectionBitsPtr() ||
      source.SizeImage() != target.SizeImage() || target.BytesPerScanLine() != 3 * target.Width()) {
    Raise(vberr::Invalid_Procedure_Call, "The benchmark surfaces are not prepared");
  }
  Bench_Forget_Drawn();
  deinterlaceFrame2(source.DIBSectionBitsPtr(), target.DIBSectionBitsPtr(),
                    static_cast<int16_t>(target.Width()), static_cast<int16_t>(target.Height()),
                    static_cast<int16_t>(m_Field_In_Frame));
}

void cls_VideoFile_handler::Benchmark_Rotate_Once() {
  const cDIBSection& source = obj_DIB_Deint_target[0];
  cDIBSection& target = obj_DIB_Rotate_Target;
  if (source.Width() != Bench_Width || source.Height() != Bench_Height ||
      target.Width() != Bench_Height || target.Height() != Bench_Width ||
      !source.DIBSectionBitsPtr() || !target.DIBSectionBitsPtr()) {
    Raise(vberr::Invalid_Procedure_Call, "The benchmark surfaces are not prepared");
  }
  Rotate90(source.DIBSectionBitsPtr(), target.DIBSectionBitsPtr(), Bench_Width, Bench_Height, 0);
}

void cls_VideoFile_handler::benchmark_getfile() {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  // File position 2880000 (the first byte is position 1): the 21st PAL DV frame.
  constexpr int64_t offset = 2880000 - 1;
  std::vector<uint8_t> buffer(144000);
  const int32_t t0 = Get_Time_Mill();
  for (int i = 0; i < 20; ++i) Pread_Full(m_Fd, buffer.data(), buffer.size(), offset);
  const int32_t t1 = Get_Time_Mill();
  MsgBox("Get time = " + Decimal_Text((static_cast<double>(t1) - t0) / 20));
}

}  // namespace zv
