// Opening and closing .qv3 recordings through the handler: the frame facts an open gives, what
// a failed open leaves behind, and the header record written back in place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/video_file.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// Error trapping on, as in the built program; every report is kept, and every dialog must be
// expected.
class Handler_Open : public ::testing::Test {
 protected:
  // Does not assert success, so tests of refused files can use it too; callers check File_open
  // themselves.
  void Open(const std::string& path) {
    handler_.Close_File();
    handler_.File_name(path);
    handler_.Open_RGB_File();
  }

  static test::Recording_Plan Plan(int frames, bool interlaced) {
    test::Recording_Plan plan;
    plan.width = 96;
    plan.height = 64;
    plan.frames = frames;
    plan.interlaced = interlaced;
    return plan;
  }

  // The descriptor opened for listing the folder may be counted too, so only the difference
  // between two calls means anything.
  static size_t Open_Descriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
      ++n;
    }
    return n;
  }

  // What a closed handler must look like, whether it was closed on purpose or by a failed open: no
  // file number, no frames and an empty header text. The argument only labels the failing case.
  void Expect_Closed(const std::string& why) {
    EXPECT_FALSE(handler_.File_open()) << why;
    EXPECT_EQ(handler_.File_num(), 0) << why;
    EXPECT_EQ(handler_.Num_Frames(), 0) << why;
    EXPECT_FALSE(handler_.is_Zevarine()) << why;
    EXPECT_EQ(handler_.Header().XML_string(), "") << why;
  }

  test::Trapped_Reports trapped_;
  // A reference into trapped_, which must therefore be declared before it.
  std::vector<test::Error_Report>& reports_ = trapped_.reports;
  test::Scratch_Folder dir_;
  Scripted_Dialogs dialogs_;
  cls_VideoFile_handler handler_;
};

TEST_F(Handler_Open, OpenCloseAndOpenAProgressiveRecording) {
  test::Make_Recording(Plan(4, true)).Write(dir_ / "interlaced.qv3");
  test::Make_Recording(Plan(3, false)).Write(dir_ / "progressive.qv3");

  Open(dir_ / "interlaced.qv3");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_GT(handler_.File_num(), 0);
  EXPECT_EQ(handler_.Num_Frames(), 4);
  // Interlaced frames hold two fields: 4 frames give 8 fields, at 20 ms a field and 40 ms a frame.
  EXPECT_EQ(handler_.Num_fields(), 8);
  EXPECT_EQ(handler_.mill_per_frame(), 40);
  EXPECT_EQ(handler_.Mill_Per_Field(), 20);
  EXPECT_EQ(handler_.Width(), 96);
  EXPECT_EQ(handler_.Height(), 64);
  EXPECT_TRUE(handler_.is_Zevarine());
  EXPECT_FALSE(g_Sample_Read_Error);
  // The frame and field surfaces follow the recording's width; the turned one its shape.
  EXPECT_EQ(handler_.obj_DIB_Deint_source[0].Width(), 96);
  EXPECT_EQ(handler_.obj_DIB_Deint_target[0].Height(), 64);
  // The turned surface has the sides swapped, 64 x 96 for a 96 x 64 recording, even though this
  // plan does not ask for rotation.
  EXPECT_EQ(handler_.obj_DIB_Rotate_Target.Width(), 64);
  EXPECT_EQ(handler_.obj_DIB_Rotate_Target.Height(), 96);
  // The second source surface does not follow the recording: it is 720 wide here, not 96.
  EXPECT_EQ(handler_.obj_DIB_Deint_source[1].Width(), 720);

  handler_.Close_File();
  EXPECT_FALSE(handler_.File_open());
  EXPECT_EQ(handler_.File_num(), 0);
  EXPECT_EQ(handler_.Num_Frames(), 0);
  EXPECT_EQ(handler_.Width(), 0);
  // Closing clears the frame facts but keeps the file name.
  EXPECT_EQ(handler_.File_name(), dir_ / "interlaced.qv3");

  Open(dir_ / "progressive.qv3");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_EQ(handler_.Num_Frames(), 3);
  // A progressive frame is a single field, so 3 frames give 3 fields and the frame time equals the
  // field time, 20 ms.
  EXPECT_EQ(handler_.Num_fields(), 3);
  EXPECT_EQ(handler_.Mill_Per_Field(), 20);
  EXPECT_EQ(handler_.mill_per_frame(), 20);
  // The message indexes the first report, which is valid because gtest evaluates the streamed part
  // only when the check fails, that is, when there is a report.
  EXPECT_TRUE(reports_.empty()) << reports_[0].description;
}

