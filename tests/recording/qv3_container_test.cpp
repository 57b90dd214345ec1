/*
 * Checks the container functions against files whose every byte the recording builder controls: a
 * test changes the builder's fields, writes the file, opens a raw descriptor and compares what the
 * functions return with what was planned. A file is a 32016-byte header record followed by slots
 * of equal size, each the area plus 58 bytes. Positions count from 1, so slot k starts at position
 * 32017 + (k - 1) x size, one more than its file offset. Bad header lengths and overflowing
 * positions raise numbered errors, while slots past the end are told by the returned Slot_Read
 * value.
 */
#include "recording/qv3_container.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/vb_error.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// An open descriptor on a file, closed at the end of the test.
class Open_File {
 public:
  explicit Open_File(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does not
    // allow that. After a failed opening the descriptor stays -1 and the destructor leaves it
    // alone.
    EXPECT_GE(fd_, 0) << path;
  }
  ~Open_File() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The area size is left to the builder, so tests take the slot size from Sample_Size() instead of
// a fixed number.
test::Recording_Builder Small_Recording(int frames = 3) {
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = frames;
  return test::Make_Recording(plan);
}

TEST(Qv3Container, ReadsTheHeaderAndSlotThreeOfABuilderRecording) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 4;
  plan.area_size = 100000;  // S = 100058
  test::Recording_Builder rec = test::Make_Recording(plan);
  // The builder's slots count from 0, so index 2 is slot 3. The values differ from field to field
  // and include negative ones, so swapped offsets or a lost sign would show.
  rec.frame_slots[2].capture_time = 123456789;
  rec.frame_slots[2].capture_delta = -7;
  rec.frame_slots[2].local_time = 45000123;
  rec.frame_slots[2].jpeg_quality = 61;
  rec.frame_slots[2].capture_x = 640;
  rec.frame_slots[2].capture_y = -2;
  rec.frame_slots[2].event_counter = 2000000000;
  rec.frame_slots[2].flag = 3;
  rec.Write(dir / "heat.qv3");

  Open_File file(dir / "heat.qv3");
  const QV3_Header_Fields header = Read_QV3_Header_Record(file.fd());
  EXPECT_EQ(header.magic, "QVK3");
  EXPECT_EQ(header.end_marker, "QVKX");
  EXPECT_EQ(header.header_length, 32016);
  EXPECT_EQ(header.xml, rec.xml);
  EXPECT_NE(header.xml.find("<RGB_sample_size>100058</RGB_sample_size>"), std::string::npos);
  EXPECT_NE(header.xml.find("<num_frames>4</num_frames>"), std::string::npos);

  // Two slots precede slot 3: 32017 + 2 x 100058 = 232133.
  const int32_t position = Slot_Position(qv3::Slot_Base_Position, 3, 100058);
  EXPECT_EQ(position, 232133);  // offset 32016 + 2 x 100058 = 232132
  RGB_Sample sample;
  ASSERT_EQ(Read_RGB_Sample_Record(file.fd(), position, 100058, sample), Slot_Read::OK);
  EXPECT_EQ(std::string(sample.Start_Marker.data(), 4), "RGBS");
  // The 44 bytes run from the start marker to the end of "RGBE" at byte 40. Ten bytes of area
  // descriptor follow, so the area starts at byte 54.
  EXPECT_EQ(sample.Header_Length, 44);
  EXPECT_EQ(sample.Flag, 3);
  EXPECT_EQ(sample.Capture_Mill, 123456789);
  EXPECT_EQ(sample.Capture_Delta, -7);
  EXPECT_EQ(sample.Capture_Local, 45000123);
  EXPECT_EQ(sample.JPEG_Quality, 61);
  EXPECT_EQ(sample.Capture_X, 640);
  EXPECT_EQ(sample.Capture_Y, -2);
  // The JPEG's own length, not the area's: the stream fills only the front of the 100000 bytes, so
  // the comparison below stops at the payload's end.
  EXPECT_EQ(sample.JPEG_Size, static_cast<int32_t>(rec.frame_slots[2].payload.size()));
  EXPECT_EQ(sample.Capture_Events, 2000000000);
  EXPECT_EQ(std::string(sample.Fixed_End_Marker.data(), 4), "RGBE");
  EXPECT_EQ(sample.Area_Size, 100000);
  // Must hold before the memory comparison and the indexing below read from the area.
  ASSERT_EQ(sample.Area.size(), 100000u);
  EXPECT_EQ(0, std::memcmp(sample.Area.data(), rec.frame_slots[2].payload.data(),
                           rec.frame_slots[2].payload.size()));
  EXPECT_EQ(std::string(sample.End_Marker.data(), 4), "RGBF");
  // The JPEG stream starts the area.
  EXPECT_EQ(sample.Area[0], 0xFF);
  EXPECT_EQ(sample.Area[1], 0xD8);
}

