// The frame export window on a recording whose frames are each one solid colour: the in and out
// points taken from the field on screen, the export into a chosen folder as JPEG files that
// decode at the picture's size in their field's colour, the one question before existing files
// are replaced, and the refusals.
#include <turbojpeg.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "shell/frm_export.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/canvas_box.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The colour of frame k: far apart from one frame to the next, and no two of the first 256 alike
// (the red steps by 25, which has no factor in common with 256).
Rgb Frame_Colour(int k) {
  return {static_cast<uint8_t>(20 + 25 * k), static_cast<uint8_t>(230 - 25 * k),
          static_cast<uint8_t>(k % 2 ? 200 : 40)};
}

// Field f shows frame (f + 1) / 2.
Rgb Field_Colour(int field) { return Frame_Colour((field + 1) / 2); }

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

std::optional<Decoded> Decode(const fs::path& file) {
  const std::vector<uint8_t> jpeg = File_Bytes(file);
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  std::optional<Decoded> out;
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                          &colourspace) == 0) {
    Decoded d{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    if (tjDecompress2(handle, jpeg.data(), jpeg.size(), d.rgb.data(), width, 0, height, TJPF_RGB,
                      0) == 0) {
      out = std::move(d);
    }
  }
  tjDestroy(handle);
  return out;
}

// The share of the picture's pixels that are the colour (within what the JPEG coding moves).
double Share_Of(const Decoded& picture, Rgb colour) {
  size_t near = 0;
  const size_t pixels = picture.rgb.size() / 3;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &picture.rgb[i * 3];
    if (std::abs(p[0] - colour.r) <= 16 && std::abs(p[1] - colour.g) <= 16 &&
        std::abs(p[2] - colour.b) <= 16) {
      ++near;
    }
  }
  return pixels ? static_cast<double>(near) / static_cast<double>(pixels) : 0;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class Frame_Export : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    g_Frame_Export_Folder.clear();
    out_ = folder_.path() / "frames";
    fs::create_directories(out_);
  }
  void TearDown() override {
    g_Frame_Export_Folder.clear();
    Shell_Test::TearDown();
  }

  // Heat7_final.qv3 in a folder of its own: `frames` frames of 160 x 120, each one colour,
  // interlaced or not; opened in the shown window, which the first call loads and shows with the
  // export window. Fewer whole frames cut the file inside the frame after them, as a capture
  // interrupted leaves it.
  Frm_kanot_2& Open_With_Export_Window(int whole_frames = 8, int frames = 8,
                                       bool interlaced = true) {
    Recording_Plan plan;
    plan.width = 160;
    plan.height = 120;
    plan.frames = frames;
    plan.interlaced = interlaced;
    plan.picture = [](int k) { return Rgb_Picture::Solid(160, 120, Frame_Colour(k)); };
    const fs::path own = folder_.path() / ("recording" + std::to_string(++recordings_));
    fs::create_directories(own);
    const std::string path = own / "Heat7_final.qv3";
    Recording_Builder rec = Make_Recording(plan);
    if (whole_frames < plan.frames) {
      rec.truncate_to =
          static_cast<size_t>(rec.Slot_Offset(whole_frames + 1) + rec.Sample_Size() / 2);
      char ends[48];
      std::snprintf(ends, sizeof ends,
                    "\r\nThe recording ends after field %04d: ", 2 * whole_frames);
      dialogs.Expect_Message_Containing(ends);
    }
    rec.Write(path);
    Frm_kanot_2& w = window ? *window : Load_Shown();
    w.Handle_Open_File(path);
    dialogs.Verify();
    EXPECT_TRUE(g_Video_File->File_open());
    if (!form_) {
      w.Item("item_export_form")->trigger();
      form_ = Loaded_Window("Frm_export");
      EXPECT_NE(form_, nullptr);
    }
    return w;
  }

  QLabel* Label(const char* name) const { return form_->findChild<QLabel*>(name); }
  void Click(const char* name) const {
    QWidget* control = form_->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    QTest::mouseClick(control, Qt::LeftButton);
  }
  // The operator shows the field and clicks the in or out point's value.
  void Mark(Frm_kanot_2& w, const char* label, int field) const {
    w.Set_slider_value(field);
    Slider_play_Scroll();
    Click(label);
  }

  fs::path out_;
  QWidget* form_ = nullptr;
  int recordings_ = 0;
};

