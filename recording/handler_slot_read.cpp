// cls_VideoFile_handler: reading one frame slot of the open .qv3 recording, decoding it into
// the frame surface, and the capture fields of the slot read last.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <cmath>
#include <cstring>
#include <exception>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"

namespace zv {

namespace {

// The blue the corrupt-frame picture is filled with (blue 255, green 0, red 0).
constexpr int32_t Corrupt_Frame_Colour = 16711680;

// Sets the read-failure flag when the read ends by an error, reported here or not.
class Failure_Flag {
 public:
  Failure_Flag() : errors_(std::uncaught_exceptions()) {}
  ~Failure_Flag() {
    if (std::uncaught_exceptions() > errors_ || !done_) g_Sample_Read_Error = true;
  }
  void done() { done_ = true; }

 private:
  int errors_;
  bool done_ = false;
};

// The slot record emptied of the last slot's facts; its area keeps its memory for the next
// slot.
void Clear_Sample(RGB_Sample& sample) {
  std::vector<uint8_t> area = std::move(sample.Area);
  sample = RGB_Sample{};
  area.clear();
  sample.Area = std::move(area);
}

}  // namespace

void Paint_Corrupt_Frame(cDIBSection& frame) {
  frame.Fill_with_RGB(Corrupt_Frame_Colour);
  Surface_DC* dc = frame.hDC();
  if (!dc) return;
  QPainter& painter = dc->Painter();
  painter.save();
  // A font asked for by a cell height of 64: Arial's em is 2048 of its 2318 units of cell.
  QFont font("Arial");
  font.setPixelSize(57);
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(font);
  painter.setPen(QColor(255, 0, 0));
  // The device context's own background: white behind the text, as it was never changed.
  painter.setBackgroundMode(Qt::OpaqueMode);
  painter.setBackground(QColor(255, 255, 255));
  painter.drawText(QRect(10, 100, 490, 300), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Corrupted video\n in this frame!"));
  painter.restore();
}

void cls_VideoFile_handler::Read_RGB_sample(int16_t FNum, bool DeComp) {
  Trace("*Read_RGB_sample begin , FNum = ", FNum);
  // The first read after an open (the open sets the slot read last to none): the messages of
  // the per-field path may show once again, for this recording.
  if (m_Last_Sample_Num == 0) m_Messages_Shown = 0;
  // The slot read last is not read again, and decoded again only when it was read without
  // decoding. After a failed read every read is a real one, so the flag comes right again.
  const bool same_slot =
      FNum == m_Last_Sample_Num && m_Last_Sample_Num != 0 && !g_Sample_Read_Error;
  if (same_slot && (!DeComp || m_Sample_Decoded)) return;

  int32_t position = 0;
  // The extra text (the slot, its position and the whole properties text) is built only when
  // there is an error to report: the read runs for every field shown.
  Trapped_With_Extra(
      "Read_RGB_sample of Class Module Class_RGB_file_handler",
      [&] {
        Failure_Flag flag;
        g_Sample_Read_Error = false;
        if (!same_slot) {
          int16_t n = FNum;
          if (n == 0) {
            Log_Event("!!! FNum 0->1 File: " + m_File_Name);
            n = 1;
          }
          position = RGB_video_adress(n);
          m_Sample_Decoded = false;
          // A slot outside the recording's frames, cut short by the end of the file, or with a
          // damaged area descriptor, gives no picture: the frame shows as corrupt, and the next
          // good slot reads normally.
          m_Sample_Complete = false;
          m_Sample_Area_Read = false;
          Slot_Read read = Slot_Read::Beyond_End;
          if (n >= 1 && n <= m_Num_RGB_Frames && m_Fd >= 0) {
            // The file's size is asked again only for a slot beyond the size known (a file
            // growing while it is read): a pass over every slot's capture fields then costs one
            // small read per slot.
            const int64_t slot_end = int64_t{position} - 1 + m_Sample_Size;
            if (slot_end > m_Slot_File_End) {
              m_Slot_File_End = File_Length(m_Fd);
              Count_Whole_Frames(m_Slot_File_End);
            }
            read = Read_RGB_Sample_Head(m_Fd, position, m_Sample_Size, m_Slot_File_End, m_Sample);
            m_Sample_Complete = read == Slot_Read::OK;
          }
          m_Sample_Past_End = read == Slot_Read::Beyond_End;
          // A damaged area descriptor keeps the capture fields of the fixed part: the frame's
          // time is still known.
          if (read == Slot_Read::Beyond_End) Clear_Sample(m_Sample);
          m_Last_Sample_Num = n;
          m_Current_Frame = n;
          m_Frame_Stamp = CLng(std::nearbyint(m_Sample.Capture_Mill / 40.0) * 40.0 - 10.0);
        }
        if (DeComp) {
          // The picture's bytes are read only when the picture is wanted.
          if (m_Sample_Complete && !m_Sample_Area_Read) {
            m_Sample_Complete =
                Read_RGB_Sample_Area(m_Fd, RGB_video_adress(m_Last_Sample_Num), m_Sample);
            m_Sample_Area_Read = true;
          }
          Decode_Sample(FNum);
        }
        flag.done();
        Trace("*Read_RGB_sample end , FNum = ", FNum);
      },
      [&] {
        std::string extra = " my_fnum= " + std::to_string(FNum) + "\r\n" +
                            " My_Video_adress = " + std::to_string(position);
        Caught([&] { extra += QV3_Properties(); });
        return extra;
      });
}

void cls_VideoFile_handler::Corrupt_Frame_Read_Last() {
  cDIBSection& frame = obj_DIB_Deint_source[0];
  Paint_Corrupt_Frame(frame);
  m_Frame_Bits = frame.DIBSectionBitsPtr();
  // The slot counts as decoded: its fields are shown again from this picture, not decoded anew.
  m_Sample_Decoded = true;
}

void cls_VideoFile_handler::Read_All_RGB_Frames() {
  for (int32_t n = 1; n <= m_Num_RGB_Frames; ++n) Read_RGB_sample(static_cast<int16_t>(n), true);
}

void cls_VideoFile_handler::Decode_Sample(int16_t FNum) {
  cDIBSection& frame = obj_DIB_Deint_source[0];
  const bool jpeg = m_RGB_Fourcc == "IJL" || m_RGB_Fourcc == "JPEG";
  // A slot past the end of the file holds no stream that failed to read: the operator was told
  // at the opening where the recording ends, and its frames show as corrupt without a word.
  if (m_Sample_Past_End) {
    Paint_Corrupt_Frame(frame);
  } else if (!(jpeg ? Decode_JPEG_Sample(frame) : Copy_Raw_Sample(frame))) {
    Trace("*bres = false, Read_RGB_sample, FNum = ", FNum);
    Paint_Corrupt_Frame(frame);
  }
  m_Frame_Bits = frame.DIBSectionBitsPtr();
  m_Sample_Decoded = true;
}

bool cls_VideoFile_handler::Decode_JPEG_Sample(cDIBSection& frame) {
  const int32_t length = m_Sample.JPEG_Size;
  // A byte count outside the slot's area is a damaged slot: the decoder never reads past the
  // area for it.
  if (!m_Sample_Complete || length < 1 || static_cast<size_t>(length) > m_Sample.Area.size()) {
    Show_Once(Msg_Read_JPG, "Failed to read JPG", vbExclamation);
    return false;
  }
  // A frame may come at another size than the header's (the field drawing follows it), but
  // not at a far larger one: a damaged frame header claiming 8192 x 8192 would otherwise grow
  // every surface to hundreds of megabytes and take seconds per field.
  const int32_t max_width = m_RGB_X > 0 ? 2 * static_cast<int32_t>(m_RGB_X) : Max_Decoded_Side;
  const int32_t max_height = m_RGB_Y > 0 ? 2 * static_cast<int32_t>(m_RGB_Y) : Max_Decoded_Side;
  switch (
      m_Decoder.Load_JPG_From_Buffer(frame, m_Sample.Area.data(), length, max_width, max_height)) {
    case Jpeg_Decode::OK:
      return true;
    case Jpeg_Decode::Library_Failed:
      Show_Once(Msg_Library,
                std::string("Failed to initialise the IJL library: ") + m_Decoder.Last_Error(),
                vbExclamation);
      return false;
    case Jpeg_Decode::Stream_Unreadable:
      Show_Once(Msg_Read_JPG, "Failed to read JPG", vbExclamation);
      return false;
    case Jpeg_Decode::Surface_Failed:
    case Jpeg_Decode::Decode_Failed:
      break;
  }
  return false;
}

bool cls_VideoFile_handler::Copy_Raw_Sample(cDIBSection& frame) {
  // Raw pixels are the header's frame size in the surface's own layout; they are copied into
  // the frame surface, so that the whole-frame drawing shows them as it shows a decoded JPEG.
  if (frame.Width() != m_RGB_X || frame.Height() != m_RGB_Y || !frame.DIBSectionBitsPtr()) {
    if (!frame.Create(m_RGB_X, m_RGB_Y)) return false;
  }
  const auto bytes = static_cast<size_t>(frame.SizeImage());
  if (!m_Sample_Complete || m_Sample.Area.size() < bytes) return false;
  std::memcpy(frame.DIBSectionBitsPtr(), m_Sample.Area.data(), bytes);
  return true;
}

void cls_VideoFile_handler::Show_Once(Frame_Message which, const std::string& prompt, int buttons) {
  if (m_Messages_Shown & which) return;
  m_Messages_Shown |= which;
  MsgBox(prompt, buttons);
}

// ---- Capture fields and time stamps of the slot read last.

int16_t cls_VideoFile_handler::QV3_Capture_Delta() const {
  return CInt(static_cast<double>(m_Sample.Capture_Delta));
}

int32_t cls_VideoFile_handler::QV3_Capture_Delta_Mill() const { return m_Sample.Capture_Delta; }

int16_t cls_VideoFile_handler::QV3_Compression_Quality() const {
  return CInt(static_cast<double>(m_Sample.JPEG_Quality));
}

int16_t cls_VideoFile_handler::QV3_Displayed_Field() const {
  return CInt(static_cast<double>(m_Field_In_Frame));
}

int32_t cls_VideoFile_handler::RGB_startmill() { return Header().Start_PC_mill(1); }

int32_t cls_VideoFile_handler::RGB_TimeStamp() {
  const double second_field = m_Field_In_Frame == 2 ? 20.0 : 0.0;
  return CLng(static_cast<double>(m_Frame_Stamp) - RGB_startmill() + second_field);
}

int32_t cls_VideoFile_handler::Old_HeatStart() const {
  int32_t start = 0;
  std::memcpy(&start, DV_Extra_Data.data() + 28, sizeof start);
  return start;
}

int32_t cls_VideoFile_handler::Multi_TimeStamp(int16_t /*heat*/) const {
  int16_t compensation = 0;
  std::memcpy(&compensation, DV_Extra_Data.data() + 172, sizeof compensation);
  double stamp = static_cast<double>(m_Frame_Stamp) - Old_HeatStart();
  if (m_Field_In_Frame == 2) stamp += 20;
  if (compensation < 500) stamp -= compensation;
  return CLng(stamp);
}

void cls_VideoFile_handler::RGB_Sample_Size(int32_t size) { Header().RGB_Sample_Size(size); }

}  // namespace zv
