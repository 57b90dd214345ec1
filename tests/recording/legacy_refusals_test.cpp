// What the legacy DV and AVI readers refuse and how: DV frames whose DIF structure is wrong,
// frames that cannot be read (the corrupt-frame picture in their place), AVI files that do not
// open (each with a message), 525-line DV AVI files, the three idx1 offset conventions of
// interleaved DV files and an index that fits none, text chunks found and written only where
// their own header is, and nothing of one recording leaking into the next opened in the same
// handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/cdibsection.h"
#include "recording/cls_videofile_handler.h"
#include "recording/draw_box.h"
#include "recording/dv_decode.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

std::vector<uint8_t> Grey_DV(bool pal = true) {
  return test::Encode_DV_Frame([](int, int) { return test::Rgb{90, 140, 200}; }, pal);
}

// The corrupt-frame picture's blue at the surface's first byte (a corner far from its text).
bool Shows_Corrupt_Frame(const cDIBSection& s) {
  const uint8_t* p = s.DIBSectionBitsPtr();
  return p && p[0] == 255 && p[1] == 0 && p[2] == 0;
}

class Legacy_Refusals : public test::Handler_Files_Test {
 protected:
  void TearDown() override {
    Handler_Files_Test::TearDown();
    Expect_No_Reports();
  }

  Image_Box box_{360, 288};
};

TEST_F(Legacy_Refusals, FramesWithoutTheirDIFStructureAreRefusedAfterAGoodOne) {
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    const std::vector<uint8_t> good = Grey_DV(pal);
    ASSERT_EQ(good.size(), pal ? 144000u : 120000u);
    std::vector<uint8_t> garbage(good.size());
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7 + 3);
    // The good frame read 80 bytes late: every block one place off, the next frame's first
    // block at the end.
    std::vector<uint8_t> shifted(good.begin() + 80, good.end());
    shifted.insert(shifted.end(), good.begin(), good.begin() + 80);
    // One sequence with the number of another.
    std::vector<uint8_t> renumbered = good;
    renumbered[12000 * 3 + 1] = static_cast<uint8_t>((5 << 4) | (renumbered[12000 * 3 + 1] & 15));
    // The 50-field flag of the other system.
    std::vector<uint8_t> other_system = good;
    other_system[3] ^= 0x80;

    DV_Decoder decoder;
    cDIBSection surface;
    ASSERT_TRUE(decoder.Decode(good.data(), good.size(), surface));
    const std::vector<uint8_t> picture(surface.DIBSectionBitsPtr(),
                                       surface.DIBSectionBitsPtr() + surface.SizeImage());
    for (const auto* bad : {&garbage, &shifted, &renumbered, &other_system}) {
      EXPECT_FALSE(decoder.Decode(bad->data(), bad->size(), surface));
      EXPECT_EQ(0, std::memcmp(picture.data(), surface.DIBSectionBitsPtr(), picture.size()));
    }
    EXPECT_TRUE(decoder.Decode(good.data(), good.size(), surface));
    EXPECT_EQ(decoder.Decodes(), 2);
  }
}

TEST_F(Legacy_Refusals, AFrameThatCannotBeShownShowsTheCorruptFramePicture) {
  // Frame 1 good, frame 2 garbage, frame 3 half there (the file ends in it).
  std::vector<uint8_t> file = Grey_DV();
  std::vector<uint8_t> garbage(144000, 0x5A);
  file.insert(file.end(), garbage.begin(), garbage.end());
  const std::vector<uint8_t> third = Grey_DV();
  file.insert(file.end(), third.begin(), third.begin() + 100000);
  ASSERT_TRUE(handler_.Open_File(Write("heat.dv", file)));
  ASSERT_EQ(handler_.Num_Frames(), 3);  // the count rounds the half frame up

  for (const bool row_copies : {false, true}) {
    SCOPED_TRACE(row_copies);
    const auto draw = [&](int32_t field) {
      if (row_copies) {
        handler_.Draw_Field(field, box_, 0, 1);
      } else {
        handler_.Draw_field_3(field, box_, 0, 1, 0);
      }
    };
    const auto& shown = row_copies ? handler_.Field_Surface() : handler_.obj_DIB_Deint_target[0];
    for (const int32_t field : {3, 5}) {
      draw(1);
      ASSERT_FALSE(Shows_Corrupt_Frame(shown));
      draw(field);
      EXPECT_TRUE(Shows_Corrupt_Frame(shown)) << field;
      EXPECT_NEAR(box_.Picture().pixelColor(0, 287).blue(), 255, 8);
      // Drawn again, the field is tried again and still refused.
      draw(field);
      EXPECT_TRUE(Shows_Corrupt_Frame(shown)) << field;
    }
  }
}

