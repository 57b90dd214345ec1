#pragma once
// A video file handler over recordings a test writes into a scratch folder: errors trapped and
// kept for the test to read, dialogs answered by script, the picture kernels found in the build.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernels/binder.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"

namespace zv::test {

class Handler_Files_Test : public ::testing::Test {
 protected:
  Handler_Files_Test() { Set_Kernels_Search(ZV_KERNELS_FOLDER, false); }
  ~Handler_Files_Test() override { Reset_Kernels_Binding(); }
  void TearDown() override { handler_.Close_File(); }

  // For fixtures whose every test must end without a report: names the first one.
  void Expect_No_Reports() const {
    EXPECT_TRUE(reports_.empty()) << (reports_.empty() ? std::string()
                                                       : reports_[0].procedure + ": " +
                                                             std::to_string(reports_[0].number) +
                                                             " " + reports_[0].description);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ / name;
    Write_Bytes(path, bytes);
    return path;
  }
  bool Open_AVI(const std::string& path) {
    handler_.File_name(path);
    return handler_.Open_AVI_File();
  }
  // The frame in store, as long as the handler says it is.
  std::vector<uint8_t> Stored() const {
    const uint8_t* d = handler_.Frame_Data();
    return d ? std::vector<uint8_t>(d, d + handler_.Frame_Data_Length()) : std::vector<uint8_t>{};
  }

  Trapped_Reports trapped_;
  std::vector<Error_Report>& reports_ = trapped_.reports;
  Scratch_Folder dir_;
  Scripted_Dialogs dialogs_;
  cls_VideoFile_handler handler_;
};

}  // namespace zv::test
