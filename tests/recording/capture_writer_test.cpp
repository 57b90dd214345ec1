// The capture-side writer: a recording made by it opens in the handler with the right counts,
// sizes, capture fields and pictures; its bytes equal the test builder's for the same frames and
// header; the slot sizing, the quality loop and its floor, and creating over an old file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/frame_buffer_rgb.h"
#include "recording/jpeg_encode.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// Frames reach the writer either as raw pictures with clocks, which Capture puts into
// g_Video_Buffers, or as finished JPEGs handed over directly. Start creates the file with its
// 32016-byte header, the slot area D is then set or worked out from samples, and only after that
// are frames appended, each in a slot of D + 58 bytes whatever its JPEG's length. The results are
// checked through a second handler, through the raw file bytes, or through the reports that
// Trap_Errors collects. The buffers, quality and trapping switch are globals, so the fixture sets
// them before each test.
constexpr int Width = 97;  // rows of 291 bytes, padded to 292
constexpr int Height = 64;
// The two bases lie far apart, so a capture time and a local time stored in each other's place
// cannot compare equal.
constexpr int32_t Capture_Base = 5000000;
constexpr int32_t Local_Base = 50400000;

struct Report {
  int32_t number;
  std::string procedure;
};

// Copies instead of casting, so the offset need not be aligned; the caller must make sure that
// four bytes exist there.
int32_t Int32_At(const std::vector<uint8_t>& bytes, int64_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// A smooth picture that changes with k, so every frame differs and JPEG keeps it close.
test::Rgb_Picture Frame_Picture(int k) {
  return test::Rgb_Picture::From(Width, Height, [k](int x, int y) {
    // Red and green never wrap: at most 40 + 2 * 96 = 232 and 30 + 3 * 63 = 219. Only blue depends
    // on k and may wrap, as for k = 5, where 300 becomes 44.
    return test::Rgb{static_cast<uint8_t>(40 + 2 * x), static_cast<uint8_t>(30 + 3 * y),
                     static_cast<uint8_t>(60 * k % 256)};
  });
}

// Noise, which JPEG cannot make small: for the quality loop.
test::Rgb_Picture Noise_Picture(uint32_t seed) {
  // The seed is captured by reference so that it moves on with each pixel. Equal seeds give equal
  // pictures, which the quality test needs when it builds the same noise twice.
  return test::Rgb_Picture::From(Width, Height, [&seed](int, int) {
    seed = seed * 1664525u + 1013904223u;
    return test::Rgb{static_cast<uint8_t>(seed >> 24), static_cast<uint8_t>(seed >> 16),
                     static_cast<uint8_t>(seed >> 8)};
  });
}

class CaptureWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Race_Header = true;
    g_JPEG_Quality = 80;
    g_Compiled = false;
    // Capture adds to the collection without clearing it, and Append_RGB_Frame picks frames by
    // number, so each test has to start from an empty one.
    g_Video_Buffers.Clear();
  }
  void TearDown() override {
    g_Video_Buffers.Clear();
    g_Compiled = false;
    // The sink installed by Trap_Errors holds this fixture's pointer and must be gone before the
    // fixture is destroyed.
    Set_Error_Report_Sink({});
  }

  // Reports go into reports_ instead of a window.
  void Trap_Errors() {
    // Needed along with the sink: a refused frame is then reported and the call returns, so the
    // test can go on to look at the file.
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string&, int32_t number, int32_t,
                                 const std::string& procedure, const std::string&) {
      reports_.push_back({number, procedure});
    });
  }

  // Captured frames 1..n in g_Video_Buffers, with their clocks.
  void Capture(const std::vector<test::Rgb_Picture>& pictures) {
    for (size_t i = 0; i < pictures.size(); ++i) {
      const std::vector<uint8_t> raw = test::Make_Raw_Frame(pictures[i]);
      auto frame = std::make_unique<CVideobuff_RGB>();
      // The length must be set first: FillData_RGB raises a subscript error while the frame has no
      // pixels.
      frame->RGB_Length(static_cast<int32_t>(raw.size()));
      frame->FillData_RGB(raw.data());
      const auto k = static_cast<int32_t>(i);
      // Frames are 40 ms apart on both clocks. The third gets 5000080, 50400080 and a delta of 40;
      // the first has no predecessor, so its delta is 0.
      frame->PutTimestamp(Capture_Base + 40 * k, Local_Base + 40 * k, i == 0 ? 0 : 40);
      g_Video_Buffers.Add(std::move(frame));
    }
  }

  // A new recording of the crop size, interlaced, starting quality 80.
  void Start(cls_VideoFile_handler& h, const std::string& path) {
    h.File_name(path);
    h.Cropped_X(Width);
    h.Cropped_Y(Height);
    h.RGB_interlaced(true);
    h.Initial_Quality(80);
    // Comes after the setters because the new header carries the crop size and interlacing. It
    // leaves the file closed, holding just the header.
    h.Initiate_QV3_File(path);
  }

  test::Scratch_Folder dir_;
  std::vector<Report> reports_;
};