TEST_F(Legacy_Refusals, AVIFilesThatDoNotOpenSaySo) {
  test::Avi_Plan plan;
  plan.frames = {Grey_DV()};
  const test::Avi_File good = test::Make_Avi(plan);
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  {
    auto b = good.bytes;
    std::memcpy(b.data() + good.movi_offset, "mova", 4);
    cases.push_back({"no_movie_list", b});
  }
  {
    auto b = good.bytes;
    test::Put_LE32(b, 4, 200);  // the RIFF ends inside the header list
    cases.push_back({"small_riff", b});
  }
  {
    // The stream format chunk claims more bytes than the file holds.
    auto b = good.bytes;
    const std::string strf = "strf";
    const auto at = std::search(b.begin(), b.end(), strf.begin(), strf.end()) - b.begin();
    test::Put_LE32(b, static_cast<size_t>(at) + 4, 50000000);
    cases.push_back({"lying_strf", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name + ".avi", c.bytes);
    dialogs_.Expect_Message_Containing("File: " + path + " Open error! \r\n");
    EXPECT_FALSE(Open_AVI(path));
    EXPECT_FALSE(handler_.File_open());
    EXPECT_EQ(dialogs_.Prompts().size(), 1u);
    dialogs_.Reset();
  }
}

TEST_F(Legacy_Refusals, A525LineDVAVIIsNTSC) {
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    test::Avi_Plan plan;
    plan.frames = {Grey_DV(pal), Grey_DV(pal)};
    plan.height = pal ? 576 : 480;
    plan.micro_sec_per_frame = pal ? 40000 : 33367;
    ASSERT_TRUE(Open_AVI(Write("ntsc.avi", test::Make_Avi(plan).bytes)));
    EXPECT_EQ(handler_.NTSC(), !pal);
    const int64_t before = handler_.DV_Decodes();
    handler_.Draw_field_3(1, box_, 0, 1, 0);
    handler_.Draw_field_3(2, box_, 0, 1, 0);
    EXPECT_EQ(handler_.DV_Decodes() - before, 1);
    EXPECT_EQ(handler_.obj_DIB_Deint_target[0].Height(), pal ? 576 : 480);
    handler_.Close_File();
  }
}

// How a file's idx1 counts its offsets: its offset 0 stands for this 0-based file offset.
struct Index_Convention {
  std::string name;
  int64_t (*base)(const test::Avi_File&);
  bool movi_relative, after_movi;
};
const Index_Convention Conventions[] = {
    {"movie_list", [](const test::Avi_File& a) { return a.movi_offset; }, true, false},
    {"file_start", [](const test::Avi_File&) { return int64_t{0}; }, false, false},
    {"after_movi", [](const test::Avi_File& a) { return a.movi_offset + 4; }, false, true},
};

// The file's idx1 entries, made counting from the movie list, rewritten to count from `base`.
void Count_Index_From(test::Avi_File& avi, int64_t base) {
  const auto at = static_cast<size_t>(avi.idx1_offset);
  int32_t size = 0;
  std::memcpy(&size, avi.bytes.data() + at + 4, 4);
  for (size_t e = at + 8; e < at + 8 + static_cast<size_t>(size); e += 16) {
    int32_t offset = 0;
    std::memcpy(&offset, avi.bytes.data() + e + 8, 4);
    test::Put_LE32(avi.bytes, e + 8, static_cast<int32_t>(offset + avi.movi_offset - base));
  }
}

