// File and folder utilities on real files in a temporary folder.
#include "core/file_utils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/vb_error.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Temp_Folder;
using test::Write_Bytes;

// A file of that size (sparse, so a large one costs nothing) modified at that local time.
void Make_File(const fs::path& path, uintmax_t size, int year = 2020, int month = 1, int day = 1,
               int hour = 12, int minute = 0, int second = 0) {
  // The file is created empty and then extended, so no data is written for the added size.
  Write_Bytes(path, "");
  fs::resize_file(path, size);
  tm local{};
  // tm counts years from 1900 and months from 0: March 2021 is stored as 121 and 2.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime find out whether daylight saving time applied on that date; a
  // fixed value could shift the time by an hour.
  local.tm_isdst = -1;
  const timespec times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
  // Comes last, because creating and resizing the file set its modification time to now. The two
  // entries are the access and the modification time.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Keeps reports as procedure name and number, so that a test can show that nothing was reported.
// It also restores the two globals the tests change.
class File_Utils_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_compiled_ = g_Compiled;
    saved_error_seen_ = g_Error_Seen;
    Set_Error_Report_Sink(
        [this](const std::string&, int32_t number, int32_t, const std::string& proc,
               const std::string&) { reports_.push_back(proc + " " + std::to_string(number)); });
  }
  void TearDown() override {
    // The sink writes to reports_ of this fixture and must not outlive it.
    Set_Error_Report_Sink({});
    g_Compiled = saved_compiled_;
    g_Error_Seen = saved_error_seen_;
  }

  Temp_Folder folder_;
  Scripted_Dialogs dialogs_;
  std::vector<std::string> reports_;
  bool saved_compiled_ = false;
  bool saved_error_seen_ = false;
};

