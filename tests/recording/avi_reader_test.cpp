// AVI recordings: the information reader over synthetic files (headers, INFO, JUNK, movie list,
// index), frames fetched through the index byte-exact, the private chunks, and damaged files
// that must give a clear failure without a read outside a buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "recording/avi_info.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// Byte i of frame k is (31k + i) mod 256. Frame 1 starts with 31 and frame 2 with 62, so a wrong
// frame or a read shifted by a byte fails the comparison.
std::vector<std::vector<uint8_t>> Frames(int n, size_t size) {
  std::vector<std::vector<uint8_t>> frames;
  for (int k = 1; k <= n; ++k) {
    std::vector<uint8_t> f(size);
    for (size_t i = 0; i < size; ++i) f[i] = static_cast<uint8_t>(k * 31 + i);
    frames.push_back(f);
  }
  return frames;
}

std::vector<uint8_t> Bytes_Of(const std::string& text) { return {text.begin(), text.end()}; }

// Adds nothing to its base, which supplies the file writing, the opening, the handler and the
// scripted dialogs; the alias gives these tests a suite of their own.
class Avi_Files : public test::Handler_Files_Test {};

TEST_F(Avi_Files, InformationOfASyntheticFile) {
  test::Avi_Plan plan;
  plan.frames = Frames(3, 1000);
  plan.info = {{"INAM", "Heat 7"}, {"ISFT", "capture"}, {"IXYZ", "other"}};
  plan.junk_bytes = 100;
  const test::Avi_File avi = test::Make_Avi(plan);
  clsAVIInfo info;
  ASSERT_TRUE(info.ReadFile(Write("a.avi", avi.bytes)));
  EXPECT_TRUE(info.AVI_valid());
  EXPECT_EQ(info.Width(), 720);
  EXPECT_EQ(info.Height(), 576);
  EXPECT_EQ(info.NumFrames(), 3);
  EXPECT_EQ(info.FrameRate(), 25);
  EXPECT_EQ(info.VideoCodec(), "dvsd");
  EXPECT_EQ(info.BitDepth(), 24);
  EXPECT_EQ(info.NumStreams(), 1);
  EXPECT_EQ(info.MovieOffset(), avi.movi_offset);
  EXPECT_EQ(info.IndexOffset(), avi.idx1_offset);
  EXPECT_EQ(info.PadBytes(), 100);
  // A position counted from 1. The RIFF header (12 bytes), the hdrl list header (12) and the avih
  // chunk header (8) come first, 32 bytes in all, so the main header's data starts at 33.
  EXPECT_EQ(info.AVIINFO_addr(), 33);
  EXPECT_FALSE(info.More_RIFF_Parts());
  EXPECT_EQ(info.QueryInfo(clsAVIInfo::FourCCToLong("INAM")), "Heat 7");
  std::vector<int32_t> ids;
  EXPECT_EQ(info.GetInfoList(ids), 3);
  EXPECT_EQ(clsAVIInfo::GetInfoName(ids[0]), "Name/Title");
  // An INFO id without a table entry is named by its letters after the leading I. An id that
  // doesn't start with I, as below, is given as its number.
  EXPECT_EQ(clsAVIInfo::GetInfoName(ids[2]), "XYZ");
  EXPECT_EQ(clsAVIInfo::GetInfoName(clsAVIInfo::FourCCToLong("abcd")),
            std::to_string(clsAVIInfo::FourCCToLong("abcd")));
}

TEST_F(Avi_Files, OddInfoItemsAreSkippedWithTheirPadByte) {
  test::Avi_Plan plan;
  plan.frames = Frames(1, 10);
  plan.info = {{"ICMT", "odd123"}, {"INAM", "after"}};  // 7 bytes with the zero
  clsAVIInfo info;
  ASSERT_TRUE(info.ReadFile(Write("odd.avi", test::Make_Avi(plan).bytes)));
  EXPECT_EQ(info.QueryInfo(clsAVIInfo::FourCCToLong("ICMT")), "odd123");
  // Found only when the reader steps over the pad byte: the item before it holds 7 bytes and
  // occupies 8.
  EXPECT_EQ(info.QueryInfo(clsAVIInfo::FourCCToLong("INAM")), "after");
}

