// The older result writers: the comma-separated ".lif" file and the heat result document, byte
// for byte, written by the results window into the export folder and announced there.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/system_info.h"
#include "results/older_result_writers.h"
#include "tests/results/results_env.h"
#include "tests/support/error_reports.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Column = Results_rows::Column;

// The same three rows feed the two text functions directly and, through Load_With_Rows, the
// results window. The leading blank and decimal comma in " 1:01,44" show which writer rewrites a
// time and which keeps it, and the DSQ row's empty delta shows what is left out when there is no
// difference to give.
const std::vector<Result_Row> Rows = {
    {"1", "3", " 1:01,44", "+0,00"},
    {"2", "5", " 1:02,08", "+0,64"},
    {"3", "2", "DSQ", ""},
};

TEST(Older_Writers, LifLinesAsTheFormatWantsThem) {
  // The blank is trimmed and the decimal comma becomes a point, since a comma would split the
  // field: " 1:01,44" gives "1:01.44". The delta stands two fields after the time; with an empty
  // delta the line ends after a single comma, as in "DSQ,".
  EXPECT_EQ(Result_Lif_Text("H7", Rows),
            ",,H7\r\n"
            "1,,3,,,,1:01.44,,+0.00\r\n"
            "2,,5,,,,1:02.08,,+0.64\r\n"
            "3,,2,,,,DSQ,\r\n");
  // A comma or a line break in a text never adds a field or a line; rows end at the first
  // without a place.
  EXPECT_EQ(Result_Lif_Text("A,1\r\nB", {{"1", "4,5", "  DNS", ""}, {"", "6", "x", "y"}}),
            ",,A.1  B\r\n1,,4.5,,,,DNS,\r\n");
}

TEST(Older_Writers, HeatResultDocumentByteForByte) {
  Heat_Result_Facts facts;
  facts.event_name = "Regatta \u00E5 \u20AC <1> & \"2\"";
  facts.heat = "H7";
  facts.capture_time = 36330250;
  facts.computer_name = "FINISH-PC";
  facts.rows = Rows;
  const std::string bytes = Heat_Result_Xml_Bytes(facts);
  EXPECT_EQ(
      bytes,
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
      "<!--XML file containing Zevarine course race results - " +
          std::string(Zevarine_Web_Address) +
          "-->\r\n"
          "<heat_result Event=\"Regatta \xE5 &#8364; &lt;1&gt; &amp; &quot;2&quot;\" "
          "heatID=\"H7\" CaptureTime=\"36330250\" ComputerName=\"FINISH-PC\">\r\n\t"
          "\r\n\t<result pos=\"1\" lane=\"3\" elapsed_time=\" 1:01,44\" delta_time=\"+0,00\"/>"
          "\r\n\t<result pos=\"2\" lane=\"5\" elapsed_time=\" 1:02,08\" delta_time=\"+0,64\"/>"
          "\r\n\t<result pos=\"3\" lane=\"2\" elapsed_time=\"DSQ\"/>"
          "\r\n</heat_result>\r\n");

  // An outside parser reads it back: the comment before the root, the texts as they were.
  pugi::xml_document document;
  // parse_full keeps the declaration and the comment, which the default flags drop, so the sibling
  // steps below depend on it. Reading as Latin-1 turns the texts into UTF-8, the form
  // facts.event_name has.
  ASSERT_TRUE(
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_full, pugi::encoding_latin1));
  pugi::xml_node comment = document.first_child().next_sibling();
  EXPECT_EQ(comment.type(), pugi::node_comment);
  EXPECT_EQ(comment.next_sibling().name(), std::string("heat_result"));
  pugi::xml_node root = document.child("heat_result");
  EXPECT_EQ(root.attribute("Event").value(), facts.event_name);
  std::vector<std::string> times;
  for (pugi::xml_node result : root.children("result")) {
    times.push_back(result.attribute("elapsed_time").value());
  }
  EXPECT_EQ(times, (std::vector<std::string>{" 1:01,44", " 1:02,08", "DSQ"}));
  // An empty delta leaves the attribute out altogether; it is not written as an empty one.
  EXPECT_TRUE(root.find_child_by_attribute("result", "pos", "3").attribute("delta_time").empty());

  // Control characters XML cannot hold become blanks; line breaks survive as references.
  facts.event_name = std::string("a\x01z\r\nb");
  facts.rows.clear();
  const std::string plain = Heat_Result_Xml_Bytes(facts);
  EXPECT_NE(plain.find("Event=\"a z&#13;&#10;b\""), std::string::npos) << plain;
  ASSERT_TRUE(
      document.load_buffer(plain.data(), plain.size(), pugi::parse_full, pugi::encoding_latin1));
  // A parser turns a bare line break inside an attribute into a blank, so CR LF comes back only
  // because it was written as &#13;&#10;.
  EXPECT_EQ(document.child("heat_result").attribute("Event").value(), std::string("a z\r\nb"));
}

// The constructor makes the export folder and writes it to the settings before a test loads the
// window. The tests fill the cells directly and not by ranking a recording, so one is opened only
// where the export needs its facts.
class Older_Writers_Window : public ::testing::Test {
 protected:
  Older_Writers_Window() {
    out_ = env_.folder.path() / "out";
    fs::create_directory(out_);
    Write_Ini("Canoe", "export_folder", out_.string(), g_Ini_File);
  }

  // Loads the window anew and fills it through its Results_rows base, one cell per column, then
  // sets the heat. A reference from an earlier load should not be used after this call; take the
  // returned one or env_.window.
  Frm_results& Load_With_Rows(const std::string& heat) {
    Frm_results& w = env_.Load();
    Results_rows& rows = w;
    for (size_t r = 0; r < Rows.size(); ++r) {
      const int row = static_cast<int>(r);
      rows.Set_cell(row, Column::Rank, Rows[r].place);
      rows.Set_cell(row, Column::Lane, Rows[r].lane);
      rows.Set_cell(row, Column::Time, Rows[r].time);
      rows.Set_cell(row, Column::Delta, Rows[r].delta);
    }
    rows.Set_heat(heat);
    return w;
  }

