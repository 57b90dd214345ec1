// Every element of a recording's header damaged in turn (a number: not a number, empty,
// negative, huge, missing; a text: empty, missing; a numbered family such as the lane marks'
// places: every member at once), and lanes beyond a heat's: the recording is either refused at
// opening with one message naming the value, or it opens and the operator's whole road runs on
// it without an error report and without a message: stepping, a time by lane key and by the lane
// popup, disqualified and did not start, a click on a lane mark, "Display sample data", both
// exports, the three prints, File properties, closing it and opening it again with the results it
// was given.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "platform/print.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/line_print_job.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

struct Damage {
  const char* kind;
  const char* text;  // nullptr: the element is removed
};

const Damage Damages[] = {
    {"not a number", "x7"}, {"empty", ""},        {"negative", "-40"},
    {"huge", "2147483647"}, {"missing", nullptr},
};

// One value of the header: an element that holds a text of its own, or a numbered family of
// them (lane_x_0 to lane_x_15 as "lane_x_#"), damaged in every member at once; whether the
// header holds it as a number.
struct Value {
  std::string name;
  bool number = false;
};

std::string Family_Of(const std::string& name) {
  const size_t digits = name.find_last_not_of("0123456789") + 1;
  return digits < name.size() ? name.substr(0, digits) + "#" : name;
}

std::regex Element_Pattern(const std::string& family) {
  std::string name = family;
  if (name.back() == '#') name = name.substr(0, name.size() - 1) + "[0-9]+";
  return std::regex("<(" + name + ")>([^<]*)</" + name + ">");
}

std::vector<Value> Values_Of(const std::string& xml) {
  static const std::regex element(R"(<([A-Za-z_][A-Za-z0-9_\-]*)>([^<]*)</\1>)");
  static const std::regex number("-?[0-9]+");
  std::vector<Value> values;
  std::set<std::string> seen;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element);
       it != std::sregex_iterator(); ++it) {
    const std::string family = Family_Of((*it)[1]);
    if (seen.insert(family).second) {
      values.push_back({family, std::regex_match((*it)[2].str(), number)});
    }
  }
  return values;
}

// The header with the value given the damage: the first element of its name, or every member
// of a family.
std::string Damaged(const std::string& xml, const std::string& value, const Damage& damage) {
  const std::regex element = Element_Pattern(value);
  const bool family = value.back() == '#';
  std::string out;
  std::smatch found;
  std::string rest = xml;
  bool any = false;
  while (std::regex_search(rest, found, element)) {
    any = true;
    out += found.prefix().str();
    if (damage.text) out += "<" + found[1].str() + ">" + damage.text + "</" + found[1].str() + ">";
    rest = found.suffix().str();
    if (!family) break;
  }
  if (!any) ADD_FAILURE() << value;
  return out + rest;
}

// A printer that keeps the documents' names and draws nothing: the prints run their whole way
// without a page to rasterize.
class Name_Printer final : public One_Test_Printer {
 public:
  struct Job final : public Line_Print_Job {
    void Print_Line(const std::string&) override {}
    void End_Doc() override {}
  };
  std::unique_ptr<Print_Job> Start_Job(const std::string& document_name) override {
    documents.push_back(document_name);
    return std::make_unique<Job>();
  }
  std::vector<std::string> documents;
};