// The bytes are promoted to int before the subtraction, so a negative difference does not wrap.
// Vectors of unequal length fail the expectation, and the loop then stops at the shorter one. The
// first vector must not be empty, since its size is the divisor.
double Mean_Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  EXPECT_EQ(a.size(), b.size());
  double sum = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += std::abs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

TEST_F(CaptureWriter, RecordingReadsBackInTheHandler) {
  const std::string path = dir_ / "heat.qv3";
  std::vector<test::Rgb_Picture> pictures;
  for (int k = 1; k <= 5; ++k) pictures.push_back(Frame_Picture(k));
  Capture(pictures);
  {
    // The inner scope ends the writer's life before the reader opens the file, so nothing can be
    // answered from the writer's memory.
    cls_VideoFile_handler writer;
    Start(writer, path);
    // Fixes D from the captured frames, so it has to come after Capture and before the first
    // append.
    writer.Calculate_Compressed_Size(g_Video_Buffers);
    for (int16_t k = 1; k <= 5; ++k) writer.Append_RGB_Frame(k);
    writer.Close_File();
  }

  const std::vector<uint8_t> file = test::File_Bytes(path);
  cls_VideoFile_handler reader;
  reader.File_name(path);
  reader.Open_RGB_File();
  ASSERT_TRUE(reader.File_open());
  EXPECT_EQ(reader.Num_Frames(), 5);
  EXPECT_EQ(reader.Num_fields(), 10);
  EXPECT_EQ(reader.Width(), Width);
  EXPECT_EQ(reader.Height(), Height);
  Cls_XML_header& hdr = reader.Header();
  const int32_t area = hdr.RGB_Image_Size();
  // D is the largest sample plus 5500, cut down to whole thousands, so it is at least 5000 and a
  // multiple of 1000.
  EXPECT_EQ(area % 1000, 0);
  EXPECT_GE(area, 5000);
  EXPECT_EQ(hdr.RGB_Sample_Size(), area + 58);
  EXPECT_EQ(static_cast<int64_t>(file.size()), 32016 + 5 * int64_t{area + 58});
  EXPECT_EQ(hdr.RGB_fourcc(), "IJL");
  EXPECT_EQ(hdr.RGB_JPEG_codec(), "Intel");
  EXPECT_EQ(hdr.RGB_JPEG_Quality(), "80");
  EXPECT_TRUE(hdr.RGB_interlaced());
  EXPECT_FALSE(hdr.RGB_Rotated());

  int32_t largest = 0, smallest = INT32_MAX;
  // One reference serves the whole loop: each Read_RGB_sample with true decodes into this same
  // surface.
  const cDIBSection& frame = reader.obj_DIB_Deint_source[0];
  for (int16_t k = 1; k <= 5; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    reader.Read_RGB_sample(k, true);
    ASSERT_FALSE(g_Sample_Read_Error);
    // Frame numbers count from 1 but the clocks from 0, so frame 1 carries the base itself.
    EXPECT_EQ(reader.QV3_Capture_mill(), Capture_Base + 40 * (k - 1));
    EXPECT_EQ(reader.QV3_Capture_Delta(), k == 1 ? 0 : 40);
    EXPECT_EQ(reader.QV3_Capture_local(), Local_Base + 40 * (k - 1));
    EXPECT_EQ(reader.QV3_Compression_Quality(), 80);
    const int32_t L = reader.QV3_JPEG_Size();
    ASSERT_GT(L, 0);
    ASSERT_LE(L, area);
    largest = std::max(largest, L);
    smallest = std::min(smallest, L);

    // The decoded frame, pixel bytes only (the rows' padding is the surface's own).
    ASSERT_EQ(frame.Width(), Width);
    ASSERT_EQ(frame.Height(), Height);
    const std::vector<uint8_t> expected = test::Make_Raw_Frame(pictures[k - 1]);
    const int stride = test::Raw_Stride(Width);
    ASSERT_EQ(frame.BytesPerScanLine(), stride);
    // Only 291 of each row's 292 bytes are compared.
    std::vector<uint8_t> got, want;
    for (int row = 0; row < Height; ++row) {
      const uint8_t* g = frame.DIBSectionBitsPtr() + row * stride;
      const uint8_t* w = expected.data() + row * stride;
      got.insert(got.end(), g, g + 3 * Width);
      want.insert(want.end(), w, w + 3 * Width);
    }
    EXPECT_LT(Mean_Difference(got, want), 3.0);
  }
  // The header's extremes must agree with the lengths found slot by slot.
  EXPECT_EQ(hdr.RGB_Compressed_max_Size(), largest);
  EXPECT_EQ(hdr.RGB_Compressed_min_Size(), smallest);
  reader.Close_File();
}

