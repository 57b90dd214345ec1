// Printing end to end in the real windows: the three print items of the results window and its
// printer test, sent to the print layer's PDF file printer and read back with poppler's tools,
// or shown in "Printer preview"; no printer at all; a printer that refuses the job; the event
// logo.
#include "platform/print.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/ui/print_layer.h"
#include "platform/vb_convert.h"
#include "results/export_globals.h"
#include "results/form_lcs_preview.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "shell/print_grid.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/fixtures/test_pictures.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/line_print_job.h"
#include "viewer/canvas_box.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string Shell_Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// No ink in the rectangle (pixels), apart from light anti-aliasing.
bool Blank(const QImage& image, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (Grey(image, x, y) < 230) return false;
    }
  }
  return true;
}

class Print_Test : public test::Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    pdf_ = folder_ / "job.pdf";
    service_ = std::make_unique<Pdf_Print_Service>(pdf_.string());
    previous_ = Set_Print_Service(service_.get());
    g_App_Title = "Zevarine HDMI";
    Set_Default_Dialog_Title(g_App_Title);
    g_Print_Footer.clear();
    g_Logo_File.clear();
    g_Logo_Loaded = false;
    g_Event_Name = "Sj\u00F6f\u00E4lt Regatta";
    g_Print_Target = Print_Target::None;
    g_Print_Preview = false;
  }
  void TearDown() override {
    Shell_Test::TearDown();
    Abort_Print_Job();
    Set_Print_Service(previous_);
    g_Event_Name.clear();
    g_Compiled = false;
  }

  // A 720 x 576 recording of 12 frames and 12 lanes, opened in the main window.
  void Open(const std::string& name = "Heat12_1030.qv3") {
    test::Recording_Plan plan;
    plan.frames = 12;
    plan.header.num_lanes = "12";
    plan.header.event_name = "Spring regatta";
    const fs::path path = folder_ / name;
    test::Make_Recording(plan).Write(path);
    window->Handle_Open_File(path.string());
    ASSERT_TRUE(g_Video_File->File_open());
    g_Video_File->Update_Heat_ID(1, "12");
  }
  void Show_Field(int field) {
    window->Set_slider_value(field);
    Slider_play_Scroll();
  }
  // Ten lanes timed, place 10 in lane 12, and lane 10 disqualified.
  void Take_Ten_Times() {
    const int lanes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
    for (int place = 1; place <= 10; ++place) {
      Show_Field(2 * place);
      Attach_Time(static_cast<int16_t>(lanes[place - 1]), 0, false);
    }
    Attach_Time(10, Time_DSQ, false);
  }

  Frm_results& Results() const {
    return *dynamic_cast<Frm_results*>(Loaded_Window(Frm_results::Form_Name));
  }
  void Choose_Printer(bool printer) {
    Results().findChild<QRadioButton*>(printer ? "Opt_printer_1" : "Opt_printer_0")->click();
  }
  void Item(const char* name) { Results().findChild<QAction*>(name)->trigger(); }

  std::string Pdf_Text(bool layout = false) const {
    return Shell_Output(std::string("pdftotext ") + (layout ? "-layout " : "") + pdf_.string() +
                        " -");
  }
  // The page at 72 dots per inch: one pixel to the point, 20 twips.
  QImage Pdf_Page(int dpi = 72) const {
    const fs::path png = folder_ / "page";
    Shell_Output("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile " + pdf_.string() + " " +
                 png.string());
    return QImage(QString::fromStdString(png.string() + ".png"));
  }
  int Pdf_Images() const {
    const std::string list = Shell_Output("pdfimages -list " + pdf_.string());
    int n = 0;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
      const auto words = Words(line);
      n += words.size() > 2 && words[2] == "image";
    }
    return n;
  }

  fs::path pdf_;
  std::unique_ptr<Pdf_Print_Service> service_;
  Print_Service* previous_ = nullptr;
};

