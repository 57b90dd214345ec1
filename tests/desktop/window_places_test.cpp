// Where the program's windows go on a real desktop, whose window manager puts a title bar and
// borders around each window and places it as it is asked: every window on the screen with its
// frame at every start, the results window shown at every start and touching the main window, a
// place left by the operator back at the next start, and a resize by the operator ending with
// the layout whole. Each test has an X server and a window manager of its own and starts the
// program as an operator does, as often as a fault that comes only now and then needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "tests/desktop/x_desktop.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/support/temp_folder.h"

namespace zv::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* Main_Title = "Zevarine_free Video Replay";
constexpr const char* Results_Title = "Zevarine Results";
constexpr const char* Registration_Title = "Zevarine Marathon Heat Registration";
constexpr const char* Set_Time_Title = "Zevarine Marathon Set Time";

enum class Opened { Nothing, Sprint, Marathon };

// A heat's recording of 720 x 576 frames, which fits every screen here at full size.
std::string Make_Heat(const Temp_Folder& folder, Opened kind) {
  Recording_Plan plan;
  plan.frames = 4;
  Recording_Builder recording = Make_Recording(plan);
  Header_Facts facts;
  facts.num_frames = "4";
  facts.sample_size = std::to_string(recording.Sample_Size());
  facts.image_size = std::to_string(recording.area_size);
  if (kind == Opened::Marathon) facts.marathon_mode = "y";
  recording.Set_Header(facts);
  const std::string path = folder / (kind == Opened::Marathon ? "marathon.qv3" : "heat.qv3");
  recording.Write(path);
  return path;
}

std::vector<std::string> Expected_Windows(Opened kind) {
  if (kind == Opened::Marathon) return {Main_Title, Registration_Title, Set_Time_Title};
  return {Main_Title, Results_Title};
}

X_Window Window(const X_Desktop& desktop, const std::string& title) {
  const std::optional<X_Window> window = desktop.Find(title);
  EXPECT_TRUE(window.has_value()) << title << " is not on the desktop";
  return window.value_or(X_Window{});
}

std::string Describe(const X_Desktop& desktop) {
  std::string text;
  for (const X_Window& window : desktop.Windows()) {
    text += "\n  [" + window.title + "] frame " + To_Text(window.frame) + " client " +
            To_Text(window.client) + (window.viewable ? "" : " (not shown)");
  }
  return text;
}

// What holds at every start, whatever the screen, the window manager and the recording.
void Expect_Whole_Desktop(const X_Desktop& desktop, Opened kind) {
  const Rect screen = desktop.Screen();
  for (const X_Window& window : desktop.Windows()) {
    if (!window.viewable) continue;
    EXPECT_TRUE(screen.Contains(window.frame))
        << window.title << ": frame " << To_Text(window.frame) << " off the screen";
    EXPECT_TRUE(window.frame_window.Contains(window.client) && screen.Contains(window.frame_window))
        << window.title << ": the window manager's frame " << To_Text(window.frame_window);
  }
  const X_Window main_window = Window(desktop, Main_Title);
  if (kind == Opened::Marathon) {
    // The window the operator works in lies above the main window.
    const std::vector<X_Window> stack = desktop.Windows();
    auto index = [&](const std::string& title) {
      return std::find_if(stack.begin(), stack.end(),
                          [&](const X_Window& w) { return w.title.rfind(title, 0) == 0; }) -
             stack.begin();
    };
    EXPECT_GT(index(Set_Time_Title), index(Main_Title)) << Describe(desktop);
    return;
  }
  // The results window docked: frame to frame against the main window's right edge, at its top
  // or, where it is too tall to hang from there, moved up to end at the screen's bottom.
  const X_Window results = Window(desktop, Results_Title);
  EXPECT_EQ(results.frame.x, main_window.frame.Right()) << Describe(desktop);
  if (main_window.frame.y + results.frame.height <= screen.Bottom()) {
    EXPECT_EQ(results.frame.y, main_window.frame.y) << Describe(desktop);
  } else {
    EXPECT_EQ(results.frame.Bottom(), screen.Bottom()) << Describe(desktop);
  }
  if (kind == Opened::Nothing) {
    // No picture to size to: the window is as tall as the screen, frame included.
    EXPECT_EQ(main_window.frame.height, screen.height) << Describe(desktop);
  } else {
    // A picture that fits: the window is sized to it, as Form > Open File sizes it.
    EXPECT_GE(main_window.client.height, 576 + 4);
    EXPECT_LT(main_window.frame.height, screen.height) << Describe(desktop);
  }
}

struct Start_Case {
  const char* name;
  int width, height;
  Window_Manager manager;
  Opened kind;
  int starts;  // the first start (no settings file yet) and the later ones, with one home
};

void PrintTo(const Start_Case& c, std::ostream* out) { *out << c.name; }

class Starts : public ::testing::TestWithParam<Start_Case> {};

