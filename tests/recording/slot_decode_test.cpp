// Reading frame slots and decoding them into the frame surface: the picture's orientation and
// size, the decoded state of a slot read earlier without decoding, damaged slots and the
// corrupt-frame picture, the read-failure flag, and the capture fields of the slot read last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/failing_reads.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

using test::Rgb;
using test::Rgb_Picture;

constexpr int32_t Blue = 0xFF0000;  // colour values: red in the low byte
constexpr int32_t Red = 0x0000FF;

struct Report {
  int32_t number;
  std::string procedure;
  std::string extra;
};

// The pixel at x, y (from the top-left) of a surface, as its colour value.
int32_t Pixel(const cDIBSection& surface, int x, int y) {
  return static_cast<int32_t>(surface.hDC()->GetPixel(x, y));
}

bool Near(int32_t colour, Rgb expected, int tolerance = 10) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  return std::abs(r - expected.r) <= tolerance && std::abs(g - expected.g) <= tolerance &&
         std::abs(b - expected.b) <= tolerance;
}

// Frame k in its own solid colour, so each decoded frame says which it is.
Rgb Frame_Colour(int k) {
  return Rgb{static_cast<uint8_t>(40 * k), static_cast<uint8_t>(200 - 30 * k), 90};
}

test::Recording_Plan Solid_Frames(int width, int height, int frames) {
  test::Recording_Plan plan;
  plan.width = width;
  plan.height = height;
  plan.frames = frames;
  plan.picture = [=](int k) { return Rgb_Picture::Solid(width, height, Frame_Colour(k)); };
  return plan;
}

// The corrupt-frame picture: blue where no text is, the red text from row 100 on.
bool Shows_Corrupt_Frame(const cDIBSection& frame) {
  if (Pixel(frame, 2, 2) != Blue || Pixel(frame, frame.Width() - 1, 50) != Blue) return false;
  for (int y = 100; y < std::min(frame.Height(), 170); ++y) {
    for (int x = 10; x < std::min(frame.Width(), 500); ++x) {
      if (Pixel(frame, x, y) == Red) return true;
    }
  }
  return false;
}

// Error trapping on, as in the built program; every report is kept and every dialog must be
// expected.
class Slot_Decode : public ::testing::Test {
 protected:
  void SetUp() override {
    was_compiled_ = g_Compiled;
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string&, int32_t num, int32_t, const std::string& proc,
                                 const std::string& extra) {
      reports_.push_back({num, proc, extra});
    });
  }
  void TearDown() override {
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
  }

  void Open(const test::Recording_Builder& rec, const std::string& name = "heat.qv3") {
    const std::string path = dir_ / name;
    rec.Write(path);
    handler_.File_name(path);
    handler_.Open_RGB_File();
    ASSERT_TRUE(handler_.File_open());
  }
  const cDIBSection& Frame() const { return handler_.obj_DIB_Deint_source[0]; }

  test::Scratch_Folder dir_;
  Scripted_Dialogs dialogs_;
  cls_VideoFile_handler handler_;
  std::vector<Report> reports_;
  bool was_compiled_ = false;
};

TEST_F(Slot_Decode, TopColourEndsInLastMemoryRowAtTheJpegsOwnSize) {
  // A width whose rows are padded (3 x 38 = 114, stride 116), and a header that claims another
  // frame size: the surface takes the JPEG's.
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  test::Recording_Plan plan;
  plan.width = 96;
  plan.height = 64;
  plan.frames = 2;
  plan.jpeg_options.full_chroma = true;
  plan.picture = [&](int) { return Rgb_Picture::Halves(38, 30, red, blue); };
  Open(test::Make_Recording(plan));

  handler_.Read_RGB_sample(1, true);
  EXPECT_FALSE(g_Sample_Read_Error);
  ASSERT_EQ(Frame().Width(), 38);
  ASSERT_EQ(Frame().Height(), 30);
  ASSERT_EQ(Frame().BytesPerScanLine(), 116);
  // Memory row 29 is the picture's top: the last pixel of each row lies at 3 x 37 of its own
  // stride.
  const uint8_t* bits = Frame().DIBSectionBitsPtr();
  for (int row : {0, 14, 15, 29}) {
    const uint8_t* last = bits + row * 116 + 3 * 37;
    const Rgb expected = row >= 15 ? red : blue;
    SCOPED_TRACE(row);
    EXPECT_NEAR(last[0], expected.b, 10);
    EXPECT_NEAR(last[1], expected.g, 10);
    EXPECT_NEAR(last[2], expected.r, 10);
  }
  EXPECT_TRUE(Near(Pixel(Frame(), 0, 0), red));
  EXPECT_TRUE(Near(Pixel(Frame(), 37, 29), blue));
}