TEST_F(Print_Test, SinglePictureIsTheFieldOnScreenInsideThePrintArea) {
  Load_Shown();
  Open();
  Show_Field(5);
  Choose_Printer(true);
  Item("item_print");
  ASSERT_TRUE(fs::exists(pdf_));
  EXPECT_FALSE(Print_Job_Active());
  const std::string heat = g_Video_File->heat_id(1);
  EXPECT_EQ(service_->Last_Document_Name(), "Sjofalt Regatta Heat " + heat + " Single");
  EXPECT_EQ(Default_Dialog_Title(), g_App_Title);

  const std::string text = Pdf_Text();
  EXPECT_NE(text.find("Heat = " + heat), std::string::npos) << text;
  EXPECT_NE(text.find("Video field no: 5"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "Printed by "), 1) << text;
  EXPECT_EQ(Count(text, "/Printer: PDF file"), 1) << text;

  // The frame at 5% and 95% across, 2% and 95% down of the page (twips / 20 = points).
  const QImage page = Pdf_Page(144);
  ASSERT_EQ(page.width(), 1190);  // 595.3 points
  const auto px = [](double twips) { return static_cast<int>(twips / 20.0 * 2 + 0.5); };
  auto dark_near = [&](int x, int y) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (Grey(page, x + dx, y + dy) < 160) return true;
      }
    }
    return false;
  };
  for (double f : {0.2, 0.5, 0.8}) {
    const int x = px(g_Print_Left + f * (g_Print_Right - g_Print_Left));
    const int y = px(g_Print_Top + f * (g_Print_Bottom - g_Print_Top));
    EXPECT_TRUE(dark_near(x, px(0.02 * g_Page_Height))) << f;
    EXPECT_TRUE(dark_near(x, px(0.95 * g_Page_Height))) << f;
    EXPECT_TRUE(dark_near(px(0.05 * g_Page_Width), y)) << f;
    EXPECT_TRUE(dark_near(px(0.95 * g_Page_Width), y)) << f;
  }

  // The picture: the canvas of Picture_large, at its proportions, between the text and the
  // footer, no wider than the print area.
  QImage probe(10, 10, QImage::Format_RGB32);
  double h = 0;
  {
    Painter_Print_Job job(&probe);
    job.Font_Size(16);
    h = std::nearbyint(job.Text_Height("Heat"));
    job.End_Doc();
  }
  const QImage canvas = window->Picture_Box().Canvas().copy();
  const double left = g_Print_Left + 100;
  const double top = g_Print_Top_Y + 2 * h;
  double height = Footer_Y_position - top;
  double width = height * canvas.width() / canvas.height();
  if (width > g_Print_Right - 100 - left) {
    width = g_Print_Right - 100 - left;
    height = width * canvas.height() / canvas.width();
  }
  EXPECT_LE(left + width, g_Print_Right);
  EXPECT_LE(top + height, Footer_Y_position);
  const QImage expected =
      canvas.scaled(px(width), px(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double difference = 0;
  int samples = 0;
  for (int j = 1; j < 10; ++j) {
    for (int i = 1; i < 10; ++i) {
      const int x = expected.width() * i / 10;
      const int y = expected.height() * j / 10;
      difference += std::abs(qGray(expected.pixel(x, y)) - Grey(page, px(left) + x, px(top) + y));
      ++samples;
    }
  }
  EXPECT_LT(difference / samples, 24);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Print_Test, ResultSheetRowsAndTheSeriesPictures) {
  Load_Shown();
  Open();
  Take_Ten_Times();
  Choose_Printer(true);
  Item("item_print_results");
  ASSERT_TRUE(fs::exists(pdf_));
  const std::string heat = g_Video_File->heat_id(1);
  EXPECT_EQ(service_->Last_Document_Name(), "Sjofalt Regatta Heat: " + heat + " Results");
  EXPECT_EQ(Results().Job_Kind(), "Results");

  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(Pdf_Text(true));
  bool table = false;
  for (std::string line; std::getline(lines, line);) {
    const auto words = Words(line);
    if (words.size() >= 4 && words[0] == "Place" && words[3] == "Diff.") {
      table = true;
      continue;
    }
    if (table && !words.empty() && std::isdigit(static_cast<unsigned char>(words[0][0]))) {
      rows.push_back(words);
    }
  }
  ASSERT_EQ(rows.size(), 11u);
  for (int place = 1; place <= 10; ++place) {
    const auto& row = rows[static_cast<size_t>(place - 1)];
    ASSERT_EQ(row.size(), 4u) << place;
    EXPECT_EQ(row[0], std::to_string(place));
    EXPECT_EQ(row[1], Results().Cell(place - 1, Results_rows::Column::Lane));
    EXPECT_EQ(row[2], Words(Results().Cell(place - 1, Results_rows::Column::Time)).at(0));
    EXPECT_EQ(row[3], Words(Results().Cell(place - 1, Results_rows::Column::Delta)).at(0));
  }
  EXPECT_EQ(rows[9][1], "12");
  EXPECT_EQ(rows[10], (std::vector<std::string>{"11", "10", "Disqualified"}));
  // Fixed pitch: "Disqualified" starts where the times start (the time labels begin with a
  // blank, and the status follows the lane with one more).
  const std::string layout = Pdf_Text(true);
  const size_t tenth = layout.rfind('\n', layout.find("00:00,38")) + 1;
  const size_t eleventh = layout.rfind('\n', layout.find("Disqualified")) + 1;
  EXPECT_EQ(layout.find("Disqualified") - eleventh, layout.find("00:00,38") - tenth) << layout;

  // Nothing below the table: the three header pictures alone, and white paper.
  EXPECT_EQ(Pdf_Images(), 3);
  const QImage page = Pdf_Page();
  const int below = Results().Y_Pos_After_Results() / 20 + 2;
  EXPECT_TRUE(Blank(
      page, QRect(QPoint(static_cast<int>(g_Print_Left / 20) + 3, below),
                  QPoint(static_cast<int>(g_Print_Right / 20) - 3, Footer_Y_position / 20 - 3))));

  // The series: the same table and a picture per timed lane, each its goal field stamped.
  Item("item_print_series");
  EXPECT_EQ(service_->Last_Document_Name(), "Sjofalt Regatta Heat: " + heat + " Series");
  EXPECT_EQ(Pdf_Images(), 3 + 10);
  const std::string text = Pdf_Text();
  EXPECT_EQ(Count(text, "Printed by "), 1);
  EXPECT_EQ(Count(text, "Results for Heat: " + heat), 1);
  // The viewer is left on the last place's goal field.
  EXPECT_EQ(window->Slider_value(), Go_to_Goal_field(10));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Print_Test, WithoutAPrinterEverythingEndsInThePreview) {
  Set_Print_Service(nullptr);
  Load_Shown();
  EXPECT_EQ(g_Printer_Count, 0);
  EXPECT_EQ(g_Page_Width, 11904);
  EXPECT_EQ(g_Page_Height, 16834);
  EXPECT_FLOAT_EQ(g_Print_Left, 595.2f);
  EXPECT_FLOAT_EQ(g_Print_Top, 336.68f);
  EXPECT_FLOAT_EQ(g_Print_Right, 11308.8f);
  EXPECT_FLOAT_EQ(g_Print_Bottom, 15992.3f);
  EXPECT_TRUE(g_Print_Footer.empty());
  Open();
  Take_Ten_Times();
  auto* printer = Results().findChild<QRadioButton*>("Opt_printer_1");
  EXPECT_FALSE(printer->isEnabled());
  EXPECT_EQ(printer->text(), "No printer");

  Item("item_print_series");
  auto* preview = dynamic_cast<Form_LCS_preview*>(Loaded_Window(Form_LCS_preview::Form_Name));
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->windowTitle(), "Printer preview");
  const QImage series = preview->Picture();
  ASSERT_FALSE(series.isNull());
  EXPECT_EQ(Default_Dialog_Title(), g_App_Title);

  Item("item_print_results");
  const QImage sheet = preview->Picture();
  // The page's own scale: twips / 7.5 pixels. Pictures below the table in the first print,
  // none on the second.
  const int below = static_cast<int>(Results().Y_Pos_After_Results() / 7.5) + 4;
  const QRect grid(QPoint(static_cast<int>(g_Print_Left / 7.5) + 4, below),
                   QPoint(static_cast<int>(g_Print_Right / 7.5) - 4,
                          static_cast<int>(Footer_Y_position / 7.5) - 4));
  EXPECT_FALSE(Blank(series, grid));
  EXPECT_TRUE(Blank(sheet, grid));
  // The drawn page fills the window.
  QImage shown(preview->size(), QImage::Format_RGB32);
  preview->render(&shown);
  EXPECT_LT(qGray(shown.pixel(shown.width() / 20, shown.height() / 2)), 200);  // the frame
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Print_Test, NoRecordingNoPage) {
  Load_Shown();
  dialogs.Expect_Message("No file open!");
  dialogs.Expect_Message("No file open!");
  dialogs.Expect_Message("No file open!");
  window->Handle_Print_Single();
  window->Handle_Print_results();
  window->Handle_Print_Series();
  EXPECT_FALSE(fs::exists(pdf_));
  EXPECT_FALSE(Print_Job_Active());
}

