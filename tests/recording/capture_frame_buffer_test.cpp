// The captured-frame containers: the DV frame buffer and the RGB frame with its slot header.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/globals.h"
#include "platform/vb_error.h"
#include "recording/frame_buffer_dv.h"
#include "recording/frame_buffer_rgb.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

// Checks the two frame containers and the collection of RGB frames through their getters and the
// raw bytes behind them. A DV frame is one block of DV_Frame_Bytes, while an RGB frame is a
// 44-byte slot header with its pixels directly behind it, and those pixels exist only once
// RGB_Length has set their size. Header values are read at fixed byte offsets, so the layout is
// held as firmly as the getters.
int32_t Int32_At(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

TEST(CaptureFrameBuffer, DvFrameValidOnlyWithDifHeader) {
  auto buf = std::make_unique<CVideobuff>();
  // The pattern that FillBuffer writes does not pass for a DV frame.
  buf->FillBuffer();
  EXPECT_FALSE(buf->Buffer_valid());

  std::vector<uint8_t> frame(DV_Frame_Bytes, 0x55);
  // The first byte decides here: the 0x55 bytes behind it do not stop the frame from counting as
  // valid.
  frame[0] = 0x1F;
  // A last byte unlike its neighbours shows that the copy reaches the very end.
  frame.back() = 0x77;
  buf->FillData(frame.data());
  EXPECT_TRUE(buf->Buffer_valid());
  std::vector<uint8_t> out(DV_Frame_Bytes);
  buf->GetData(out.data());
  EXPECT_EQ(out, frame);
  EXPECT_EQ(buf->GetVideoAdress()[DV_Frame_Bytes - 1], 0x77);

  buf->PutTimestamp(-5);
  buf->model_Frame(12);
  buf->ID(3);
  EXPECT_EQ(buf->Get_Timestamp(), -5);
  EXPECT_EQ(buf->Get_model_frame(), 12);
  EXPECT_EQ(buf->ID(), 3);
}

TEST(CaptureFrameBuffer, NonDvFrameMarksAnErrorOnlyWithTrappingOff) {
  std::vector<uint8_t> frame(DV_Frame_Bytes, 0);
  auto buf = std::make_unique<CVideobuff>();
  for (bool compiled : {true, false}) {
    g_Compiled = compiled;
    // Cleared on each round, so the flag can only come from the FillData call below.
    g_Error_Seen = false;
    buf->FillData(frame.data());
    EXPECT_EQ(g_Error_Seen, !compiled);
  }
  // Both globals outlive this test, so they go back to false for the tests that follow.
  g_Compiled = false;
  g_Error_Seen = false;
}

TEST(CaptureFrameBuffer, RgbSlotHeaderStartsWithMarkers) {
  CVideobuff_RGB buf;
  const uint8_t* h = buf.RGB_Sample_Address();
  EXPECT_EQ(std::memcmp(h, "RGBS", 4), 0);
  // 44 is the header's own length: the end marker at offset 40 plus its 4 bytes.
  EXPECT_EQ(h[4], 44);
  EXPECT_EQ(h[5], 0);
  EXPECT_EQ(std::memcmp(h + 40, "RGBE", 4), 0);
  for (int i = 6; i < 40; ++i) EXPECT_EQ(h[i], 0) << i;
  EXPECT_FALSE(buf.Buffer_valid());
}

TEST(CaptureFrameBuffer, RgbWithoutPixelsRaisesSubscriptError) {
  CVideobuff_RGB buf;
  const uint8_t src[4] = {};
  EXPECT_EQ(test::Error_Of([&] { buf.RGB_Buffer_Address(); }), vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(test::Error_Of([&] { buf.FillData_RGB(src); }), vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(test::Error_Of([&] { buf.RGB_Sample_Len(); }), vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(test::Error_Of([&] { buf.RGB_Length(0); }), vberr::Subscript_Out_Of_Range);
}

TEST(CaptureFrameBuffer, RgbTimestampsLandInTheSlotHeader) {
  CVideobuff_RGB buf;
  // The arguments run capture, local, delta, but the header stores capture at 8, delta at 12 and
  // local at 16.
  buf.PutTimestamp(123456789, 52200000, 41);
  const uint8_t* h = buf.RGB_Sample_Address();
  EXPECT_EQ(Int32_At(h + 8), 123456789);
  EXPECT_EQ(Int32_At(h + 12), 41);
  EXPECT_EQ(Int32_At(h + 16), 52200000);
  EXPECT_EQ(buf.Capture_Mill(), 123456789);
  EXPECT_EQ(buf.Get_Timestamp(), 123456789);
  EXPECT_EQ(buf.Capture_Local(), 52200000);
  EXPECT_EQ(buf.Capture_Delta(), 41);
}

TEST(CaptureFrameBuffer, RgbPixelsFollowTheHeaderAsOneBlock) {
  CVideobuff_RGB buf;
  const int32_t n = 720 * 576 * 3;
  buf.RGB_Length(n);
  EXPECT_EQ(buf.RGB_Length(), n);
  EXPECT_EQ(buf.RGB_Sample_Len(), n + 44);
  EXPECT_EQ(buf.RGB_Buffer_Address(), buf.RGB_Sample_Address() + 44);
  EXPECT_EQ(buf.Video_Adress(), buf.RGB_Buffer_Address());

  std::vector<uint8_t> pixels(n);
  // The values wrap at 256 and neighbours differ by 7, so a copy shifted by one byte would not
  // match.
  for (int32_t i = 0; i < n; ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  buf.FillData_RGB(pixels.data());
  EXPECT_EQ(std::memcmp(buf.Video_Adress(), pixels.data(), n), 0);
  buf.FillBuffer();
  EXPECT_EQ(buf.Video_Adress()[0], 23);
  EXPECT_EQ(buf.Video_Adress()[n - 1], 23);
}

TEST(CaptureFrameBuffer, NewLengthDropsPixelsAndKeepsHeader) {
  CVideobuff_RGB buf;
  buf.RGB_Length(10);
  buf.FillBuffer();
  buf.PutTimestamp(1, 2, 3);
  buf.RGB_Length(20);
  EXPECT_EQ(buf.RGB_Sample_Len(), 64);
  // 0 and not FillBuffer's 23: the old pixels are gone.
  EXPECT_EQ(buf.Video_Adress()[0], 0);
  EXPECT_EQ(buf.Capture_Mill(), 1);
  EXPECT_EQ(std::memcmp(buf.RGB_Sample_Address(), "RGBS", 4), 0);
}

TEST(CaptureFrameBuffer, CollectionCountsFromOne) {
  Video_Buffer_Collection coll;
  for (int i = 1; i <= 3; ++i) {
    auto f = std::make_unique<CVideobuff_RGB>();
    f->ID(static_cast<int16_t>(10 * i));
    coll.Add(std::move(f));
  }
  EXPECT_EQ(coll.Count(), 3);
  EXPECT_EQ(coll.Item(1).ID(), 10);
  EXPECT_EQ(coll.Item(3).ID(), 30);
  for (int32_t bad : {0, 4, -1}) {
    EXPECT_EQ(test::Error_Of([&] { coll.Item(bad); }), vberr::Subscript_Out_Of_Range) << bad;
  }
}

}  // namespace
}  // namespace zv
