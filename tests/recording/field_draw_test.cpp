// Drawing fields and frames: which rows of which frame a field shows, rows padded to 4 bytes,
// the turned picture of a rotated recording, frames of another size than the header's, nothing
// drawn after a failed read, the pixels of the field on screen, and the messages of the path.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/cls_videofile_handler.h"
#include "recording/draw_box.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/failing_reads.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

using test::Rgb;
using test::Rgb_Picture;

// Raw frames whose every pixel says its frame, row and column: red k, green y, blue x.
Rgb Tag(int k, int x, int y) {
  return Rgb{static_cast<uint8_t>(k), static_cast<uint8_t>(y), static_cast<uint8_t>(x)};
}
int32_t Colour(Rgb c) { return c.r | c.g << 8 | c.b << 16; }
int32_t Box_Colour(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return qRed(p) | qGreen(p) << 8 | qBlue(p) << 16;
}

test::Recording_Plan Tagged_Frames(int width, int height, int frames, bool rotated = false) {
  test::Recording_Plan plan;
  plan.width = width;
  plan.height = height;
  plan.frames = frames;
  plan.jpeg = false;
  plan.rotated = rotated;
  plan.picture = [=](int k) {
    return Rgb_Picture::From(width, height, [=](int x, int y) { return Tag(k, x, y); });
  };
  return plan;
}

class Field_Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    was_compiled_ = g_Compiled;
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string&, int32_t num, int32_t, const std::string&,
                                 const std::string&) { reports_.push_back(num); });
  }
  void TearDown() override {
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
    Reset_Kernels_Binding();
  }

  void Open(const test::Recording_Builder& rec, const std::string& name = "heat.qv3") {
    const std::string path = dir_ / name;
    rec.Write(path);
    handler_.File_name(path);
    handler_.Open_RGB_File();
    ASSERT_TRUE(handler_.File_open());
  }
  int32_t Field_Pixel(int x, int y) const {
    return static_cast<int32_t>(handler_.DEint_HDC()->GetPixel(x, y));
  }

  test::Scratch_Folder dir_;
  Scripted_Dialogs dialogs_;
  cls_VideoFile_handler handler_;
  std::vector<int32_t> reports_;
  bool was_compiled_ = false;
};

