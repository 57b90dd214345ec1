// The disk speed test: the rate text, the two test files in their folder, and a clock that does
// not move between its readings.
#include "core/disk_perf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "tests/support/fake_clock.h"
#include "tests/support/run_time_error.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/source_line.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

TEST(Disk_Perf, RateTexts) {
  struct Case {
    int32_t bytes, ms;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{375000000, 3000, "119.2 MBytes/sec"},
                                         {375000000, 2500, "143.1 MBytes/sec"},
                                         {50000000, 1000, "47.7 MBytes/sec"},
                                         {104857600, 1000, "100 MBytes/sec"},
                                         {1048576, 0, "1000 MBytes/sec"},
                                         {0, 5, "0 MBytes/sec"}}) {
    EXPECT_EQ(Class_disk_mem_perf::Rate_Text(c.bytes, c.ms), c.text) << c.bytes << " " << c.ms;
  }
}

TEST(Disk_Perf, DiskPerfWritesAndRemovesItsFileAlsoWhenOneWasThere) {
  test::Temp_Folder dir;
  const std::filesystem::path file = dir.path() / "perftest";
  { std::ofstream(file) << "an older file"; }
  Fake_Clock clock;
  clock.Set_Auto_Advance(1000);
  // Small blocks, and one second between the two clock readings.
  Class_disk_mem_perf perf(dir.path().string(), 13981);
  EXPECT_EQ(perf.DiskPerf(), Class_disk_mem_perf::Rate_Text(75 * 13981, 1000));
  EXPECT_FALSE(std::filesystem::exists(file));

  // A clock that does not move counts as one millisecond.
  clock.Set_Auto_Advance(0);
  EXPECT_EQ(perf.DiskPerf(), Class_disk_mem_perf::Rate_Text(75 * 13981, 1));
}

// A failure reaches the caller with the statement of the step that failed.
TEST(Disk_Perf, DiskPerfFailureReachesTheCallerWithItsStatement) {
  test::Temp_Folder dir;
  // A folder that is not there: the file cannot be made.
  Class_disk_mem_perf missing((dir.path() / "missing").string(), 100);
  // A folder in the test file's place that cannot go: the old file cannot be removed.
  std::filesystem::create_directories(dir.path() / "perftest" / "inside");
  Class_disk_mem_perf blocked(dir.path().string(), 100);
  struct Case {
    Class_disk_mem_perf* perf;
    int32_t number;
    const char* statement;
  };
  for (const Case& c : {Case{&missing, vberr::File_Not_Found, "if (fd < 0) Raise_Errno(errno)"},
                        Case{&blocked, vberr::Path_File_Access_Error,
                             "if (!std::filesystem::remove(path, ec) && ec) Raise_Errno"}}) {
    SCOPED_TRACE(c.statement);
    try {
      c.perf->DiskPerf();
      ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_EQ(e.line(),
                test::Source_Line("core/disk_perf.cpp",
                                  "std::string Class_disk_mem_perf::DiskPerf()", c.statement));
    }
  }
}

TEST(Disk_Perf, DiskPerf2KeepsItsFileUntilTheNextRun) {
  test::Temp_Folder dir;
  Fake_Clock clock;
  clock.Set_Auto_Advance(250);
  Class_disk_mem_perf perf(dir.path().string(), 1000);
  EXPECT_EQ(perf.DiskPerf2(), Class_disk_mem_perf::Rate_Text(10000, 250));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "testperf.txt"), 10000u);
  EXPECT_EQ(perf.DiskPerf2(), Class_disk_mem_perf::Rate_Text(10000, 250));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "testperf.txt"), 10000u);
}

TEST(Disk_Perf, DiskPerf2ThatCannotOpenItsFileSaysSo) {
  test::Temp_Folder dir;
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message("Last error = 2");
  Class_disk_mem_perf perf((dir.path() / "missing").string(), 100);
  EXPECT_EQ(perf.DiskPerf2(), "");
}

}  // namespace
}  // namespace zv
