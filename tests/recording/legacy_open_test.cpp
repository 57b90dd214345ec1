// The general open path over every suffix, the QVK1 and .sdv containers and raw DV: the frame
// facts an open gives, the refusals, and every frame fetched byte-exact. Files are built byte by
// byte (tests/fixtures/dv_builder.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

std::vector<uint8_t> Frame(uint8_t fill, bool pal = true) {
  test::DV_Frame_Plan plan;
  plan.pal = pal;
  plan.vaux = {test::Source_Pack(pal)};
  plan.fill = fill;
  return test::Make_DV_Frame(plan);
}

std::vector<uint8_t> Raw_DV(int frames, bool pal = true, size_t extra = 0) {
  std::vector<uint8_t> out;
  for (int k = 1; k <= frames; ++k) {
    const auto f = Frame(static_cast<uint8_t>(k), pal);
    out.insert(out.end(), f.begin(), f.end());
  }
  const auto last = Frame(0x77, pal);
  out.insert(out.end(), last.begin(), last.begin() + static_cast<ptrdiff_t>(extra));
  return out;
}

// A QVK1 recording of `frames` frames and `streams` streams; frame f stream s has fill 16f + s.
test::Qvk1_Plan Qvk1(int frames, int streams) {
  test::Qvk1_Plan plan;
  std::vector<test::Stream_Facts> facts(static_cast<size_t>(streams));
  for (int s = 0; s < streams; ++s)
    facts[static_cast<size_t>(s)].camera_pos = std::to_string(s + 1);
  plan.xml = test::Legacy_Header_XML(std::to_string(streams), std::to_string(frames), facts);
  for (int f = 1; f <= frames; ++f) {
    for (int s = 1; s <= streams; ++s)
      plan.frames.push_back(Frame(static_cast<uint8_t>(16 * f + s)));
  }
  return plan;
}

class Legacy_Open : public test::Handler_Files_Test {
 protected:
  // The bytes of the frame in store.
  std::vector<uint8_t> Stored(size_t length) const {
    const uint8_t* data = handler_.Frame_Data();
    return data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>{};
  }
};