TEST(Qv3Container, OneFrameRecordingIsHeaderPlusOneSlot) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(1);
  rec.Write(dir / "one.qv3");
  EXPECT_EQ(std::filesystem::file_size(dir / "one.qv3"),
            static_cast<uintmax_t>(32016 + rec.Sample_Size()));
  Open_File file(dir / "one.qv3");
  RGB_Sample sample;
  EXPECT_EQ(Read_RGB_Sample_Record(file.fd(), 32017, rec.Sample_Size(), sample), Slot_Read::OK);
  // Slot 2 would start at offset 32016 + size, which is exactly the file's length, so not one byte
  // of it exists.
  EXPECT_EQ(Read_RGB_Sample_Record(file.fd(), Slot_Position(32017, 2, rec.Sample_Size()),
                                   rec.Sample_Size(), sample),
            Slot_Read::Beyond_End);
}

// A length of 0 or less raises the subscript error, one above 32000 is cut to the 32000 bytes of
// the text area, and one in between is taken as it stands.
TEST(Qv3Container, XmlLengthFieldsAreCheckedBeforeUse) {
  test::Scratch_Folder dir;
  struct Case {
    std::optional<int32_t> length;
    int32_t error;
    size_t read_length;
  };
  test::Recording_Builder rec = Small_Recording(1);
  // Fills the whole area with no zero byte, so only the length field decides how much text comes
  // back.
  rec.xml = std::string(32000, 'x');
  for (const Case& c :
       {Case{0, vberr::Subscript_Out_Of_Range, 0}, Case{-1, vberr::Subscript_Out_Of_Range, 0},
        Case{40000, 0, 32000}, Case{0x7FFFFFFF, 0, 32000}, Case{100, 0, 100}}) {
    rec.xml_length = c.length;
    rec.Write(dir / "len.qv3");
    Open_File file(dir / "len.qv3");
    QV3_Header_Fields fields;
    // When the read raises, the assignment never happens and `fields` keeps its empty text, which
    // is why the error cases expect a size of 0.
    EXPECT_EQ(Error_Of([&] { fields = Read_QV3_Header_Record(file.fd()); }), c.error) << *c.length;
    EXPECT_EQ(fields.xml.size(), c.read_length) << *c.length;
  }
}

TEST(Qv3Container, TextEndsAtTheFirstZeroAndDamagedMarkersStillRead) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(1);
  const std::string text = rec.xml;
  // The zeros and the junk lie within the XML the builder writes, yet the reader must stop at the
  // first zero and return only the text before it.
  rec.xml = text + std::string(5, '\0') + "junk";
  rec.magic = "QVZ9";
  rec.end_marker = "\x01\x02";
  rec.header_length = 7;
  rec.Write(dir / "damaged.qv3");
  Open_File file(dir / "damaged.qv3");
  const QV3_Header_Fields fields = Read_QV3_Header_Record(file.fd());
  EXPECT_EQ(fields.xml, text);
  // The magic is handed back as found; the reader raises nothing for a wrong one, so judging it is
  // left to the caller.
  EXPECT_EQ(fields.magic, "QVZ9");
}

TEST(Qv3Container, ShortFileReadsAsZeros) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(1);
  // Eight bytes hold just the magic and the header length. The missing length field reads as 0,
  // which raises the same error as a stored 0.
  rec.truncate_to = 8;  // the XML length field is missing
  rec.Write(dir / "short.qv3");
  Open_File file(dir / "short.qv3");
  EXPECT_EQ(Error_Of([&] { Read_QV3_Header_Record(file.fd()); }), vberr::Subscript_Out_Of_Range);
}