TEST_F(Handler_Open, OneFrameAndDamagedMarkersStillOpen) {
  test::Recording_Builder one = test::Make_Recording(Plan(1, true));
  // A wrong magic alone does not stop the open as long as the header text is usable; the
  // "notours.qv3" case below has both wrong and is refused.
  one.magic = "XXXX";
  one.end_marker = "";
  one.header_length = -3;
  one.Write(dir_ / "one.qv3");
  Open(dir_ / "one.qv3");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_EQ(handler_.Num_Frames(), 1);
  EXPECT_EQ(handler_.Num_fields(), 2);

  // A length above the area is cut to the area; the text ends at its first zero byte.
  test::Recording_Builder long_length = test::Make_Recording(Plan(3, true));
  long_length.xml_length = 40000;
  long_length.Write(dir_ / "long.qv3");
  Open(dir_ / "long.qv3");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_EQ(handler_.Num_Frames(), 3);

  // A last slot cut short by the end of the file does not stop the open.
  test::Recording_Builder cut = test::Make_Recording(Plan(3, true));
  cut.truncate_to = static_cast<size_t>(cut.Slot_Offset(3) + 60);
  cut.Write(dir_ / "cut.qv3");
  Open(dir_ / "cut.qv3");
  EXPECT_TRUE(handler_.File_open());
  // The short slot must not set the read error flag during the open either.
  EXPECT_FALSE(g_Sample_Read_Error);
  EXPECT_TRUE(reports_.empty()) << reports_[0].description;
}

TEST_F(Handler_Open, FailedOpenLeavesTheHandlerClosed) {
  test::Make_Recording(Plan(3, true)).Write(dir_ / "good.qv3");
  std::filesystem::create_directory(dir_ / "folder.qv3");
  test::Make_Recording(Plan(3, true)).Write(dir_ / "readonly.qv3");
  // Without write permission the open is refused, so the handler needs more than read access. The
  // case depends on the test not running as root, for whom Linux ignores these permission bits.
  std::filesystem::permissions(dir_ / "readonly.qv3", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read);

  // A file the handler cannot use is refused without a report: Open_Refusal tells why.
  struct Case {
    std::string name;
    std::function<void(test::Recording_Builder&)> damage;  // empty: the file named as it is
    std::string refusal;
  };
  // Builds a damage step that replaces the whole header with facts matching the 96 x 64,
  // three-frame plan and then applies one change, so that the change alone causes the refusal. The
  // change is captured by copy because the returned function is stored in the table and runs
  // later.
  auto facts = [](std::function<void(test::Header_Facts&)> change) {
    return [change](test::Recording_Builder& rec) {
      test::Header_Facts f;
      f.rgb_x = "96";
      f.rgb_y = "64";
      f.sample_size = std::to_string(rec.Sample_Size());
      f.num_frames = "3";
      change(f);
      rec.Set_Header(f);
    };
  };
  const std::string width = "The frame width (RGB_X) is out of range!";
  const std::string slot = "The slot size (RGB_sample_size) is out of range!";
  const std::vector<Case> cases = {
      {"missing.qv3", {}, "The file cannot be opened: No such file or directory"},
      {"folder.qv3", {}, "The file cannot be opened: Path/File access error"},
      {"readonly.qv3", {}, "The file cannot be opened: Permission denied"},
      {"length0.qv3", [](auto& r) { r.xml_length = 0; },
       "The header cannot be read: its length is 0!"},
      {"length-1.qv3", [](auto& r) { r.xml_length = -1; },
       "The header cannot be read: its length is -1!"},
      {"notxml.qv3", [](auto& r) { r.xml = "<QVK_header><RGB_X>96</RGB_X>"; },
       "The header cannot be read: it is not well-formed XML!"},
      {"notours.qv3",
       [](auto& r) {
         // With the magic wrong as well, the same broken text gets the "not a valid file" message
         // instead of the one about XML that "notxml.qv3" gets.
         r.magic = "RIFF";
         r.xml = "<QVK_header><RGB_X>96</RGB_X>";
       },
       "Not a valid zevarine file!"},
      {"cut.qv3", [](auto& r) { r.truncate_to = 5000; }, "The file ends inside its header!"},
      {"noslot.qv3", [](auto& r) { r.truncate_to = 32016 + 57; }, "No video frames in this file!"},
      {"slot0.qv3", facts([](auto& f) { f.sample_size = "0"; }), slot},
      {"slot58.qv3", facts([](auto& f) { f.sample_size = "58"; }), slot},
      {"slottext.qv3", facts([](auto& f) { f.sample_size = "big"; }),
       "The slot size (RGB_sample_size) is not a number!"},
      {"width0.qv3", facts([](auto& f) { f.rgb_x = "0"; }), width},
      {"height-1.qv3", facts([](auto& f) { f.rgb_y = "-1"; }),
       "The frame height (RGB_Y) is out of range!"},
      {"huge.qv3", facts([](auto& f) { f.rgb_x = "30000"; }), width},
      {"wide.qv3", facts([](auto& f) { f.rgb_x = "40000"; }), width},
      {"frames.qv3", facts([](auto& f) { f.num_frames = "-5"; }),
       "The frame count (num_frames) is out of range!"},
      {"far.qv3", facts([](auto& f) {
         // Thirty slots of 100,000,000 bytes come to 3,000,000,000, above the signed 32-bit limit
         // of 2,147,483,647. The refusal names the slot size, not the frame count.
         f.sample_size = "100000000";
         f.num_frames = "30";
       }),
       slot},
      {"nodelimiter.qv3",
       [](auto& r) {
         // The element must appear exactly like this in the built header; otherwise find gives
         // npos and erase throws.
         const std::string element = "<hdr_spare1>0000</hdr_spare1>";
         r.xml.erase(r.xml.find(element), element.size());
       },
       "The top delimiter (hdr_spare1) is missing!"},
      {"nowidth.qv3", [](auto& r) { r.xml = "<QVK_header><zevarine/></QVK_header>"; },
       "The frame width (RGB_X) is missing!"},
      {"other.qv3", [](auto& r) { r.xml = "<QVK_header><file_data/></QVK_header>"; },
       "Not a valid zevarine file!"},
  };
  for (const Case& c : cases) {
    // An empty function tests false, so the missing file, the folder and the read-only file keep
    // the state set up above.
    if (c.damage) {
      test::Recording_Builder rec = test::Make_Recording(Plan(3, true));
      c.damage(rec);
      rec.Write(dir_ / c.name);
    }
    // Each case starts from an open recording, so the check afterwards shows that none of its
    // facts survive a failed open. It also shows that a good open clears the refusal text of the
    // case before.
    Open(dir_ / "good.qv3");
    ASSERT_TRUE(handler_.File_open()) << c.name;
    EXPECT_EQ(handler_.Open_Refusal(), "") << c.name;
    // Taken while the good recording is open, so its descriptor is in the count. One fewer
    // afterwards means that it was closed and that the refused file left none behind.
    const size_t descriptors = Open_Descriptors();
    reports_.clear();

    handler_.File_name(dir_ / c.name);
    handler_.Open_RGB_File();  // opening while open closes the good recording first
    Expect_Closed(c.name);
    EXPECT_EQ(Open_Descriptors(), descriptors - 1) << c.name;
    EXPECT_EQ(handler_.Open_Refusal(), c.refusal) << c.name;
    EXPECT_TRUE(reports_.empty()) << c.name << ": " << reports_[0].description;
  }
  // The next good open works as ever.
  Open(dir_ / "good.qv3");
  EXPECT_TRUE(handler_.File_open());
  EXPECT_TRUE(handler_.is_Zevarine());
}

