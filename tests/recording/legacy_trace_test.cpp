// Trace points inside legacy DV frames written into the file and read back, the header's trace
// settings, the XML dump, the cross-fade over the first frame, the .qv2 conversion, and the
// handler's plain open and close. Recordings are built byte by byte with real DV25 frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "kernels/binder.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// PAL DV25 frame: 12 DIF sequences of 12000 bytes each. File offsets below are built from it, so
// these tests do not fit NTSC frames, which have 120000 bytes.
constexpr size_t Frame_Size = 144000;
// Counted from 0 within a frame: 4 * 12000 + 8, so 8 bytes into the fifth DIF sequence. The
// handler's Trace_Pos counts from 1 and gives 48009 for the same place.
constexpr size_t Record_At = 48008;
const test::Rgb Colours[] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}};

// Real DV25 frames in three colours, encoded once for every test.
const std::vector<std::vector<uint8_t>>& Real_Frames() {
  // Encoded on the first call and kept for the whole run. Callers share the one const copy, so a
  // test that needs altered frames has to copy them first.
  static const std::vector<std::vector<uint8_t>> frames = [] {
    std::vector<std::vector<uint8_t>> out;
    for (const test::Rgb& c : Colours) {
      out.push_back(test::Encode_DV_Frame([&](int, int) { return c; }));
    }
    return out;
  }();
  return frames;
}

// The low byte comes first, and the cast restores the sign: bytes FB FF give 0xFFFB, which is -5.
// The caller must make sure that at + 1 lies inside the vector.
int16_t LE16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

// A QVK1 recording of `frames` frames of `streams` streams (frame k stream s: colour k + s).
test::Qvk1_Plan Qvk1(int frames, int streams, const std::string& extra_xml = {}) {
  test::Qvk1_Plan plan;
  std::vector<test::Stream_Facts> facts(static_cast<size_t>(streams));
  for (int s = 0; s < streams; ++s)
    facts[static_cast<size_t>(s)].camera_pos = std::to_string(s + 1);
  plan.xml = test::Legacy_Header_XML(std::to_string(streams), std::to_string(frames), facts);
  // The extra elements go in just before the last closing tag, so they become the last children of
  // the header element. If the tag were not there, rfind would give npos and insert would throw.
  if (!extra_xml.empty()) plan.xml.insert(plan.xml.rfind("</QVK_header>"), extra_xml);
  // All streams of one frame come before the next frame. With two streams, frame 2 of stream 1 is
  // therefore the third picture in the file, two frame sizes after the first.
  for (int f = 0; f < frames; ++f) {
    for (int s = 0; s < streams; ++s) plan.frames.push_back(Real_Frames()[(f + s) % 3]);
  }
  return plan;
}