TEST_F(Avi_Files, InterleavedDVAndFurtherRiffParts) {
  test::Avi_Plan plan;
  plan.frames = Frames(2, 144008);
  plan.stream_type = "iavs";
  plan.after_chunks = {};
  test::Avi_File avi = test::Make_Avi(plan);
  // A second RIFF part after the first.
  const std::vector<uint8_t> avix = test::Riff_Chunk("RIFF", Bytes_Of("AVIXjunk"));
  // The size field of the first RIFF stays as it was, so the added part lies beyond the end it
  // states.
  avi.bytes.insert(avi.bytes.end(), avix.begin(), avix.end());
  clsAVIInfo info;
  ASSERT_TRUE(info.ReadFile(Write("iavs.avi", avi.bytes)));
  EXPECT_TRUE(info.iavs());
  EXPECT_EQ(info.VideoCodec(), "dvsd");
  EXPECT_EQ(info.Width(), 720);
  EXPECT_EQ(info.Height(), 576);
  EXPECT_EQ(info.FrameRate(), 25);
  // No bitmap header is offered for an interleaved stream, though codec, size and rate are still
  // filled in.
  EXPECT_EQ(info.bmi_address(), nullptr);
  EXPECT_TRUE(info.More_RIFF_Parts());
}

TEST_F(Avi_Files, HeaderFailures) {
  test::Avi_Plan plan;
  plan.frames = Frames(1, 10);
  std::vector<uint8_t> wrong_form = test::Make_Avi(plan).bytes;
  // Offset 8 holds the form type, after the RIFF id and the size.
  std::copy_n("WAVE", 4, wrong_form.begin() + 8);
  std::vector<std::string> errors;
  clsAVIInfo info;
  info.ReadError = [&](const std::string& text) { errors.push_back(text); };
  EXPECT_FALSE(info.ReadFile(Write("wave.avi", wrong_form)));
  EXPECT_FALSE(info.AVI_valid());
  // A valid header without a movie list.
  std::vector<uint8_t> no_movi = test::Make_Avi(plan).bytes;
  const test::Avi_File built = test::Make_Avi(plan);
  // movi_offset is the place of the "movi" id itself, so overwriting it leaves a well-formed list
  // of an unknown type.
  std::copy_n("xxxx", 4, no_movi.begin() + built.movi_offset);
  EXPECT_FALSE(info.ReadFile(Write("nomovi.avi", no_movi)));
  EXPECT_FALSE(info.AVI_valid());
  // The header of this file was valid, yet a failed read keeps no width from it.
  EXPECT_EQ(info.Width(), 0);
  EXPECT_FALSE(info.ReadFile(Write("empty.avi", {})));
  // Three reads fail but only two report: the absence of a movie list is told by the return value
  // alone.
  EXPECT_EQ(errors, (std::vector<std::string>{"Incorrect AVI header",
                                              "File not found or contains no data!"}));
}