TEST_F(CaptureWriter, BytesEqualTheTestBuilders) {
  const std::string path = dir_ / "same.qv3";
  std::vector<std::vector<uint8_t>> jpegs;
  for (int k = 1; k <= 3; ++k) jpegs.push_back(test::Make_JPEG(Frame_Picture(k)));

  cls_VideoFile_handler writer;
  Start(writer, path);
  // Sets D directly, without samples, so each slot takes 20000 + 58 bytes.
  writer.Set_JPG_Maxsize(20000);
  writer.Open_qv3_for_Append();
  for (int k = 1; k <= 3; ++k) {
    const auto& j = jpegs[static_cast<size_t>(k - 1)];
    // Local time comes before capture time in this call. Each field gets a value of its own, such
    // as quality 71 and event counter 1001 for the first frame, so swapped fields would show as
    // differing bytes.
    writer.Append_Compressed_RGB_Frame(Local_Base + k, Capture_Base + 40 * k, 40,
                                       static_cast<int16_t>(70 + k), static_cast<int32_t>(j.size()),
                                       j.data(), 1000 + k);
  }
  EXPECT_EQ(writer.Measured_Sample_Size(), 20058);
  writer.Close_File();
  // Taken after Close_File, so the builder gets the header text in its final state. The text is
  // turned into Cp1252 because the file's bytes are compared with it.
  const std::string xml = Utf8_To_Cp1252(writer.Get_DOM_string());

  test::Recording_Builder rec;
  rec.xml = xml;
  rec.area_size = 20000;
  for (int k = 1; k <= 3; ++k) {
    test::Slot_Plan slot;
    slot.capture_time = Capture_Base + 40 * k;
    slot.capture_delta = 40;
    slot.local_time = Local_Base + k;
    slot.jpeg_quality = 70 + k;
    slot.event_counter = 1000 + k;
    slot.payload = jpegs[static_cast<size_t>(k - 1)];
    rec.frame_slots.push_back(slot);
  }
  const std::vector<uint8_t> expected = rec.Bytes();
  const std::vector<uint8_t> written = test::File_Bytes(path);
  // Must hold before the loop, which indexes both vectors by the length of one.
  ASSERT_EQ(written.size(), expected.size());
  for (size_t i = 0; i < written.size(); ++i) {
    ASSERT_EQ(written[i], expected[i]) << "first difference at offset " << i;
  }
}

