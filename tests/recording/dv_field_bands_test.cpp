// The fields of a newly decoded DV frame, made band by band while the frame is decoded, are
// byte for byte those made from the whole decoded picture: the line-doubled field (against one
// whole-picture kernel call) and the row copies (against the copies from a frame decoded before).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernels/binder.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

TEST(DV_Field_Bands, NewFrameGivesTheWholeCallsField) {
  Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
  test::Trapped_Reports trapped;
  test::Scratch_Folder dir;
  Scripted_Dialogs dialogs;
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    // Every row differs from its neighbours, so a row doubled from the wrong place shows.
    std::vector<uint8_t> bytes;
    for (int k = 0; k < 2; ++k) {
      const auto f = test::Encode_DV_Frame(
          [k](int x, int y) {
            return test::Rgb{static_cast<uint8_t>(y * 37 % 256),
                             static_cast<uint8_t>(x / 3 + k * 90),
                             static_cast<uint8_t>(y % 2 ? 220 : 30)};
          },
          pal);
      bytes.insert(bytes.end(), f.begin(), f.end());
    }
    const std::string path = dir / (pal ? "bands.dv" : "bands_ntsc.dv");
    test::Write_Bytes(path, bytes);
    cls_VideoFile_handler handler;
    ASSERT_TRUE(handler.Open_File(path));
    Image_Box box(360, 288);
    const int16_t lines = pal ? 576 : 480;
    handler.Draw_field_3(2, box, 0, 1, 0);  // the surfaces take the frame's size
    for (const int32_t field : {3, 4, 1, 2}) {
      SCOPED_TRACE(field);
      handler.Force_Reread_Frame();  // the field's frame decoded anew
      const cDIBSection& source = handler.obj_DIB_Deint_source[0];
      const cDIBSection& target = handler.obj_DIB_Deint_target[0];
      std::vector<uint8_t> expected(target.DIBSectionBitsPtr(),
                                    target.DIBSectionBitsPtr() + target.SizeImage());
      const int64_t decodes = handler.DV_Decodes();
      handler.Draw_field_3(field, box, 0, 1, 0);
      EXPECT_EQ(handler.DV_Decodes(), decodes + 1);
      ASSERT_EQ(source.Height(), lines);
      ASSERT_EQ(static_cast<size_t>(target.SizeImage()), expected.size());
      deinterlaceFrame2(source.DIBSectionBitsPtr(), expected.data(), 720, lines,
                        static_cast<int16_t>(2 - field % 2));
      EXPECT_EQ(std::memcmp(target.DIBSectionBitsPtr(), expected.data(), expected.size()), 0);
    }
    // The row copies: made band by band for a frame decoded anew, all at once for a frame
    // decoded before; the field's rows (all but the top two) come out the same either way.
    for (const int32_t field : {3, 4}) {
      SCOPED_TRACE(field);
      handler.Force_Reread_Frame();
      handler.Draw_Field(field, box, 0, 1);
      const cDIBSection& rows = handler.Field_Surface();
      ASSERT_EQ(rows.Height(), lines);
      const size_t compared = static_cast<size_t>(rows.BytesPerScanLine()) * (lines - 2);
      const std::vector<uint8_t> banded(rows.DIBSectionBitsPtr(),
                                        rows.DIBSectionBitsPtr() + compared);
      const int64_t decodes = handler.DV_Decodes();
      handler.Draw_Field(field == 3 ? 4 : 3, box, 0, 1);
      handler.Draw_Field(field, box, 0, 1);
      EXPECT_EQ(handler.DV_Decodes(), decodes);
      EXPECT_EQ(std::memcmp(rows.DIBSectionBitsPtr(), banded.data(), compared), 0);
    }
    handler.Close_File();
  }
  EXPECT_TRUE(trapped.reports.empty());
  Reset_Kernels_Binding();
}

}  // namespace
}  // namespace zv