TEST_F(Legacy_Open, FrameFactsBySuffix) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    bool opens;
    int32_t frames, fields;
    int16_t per_frame, per_field, width, height, streams;
    bool ntsc;
  };
  test::Sdv_Plan sdv;
  sdv.streams = 2;
  sdv.frames_field = 2;
  for (int i = 0; i < 4; ++i) sdv.frames.push_back(Frame(static_cast<uint8_t>(i)));
  const Case cases[] = {
      {"pal.dv", Raw_DV(3), true, 3, 6, 40, 20, 720, 576, 0, false},
      {"half.dv", Raw_DV(2, true, 72000), true, 2, 4, 40, 20, 720, 576, 0, false},
      {"three_half.dv", Raw_DV(3, true, 72000), true, 4, 8, 40, 20, 720, 576, 0, false},
      {"ntsc.dv", Raw_DV(2, false), true, 2, 4, 33, 16, 720, 480, 0, true},
      {"multi.sdv", test::Sdv_Bytes(sdv), true, 2, 4, 40, 20, 720, 576, 2, false},
      {"one.qv1", test::Qvk1_Bytes(Qvk1(2, 1)), true, 2, 4, 40, 20, 720, 576, 1, false},
      {"two.qv2", test::Qvk1_Bytes(Qvk1(3, 2)), true, 3, 6, 40, 20, 720, 576, 2, false},
      {"rec.avi", Raw_DV(1), false, 0, 0, 0, 0, 0, 0, 0, false},
      {"REC.DV", Raw_DV(1), false, 0, 0, 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    EXPECT_EQ(handler_.Open_File(path), c.opens);
    EXPECT_EQ(handler_.File_open(), c.opens);
    EXPECT_EQ(handler_.File_name(), path);
    EXPECT_EQ(handler_.Num_Frames(), c.frames);
    EXPECT_EQ(handler_.num_Fields_Gross(), c.opens && c.name.find(".sdv") == std::string::npos
                                               ? c.fields
                                               : handler_.num_Fields_Gross());
    EXPECT_EQ(handler_.Num_fields(), c.opens ? c.fields : handler_.Num_fields());
    if (!c.opens) continue;
    EXPECT_EQ(handler_.Width(), c.width);
    EXPECT_EQ(handler_.Height(), c.height);
    EXPECT_EQ(handler_.Mill_Per_Field(), c.per_field);
    EXPECT_EQ(handler_.Clip_length(), c.per_frame * c.frames);
    EXPECT_EQ(handler_.NTSC(), c.ntsc);
    EXPECT_EQ(handler_.Num_Video_streams(), c.streams);
    EXPECT_EQ(handler_.Frame_Rate(), c.ntsc ? 30 : 25);
    EXPECT_FALSE(handler_.Read_only());
  }
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(Legacy_Open, Refusals) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string message;  // "" for none; a text ending in "! " takes the path after it
  };
  std::vector<uint8_t> dv50 = Raw_DV(0);
  {
    test::DV_Frame_Plan plan;
    plan.vaux = {test::Source_Pack(true, 4)};
    dv50 = test::Make_DV_Frame(plan);
  }
  // Two frames' worth of bytes that are no DV at all.
  std::vector<uint8_t> random(2 * 144000);
  std::mt19937 bits(20240518);
  for (uint8_t& b : random) b = static_cast<uint8_t>(bits() >> 24);
  // The same with a 50 Mbit/s source pack where a frame's first VAUX pack would be.
  std::vector<uint8_t> random_pack = random;
  const test::DV_Pack fifty = test::Source_Pack(true, 4);
  std::copy(fifty.begin(), fifty.end(), random_pack.begin() + 80 * 3 + 3);
  const Case cases[] = {
      {"short.dv", std::vector<uint8_t>(99, 1), "Corrupt file, (Invalid file length)"},
      {"clip.mov", Raw_DV(1), "cls_AVI_handler can't open this file type! "},
      {"fifty.dv", dv50,
       "This DV file holds DV50 or DVCPRO HD frames (288000 bytes or more); only DV25 recordings "
       "can be opened! "},
      {"random.dv", random, "This file holds no DV frames that can be read! "},
      {"random_pack.dv", random_pack, "This file holds no DV frames that can be read! "},
      {"zeros.dv", std::vector<uint8_t>(200000, 0),
       "Open error! \r\n9 Corrupt file, (No DV data at the start of the file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    if (c.message.ends_with("! ")) {
      dialogs_.Expect_Message(c.message + path);
    } else if (c.message.starts_with("Open error")) {
      dialogs_.Expect_Message("File: " + path + " " + c.message);
    } else {
      dialogs_.Expect_Message(c.message);
    }
    EXPECT_FALSE(handler_.Open_File(path));
    EXPECT_FALSE(handler_.File_open());
    dialogs_.Verify();
  }
  EXPECT_FALSE(handler_.Open_File(dir_ / "missing.dv"));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Legacy_Open, ReadOnlyFilesOpenForReading) {
  const std::string path = Write("ro.qv2", test::Qvk1_Bytes(Qvk1(1, 1)));
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_TRUE(handler_.Read_only());
  handler_.Read_Frame(1, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 1);
}

TEST_F(Legacy_Open, RawDVFramesByteExact) {
  const std::vector<uint8_t> file = Raw_DV(3);
  ASSERT_TRUE(handler_.Open_File(Write("heat.dv", file)));
  for (int32_t k : {1, 2, 3, 500}) {
    handler_.Read_Frame(k, 1);
    const int32_t expect = std::min(k, 3);
    EXPECT_EQ(handler_.Frame_in_store(), expect);
    const auto begin = file.begin() + (expect - 1) * 144000;
    EXPECT_EQ(Stored(144000), std::vector<uint8_t>(begin, begin + 144000));
  }
  EXPECT_EQ(handler_.Timecode_string().substr(0, 59),
            "\r\nRec. date 0-00-00 00:00:00\r\nTimecode: 10:02:03 frame: 7\r\n");
}

