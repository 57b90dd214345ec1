// cls_VideoFile_handler: conversions between a time or a share of the recording and a frame or
// field number, the time of the picture drawn last, and reading a file ahead (into the system's
// cache, or whole into memory for the legacy frame reader).
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/error_trap.h"
#include "core/trace.h"
#include "platform/clock.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {

constexpr size_t Preread_Chunk = 1048576;

// A product of the original's 16-bit and 32-bit integers, which overflowed in 32 bits.
int32_t Product_32(int32_t a, int32_t b) {
  const int64_t p = int64_t{a} * b;
  if (p < INT32_MIN || p > INT32_MAX) Raise(vberr::Overflow);
  return static_cast<int32_t>(p);
}

// The hourglass while the whole file is read, put back however the read ends.
class Wait_Cursor {
 public:
  Wait_Cursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~Wait_Cursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  Wait_Cursor(const Wait_Cursor&) = delete;
  Wait_Cursor& operator=(const Wait_Cursor&) = delete;

 private:
  bool shown_;
};

// Reads up to size bytes at offset; fewer only at the end of the file.
size_t Read_At(int fd, uint8_t* into, size_t size, int64_t offset) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

}  // namespace

int32_t cls_VideoFile_handler::Synch_time(float time) {
  return Trapped("Synch_time of Class Module cls_AVI_handler", [&]() -> int32_t {
    if (m_Frame_Mode) {
      m_Synch_Frame = CLng(Vb_Divide(time, m_Mill_Per_Frame));
      return m_Synch_Frame;
    }
    m_Synch_Field = CLng(Vb_Divide(time, m_Mill_Per_Field) + 1);
    if (m_Legacy_Start_Field > 0) {
      m_Synch_Field = CLng(static_cast<double>(m_Synch_Field) + m_Legacy_Start_Field - 1);
    }
    return m_Synch_Field;
  });
}

std::optional<int32_t> cls_VideoFile_handler::Synch_percentage(int16_t percent) {
  return Trapped("Synch_percentage of Class Module cls_AVI_handler",
                 [&]() -> std::optional<int32_t> {
                   if (m_Frame_Mode) {
                     m_Synch_Frame = CLng(Product_32(percent, Num_Frames()) / 100.0);
                     return m_Synch_Frame;
                   }
                   m_Synch_Field = CLng(Product_32(percent, Num_fields()) / 100.0);
                   return m_Synch_Field;
                 });
}

int16_t cls_VideoFile_handler::Synch_model(int16_t model_Frame) {
  int16_t n = CInt(static_cast<double>(m_Video_Offset) + model_Frame);
  if (n < 1) n = 1;
  if (n > Num_Frames()) n = static_cast<int16_t>(Num_Frames());
  return n;
}

int32_t cls_VideoFile_handler::Effective_time() const {
  return CLng(static_cast<double>(m_Elapsed_Time));
}

std::string cls_VideoFile_handler::Formatted_Time() const {
  // "#0.00" of the time in seconds: hundredths, halves rounded away from zero as the format
  // pattern rounds, at least one digit before the user's decimal separator.
  const int64_t mill = Effective_time();
  const int64_t hundredths = (std::llabs(mill) + 5) / 10;
  const std::string fraction = std::to_string(100 + hundredths % 100).substr(1);
  std::string text =
      std::to_string(hundredths / 100) + QLocale().decimalPoint().toStdString() + fraction;
  if (mill < 0 && hundredths > 0) text.insert(0, "-");
  return text;
}

void cls_VideoFile_handler::Read_File_to_Memory() {
  const int32_t length = File_size();
  Wait_Cursor hourglass;
  m_File_Bytes.assign(static_cast<size_t>(std::max(length, 0)), 0);
  if (On_Read_To_Memory_Start) On_Read_To_Memory_Start();
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  // A file that shrank since its length was taken leaves zeros at the end, as a read past the
  // end of the file did.
  Read_At(m_Fd, m_File_Bytes.data(), m_File_Bytes.size(), 0);
  m_File_In_Memory = true;
  if (On_Read_To_Memory_End) On_Read_To_Memory_End();
}

void cls_VideoFile_handler::Preread_File() {
  if (!File_open()) return;
  const int32_t started = Get_Time_Mill();
  // The read stops at the end of the file; the percentage is of the length at the start.
  Caught([&] {
    struct stat st {};
    if (::fstat(m_Fd, &st) != 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
    const double size = static_cast<double>(st.st_size);
    std::vector<uint8_t> buffer(Preread_Chunk);
    int64_t count = 0;
    for (;;) {
      const size_t got = Read_At(m_Fd, buffer.data(), buffer.size(), count);
      if (got == 0) break;
      count += static_cast<int64_t>(got);
      int16_t percent = CInt(static_cast<double>(count) * 100.0 / size);
      if (On_Preread_Progress) On_Preread_Progress(percent);
      if (got < buffer.size()) break;
    }
  });
  int16_t done = -1;
  if (On_Preread_Progress) On_Preread_Progress(done);
  Trace("*Preread_File end, ms = ", Get_Time_Mill() - started);
}

}  // namespace zv