TEST(Qv3Container, HeaderRecordWriteChangesOnlyTheRecord) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(2);
  rec.Write(dir / "write.qv3");
  const std::vector<uint8_t> before = test::File_Bytes(dir / "write.qv3");
  Open_File file(dir / "write.qv3");
  // Parks the file position inside the slots, to show below that the header write leaves it where
  // the caller had it.
  ASSERT_EQ(::lseek(file.fd(), 40000, SEEK_SET), 40000);
  const std::string text = "<QVK_header><zevarine/></QVK_header>";
  Write_QV3_Header_Record(file.fd(), Build_QV3_Header_Record(text));
  EXPECT_EQ(::lseek(file.fd(), 0, SEEK_CUR), 40000) << "the file position moved";

  const std::vector<uint8_t> after = test::File_Bytes(dir / "write.qv3");
  ASSERT_EQ(after.size(), before.size());
  // The expected first 12 bytes: the magic, then 32016 as 0x7D10 with the low byte first, then the
  // text length. The text has 36 characters, so its length fits the one byte given here.
  const uint8_t head[12] = {'Q', 'V', 'K', '3', 0x10, 0x7D, 0, 0, static_cast<uint8_t>(text.size()),
                            0,   0,   0};
  EXPECT_EQ(0, std::memcmp(after.data(), head, 12));
  EXPECT_EQ(0, std::memcmp(after.data() + 12, text.data(), text.size()));
  // The rest of the area must be cleared, otherwise the tail of the longer XML that stood there
  // before would remain behind the new text.
  for (size_t i = 12 + text.size(); i < 32012; ++i) ASSERT_EQ(after[i], 0) << i;
  EXPECT_EQ(0, std::memcmp(after.data() + 32012, "QVKX", 4));
  // From offset 32016 on lie the slots, which a header write must not touch.
  EXPECT_TRUE(std::equal(after.begin() + 32016, after.end(), before.begin() + 32016));
}

TEST(Qv3Container, HeaderTextMustFitTheArea) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(1);
  rec.Write(dir / "fit.qv3");
  Open_File file(dir / "fit.qv3");
  // Exactly 32000 characters leave no room for a closing zero, and the text still reads back
  // whole. One more is refused when the record is built, before anything reaches the file.
  const std::string full(32000, 'a');
  Write_QV3_Header_Record(file.fd(), Build_QV3_Header_Record(full));
  EXPECT_EQ(Read_QV3_Header_Record(file.fd()).xml, full);
  EXPECT_EQ(Error_Of([] { Build_QV3_Header_Record(std::string(32001, 'a')); }),
            vberr::Subscript_Out_Of_Range);
}