TEST_P(Starts, EveryWindowIsShownOnTheScreenWithItsFrameAndComesBackWhereItWas) {
  const Start_Case& c = GetParam();
  X_Desktop desktop(c.width, c.height, c.manager);
  Temp_Folder home;
  const std::string recording = c.kind == Opened::Nothing ? "" : Make_Heat(home, c.kind);
  std::vector<X_Window> first;
  for (int start = 1; start <= c.starts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Program_Run program(desktop, home.path(), recording);
    ASSERT_TRUE(program.Settle(Expected_Windows(c.kind))) << Describe(desktop);
    if (start == 1) {
      EXPECT_GE(program.Answered(), 1) << "the first start asks for a settings file";
    }
    Expect_Whole_Desktop(desktop, c.kind);
    if (start == 1) {
      first = desktop.Windows();
    } else {
      // Nothing creeps from one start to the next.
      for (const std::string& title : Expected_Windows(c.kind)) {
        const auto before = std::find_if(first.begin(), first.end(), [&](const X_Window& w) {
          return w.title.rfind(title, 0) == 0;
        });
        ASSERT_NE(before, first.end());
        EXPECT_EQ(To_Text(Window(desktop, title).frame), To_Text(before->frame)) << title;
      }
    }
    EXPECT_TRUE(program.Error_Windows().empty()) << program.Error_Windows().front();
    ASSERT_TRUE(program.Exit()) << Describe(desktop);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Starts,
    ::testing::Values(
        Start_Case{"Openbox1024NoRecording", 1024, 768, Window_Manager::Openbox, Opened::Nothing,
                   8},
        Start_Case{"Openbox1024Sprint", 1024, 768, Window_Manager::Openbox, Opened::Sprint, 8},
        Start_Case{"Openbox1920NoRecording", 1920, 1080, Window_Manager::Openbox, Opened::Nothing,
                   8},
        Start_Case{"Openbox1920Sprint", 1920, 1080, Window_Manager::Openbox, Opened::Sprint, 8},
        Start_Case{"Openbox1024Marathon", 1024, 768, Window_Manager::Openbox, Opened::Marathon,
                   3},
        Start_Case{"Xfwm1024NoRecording", 1024, 768, Window_Manager::Xfwm4, Opened::Nothing, 4},
        Start_Case{"Xfwm1024Sprint", 1024, 768, Window_Manager::Xfwm4, Opened::Sprint, 4}),
    [](const ::testing::TestParamInfo<Start_Case>& info) { return std::string(info.param.name); });

// Drags the window by its title bar so that its frame's top-left lands at the place.
void Drag_By_Title(const X_Desktop& desktop, const X_Window& window, int to_x, int to_y) {
  const int grip_x = window.frame.x + window.frame.width / 3;
  const int grip_y = window.frame.y + (window.client.y - window.frame.y) / 2;
  desktop.Drag(grip_x, grip_y, grip_x + to_x - window.frame.x, grip_y + to_y - window.frame.y);
}

struct Move_Case {
  const char* name;
  Opened kind;
  const char* window;
  int to_x, to_y;
};

void PrintTo(const Move_Case& c, std::ostream* out) { *out << c.name; }

class Moves : public ::testing::TestWithParam<Move_Case> {};

TEST_P(Moves, AWindowMovedByItsTitleBarComesBackThereStartAfterStart) {
  const Move_Case& c = GetParam();
  X_Desktop desktop(1920, 1080);
  Temp_Folder home;
  const std::string recording = Make_Heat(home, c.kind);
  Rect left;
  {
    Program_Run program(desktop, home.path(), recording);
    ASSERT_TRUE(program.Settle(Expected_Windows(c.kind))) << Describe(desktop);
    Drag_By_Title(desktop, Window(desktop, c.window), c.to_x, c.to_y);
    ASSERT_TRUE(program.Settle(Expected_Windows(c.kind))) << Describe(desktop);
    left = Window(desktop, c.window).frame;
    EXPECT_EQ(To_Text(left), To_Text(Rect{c.to_x, c.to_y, left.width, left.height}));
    // The docked results window follows the main window.
    Expect_Whole_Desktop(desktop, c.kind);
    ASSERT_TRUE(program.Exit());
  }
  for (int start = 2; start <= 4; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Program_Run program(desktop, home.path(), recording);
    ASSERT_TRUE(program.Settle(Expected_Windows(c.kind))) << Describe(desktop);
    EXPECT_EQ(To_Text(Window(desktop, c.window).frame), To_Text(left)) << Describe(desktop);
    Expect_Whole_Desktop(desktop, c.kind);
    ASSERT_TRUE(program.Exit());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, Moves,
    ::testing::Values(Move_Case{"MainWindow", Opened::Sprint, Main_Title, 349, 200},
                      Move_Case{"SetTimeWindow", Opened::Marathon, Set_Time_Title, 700, 500}),
    [](const ::testing::TestParamInfo<Move_Case>& info) { return std::string(info.param.name); });

TEST(DesktopResize, ANarrowerDragOfTheMainWindowEndsWithItsLayoutWhole) {
  X_Desktop desktop(1920, 1080);
  Temp_Folder home;
  Program_Run program(desktop, home.path(), Make_Heat(home, Opened::Sprint));
  ASSERT_TRUE(program.Settle({Main_Title, Results_Title})) << Describe(desktop);
  const X_Window before = Window(desktop, Main_Title);
  // The bottom-right corner of the frame, dragged 250 pixels to the left.
  desktop.Drag(before.frame.Right() - 2, before.frame.Bottom() - 2, before.frame.Right() - 252,
               before.frame.Bottom() - 2);
  ASSERT_TRUE(program.Settle({Main_Title, Results_Title})) << Describe(desktop);
  // The column whole again: the window as wide as its layout, where it was.
  EXPECT_EQ(To_Text(Window(desktop, Main_Title).frame), To_Text(before.frame)) << Describe(desktop);
  Expect_Whole_Desktop(desktop, Opened::Sprint);
  EXPECT_TRUE(program.Exit());
}

}  // namespace
}  // namespace zv::test
