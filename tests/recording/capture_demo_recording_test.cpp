// The demo recording that ./run.sh opens: made by the developer tool with the capture-side
// writer under the name the tool gives it, it opens in the handler with its race facts (lane
// marks locked, the heat ID that its file name carries), every frame is a JPEG that an outside
// decoder (djpeg) reads too, and the finish moments the tool prints are the elapsed times the
// recording's clocks give for those fields.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/demo_maker.h"
#include "tests/recording/scratch_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

int32_t Int32_At(const std::vector<uint8_t>& bytes, int64_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

class CaptureDemoRecording : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::Scratch_Folder;
    recording_ = folder_->path() / test::Demo_File_Name();
    const fs::path table = folder_->path() / "table.txt";
    const std::string command = test::Quoted(test::Demo_Maker_Path()) + " " +
                                test::Quoted(recording_) + " > " + test::Quoted(table) +
                                " 2>/dev/null";
    exit_code_ = std::system(command.c_str());
    std::ifstream in(table);
    std::stringstream text;
    text << in.rdbuf();
    table_ = text.str();
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(fs::exists(test::Demo_Maker_Path())) << test::Demo_Maker_Path() << " is not built";
    ASSERT_NE(recording_.filename().string(), ".qv3");
    ASSERT_EQ(exit_code_, 0);
    ASSERT_TRUE(fs::exists(recording_));
  }

  static test::Scratch_Folder* folder_;
  static fs::path recording_;
  static int exit_code_;
  static std::string table_;
};

test::Scratch_Folder* CaptureDemoRecording::folder_ = nullptr;
fs::path CaptureDemoRecording::recording_;
int CaptureDemoRecording::exit_code_ = -1;
std::string CaptureDemoRecording::table_;

TEST_F(CaptureDemoRecording, OpensWithItsRaceFacts) {
  cls_VideoFile_handler h;
  h.File_name(recording_.string());
  h.Open_RGB_File();
  ASSERT_TRUE(h.File_open());
  EXPECT_TRUE(h.is_Zevarine());
  EXPECT_EQ(h.Num_Frames(), 250);
  EXPECT_EQ(h.Num_fields(), 500);
  EXPECT_EQ(h.Width(), 720);
  EXPECT_EQ(h.Height(), 576);
  EXPECT_EQ(h.Mill_Per_Field(), 20);
  Cls_XML_header& hdr = h.Header();
  EXPECT_TRUE(hdr.RGB_interlaced());
  EXPECT_EQ(hdr.RGB_fps(), "25");
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  hdr.Get_Goalline(x1, y1, x2, y2);
  // The shell takes a goal line from the header only when its start point is inside.
  EXPECT_GT(x1, 0);
  EXPECT_GT(y1, 0);
  EXPECT_GT(y2, y1);
  EXPECT_TRUE(hdr.Show_goalline());
  EXPECT_GE(hdr.Num_Lanes(), 6);
  EXPECT_EQ(hdr.Start_lane(), 1);
  for (int16_t lane = 1; lane <= hdr.Num_Lanes(); ++lane) {
    EXPECT_GT(hdr.Lane_pos_Y(lane), 0) << lane;
    if (lane > 1) {
      EXPECT_GT(hdr.Lane_pos_Y(lane), hdr.Lane_pos_Y(lane - 1));
    }
  }
  h.Close_File();
}

// As a capture program leaves a heat: the marks locked, so that clicks on them take times and
// open the lane popup; a heat ID that the file name carries after "Heat" and before the next
// "_", where the exports read the heat number from; the last capture time noted.
TEST_F(CaptureDemoRecording, IsLockedAndNamedAsARecordedHeat) {
  cls_VideoFile_handler h;
  h.File_name(recording_.string());
  h.Open_RGB_File();
  ASSERT_TRUE(h.File_open());
  EXPECT_TRUE(h.Lanes_Visible());
  EXPECT_TRUE(h.Lanes_locked());
  const std::string heat = h.heat_id(1);
  EXPECT_FALSE(heat.empty());
  for (char c : heat) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << heat;
  const std::string name = recording_.filename().string();
  const size_t at = name.rfind("Heat");
  ASSERT_NE(at, std::string::npos) << name;
  EXPECT_EQ(name.substr(at + 4, name.find('_', at) - at - 4), heat) << name;
  EXPECT_EQ(h.Header().Last_Capture_time(),
            std::to_string(h.Start_local_Mill_Time(1) + 35000 + 249 * 40))
      << "the last frame's capture time of day";
  h.Close_File();
}

TEST_F(CaptureDemoRecording, EveryFrameDecodesWithDjpeg) {
  const std::vector<uint8_t> file = test::File_Bytes(recording_);
  const int32_t area = Int32_At(file, 32016 + 46);  // D, from slot 1's area descriptor
  const int64_t slot_size = area + 58;
  ASSERT_EQ(static_cast<int64_t>(file.size()), 32016 + 250 * slot_size);

  const fs::path frames = folder_->path() / "frames";
  fs::create_directories(frames);
  for (int k = 1; k <= 250; ++k) {
    const int64_t at = 32016 + (k - 1) * slot_size;
    const int32_t L = Int32_At(file, at + 32);
    ASSERT_GT(L, 0);
    ASSERT_LE(L, area);
    std::ofstream out(frames / (std::to_string(k) + ".jpg"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data() + at + 54), L);
  }
  // djpeg exits non-zero on an error and on a warning (a damaged stream); xargs passes that on.
  const std::string command = "cd " + test::Quoted(frames) +
                              " && printf '%s\\n' *.jpg | xargs -P 8 -n 1 djpeg -outfile /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << "djpeg refused a frame";
}