TEST_F(File_Utils_Test, ExistenceOfFilesAndFolders) {
  Write_Bytes(folder_.path() / "heat1.qv3", "x");
  fs::create_directory(folder_.path() / "sub");
  // Backslashes must work as separators and the .. must be resolved: the path goes into sub and
  // back out to heat1.qv3.
  const std::string windows_style = folder_.path().string() + "\\sub\\..\\heat1.qv3";
  struct Case {
    std::string path;
    bool file, folder;
  };
  const Case cases[] = {
      {folder_ / "heat1.qv3", true, false}, {folder_ / "sub", false, true},
      {folder_ / "missing", false, false},  {"", false, false},
      {windows_style, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(FolderExists(c.path), c.folder) << c.path;
  }
}

TEST_F(File_Utils_Test, KillFileDeletesReadOnlyFilesAndIgnoresMissingOnes) {
  const fs::path locked = folder_.path() / "locked.qv3";
  Write_Bytes(locked, "data");
  // Takes the owner's write permission away, so that the deletion has a read-only file to deal
  // with.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  Kill_File(locked.string());
  EXPECT_FALSE(fs::exists(locked));

  fs::create_directory(folder_.path() / "sub");
  // A missing file, a folder and an empty name are all passed over without a report or a box, and
  // the folder stays.
  Kill_File(folder_ / "missing.qv3");
  Kill_File(folder_ / "sub");
  Kill_File("");
  EXPECT_TRUE(fs::is_directory(folder_.path() / "sub"));
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(File_Utils_Test, FileSizes) {
  // Five billion bytes do not fit in 32 bits, whose unsigned limit is 4,294,967,295, so a narrower
  // size would show here.
  Make_File(folder_.path() / "big.qv3", 5'000'000'000ull);
  EXPECT_EQ(Get_File_Size(folder_ / "big.qv3"), 5'000'000'000ll);
  EXPECT_EQ(Get_File_Size(""), 0);
  // A folder counts as a file not found, just like a missing name, while the empty name above
  // gives 0 and no error.
  for (const std::string& path : {folder_ / "missing", folder_.path().string()}) {
    try {
      Get_File_Size(path);
      // Unlike FAIL, this does not leave the test, so the second path is tried as well.
      ADD_FAILURE() << "no error for " << path;
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), vberr::File_Not_Found);
    }
  }
}

TEST_F(File_Utils_Test, TheNewestRecordingsOfAFolder) {
  const fs::path& f = folder_.path();
  Make_File(f / "a.qv3", 2'000'000, 2021, 3, 4, 10, 15, 0);
  Make_File(f / "b.qv3", 500'000, 2021, 3, 6);  // too small
  Make_File(f / "c.QV3", 3'000'000, 2021, 3, 1, 9, 0, 0);
  Make_File(f / "d.qv3", 1'500'000, 2021, 3, 5, 8, 0, 0);
  // One byte above the limit of 1,048,576, so this file is listed while x.qv3, exactly at the
  // limit, is not.
  Make_File(f / "h.qv3", 1'048'577, 2021, 3, 5, 8, 0, 0);  // same second as d
  Make_File(f / "e.qv2", 2'000'000, 2021, 3, 7);           // a kind the window cannot open
  Make_File(f / "x.qv3", 1'048'576, 2021, 3, 7);           // not larger than 1 MiB
  Make_File(f / "notes.txt", 2'000'000, 2021, 3, 7);
  // A folder with a matching name must not be taken for a recording.
  fs::create_directory(f / "folder.qv3");

  // The list has eight places, and the four recordings found are followed by blanks. An entry is
  // the time stamp with the name directly behind it. For the equal times of h and d, the larger
  // name comes first. The upper-case extension of c.QV3 is accepted.
  const std::vector<std::string> expected = {"2021-03-05 08:00:00h.qv3",
                                             "2021-03-05 08:00:00d.qv3",
                                             "2021-03-04 10:15:00a.qv3",
                                             "2021-03-01 09:00:00c.QV3",
                                             "",
                                             "",
                                             "",
                                             ""};
  EXPECT_EQ(fso_Youngest_files(f.string()), expected);
  EXPECT_EQ(fso_Youngest_files(f.string())[0].substr(Youngest_Name_Start), "h.qv3");

  fs::create_directory(f / "empty");
  // With nothing to list the result is an empty vector, not eight blanks.
  EXPECT_TRUE(fso_Youngest_files((f / "empty").string()).empty());
  EXPECT_TRUE(fso_Youngest_files((f / "missing").string()).empty());
  EXPECT_TRUE(fso_Youngest_files("").empty());
  EXPECT_TRUE(reports_.empty());
}

TEST(Bubble_Sort_Test, LargestFirst) {
  std::vector<int> numbers = {3, 1, 2};
  Bubble_Sort(numbers);
  EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
  std::vector<int> one = {5};
  Bubble_Sort(one);
  EXPECT_EQ(one, std::vector<int>{5});
}

TEST_F(File_Utils_Test, ValidateXmlShowsTheLineOfTheFault) {
  Validate_XML_string("<?xml version=\"1.0\"?>\r\n<header>\r\n  <race lanes=\"8\"/>\r\n</header>");
  EXPECT_TRUE(dialogs_.Prompts().empty());

  dialogs_.Expect_Message_Containing("Sub Validate_XML_string failed! reason = ");
  Validate_XML_string("<header>\n  <race>\n    <lanes>8</lanes>\n</header>\n");
  dialogs_.Expect_Message_Containing(" srctext = <second/>");
  // A document may have only one root element, so the second one is the fault.
  Validate_XML_string("<header/>\n<second/>");
  dialogs_.Verify();
  ASSERT_EQ(dialogs_.Prompts().size(), 2u);
  EXPECT_NE(dialogs_.Prompts()[0].text.find(" line = 4 srctext = </header>"), std::string::npos)
      << dialogs_.Prompts()[0].text;
  EXPECT_NE(dialogs_.Prompts()[1].text.find(" line = 2 srctext = "), std::string::npos);
}

TEST_F(File_Utils_Test, ValidateXmlRefusesWhatStrictParsersRefuse) {
  struct Case {
    const char* text;
    const char* srctext;  // the line the message shows
  };
  const Case cases[] = {
      {"<header>\n<e>fish & chips</e>\n</header>", "<e>fish & chips</e>"},
      {"<header>\n<e>&eacute;</e>\n</header>", "<e>&eacute;</e>"},
      {"<header/>\ntail", "tail"},
      {"<header>\n<e>a\x02"
       "b</e>\n</header>",
       "<e>a\x02"
       "b</e>"},
      {"<header>\n<e>&#27;</e>\n</header>", "<e>&#27;</e>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialogs_.Expect_Message_Containing(std::string(" line = 2 srctext = ") + c.srctext);
    Validate_XML_string(c.text);
    dialogs_.Verify();
    // Drops this row's prompt and expectation, so that the next row starts afresh and the final
    // check finds no prompts.
    dialogs_.Reset();
  }
  // The counterparts that must pass: a predefined entity, a reference to an allowed character, and
  // a bare ampersand inside a comment.
  Validate_XML_string("<header>\n<e>&amp; &#233; <!-- & --></e>\n</header>");
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(File_Utils_Test, DvHeaderCheckFlagsAFrameWithoutTheDvStart) {
  // The two frames differ in the second byte alone, 0x07 against 0x08, so that byte decides the
  // result.
  const uint8_t good[10] = {0x1F, 0x07, 0, 0, 0, 0, 0, 0, 0, 0};
  const uint8_t bad[10] = {0x1F, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};
  // Cleared first, since the good frame is judged by the flag staying false.
  g_Error_Seen = false;
  DV_Header_Check(good);
  EXPECT_FALSE(g_Error_Seen);
  DV_Header_Check(bad);
  EXPECT_TRUE(g_Error_Seen);
}

TEST_F(File_Utils_Test, FileDateIsTheProgramFilesDate) {
  g_Compiled = false;
  EXPECT_EQ(FileDate(), "Not compiled");
  g_Compiled = true;
  const std::string date = FileDate();
  // "yyyy-mm-dd hh:nn:ss", or the date alone at midnight.
  const std::string shape = date.size() == 10 ? "dddd-dd-dd" : "dddd-dd-dd dd:dd:dd";
  ASSERT_EQ(date.size(), shape.size()) << date;
  for (size_t i = 0; i < shape.size(); ++i) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0
                                : date[i] == shape[i])
        << date;
  }
}

}  // namespace
}  // namespace zv