TEST_F(Print_Test, AFailingHeaderLeavesNoPageBehind) {
  Load_Shown();
  Open();
  Choose_Printer(true);
  Pdf_Print_Service refusing((folder_.path() / "no such folder" / "job.pdf").string());
  Set_Print_Service(&refusing);
  dialogs.Expect_Message("Printer error");
  Item("item_print_results");
  const std::string heat = g_Video_File->heat_id(1);
  ASSERT_EQ(dialogs.Prompts().size(), 1u);
  EXPECT_EQ(dialogs.Prompts()[0].title, "Sjofalt Regatta Heat: " + heat + " Results");
  EXPECT_FALSE(fs::exists(refusing.Path()));
  EXPECT_FALSE(Print_Job_Active());
  EXPECT_EQ(Default_Dialog_Title(), g_App_Title);

  // The next page is whole and its own.
  Set_Print_Service(service_.get());
  Item("item_print");
  const std::string text = Pdf_Text();
  EXPECT_EQ(Count(text, "Printed by "), 1);
  EXPECT_EQ(Count(text, "Results for Heat"), 0);
  EXPECT_NE(text.find("Video field no: "), std::string::npos);
  EXPECT_TRUE(errors.empty());
}

// Each job carries its own name: the printer test, which names none, is named after the
// program, also after a job that had a name of its own; and the program's title comes back
// after every job.
TEST_F(Print_Test, EveryJobCarriesItsOwnNameAndGivesTheTitleBack) {
  Load_Shown();
  Open();
  const std::string heat = g_Video_File->heat_id(1);
  const struct {
    const char* item;
    bool preview;
    std::string name;  // of the job on the printer
  } before[] = {
      {"item_print_results", false, "Sjofalt Regatta Heat: " + heat + " Results"},
      {"item_print", false, "Sjofalt Regatta Heat " + heat + " Single"},
      {"item_print_series", true, ""},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(c.item);
    Choose_Printer(!c.preview);
    Item(c.item);
    if (!c.preview) {
      EXPECT_EQ(service_->Last_Document_Name(), c.name);
    }
    EXPECT_EQ(Default_Dialog_Title(), g_App_Title);
    Choose_Printer(true);
    Item("item_printer_test");
    EXPECT_EQ(service_->Last_Document_Name(), g_App_Title);
    EXPECT_EQ(Default_Dialog_Title(), g_App_Title);
    EXPECT_EQ(Count(Pdf_Text(), "Printed by "), 1);
  }
  EXPECT_TRUE(errors.empty());
}

