/*
 * Lines from Trace travel to a viewer that listens on a socket in the runtime folder, and these
 * tests put a Test_Trace_Viewer at the other end to check which lines arrive. The fixture gives
 * each test an empty runtime folder, no settings file and a fixed clock, so that nothing outside
 * the test decides the viewer or the text. Reset_Trace_Window looks the viewer up and its answer
 * is kept, so a test starts its viewer first, then resets, and only then traces. The last tests
 * check the socket's file name and folder without a viewer.
 */
#include "core/trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "platform/trace_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/trace_viewer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Points an environment variable elsewhere for the test's lifetime.
class Env_Override {
 public:
  Env_Override(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied because the pointer from getenv may not survive the setenv below.
    // The name stays a bare pointer, so it must outlive this object, as a literal does.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~Env_Override() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

fs::path Fresh_Folder(const std::string& tag) {
  std::string pattern = (fs::temp_directory_path() / ("zv-" + tag + "-XXXXXX")).string();
  // mkdtemp writes over the six X's in place, so it needs a writable buffer. On failure the path
  // is empty.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = Fresh_Folder("run");
    // Set before the reset below, so that the lookup searches the new folder.
    env_.emplace("XDG_RUNTIME_DIR", runtime_.string());
    saved_compiled_ = g_Compiled;
    saved_ini_ = g_Ini_File;
    g_Ini_File.clear();
    clock_.Set_Now(2017, 6, 20, 17, 30, 5);
    Reset_Trace_Window();
  }
  void TearDown() override {
    g_Compiled = saved_compiled_;
    g_Ini_File = saved_ini_;
    // Restored before the reset, so that no answer found in this test's folder is left for later
    // tests.
    env_.reset();
    Reset_Trace_Window();
    fs::remove_all(runtime_);
  }

  // The prefix every line of this run carries.
  static std::string Prefix(bool compiled, const std::string& when) {
    // For a program t with process and thread 41 this gives "t C: 41: 41: 20170620 173005: ". The
    // thread is the caller's, so call this on the thread that traces.
    return std::string(program_invocation_short_name) + (compiled ? " C" : " I") + ": " +
           std::to_string(getpid()) + ": " + std::to_string(gettid()) + ": " + when + ": ";
  }

  fs::path runtime_;
  std::optional<Env_Override> env_;
  Fake_Clock clock_;
  bool saved_compiled_ = false;
  std::string saved_ini_;
};

TEST_F(TraceTest, ViewerReceivesTheExactLineBytes) {
  Test_Trace_Viewer viewer(Default_Trace_Window_Property);
  ASSERT_TRUE(viewer.Listening());
  // The lookup in SetUp ran before this viewer was there.
  ASSERT_TRUE(Reset_Trace_Window());
  const std::vector<int> array{1, 2};
  Local_Date_Time midnight;
  midnight.year = 2017, midnight.month = 6, midnight.day = 21;

  g_Compiled = true;
  Trace("a", 5);
  Trace();
  // The vector adds nothing, not even a tab, whereas the empty string that ends the next call
  // still adds its tab.
  Trace("b", array, std::string("c"));
  Trace(true, false, int16_t{-3}, 2.5, 1e20, std::string());
  // The second value has no time of day set and comes out as a date alone.
  Trace(Local_Date_Time{2017, 6, 20, 17, 30, 5}, midnight);
  Trace_String("\xc3\xa5 text");
  g_Compiled = false;
  Trace("x");

  const std::string on = Prefix(true, "20170620 173005");
  const std::vector<std::string> expected{
      on + "a\t5\t",
      on,
      on + "b\tc\t",
      on + "True\tFalse\t-3\t2.5\t1E+20\t\t",
      on + "2017-06-20 17:30:05\t2017-06-21\t",
      on + "\xc3\xa5 text\t",
      Prefix(false, "20170620 173005") + "x\t",
  };
  EXPECT_EQ(viewer.Take_Lines(), expected);
}

TEST_F(TraceTest, ViewerStartedLaterIsFoundOnlyAfterReset) {
  EXPECT_FALSE(Trace_Window_Found());
  Trace("before");
  Test_Trace_Viewer viewer(Default_Trace_Window_Property);
  ASSERT_TRUE(viewer.Listening());
  Trace("unseen");
  // The earlier miss still holds, although a viewer now listens.
  EXPECT_FALSE(Trace_Window_Found());
  EXPECT_TRUE(viewer.Take_Lines().empty());

  EXPECT_TRUE(Reset_Trace_Window());
  Trace("seen");
  const auto lines = viewer.Take_Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(": seen\t"));
}