TEST_F(Legacy_Open, HalfFrameAtTheEndIsNoFrame) {
  ASSERT_TRUE(handler_.Open_File(Write("cut.dv", Raw_DV(3, true, 72000))));
  ASSERT_EQ(handler_.Num_Frames(), 4);
  handler_.Read_Frame(4, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 0);
  handler_.Read_Frame(3, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 3);
}

TEST_F(Legacy_Open, QVK1StreamsSideBySide) {
  const test::Qvk1_Plan plan = Qvk1(3, 2);
  ASSERT_TRUE(handler_.Open_File(Write("two.qv2", test::Qvk1_Bytes(plan))));
  EXPECT_TRUE(handler_.is_DV());
  EXPECT_TRUE(handler_.Has_XML_header());
  EXPECT_EQ(handler_.num_Calculated_frames(), 6);  // DV frames of all streams
  EXPECT_EQ(handler_.Pos_In_File(2), 2);
  EXPECT_EQ(handler_.stream_from_pos(4), 0);
  for (int f = 1; f <= 3; ++f) {
    for (int16_t s = 1; s <= 2; ++s) {
      handler_.Read_Frame(f, s);
      EXPECT_EQ(Stored(144000), plan.frames[static_cast<size_t>((f - 1) * 2 + s - 1)]);
    }
  }
  handler_.Read_Frame(1, 3);  // no third stream: nothing read
  EXPECT_EQ(handler_.Frame_in_store(), 0);
}

TEST_F(Legacy_Open, QVK1TextEndsAtTheFirstZeroByte) {
  test::Qvk1_Plan plan = Qvk1(1, 1);
  const size_t text = plan.xml.size();
  plan.xml_length = static_cast<int32_t>(text + 100);
  ASSERT_TRUE(handler_.Open_File(Write("long.qv1", test::Qvk1_Bytes(plan))));
  EXPECT_EQ(handler_.Header().Frames_no(), 1);
  EXPECT_EQ(handler_.Event_name(), "Test regatta");
}