// Frames follow one another with no header, so frame k, counted from 0, begins at k * 144000.
// Colours repeat after three frames.
std::vector<uint8_t> Raw_DV(int frames) {
  std::vector<uint8_t> out;
  for (int k = 0; k < frames; ++k) {
    const auto& f = Real_Frames()[static_cast<size_t>(k % 3)];
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// Gives 0 when the body finishes without an error, so comparing with a number also proves that
// something was raised. Only VbError is caught; another exception type leaves the helper and fails
// the test.
int Error_Number(const std::function<void()>& body) {
  try {
    body();
  } catch (const VbError& e) {
    return e.number();
  }
  return 0;
}

class Legacy_Trace : public test::Handler_Files_Test {
 protected:
  void TearDown() override {
    // The base class tears down first, so the report check comes last and applies to every test of
    // this fixture.
    Handler_Files_Test::TearDown();
    Expect_No_Reports();
  }

  Image_Box box_{360, 288};
};

// Channel 10 of the second field: X at record offset 46, Y at 86 (the record's last bytes).
TEST_F(Legacy_Trace, PointOfChannel10InField2IsWrittenIntoItsFrameAndReadBack) {
  // The expected file is the original bytes plus the one record that may change. With -1 the
  // expected file stays the original, so for raw DV the points can be set and read through the
  // handler but must not reach the file.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int64_t frame2_at;  // where frame 2 of stream 1 begins in the file, -1: never written
  };
  const test::Avi_File avi = [] {
    test::Avi_Plan plan;
    plan.frames = {Real_Frames()[0], Real_Frames()[1]};
    return test::Make_Avi(plan);
  }();
  const Case cases[] = {
      {"two.qv2", test::Qvk1_Bytes(Qvk1(2, 2)), 100005 + 2 * int64_t{Frame_Size}},
      {"clip.avi", avi.bytes, avi.frame_chunk_offsets[1] + 8},
      {"clip.dv", Raw_DV(2), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    const bool is_avi = std::string(c.name).ends_with(".avi");
    handler_.File_name(path);
    ASSERT_TRUE(is_avi ? handler_.Open_AVI_File() : handler_.Open_File(path));
    handler_.Draw_Field(4, box_, 0, 1);  // frame 2, second field
    // Channels run from 1 to 10. The setter and the getter both refuse 11 with error 9, subscript
    // out of range, before any point is stored.
    EXPECT_EQ(Error_Number([&] { handler_.Trace_X(11); }), 9);
    EXPECT_EQ(Error_Number([&] { handler_.Update_Trace_Data(11, 1, 1); }), 9);
    handler_.Update_Trace_Data(10, 1234, -5);
    handler_.Update_Trace_Data(1, 7, 8);
    EXPECT_EQ(handler_.Trace_X(10), 1234);
    EXPECT_EQ(handler_.Trace_Y(10), -5);
    // Closed before the bytes are compared, so the check sees what finally stands on disk.
    handler_.Close_File();

    const std::vector<uint8_t> after = test::File_Bytes(path);
    std::vector<uint8_t> expected = c.bytes;
    if (c.frame2_at >= 0) {
      const auto at = static_cast<size_t>(c.frame2_at) + Record_At;
      // Record layout as checked here: marker at 0, the number 87 at 4, X values from 8, Y values
      // from 48. Each channel has two 16-bit values, one per field. Channel 10, field 2 gives X at
      // 8 + 9 * 4 + 2 = 46 and Y 40 bytes later, at 86, which ends the record at 88 bytes.
      EXPECT_EQ(std::string(after.begin() + at, after.begin() + at + 4), "QVTD");
      EXPECT_EQ(LE16(after, at + 4), 87);
      EXPECT_EQ(LE16(after, at + 46), 1234);
      EXPECT_EQ(LE16(after, at + 86), -5);
      EXPECT_EQ(LE16(after, at + 8 + 2), 7);  // channel 1, field 2
      // The 88 bytes of the record are taken over from the written file, so the whole-file
      // comparison below judges only the bytes around it.
      std::copy(after.begin() + at, after.begin() + at + 88, expected.begin() + at);
    }
    EXPECT_TRUE(after == expected) << "only the record changes";

    if (c.frame2_at < 0) continue;
    handler_.File_name(path);
    ASSERT_TRUE(is_avi ? handler_.Open_AVI_File() : handler_.Open_File(path));
    handler_.Read_Trace_Array();
    // One entry per frame, not per stored picture: two.qv2 holds four pictures in two streams and
    // still counts 2.
    ASSERT_EQ(handler_.Trace_Array_Count(), 2);
    int16_t x = 0, y = 0;
    // The second argument is a field number over the whole recording. Field 4 is the second field
    // of frame 2; two frames end at field 4, so field 5 is refused below.
    handler_.Trace_Array_Coords(10, 4, x, y);
    EXPECT_EQ(x, 1234);
    EXPECT_EQ(y, -5);
    handler_.Trace_Array_Coords(10, 3, x, y);  // the first field of the frame has none
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Error_Number([&] { handler_.Trace_Array_Coords(10, 5, x, y); }), 9);
    // A frame read takes its record from the array.
    handler_.Draw_Field(4, box_, 0, 1);
    EXPECT_EQ(handler_.Trace_X(10), 1234);
    handler_.Read_Frame(1, 1);
    handler_.Read_Trace_Data();
    // Positions count from 1, which leaves 0 free to mean that the frame has no record. Frame 1
    // was never given a point.
    EXPECT_EQ(handler_.Trace_Pos(), 0);
    handler_.Read_Frame(2, 1);
    handler_.Read_Trace_Data();
    EXPECT_EQ(handler_.Trace_Pos(), static_cast<int32_t>(Record_At) + 1);
    EXPECT_EQ(std::memcmp(handler_.Trace_Read().data(), "QVTD", 4), 0);
    // Clearing keeps the marker and zeroes every point, in the file too.
    handler_.Clear_all_Traces();
    handler_.Close_File();
    const std::vector<uint8_t> cleared = test::File_Bytes(path);
    const auto at = static_cast<size_t>(c.frame2_at) + Record_At;
    EXPECT_EQ(std::string(cleared.begin() + at, cleared.begin() + at + 4), "QVTD");
    EXPECT_EQ(LE16(cleared, at + 46), 0);
    EXPECT_EQ(LE16(cleared, at + 86), 0);
  }
}

TEST_F(Legacy_Trace, ANewRecordingStartsWithoutTheLastOnesTracePoints) {
  const std::string first = Write("first.qv2", test::Qvk1_Bytes(Qvk1(1, 1)));
  const std::string second = Write("second.qv2", test::Qvk1_Bytes(Qvk1(1, 1)));
  ASSERT_TRUE(handler_.Open_File(first));
  handler_.Read_Trace_Array();
  handler_.Draw_Field(2, box_, 0, 1);
  handler_.Update_Trace_Data(1, 11, 12);
  // The first recording is deliberately left open. Opening the second must itself drop the points
  // and the trace array, or channel 1 would carry 11 and 12 into the new file.
  ASSERT_TRUE(handler_.Open_File(second));
  handler_.Draw_Field(2, box_, 0, 1);
  handler_.Update_Trace_Data(2, 21, 22);
  EXPECT_EQ(handler_.Trace_X(1), 0);
  handler_.Close_File();
  const std::vector<uint8_t> bytes = test::File_Bytes(second);
  const size_t at = 100005 + Record_At;
  // Offset 10 is channel 1, field 2, and offset 14 is channel 2, field 2. The zero shows that
  // writing channel 2 brought no old channel 1 point along.
  EXPECT_EQ(LE16(bytes, at + 8 + 2), 0);   // channel 1, field 2
  EXPECT_EQ(LE16(bytes, at + 8 + 6), 21);  // channel 2, field 2
}

TEST_F(Legacy_Trace, NothingIsWrittenWithoutAFrameInStoreOrIntoAReadOnlyFile) {
  const std::vector<uint8_t> bytes = test::Qvk1_Bytes(Qvk1(1, 1));
  const std::string path = Write("one.qv2", bytes);
  ASSERT_TRUE(handler_.Open_File(path));
  // The file is open but no frame has been read, so there is no frame to write back or to search
  // for a record. Both calls raise error 9.
  EXPECT_EQ(Error_Number([&] { handler_.Rewrite_DV_frame(); }), 9);
  EXPECT_EQ(Error_Number([&] { handler_.Read_Trace_Data(); }), 9);
  handler_.Close_File();
  ::chmod(path.c_str(), 0444);
  ASSERT_TRUE(handler_.Open_File(path));
  handler_.Read_Frame(1, 1);
  // Opening and reading a write-protected file still work; only the attempt to change it raises
  // error 70, permission denied.
  EXPECT_EQ(Error_Number([&] { handler_.Clear_Trace_Data(); }), 70);
  handler_.Close_File();
  ::chmod(path.c_str(), 0644);
  EXPECT_TRUE(test::File_Bytes(path) == bytes);
}

TEST_F(Legacy_Trace, TraceSettingsPersistInTheHeader) {
  // The setters below address channel 3, so the header needs an element with that id. Its starting
  // values differ from the ones set, which keeps a setter that does nothing from passing.
  const std::string trace =
      "<trace id=\"3\"><trace_color>0</trace_color><trace_bezier>f</trace_bezier>"
      "<trace_thickness>1</trace_thickness><trace_name>noname</trace_name></trace>\r\n";
  const std::string path = Write("traces.qv2", test::Qvk1_Bytes(Qvk1(1, 1, trace)));
  ASSERT_TRUE(handler_.Open_File(path));
  handler_.Trace_Color(3, 16711935);
  handler_.Trace_Name(3, "club head");
  handler_.Trace_Bezier(3, true);
  handler_.Trace_Thickness(3, 4);
  // Opened again without a close, so the settings must have reached the file by the time its
  // header is read anew.
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Trace_Color(3), 16711935);
  EXPECT_EQ(handler_.Trace_Name(3), "club head");
  EXPECT_TRUE(handler_.Trace_Bezier(3));
  EXPECT_EQ(handler_.Trace_Thickness(3), 4);
  EXPECT_EQ(handler_.Trace_Color(4), 0);  // no such channel: 0, no error
}

