// The properties text of a recording, line by line, the file's dates, and the two diagnostics.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/general_date.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Splits at each CRLF and keeps what follows the last one, so a text ending in a line break would
// yield an extra empty string. At the last piece `at` is npos, and substr clamps the huge count to
// the end of the text. An empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find("\r\n", from);
    lines.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return lines;
    from = at + 2;
  }
}

// The name must be set before the opening. ASSERT_TRUE in a helper returns only from the helper,
// so a failed opening marks the test as failed but the caller still runs on.
void Open(cls_VideoFile_handler& handler, const std::string& path) {
  handler.File_name(path);
  handler.Open_RGB_File();
  ASSERT_TRUE(handler.File_open()) << path;
}

TEST(PropertiesText, EveryLineOfBuilderRecording) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 4;
  // The average counts the header too: 432248 / 4 = 108062 bytes per frame. The kB and percent
  // figures are cut, not rounded: 105.5 shows as 105 and 1172.5 as 1172.
  plan.area_size = 100000;  // the file is 32016 + 4 x 100058 = 432248 bytes
  plan.header.file_comment1 = "finish camera 2";
  plan.header.marathon_mode = "y";
  test::Make_Recording(plan).Write(dir / "heat.qv3");

  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  const std::vector<std::string> expected = {
      "File size: 0.4 MB",                  // 432248 / 1048576 = 0.41
      "Average frame size : 105 kB",        // 108062 / 1024 = 105.5
      "Average compression ratio : 1172%",  // 108062 / (64 x 48 x 3) x 100 = 1172.5
      "Frames : 4",
      "Segments : 1",
      "Rotated : False",
      "Marathon : y",
      "Dimensions : 64*48",
      "Fourcc : IJL",
      "Codec : Intel",
      "Base Quality : 90",
      "Reduced Quality instances : 0",
      "JPG Threshold : 0000000/0000000",
      "Max JPG : 0",
      "Min JPG : 99999999",
      "Measured fps : 25",
      "Interlaced : True",
      "Capture Computer : FINISH-PC",
      "Capture property : ",
      "Capture .exe name : capture",
      "Phidget serial : ",
      "Comment : finish camera 2",
  };
  const std::string text = h.QV3_Properties();
  EXPECT_EQ(Lines(text), expected);
  // The text ends without a line break after the comment line.
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(PropertiesText, SizesOfLongRecording) {
  // 1000 frames of 720 x 576 in 100,032,016 bytes; the file is made that long without writing
  // its slots.
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.frames = 2;
  test::Make_Recording(plan).Write(dir / "heat.qv3");
  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  // The count changes only in the open handler's header, after the opening has dealt with the real
  // two frames. The averages then divide by 1000.
  h.Header().Frames_no(1000);
  // The file grows after it was opened, so the text must ask for the size when it is built:
  // 100032016 / 1048576 = 95.4 MB. Per frame that is 100032 bytes, 97.7 kB cut to 97, and 8.04% of
  // 720 x 576 x 3.
  std::filesystem::resize_file(dir.path() / "heat.qv3", 100032016);

  const std::vector<std::string> lines = Lines(h.QV3_Properties());
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "File size: 95.4 MB");
  EXPECT_EQ(lines[1], "Average frame size : 97 kB");
  EXPECT_EQ(lines[2], "Average compression ratio : 8%");
  EXPECT_EQ(lines[7], "Dimensions : 720*576");
}

TEST(PropertiesText, RotatedRecordingTurnsTheDimensions) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.frames = 2;
  plan.rotated = true;
  test::Make_Recording(plan).Write(dir / "heat.qv3");
  cls_VideoFile_handler h;
  Open(h, dir / "heat.qv3");
  const std::vector<std::string> lines = Lines(h.QV3_Properties());
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[5], "Rotated : True");
  // The stored size stays 720 x 576; only the text swaps the two numbers and adds the word.
  EXPECT_EQ(lines[7], "Dimensions : 576*720 Rotated");
}

// Without a file name the text is empty and nothing is raised. With a file of 0 frames the
// averages have nothing to divide by, and the caller gets the division error instead of a partial
// text.
TEST(PropertiesText, NoTextWithoutNameAndErrorWithoutFrames) {
  cls_VideoFile_handler unnamed;
  EXPECT_EQ(unnamed.QV3_Properties(), "");

  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 0;
  test::Make_Recording(plan).Write(dir / "empty.qv3");
  cls_VideoFile_handler h;
  Open(h, dir / "empty.qv3");
  EXPECT_EQ(Error_Of([&] { h.QV3_Properties(); }), vberr::Division_By_Zero);
}