TEST_F(CaptureWriter, AreaComesFromTheLargestSample) {
  // Samples n - 1, n / 2 and 2 of seven frames: 6, 4 (3.5 to even) and 2. Frame 4 is noise and
  // the largest; the noise of frame 7 is not sampled.
  std::vector<test::Rgb_Picture> pictures;
  for (int k = 1; k <= 7; ++k)
    pictures.push_back(k == 4 || k == 7 ? Noise_Picture(k) : Frame_Picture(k));
  Capture(pictures);
  int32_t largest = 0;
  for (int k : {6, 4, 2}) {
    const auto raw = test::Make_Raw_Frame(pictures[static_cast<size_t>(k - 1)]);
    // The view only points into raw, which has to live until the encoding is done.
    const Bgr_Picture view{raw.data(), Width, Height, test::Raw_Stride(Width)};
    largest = std::max(largest, static_cast<int32_t>(Encode_JPEG(view, 80).size()));
  }
  cls_VideoFile_handler h;
  Start(h, dir_ / "sized.qv3");
  h.Calculate_Compressed_Size(g_Video_Buffers);
  // Integer division cuts down to thousands: a largest sample of 12300 gives 17800 and then 17000.
  // The room left above the sample is always between 4501 and 5500 bytes.
  EXPECT_EQ(h.Area_Size(), (largest + 5500) / 1000 * 1000);
  EXPECT_EQ(h.Header().RGB_Image_Size(), h.Area_Size());

  // No frames at all: the largest sample is 0 and D is 5000.
  g_Video_Buffers.Clear();
  // A second call on the same handler replaces the earlier D instead of keeping the larger one.
  h.Calculate_Compressed_Size(g_Video_Buffers);
  EXPECT_EQ(h.Area_Size(), 5000);
}

TEST_F(CaptureWriter, QualityIsLoweredUntilTheFrameFits) {
  Capture({Noise_Picture(1)});
  const auto raw = test::Make_Raw_Frame(Noise_Picture(1));
  const Bgr_Picture view{raw.data(), Width, Height, test::Raw_Stride(Width)};
  const auto size_at = [&](int16_t q) { return static_cast<int32_t>(Encode_JPEG(view, q).size()); };
  // The middle case relies on this: its area is one byte short of the size at 80, so the frame
  // must be smaller at 68 to fit.
  ASSERT_LT(size_at(68), size_at(80));

  struct Case {
    int32_t area;
    int32_t quality;
  };
  // Exactly D bytes fits at the first quality; one byte less takes the next one, 68.
  for (const Case c : {Case{size_at(80), 80}, Case{size_at(80) - 1, 68}, Case{size_at(68), 68}}) {
    const std::string path = dir_ / ("q" + std::to_string(c.area) + ".qv3");
    cls_VideoFile_handler h;
    Start(h, path);
    // Sets D to the exact byte count under test; sampling would add its reserve and the quality
    // would never need lowering.
    h.Initialize_RGB_sample(c.area);
    h.Append_RGB_Frame(1);
    EXPECT_EQ(h.Measured_Sample_Size(), c.area + 58);
    // Read without a Close_File, so the appended slot must already have reached the file.
    const auto file = test::File_Bytes(path);
    ASSERT_EQ(file.size(), static_cast<size_t>(32016 + c.area + 58));
    // Within a slot, the quality used is at offset 24 and the JPEG's length at offset 32. The
    // quality written is the one that finally fitted, not the starting 80.
    EXPECT_EQ(Int32_At(file, 32016 + 24), c.quality) << "area " << c.area;
    EXPECT_EQ(Int32_At(file, 32016 + 32), size_at(static_cast<int16_t>(c.quality)));
  }
}

TEST_F(CaptureWriter, FrameThatNeverFitsIsRefusedAndTheLoopEnds) {
  // Must be on before the append, since the refusal is checked through the collected report.
  Trap_Errors();
  Capture({Noise_Picture(2)});
  const std::string path = dir_ / "tight.qv3";
  cls_VideoFile_handler h;
  Start(h, path);
  h.Initialize_RGB_sample(100);  // no JPEG of this frame is that small, even at quality 3
  h.Append_RGB_Frame(1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].procedure, "append_RGB_frame of cls_avi_handler");
  // The refusal shows up as a subscript error.
  EXPECT_EQ(reports_[0].number, vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(h.RGB_frames_appended(), 0);
  // Nothing of the refused frame was written: the file is still the bare header.
  EXPECT_EQ(test::File_Bytes(path).size(), 32016u);
}

TEST_F(CaptureWriter, CompressedFrameLargerThanTheAreaIsRefused) {
  Trap_Errors();
  const std::string path = dir_ / "big.qv3";
  cls_VideoFile_handler h;
  Start(h, path);
  h.Initialize_RGB_sample(1000);
  h.Open_qv3_for_Append();
  // These bytes are not a JPEG; the append goes by the length alone and does not look inside.
  const std::vector<uint8_t> jpeg(1001, 0x55);
  h.Append_Compressed_RGB_Frame(0, 0, 0, 80, 1001, jpeg.data(), 0);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].procedure,
            "Append_Compressed_RGB_Frame of Class Module cls_VideoFile_handler");
  // Exactly D bytes are accepted, which puts the limit between 1000 and 1001. It also shows that
  // the handler can still append after a refusal.
  h.Append_Compressed_RGB_Frame(0, 0, 0, 80, 1000, jpeg.data(), 0);
  EXPECT_EQ(reports_.size(), 1u);
  h.Close_File();
  // One slot of 1000 + 58 bytes: the refused frame left no gap before it.
  EXPECT_EQ(test::File_Bytes(path).size(), 32016u + 1058u);
}