TEST_F(Frame_Export, TenToTwelveWritesEachFieldAsItIsShown) {
  Frm_kanot_2& w = Open_With_Export_Window();
  EXPECT_EQ(form_->windowTitle().toStdString(), "Export");
  EXPECT_EQ(Label("Label1")->text().toStdString(), "Inpoint");
  EXPECT_EQ(Label("Label2")->text().toStdString(), "Outpoint");
  Mark(w, "Lbl_inpoint", 3);
  Mark(w, "Lbl_inpoint", 10);  // the second click counts
  Mark(w, "Lbl_outpoint", 12);
  EXPECT_EQ(Label("Lbl_inpoint")->text().toStdString(), "10");
  EXPECT_EQ(Label("Lbl_outpoint")->text().toStdString(), "12");
  w.Set_slider_value(1);
  Slider_play_Scroll();

  dialogs.Expect_Folder(out_.string());
  Click("Cmd_export");
  ASSERT_EQ(dialogs.Prompts().size(), 1u);
  EXPECT_EQ(dialogs.Prompts()[0].default_text, QDir::homePath().toStdString());
  EXPECT_EQ(Names(out_),
            (std::set<std::string>{"Heat7_0010.jpg", "Heat7_0011.jpg", "Heat7_0012.jpg"}));
  const QSize shown = w.Picture_Box().Canvas().size();
  for (int field = 10; field <= 12; ++field) {
    SCOPED_TRACE(field);
    char name[32];
    std::snprintf(name, sizeof name, "Heat7_%04d.jpg", field);
    const std::optional<Decoded> picture = Decode(out_ / name);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, shown.width());
    EXPECT_EQ(picture->height, shown.height());
    EXPECT_GT(Share_Of(*picture, Field_Colour(field)), 0.8);
  }
  // The window stays at the out point.
  EXPECT_EQ(w.Text("Lbl_frameno"), "0012");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Frame_Export, ExistingFilesAreReplacedOnlyAfterOneQuestion) {
  Frm_kanot_2& w = Open_With_Export_Window();
  Mark(w, "Lbl_inpoint", 10);
  Mark(w, "Lbl_outpoint", 12);
  Write_Bytes(out_ / "Heat7_0011.jpg", "an older picture");
  g_Frame_Export_Folder = out_.string();

  // Cancel writes nothing; the browser starts in the folder chosen last.
  dialogs.Expect_Folder(out_.string());
  dialogs.Expect_Message_Containing("Heat7_0011.jpg", vbCancel);
  Click("Cmd_export");
  EXPECT_EQ(dialogs.Prompts()[0].default_text, out_.string());
  EXPECT_EQ(dialogs.Prompts()[1].buttons, vbOKCancel + vbQuestion + vbDefaultButton2);
  EXPECT_EQ(Names(out_), std::set<std::string>{"Heat7_0011.jpg"});
  EXPECT_EQ(Read_Bytes(out_ / "Heat7_0011.jpg"), "an older picture");
  dialogs.Reset();

  // OK replaces it, and asks once however many files exist.
  Write_Bytes(out_ / "Heat7_0012.jpg", "another older picture");
  dialogs.Expect_Folder(out_.string());
  dialogs.Expect_Message_Containing("Heat7_0011.jpg", vbOK);
  Click("Cmd_export");
  EXPECT_EQ(Names(out_),
            (std::set<std::string>{"Heat7_0010.jpg", "Heat7_0011.jpg", "Heat7_0012.jpg"}));
  for (const char* name : {"Heat7_0011.jpg", "Heat7_0012.jpg"}) {
    const std::optional<Decoded> picture = Decode(out_ / name);
    ASSERT_TRUE(picture.has_value()) << name;
    EXPECT_GT(Share_Of(*picture, Field_Colour(12)), 0.8) << name;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Frame_Export, AFailedWriteStopsTheExportAndSaysWhichFile) {
  Frm_kanot_2& w = Open_With_Export_Window();
  Mark(w, "Lbl_inpoint", 10);
  Mark(w, "Lbl_outpoint", 12);
  // A folder that is not empty stands where field 11's file would go.
  fs::create_directories(out_ / "Heat7_0011.jpg" / "inside");
  dialogs.Expect_Folder(out_.string());
  dialogs.Expect_Message_Containing("Heat7_0011.jpg", vbOK);
  dialogs.Expect_Message_Containing("The export stopped.");
  Click("Cmd_export");
  EXPECT_NE(dialogs.Messages().back().find((out_ / "Heat7_0011.jpg").string()), std::string::npos);
  EXPECT_EQ(Names(out_), (std::set<std::string>{"Heat7_0010.jpg", "Heat7_0011.jpg"}));
  EXPECT_TRUE(fs::is_directory(out_ / "Heat7_0011.jpg" / "inside"));
  EXPECT_EQ(w.Text("Lbl_frameno"), "0011");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Frame_Export, RefusalsAndTheEndsOfTheRange) {
  Frm_kanot_2& w = Open_With_Export_Window();
  // Before both points are set: a beep and nothing else.
  const int beeps = g_Beep_Count;
  Mark(w, "Lbl_inpoint", 15);
  Click("Cmd_export");
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_TRUE(dialogs.Prompts().empty());

  // An in point above the out point: nothing, not even a beep.
  Mark(w, "Lbl_outpoint", 14);
  Click("Cmd_export");
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_TRUE(dialogs.Prompts().empty());

  // An out point at the top of the field range ends at the recording's last field (16).
  Label("Lbl_outpoint")->setText(QStringLiteral("32767"));
  dialogs.Expect_Folder(out_.string());
  Click("Cmd_export");
  EXPECT_EQ(Names(out_), (std::set<std::string>{"Heat7_0015.jpg", "Heat7_0016.jpg"}));
  EXPECT_EQ(w.Text("Lbl_frameno"), "0016");
  dialogs.Reset();

  // A cancelled folder browser writes nothing.
  fs::remove_all(out_);
  fs::create_directories(out_);
  dialogs.Expect_Folder(std::nullopt);
  Click("Cmd_export");
  EXPECT_TRUE(Names(out_).empty());

  // With the recording closed: "No file open!".
  w.Menu_Click("item_close");
  dialogs.Expect_Message("No file open!");
  Click("Cmd_export");
  EXPECT_TRUE(Names(out_).empty());
  EXPECT_TRUE(errors.empty());
}

// A recording cut short after field 0010 (five whole frames of eight): a range that runs past
// its end writes the whole fields' files only and then says once which fields it left out; a
// range that starts past the end is refused before the folder is asked for, and writes nothing.
// No file is ever named for a field the recording does not hold.
TEST_F(Frame_Export, PastTheEndOfARecordingCutShortNothingIsWritten) {
  struct Case {
    int in, out;
    std::set<std::string> written;
    std::string message;  // after the export, or instead of it; empty: none
  };
  const Case cases[] = {
      {8,
       14,
       {"Heat7_0008.jpg", "Heat7_0009.jpg", "Heat7_0010.jpg"},
       "Fields 0011 to 0014 lie past the end of the recording: its file ends after field 0010. "
       "They were not exported."},
      // The out point at the top of the field range ends at the header's last field.
      {10,
       32767,
       {"Heat7_0010.jpg"},
       "Fields 0011 to 0016 lie past the end of the recording: its file ends after field 0010. "
       "They were not exported."},
      {9,
       11,
       {"Heat7_0009.jpg", "Heat7_0010.jpg"},
       "Field 0011 lies past the end of the recording: its file ends after field 0010. It was "
       "not exported."},
      {9, 10, {"Heat7_0009.jpg", "Heat7_0010.jpg"}, ""},
      {11,
       14,
       {},
       "Field 0011 lies past the end of the recording: its file ends after field 0010. Nothing "
       "was exported."},
  };
  Frm_kanot_2& w = Open_With_Export_Window(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.in) + " to " + std::to_string(c.out));
    fs::remove_all(out_);
    fs::create_directories(out_);
    dialogs.Reset();
    Label("Lbl_inpoint")->setText(QString::number(c.in));
    Label("Lbl_outpoint")->setText(QString::number(c.out));
    const bool refused = c.written.empty();
    if (!refused) dialogs.Expect_Folder(out_.string());
    if (!c.message.empty()) dialogs.Expect_Message(c.message);
    Click("Cmd_export");
    dialogs.Verify();
    EXPECT_EQ(Names(out_), c.written);
    // The window stays at the last field written.
    if (!refused) {
      EXPECT_EQ(w.Text("Lbl_frameno"), c.written.rbegin()->substr(6, 4));
    }
    if (!c.message.empty()) {
      EXPECT_EQ(dialogs.Prompts().back().buttons, vbOKOnly + vbExclamation);
    }
    for (const std::string& name : c.written) {
      const std::optional<Decoded> picture = Decode(out_ / name);
      ASSERT_TRUE(picture.has_value()) << name;
      EXPECT_GT(Share_Of(*picture, Field_Colour(std::stoi(name.substr(6, 4)))), 0.8) << name;
    }
  }
  EXPECT_TRUE(errors.empty());
}