TEST_F(Avi_Files, TablesAndConversions) {
  clsAVIInfo info;
  EXPECT_EQ(info.NumCodecs(), 236);
  EXPECT_EQ(info.CodecToName("MJPG"), "IBM Motion JPEG including Huffman Tables");
  // Codes are looked up without regard to case here, so both spellings give the same name.
  EXPECT_EQ(info.CodecToName("mjpg"), "IBM Motion JPEG including Huffman Tables");
  EXPECT_EQ(info.CodecToName("CDVC"), "Canopus DV");
  EXPECT_EQ(info.CodecToName("dvsd"), "Pinacle systems DV");
  EXPECT_EQ(info.CodecToName("IV32"), "Ligos Indeo 3");
  EXPECT_EQ(info.CodecToName("RAW "), "Uncompressed");
  EXPECT_EQ(info.CodecToName("XVID"), "XviD open source MPEG-4");
  // A code of three letters gives an empty name, whereas an unlisted code of four gives "Unknown".
  EXPECT_EQ(info.CodecToName("abc"), "");
  EXPECT_EQ(info.CodecToName("QQQQ"), "Unknown");
  EXPECT_EQ(clsAVIInfo::FourCCToLong("abc"), 0);
  EXPECT_EQ(clsAVIInfo::LongToFourCC(clsAVIInfo::FourCCToLong("dvsd")), "dvsd");
  const std::pair<int32_t, std::string> times[] = {{0, "00:00"},       {59, "00:59"},
                                                   {3600, "1:00:00"},  {3661, "1:01:01"},
                                                   {86400, "1:00:00"}, {90061, "1:01:01:01"}};
  for (const auto& [seconds, text] : times) EXPECT_EQ(clsAVIInfo::FormatTime(seconds), text);
  // The format tag is a signed 16-bit number here: 0xFFFE, the tag for the extensible format,
  // reads as -2.
  EXPECT_EQ(clsAVIInfo::AudiCodecFromFormat(-2), "Microsoft extensible");
  EXPECT_EQ(clsAVIInfo::AudiCodecFromFormat(1), "Microsoft PCM");
  EXPECT_EQ(clsAVIInfo::AudiCodecFromFormat(10), "Unknown audio format");
}

TEST_F(Avi_Files, EveryFrameThroughTheIndexRelativeOrAbsolute) {
  // Index offsets may count from the movi id or from the start of the file. The handler has to
  // tell which from the file itself, as nothing passed to Open_AVI says so.
  for (const bool relative : {true, false}) {
    SCOPED_TRACE(relative);
    test::Avi_Plan plan;
    plan.frames = Frames(4, 1001);  // odd: each chunk is followed by a pad byte
    // One frame is much shorter than the rest, so a reader that assumed a constant frame size
    // would fail on frame 3.
    plan.frames[2].resize(16);
    plan.index_relative_to_movi = relative;
    plan.junk_bytes = 20;
    ASSERT_TRUE(Open_AVI(Write("f.avi", test::Make_Avi(plan).bytes)));
    EXPECT_EQ(handler_.Num_Frames(), 4);
    EXPECT_EQ(handler_.Movi_Relative(), relative);
    EXPECT_TRUE(handler_.Index_Valid());
    EXPECT_TRUE(handler_.is_DV());
    for (int k = 1; k <= 4; ++k) {
      handler_.Read_Frame(k, 1);
      EXPECT_EQ(handler_.Frame_in_store(), k);
      EXPECT_EQ(Stored(), plan.frames[static_cast<size_t>(k - 1)]);
      EXPECT_EQ(handler_.Frame_Length(),
                static_cast<int32_t>(plan.frames[static_cast<size_t>(k - 1)].size()));
    }
    // The loop ended on frame 4 of 4.
    EXPECT_EQ(handler_.Percentage(), 100);
    int32_t length = 0;
    const uint8_t* address = nullptr;
    // Frame 4 is in store at this point, so asking for frame 2 has to bring in other data.
    handler_.Get_Frame(2, length, address);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(address, address + length), plan.frames[1]);
    // 0x10 is the key-frame flag of an AVI index entry.
    EXPECT_EQ(handler_.Index_flag(1), 0x10);
    handler_.Close_File();
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Avi_Files, LyingIndexAndChunks) {
  test::Avi_Plan plan;
  plan.frames = Frames(3, 500);
  plan.frames[1].clear();  // a chunk of size 0
  // An index entry has 16 bytes: id, flags, offset and length, 4 each. Behind the 8-byte chunk
  // header, entry 3 starts at 8 + 32 with its offset field 8 further on, and the length field of
  // entry 1 is at 8 + 12.
  test::Avi_File avi = test::Make_Avi(plan);
  // Entry 3 points far beyond the file; the index claims a thousand entries.
  test::Put_LE32(avi.bytes, static_cast<size_t>(avi.idx1_offset) + 8 + 32 + 8, 50000000);
  // 16000 bytes would be 1000 entries of 16; the frame count must still come out as the 3 that
  // exist.
  test::Put_LE32(avi.bytes, static_cast<size_t>(avi.idx1_offset) + 4, 16000);
  ASSERT_TRUE(Open_AVI(Write("lie.avi", avi.bytes)));
  EXPECT_EQ(handler_.Num_Frames(), 3);
  handler_.Read_Frame(1, 1);
  EXPECT_EQ(Stored(), plan.frames[0]);
  handler_.Read_Frame(2, 1);
  // 0 means that no frame is held. Frame 1 was in store before, so a failed read must not leave it
  // there as if it were the one asked for.
  EXPECT_EQ(handler_.Frame_in_store(), 0);
  handler_.Read_Frame(3, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 0);
  // A chunk length beyond the file.
  test::Put_LE32(avi.bytes, static_cast<size_t>(avi.idx1_offset) + 8 + 12, 0x7FFFFFF0);
  // Opened while the previous file is still open, so Open_AVI has to replace the old state by
  // itself.
  ASSERT_TRUE(Open_AVI(Write("long.avi", avi.bytes)));
  handler_.Read_Frame(1, 1);
  EXPECT_EQ(handler_.Frame_in_store(), 0);
}