TEST_F(Slot_Decode, GreyAndProgressiveStreamsDecode) {
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey);
    test::Recording_Plan plan = Solid_Frames(48, 32, 2);
    plan.jpeg_options.grayscale = grey;
    plan.jpeg_options.progressive = !grey;
    plan.picture = [](int) { return Rgb_Picture::Solid(48, 32, Rgb{120, 120, 120}); };
    Open(test::Make_Recording(plan), grey ? "grey.qv3" : "progressive.qv3");
    handler_.Read_RGB_sample(1, true);
    EXPECT_TRUE(Near(Pixel(Frame(), 20, 20), Rgb{120, 120, 120}, 3));
  }
}

TEST_F(Slot_Decode, SlotReadWithoutDecodingIsDecodedWhenAskedAgain) {
  Open(test::Make_Recording(Solid_Frames(64, 48, 4)));
  // The open read slots 1, 2 and 4 without decoding; slot 4 is the slot read last.
  handler_.Read_RGB_sample(4, true);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(4)));
  handler_.Read_RGB_sample(2, false);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(4)));
  handler_.Read_RGB_sample(2, true);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(2)));
  // Slot 0 reads slot 1, and 0 never counts as the slot read last.
  handler_.Read_RGB_sample(0, true);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(1)));
  EXPECT_TRUE(reports_.empty());
}

struct Damage {
  const char* name;
  std::function<void(test::Recording_Builder&)> apply;  // damages slot 2
  bool message;                                         // "Failed to read JPG" is shown
};

TEST_F(Slot_Decode, DamagedSlotsShowTheCorruptFrameAndTheNextGoodFrameDecodes) {
  const std::vector<Damage> damages = {
      {"byte count 0", [](auto& r) { r.frame_slots[1].jpeg_byte_count = 0; }, true},
      {"byte count -5", [](auto& r) { r.frame_slots[1].jpeg_byte_count = -5; }, true},
      {"byte count above the area",
       [](auto& r) { r.frame_slots[1].jpeg_byte_count = r.area_size + 1; }, true},
      {"garbage",
       [](auto& r) {
         std::vector<uint8_t> junk(3000);
         for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 7 + 3);
         r.frame_slots[1].payload = junk;
       },
       true},
      {"stream cut short",
       [](auto& r) {
         auto& s = r.frame_slots[1];
         s.jpeg_byte_count = static_cast<int32_t>(s.payload.size() / 2);
         s.payload.resize(s.payload.size() / 2);
       },
       false},
      // The opening tells where such a file ends; its frames past the end say nothing more.
      {"slot cut by the end of the file",
       [](auto& r) {
         r.frame_slots.resize(2);
         r.truncate_to = static_cast<size_t>(r.Slot_Offset(2) + r.Sample_Size() / 2);
       },
       false},
      // The area descriptor (bytes 44 to 53): dimensions, element count, lower bound.
      {"area of two dimensions", [](auto& r) { r.frame_slots[1].area_dimensions = 2; }, true},
      {"area from element 0", [](auto& r) { r.frame_slots[1].area_lower_bound = 0; }, true},
      {"area past the slot", [](auto& r) { r.frame_slots[1].area_size_field = 1 << 30; }, true},
      {"negative area", [](auto& r) { r.frame_slots[1].area_size_field = -1; }, true},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // Frames 320 x 240, so the corrupt-frame text shows; the header always says 3 frames.
    test::Recording_Builder rec = test::Make_Recording(Solid_Frames(320, 240, 3));
    d.apply(rec);
    if (d.message) dialogs_.Expect_Message("Failed to read JPG");
    Open(rec, std::string(d.name) + ".qv3");

    handler_.Read_RGB_sample(2, true);
    EXPECT_FALSE(g_Sample_Read_Error);
    EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
    handler_.Read_RGB_sample(1, true);
    EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(1)));
    // Shown once for the recording, however often the slot comes back.
    handler_.Read_RGB_sample(2, true);
    EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
    dialogs_.Reset();
    EXPECT_TRUE(reports_.empty());
  }
  // A slot beyond the recording's frames is no frame either.
  handler_.Read_RGB_sample(9, true);
  EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
}