TEST_F(Handler_Open, FailuresReachTheCallerWhileTrappingIsOff) {
  // With trapping off, the zero length that gave a refusal text above comes out as a thrown
  // VbError, and the handler must still end up closed.
  g_Compiled = false;
  test::Recording_Builder rec = test::Make_Recording(Plan(2, true));
  rec.xml_length = 0;
  rec.Write(dir_ / "length0.qv3");
  handler_.File_name(dir_ / "length0.qv3");
  // Starts at 0 so that an open which throws nothing fails the comparison below.
  int32_t number = 0;
  try {
    handler_.Open_RGB_File();
  } catch (const VbError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, vberr::Subscript_Out_Of_Range);
  Expect_Closed("untrapped");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Handler_Open, SlotPositionsFollowTheHeader) {
  test::Recording_Plan plan = Plan(3, true);
  plan.area_size = 100000;
  test::Make_Recording(plan).Write(dir_ / "big.qv3");
  Open(dir_ / "big.qv3");
  ASSERT_TRUE(handler_.File_open());
  // Positions count from 1, so slot 1 at offset 32016 has position 32017. Each slot takes the
  // 100000-byte area plus 58 bytes.
  EXPECT_EQ(handler_.RGB_video_adress(1), 32017);
  EXPECT_EQ(handler_.RGB_video_adress(3), 232133);  // offset 32016 + 2 x 100058
  int32_t number = 0;
  try {
    // 32766 slots of 100058 bytes are about 3.28 billion, past the signed 32-bit range, so the
    // call must raise Overflow rather than return a wrapped position.
    handler_.RGB_video_adress(32767);
  } catch (const VbError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, vberr::Overflow);
}