TEST_F(Avi_Files, LeadingHeadersAndTheTextStream) {
  test::Avi_Plan plan;
  plan.frames = Frames(2, 200);
  test::Avi_File avi = test::Make_Avi(plan);
  ASSERT_TRUE(Open_AVI(Write("h.avi", avi.bytes)));
  // Fetches the headers that the getters below hand out, so it comes first.
  handler_.Read_Headers();
  int32_t length = 0;
  const uint8_t* address = nullptr;
  handler_.get_AVI_strh(length, address);
  // The stream header has 56 bytes and begins with the stream type "vids" and the handler code
  // "dvsd".
  ASSERT_EQ(length, 56);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(address), 8), "vidsdvsd");
  handler_.get_AVI_strf(length, address);
  // 40 bytes is the size of a plain BITMAPINFOHEADER, with no colour table or codec data behind
  // it.
  EXPECT_EQ(length, 40);
  EXPECT_EQ(handler_.Text_Length(), 0);
  handler_.Get_Text_buffer(1, length, address);
  // Without a text stream the request gives length 0 rather than failing.
  EXPECT_EQ(length, 0);
}

TEST_F(Avi_Files, PrivateChunksAndTheHeaderChunk) {
  test::Avi_Plan plan;
  plan.frames = Frames(2, 100);
  // Channel names fill fixed slots of 40 characters: 8 + 32 for the first, 6 + 34 for the second.
  // The reader trims the padding.
  std::string names = "Lane one" + std::string(32, ' ') + "Second" + std::string(34, ' ');
  std::string xml = test::Header_XML(test::Header_Facts{});
  // The header is padded with spaces to a fixed 30000 bytes, which leaves room for a changed text
  // to be written in place.
  std::string area = xml + std::string(30000 - xml.size(), ' ');
  plan.top_chunks = {test::Riff_Chunk("PKA3", Bytes_Of(names)),
                     test::Riff_Chunk("KJUN", Bytes_Of("pad!"))};
  // The private chunks are walked without the RIFF pad byte: an odd chunk written without one
  // is followed at once by the next.
  plan.after_chunks = {test::Riff_Chunk("PKA1", Bytes_Of("odd"), false),
                       test::Riff_Chunk("QVXM", Bytes_Of(area), false)};
  const test::Avi_File avi = test::Make_Avi(plan);
  const std::string path = Write("priv.avi", avi.bytes);
  ASSERT_TRUE(Open_AVI(path));
  EXPECT_GT(handler_.PKA_pos(3), 0);
  // 8 bytes of chunk header and 3 of data separate the two; with a RIFF pad byte it would be 12
  // instead of 11.
  EXPECT_EQ(handler_.QVXM_pos(), handler_.PKA_pos(1) + 8 + 3);
  EXPECT_GT(handler_.JUNK_pos(), 0);
  EXPECT_GT(handler_.QVXM_pos(), 0);
  // The handler counts file positions from 1, the builder from 0.
  EXPECT_EQ(handler_.idx1_pos(), avi.idx1_offset + 1);
  EXPECT_EQ(handler_.Data_Channel_Name(1), "Lane one");
  EXPECT_EQ(handler_.Data_Channel_Name(2), "Second");
  EXPECT_EQ(handler_.Data_Channel_Name(3), "");  // beyond the chunk
  handler_.Write_channel_name(2, std::string(45, 'z'));
  // 45 characters are cut to the slot's 40, since a longer write would run past the end of this
  // slot.
  EXPECT_EQ(handler_.Data_Channel_Name(2), std::string(40, 'z'));
  EXPECT_EQ(handler_.Event_name(), "Test regatta");
  EXPECT_TRUE(handler_.Has_XML_header());
  handler_.Event_name("Autumn regatta");  // persists into the chunk
  EXPECT_TRUE(reports_.empty());
  // Opening the file again makes the name come from disk, not from the handler's memory.
  ASSERT_TRUE(Open_AVI(path));
  EXPECT_EQ(handler_.Event_name(), "Autumn regatta");
  handler_.Read_Frame(2, 1);
  EXPECT_EQ(Stored(), plan.frames[1]);
  // The same size, together with the intact frame above, shows that both writes replaced bytes in
  // place and moved nothing.
  EXPECT_EQ(std::filesystem::file_size(path), avi.bytes.size());
}

