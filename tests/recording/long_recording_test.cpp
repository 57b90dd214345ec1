// Legacy recordings longer than 32767 fields (10 min 55 s of PAL DV) open, count their fields
// and convert their times in 32 bits and draw their last field; what a 16-bit place of a file
// cannot hold is refused with a word. The files hold a real first and last frame and nothing
// between (the file system keeps the gap as a hole), or an index that lists two frames over and
// over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "kernels/binder.h"
#include "recording/cls_videofile_handler.h"
#include "recording/draw_box.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"
#include "tests/recording/handler_files_fixture.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/error_reports.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

constexpr int32_t kFrames = 16400;  // 32800 fields, 10 min 56 s
constexpr int64_t kFrame = 144000;

std::vector<uint8_t> Coloured_DV(uint8_t red) {
  return test::Encode_DV_Frame([red](int, int) { return test::Rgb{red, 140, 200}; });
}

// The bytes at an offset of the file, which grows to hold them; a gap stays a hole.
void Put_At(const std::string& path, int64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(offset);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

class Long_Recording : public test::Handler_Files_Test {
 protected:
  Image_Box box_{360, 288};
  const std::vector<uint8_t> first_ = Coloured_DV(90);
  const std::vector<uint8_t> last_ = Coloured_DV(220);
};

TEST_F(Long_Recording, EveryLegacyKindOpensPast32767FieldsAndReachesItsLastField) {
  struct Case {
    const char* name;
    std::function<std::string()> make;
    bool avi;
    int32_t gross_fields;  // an .sdv counts no gross fields
  };
  const Case cases[] = {
      {"raw DV",
       [&] {
         const std::string path = Write("long.dv", first_);
         Put_At(path, (kFrames - 1) * kFrame, last_);
         return path;
       },
       false, 2 * kFrames},
      {".sdv",
       [&] {
         test::Sdv_Plan plan;
         plan.frames_field = kFrames;
         plan.frames = {first_};
         const std::string path = Write("long.sdv", test::Sdv_Bytes(plan));
         Put_At(path, plan.first_frame_offset + (kFrames - 1) * kFrame, last_);
         return path;
       },
       false, 0},
      {".qv1",
       [&] {
         test::Qvk1_Plan plan;
         plan.xml = test::Legacy_Header_XML("1", std::to_string(kFrames), {{}});
         plan.frames = {first_};
         const std::string path = Write("long.qv1", test::Qvk1_Bytes(plan));
         Put_At(path, 100005 + (kFrames - 1) * kFrame, last_);
         return path;
       },
       false, 2 * kFrames},
      {"DV AVI",
       [&] {
         test::Avi_Plan plan;
         plan.frames = {first_, last_};
         plan.index_entries = kFrames;
         return Write("long.avi", test::Make_Avi(plan).bytes);
       },
       true, 2 * kFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    handler_.Close_File();
    if (c.avi) {
      handler_.File_name(path);
      ASSERT_TRUE(handler_.Open_AVI_File());
    } else {
      ASSERT_TRUE(handler_.Open_File(path));
    }
    EXPECT_EQ(handler_.Num_Frames(), kFrames);
    EXPECT_EQ(handler_.Num_fields(), 2 * kFrames);
    EXPECT_EQ(handler_.num_Fields_Gross(), c.gross_fields);
    EXPECT_EQ(handler_.Synch_time(40.0f * kFrames - 20), 2 * kFrames);
    EXPECT_EQ(handler_.Synch_percentage(100), 2 * kFrames);
    EXPECT_EQ(handler_.Synch_percentage(50), kFrames);

    handler_.Draw_field_3(2 * kFrames, box_, 0, 1, 0);
    EXPECT_EQ(handler_.eff_frameno(), kFrames);
    EXPECT_EQ(Stored(), last_);
    EXPECT_EQ(handler_.Draw_Result(), 1);
    handler_.Draw_field_3(1, box_, 0, 1, 0);
    EXPECT_EQ(handler_.eff_frameno(), 1);
    EXPECT_EQ(Stored(), first_);
  }
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_TRUE(reports_.empty()) << reports_[0].description;
}

TEST_F(Long_Recording, AnSdvSelectionPast32767IsRefusedWithAWord) {
  test::Sdv_Plan plan;
  plan.frames_field = kFrames;
  plan.frames = {first_};
  const std::string path = Write("long.sdv", test::Sdv_Bytes(plan));
  Put_At(path, plan.first_frame_offset + (kFrames - 1) * kFrame, last_);
  ASSERT_TRUE(handler_.Open_File(path));
  handler_.Selection_start(30000);
  handler_.Selection_end(32767);
  for (const int32_t field : {32768, 2 * kFrames}) {
    dialogs_.Expect_Message("Field " + std::to_string(field) +
                            " is beyond the 32767 fields a selection of this file can hold!");
    handler_.Selection_end(field);
    dialogs_.Verify();
  }
  handler_.Close_File();
  ASSERT_TRUE(handler_.Open_File(path));
  EXPECT_EQ(handler_.Selection_start(), 30000);
  EXPECT_EQ(handler_.Selection_end(), 32767);
  EXPECT_TRUE(reports_.empty()) << reports_[0].description;
}

}  // namespace
}  // namespace zv