TEST_F(Legacy_Trace, HeaderTextsAndDrawingObjectsGoThroughToTheDocument) {
  // The global is true only while the header is created and then gets its earlier value back, so
  // tests that run later do not inherit it. No recording is opened here; the texts live in the
  // header document alone.
  const bool golf = g_Golf_Header;
  g_Golf_Header = true;
  handler_.Header().Golfing(true);
  handler_.Header().Create_Header();
  g_Golf_Header = golf;
  handler_.comment(2, "second");
  handler_.Subject_name("Ann");
  handler_.anp_line(150, "last line");
  handler_.anp_file_lines(7);
  handler_.anp_filename("swing.anp");
  handler_.SpecApp("golf");
  handler_.Camera_ID(1, "cam A");
  // The eight coordinates all differ and the last is negative, so a swapped pair or a lost sign
  // shows up in the comparison after loading.
  handler_.Save_Graph_object(25, 2, 1, 255, 3, 4, true, 1, 2, 3, 4, 5, 6, 7, -8);
  EXPECT_EQ(handler_.comment(2), "second");
  EXPECT_EQ(handler_.Subject_name(), "Ann");
  EXPECT_EQ(handler_.anp_line(150), "last line");
  EXPECT_EQ(handler_.anp_file_lines(), 7);
  EXPECT_EQ(handler_.anp_filename(), "swing.anp");
  EXPECT_EQ(handler_.SpecApp(), "golf");
  EXPECT_EQ(handler_.Camera_ID(1), "cam A");
  int16_t type = 0, layer = 0, line_type = 0, width = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0,
          y3 = 0, x4 = 0, y4 = 0;
  int32_t color = 0;
  bool filled = false;
  handler_.Load_Graph_object(25, type, layer, color, line_type, width, filled, x1, y1, x2, y2, x3,
                             y3, x4, y4);
  EXPECT_EQ(std::vector<int>(
                {type, layer, color, line_type, width, filled, x1, y1, x2, y2, x3, y3, x4, y4}),
            std::vector<int>({2, 1, 255, 3, 4, 1, 1, 2, 3, 4, 5, 6, 7, -8}));
  EXPECT_EQ(Error_Number([&] { handler_.anp_line(151); }), 91);
}