TEST_F(Legacy_Open, QVK1WithoutStreamsClosesAgain) {
  test::Qvk1_Plan plan = Qvk1(1, 1);
  plan.xml = test::Legacy_Header_XML("0", "1", {});
  EXPECT_FALSE(handler_.Open_File(Write("none.qv2", test::Qvk1_Bytes(plan))));
  EXPECT_FALSE(handler_.File_open());
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(Legacy_Open, CorruptQVK1AndSdvAreRefusedPlainly) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string why;
  };
  std::vector<Case> cases;
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.xml_length = 0;
    cases.push_back({"zero.qv2", test::Qvk1_Bytes(p), "Header not readable"});
  }
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.xml_length = -5;
    cases.push_back({"negative.qv2", test::Qvk1_Bytes(p), "Header not readable"});
  }
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.xml_length = 2000000000;
    cases.push_back({"lying.qv2", test::Qvk1_Bytes(p), "Header not readable"});
  }
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.frame_area_offset = 30;
    cases.push_back({"area.qv2", test::Qvk1_Bytes(p), "Header not readable"});
  }
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.truncate_to = 50;
    cases.push_back({"cut.qv1", test::Qvk1_Bytes(p), "Corrupt file, (Invalid file length)"});
  }
  {
    test::Qvk1_Plan p = Qvk1(1, 1);
    p.xml = test::Legacy_Header_XML("9", "1", {});
    cases.push_back({"nine.qv2", test::Qvk1_Bytes(p), "Invalid stream count 9"});
  }
  {
    test::Sdv_Plan p;
    p.streams = 40000;
    cases.push_back({"streams.sdv", test::Sdv_Bytes(p), "Invalid stream count 40000"});
  }
  {
    test::Sdv_Plan p;
    p.first_frame_offset = 23860;
    std::vector<uint8_t> bytes = test::Sdv_Bytes(p);
    test::Put_LE32(bytes, 4, 99999999);
    cases.push_back({"first.sdv", bytes, "Invalid first frame offset 99999999"});
  }
  {
    std::vector<uint8_t> bytes(5000, 1);
    cases.push_back({"short.sdv", bytes, "Descriptor beyond the end of the file"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports_.clear();
    const std::string path = Write(c.name, c.bytes);
    dialogs_.Expect_Message_Containing(c.why);
    EXPECT_FALSE(handler_.Open_File(path));
    EXPECT_FALSE(handler_.File_open());
    EXPECT_TRUE(handler_.Header().XML_string().empty());
    dialogs_.Verify();
  }
}

TEST_F(Legacy_Open, SdvFramesAndDescriptorSelection) {
  test::Sdv_Plan plan;
  plan.streams = 2;
  plan.frames_field = 2;
  plan.model_flag = -1;
  plan.sel_start = 7;
  for (int i = 1; i <= 4; ++i) plan.frames.push_back(Frame(static_cast<uint8_t>(i)));
  const std::string path = Write("multi.sdv", test::Sdv_Bytes(plan));
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_TRUE(handler_.Has_Model());
  EXPECT_EQ(handler_.video_codec(), "CDVC");
  handler_.Read_Frame(2, 1);
  std::vector<uint8_t> both = plan.frames[2];
  both.insert(both.end(), plan.frames[3].begin(), plan.frames[3].end());
  EXPECT_EQ(Stored(288000), both);
  EXPECT_EQ(handler_.Selection_start(), 7);
  handler_.Selection_end(123);
  handler_.Open_File(path);
  EXPECT_EQ(handler_.Selection_end(), 123);
}

TEST_F(Legacy_Open, RenameKeepsAnExistingFile) {
  const std::string path = Write("a.dv", Raw_DV(1));
  Write("b.dv", Raw_DV(1));
  ASSERT_TRUE(handler_.Open_File(path));
  dialogs_.Expect_Message("New file already exists!");
  EXPECT_FALSE(handler_.rename_file("b.dv"));
  EXPECT_TRUE(handler_.File_open());
  dialogs_.Expect_Message("Invalid file name! ../c.dv");
  EXPECT_FALSE(handler_.rename_file("../c.dv"));
  EXPECT_TRUE(handler_.rename_file("c.dv"));
  EXPECT_EQ(handler_.File_name(), dir_ / "c.dv");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Legacy_Open, HeaderWriteOfQVK1KeepsTheWholeText) {
  const std::string path = Write("h.qv2", test::Qvk1_Bytes(Qvk1(2, 1)));
  ASSERT_TRUE(handler_.Open_File(path));
  handler_.Read_Frame(2, 1);
  const std::vector<uint8_t> frame = Stored(144000);
  const std::string longer(300, 'x');
  handler_.Event_name(longer);  // persists
  EXPECT_TRUE(reports_.empty());
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Event_name(), longer);
  handler_.Read_Frame(2, 1);
  EXPECT_EQ(Stored(144000), frame);
  // A text that would reach the frames is refused and the file left as it was.
  handler_.Event_name(std::string(120000, 'y'));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].number, 9);
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Event_name(), longer);
}

