// Drawing legacy DV recordings: real DV25 frames encoded here, decoded once per frame, their
// fields line-doubled or row-copied, and the overlay modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// A frame is recognised by its colour alone: frames are numbered from 1 in the handler, so frame n
// carries Colours[n - 1], and frame 2 is the green one.
const test::Rgb Colours[] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}};

// Frames follow each other with no container around them. Each is one flat colour, so both of its
// fields and any pixel in it identify the frame.
std::vector<uint8_t> Real_DV(int frames) {
  std::vector<uint8_t> out;
  for (int k = 0; k < frames; ++k) {
    const auto f = test::Encode_DV_Frame([&](int, int) { return Colours[k % 3]; });
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// Sizes are compared first, so that memcmp cannot read past the end of the smaller surface.
bool Same_Bits(const cDIBSection& a, const cDIBSection& b) {
  return a.SizeImage() == b.SizeImage() && std::memcmp(a.DIBSectionBitsPtr(), b.DIBSectionBitsPtr(),
                                                       static_cast<size_t>(a.SizeImage())) == 0;
}

class Legacy_Draw : public test::Handler_Files_Test {
 protected:
  void SetUp() override { ASSERT_TRUE(handler_.Open_File(Write("heat.dv", Real_DV(3)))); }
  void TearDown() override {
    Handler_Files_Test::TearDown();
    Expect_No_Reports();
  }
  // Reads the middle pixel, stored blue, green, red. The margin of 24 allows for the loss in DV
  // coding.
  static void Expect_Colour(const cDIBSection& s, const test::Rgb& c) {
    const uint8_t* p = s.DIBSectionBitsPtr() +
                       static_cast<size_t>(s.Height() / 2) * s.BytesPerScanLine() +
                       3 * (s.Width() / 2);
    EXPECT_NEAR(p[0], c.b, 24);
    EXPECT_NEAR(p[1], c.g, 24);
    EXPECT_NEAR(p[2], c.r, 24);
  }

  Image_Box box_{360, 288};
};

TEST_F(Legacy_Draw, FieldsOfTheSecondFrameDecodeItOnce) {
  // Two fields make a frame: field 3 is the first field of frame (3 + 1) / 2 = 2, field 4 its
  // second.
  handler_.Draw_field_3(3, box_, 0, 1, 0);
  EXPECT_EQ(handler_.eff_frameno(), 2);
  EXPECT_EQ(handler_.Field_To_Show(), 1);
  Expect_Colour(handler_.obj_DIB_Deint_target[0], Colours[1]);
  EXPECT_EQ(handler_.DV_Decodes(), 1);
  handler_.Draw_field_3(4, box_, 0, 1, 0);
  EXPECT_EQ(handler_.eff_frameno(), 2);
  EXPECT_EQ(handler_.Field_To_Show(), 2);
  handler_.Draw_field_3(4, box_, 0, 1, 0);
  EXPECT_EQ(handler_.DV_Decodes(), 1);
  // Drops the decoded frame, so the next draw decodes again. The two draws that follow share that
  // one decode, which takes the count from 1 to 2.
  handler_.Force_Reread_Frame();
  handler_.Draw_field_3(4, box_, 0, 1, 0);
  handler_.Draw_field_3(3, box_, 0, 1, 0);
  EXPECT_EQ(handler_.DV_Decodes(), 2);
  handler_.Draw_field_3(5, box_, 0, 1, -1);  // turned
  Expect_Colour(handler_.obj_DIB_Rotate_Target, Colours[2]);
  const QColor shown = box_.Picture().pixelColor(180, 144);
  EXPECT_NEAR(shown.blue(), 230, 30);
}

TEST_F(Legacy_Draw, CrossFadeWeights) {
  for (const int16_t weight : {30, 0}) {
    SCOPED_TRACE(weight);
    handler_.Overlay(4);
    handler_.Blend_faktor(weight);
    int32_t frame = 0;
    // The frame number is passed by reference: 0 is drawn as frame 1 and comes back as 1.
    handler_.Draw_Frame(frame, &box_, 0, 1, nullptr, 0);
    EXPECT_EQ(frame, 1);
    frame = 2;
    handler_.Draw_Frame(frame, &box_, 0, 1, nullptr, 0);
    const cDIBSection& target = *handler_.Overlay_Surface(1);
    // At weight 30 the target is bit for bit surface 0, the green frame 2 just drawn; at weight 0
    // it is surface 2, the red frame 1 drawn before it. Neither weight may mix in anything of the
    // other picture.
    EXPECT_TRUE(Same_Bits(target, *handler_.Overlay_Surface(weight == 30 ? 0 : 2)));
    Expect_Colour(target, Colours[weight == 30 ? 1 : 0]);
  }
}

TEST_F(Legacy_Draw, RowCopiesStayInsideTheSurface) {
  for (const int32_t field : {1, 2, 6}) {
    handler_.Draw_Field(field, box_, 0, 1);
    const cDIBSection& s = handler_.Field_Surface();
    EXPECT_EQ(s.Height(), 576);
    // Integer division maps the field to its frame: fields 1 and 2 give index 0, field 6 gives 7 /
    // 2 - 1 = 2.
    Expect_Colour(s, Colours[(field + 1) / 2 - 1]);
  }
}

TEST_F(Legacy_Draw, MirroredAndStoredFrames) {
  int32_t frame = 3;
  handler_.Draw_Frame(frame, &box_, -1, 1, nullptr, 0);
  Expect_Colour(*handler_.Overlay_Surface(1), Colours[2]);
  int32_t stored = 0;
  // "Source" leaves surface 1 with the blue frame 3 drawn above; only the later "target" call puts
  // the red frame 1 there.
  handler_.Store_frame(stored, "Source");  // draws nowhere
  EXPECT_EQ(stored, 1);
  Expect_Colour(*handler_.Overlay_Surface(1), Colours[2]);
  handler_.Store_frame(stored, "target");
  Expect_Colour(*handler_.Overlay_Surface(1), Colours[0]);
}

}  // namespace
}  // namespace zv