TEST_F(Field_Draw, EachFieldShowsItsFrameRowsDoubledWithoutSkew) {
  // Width 8 has unpadded rows; width 6 has rows of 18 bytes padded to 20.
  for (const int width : {8, 6}) {
    SCOPED_TRACE(width);
    const int height = 6;
    Open(test::Make_Recording(Tagged_Frames(width, height, 3)),
         "w" + std::to_string(width) + ".qv3");
    Image_Box box(width, height);
    struct Case {
      int32_t field;
      int frame;
      int in_frame;
    };
    // Field 0 asks for frame 0, which is slot 1, shown as a second field.
    for (const Case c :
         {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 1}, Case{0, 1, 2}, Case{6, 3, 2}}) {
      SCOPED_TRACE(c.field);
      handler_.Draw_RGB_Field(c.field, box);
      // The frame asked for; field 0 asks for frame 0.
      EXPECT_EQ(handler_.QV3_Displayed_Frame(), (c.field + 1) / 2);
      EXPECT_EQ(handler_.QV3_Displayed_Field(), c.in_frame);
      const QImage& shown = box.Picture();
      // The first field doubles the even rows onto the rows above them (the top and bottom rows
      // keep what they held); the second field the odd rows.
      const int first = c.in_frame == 1 ? 1 : 0;
      const int last = c.in_frame == 1 ? height - 2 : height - 1;
      for (int y = first; y <= last; ++y) {
        const int from = (y % 2 == 0) == (c.in_frame == 1) ? y : y + 1;
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(Field_Pixel(x, y), Colour(Tag(c.frame, x, from))) << x << "," << y;
          ASSERT_EQ(Box_Colour(shown, x, y), Colour(Tag(c.frame, x, from))) << x << "," << y;
        }
      }
    }
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Field_Draw, RotatedRecordingShowsTheTurnedField) {
  for (const int width : {8, 6}) {
    SCOPED_TRACE(width);
    const int height = 6;
    Open(test::Make_Recording(Tagged_Frames(width, height, 2, true)),
         "r" + std::to_string(width) + ".qv3");
    Image_Box box(height, width);
    handler_.Draw_RGB_Field(2, box);
    const QImage& shown = box.Picture();
    ASSERT_EQ(handler_.obj_DIB_Rotate_Target.Width(), height);
    ASSERT_EQ(handler_.obj_DIB_Rotate_Target.Height(), width);
    // A quarter turn to the left: the field's top-right corner ends at the top-left.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int32_t expected = Colour(Tag(1, x, y % 2 == 1 ? y : y + 1));
        ASSERT_EQ(
            handler_.Get_Field_Pixel(static_cast<int16_t>(y), static_cast<int16_t>(width - 1 - x)),
            expected)
            << x << "," << y;
        ASSERT_EQ(Box_Colour(shown, y, width - 1 - x), expected) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(reports_.empty());
}

// Frame k of a JPEG recording in its own solid colour.
Rgb Frame_Colour(int k) {
  return Rgb{static_cast<uint8_t>(50 * k), 100, static_cast<uint8_t>(250 - 50 * k)};
}
bool Near(int32_t colour, Rgb c) {
  return std::abs((colour & 0xFF) - c.r) <= 10 && std::abs(((colour >> 8) & 0xFF) - c.g) <= 10 &&
         std::abs(((colour >> 16) & 0xFF) - c.b) <= 10;
}

TEST_F(Field_Draw, DrawingTheLastFieldRightAfterTheOpenShowsTheLastFrame) {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 4;
  plan.picture = [](int k) { return Rgb_Picture::Solid(64, 48, Frame_Colour(k)); };
  Open(test::Make_Recording(plan));
  Image_Box box(64, 48);
  handler_.Draw_RGB_Field(8, box);
  EXPECT_TRUE(Near(Field_Pixel(10, 10), Frame_Colour(4)));
  EXPECT_TRUE(Near(Box_Colour(box.Picture(), 10, 10), Frame_Colour(4)));
  EXPECT_EQ(box.Refreshes(), 1);
  // The field's time from the start: field 8 is 7 fields of 20 ms after field 1.
  EXPECT_FLOAT_EQ(handler_.Player_Effective_Time(), 140.0f);
}

TEST_F(Field_Draw, FrameOfAnotherSizeRecreatesTheFieldSurfacesOnce) {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 3;
  plan.rotated = true;
  plan.picture = [](int k) {
    return k == 3 ? Rgb_Picture::Solid(80, 60, Frame_Colour(k))
                  : Rgb_Picture::Solid(64, 48, Frame_Colour(k));
  };
  Open(test::Make_Recording(plan));
  int recreated = 0;
  handler_.On_Field_Surface_Recreated = [&] { ++recreated; };
  Image_Box box(48, 64);
  handler_.Draw_RGB_Field(1, box);
  EXPECT_EQ(recreated, 0);
  handler_.Draw_RGB_Field(5, box);
  EXPECT_EQ(recreated, 1);
  EXPECT_EQ(handler_.obj_DIB_Deint_target[0].Width(), 80);
  EXPECT_EQ(handler_.obj_DIB_Rotate_Target.Width(), 60);
  EXPECT_EQ(handler_.obj_DIB_Rotate_Target.Height(), 80);
  EXPECT_TRUE(Near(handler_.Get_Field_Pixel(30, 40), Frame_Colour(3)));
  handler_.Draw_RGB_Field(6, box);
  EXPECT_EQ(recreated, 1);
  handler_.Draw_RGB_Field(2, box);
  EXPECT_EQ(recreated, 2);
  EXPECT_TRUE(Near(handler_.Get_Field_Pixel(30, 40), Frame_Colour(1)));
  EXPECT_EQ(box.Refreshes(), 4);
}

TEST_F(Field_Draw, NothingIsDrawnAfterAFailedRead) {
  test::Recording_Builder rec = test::Make_Recording(Tagged_Frames(8, 6, 4));
  Open(rec);
  Image_Box box(8, 6);
  handler_.Draw_RGB_Field(1, box);
  {
    // Slot 3, which the open does not read, cannot be read from the disk.
    test::Failing_Reads failing(handler_.File_name());
    handler_.Draw_RGB_Field(5, box);
  }
  EXPECT_TRUE(g_Sample_Read_Error);
  EXPECT_EQ(box.Refreshes(), 1);
  EXPECT_EQ(handler_.xCurrent(), 1);
  EXPECT_EQ(reports_.size(), 1u);
  handler_.Draw_RGB_Field(7, box);
  EXPECT_EQ(box.Refreshes(), 2);
  EXPECT_EQ(Field_Pixel(3, 2), Colour(Tag(4, 3, 2)));
}

TEST_F(Field_Draw, PixelsOfTheFieldOnScreen) {
  Open(test::Make_Recording(Tagged_Frames(8, 6, 2)));
  Image_Box box(8, 6);
  handler_.Draw_RGB_Field(2, box);
  handler_.Let_Field_Pixel(2, 3, 0x123456);
  EXPECT_EQ(handler_.Get_Field_Pixel(2, 3), 0x123456);
  EXPECT_EQ(Field_Pixel(2, 3), 0x123456);
  for (const auto& [x, y] :
       {std::pair{-1, 0}, std::pair{8, 0}, std::pair{0, 6}, std::pair{0, -1}}) {
    EXPECT_EQ(handler_.Get_Field_Pixel(static_cast<int16_t>(x), static_cast<int16_t>(y)), -1);
  }
}

TEST_F(Field_Draw, RotateMismatchShowsOnceAndTheNextFieldDrawsAgain) {
  // The field and frame surfaces keep the first recording's 64 x 48 (the open compares only
  // the width); the second recording's turned surface is 40 x 64.
  Open(test::Make_Recording(Tagged_Frames(64, 48, 2)), "first.qv3");
  Open(test::Make_Recording(Tagged_Frames(64, 40, 2, true)), "second.qv3");
  Image_Box box(40, 64);
  dialogs_.Expect_Message("Draw_Current_Field rotate size mismatch!");
  dialogs_.Expect_Message("Draw_Current_RGB_frame rotate size mismatch!");
  for (int i = 0; i < 3; ++i) {
    handler_.Draw_Current_Field(box);
    handler_.Draw_Current_RGB_frame(box);
  }
  dialogs_.Verify();
  EXPECT_EQ(box.Refreshes(), 0);
  handler_.Draw_RGB_Field(1, box);
  EXPECT_EQ(box.Refreshes(), 1);
  // The turned picture's top row is the field's right column; the field's row 0 is not
  // written by a first field, so look at its row 2.
  EXPECT_EQ(handler_.Get_Field_Pixel(2, 0), Colour(Tag(1, 63, 2)));
}

}  // namespace
}  // namespace zv