TEST_F(Legacy_Open, TheWriterMakesQVK1RecordingsTheOpenPathReads) {
  const std::string path = dir_ / "made.qv2";
  handler_.File_name(path);
  handler_.Create_File();
  handler_.XML_Header_string(test::Legacy_Header_XML("1", "0", {test::Stream_Facts{}}));
  handler_.Write_QVK_header();
  handler_.Write_XML_Header();
  handler_.Add_Header_padding();
  std::vector<std::vector<uint8_t>> frames;
  for (int k = 1; k <= 3; ++k) {
    test::DV_Frame_Plan plan;
    plan.fill = static_cast<uint8_t>(k);
    plan.subcode = {test::Timecode_Pack(0, 0, 1, k)};
    frames.push_back(test::Make_DV_Frame(plan));
    handler_.Append_DV_frame(frames.back().data());
  }
  EXPECT_EQ(handler_.DV_frames_appended(), 3);
  handler_.Close_File();
  EXPECT_TRUE(reports_.empty());
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Num_Frames(), 3);
  EXPECT_EQ(handler_.num_Calculated_frames(), 3);
  for (int k = 1; k <= 3; ++k) {
    handler_.Read_Frame(k, 1);
    EXPECT_EQ(Stored(144000), frames[static_cast<size_t>(k - 1)]);
  }
}

TEST_F(Legacy_Open, StreamTableFromTheHeader) {
  test::Qvk1_Plan plan = Qvk1(1, 2);
  std::vector<test::Stream_Facts> facts(2);
  facts[0].camera_pos = "1";
  facts[0].right = "360";
  facts[0].bottom = "288";
  facts[0].rotated = "t";
  facts[1].camera_pos = "2";
  facts[1].left = "0";
  facts[1].right = "360";
  facts[1].bottom = "300";
  plan.xml = test::Legacy_Header_XML("2", "1", facts);
  const std::string path = Write("streams.qv2", test::Qvk1_Bytes(plan));
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_TRUE(handler_.rotated());
  EXPECT_EQ(handler_.Active_Streams(), 2);
  EXPECT_TRUE(handler_.pos_Active(2));
  handler_.Set_Multi_Stream_Size();
  EXPECT_EQ(handler_.Width(), 720);
  EXPECT_EQ(handler_.Height(), 300);
  handler_.Set_stream_active(2, false);  // persists
  handler_.Set_stream_active(5, false);  // no stream there: nothing
  EXPECT_EQ(handler_.Camera_pos(2), 2);
  EXPECT_EQ(handler_.Pos_In_File(3), 0);
  EXPECT_TRUE(reports_.empty());
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Active_Streams(), 1);
  EXPECT_FALSE(handler_.pos_Active(2));
  EXPECT_THROW(handler_.Pos_In_File(7), VbError);
}

TEST_F(Legacy_Open, PropertiesTextBySuffix) {
  const std::string dv = Write("clip.dv", Raw_DV(18, true, 2621440 - 18 * 144000));
  ASSERT_TRUE(handler_.Open_File(dv));
  EXPECT_EQ(handler_.Property_String(),
            "File name : " + dv +
                "\r\nFile size= 2.5 mByte\r\nNum frames = 18\r\nDimensions w*h = 720 * 576\r\n"
                "NTSC: False\r\nClip length = 0.7 sec\r\n");
  const std::string tail =
      "Fps = 25\r\nComment1= 0000\r\nComment2= 0000\r\nComment3= 0000\r\nSubject name = 0000\r\n"
      "Selection start/end = 0/0\r\nSpecial application =  None\r\n";
  const std::string one = Write("one.qv2", test::Qvk1_Bytes(Qvk1(2, 1)));
  ASSERT_TRUE(handler_.Open_File(one));
  EXPECT_EQ(handler_.Property_String(),
            "File name : " + one +
                "\r\nFile size= 0.4 mByte\r\nNum frames = 2\r\nNum streams = 1\r\n"
                "Clip length = 0.1 sec\r\nDimensions w*h = 720 * 576\r\nNTSC: False\r\n"
                "Wide-screen = False\r\nRotated = False\r\nFourcc = \r\n" +
                tail);
  const std::string two = Write("two.qv2", test::Qvk1_Bytes(Qvk1(3, 2)));
  ASSERT_TRUE(handler_.Open_File(two));
  EXPECT_EQ(handler_.Property_String(),
            "File name : " + two +
                "\r\nFile size= 0.9 mByte\r\nNum frames = 3*2\r\nNum streams = 2\r\n"
                "Clip length = 0.1 sec\r\nDimensions w*h = 720 * 576\r\nNTSC: False\r\n"
                "Wide-screen = False\r\nRotated = False\r\nFourcc = \r\n" +
                tail + "Stream 2 offset =  0\r\n");
}