TEST(Qv3Container, SlotPositionsOverflowAndBadDescriptorsFail) {
  EXPECT_EQ(Slot_Position(32017, 1, 100058), 32017);
  // Slot 0 is not refused: the formula simply gives a position one slot before the first, here
  // -68041.
  EXPECT_EQ(Slot_Position(32017, 0, 100058), 32017 - 100058);
  // 32766 x 100058 is 3278500428, above the 32-bit limit of 2147483647. Slot -32768 passes the
  // lower limit in the same way, and both must raise instead of wrapping round.
  EXPECT_EQ(Error_Of([] { Slot_Position(32017, 32767, 100058); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([] { Slot_Position(32017, -32768, 100058); }), vberr::Overflow);

  test::Scratch_Folder dir;
  struct Case {
    const char* what;
    std::function<void(test::Slot_Plan&)> damage;
    int32_t error;
  };
  // Each entry damages one slot and names the error the read must raise. 9 is the subscript error,
  // for an area descriptor that does not fit the slot; 0 means no error, as wrong markers do not
  // stop a read.
  const std::vector<Case> cases = {
      {"two dimensions", [](test::Slot_Plan& s) { s.area_dimensions = 2; }, 9},
      {"lower bound 0", [](test::Slot_Plan& s) { s.area_lower_bound = 0; }, 9},
      {"area past the slot", [](test::Slot_Plan& s) { s.area_size_field = 1 << 30; }, 9},
      {"negative area", [](test::Slot_Plan& s) { s.area_size_field = -1; }, 9},
      {"markers", [](test::Slot_Plan& s) { s.start_marker = s.end_marker = "XXXX"; }, 0},
  };
  for (const Case& c : cases) {
    test::Recording_Builder rec = Small_Recording(2);
    c.damage(rec.frame_slots[1]);
    rec.Write(dir / "slot.qv3");
    Open_File file(dir / "slot.qv3");
    RGB_Sample sample;
    const int32_t position = Slot_Position(32017, 2, rec.Sample_Size());
    EXPECT_EQ(
        Error_Of([&] { Read_RGB_Sample_Record(file.fd(), position, rec.Sample_Size(), sample); }),
        c.error)
        << c.what;
  }
  // A slot cut short by the end of the file reads nothing.
  test::Recording_Builder rec = Small_Recording(2);
  // The cut leaves the 54 bytes before the area and 46 bytes of the area itself. Even so the slot
  // counts as beyond the end, since it is not there in full.
  rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(2) + 100);
  rec.Write(dir / "cut.qv3");
  Open_File file(dir / "cut.qv3");
  RGB_Sample sample;
  EXPECT_EQ(Read_RGB_Sample_Record(file.fd(), Slot_Position(32017, 2, rec.Sample_Size()),
                                   rec.Sample_Size(), sample),
            Slot_Read::Beyond_End);
}

// A slot's capture fields read alone: the head gives them with an empty area, judged against the
// file size the caller knows; the area follows on its own and says when the file ends within it.
TEST(Qv3Container, HeadThenAreaReadTheSlotInTwoSteps) {
  test::Scratch_Folder dir;
  test::Recording_Builder rec = Small_Recording(2);
  rec.frame_slots[1].capture_delta = 41;
  rec.Write(dir / "two.qv3");
  // Taken while the file is whole; the last step uses this size again after the file has been cut.
  const int64_t length = static_cast<int64_t>(std::filesystem::file_size(dir / "two.qv3"));
  Open_File file(dir / "two.qv3");
  const int32_t position = Slot_Position(32017, 2, rec.Sample_Size());
  RGB_Sample sample;
  ASSERT_EQ(Read_RGB_Sample_Head(file.fd(), position, rec.Sample_Size(), length, sample),
            Slot_Read::OK);
  EXPECT_EQ(sample.Capture_Delta, 41);
  EXPECT_EQ(sample.Area_Size, rec.area_size);
  EXPECT_TRUE(sample.Area.empty());
  ASSERT_TRUE(Read_RGB_Sample_Area(file.fd(), position, sample));
  ASSERT_EQ(sample.Area.size(), static_cast<size_t>(rec.area_size));
  EXPECT_EQ(0, std::memcmp(sample.Area.data(), rec.frame_slots[1].payload.data(),
                           rec.frame_slots[1].payload.size()));
  EXPECT_EQ(std::string(sample.End_Marker.data(), 4), "RGBF");
  // A slot that ends beyond the size the caller knows is not read.
  EXPECT_EQ(Read_RGB_Sample_Head(file.fd(), position, rec.Sample_Size(), length - 1, sample),
            Slot_Read::Beyond_End);

  // A damaged area descriptor: the head says so and keeps the capture fields.
  rec.frame_slots[1].area_dimensions = 2;
  rec.Write(dir / "damaged.qv3");
  Open_File damaged(dir / "damaged.qv3");
  // The position and length computed above still apply, because the damage changes a field and not
  // the size of the slots.
  EXPECT_EQ(Read_RGB_Sample_Head(damaged.fd(), position, rec.Sample_Size(), length, sample),
            Slot_Read::Damaged);
  EXPECT_EQ(sample.Capture_Delta, 41);
  EXPECT_EQ(sample.Area_Size, 0);
  EXPECT_TRUE(sample.Area.empty());
  // Put back, so that the next file differs from a good one only by its cut.
  rec.frame_slots[1].area_dimensions = 1;

  // A file cut after its size was taken: the area step says so.
  rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(2) + 100);
  rec.Write(dir / "cut.qv3");
  Open_File cut(dir / "cut.qv3");
  // The head goes by the length it is given, here the size before the cut, and its own bytes lie
  // within the 100 that remain. Only the area step meets the real end of the file.
  ASSERT_EQ(Read_RGB_Sample_Head(cut.fd(), position, rec.Sample_Size(), length, sample),
            Slot_Read::OK);
  EXPECT_FALSE(Read_RGB_Sample_Area(cut.fd(), position, sample));
}

TEST(Qv3Container, EncodedSlotMatchesTheBuilderByteForByte) {
  test::Recording_Builder rec = Small_Recording(1);
  test::Slot_Plan& plan = rec.frame_slots[0];
  // A negative time shows that the sign survives decoding and encoding.
  plan.capture_time = -5;
  plan.event_counter = 77;
  const std::vector<uint8_t> file = rec.Bytes();
  RGB_Sample sample;
  // Decodes the part before the area from the builder's bytes, slot 1 starting at offset 32016.
  // The test then fills in the area size and the area, from byte 54 of the slot on, before it
  // encodes the sample again.
  Decode_Slot_Fixed_Part(file.data() + 32016, sample);
  sample.Area_Size = rec.area_size;
  sample.Area.assign(file.begin() + 32016 + 54, file.begin() + 32016 + 54 + rec.area_size);
  const std::vector<uint8_t> encoded = Encode_RGB_Sample(sample);
  ASSERT_EQ(encoded.size(), static_cast<size_t>(rec.Sample_Size()));
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), file.begin() + 32016));
}

}  // namespace
}  // namespace zv
