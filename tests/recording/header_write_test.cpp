// Writing the header back into a recording: a .qv3 header back into its record whatever the
// file's name, a write that opens the file closes it again, the stamps, an oversized header
// refused with the file left byte for byte as it was, and the header members that persist by
// themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/fake_clock.h"

namespace zv {
namespace {

size_t Open_Descriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator{}));
}

std::string Text_Of(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

class Header_Write : public ::testing::Test {
 protected:
  void SetUp() override {
    was_compiled_ = g_Compiled;
    g_Compiled = true;
    was_title_ = g_Product_Title;
    g_Product_Title = "Zevarine_HDMI, Free v.5.1.13";
    clock_.Set_Now(2024, 5, 18, 10, 15, 30);
    Set_Error_Report_Sink([this](const std::string&, int32_t num, int32_t, const std::string& proc,
                                 const std::string&) {
      reports_.push_back(num);
      places_.push_back(proc);
    });
  }
  void TearDown() override {
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
    g_Product_Title = was_title_;
  }

  // A small recording at dir/name, opened by the handler.
  std::string Make_And_Open(cls_VideoFile_handler& handler, const std::string& name) {
    const std::filesystem::path path = dir_.path() / name;
    std::filesystem::create_directories(path.parent_path());
    test::Recording_Plan plan;
    plan.width = 48;
    plan.height = 32;
    plan.frames = 2;
    test::Make_Recording(plan).Write(path);
    Open(handler, path.string());
    return path.string();
  }
  static void Open(cls_VideoFile_handler& handler, const std::string& path) {
    handler.File_name(path);
    handler.Open_RGB_File();
    ASSERT_TRUE(handler.File_open()) << path;
  }

  test::Scratch_Folder dir_;
  Fake_Clock clock_;
  std::vector<int32_t> reports_;
  std::vector<std::string> places_;
  bool was_compiled_ = false;
  std::string was_title_;
};

// A .qv3 recording keeps its header record under any name: the suffix in capitals, a folder
// with a dot in its name, another program's suffix or none at all.
TEST_F(Header_Write, AQv3HeaderIsWrittenBackInItsRecordUnderAnyName) {
  for (const char* name : {"heat.QV3", "regatta.2024/heat.Qv3", "heat.qv3.d/heat",
                           "regatta.qv3/heat.bak", "heat.qv1", "heat.qv2", "heat.avi", "heat.dv"}) {
    SCOPED_TRACE(name);
    std::string path;
    std::string frames;
    {
      cls_VideoFile_handler handler;
      path = Make_And_Open(handler, name);
      frames = Text_Of(test::File_Bytes(path)).substr(32016);
      EXPECT_TRUE(handler.Has_XML_header());
      EXPECT_TRUE(handler.Header_In_QV3_Record());
      // Played frame by frame, as a .qv3 is: an interlaced frame every 40 ms.
      EXPECT_EQ(handler.mill_per_frame(), 40);
      handler.Heat_result(1, 3, 75010);
      handler.Write_XML_Header();
      EXPECT_TRUE(handler.Header_Text_In_File().has_value());
      // Written again with the file closed, the header still goes into its record.
      handler.Close_File();
      handler.Heat_result(1, 4, 76020);
      handler.Write_XML_Header();
    }
    EXPECT_EQ(Text_Of(test::File_Bytes(path)).substr(32016), frames);
    cls_VideoFile_handler reader;
    Open(reader, path);
    EXPECT_EQ(reader.Heat_result(1, 3), 75010);
    EXPECT_EQ(reader.Heat_result(1, 4), 76020);
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Header_Write, WriteThatOpensTheFileClosesItAgain) {
  cls_VideoFile_handler handler;
  const std::string path = Make_And_Open(handler, "heat.qv3");
  handler.Heat_result(1, 0, 61230);
  handler.Close_File();
  const size_t descriptors = Open_Descriptors();
  handler.Write_XML_Header();
  EXPECT_FALSE(handler.File_open());
  EXPECT_EQ(Open_Descriptors(), descriptors);

  cls_VideoFile_handler reader;
  Open(reader, path);
  EXPECT_EQ(reader.Heat_result(1, 0), 61230);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Header_Write, StampsTheTimeAndProgramAndRepeatsByteForByte) {
  cls_VideoFile_handler handler;
  const std::string path = Make_And_Open(handler, "heat.qv3");
  handler.Write_XML_Header();
  const auto first = test::File_Bytes(path);
  const std::string text = Text_Of(first);
  EXPECT_NE(text.find("<update_program>Zevarine_HDMI, Free v.5.1.13</update_program>"),
            std::string::npos);
  const std::string stamp = "<update_date>" + Now_General_Date_Time_Text() + "</update_date>";
  EXPECT_NE(text.find(stamp), std::string::npos) << stamp;

  handler.Write_XML_Header();
  EXPECT_EQ(test::File_Bytes(path), first);
  // A second later only the date differs.
  clock_.Advance(1000);
  handler.Write_XML_Header();
  std::string later = Text_Of(test::File_Bytes(path));
  const std::string later_stamp = "<update_date>" + Now_General_Date_Time_Text() + "</update_date>";
  ASSERT_NE(later_stamp, stamp);
  ASSERT_EQ(later_stamp.size(), stamp.size());
  later.replace(later.find(later_stamp), later_stamp.size(), stamp);
  EXPECT_EQ(later, text);
}

TEST_F(Header_Write, OversizedHeaderIsRefusedAndTheFileKeptByteForByte) {
  cls_VideoFile_handler handler;
  const std::string path = Make_And_Open(handler, "heat.qv3");
  const auto before = test::File_Bytes(path);
  handler.Heat_comment(1, std::string(32000, 'x'));
  handler.Write_XML_Header();
  EXPECT_EQ(test::File_Bytes(path), before);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0], vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(places_[0], "Write_XML_header of Class Module cls_AVI_handler");
  // The header still takes a result once the comment is short again.
  handler.Heat_comment(1, "photo finish");
  handler.Heat_result(1, 2, 80000);
  handler.Write_XML_Header();
  cls_VideoFile_handler reader;
  Open(reader, path);
  EXPECT_EQ(reader.Heat_result(1, 2), 80000);
  EXPECT_EQ(reader.Heat_comment(1), "photo finish");
}

TEST_F(Header_Write, LanesLockedPersistsAndTheTopDelimiterWaitsForItsCaller) {
  cls_VideoFile_handler handler;
  const std::string path = Make_And_Open(handler, "heat.qv3");
  const auto before = test::File_Bytes(path);
  handler.Hdr_spare1("0120");
  EXPECT_EQ(handler.Hdr_spare1(), "0120");
  EXPECT_EQ(test::File_Bytes(path), before);
  handler.Lanes_locked(true);
  {
    cls_VideoFile_handler reader;
    Open(reader, path);
    EXPECT_TRUE(reader.Lanes_locked());
    EXPECT_EQ(reader.Hdr_spare1(), "0120");
    EXPECT_EQ(reader.RGB_Topdelim_Y(), 120);
  }
  handler.flip(-1);
  EXPECT_EQ(handler.flip(), -1);
}

}  // namespace
}  // namespace zv