// The event logo fits the header band beside the product logo by one factor for both sides,
// however tall it is, and the result table starts below the header and ends on the page.
TEST_F(Print_Test, AnyEventLogoLeavesTheTableBelowTheHeaderAndOnThePage) {
  // The test printer keeps where each text line and each picture went.
  struct Geometry_Printer final : public test::One_Test_Printer {
    struct Line {
      std::string text;
      double y;
      double height;
    };
    struct Job final : public test::Line_Print_Job {
      explicit Job(Geometry_Printer& printer) : printer_(printer) {}
      double Text_Height(const std::string&) override { return Font().size * 20; }
      void Print_Line(const std::string& text) override {
        const double height = Text_Height(text) * (1 + (!text.empty() && text.back() == '\n'));
        printer_.lines.push_back({text, CurrentY, height});
        CurrentX = 0;
        CurrentY += height;
      }
      void Paint_Picture(const Print_Picture& picture, double x, double y, double width,
                         double height) override {
        printer_.pictures.push_back(QRectF(x, y, width > 0 ? width : picture.width * 15.0,
                                           height > 0 ? height : picture.height * 15.0));
      }
      void End_Doc() override { ++printer_.ended; }

     private:
      Geometry_Printer& printer_;
    };
    Geometry_Printer() : previous(Set_Print_Service(this)) {}
    ~Geometry_Printer() override { Set_Print_Service(previous); }
    std::unique_ptr<Print_Job> Start_Job(const std::string&) override {
      lines.clear();
      pictures.clear();
      return std::make_unique<Job>(*this);
    }
    std::vector<Line> lines;
    std::vector<QRectF> pictures;  // the product logo, the title, the file-data box
    int ended = 0;
    Print_Service* previous;
  } printer;
  Load_Shown();
  Choose_Printer(true);

  // A recording whose path is near the system's limit: 60 lines of 60 characters.
  std::string deep;
  for (int i = 0; (folder_.path() / deep).string().size() < 3600; ++i) {
    deep += std::string(150, static_cast<char>('a' + i)) + "/";
  }
  fs::create_directories(folder_.path() / deep);
  const double product_logo_height = 109 * 15.0;
  const struct {
    int width, height;
    std::string recording;
  } cases[] = {{300, 100, "Heat12_1030.qv3"},
               {300, 1000, "Heat12_1030.qv3"},
               {8, 2100, "Heat12_1030.qv3"},
               {300, 2300, "Heat12_1030.qv3"},
               {300, 100, deep + "Heat12_1030.qv3"}};
  for (const auto& logo : cases) {
    SCOPED_TRACE(std::to_string(logo.width) + " x " + std::to_string(logo.height) + " " +
                 logo.recording);
    Open(logo.recording);
    Take_Ten_Times();
    const fs::path file = folder_.path() / "logo.jpg";
    const auto bytes =
        test::Make_JPEG(test::Rgb_Picture::Solid(logo.width, logo.height, {0, 0, 200}));
    test::Write_Bytes(file, std::string(bytes.begin(), bytes.end()));
    Write_Ini("Canoe", "event_logo", file.string(), g_Ini_File);
    window->Load_logo();
    ASSERT_TRUE(g_Logo_Loaded);
    const int ended = printer.ended;
    Item("item_print_results");
    ASSERT_EQ(printer.ended, ended + 1);
    ASSERT_EQ(printer.pictures.size(), 3u);

    // The title: at its own proportions, no wider than the room left of the product logo, no
    // higher than the product logo; a logo that fits is printed at its own size.
    const QRectF product = printer.pictures[0];
    const QRectF title = printer.pictures[1];
    const QRectF box = printer.pictures[2];
    EXPECT_NEAR(title.width() / title.height(), static_cast<double>(logo.width) / logo.height,
                0.001 * logo.width / logo.height);
    EXPECT_LE(title.right(), product.left() - 200);
    EXPECT_GT(box.left(), title.left());
    EXPECT_LE(title.height(), product_logo_height + 0.5);
    if (logo.height * 15.0 <= product_logo_height) {
      EXPECT_DOUBLE_EQ(title.height(), logo.height * 15.0);
    }

    // The table: its heading below every picture of the header, its rows above the footer.
    const auto heading = std::find_if(printer.lines.begin(), printer.lines.end(), [](auto& line) {
      return line.text.rfind("Place Lane", 0) == 0;
    });
    ASSERT_NE(heading, printer.lines.end());
    const auto start = std::find_if(printer.lines.begin(), printer.lines.end(), [](auto& line) {
      return line.text.rfind("Results for Heat: ", 0) == 0;
    });
    ASSERT_NE(start, printer.lines.end());
    EXPECT_EQ(start->y, g_Print_Top_Y);
    EXPECT_GE(start->y, std::max(title.bottom(), product.bottom()));
    EXPECT_GE(heading->y, std::max({title.bottom(), product.bottom(), box.bottom()}));
    const Geometry_Printer::Line& last = printer.lines.back();
    EXPECT_NE(last.text.find("Disqualified"), std::string::npos) << last.text;
    EXPECT_LE(last.y + last.height, Footer_Y_position);
    EXPECT_LT(Footer_Y_position, g_Print_Bottom);
  }
  EXPECT_TRUE(errors.empty());
}