TEST_F(Avi_Files, DamagedFilesGiveAClearFailure) {
  test::Avi_Plan plan;
  plan.frames = Frames(3, 300);
  const test::Avi_File good = test::Make_Avi(plan);
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"cut_in_movi", {good.bytes.begin(), good.bytes.begin() + good.movi_offset + 400}});
  cases.push_back({"cut_in_header", {good.bytes.begin(), good.bytes.begin() + 120}});
  {
    auto b = good.bytes;
    test::Put_LE32(b, 4, 0x7FFFFFFF);  // RIFF claims more than the file holds
    cases.push_back({"riff_size", b});
  }
  {
    auto b = good.bytes;
    // The list's size field is the 4 bytes just before its "movi" id.
    test::Put_LE32(b, static_cast<size_t>(good.movi_offset) - 4, -8);  // movi list size negative
    cases.push_back({"negative_list", b});
  }
  {
    auto b = good.bytes;
    // Only 15 below the int32_t maximum, so adding a position of 16 or more in 32-bit arithmetic
    // would overflow.
    test::Put_LE32(b, static_cast<size_t>(good.movi_offset) - 4, 0x7FFFFFF0);
    cases.push_back({"huge_list", b});
  }
  {
    auto b = good.bytes;
    test::Put_LE32(b, 16, 4);  // hdrl list of size 4: entered, then walked chunk by chunk
    cases.push_back({"small_list", b});
  }
  {
    auto b = good.bytes;
    test::Put_LE32(b, static_cast<size_t>(good.idx1_offset) + 4, -16);
    cases.push_back({"negative_index", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / (c.name + ".avi");
    // Allowed rather than expected, because the damage differs: some cases may open, others may
    // fail with one of these two messages, and either outcome is accepted. Another message still
    // fails the test.
    dialogs_.Allow_Message("File: " + path + "  found no AVI index! ");
    dialogs_.Allow_Message("File: " + path +
                           " Open error! \r\nCorrupt file, (No movie list within the RIFF size)");
    const bool opened = Open_AVI(Write(c.name + ".avi", c.bytes));
    if (opened) {
      for (int k = 1; k <= handler_.Num_Frames(); ++k) {
        handler_.Read_Frame(k, 1);
        // A damaged file may lose frames, but a frame the handler claims to hold must match the
        // original byte for byte.
        if (handler_.Frame_in_store() == k) {
          EXPECT_EQ(Stored(), plan.frames[static_cast<size_t>(k - 1)]);
        }
      }
      handler_.Close_File();
    } else {
      // A refused file must not leave the handler open.
      EXPECT_FALSE(handler_.File_open());
    }
  }
}

}  // namespace
}  // namespace zv
