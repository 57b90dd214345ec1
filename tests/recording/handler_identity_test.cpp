// The members the shell and the overlay ask right after an open: whose recording it is, marathon
// or sprint, the goal-line switch, the lap count, the first file comment.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Every test here goes through Open_With, which builds a small recording with chosen header facts
// and opens it from disk, and then puts questions to the handler. A missing header element shows
// up in one of two ways, a fallback value or an Object_Variable_Not_Set error, and the tests fix
// which members do which. The handler is declared after the scratch folder, so it is destroyed
// before the folder it reads from.
class Handler_Identity : public ::testing::Test {
 protected:
  // Opens a two-frame recording whose header facts the change sets; extra text goes in just
  // before the header's closing tag.
  void Open_With(const std::function<void(test::Header_Facts&)>& change,
                 const std::string& extra = {}) {
    test::Recording_Plan plan;
    plan.width = 32;
    plan.height = 16;
    plan.frames = 2;
    change(plan.header);
    test::Recording_Builder rec = test::Make_Recording(plan);
    // The extra text lands inside the root element, so the header stays well-formed. If the
    // closing tag were not found, insert would throw instead of placing the text elsewhere.
    if (!extra.empty()) rec.xml.insert(rec.xml.rfind("</QVK_header>"), extra);
    rec.Write(dir_ / "heat.qv3");
    // Tests call this several times on one path, so the handler is closed to make the next open
    // start from the newly written file.
    handler_.Close_File();
    handler_.File_name(dir_ / "heat.qv3");
    handler_.Open_RGB_File();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(handler_.File_open());
  }

  test::Scratch_Folder dir_;
  cls_VideoFile_handler handler_;
};

TEST_F(Handler_Identity, ZevarineIsFoundInTheRawTextWithItsCase) {
  struct Case {
    bool race_section;
    std::string extra;
    bool expected;
  };
  // A comment and an attribute value both count, so the match is on the text and not on an
  // element. "zevarine" and "Zevarine" match, "ZEVARINE" does not.
  for (const Case& c : {Case{true, "", true}, Case{false, "", false},
                        Case{false, "<!-- made for zevarine -->", true},
                        Case{false, "<note who=\"Zevarine\"/>", true},
                        Case{false, "<note>ZEVARINE</note>", false}}) {
    Open_With([&](test::Header_Facts& f) { f.race_section = c.race_section; }, c.extra);
    EXPECT_EQ(handler_.is_Zevarine(), c.expected) << c.extra;
  }
  handler_.Close_File();
  cls_VideoFile_handler fresh;
  EXPECT_FALSE(fresh.is_Zevarine());
}

TEST_F(Handler_Identity, MarathonModeIsTextWithAFallback) {
  Open_With([](test::Header_Facts& f) { f.marathon_mode = "y"; });
  EXPECT_EQ(handler_.Marathon_mode(), "y");
  Open_With([](test::Header_Facts& f) { f.marathon_mode = "Y"; });
  // The value comes back as written, without folding "Y" to "y"; the "n" below stands in when the
  // race section is absent.
  EXPECT_EQ(handler_.Marathon_mode(), "Y");
  Open_With([](test::Header_Facts& f) { f.race_section = false; });
  EXPECT_EQ(handler_.Marathon_mode(), "n");
}

TEST_F(Handler_Identity, FileNumberFollowsTheOpenState) {
  Open_With([](test::Header_Facts&) {});
  EXPECT_GT(handler_.File_num(), 0);
  EXPECT_EQ(handler_.Lap_Count(), 0);
  handler_.Close_File();
  EXPECT_EQ(handler_.File_num(), 0);
}

TEST_F(Handler_Identity, GoalLineSwitchChangesTheDocumentOnly) {
  Open_With([](test::Header_Facts& f) { f.show_goalline = "False"; });
  const std::vector<uint8_t> before = test::File_Bytes(dir_ / "heat.qv3");
  EXPECT_FALSE(handler_.Show_goalline());
  handler_.Show_goalline(true);
  EXPECT_TRUE(handler_.Show_goalline());
  // The setter changes the header in memory only; without a separate header write the bytes on
  // disk stay the same.
  EXPECT_EQ(test::File_Bytes(dir_ / "heat.qv3"), before);
  // Only the exact word counts.
  Open_With([](test::Header_Facts& f) { f.show_goalline = "true"; });
  EXPECT_FALSE(handler_.Show_goalline());
  Open_With([](test::Header_Facts& f) { f.race_section = false; });
  // Unlike Marathon_mode, this has no fallback when the race section is missing: the error reaches
  // the caller.
  EXPECT_EQ(Error_Of([&] { handler_.Show_goalline(); }), vberr::Object_Variable_Not_Set);
}

TEST_F(Handler_Identity, FirstFileCommentHasNoFallback) {
  Open_With([](test::Header_Facts& f) { f.file_comment1 = "Final A"; });
  EXPECT_EQ(handler_.File_comment1(), "Final A");
  Open_With([](test::Header_Facts& f) { f.file_comment1.reset(); });
  EXPECT_EQ(Error_Of([&] { handler_.File_comment1(); }), vberr::Object_Variable_Not_Set);
}

}  // namespace
}  // namespace zv