const test::Rgb Frame_Colours[] = {{230, 30, 30}, {30, 200, 30}, {30, 30, 230}};

// An interleaved DV AVI of three frames of the colours above, with a 100-byte text chunk after
// each frame, its index counted the given way.
struct Text_Avi {
  test::Avi_Plan plan;
  test::Avi_File file;
};
Text_Avi Interleaved_Avi(const Index_Convention& convention) {
  Text_Avi avi;
  avi.plan.stream_type = "iavs";
  for (size_t k = 0; k < 3; ++k) {
    avi.plan.frames.push_back(test::Encode_DV_Frame([k](int, int) { return Frame_Colours[k]; }));
    std::vector<uint8_t> text(100);
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>('a' + (k * 7 + i) % 26);
    avi.plan.texts.push_back(text);
  }
  avi.file = test::Make_Avi(avi.plan);
  Count_Index_From(avi.file, convention.base(avi.file));
  return avi;
}

TEST_F(Legacy_Refusals, InterleavedDVIndexInEachOffsetConvention) {
  for (const Index_Convention& convention : Conventions) {
    SCOPED_TRACE(convention.name);
    const Text_Avi avi = Interleaved_Avi(convention);
    const std::vector<std::vector<uint8_t>>& frames = avi.plan.frames;
    ASSERT_EQ(frames[0].size(), 144000u);
    ASSERT_TRUE(Open_AVI(Write(convention.name + ".avi", avi.file.bytes)));
    EXPECT_EQ(handler_.Movi_Relative(), convention.movi_relative);
    EXPECT_EQ(handler_.Interleaved_DV(), convention.after_movi);
    EXPECT_EQ(handler_.Num_Frames(), 3);
    for (int k = 1; k <= 3; ++k) {
      handler_.Read_Frame(k, 1);
      ASSERT_EQ(handler_.Frame_in_store(), k);
      EXPECT_EQ(Stored(), frames[static_cast<size_t>(k - 1)]);
    }
    for (int32_t field = 1; field <= 6; ++field) {
      handler_.Draw_field_3(field, box_, 0, 1, 0);
      EXPECT_FALSE(Shows_Corrupt_Frame(handler_.obj_DIB_Deint_target[0])) << field;
      const test::Rgb& colour = Frame_Colours[(field - 1) / 2];
      const QColor shown = box_.Picture().pixelColor(180, 144);
      EXPECT_NEAR(shown.red(), colour.r, 30) << field;
      EXPECT_NEAR(shown.green(), colour.g, 30) << field;
      EXPECT_NEAR(shown.blue(), colour.b, 30) << field;
    }
    handler_.Close_File();
  }
  // An index that lands on no chunk of the stream in any of the ways refuses the open.
  Text_Avi nowhere = Interleaved_Avi(Conventions[0]);
  Count_Index_From(nowhere.file, nowhere.file.movi_offset + 2);
  const std::string path = Write("nowhere.avi", nowhere.file.bytes);
  dialogs_.Expect_Message("File: " + path + g_Product_Title + "  found no AVI index! ");
  EXPECT_FALSE(Open_AVI(path));
  EXPECT_FALSE(handler_.File_open());
  dialogs_.Verify();
}