// A file that ends inside the frames its header names (a capture or a copy interrupted), cut
// inside a slot or exactly where one starts: the frames wholly in it decode as ever, every slot
// from the cut on lies past the end and shows the corrupt frame without a message, and the
// file is left as it was. A file that grows while it is open gains its frames.
TEST_F(Slot_Decode, AFileCutInsideItsFramesReadsItsWholeFramesAndNoMore) {
  struct Cut {
    const char* name;
    int whole;          // frames wholly in the file
    int32_t into_next;  // bytes of the next slot left in the file
  };
  const int32_t slot = test::Make_Recording(Solid_Frames(320, 240, 6)).Sample_Size();
  const Cut cuts[] = {
      {"inside slot 4", 3, slot - 1},
      {"at the start of slot 4", 3, 0},
      {"inside slot 2", 1, 44},
  };
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.name);
    test::Recording_Builder rec = test::Make_Recording(Solid_Frames(320, 240, 6));
    rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(cut.whole + 1) + cut.into_next);
    const std::string path = dir_ / (std::string(cut.name) + ".qv3");
    Open(rec, std::string(cut.name) + ".qv3");
    EXPECT_EQ(handler_.Num_Frames(), 6);
    EXPECT_EQ(handler_.Whole_Frames(), cut.whole);
    EXPECT_EQ(handler_.Last_Whole_Field(), 2 * cut.whole);
    for (int frame = 1; frame <= 6; ++frame) {
      SCOPED_TRACE(frame);
      handler_.Read_RGB_sample(static_cast<int16_t>(frame), true);
      const bool past_end = frame > cut.whole;
      EXPECT_EQ(handler_.Sample_Past_End(), past_end);
      if (past_end) {
        EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
      } else {
        EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(frame)));
      }
    }
    EXPECT_FALSE(g_Sample_Read_Error);
    EXPECT_TRUE(dialogs_.Prompts().empty());
    EXPECT_TRUE(reports_.empty());
    handler_.Close_File();
    const std::vector<uint8_t> bytes = rec.Bytes();
    EXPECT_EQ(test::Read_Bytes(path), std::string(bytes.begin(), bytes.end()));
  }

  test::Recording_Builder rec = test::Make_Recording(Solid_Frames(320, 240, 6));
  const std::vector<uint8_t> whole = rec.Bytes();
  rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(4));
  Open(rec, "growing.qv3");
  handler_.Read_RGB_sample(5, true);
  EXPECT_TRUE(handler_.Sample_Past_End());
  test::Write_Bytes(dir_ / "growing.qv3", std::string(whole.begin(), whole.end()));
  handler_.Read_RGB_sample(6, true);
  EXPECT_FALSE(handler_.Sample_Past_End());
  EXPECT_EQ(handler_.Whole_Frames(), 6);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(6)));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Slot_Decode, OneDamagedHeaderLeavesTheDecoderWorkingForLaterFramesAndRecordings) {
  // Slot 2's quantisation table marker claims a length of 1, which leaves the library's
  // decompressor in a state where it refuses every later stream.
  test::Recording_Builder rec = test::Make_Recording(Solid_Frames(320, 240, 3));
  std::vector<uint8_t>& damaged = rec.frame_slots[1].payload;
  size_t dqt = 2;
  while (dqt + 3 < damaged.size() && !(damaged[dqt] == 0xFF && damaged[dqt + 1] == 0xDB)) ++dqt;
  ASSERT_LT(dqt + 3, damaged.size());
  damaged[dqt + 2] = 0;
  damaged[dqt + 3] = 1;
  dialogs_.Expect_Message("Failed to read JPG");
  Open(rec);
  handler_.Read_RGB_sample(1, true);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(1)));
  handler_.Read_RGB_sample(2, true);
  EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
  handler_.Read_RGB_sample(3, true);
  EXPECT_FALSE(Shows_Corrupt_Frame(Frame()));
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(3)));
  dialogs_.Reset();
  handler_.Close_File();

  // A second recording opened afterwards in the same handler decodes from its first frame.
  Open(test::Make_Recording(Solid_Frames(320, 240, 2)), "second.qv3");
  handler_.Read_RGB_sample(1, true);
  EXPECT_FALSE(Shows_Corrupt_Frame(Frame()));
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(1)));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Slot_Decode, AJpegClaimingAFarLargerFrameIsCorruptAndGrowsNoSurface) {
  // Slot 2's frame header claims another size; its data is that of a 320 x 240 frame.
  struct Claim {
    uint16_t width, height;
  };
  for (const Claim claim : {Claim{8192, 8192}, Claim{641, 240}, Claim{320, 481}}) {
    SCOPED_TRACE(std::to_string(claim.width) + " x " + std::to_string(claim.height));
    test::Recording_Builder rec = test::Make_Recording(Solid_Frames(320, 240, 3));
    std::vector<uint8_t>& jpeg = rec.frame_slots[1].payload;
    size_t sof = 2;
    while (sof + 8 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 8, jpeg.size());
    jpeg[sof + 5] = static_cast<uint8_t>(claim.height >> 8);
    jpeg[sof + 6] = static_cast<uint8_t>(claim.height & 0xFF);
    jpeg[sof + 7] = static_cast<uint8_t>(claim.width >> 8);
    jpeg[sof + 8] = static_cast<uint8_t>(claim.width & 0xFF);
    Open(rec, "claim" + std::to_string(claim.width) + ".qv3");

    handler_.Read_RGB_sample(1, true);
    handler_.Read_RGB_sample(2, true);
    EXPECT_FALSE(g_Sample_Read_Error);
    EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
    EXPECT_EQ(Frame().Width(), 320);
    EXPECT_EQ(Frame().Height(), 240);
    handler_.Read_RGB_sample(3, true);
    EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(3)));
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(Slot_Decode, RawFramesAreCopiedAndATooSmallAreaIsCorrupt) {
  test::Recording_Plan plan = Solid_Frames(320, 240, 3);
  plan.jpeg = false;
  test::Recording_Builder rec = test::Make_Recording(plan);
  // Slot 2 says its area is one row short of the picture.
  rec.frame_slots[1].area_size_field = rec.area_size - test::Raw_Stride(320);
  Open(rec);
  handler_.Read_RGB_sample(1, true);
  EXPECT_EQ(Pixel(Frame(), 319, 239), 0x5A0000 | Frame_Colour(1).g << 8 | Frame_Colour(1).r);
  handler_.Read_RGB_sample(2, true);
  EXPECT_TRUE(Shows_Corrupt_Frame(Frame()));
  handler_.Read_RGB_sample(3, true);
  EXPECT_EQ(Pixel(Frame(), 0, 0), 0x5A0000 | Frame_Colour(3).g << 8 | Frame_Colour(3).r);
  EXPECT_FALSE(g_Sample_Read_Error);
}