// The logo in the main window, the setting, and the title band of a printed page.
TEST_F(Print_Test, EventLogoTable) {
  const fs::path jpeg = folder_.path() / "logo" / "club.JPG";
  fs::create_directories(jpeg.parent_path());
  const auto bytes = test::Make_JPEG(test::Rgb_Picture::Solid(300, 100, {220, 0, 0}));
  test::Write_Bytes(jpeg, std::string(bytes.begin(), bytes.end()));
  const fs::path corrupt = folder_.path() / "logo" / "broken.jpg";
  test::Write_Bytes(corrupt, "not a picture");

  Load_Shown();
  Open();
  QWidget* logo = window->Control("Picture_logo");
  // The title band's colour on the preview page, a little inside its top-left corner.
  auto band = [&] {
    Item("item_printer_test");
    auto* preview = dynamic_cast<Form_LCS_preview*>(Loaded_Window(Form_LCS_preview::Form_Name));
    const QImage page = preview->Picture();
    return page.pixelColor(static_cast<int>((g_Print_Left + 100) / 7.5) + 6,
                           static_cast<int>(0.03 * g_Page_Height / 7.5) + 4);
  };
  const QColor grey(224, 224, 224);

  struct Case {
    const char* name;
    std::optional<std::string> setting;  // nothing: the key is absent
    bool loaded;
  };
  const Case cases[] = {{"none", std::nullopt, false},
                        {"N/A", "N/A", false},
                        {"JPEG", jpeg.string(), true},
                        {"corrupt", corrupt.string(), false}};
  for (const Case& c : cases) {
    if (c.setting) Write_Ini("Canoe", "event_logo", *c.setting, g_Ini_File);
    window->Load_logo();
    EXPECT_EQ(g_Logo_Loaded, c.loaded) << c.name;
    EXPECT_EQ(logo->isVisible(), c.loaded) << c.name;
    EXPECT_EQ(band() == grey, !c.loaded) << c.name;
    if (c.loaded) {
      EXPECT_GT(band().red(), 180) << c.name;
    }
  }

  // Chosen in the dialog, which starts in the logo's folder; then cancelled: gone.
  dialogs.Expect_Open_File(jpeg.string());
  window->Menu_Click("item_select_logo_file");
  EXPECT_TRUE(fs::equivalent(dialogs.Prompts().back().request.initial_folder, jpeg.parent_path()));
  EXPECT_EQ(dialogs.Prompts().back().request.title, "Select Logo File");
  EXPECT_NE(dialogs.Prompts().back().request.filter.find("*.JPG"), std::string::npos);
  EXPECT_TRUE(g_Logo_Loaded);
  EXPECT_TRUE(logo->isVisible());
  EXPECT_EQ(Read_Ini("Canoe", "event_logo", g_Ini_File, ""), jpeg.string());
  EXPECT_GT(band().red(), 180);
  // A logo file gone by print time gives the event name.
  fs::rename(jpeg, folder_ / "moved.jpg");
  EXPECT_EQ(band(), grey);
  fs::rename(folder_ / "moved.jpg", jpeg);

  dialogs.Expect_Open_File(std::nullopt);
  window->Menu_Click("item_select_logo_file");
  EXPECT_FALSE(g_Logo_Loaded);
  EXPECT_FALSE(logo->isVisible());
  const std::string settings = test::Read_Bytes(g_Ini_File);
  EXPECT_NE(settings.find("event_logo=\r\n"), std::string::npos) << settings;
  EXPECT_EQ(band(), grey);
  EXPECT_TRUE(errors.empty());
}