class Header_Values : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    previous_printer_ = Set_Print_Service(&printer_);
    clock_.Set_Auto_Advance(1);
    g_Print_Target = Print_Target::None;
    g_Print_Preview = false;
    exports_ = folder_.path() / "exports";
    fs::create_directory(exports_);
    Write_Ini("Canoe", "export_folder", exports_.string(), g_Ini_File);
  }
  void TearDown() override {
    g_Popup_Lane = -1;
    Shell_Test::TearDown();
    Abort_Print_Job();
    Set_Print_Service(previous_printer_);
    Reset_Kernels_Binding();
  }

  // A heat of five lanes locked for clicks, on pictures large enough to hold their marks.
  static Recording_Builder Base(const std::string& marathon_mode = "n") {
    Recording_Plan plan;
    plan.width = 320;
    plan.height = 240;
    plan.frames = 6;
    plan.header.num_lanes = "5";
    plan.header.marathon_mode = marathon_mode;
    Recording_Builder rec = Make_Recording(plan);
    rec.xml = std::regex_replace(rec.xml, std::regex("<b_lanes_locked>False</b_lanes_locked>"),
                                 "<b_lanes_locked>True</b_lanes_locked>");
    rec.xml =
        std::regex_replace(rec.xml, std::regex("<heat_ID></heat_ID>"), "<heat_ID>7</heat_ID>");
    return rec;
  }

  QWidget* Slider() const { return window->findChild<QWidget*>("Slider_play"); }
  Frm_results& Results() const { return Form<Frm_results>(); }

  const Cls_lane* Mark_Of(int lane) const {
    for (const Cls_lane& mark : g_Lanes) {
      if (mark.Lane_number() == lane) return &mark;
    }
    return nullptr;
  }
  void Click_Mark(const Cls_lane& mark, Qt::MouseButton button) {
    auto* picture = window->findChild<QWidget*>("Picture_large");
    const QPoint at(static_cast<int>(mark.X() * m_Display_Scale * m_Current_X_stretch),
                    static_cast<int>(mark.Y() * m_Display_Scale));
    QTest::mouseClick(picture, button, Qt::NoModifier, picture->contentsRect().topLeft() + at);
  }

  // Lane and time of each result row the results window shows.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < 6; ++row) {
      rows.push_back(Results().Cell(row, Results_rows::Column::Lane) + " " +
                     Results().Cell(row, Results_rows::Column::Time));
    }
    return rows;
  }

  // The operator's road on the open recording; popups: whether a right click on a lane mark
  // opens the lane popup (the marks are locked).
  void Walk(const std::string& path, bool popups) {
    Slider()->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(Slider(), Qt::Key_Right);
    QTest::keyClick(Slider(), Qt::Key_1);
    QTest::keyClick(Slider(), Qt::Key_Right);
    const std::pair<int, const char*> popup_items[] = {
        {2, "item_set_time"}, {3, "item_set_disq"}, {4, "item_set_did_not_start"}};
    for (const auto& [lane, item] : popup_items) {
      g_Popup_Lane = -1;
      const Cls_lane* mark = Mark_Of(lane);
      if (!mark) continue;
      Click_Mark(*mark, Qt::RightButton);
      EXPECT_EQ(g_Popup_Lane == lane, popups) << lane;
      if (g_Popup_Lane != lane) continue;
      window->findChild<QAction*>(item)->trigger();
      if (auto* menu = window->findChild<QMenu*>("menu_Result")) menu->hide();
    }
    if (const Cls_lane* mark = Mark_Of(1)) Click_Mark(*mark, Qt::LeftButton);

    window->Menu_Click("item_display_sample_data");
    QTest::keyClick(Slider(), Qt::Key_Left);
    window->Menu_Click("item_display_sample_data");

    Frm_results& results = Results();
    for (const char* format : {"Opt_exp_format_1", "Opt_exp_format_2"}) {
      results.findChild<QRadioButton*>(format)->click();
      results.findChild<QPushButton*>("Cmd_export")->click();
    }
    results.findChild<QRadioButton*>("Opt_printer_1")->click();
    printer_.documents.clear();
    for (const char* item : {"item_print", "item_print_results", "item_print_series"}) {
      results.findChild<QAction*>(item)->trigger();
    }
    EXPECT_EQ(printer_.documents.size(), 3u);
    window->Menu_Click("item_file_properties");
    if (QWidget* properties = Loaded_Window("Form_properties")) {
      EXPECT_TRUE(properties->isVisible());
      QTest::mouseClick(properties->findChild<QPushButton*>("Command_OK"), Qt::LeftButton);
    } else {
      ADD_FAILURE() << "no properties";
    }

    // Both exports written.
    int exported = 0;
    for (const auto& entry : fs::directory_iterator(exports_)) {
      const std::string suffix = entry.path().extension().string();
      if (suffix == ".csv") csv_ = Read_Bytes(entry.path());
      exported += suffix == ".csv" || suffix == ".xml";
    }
    EXPECT_EQ(exported, 2);

    const std::vector<std::string> rows = Rows();
    if (popups) {
      for (const char* row : {"3 DSQ", "4 DNS"}) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;
      }
    }
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& row) {
      return row.rfind("1 ", 0) == 0;
    })) << "the lane key took no time";
    window->Menu_Click("item_close");
    window->Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(Rows(), rows);
    window->Menu_Click("item_close");
  }

  // The fields of the first line of the CSV export.
  std::vector<std::string> Csv_Heading() const {
    std::vector<std::string> fields;
    const std::string line = csv_.substr(0, csv_.find("\r\n"));
    size_t start = 0;
    for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1) {
      fields.push_back(line.substr(start, end - start));
    }
    fields.push_back(line.substr(start));
    return fields;
  }

  fs::path exports_;
  std::string csv_;
  Name_Printer printer_;
  Print_Service* previous_printer_ = nullptr;
  // The waits of the prints pass at once.
  Fake_Clock clock_;
};

// Values only shown, exported or stamped by the program: a recording is timed whatever they hold.
const std::set<std::string> Must_Open = {"update_program",
                                         "creation_date",
                                         "update_date",
                                         "last_capture_time",
                                         "num_segments",
                                         "RGB_compressed_max_size",
                                         "RGB_compressed_min_size",
                                         "RGB_fps",
                                         "RGB_JPEG_Quality",
                                         "RGB_JPEG_Quality_num_reduced",
                                         "file_comment#",
                                         "event_name",
                                         "b_lanes_locked",
                                         "start_local_mill",
                                         "heat_comment",
                                         "comp_name",
                                         "RGB_max_seen_size",
                                         "RGB_comp_threshold"};