// A recording that is not interlaced: its header counts 24 frames, and the slider offers two
// fields to a frame (48), each shown from its frame as an interlaced recording's field is. The
// export writes every field the slider offers, each in its own frame's colour, and past the end
// of such a recording cut short it says which fields it left out, as for an interlaced one.
TEST_F(Frame_Export, ARecordingNotInterlacedExportsEveryFieldTheSliderOffers) {
  struct Case {
    int whole_frames;  // of 24
    int in, out;
    int first_written, last_written;  // 0: nothing written
    std::string message;              // after the export, or instead of it; empty: none
  };
  const Case cases[] = {
      {24, 1, 48, 1, 48, ""},
      {24, 37, 47, 37, 47, ""},
      {20, 36, 48, 36, 40,
       "Fields 0041 to 0048 lie past the end of the recording: its file ends after field 0040. "
       "They were not exported."},
      {20, 41, 44, 0, 0,
       "Field 0041 lies past the end of the recording: its file ends after field 0040. Nothing "
       "was exported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.whole_frames) + " whole frames, " + std::to_string(c.in) +
                 " to " + std::to_string(c.out));
    fs::remove_all(out_);
    fs::create_directories(out_);
    dialogs.Reset();
    Frm_kanot_2& w = Open_With_Export_Window(c.whole_frames, 24, false);
    ASSERT_EQ(w.Slider_max(), 48);
    Mark(w, "Lbl_inpoint", c.in);
    Mark(w, "Lbl_outpoint", c.out);
    ASSERT_EQ(Label("Lbl_outpoint")->text().toStdString(), std::to_string(c.out));
    if (c.first_written) dialogs.Expect_Folder(out_.string());
    if (!c.message.empty()) dialogs.Expect_Message(c.message);
    Click("Cmd_export");
    dialogs.Verify();
    std::set<std::string> expected;
    for (int field = c.first_written; c.first_written && field <= c.last_written; ++field) {
      expected.insert(Frm_export::Export_File_Name("7", field));
    }
    EXPECT_EQ(Names(out_), expected);
    for (const std::string& name : expected) {
      const std::optional<Decoded> picture = Decode(out_ / name);
      if (!picture) {
        ADD_FAILURE() << name << " is not a picture";
        continue;
      }
      EXPECT_GT(Share_Of(*picture, Field_Colour(std::stoi(name.substr(6, 4)))), 0.8) << name;
    }
    // The window stays at the last field written.
    if (c.first_written) {
      char shown[16];
      std::snprintf(shown, sizeof shown, "%04d", c.last_written);
      EXPECT_EQ(w.Text("Lbl_frameno"), shown);
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(Frame_Export, TheMarkFollowsTheWindowWhichKeepsItsPlace) {
  Frm_kanot_2& w = Open_With_Export_Window();
  EXPECT_TRUE(w.Checked("item_export_form"));
  Mark(w, "Lbl_inpoint", 4);
  // The item again hides the window, which keeps its points.
  w.Item("item_export_form")->trigger();
  EXPECT_FALSE(w.Checked("item_export_form"));
  ASSERT_EQ(Loaded_Window("Frm_export"), form_);
  EXPECT_FALSE(form_->isVisible());
  w.Item("item_export_form")->trigger();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(Label("Lbl_inpoint")->text().toStdString(), "4");

  // The close box unloads it, clears the mark and keeps its left and top.
  form_->move(90, 60);
  const QPoint at = form_->pos();
  form_->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Loaded_Window("Frm_export"), nullptr);
  EXPECT_FALSE(w.Checked("item_export_form"));
  EXPECT_EQ(Read_Ini("windowpos", "Frm_export", g_Ini_File),
            std::to_string(at.x() * 15) + "," + std::to_string(at.y() * 15) + ",0,0");

  // Shown again: loaded afresh at that place, with empty points.
  w.Item("item_export_form")->trigger();
  QWidget* again = Loaded_Window("Frm_export");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(w.Checked("item_export_form"));
  EXPECT_EQ(again->pos(), at);
  EXPECT_EQ(again->findChild<QLabel*>("Lbl_inpoint")->text().toStdString(), "");
}

TEST(Frame_Export_Names, FourDigitsAtLeastAndAnEmptyHeat) {
  EXPECT_EQ(Frm_export::Export_File_Name("7", 37), "Heat7_0037.jpg");
  EXPECT_EQ(Frm_export::Export_File_Name("12", 12345), "Heat12_12345.jpg");
  EXPECT_EQ(Frm_export::Export_File_Name("", 10), "Heat_0010.jpg");
}

}  // namespace
}  // namespace zv::test