// The start-up prepares printing: the printer's page, the print area, the preview window
// loaded hidden, the footer and the event logo.
TEST_F(Print_Test, TheStartUpPreparesPrinting) {
  const fs::path jpeg = folder_.path() / "club.jpg";
  const auto bytes = test::Make_JPEG(test::Rgb_Picture::Solid(120, 60, {0, 160, 0}));
  test::Write_Bytes(jpeg, std::string(bytes.begin(), bytes.end()));
  Write_Ini("Canoe", "event_logo", jpeg.string(), g_Ini_File);
  Load();

  EXPECT_EQ(g_Printer_Count, 1);
  int32_t width = 0, height = 0;
  service_->Default_Page_Size(width, height);
  EXPECT_EQ(g_Page_Width, width);
  EXPECT_EQ(g_Page_Height, height);
  EXPECT_FLOAT_EQ(g_Print_Left, static_cast<float>(g_Page_Width * 0.05));
  EXPECT_FLOAT_EQ(g_Print_Bottom, static_cast<float>(g_Page_Height * 0.95));
  QWidget* preview = Loaded_Window(Form_LCS_preview::Form_Name);
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(g_Footer_Version, "5.1.13.EXE cd: 2017-06-20 17:30");
  EXPECT_EQ(g_Print_Footer.rfind("Printed by Zevarine_HDMI, Free v. at: ", 0), 0u);
  EXPECT_TRUE(g_Logo_Loaded);
  window->show();
  QWidget* logo = window->Control("Picture_logo");
  EXPECT_TRUE(logo->isVisible());
  // The logo hides none of the column's panels.
  const QRect logo_area(logo->mapTo(window, QPoint(0, 0)), logo->size());
  for (const char* panel : {"frm_File_data", "Frm_options", "Frm_time", "Frm_play"}) {
    QWidget* control = window->Control(panel);
    EXPECT_FALSE(logo_area.intersects(QRect(control->mapTo(window, QPoint(0, 0)), control->size())))
        << panel;
  }
}

// A printer that keeps every picture painted on its pages, and the name of its last job.
struct Picture_Printer final : public test::One_Test_Printer {
  struct Job final : public test::Line_Print_Job {
    explicit Job(Picture_Printer& printer) : printer_(printer) {}
    void Print_Line(const std::string&) override {}
    void Paint_Picture(const Print_Picture& picture, double, double, double, double) override {
      const QImage rows(picture.bgr, picture.width, picture.height, picture.stride,
                        QImage::Format_BGR888);
      printer_.pictures.push_back(picture.bottom_up ? rows.mirrored() : rows.copy());
    }
    void End_Doc() override {}