TEST_F(Legacy_Refusals, TextChunksAreFoundTheWayTheVideoChunksAre) {
  const std::string new_text = "Lane 3 protested";
  ASSERT_EQ(new_text.size(), 16u);
  for (const Index_Convention& convention : Conventions) {
    SCOPED_TRACE(convention.name);
    const Text_Avi avi = Interleaved_Avi(convention);
    const std::vector<uint8_t>& bytes = avi.file.bytes;
    const std::string path = Write(convention.name + ".avi", bytes);
    ASSERT_TRUE(Open_AVI(path));
    ASSERT_TRUE(handler_.Has_Text_Stream());
    EXPECT_EQ(handler_.Text_Length(), 100);
    for (int k = 1; k <= 3; ++k) {
      const auto chunk =
          static_cast<size_t>(avi.file.text_chunk_offsets[static_cast<size_t>(k - 1)]);
      handler_.Read_Frame(k, 1);
      ASSERT_EQ(handler_.Frame_in_store(), k);
      EXPECT_EQ(std::vector<uint8_t>(handler_.text_adress(), handler_.text_adress() + 100),
                avi.plan.texts[static_cast<size_t>(k - 1)]);
      // The chunk as it lies in the file, from its header on.
      int32_t length = 0;
      const uint8_t* address = nullptr;
      handler_.Get_Text_buffer(k, length, address);
      ASSERT_EQ(length, 100);
      EXPECT_EQ(std::vector<uint8_t>(address, address + length),
                std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(chunk),
                                     bytes.begin() + static_cast<ptrdiff_t>(chunk) + 100));
    }
    // Frame 2's text rewritten: its 16 bytes go into its own chunk, past the header and four
    // bytes, and nowhere else.
    handler_.Read_Frame(2, 1);
    handler_.Put_Text_buffer(reinterpret_cast<const uint8_t*>(new_text.data()), 16);
    std::vector<uint8_t> expected = bytes;
    std::memcpy(expected.data() + avi.file.text_chunk_offsets[1] + 12, new_text.data(), 16);
    EXPECT_EQ(test::File_Bytes(path), expected);
    // The text read with the frame goes back where it came from.
    handler_.Rewrite_Text_Buffer(2);
    EXPECT_EQ(test::File_Bytes(path), bytes);
    handler_.Close_File();
  }
}

TEST_F(Legacy_Refusals, ATextWriteNeverLandsInAnotherChunk) {
  struct Case {
    std::string name;
    bool point_at_frame;  // text entry 2 points at frame 3's chunk; else its header is short
  };
  const Case cases[] = {{"another_chunk", true}, {"short_header", false}};
  const std::string new_text = "Lane 3 protested";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text_Avi avi = Interleaved_Avi(Conventions[0]);
    std::vector<uint8_t>& bytes = avi.file.bytes;
    const auto text_entry = static_cast<size_t>(avi.file.idx1_offset) + 8 + 16 * 3;
    ASSERT_EQ(std::string(bytes.begin() + static_cast<ptrdiff_t>(text_entry),
                          bytes.begin() + static_cast<ptrdiff_t>(text_entry) + 4),
              "01db");
    if (c.point_at_frame) {
      test::Put_LE32(bytes, text_entry + 8,
                     static_cast<int32_t>(avi.file.frame_chunk_offsets[2] - avi.file.movi_offset));
    } else {
      test::Put_LE32(bytes, static_cast<size_t>(avi.file.text_chunk_offsets[1]) + 4, 10);
    }
    const std::string path = Write(c.name + ".avi", bytes);
    ASSERT_TRUE(Open_AVI(path));
    handler_.Read_Frame(2, 1);
    ASSERT_EQ(handler_.Frame_in_store(), 2);
    dialogs_.Expect_Message("Text chunk not found at rewrite!");
    handler_.Put_Text_buffer(reinterpret_cast<const uint8_t*>(new_text.data()), 16);
    dialogs_.Verify();
    EXPECT_EQ(test::File_Bytes(path), bytes);
    dialogs_.Expect_Message("Text chunk not found at rewrite!");
    handler_.Rewrite_Text_Buffer(2);
    dialogs_.Verify();
    EXPECT_EQ(test::File_Bytes(path), bytes);
    handler_.Close_File();
  }
}

