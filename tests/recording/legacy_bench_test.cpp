// The handler's timing probes: the DV sample frame made at start decodes into the frame surface,
// is line-doubled with the field on display and turned; the file read probe reports its mean.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "kernels/binder.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

const test::Rgb Frame_Colours[] = {{230, 30, 30}, {30, 200, 30}};

class Legacy_Bench : public ::testing::Test {
 protected:
  void SetUp() override { Set_Kernels_Search(ZV_KERNELS_FOLDER, false); }
  void TearDown() override {
    handler_.Close_File();
    Reset_Kernels_Binding();
    EXPECT_TRUE(trapped_.reports.empty())
        << (trapped_.reports.empty() ? "" : trapped_.reports[0].description);
  }

  // A raw DV recording of `frames` frames, the first two red and green, opened.
  void Open_DV(int frames) {
    std::vector<uint8_t> bytes;
    for (int k = 0; k < frames; ++k) {
      const auto f = test::Encode_DV_Frame([&](int, int) { return Frame_Colours[k % 2]; });
      ASSERT_EQ(f.size(), 144000u);
      bytes.insert(bytes.end(), f.begin(), f.end());
    }
    const std::string path = dir_ / "heat.dv";
    test::Write_Bytes(path, bytes);
    ASSERT_TRUE(handler_.Open_File(path));
  }

  // The colour at (x, y) of the picture, y from the top, in a surface kept bottom-up.
  static void Expect_At(const cDIBSection& s, int x, int y, int r, int g, int b) {
    SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
    const uint8_t* p = s.DIBSectionBitsPtr() +
                       static_cast<size_t>(s.Height() - 1 - y) * s.BytesPerScanLine() + 3 * x;
    EXPECT_NEAR(p[0], b, 24);
    EXPECT_NEAR(p[1], g, 24);
    EXPECT_NEAR(p[2], r, 24);
  }

  test::Trapped_Reports trapped_;
  test::Scratch_Folder dir_;
  Scripted_Dialogs dialogs_;
  cls_VideoFile_handler handler_;
  Image_Box box_{360, 288};
};

TEST_F(Legacy_Bench, SampleFrameDecodesIntoTheFrameSurface) {
  handler_.Bench_Prepare();
  ASSERT_EQ(handler_.Bench_Sample().size(), 144000u);
  EXPECT_EQ(handler_.Bench_Sample_Addr(), handler_.Bench_Sample().data());
  EXPECT_FALSE(handler_.DV_Decompress().Prepared);
  struct Size {
    const cDIBSection& surface;
    int width, height;
  };
  for (const Size& s : {Size{handler_.obj_DIB_Deint_source[0], 720, 576},
                        Size{handler_.obj_DIB_Deint_target[0], 720, 576},
                        Size{handler_.obj_DIB_Rotate_Target, 576, 720}}) {
    EXPECT_EQ(s.surface.Width(), s.width);
    EXPECT_EQ(s.surface.Height(), s.height);
  }

  const std::string codec = g_DV_FourCC;
  g_DV_FourCC = "dvsd";
  handler_.Benchmark_Decomp_Once();
  g_DV_FourCC = codec;
  const auto& record = handler_.DV_Decompress();
  ASSERT_TRUE(record.Prepared);
  EXPECT_EQ(record.Sample, handler_.Bench_Sample());
  EXPECT_EQ(record.Format.biWidth, 720);
  EXPECT_EQ(record.Format.biHeight, 576);
  EXPECT_EQ(record.Format.biBitCount, 24);
  EXPECT_EQ(record.Format.biSizeImage, 144000);
  EXPECT_EQ(record.Format.biCompression, 'd' | 'v' << 8 | 's' << 16 | 'd' << 24);
  EXPECT_EQ(handler_.Draw_Result(), 1);
  EXPECT_EQ(handler_.DV_Decodes(), 1);
  // Colour bars on top (white, yellow, ..., black), a grey ramp below, the top row last.
  const cDIBSection& frame = handler_.obj_DIB_Deint_source[0];
  Expect_At(frame, 45, 20, 255, 255, 255);
  Expect_At(frame, 135, 200, 255, 255, 0);
  Expect_At(frame, 315, 200, 0, 255, 0);
  Expect_At(frame, 495, 370, 255, 0, 0);
  Expect_At(frame, 675, 100, 0, 0, 0);
  Expect_At(frame, 10, 560, 4, 4, 4);
  Expect_At(frame, 710, 560, 251, 251, 251);
  handler_.Benchmark_Decomp_Once();  // decodes again, prepares once
  EXPECT_EQ(handler_.DV_Decodes(), 2);

  for (const int32_t result :
       {handler_.Bench_rotate(), handler_.Bench_rotate_asm(), handler_.Bench_deint(),
        handler_.Bench_mirror(), handler_.Bench_decomp(), handler_.Bench_draw_to_picture(),
        handler_.Bench_draw_to_DC()}) {
    EXPECT_EQ(result, 0);
  }
}