   private:
    Picture_Printer& printer_;
  };
  Picture_Printer() : previous(Set_Print_Service(this)) {}
  ~Picture_Printer() override { Set_Print_Service(previous); }
  Picture_Printer(const Picture_Printer&) = delete;
  Picture_Printer& operator=(const Picture_Printer&) = delete;
  std::unique_ptr<Print_Job> Start_Job(const std::string& name) override {
    pictures.clear();
    job_name = name;
    return std::make_unique<Job>(*this);
  }
  std::vector<QImage> pictures;  // the header's first, the finish picture last
  std::string job_name;
  Print_Service* previous;
};

// The zoom percentage a layout pass shows over the picture is the screen's: the finish picture
// printed right after opening is the field alone, as printed after stepping away and back,
// while the screen still shows the percentage until the next field.
TEST_F(Print_Test, TheSinglePictureRightAfterOpeningIsTheFieldWithoutTheZoomPercentage) {
  Picture_Printer printer;
  Load_Shown();
  // The opening shows the winner's finish field, the second field of frame 3, whose drawing
  // fills every row of the field (the first field of a frame keeps the edge rows of the field
  // drawn before it).
  test::Recording_Plan plan;
  plan.frames = 6;
  test::Recording_Builder recording = test::Make_Recording(plan);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"<heat_time_mill>000</heat_time_mill>",
                                            "<heat_time_mill>61440</heat_time_mill>"},
        {"<goal_field>000</goal_field>", "<goal_field>6</goal_field>"}}) {
    const size_t at = recording.xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    recording.xml.replace(at, from.size(), to);
  }
  const fs::path path = folder_ / "Heat3_1.qv3";
  recording.Write(path);
  window->Handle_Open_File(path.string());
  ASSERT_TRUE(g_Video_File->File_open());
  ASSERT_EQ(window->Slider_value(), 6);
  Choose_Printer(true);
  Canvas_Box& box = window->Picture_Box();
  ASSERT_FALSE(window->Zoom_Text().empty());
  EXPECT_EQ(box.Note().toStdString(), window->Zoom_Text());
  // On screen: blue digits over the field's lower part, which the field itself does not hold.
  const QImage screen = box.grab().toImage();
  const QImage drawn = box.Canvas().copy();
  const QPoint inside = box.contentsRect().topLeft();
  int blue = 0;
  for (int y = drawn.height() * 9 / 10; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QRgb shown = screen.pixel(inside + QPoint(x, y));
      blue += shown != drawn.pixel(x, y) && qBlue(shown) > 200 && qRed(shown) < 60;
    }
  }
  EXPECT_GT(blue, 50);

  Item("item_print");
  ASSERT_FALSE(printer.pictures.empty());
  const QImage right_after_opening = printer.pictures.back();
  const int field = window->Slider_value();
  Show_Field(field + 1);
  EXPECT_EQ(box.Note(), "");
  Show_Field(field);
  Item("item_print");
  ASSERT_FALSE(printer.pictures.empty());
  const QImage stepped_back = printer.pictures.back();
  ASSERT_EQ(right_after_opening.size(), box.Canvas().size());
  EXPECT_TRUE(right_after_opening == stepped_back);
  EXPECT_TRUE(errors.empty());
}

// A semicolon-separated export takes the open recording's event name as the program's: the
// single picture printed next is titled with it, not with the name typed before.
TEST_F(Print_Test, AfterAnExportTheSinglePictureIsTitledWithTheRecordingsEvent) {
  Picture_Printer printer;
  Load_Shown();
  Open();
  Choose_Printer(true);
  const std::string heat = g_Video_File->heat_id(1);
  Item("item_print");
  EXPECT_EQ(printer.job_name, "Sjofalt Regatta Heat " + heat + " Single");

  Show_Field(4);
  Attach_Time(3, 0, false);
  const fs::path out = folder_ / "out";
  fs::create_directories(out);
  g_Export_Folder = out.string();
  Results().findChild<QRadioButton*>("Opt_exp_format_1")->click();
  Results().findChild<QPushButton*>("Cmd_export")->click();
  ASSERT_TRUE(fs::exists(out / ("ZQ_Result_Heat" + heat + ".csv")));
  EXPECT_EQ(g_Event_Name, "Spring regatta");

  Item("item_print");
  EXPECT_EQ(printer.job_name, "Spring regatta Heat " + heat + " Single");
  EXPECT_TRUE(errors.empty());
}