TEST(PropertiesText, DatesOfTheFile) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  test::Make_Recording(plan).Write(dir / "heat.qv3");
  // 2023-11-14 22:13:20 UTC, in whatever zone the test runs.
  const std::time_t when = 1700000000;
  // The file clock may count from another epoch than the system clock, so the time has to be
  // converted before it can be set on the file.
  const auto file_time =
      std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when));
  std::filesystem::last_write_time(dir.path() / "heat.qv3", file_time);
  // The expected text is built in local time, through the same zone the process runs in, so the
  // test holds in any zone. tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  std::tm local{};
  localtime_r(&when, &local);
  Local_Date_Time expected;
  expected.year = local.tm_year + 1900;
  expected.month = local.tm_mon + 1;
  expected.day = local.tm_mday;
  expected.hour = local.tm_hour;
  expected.minute = local.tm_min;
  expected.second = local.tm_sec;

  cls_VideoFile_handler h;
  // The dates need only the name; the recording is never opened here.
  h.File_name(dir / "heat.qv3");
  EXPECT_EQ(h.DateLastModified(), General_Date_Time_Text(expected));
  // The test sets only the modification time, so the creation date is checked merely for being
  // there.
  EXPECT_FALSE(h.DateCreated().empty());
  h.File_name(dir / "missing.qv3");
  EXPECT_EQ(Error_Of([&] { h.DateLastModified(); }), vberr::File_Not_Found);
}

// Walks through the three answers: -999 for a file that does not exist, 0 for a free one and -1
// while another descriptor holds an exclusive lock.
TEST(PropertiesText, FileInUse) {
  test::Scratch_Folder dir;
  const std::string path = dir / "heat.qv3";
  EXPECT_EQ(cls_VideoFile_handler::IsFileInUse(path), -999);
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  test::Make_Recording(plan).Write(path);
  EXPECT_EQ(cls_VideoFile_handler::IsFileInUse(path), 0);
  // An flock lock belongs to the open file description, so a second opening conflicts with it even
  // within one process. Closing this only descriptor releases the lock, which the last check
  // relies on.
  const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(cls_VideoFile_handler::IsFileInUse(path), -1);
  ::close(holder);
  EXPECT_EQ(cls_VideoFile_handler::IsFileInUse(path), 0);
}

TEST(PropertiesText, SampleLengthCheckLeavesOpenRecordingAlone) {
  test::Scratch_Folder dir;
  test::Recording_Plan plan;
  plan.width = 64;
  plan.height = 48;
  plan.frames = 3;
  test::Recording_Builder good = test::Make_Recording(plan);
  good.Write(dir / "good.qv3");
  // A copy, so changing its XML leaves the good recording's builder as it is.
  test::Recording_Builder wrong = good;
  // The closing "<" makes the search match the whole number. If the text were not found, replace
  // would throw on npos rather than let an unchanged file pass as the wrong one.
  const std::string size = "<RGB_sample_size>" + std::to_string(good.Sample_Size()) + "<";
  wrong.xml.replace(wrong.xml.find(size), size.size(),
                    "<RGB_sample_size>" + std::to_string(good.Sample_Size() + 1000) + "<");
  wrong.Write(dir / "wrong.qv3");
  plan.frames = 1;
  test::Make_Recording(plan).Write(dir / "single.qv3");

  cls_VideoFile_handler h;
  Open(h, dir / "good.qv3");
  // The file number and a heat result set in memory serve as marks: if a check below replaced the
  // handler's open recording, they could change.
  const int16_t file_num = h.File_num();
  h.Heat_result(1, 2, 4242);

  Scripted_Dialogs dialogs;
  h.Analyze_Sample_Length(dir / "good.qv3");
  EXPECT_TRUE(dialogs.Messages().empty());
  dialogs.Expect_Message("sample size missmatch!");
  h.Analyze_Sample_Length(dir / "wrong.qv3");
  dialogs.Verify();
  // A recording of one frame is too short for this check and raises the subscript error.
  EXPECT_EQ(Error_Of([&] { h.Analyze_Sample_Length(dir / "single.qv3"); }),
            vberr::Subscript_Out_Of_Range);

  EXPECT_TRUE(h.File_open());
  EXPECT_EQ(h.File_num(), file_num);
  EXPECT_EQ(h.Heat_result(1, 2), 4242);
}

}  // namespace
}  // namespace zv
