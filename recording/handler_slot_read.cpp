// cls_VideoFile_handler: reading one frame slot of the open .qv3 recording.
#include <cmath>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/globals.h"
#include "core/trace.h"
#include "platform/vb_convert.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {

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

}  // namespace

void cls_VideoFile_handler::Read_RGB_sample(int16_t FNum, bool DeComp) {
  Trace("*Read_RGB_sample begin , FNum = ", FNum);
  if (FNum == m_Last_Sample_Num) return;
  const std::string extra = " my_fnum= " + std::to_string(FNum);
  Trapped(
      "Read_RGB_sample of Class Module Class_RGB_file_handler",
      [&] {
        Failure_Flag flag;
        int16_t n = FNum;
        if (n == 0) {
          Log_Event("!!! FNum 0->1 File: " + m_File_Name);
          n = 1;
        }
        g_Sample_Read_Error = false;
        const int32_t position = RGB_video_adress(n);
        // A slot outside the recording's frames, or cut short by the end of the file, is read
        // as nothing: the frame shows as corrupt, and the next good slot reads normally.
        m_Sample_Complete = false;
        if (n >= 1 && n <= m_Num_RGB_Frames && m_Fd >= 0) {
          m_Sample_Complete =
              Read_RGB_Sample_Record(m_Fd, position, m_Sample_Size, m_Sample) == Slot_Read::OK;
        }
        if (!m_Sample_Complete) m_Sample = RGB_Sample{};
        m_Last_Sample_Num = n;
        m_Current_Frame = n;
        m_Frame_Stamp = CLng(std::nearbyint(m_Sample.Capture_Mill / 40.0) * 40.0 - 10.0);
        flag.done();
        // Decoding into the frame surface comes with the field drawing; until then a slot is
        // read and kept only.
        (void)DeComp;
        Trace("*Read_RGB_sample end , FNum = ", FNum);
      },
      extra);
}

void cls_VideoFile_handler::Read_All_RGB_Frames() {
  for (int32_t n = 1; n <= m_Num_RGB_Frames; ++n) Read_RGB_sample(static_cast<int16_t>(n), true);
}

}  // namespace zv