// The place stamp on screen: white digits in the lower right rectangle, whole inside it.
TEST_F(Print_Test, ThePlaceStampFitsItsRectangle) {
  Load_Shown();
  Open();
  Show_Field(3);
  Canvas_Box& box = window->Picture_Box();
  for (const char* place : {"1", "10"}) {
    Slider_play_Scroll();
    const QImage before = box.Canvas().copy();
    window->Print_Place_string(place);
    const QImage after = box.Canvas().copy();
    const QSizeF size = box.Scale_Size();
    const QRect rect(QPoint(CLng(0.80 * size.width()), CLng(0.80 * size.height())),
                     QPoint(CLng(0.97 * size.width()) - 1, CLng(0.95 * size.height()) - 1));
    QRect ink;
    for (int y = 0; y < after.height(); ++y) {
      for (int x = 0; x < after.width(); ++x) {
        if (after.pixel(x, y) != before.pixel(x, y)) ink |= QRect(x, y, 1, 1);
      }
    }
    ASSERT_FALSE(ink.isEmpty()) << place;
    EXPECT_TRUE(rect.contains(ink)) << place;
    // Not cut: the digits end above the rectangle's bottom and inside its sides, and they are
    // large, more than half its height.
    EXPECT_LT(ink.bottom(), rect.bottom()) << place;
    EXPECT_GT(ink.left(), rect.left()) << place;
    EXPECT_LT(ink.right(), rect.right()) << place;
    EXPECT_GT(ink.height(), rect.height() / 2) << place;
    int white = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
      for (int x = ink.left(); x <= ink.right(); ++x) white += qGray(after.pixel(x, y)) > 240;
    }
    EXPECT_GT(white, 20) << place;
  }
  EXPECT_TRUE(errors.empty());
}

// The older grid, which no command calls: pictures below the table, the slider back at its start.
TEST_F(Print_Test, TheOlderGridPrintsThePlacedLanes) {
  Set_Print_Service(nullptr);
  Load_Shown();
  Open();
  Take_Ten_Times();
  Results().Y_Pos_After_Results(6000);
  Set_Print_Job_Title("older grid");
  window->Print_Series();
  EXPECT_EQ(window->Slider_value(), window->Slider_min());
  Printer_End();
  auto* preview = dynamic_cast<Form_LCS_preview*>(Loaded_Window(Form_LCS_preview::Form_Name));
  ASSERT_NE(preview, nullptr);
  const QImage page = preview->Picture();
  // Three rows of five columns at most (more than eight lanes): the first row's cells and the
  // second row's are drawn, nothing above the table's end.
  const int left = static_cast<int>(g_Print_Left / 7.5);
  EXPECT_FALSE(Blank(page, QRect(left + 4, static_cast<int>(6000 / 7.5) + 10, 150, 40)));
  EXPECT_TRUE(Blank(page, QRect(left + 4, static_cast<int>(2500 / 7.5), 150, 40)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Print_Test, TestPositionPutsTheResultsWindowBesideTheMainWindow) {
  Load_Shown();
  Open();
  Frm_results& results = Results();
  results.move(0, 40);
  Item("item_test_position");
  EXPECT_EQ(results.x(), static_cast<int>(Right_Edge(*window)));
  EXPECT_EQ(results.y(), 40);
}

TEST(Print_Grid_Test, TheFivePlacedLanesOnAnA4Page) {
  const Print_Grid grid = Fit_Print_Grid(10714, 9292, 1.25, 5);
  EXPECT_EQ(grid.columns, 4);
  EXPECT_EQ(grid.across, 3);
  EXPECT_EQ(grid.down, 2);
  EXPECT_EQ(grid.width, 2678);
  EXPECT_EQ(grid.height, 3348);
  // Three columns give 2 x 2.
  EXPECT_EQ(Num_Prints(10714, 3571), 2);
  EXPECT_EQ(Num_Prints(9292, 4464), 2);
  // Sixteen lanes and one row's room: the search goes past ten columns until all fit.
  const Print_Grid many = Fit_Print_Grid(10714, 1500, 0.8, 16);
  EXPECT_GT(many.columns, 10);
  EXPECT_GE(many.across * many.down, 16);
  // No placed lane: the first candidate, which prints nothing.
  EXPECT_EQ(Fit_Print_Grid(10714, 9292, 1.25, 0).columns, 3);
}

}  // namespace
}  // namespace zv
