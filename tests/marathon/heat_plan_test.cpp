// The heat plan file and the grid bound to it: a plan made and typed into comes back in a new
// window, holds the plan's node tree, keeps the heats the grid does not show and any character.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "marathon/heat_plan.h"
#include "marathon/start_time.h"
#include "platform/encoding.h"
#include "tests/marathon/marathon_env.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

class HeatPlan : public Marathon_Test {};

TEST_F(HeatPlan, TypedRowsComeBackInANewWindowAndTheFileHoldsThePlanTree) {
  Form_Zevarine_marathon* form = &Registration_With_New_Plan();
  Type(form->Heat_Box(1), "H1");
  Leave(form->Heat_Box(1));
  Type(form->Name_Box(1), QString::fromUtf8("Herrar ő"));
  Leave(form->Name_Box(1));
  Type(form->Start_Box(1), "9:05");
  Leave(form->Start_Box(1));
  Type(form->Competitor_Box(1), "150");
  Leave(form->Competitor_Box(1));
  Type(form->Heat_Box(30), "H30");
  Leave(form->Heat_Box(30));
  Type(form->Name_Box(30), "Damer");
  Leave(form->Name_Box(30));
  EXPECT_EQ(form->Start_Box(1)->text(), "09:05:00");

  g_Ending = true;
  Unload_Window(form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  g_Ending = false;
  // Heats 31 to 60 seeded in the file outside the grid.
  {
    Heat_Plan plan;
    ASSERT_EQ(plan.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
    plan.Set_Value(45, "heat_name", "Veteraner");
    plan.Set_Value(60, "heat_highcompetitor", "9999");
    ASSERT_EQ(plan.Save(g_Marathon_XML_File), 0);
  }

  form = &Registration();
  EXPECT_EQ(form->Heat_Box(1)->text(), "H1");
  EXPECT_EQ(form->Name_Box(1)->text(), QString::fromUtf8("Herrar ő"));
  EXPECT_EQ(form->Start_Box(1)->text(), "09:05:00");
  EXPECT_EQ(form->Competitor_Box(1)->text(), "150");
  EXPECT_EQ(form->Heat_Box(30)->text(), "H30");
  EXPECT_EQ(form->Name_Box(30)->text(), "Damer");
  Type(form->Name_Box(2), "K2");
  Leave(form->Name_Box(2));

  const std::string bytes = Read_File(g_Marathon_XML_File);
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u);
  // Outside Latin-1: a character reference in the Latin-1 file.
  EXPECT_NE(bytes.find("Herrar &#337;"), std::string::npos);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(Latin1_To_Utf8(bytes).c_str(),
                              (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments |
                                  pugi::parse_ws_pcdata));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "Zevarine_marathon_file");
  std::vector<std::string> top;
  for (pugi::xml_node n : root.children()) {
    if (n.type() == pugi::node_element) top.push_back(n.name());
    if (n.type() == pugi::node_comment) top.push_back("#comment");
  }
  ASSERT_EQ(top.size(), 64u);
  EXPECT_EQ(top[0], "#comment");
  EXPECT_EQ(top[1], "event_name");
  EXPECT_EQ(top[2], "event_date");
  EXPECT_EQ(top[3], "event_day");
  int id = 0;
  for (pugi::xml_node heat : root.children("heat")) {
    EXPECT_EQ(heat.attribute("id").as_int(), ++id);
    std::vector<std::string> children;
    for (pugi::xml_node c : heat.children()) {
      children.push_back(c.type() == pugi::node_element ? c.name() : c.value());
    }
    EXPECT_EQ(children, (std::vector<std::string>{"heat_num", "\r\n", "heat_name", "\r\n",
                                                  "heat_highcompetitor", "\r\n", "heat_start",
                                                  "\r\n"}));
  }
  EXPECT_EQ(id, 60);
  Heat_Plan saved;
  ASSERT_EQ(saved.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
  EXPECT_EQ(saved.Value(1, "heat_name"), "Herrar ő");
  EXPECT_EQ(saved.Value(1, "heat_start"), "09:05:00");
  EXPECT_EQ(saved.Value(1, "heat_highcompetitor"), "150");
  EXPECT_EQ(saved.Value(2, "heat_name"), "K2");
  EXPECT_EQ(saved.Value(45, "heat_name"), "Veteraner");
  EXPECT_EQ(saved.Value(60, "heat_highcompetitor"), "9999");
}

TEST_F(HeatPlan, APlanLackingHeatsIsCompletedAndADamagedOneKeptAsItIs) {
  Write_Bytes(g_Marathon_XML_File,
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Zevarine_marathon_file>"
              "<event_name>Race</event_name><heat id=\"2\"><heat_name>B</heat_name></heat>"
              "</Zevarine_marathon_file>");
  Heat_Plan plan;
  ASSERT_EQ(plan.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
  EXPECT_EQ(plan.Value(2, "heat_name"), "B");
  EXPECT_TRUE(plan.Set_Value(2, "heat_start", "10:00:00"));
  EXPECT_TRUE(plan.Set_Value(59, "heat_num", "X"));

  const std::string damaged = "<Zevarine_marathon_file><heat id=\"1\">";
  Write_Bytes(g_Marathon_XML_File, damaged);
  dialogs.Expect_Message(g_Marathon_XML_File + " is not a valid marathon plan, it is kept as it is");
  Form_Zevarine_marathon& form = Registration();
  EXPECT_FALSE(form.Plan_Present());
  const int beeps = g_Beep_Count;
  Type(form.Heat_Box(1), "7");
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_EQ(form.Heat_Box(1)->text(), "");
  dialogs.Expect_Message("No Marathon file! (smf)");
  Type(form.Name_Box(1), "x");
  Leave(form.Name_Box(1));
  EXPECT_EQ(Read_File(g_Marathon_XML_File), damaged);
}

TEST_F(HeatPlan, FindHeatFromCompetitor) {
  Heat_Plan plan;
  plan.Create_Zevarine_Marathon_File("now");
  plan.Set_Value(1, "heat_highcompetitor", "100");
  plan.Set_Value(2, "heat_highcompetitor", "200");
  struct Case {
    const char* competitor;
    int16_t heat;
  };
  for (const Case& c : {Case{"150", 2}, Case{"200", 2}, Case{"250", 0}, Case{"100", 1},
                        Case{" 99 ", 1}, Case{"", 1}}) {
    EXPECT_EQ(plan.Find_Heat_from_Competitor(c.competitor), c.heat) << c.competitor;
  }
  plan.Set_Value(1, "heat_highcompetitor", "150");
  EXPECT_EQ(plan.Find_Heat_from_Competitor("99"), 1);
  for (int heat = 1; heat <= 60; ++heat) plan.Set_Value(heat, "heat_highcompetitor", "10");
  EXPECT_EQ(plan.Find_Heat_from_Competitor("11"), 61);
}

TEST(StartTime, OneRuleReadsAStart) {
  struct Case {
    const char* text;
    const char* normalized;
  };
  for (const Case& c : {Case{"14:30", "14:30:00"}, Case{" 9:05:07 ", "09:05:07"},
                        Case{"23:59:59", "23:59:59"}, Case{"25:99", ""}, Case{"", ""},
                        Case{"12:5", ""}, Case{"12:30:", ""}, Case{"abc", ""},
                        Case{"2:30 PM", ""}}) {
    EXPECT_EQ(Normalize_Time(c.text), c.normalized) << c.text;
  }
  EXPECT_EQ(Read_Start_Time("14:30:00"), 52200);
}

}  // namespace
}  // namespace zv::test