TEST_F(Legacy_Trace, TwoDumpsLongThenShortLeaveTheShortText) {
  // Folders are tried in order. The first does not exist, so the dump lands in the second, and the
  // returned path tells which one took it.
  const std::string written = cls_VideoFile_handler::Dump_Text_Into({dir_ / "none/here", dir_ / ""},
                                                                    std::string(5000, 'x'));
  EXPECT_EQ(written, dir_ / "dumpxml.xml");
  // The second dump has to cut the file down from 5000 bytes to 11, or old x characters would
  // follow the text. The UTF-8 pair C3 A9 is written as the single byte E9.
  cls_VideoFile_handler::Dump_Text_Into({dir_ / ""}, "<a>caf\xc3\xa9</a>");
  const std::vector<uint8_t> bytes = test::File_Bytes(written);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<a>caf\xe9</a>");
  // A link in the file's place is not followed: the next folder takes the dump.
  fs::create_directory(dir_ / "linked");
  Write("victim", {'v'});
  fs::create_symlink(dir_ / "victim", dir_ / "linked/dumpxml.xml");
  fs::create_directory(dir_ / "next");
  EXPECT_EQ(cls_VideoFile_handler::Dump_Text_Into({dir_ / "linked", dir_ / "next"}, "t"),
            dir_ / "next/dumpxml.xml");
  EXPECT_EQ(test::File_Bytes(dir_ / "victim"), std::vector<uint8_t>{'v'});
  // With no other folder to turn to, the refused link becomes an error. The test asks only that
  // some error is raised, not which number.
  EXPECT_NE(Error_Number([&] { cls_VideoFile_handler::Dump_Text_Into({dir_ / "linked"}, "t"); }),
            0);
}

TEST_F(Legacy_Trace, TheDumpGoesBesideTheProgram) {
  const std::string written = handler_.Dump_XML_String("<x/>");
  EXPECT_EQ(fs::path(written).parent_path(), fs::canonical("/proc/self/exe").parent_path());
  EXPECT_EQ(test::Read_Bytes(written), "<x/>");
  // This dump lies beside the test program, outside the scratch folder, so the test removes it
  // itself.
  fs::remove(written);
}