TEST_F(TraceTest, ViewerThatNeverReadsOrGoesAwayNeverHoldsTheCaller) {
  std::optional<Test_Trace_Viewer> viewer(std::in_place, Default_Trace_Window_Property);
  ASSERT_TRUE(Reset_Trace_Window());
  // The viewer's queue fills long before this; the rest of the lines are dropped.
  for (int i = 0; i < 10000; ++i) Trace("line", i);
  const auto lines = viewer->Take_Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 10000u);
  EXPECT_TRUE(lines[0].ends_with(": line\t0\t"));

  viewer.reset();
  for (int i = 0; i < 100; ++i) Trace("after the viewer closed", i);
  // Sending to a closed viewer leaves the kept answer as it was.
  EXPECT_TRUE(Trace_Window_Found());
}

TEST_F(TraceTest, TheSettingNamesTheViewer) {
  g_Ini_File = (runtime_ / "Zevarine_HDMI.ini").string();
  ASSERT_NE(Write_Ini("Settings", Trace_Window_Property_Key, "Viewer of ../bench", g_Ini_File), 0);
  Test_Trace_Viewer other(Default_Trace_Window_Property);
  Test_Trace_Viewer named("Viewer of ../bench");
  ASSERT_TRUE(named.Listening());
  EXPECT_EQ(named.Path(), runtime_.string() + "/Viewer_of_.._bench");
  ASSERT_TRUE(Reset_Trace_Window());
  Trace("to the named one");
  EXPECT_EQ(named.Take_Lines().size(), 1u);
  EXPECT_TRUE(other.Take_Lines().empty());
}

TEST_F(TraceTest, ViewerNameBecomesAPlainFileName) {
  // Separators and spaces become underscores and dots stay. A bare "." or ".." would mean the
  // folder itself or its parent, so it gives no name at all.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Zevarine_trace_viewer", "Zevarine_trace_viewer"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a b\\c", "a_b_c"},
      {".", ""},
      {"..", ""},
      {"", ""},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Trace_Socket_Name(name), expected) << name;
  EXPECT_EQ(Trace_Socket_Path("x/y"), runtime_.string() + "/x_y");
  // A Unix socket address on Linux holds 108 bytes of path. A longer path gives an empty result,
  // not a shortened name.
  EXPECT_EQ(Trace_Socket_Path(std::string(200, 'v')), "");
}

TEST_F(TraceTest, WithoutRuntimeFolderAPrivateFolderOfOurOwnServes) {
  const fs::path tmp = Fresh_Folder("tmp");
  Env_Override no_runtime("XDG_RUNTIME_DIR", std::nullopt);
  Env_Override tmpdir("TMPDIR", tmp.string());
  const fs::path own = tmp / ("zevarine-" + std::to_string(geteuid()));

  EXPECT_EQ(Trace_Socket_Folder(), own.string());
  struct stat st {};
  // lstat does not follow links, so the entry itself is examined.
  ASSERT_EQ(lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder left open to others is closed again; a link in its place is refused.
  ASSERT_EQ(chmod(own.c_str(), 0777), 0);
  EXPECT_EQ(Trace_Socket_Folder(), own.string());
  ASSERT_EQ(lstat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  fs::remove(own);
  fs::create_directory(tmp / "elsewhere");
  fs::create_directory_symlink(tmp / "elsewhere", own);
  EXPECT_EQ(Trace_Socket_Folder(), "");
  EXPECT_FALSE(Reset_Trace_Window());
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace zv