TEST_F(Legacy_Bench, LineDoublesTheFieldOnDisplayThenTurns) {
  Open_DV(2);
  handler_.Draw_field_3(4, box_, 0, 1, 0);  // the second field on display
  ASSERT_EQ(handler_.Field_To_Show(), 2);
  handler_.Benchmark_Decomp_Once();
  handler_.Benchmark_Deint_Once();
  const cDIBSection& frame = handler_.obj_DIB_Deint_source[0];
  const cDIBSection& field = handler_.obj_DIB_Deint_target[0];
  std::vector<uint8_t> expected[3];
  for (const int16_t parity : {1, 2}) {
    expected[parity].resize(static_cast<size_t>(field.SizeImage()));
    deinterlaceFrame2(frame.DIBSectionBitsPtr(), expected[parity].data(), 720, 576, parity);
  }
  ASSERT_NE(expected[1], expected[2]);
  EXPECT_EQ(std::memcmp(field.DIBSectionBitsPtr(), expected[2].data(), expected[2].size()), 0);

  handler_.Benchmark_Rotate_Once();
  std::vector<uint8_t> turned(static_cast<size_t>(handler_.obj_DIB_Rotate_Target.SizeImage()));
  Rotate90(field.DIBSectionBitsPtr(), turned.data(), 720, 576, 0);
  EXPECT_EQ(
      std::memcmp(handler_.obj_DIB_Rotate_Target.DIBSectionBitsPtr(), turned.data(), turned.size()),
      0);

  // The probes wrote over the recording's frame and field: the same field drawn again shows the
  // recording, not the bars.
  handler_.Draw_field_3(4, box_, 0, 1, 0);
  Expect_At(field, 360, 288, 30, 200, 30);
  Expect_At(frame, 45, 20, 30, 200, 30);
}

TEST_F(Legacy_Bench, ProbesOnSurfacesOfAnotherSizeRaise) {
  handler_.obj_DIB_Deint_target[0].Create(360, 288);  // as a smaller recording leaves it
  try {
    handler_.Benchmark_Deint_Once();
    ADD_FAILURE() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), vberr::Invalid_Procedure_Call);
  }
  try {
    handler_.Benchmark_Rotate_Once();
    ADD_FAILURE() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), vberr::Invalid_Procedure_Call);
  }
  try {
    handler_.benchmark_getfile();  // no open file
    ADD_FAILURE() << "no error";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), vberr::Bad_File_Name_Or_Number);
  }
}

TEST_F(Legacy_Bench, FileReadProbeShowsTheMeanOfTwentyReads) {
  Open_DV(21);  // 3024000 bytes: the read at 2880000 is whole
  struct Case {
    uint32_t ms_in_all;
    const char* shown;
  };
  for (const Case& c :
       {Case{1000, "Get time = 50"}, Case{47, "Get time = 2.35"}, Case{0, "Get time = 0"}}) {
    Fake_Clock clock;
    clock.Set_Tick(5000);
    clock.Set_Auto_Advance(c.ms_in_all);  // the second clock read is this much later
    dialogs_.Expect_Message(c.shown);
    handler_.benchmark_getfile();
    dialogs_.Verify();
  }
}

}  // namespace
}  // namespace zv