TEST_F(Slot_Decode, FailedReadIsReportedAndTheNextReadClearsTheFlag) {
  test::Recording_Builder rec = test::Make_Recording(Solid_Frames(64, 48, 4));
  // The flag of an earlier recording does not reach this one.
  g_Sample_Read_Error = true;
  Open(rec);
  EXPECT_FALSE(g_Sample_Read_Error);

  handler_.Read_RGB_sample(4, true);
  {
    // Slot 3, which the open does not read, cannot be read from the disk.
    test::Failing_Reads failing(handler_.File_name());
    handler_.Read_RGB_sample(3, true);
  }
  EXPECT_TRUE(g_Sample_Read_Error);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].number, vberr::Path_File_Access_Error);
  EXPECT_EQ(reports_[0].procedure, "Read_RGB_sample of Class Module Class_RGB_file_handler");
  const std::string extra_start =
      " my_fnum= 3\r\n My_Video_adress = " + std::to_string(32017 + 2 * rec.Sample_Size());
  EXPECT_EQ(reports_[0].extra.substr(0, extra_start.size()), extra_start);
  // The frame decoded before the failure is read again for real, and the flag comes right.
  handler_.Read_RGB_sample(4, true);
  EXPECT_FALSE(g_Sample_Read_Error);
  EXPECT_TRUE(Near(Pixel(Frame(), 5, 5), Frame_Colour(4)));
}