TEST_F(CaptureWriter, EveryWayOfAppendingMeasuresTheSameSlotSize) {
  const std::vector<uint8_t> jpeg = test::Make_JPEG(Frame_Picture(1));
  const auto L = static_cast<int32_t>(jpeg.size());
  Capture({Frame_Picture(1), Frame_Picture(2), Frame_Picture(3)});

  cls_VideoFile_handler compressed;
  Start(compressed, dir_ / "a.qv3");
  compressed.Initialize_RGB_sample(30000);
  compressed.Open_qv3_for_Append();
  for (int i = 0; i < 3; ++i) {
    compressed.Append_Compressed_RGB_Frame(0, 40 * i, 40, 90, L, jpeg.data(), i);
  }
  // Still the size of one slot after three appends, so the measure is not a running total.
  EXPECT_EQ(compressed.Measured_Sample_Size(), 30058);

  cls_VideoFile_handler prepared;
  Start(prepared, dir_ / "b.qv3");
  prepared.Initialize_RGB_sample(30000);
  for (int i = 0; i < 2; ++i) {
    // Setup_RGB_sample prepares the slot and Append_RGB_sample writes it, so the two are called as
    // a pair for each frame.
    prepared.Setup_RGB_sample(0, 40 * i, jpeg.data(), L, 90, Width, Height, i);
    prepared.Append_RGB_sample();
  }
  EXPECT_EQ(prepared.Measured_Sample_Size(), 30058);

  cls_VideoFile_handler captured;
  Start(captured, dir_ / "c.qv3");
  captured.Initialize_RGB_sample(30000);
  // Takes frame 1 from g_Video_Buffers and compresses it itself, unlike the other two ways, which
  // are given a finished JPEG.
  captured.Append_RGB_Frame(1);
  EXPECT_EQ(captured.Measured_Sample_Size(), 30058);
}