TEST_F(CaptureDemoRecording, PrintedFinishTimesAreTheRecordingsElapsedTimes) {
  const std::vector<uint8_t> file = test::File_Bytes(recording_);
  const int64_t slot_size = Int32_At(file, 32016 + 46) + 58;
  cls_VideoFile_handler h;
  h.File_name(recording_.string());
  h.Open_RGB_File();
  ASSERT_TRUE(h.File_open());
  const int32_t start_mill = h.Header().Start_PC_mill(1);
  const int32_t start_events = h.Header().Start_HDMI_events(1);
  h.Close_File();

  // Rows of the table: lane, colour, bow time, field, field time.
  std::istringstream lines(table_);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    int lane = 0, field = 0;
    char colour[32] = {};
    double bow = 0, shown = 0;
    if (std::sscanf(line.c_str(), "%d %31s %lf s %d %lf s", &lane, colour, &bow, &field, &shown) !=
        5) {
      continue;
    }
    ++rows;
    SCOPED_TRACE(line);
    ASSERT_GE(field, 1);
    ASSERT_LE(field, 500);
    // The field's time as the viewer computes it, by either timing method.
    const int frame = (field + 1) / 2;
    const int64_t at = 32016 + (frame - 1) * slot_size;
    const int32_t stamp = Int32_At(file, at + 8) - start_mill;
    const int32_t by_stamp =
        static_cast<int32_t>(std::nearbyint(stamp / 40.0) * 40) + (field % 2 == 0 ? 20 : 0);
    const int32_t by_count =
        (Int32_At(file, at + 36) - start_events) * 40 + (field % 2 == 0 ? 20 : 0);
    EXPECT_EQ(by_stamp, std::lround(shown * 1000));
    EXPECT_EQ(by_count, by_stamp);
    // The first field at or after the bow's moment.
    EXPECT_GE(by_stamp, std::lround(bow * 1000));
    EXPECT_LT(by_stamp - 20, std::lround(bow * 1000));
  }
  EXPECT_GE(rows, 6);
}

// The marathon demo: the same heat in a header that marks a marathon recording with its lane
// marks hidden; each printed time of day is the capture time of day of the printed field (its
// frame's, + 20 ms for a second field).
TEST_F(CaptureDemoRecording, MarathonDemoIsAMarathonRecordingWithItsTimesOfDay) {
  const fs::path marathon = folder_->path() / "marathon_demo.qv3";
  const fs::path table = folder_->path() / "marathon_table.txt";
  const std::string command = test::Quoted(test::Demo_Maker_Path()) + " --marathon " +
                              test::Quoted(marathon) + " > " + test::Quoted(table) + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  cls_VideoFile_handler h;
  h.File_name(marathon.string());
  h.Open_RGB_File();
  ASSERT_TRUE(h.File_open());
  EXPECT_EQ(h.Marathon_mode(), "y");
  EXPECT_FALSE(h.Lanes_Visible());
  EXPECT_FALSE(h.Lanes_locked());
  EXPECT_EQ(test::Demo_File_Name("--marathon"), "marathon_demo.qv3");
  EXPECT_EQ(h.Num_Frames(), 250);

  std::ifstream in(table);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    int boat = 0, field = 0, hh = 0, mm = 0, ss = 0, ms = 0;
    char colour[16] = {};
    if (std::sscanf(line.c_str(), "%d %15s %d %d:%d:%d.%d", &boat, colour, &field, &hh, &mm, &ss,
                    &ms) != 7) {
      continue;
    }
    ++rows;
    h.Read_RGB_sample(static_cast<int16_t>((field + 1) / 2), false);
    const int32_t day = ((hh * 60 + mm) * 60 + ss) * 1000 + ms;
    EXPECT_EQ(day, h.QV3_Capture_local() + (field % 2 == 0 ? 20 : 0)) << line;
  }
  EXPECT_EQ(rows, 8);
  h.Close_File();

  cls_VideoFile_handler sprint;
  sprint.File_name(recording_.string());
  sprint.Open_RGB_File();
  EXPECT_EQ(sprint.Marathon_mode(), "n");
  sprint.Close_File();
}

// An option the maker does not know is refused with its usage, and no recording is written under
// the option's name.
TEST_F(CaptureDemoRecording, AnUnknownOptionWritesNothing) {
  const fs::path folder = folder_->path() / "options";
  fs::create_directory(folder);
  for (const char* option : {"--help", "-h", "--marathon --help"}) {
    SCOPED_TRACE(option);
    const std::string command = "cd " + test::Quoted(folder) + " && " +
                                test::Quoted(test::Demo_Maker_Path()) + " " + option +
                                " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

}  // namespace
}  // namespace zv