TEST_F(Legacy_Trace, CrossFadeWeighsTheCurrentFrameOverTheFirst) {
  const std::string path = Write("fade.dv", Raw_DV(3));
  ASSERT_TRUE(handler_.Open_File(path));
  Image_Box box(720, 576);
  // No overlay pictures yet: refused, nothing read outside them.
  EXPECT_EQ(Error_Number([&] { handler_.A_Blend(box); }), 9);
  // Sets up the overlay pictures that A_Blend refused to work without. Drawing frame 1 afterwards
  // fills the one kept as the first frame.
  handler_.Overlay(4);
  int32_t frame = 1;
  handler_.Draw_Frame(frame, &box, 0, 1, nullptr, 0);  // the first frame is kept
  const cDIBSection& first = *handler_.Overlay_Surface(2);
  const cDIBSection& target = *handler_.Overlay_Surface(1);
  const cDIBSection& current = handler_.obj_DIB_Deint_target[0];
  // The two ends of the fade: at 30 the target equals the current frame byte for byte, at 0 it
  // equals the first. Frame 1 is red and frame 3 blue, so one cannot pass for the other.
  for (int16_t weight : {30, 0}) {
    handler_.Blend_faktor(weight);
    handler_.Read_Frame(3, 1);
    handler_.A_Blend(box);
    const cDIBSection& expected = weight == 30 ? current : first;
    ASSERT_EQ(target.SizeImage(), expected.SizeImage());
    EXPECT_EQ(std::memcmp(target.DIBSectionBitsPtr(), expected.DIBSectionBitsPtr(),
                          static_cast<size_t>(target.SizeImage())),
              0)
        << "weight " << weight;
  }
  // One refresh for Draw_Frame and one for each of the two blends. The refused blend at the start
  // must not add a fourth.
  EXPECT_EQ(box.Refreshes(), 3);
}