TEST_F(Legacy_Refusals, NothingOfOneRecordingLeaksIntoTheNext) {
  test::Recording_Plan qv3_plan;
  qv3_plan.width = 64;
  qv3_plan.height = 48;
  qv3_plan.frames = 3;
  const std::string qv3 = dir_ / "heat.qv3";
  test::Make_Recording(qv3_plan).Write(qv3);
  // Through the general open path and through the main window's own (close, name, open).
  const auto check_qv3 = [&] {
    for (const bool general : {true, false}) {
      SCOPED_TRACE(general);
      handler_.Close_File();
      if (general) {
        ASSERT_TRUE(handler_.Open_File(qv3));
      } else {
        handler_.File_name(qv3);
        handler_.Open_RGB_File();
        ASSERT_GT(handler_.File_num(), 0);
      }
      EXPECT_EQ(handler_.Width(), 64);
      EXPECT_EQ(handler_.Height(), 48);
      EXPECT_EQ(handler_.Num_Frames(), 3);
      EXPECT_EQ(handler_.Num_fields(), 6);
      EXPECT_EQ(handler_.mill_per_frame(), 40);
      EXPECT_FALSE(handler_.rotated());
      EXPECT_FALSE(handler_.Raw_DV());
      EXPECT_FALSE(handler_.NTSC());
      EXPECT_FALSE(handler_.Has_Model());
      EXPECT_EQ(handler_.Num_Video_streams(), 0);
      EXPECT_EQ(handler_.video_codec(), "");
      EXPECT_EQ(handler_.DV_Frame_Size(), 0);
      EXPECT_EQ(handler_.num_Fields_Gross(), 0);
      EXPECT_EQ(handler_.Player_Time(), 0.0f);
      EXPECT_EQ(handler_.Percentage(), 0);
      EXPECT_EQ(handler_.Synch_time(1000), 51);
      EXPECT_EQ(handler_.Synch_time(30), 2);
      handler_.Close_File();
    }
  };

  test::Sdv_Plan sdv;
  sdv.sel_start = 100;
  sdv.frames_field = 1;
  sdv.frames = {test::Make_DV_Frame({})};
  ASSERT_TRUE(handler_.Open_File(Write("heat.sdv", test::Sdv_Bytes(sdv))));
  handler_.Read_Frame(1, 1);
  check_qv3();

  test::Qvk1_Plan qv1;
  test::Stream_Facts turned;
  turned.rotated = "t";
  qv1.xml = test::Legacy_Header_XML("1", "1", {turned});
  qv1.frames = {test::Make_DV_Frame({})};
  ASSERT_TRUE(handler_.Open_File(Write("heat.qv1", test::Qvk1_Bytes(qv1))));
  ASSERT_TRUE(handler_.rotated());
  check_qv3();

  // Raw DV, then an AVI: the AVI's frame comes from the AVI's own buffer.
  ASSERT_TRUE(handler_.Open_File(Write("heat.dv", Grey_DV())));
  handler_.Read_Frame(1, 1);
  test::Avi_Plan plain;
  plain.frames = {std::vector<uint8_t>(144000, 0x33)};
  const std::string plain_path = Write("plain.avi", test::Make_Avi(plain).bytes);
  ASSERT_TRUE(Open_AVI(plain_path));
  handler_.Read_Frame(1, 1);
  ASSERT_NE(handler_.Frame_address(), nullptr);
  EXPECT_EQ(handler_.Frame_address()[0], 0x33);
  check_qv3();

  // An interleaved DV AVI, then a plain one: the plain one has its own frame size and rate.
  test::Avi_Plan iavs;
  iavs.stream_type = "iavs";
  iavs.frames = {Grey_DV()};
  ASSERT_TRUE(Open_AVI(Write("iavs.avi", test::Make_Avi(iavs).bytes)));
  ASSERT_TRUE(Open_AVI(plain_path));
  EXPECT_EQ(handler_.Width(), 720);
  EXPECT_EQ(handler_.Frame_Rate(), 25);
  check_qv3();
}

}  // namespace
}  // namespace zv
