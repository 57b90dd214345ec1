#pragma once
// A test recording opened as the program's recording (g_Video_File), with the image kernels
// bound from the build, closed again when the test ends. Error reports are collected instead of
// shown.

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/support/temp_folder.h"

namespace zv::test {

struct Reported_Error {
  int32_t number = 0;
  std::string procedure;
};

class Viewer_Recording {
 public:
  Viewer_Recording() {
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    was_compiled_ = g_Compiled;
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string&, int32_t number, int32_t,
                                 const std::string& procedure, const std::string&) {
      reports.push_back({number, procedure});
    });
    Create_Video_File_Handler("obj_QV3_Player");
  }
  ~Viewer_Recording() {
    if (g_Video_File) g_Video_File->Close_File();
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
    Reset_Kernels_Binding();
  }
  Viewer_Recording(const Viewer_Recording&) = delete;
  Viewer_Recording& operator=(const Viewer_Recording&) = delete;

  // Writes the recording into the test's folder and opens it.
  std::string Open(const Recording_Builder& rec, const std::string& name = "heat.qv3") {
    const std::string path = folder / name;
    rec.Write(path);
    g_Video_File->File_name(path);
    g_Video_File->Open_RGB_File();
    return path;
  }

  Temp_Folder folder;
  std::vector<Reported_Error> reports;

 private:
  bool was_compiled_ = false;
};

// A small recording of `frames` raw frames, every one the same picture.
inline Recording_Plan Small_Plan(int frames, int width = 64, int height = 48) {
  Recording_Plan plan;
  plan.width = width;
  plan.height = height;
  plan.frames = frames;
  plan.jpeg = false;
  return plan;
}

}  // namespace zv::test