TEST_F(CaptureWriter, TheFrameCountIsWrittenWhateverTheSuffixCase) {
  Capture({Frame_Picture(1), Frame_Picture(2), Frame_Picture(3)});
  for (const char* name : {"heat.qv3", "HEAT.QV3", "heat.Qv3", "heat.qV3"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ / name;
    {
      cls_VideoFile_handler writer;
      Start(writer, path);
      writer.Calculate_Compressed_Size(g_Video_Buffers);
      for (int16_t k = 1; k <= 3; ++k) writer.Append_RGB_Frame(k);
      // The count is checked after closing, through a new handler that has only the file to go by.
      writer.Close_File();
    }
    cls_VideoFile_handler reader;
    reader.File_name(path);
    reader.Open_RGB_File();
    ASSERT_TRUE(reader.File_open());
    // The count stored in the header and the one the handler reports must both be 3.
    EXPECT_EQ(reader.Header().Frames_no(), 3);
    EXPECT_EQ(reader.Num_Frames(), 3);
  }
}

TEST_F(CaptureWriter, OneFrameRecordingOpens) {
  const std::vector<uint8_t> jpeg = test::Make_JPEG(Frame_Picture(1));
  const std::string path = dir_ / "one.qv3";
  {
    cls_VideoFile_handler h;
    Start(h, path);
    h.Initialize_RGB_sample(20000);
    h.Open_qv3_for_Append();
    h.Append_Compressed_RGB_Frame(0, 0, 0, 90, static_cast<int32_t>(jpeg.size()), jpeg.data(), 0);
    h.Close_File();
  }
  cls_VideoFile_handler reader;
  reader.File_name(path);
  reader.Open_RGB_File();
  EXPECT_TRUE(reader.File_open());
  EXPECT_EQ(reader.Num_Frames(), 1);
  // The slot size must be right even when there is no second slot to measure the distance to.
  EXPECT_EQ(reader.Header().RGB_Sample_Size(), 20058);
}

TEST_F(CaptureWriter, CreatingOverAnOldFileEmptiesItFirst) {
  const std::string path = dir_ / "old.qv3";
  {
    // Far longer than the 32016-byte header, so an old tail that survived would show in the file
    // size.
    std::vector<uint8_t> junk(250000, 0xC3);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
  }
  cls_VideoFile_handler h;
  Start(h, path);
  EXPECT_FALSE(h.File_open());
  const auto file = test::File_Bytes(path);
  ASSERT_EQ(file.size(), 32016u);
  EXPECT_EQ(std::memcmp(file.data(), "QVK3", 4), 0);
  // The end marker fills the header's last four bytes, 32012 to 32015.
  EXPECT_EQ(std::memcmp(file.data() + 32012, "QVKX", 4), 0);

  // Creating while the file is held open empties it as well.
  h.Create_File();
  ASSERT_TRUE(h.File_open());
  // Called with the file already open, unlike in Start, and it must leave the file closed all the
  // same.
  h.Create_QV3_header();
  EXPECT_FALSE(h.File_open());
  EXPECT_EQ(test::File_Bytes(path).size(), 32016u);
}

TEST_F(CaptureWriter, NewHeaderCarriesTheCaptureValues) {
  cls_VideoFile_handler h;
  h.File_name(dir_ / "values.qv3");
  h.Cropped_X(720);
  h.Cropped_Y(576);
  h.RGB_interlaced(false);
  h.RGB_Rotated(true);
  h.RGB_Topdelim_Y(120);
  h.Create_QV3_header();
  // Set after the header was created and read back from the handler itself, not from the header.
  h.Measured_fps(25);
  Cls_XML_header& hdr = h.Header();
  EXPECT_EQ(hdr.RGB_X(), 720);
  EXPECT_EQ(hdr.RGB_Y(), 576);
  EXPECT_FALSE(hdr.RGB_interlaced());
  EXPECT_TRUE(hdr.RGB_Rotated());
  // The header has this value as text in a spare field, so the number comes back as a string.
  EXPECT_EQ(hdr.Hdr_spare1(), "120");
  // This test gave the handler no value for these three fields, yet a new header must have them
  // filled.
  EXPECT_EQ(hdr.RGB_fourcc(), "IJL");
  EXPECT_EQ(hdr.RGB_JPEG_codec(), "Intel");
  EXPECT_EQ(hdr.RGB_JPEG_Quality(), "80");
  EXPECT_EQ(h.Measured_fps(), 25);
}

TEST_F(CaptureWriter, MaxsizeZeroOnlyComplains) {
  Scripted_Dialogs dialogs;
  // The message is scripted before the call that shows it, and Verify at the end checks that it
  // came.
  dialogs.Expect_Message("JPG compression problem, please restart program!");
  cls_VideoFile_handler h;
  Start(h, dir_ / "max.qv3");
  h.Set_JPG_Maxsize(3000);
  // The refused 0 must not overwrite the 3000 set just before.
  h.Set_JPG_Maxsize(0);
  EXPECT_EQ(h.Header().RGB_Compressed_buffer_Size(), 3000);
  // The slot area stayed at 3000 bytes: a slot is 3058 bytes.
  const std::vector<uint8_t> jpeg(10, 1);
  h.Open_qv3_for_Append();
  h.Append_Compressed_RGB_Frame(0, 0, 0, 80, 10, jpeg.data(), 0);
  h.Close_File();
  EXPECT_EQ(test::File_Bytes(dir_ / "max.qv3").size(), 32016u + 3058u);
  dialogs.Verify();
}

TEST_F(CaptureWriter, CreateFileInAMissingFolderSaysSo) {
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message_Containing("File error! Check capture folder! ");
  // Cleared first, so that a true flag afterwards can only come from this Create_File.
  g_Error_Seen = false;
  cls_VideoFile_handler h;
  h.File_name(dir_ / "no-such-folder/heat.qv3");
  h.Create_File();
  EXPECT_FALSE(h.File_open());
  EXPECT_TRUE(g_Error_Seen);
  dialogs.Verify();
  // SetUp and TearDown do not touch this flag, so the test clears it for those that follow.
  g_Error_Seen = false;
}

}  // namespace
}  // namespace zv