TEST_F(Legacy_Open, CommentsRoundTripInTheirFrame) {
  test::Qvk1_Plan plan = Qvk1(2, 1);
  for (size_t i = 0; i < 2; ++i) {
    test::DV_Frame_Plan fp;
    fp.extra_at = 15000;
    fp.extra.assign(188, 0x5A);
    plan.frames[i] = test::Make_DV_Frame(fp);
  }
  const std::string path = Write("comment.qv2", test::Qvk1_Bytes(plan));
  const std::vector<uint8_t> before = test::File_Bytes(path);
  const size_t record = 100005 + 144000 + 15000;  // frame 2's record
  for (const size_t length : {size_t{80}, size_t{81}}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(handler_.Open_File(path));
    handler_.Read_Frame(2, 1);
    const std::string text(length, 'c');
    handler_.Write_comment(text);
    EXPECT_EQ(handler_.Read_Comment(), text.substr(0, 80));
    ASSERT_TRUE(handler_.Open_File(path));
    handler_.Read_Frame(2, 1);
    EXPECT_EQ(handler_.Read_Comment(), std::string(80, 'c'));
    const std::vector<uint8_t> after = test::File_Bytes(path);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      const bool comment = i >= record + 82 && i < record + 162;
      if (!comment && after[i] != before[i]) {
        ADD_FAILURE() << "byte " << i << " changed";
        break;
      }
    }
  }
  handler_.Read_Frame(2, 1);
  handler_.Write_comment("");  // leaves the comment as it is
  EXPECT_EQ(handler_.Read_Comment(), std::string(80, 'c'));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Legacy_Open, FieldCountFromTheFrameCountAtEveryCall) {
  ASSERT_TRUE(handler_.Open_File(Write("fields.qv2", test::Qvk1_Bytes(Qvk1(3, 1)))));
  handler_.Calculate_Number_of_Fields();
  handler_.Calculate_Number_of_Fields();
  EXPECT_EQ(handler_.Num_fields(), 6);
  EXPECT_EQ(handler_.Trimmed_Start(), 0);
  EXPECT_EQ(handler_.Trimmed_End(), 0);
  EXPECT_TRUE(handler_.Has_DV_Header());
}

TEST_F(Legacy_Open, ExtraDataIsFoundOncePerFile) {
  struct Case {
    std::optional<size_t> at;
    int32_t capture_mill;  // of frame 2
  };
  const Case cases[] = {{15000, 5001}, {15001, 0}, {std::nullopt, 0}};
  for (const Case& c : cases) {
    test::Qvk1_Plan plan = Qvk1(2, 1);
    for (size_t i = 0; i < 2; ++i) {
      test::DV_Frame_Plan fp;
      fp.extra_at = c.at;
      fp.extra.assign(188, 0);
      const int32_t mill = 5000 + static_cast<int32_t>(i);
      std::memcpy(fp.extra.data() + 20, &mill, 4);  // capture time at 24 of the record
      plan.frames[i] = test::Make_DV_Frame(fp);
    }
    cls_VideoFile_handler handler;
    ASSERT_TRUE(handler.Open_File(Write("extra.qv2", test::Qvk1_Bytes(plan))));
    handler.Read_Frame(1, 1);
    handler.Read_Frame(2, 1);
    EXPECT_EQ(handler.Capture_mill_time(), c.capture_mill);
  }
}

}  // namespace
}  // namespace zv