  // Gives the text only while the message frame is shown, so a text left in a hidden frame counts
  // as no message. isVisibleTo asks about the frame relative to the window, which works even when
  // the window itself is not on screen.
  std::string Message() const {
    if (!env_.Control("Frm_export_mess")->isVisibleTo(env_.window)) return {};
    return env_.Control<QPlainTextEdit>("Text_export_mess")->toPlainText().toStdString();
  }

  // Walks the whole test folder and not just "out", so a file written beside the export folder
  // would show up too. The names are sorted because directory iteration has no fixed order.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(env_.folder.path())) {
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), env_.folder.path()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  test::Results_Env env_;
  fs::path out_;
};

TEST_F(Older_Writers_Window, LifFileInTheExportFolderWhateverTheHeatId) {
  Frm_results& w = Load_With_Rows("../x");
  env_.Open_Recording("Heat4_1.qv3");
  w.Export_LIF_file();
  // In the name ".." becomes one underscore and "/" another, so "../x" gives "__x". The first line
  // of the file still holds the heat as it was typed. The recording's own name plays no part here.
  const fs::path file = out_ / "ZQ_Result_Heat__x.lif";
  EXPECT_EQ(test::Read_Bytes(file),
            ",,../x\r\n1,,3,,,,1:01.44,,+0.00\r\n2,,5,,,,1:02.08,,+0.64\r\n3,,2,,,,DSQ,\r\n");
  EXPECT_EQ(Message(), "Exported results to file:\n" + file.string());
  // The program's event name follows the recording exported.
  EXPECT_EQ(g_Event_Name, "Test regatta");
  EXPECT_EQ(Files(), (std::vector<std::string>{"Heat4_1.qv3", "Zevarine_HDMI.ini",
                                               "out/ZQ_Result_Heat__x.lif"}));

  // The heat in Windows-1252.
  Load_With_Rows("\u00C5").Export_LIF_file();
  // Two commas, the one byte C5 and CR LF make five bytes; in UTF-8 the letter would take two. The
  // file name keeps the letter in UTF-8.
  EXPECT_EQ(test::Read_Bytes(out_ / "ZQ_Result_Heat\u00C5.lif").substr(0, 5), ",,\xC5\r\n");
}

TEST_F(Older_Writers_Window, LifRefusalsWriteNothing) {
  Frm_results& w = env_.Load();
  env_.dialogs.Expect_Message("Nothing to export!");
  w.Export_LIF_file();
  env_.dialogs.Verify();
  Load_With_Rows("H1");
  test::Write_Bytes(out_ / "ZQ_Result_HeatH1.lif", "kept");
  fs::permissions(out_ / "ZQ_Result_HeatH1.lif", fs::perms::owner_read);
  env_.dialogs.Expect_Message("A write-protected file already exists!");
  // Load_With_Rows has loaded the window again, so the calls from here on go through env_.window
  // and not through w.
  env_.window->Export_LIF_file();
  env_.dialogs.Verify();
  EXPECT_EQ(test::Read_Bytes(out_ / "ZQ_Result_HeatH1.lif"), "kept");
  // With the write permission back, the missing folder is the only thing left to refuse the next
  // export.
  fs::permissions(out_ / "ZQ_Result_HeatH1.lif", fs::perms::owner_all);
  g_Export_Folder = (out_ / "missing").string();
  env_.dialogs.Expect_Message("Can't find export folder!");
  env_.window->Export_LIF_file();
  env_.dialogs.Verify();
  EXPECT_EQ(Message(), "");
}

TEST_F(Older_Writers_Window, HeatResultDocumentNamedByTheRecordingsHeatNumber) {
  Frm_results& w = Load_With_Rows("Final A");
  env_.Open_Recording("Heat4_1.qv3");
  w.Export_XML_file();
  // The number comes from the recording's name, the part between "Heat" and "_", while the heat
  // "Final A" appears only inside the document.
  const fs::path file = out_ / "ZQ_Result_Heat4.xml";
  Heat_Result_Facts facts;
  facts.event_name = "Test regatta";
  facts.heat = "Final A";
  facts.capture_time = g_Video_File->Capture_mill_time();
  facts.computer_name = Get_Computer_Name();
  facts.rows = Rows;
  // The layout is pinned byte for byte in HeatResultDocumentByteForByte, so building the
  // expectation with the same function checks here which facts the window gathers.
  EXPECT_EQ(test::Read_Bytes(file), Heat_Result_Xml_Bytes(facts));
  EXPECT_EQ(Message(), "Exported results to file:\n" + file.string());

  // A save that fails says why and is never announced.
  env_.Control<QWidget>("Frm_export_mess")->setVisible(false);
  test::Trapped_Reports reports;
  g_Export_Folder = (out_ / "missing").string();
  env_.dialogs.Expect_Message_Containing("Can't find the folder " + g_Export_Folder + "!");
  w.Export_XML_file();
  env_.dialogs.Verify();
  EXPECT_TRUE(reports.reports.empty());
  EXPECT_EQ(Message(), "");
}

TEST_F(Older_Writers_Window, IndexAndHeatLetter) {
  Frm_results& w = env_.Load();
  w.Set_Index(7);
  w.Set_Heat_Letter("B");
  EXPECT_EQ(w.m_Index(), 7);
  EXPECT_EQ(w.m_Result_Heat_Letter(), "B");
}

}  // namespace
}  // namespace zv
