// The program's own temporaries: the name pattern, and the first write into a folder removing
// the stale ones a killed run left there, and nothing else.
#include "platform/own_temp_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/ini_file.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Sets the entry's last change an hour back (the entry itself, also for a link).
void Age(const fs::path& entry) {
  const timespec hour_ago{::time(nullptr) - 3600, 0};
  const timespec times[2] = {hour_ago, hour_ago};
  ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << entry;
}

TEST(OwnTempFiles, ThePattern) {
  const struct {
    const char* name;
    bool own;
  } cases[] = {
      {".zvtmp123_0", true},     {".zvtmp1_4294967295", true}, {".zvtmp", false},
      {".zvtmp12", false},       {".zvtmp12_", false},         {".zvtmp_3", false},
      {".zvtmp12_3.bak", false}, {"zvtmp12_3", false},         {".zvtmpab_1", false},
      {".zvtmp1_2_3", false},    {".ZVTMP1_2", false},         {".Heat4.qv3.part-AbC123", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Is_Own_Temp_Name(c.name), c.own) << c.name;
}

TEST(OwnTempFiles, TheFirstWriteIntoAFolderRemovesOnlyTheProgramsStaleTemporaries) {
  test::Temp_Folder folder;
  const fs::path dir = folder.path();
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directory(elsewhere);
  test::Write_Bytes(elsewhere / "target", "kept");

  // Left by killed runs: older than this one.
  const std::set<std::string> stale = {".zvtmp4242_0", ".zvtmp4242_1", ".zvtmp7_19"};
  // Everything else stays, old or not: names off the pattern, a folder and a link of the
  // pattern, and a temporary of a run still writing.
  const std::set<std::string> look_alikes = {
      ".zvtmp",    ".zvtmp12_",  ".zvtmp12_3.bak",        ".zvtmp_3",
      "zvtmp12_3", ".zvtmpab_1", ".Heat.qv3.part-AbC123", "notes.txt"};
  for (const std::string& name : stale) test::Write_Bytes(dir / name, "half");
  for (const std::string& name : look_alikes) test::Write_Bytes(dir / name, "someone's");
  fs::create_directory(dir / ".zvtmp5_5");
  fs::create_symlink(elsewhere / "target", dir / ".zvtmp6_6");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path() != elsewhere) Age(entry.path());
  }
  test::Write_Bytes(dir / ".zvtmp9_9", "still being written");

  ASSERT_EQ(Replace_Whole_File((dir / "marathon.xml").string(), "<plan/>"), 0);

  std::set<std::string> expected = look_alikes;
  expected.insert({".zvtmp5_5", ".zvtmp6_6", ".zvtmp9_9", "elsewhere", "marathon.xml"});
  EXPECT_EQ(Names(dir), expected);
  EXPECT_EQ(test::Read_Bytes(dir / ".zvtmp9_9"), "still being written");
  EXPECT_EQ(test::Read_Bytes(elsewhere / "target"), "kept");
  EXPECT_EQ(test::Read_Bytes(dir / "marathon.xml"), "<plan/>");
}

TEST(OwnTempFiles, ATemporaryIsANewFileOfThePatternInTheFolder) {
  test::Temp_Folder folder;
  Own_Temp_File first;
  Own_Temp_File second;
  ASSERT_EQ(Make_Own_Temp_File(folder.path(), first), 0);
  ASSERT_EQ(Make_Own_Temp_File(folder.path(), second), 0);
  EXPECT_NE(first.path, second.path);
  for (const Own_Temp_File& made : {first, second}) {
    EXPECT_EQ(fs::path(made.path).parent_path(), folder.path());
    EXPECT_TRUE(Is_Own_Temp_Name(fs::path(made.path).filename().string())) << made.path;
    EXPECT_EQ(::write(made.fd, "x", 1), 1);
    ::close(made.fd);
  }
  Own_Temp_File none;
  EXPECT_EQ(Make_Own_Temp_File(folder.path() / "missing", none), ENOENT);
  EXPECT_EQ(none.fd, -1);
}

}  // namespace
}  // namespace zv
