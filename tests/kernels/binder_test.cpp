// The program's binder: kernels found by name in the folder it is pointed at, and a missing or
// broken library or entry reported as a run-time error by the caller's trap, after which the
// caller goes on.
#include "kernels/binder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/dynlib.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

struct Report {
  std::string desc;
  int32_t num;
  int32_t line;
  std::string proc;
};

class KernelsBinder : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_compiled_ = g_Compiled;
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string& d, int32_t n, int32_t l, const std::string& p,
                                 const std::string&) {
      reports_.push_back({d, n, l, p});
    });
    folder_ = fs::temp_directory_path() /
              ("zv-kernels-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override {
    Reset_Kernels_Binding();
    Set_Error_Report_Sink({});
    g_Compiled = saved_compiled_;
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::vector<Report> reports_;
  fs::path folder_;
  bool saved_compiled_ = false;
};

const fs::path kBuilt_Library = ZV_PELK_LIBRARY;
const fs::path kStub_Folder = ZV_PELK_STUB_FOLDER;

int g_Call_Line = 0;

// A drawing procedure of the program's kind: the kernel call sits in its trap, and the line
// after the trap shows whether the procedure went on.
void Draw_Test_Field(const uint8_t* src, uint8_t* dst, bool& went_on) {
  Trapped("Draw_Test_Field of Module Module_test", [&] {
    g_Call_Line = __LINE__ + 1;
    deinterlaceFrame2(src, dst, 2, 2, 1);
  });
  went_on = true;
}

TEST_F(KernelsBinder, MissingLibraryIsReportedAndTheCallerGoesOn) {
  Set_Kernels_Search(folder_, false);
  const std::vector<uint8_t> src(12, 9);
  std::vector<uint8_t> dst(12, 0);
  bool went_on = false;
  Draw_Test_Field(src.data(), dst.data(), went_on);
  EXPECT_TRUE(went_on);
  EXPECT_EQ(dst, std::vector<uint8_t>(12, 0));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].num, 48);
  EXPECT_EQ(reports_[0].desc, "Error in loading DLL: libPelkGraphics.so");
  EXPECT_EQ(reports_[0].proc, "Draw_Test_Field of Module Module_test");
  EXPECT_EQ(reports_[0].line, g_Call_Line);

  // Each call tries again, and each failure is reported again.
  Draw_Test_Field(src.data(), dst.data(), went_on);
  EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(KernelsBinder, ALibraryFileThatDoesNotLoadIsAnErrorOfItsOwn) {
  std::ofstream(folder_ / Kernels_Library_File) << "not a shared library\n";
  // The system's search is not tried in its place.
  Set_Kernels_Search(folder_, true);
  VbError error(0);
  EXPECT_FALSE(Caught([] { CPU_Speed(); }, &error));
  EXPECT_EQ(error.number(), 48);
  EXPECT_EQ(error.description(),
            "Error in loading DLL: " + (folder_ / Kernels_Library_File).string());
}

TEST_F(KernelsBinder, MissingEntryIsReportedWhileOtherEntriesWork) {
  Set_Kernels_Search(kStub_Folder, false);
  uint8_t pixel[3] = {};
  EXPECT_EQ(deinterlaceFrame2(pixel, pixel, 1, 1, 1), 7);
  VbError error(0);
  EXPECT_FALSE(Caught([&] { Rotate90(pixel, pixel, 1, 1, 0); }, &error));
  EXPECT_EQ(error.number(), 453);
  EXPECT_EQ(error.description(), "Specified DLL function not found: Rotate90");
  // The entry that was found stays bound.
  EXPECT_EQ(deinterlaceFrame2(pixel, pixel, 1, 1, 1), 7);
}

TEST_F(KernelsBinder, KernelsRunThroughTheBinder) {
  Set_Kernels_Search(kBuilt_Library.parent_path(), false);
  // Two rows of two pixels: field 1 doubles row 0.
  const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<uint8_t> dst(12, 0);
  EXPECT_EQ(deinterlaceFrame2(src.data(), dst.data(), 2, 2, 1), 1);
  EXPECT_EQ(dst, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}));

  // 1 x 2 picture (rows of 4 bytes) turned into 2 x 1 (one row of 8 bytes, 6 of them pixels).
  const std::vector<uint8_t> column = {1, 2, 3, 0, 4, 5, 6, 0};
  std::vector<uint8_t> row(8, 0xEE);
  EXPECT_EQ(Rotate90(column.data(), row.data(), 1, 2, 0), 1);
  EXPECT_EQ(row, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3, 0xEE, 0xEE}));

  EXPECT_EQ(BlendVersion(), "Release Jun 17 2007");
  EXPECT_EQ(BlendVersion(), "Release Jun 17 2007");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(KernelsBinder, TheNextCallFindsALibraryThatArrivedLater) {
  Set_Kernels_Search(folder_, false);
  uint8_t pixel[4] = {1, 2, 3, 0};
  EXPECT_FALSE(Caught([&] { FlipImageRGB24(pixel, 1, 1); }));
  fs::copy_file(kBuilt_Library, folder_ / Kernels_Library_File);
  EXPECT_TRUE(Caught([&] { FlipImageRGB24(pixel, 1, 1); }));
}

// With nothing set, the program's own folder comes first. A stand-in put beside the test
// program for the length of this test shows which copy was taken.
TEST_F(KernelsBinder, TheProgramsOwnFolderIsSearchedFirst) {
  const fs::path beside = Program_Folder() / Kernels_Library_File;
  ASSERT_FALSE(fs::exists(beside)) << "left over from an earlier run: " << beside;
  fs::copy_file(kStub_Folder / Kernels_Library_File, beside);
  Reset_Kernels_Binding();
  uint8_t pixel[3] = {};
  int16_t result = 0;
  const bool bound = Caught([&] { result = deinterlaceFrame2(pixel, pixel, 1, 1, 1); });
  Reset_Kernels_Binding();
  fs::remove(beside);
  EXPECT_TRUE(bound);
  EXPECT_EQ(result, 7);
}

}  // namespace
}  // namespace zv