TEST_F(Slot_Decode, MessageShowsOncePerRecording) {
  test::Recording_Builder rec = test::Make_Recording(Solid_Frames(64, 48, 3));
  rec.frame_slots[0].jpeg_byte_count = 0;
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    dialogs_.Expect_Message("Failed to read JPG");
    Open(rec);
    for (int16_t slot : {1, 2, 1, 3, 1}) handler_.Read_RGB_sample(slot, true);
    dialogs_.Reset();
    handler_.Close_File();
  }
}

TEST_F(Slot_Decode, CaptureFieldsAndTimeStampsOfTheSlotReadLast) {
  test::Recording_Builder rec = test::Make_Recording(Solid_Frames(64, 48, 3));
  // start_pc_mill of heat 1 is 1000000.
  struct Case {
    int32_t capture_time, stamp;
  };
  const Case cases[] = {{1000030, 30}, {1000020, -10}, {1000000, -10}};
  for (size_t i = 0; i < 3; ++i) rec.frame_slots[i].capture_time = cases[i].capture_time;
  rec.frame_slots[1].capture_delta = -32768;
  rec.frame_slots[1].local_time = 36000123;
  rec.frame_slots[1].jpeg_quality = 77;
  rec.frame_slots[1].event_counter = 4242;
  rec.frame_slots[2].capture_delta = 40000;
  Open(rec);

  handler_.Read_RGB_sample(2, false);
  EXPECT_EQ(handler_.QV3_Capture_mill(), 1000020);
  EXPECT_EQ(handler_.QV3_Capture_Delta(), -32768);
  EXPECT_EQ(handler_.QV3_Capture_local(), 36000123);
  EXPECT_EQ(handler_.QV3_Compression_Quality(), 77);
  EXPECT_EQ(handler_.QV3_JPEG_Size(), static_cast<int32_t>(rec.frame_slots[1].payload.size()));
  EXPECT_EQ(handler_.Capture_HDMI_events(), 4242);
  EXPECT_EQ(handler_.RGB_startmill(), 1000000);
  EXPECT_EQ(handler_.Old_HeatStart(), 0);
  for (int16_t slot = 1; slot <= 3; ++slot) {
    handler_.Read_RGB_sample(slot, false);
    EXPECT_EQ(handler_.RGB_TimeStamp(), cases[slot - 1].stamp) << slot;
    EXPECT_EQ(handler_.Multi_TimeStamp(1), cases[slot - 1].stamp + 1000000) << slot;
  }
  try {
    handler_.QV3_Capture_Delta();
    ADD_FAILURE() << "a capture delta of 40000 is no 16-bit number";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), vberr::Overflow);
  }
}

}  // namespace
}  // namespace zv