// The table is walked in four quarters, each its own test, so that they can run side by side.
constexpr int Quarters = 4;
class Header_Values_Table : public Header_Values, public ::testing::WithParamInterface<int> {};

TEST_P(Header_Values_Table, EachElementDamagedIsRefusedByNameOrWalksTheWholeRoad) {
  Load_Shown();
  dialogs.Answer_Every_Prompt();
  const Recording_Builder base = Base();
  const std::vector<Value> values = Values_Of(base.xml);
  ASSERT_GT(values.size(), 70u);
  struct Case {
    std::string value;
    Damage damage;
  };
  std::vector<Case> cases;
  for (const auto& [name, number] : values) {
    for (const Damage& damage : Damages) {
      // A text is damaged by taking it away; a number also by any other text.
      if (number || !damage.text || !*damage.text) cases.push_back({name, damage});
    }
  }
  // Numbers that read well but hold more lanes than a heat has.
  cases.push_back({"num_lanes", {"40 lanes", "40"}});
  cases.push_back({"start_lane", {"lane 20", "20"}});
  const std::set<std::string> must_refuse = {"num_lanes 40 lanes", "start_lane lane 20"};

  const std::string path = folder_ / "Heat7_1.qv3";
  int opened = 0;
  for (size_t i = static_cast<size_t>(GetParam()); i < cases.size(); i += Quarters) {
    const auto& [name, damage] = cases[i];
    SCOPED_TRACE(name + " " + damage.kind);
    Recording_Builder rec = base;
    rec.xml = Damaged(base.xml, name, damage);
    rec.Write(path);
    const std::string bytes = Read_Bytes(path);
    dialogs.Reset();
    errors.clear();
    fs::remove_all(exports_);
    fs::create_directory(exports_);
    csv_.clear();
    window->Handle_Open_File(path);
    if (Must_Open.count(name)) {
      EXPECT_TRUE(g_Video_File->File_open());
    }
    if (must_refuse.count(name + " " + damage.kind)) {
      EXPECT_FALSE(g_Video_File->File_open());
    }
    if (!g_Video_File->File_open()) {
      // Refused: one message, naming the file and the value, the file as it was.
      ASSERT_EQ(dialogs.Messages().size(), 1u);
      const std::string said = dialogs.Messages()[0];
      EXPECT_EQ(said.rfind(path + "\r\n", 0), 0u) << said;
      EXPECT_TRUE(
          said.find(name.substr(0, name.find('#'))) != std::string::npos ||
          (name == "is-Zevarine" && said.find("Not a valid zevarine file!") != std::string::npos))
          << said;
      EXPECT_EQ(Read_Bytes(path), bytes);
    } else {
      ++opened;
      // Marks whose lock cannot be read are unlocked.
      Walk(path, name != "b_lanes_locked");
      EXPECT_TRUE(dialogs.Prompts().empty()) << dialogs.Prompts()[0].text;
      // What cannot be read is written empty.
      const std::vector<std::string> heading = Csv_Heading();
      ASSERT_EQ(heading.size(), 6u) << csv_;
      const std::string kind = damage.kind;
      const bool unreadable = kind == "not a number" || kind == "empty" || kind == "missing";
      if (name == "start_local_mill" && unreadable) {
        EXPECT_EQ(heading[3], "");
      }
      // A missing creation date is the empty date, with its year's "20" put in front.
      if (name == "creation_date" && kind == "missing") {
        EXPECT_EQ(heading[2], "20");
      }
    }
    for (const Error_Report& e : errors) {
      ADD_FAILURE() << "error report " << e.number << " " << e.description << " (" << e.procedure
                    << ")";
    }
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Quarter, Header_Values_Table, ::testing::Range(0, Quarters));

// A marathon recording keeps its lanes' results as a heat does, and a lane key stores into them:
// one whose heat lacks a lane's record is refused at opening as a heat is, naming it.
TEST_F(Header_Values, AMarathonHeatWithoutALaneRecordIsRefusedByName) {
  Load_Shown();
  Recording_Builder rec = Base("y");
  rec.xml =
      std::regex_replace(rec.xml, std::regex("<lane_record id=\"3\">[\\s\\S]*?</lane_record>"), "");
  const std::string path = folder_ / "marathon.qv3";
  rec.Write(path);
  const std::string bytes = Read_Bytes(path);
  dialogs.Expect_Message(path + "\r\nThe time of lane 3 (heat_time_mill) is missing!");
  window->Handle_Open_File(path);
  dialogs.Verify();
  EXPECT_FALSE(g_Video_File->File_open());
  EXPECT_FALSE(g_Marathon_File);
  EXPECT_EQ(Read_Bytes(path), bytes);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