TEST_F(Legacy_Trace, ConversionWritesAQv2RecordingTheOpenPathReads) {
  struct Case {
    const char* source;
    std::vector<uint8_t> bytes;
    const char* target;
  };
  const Case cases[] = {
      {"heat.qv1", test::Qvk1_Bytes(Qvk1(3, 2)), "heat.qv2"},
      {"clip.dv", Raw_DV(3), "clip.qv2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const std::string path = Write(c.source, c.bytes);
    ASSERT_TRUE(handler_.Open_File(path));
    std::vector<std::vector<uint8_t>> frames;
    for (int k = 1; k <= 3; ++k) {
      handler_.Read_Frame(k, 1);
      // The frame is copied out of the handler's buffer, because the next read puts another frame
      // there.
      frames.emplace_back(handler_.Frame_Data(), handler_.Frame_Data() + Frame_Size);
    }
    // The target keeps the source's folder and base name and takes the .qv2 ending. Since heat.qv1
    // has two streams and the result has one, the frames compared below are those of stream 1.
    EXPECT_EQ(handler_.Convert_TO_QV2(), dir_ / c.target);
    // Once only: a second conversion would write over the first.
    EXPECT_EQ(Error_Number([&] { handler_.Convert_TO_QV2(); }), 58);
    handler_.Close_File();
    EXPECT_TRUE(test::File_Bytes(path) == c.bytes);

    ASSERT_TRUE(handler_.Open_File(dir_ / c.target));
    EXPECT_EQ(handler_.Num_Frames(), 3);
    EXPECT_EQ(handler_.Num_Video_streams(), 1);
    EXPECT_EQ(handler_.num_Calculated_frames(), 3);
    for (int k = 1; k <= 3; ++k) {
      handler_.Read_Frame(k, 1);
      ASSERT_NE(handler_.Frame_Data(), nullptr);
      EXPECT_TRUE(std::equal(frames[static_cast<size_t>(k - 1)].begin(),
                             frames[static_cast<size_t>(k - 1)].end(), handler_.Frame_Data()))
          << "frame " << k;
    }
    // The converted recording is its own source now: refused, and left whole.
    const std::vector<uint8_t> converted = test::File_Bytes(dir_ / c.target);
    // For a .qv2 source the target name is the source itself. It exists, so the same error 58,
    // file already exists, protects it.
    EXPECT_EQ(Error_Number([&] { handler_.Convert_TO_QV2(); }), 58);
    handler_.Close_File();
    EXPECT_TRUE(test::File_Bytes(dir_ / c.target) == converted);
  }
}

TEST_F(Legacy_Trace, OnlyAnOpenRecordingOfPalDvFramesConverts) {
  // With nothing open the error is 52, bad file name or number. An open NTSC recording gets error
  // 9 instead, and no target file may be left behind.
  EXPECT_EQ(Error_Number([&] { handler_.Convert_TO_QV2(); }), 52);
  const std::vector<uint8_t> ntsc =
      test::Encode_DV_Frame([](int, int) { return Colours[0]; }, false);
  ASSERT_EQ(ntsc.size(), 120000u);
  ASSERT_TRUE(handler_.Open_File(Write("ntsc.dv", ntsc)));
  EXPECT_EQ(Error_Number([&] { handler_.Convert_TO_QV2(); }), 9);
  EXPECT_FALSE(fs::exists(dir_ / "ntsc.qv2"));
}

TEST_F(Legacy_Trace, DvPacksAreParsedFromTheFrameInStore) {
  std::vector<uint8_t> bytes;
  for (uint8_t aspect : {0x02, 0x01}) {  // frame 1 4:3, frame 2 wide
    test::DV_Frame_Plan plan;
    plan.vaux = {test::Source_Pack(true), test::Aspect_Pack(aspect)};
    const std::vector<uint8_t> frame = test::Make_DV_Frame(plan);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  ASSERT_TRUE(handler_.Open_File(Write("aspect.dv", bytes)));
  // The wide frame is read first and the 4:3 frame second, so parsing must also clear the wide
  // flag, not only set it.
  for (int frame : {2, 1}) {
    handler_.Read_Frame(frame, 1);
    handler_.Parse_DV_header();
    EXPECT_EQ(DV_Is_Wide(), frame == 2);
  }
}

TEST_F(Legacy_Trace, PlainOpenAndCloseChangeOnlyTheFile) {
  const std::string path = Write("plain.qv2", test::Qvk1_Bytes(Qvk1(2, 1)));
  ASSERT_TRUE(handler_.Open_File(path));
  const int16_t number = handler_.File_num();
  handler_.Open_File_Clean();  // open already: nothing
  EXPECT_EQ(handler_.File_num(), number);
  handler_.Close_File_clean();
  // File number 0 means closed. The frame count and the header stay in memory, which is why the
  // later Open_File_Clean needs no path and frames can be read right after it.
  EXPECT_EQ(handler_.File_num(), 0);
  EXPECT_EQ(handler_.Num_Frames(), 2);
  EXPECT_EQ(handler_.Header().Frames_no(), 2);
  handler_.Close_File_clean();  // nothing open: nothing
  handler_.Open_File_Clean();
  EXPECT_GT(handler_.File_num(), 0);
  handler_.Read_Frame(2, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 2);
}

TEST_F(Legacy_Trace, ForcedStreamsAreReadWithinTheFrameBuffer) {
  test::Sdv_Plan plan;
  plan.frames_field = 2;
  plan.frames = {Real_Frames()[0], Real_Frames()[1]};
  const std::string path = Write("one.sdv", test::Sdv_Bytes(plan));
  ASSERT_TRUE(handler_.Open_File(path));
  // Six streams are refused with error 9 before the count changes; two are accepted. Two streams
  // of 144000 bytes then make a frame of 288000.
  EXPECT_EQ(Error_Number([&] { handler_.Force_num_Streams(6); }), 9);
  handler_.Force_num_Streams(2);
  handler_.Read_Frame(1, 2);  // both frames of the file make the one frame of two streams
  EXPECT_EQ(handler_.Frame_in_store(), 1);
  EXPECT_EQ(handler_.Frame_Data_Length(), 2 * Frame_Size);
}

// A quarter-turned field of a two-stream recording takes half the box, or all of it when one
// stream is shown alone.
TEST_F(Legacy_Trace, SingleStreamDisplayDrawsTheTurnedFieldOverTheWholeBox) {
  const std::string path = Write("pair.qv2", test::Qvk1_Bytes(Qvk1(1, 2)));
  // The file is opened anew for each setting. The box is 400 wide, so x = 300 lies in the right
  // half, black unless a single stream is shown, and x = 100 in the left half, which is drawn
  // either way.
  for (int16_t single : {0, 1}) {
    ASSERT_TRUE(handler_.Open_File(path));
    handler_.Show_Single_Stream(single);
    Image_Box box(400, 300);
    handler_.Draw_field_3(1, box, 0, 1, -1);
    const QImage& picture = box.Picture();
    EXPECT_EQ(picture.pixelColor(300, 150) != QColor(Qt::black), single != 0) << single;
    EXPECT_NE(picture.pixelColor(100, 150), QColor(Qt::black));
  }
}

}  // namespace
}  // namespace zv