// A row that is not a number, or not a 16-bit one, draws no delimiter; the recording opens.
TEST_F(Handler_Open, TopDelimiterFromTheHeader) {
  // Leading zeros do not make the number octal: "0120" is 120, not 80. "99999" exceeds the 16-bit
  // maximum of 32767 and gives 0, as "top" does.
  for (const auto& [text, row] : std::vector<std::pair<std::string, int16_t>>{
           {"0000", 0}, {"0120", 120}, {"7", 7}, {"top", 0}, {"99999", 0}}) {
    test::Recording_Plan plan = Plan(2, true);
    plan.header.hdr_spare1 = text;
    test::Make_Recording(plan).Write(dir_ / "top.qv3");
    Open(dir_ / "top.qv3");
    EXPECT_TRUE(handler_.File_open()) << text;
    EXPECT_EQ(handler_.RGB_Topdelim_Y(), row) << text;
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Handler_Open, CloseWithNothingOpenOnlyTraces) {
  handler_.Close_File();
  // The second close finds nothing to release and must not raise a report.
  handler_.Close_File();
  EXPECT_FALSE(handler_.File_open());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Handler_Open, HeaderRecordIsRewrittenInPlaceOrNotAtAll) {
  test::Make_Recording(Plan(3, true)).Write(dir_ / "heat.qv3");
  const std::vector<uint8_t> before = test::File_Bytes(dir_ / "heat.qv3");
  Open(dir_ / "heat.qv3");
  ASSERT_TRUE(handler_.File_open());

  // Too long by one byte after encoding ("é" is one byte in the recording): refused whole.
  Cls_XML_header& hdr = handler_.Header();
  const std::string open_tag = "<QVK_header><c>";
  const std::string close_tag = "</c></QVK_header>";
  // The two tags take 15 and 17 bytes, so fill is 31969. With 31968 letters and one byte for the
  // "é", the encoded text is 32001 bytes, although the string in memory has 32002.
  const size_t fill = 32001 - open_tag.size() - close_tag.size();
  hdr.XML_string(open_tag + std::string(fill - 1, 'a') + "\xC3\xA9" + close_tag);
  ASSERT_EQ(hdr.Len_XML(), 32001);
  // Lets the error of the refused write reach the test. It stays off, so a failure in the second
  // write would also surface as an exception.
  g_Compiled = false;
  int32_t number = 0;
  try {
    handler_.Write_QV3_header();
  } catch (const VbError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, vberr::Subscript_Out_Of_Range);
  // The whole file is compared, so a write that stopped partway would be noticed.
  EXPECT_EQ(test::File_Bytes(dir_ / "heat.qv3"), before);

  // Exactly 32000 bytes fit and read back whole.
  hdr.XML_string(open_tag + std::string(fill - 2, 'a') + "\xC3\xA9" + close_tag);
  ASSERT_EQ(hdr.Len_XML(), 32000);
  const std::string written = hdr.XML_string();
  handler_.Write_QV3_header();
  const std::vector<uint8_t> after = test::File_Bytes(dir_ / "heat.qv3");
  // The size must match before the comparison below, which reads as many bytes from the old copy
  // as the new one has left.
  ASSERT_EQ(after.size(), before.size());
  // The slots begin at offset 32016, and nothing from there on may change.
  EXPECT_TRUE(std::equal(after.begin() + 32016, after.end(), before.begin() + 32016));
  // The text starts 12 bytes into the file, and the "é" is the last character before the closing
  // tags: 12 + 32000 - 17 - 1 = 31994. It is stored as the single byte 0xE9.
  EXPECT_EQ(after[12 + 32000 - close_tag.size() - 1], 0xE9);
  EXPECT_TRUE(handler_.Read_QV3_Headers());
  // Reading back turns that byte into the two-byte form again, so the strings are equal.
  EXPECT_EQ(handler_.Header().XML_string(), written);
}

TEST(Video_File, StartUpHookCreatesTheOneHandler) {
  // Drops any handler that already exists, so that the first create call really makes one.
  Release_Video_File_Handler();
  cls_VideoFile_handler& first = Create_Video_File_Handler("obj_QV3_Player");
  EXPECT_EQ(&first, g_Video_File.get());
  // A second call returns the existing handler, whatever name it is given.
  EXPECT_EQ(&Create_Video_File_Handler("again"), &first);
  EXPECT_FALSE(first.File_open());
  // The global pointer owns the handler, so the reference taken above must not be used after this.
  Release_Video_File_Handler();
  EXPECT_EQ(g_Video_File, nullptr);
}

}  // namespace
}  // namespace zv
