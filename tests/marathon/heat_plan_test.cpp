// The heat plan file and the grid bound to it: a plan made and typed into comes back in a new
// window, holds the plan's node tree, keeps the heats the grid does not show and any character.
#include "marathon/heat_plan.h"

#include <gtest/gtest.h>

#include <QAction>
#include <pugixml.hpp>

#include "marathon/start_time.h"
#include "platform/dynlib.h"
#include "platform/encoding.h"
#include "tests/marathon/marathon_env.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

// Adds nothing to Marathon_Test; it only gives these tests a suite name of their own.
class HeatPlan : public Marathon_Test {};

// Goes round the whole way: typing in one window, a change made to the file behind the grid, a
// second window, and then the file read as raw bytes, as an XML tree and through Heat_Plan. The
// file is read while the second window is still open, so leaving a box must be enough to save it.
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
  // Checked before the window closes: the box itself must show the full time once it is left, not
  // only the file.
  EXPECT_EQ(form->Start_Box(1)->text(), "09:05:00");

  g_Ending = true;
  Unload_Window(form);
  // Carries out pending deferred deletes at once, as no event loop is running here to do it, so
  // that an old window does not linger when the next one is opened.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  g_Ending = false;
  // Heats 31 to 60 seeded in the file outside the grid.
  {
    Heat_Plan plan;
    ASSERT_EQ(plan.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
    // Heats 45 and 60 are read again at the end, after the second window has saved K2. A save that
    // wrote only the rows of the grid would lose them.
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
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the file begins with this declaration.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u);
  // Outside Latin-1: a character reference in the Latin-1 file.
  EXPECT_NE(bytes.find("Herrar &#337;"), std::string::npos);
  pugi::xml_document doc;
  // load_string takes UTF-8, so the Latin-1 bytes are converted first. Without parse_eol each
  // "\r\n" stays as two characters, and parse_ws_pcdata keeps text nodes of white space alone,
  // which pugixml otherwise drops; the check of each heat's children below needs both.
  ASSERT_TRUE(doc.load_string(
      Latin1_To_Utf8(bytes).c_str(),
      (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_comments | pugi::parse_ws_pcdata));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "Zevarine_marathon_file");
  std::vector<std::string> top;
  for (pugi::xml_node n : root.children()) {
    if (n.type() == pugi::node_element) top.push_back(n.name());
    if (n.type() == pugi::node_comment) top.push_back("#comment");
  }
  // One comment, three event elements and 60 heats. Line breaks between them are text nodes, which
  // the loop above leaves out.
  ASSERT_EQ(top.size(), 64u);
  EXPECT_EQ(top[0], "#comment");
  EXPECT_EQ(top[1], "event_name");
  EXPECT_EQ(top[2], "event_date");
  EXPECT_EQ(top[3], "event_day");
  int id = 0;
  for (pugi::xml_node heat : root.children("heat")) {
    // The ids must run 1, 2, 3 in file order. The same counter then shows, after the loop, that
    // there were 60 heats.
    EXPECT_EQ(heat.attribute("id").as_int(), ++id);
    std::vector<std::string> children;
    for (pugi::xml_node c : heat.children()) {
      // An element is listed by its name and a text node by its content, so one list checks the
      // order of the elements and the line break after each.
      children.push_back(c.type() == pugi::node_element ? c.name() : c.value());
    }
    EXPECT_EQ(children,
              (std::vector<std::string>{"heat_num", "\r\n", "heat_name", "\r\n",
                                        "heat_highcompetitor", "\r\n", "heat_start", "\r\n"}));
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

// The first half only changes a plan in memory and never saves it; the second half overwrites the
// file with a damaged plan and opens a window on that.
TEST_F(HeatPlan, APlanLackingHeatsIsCompletedAndADamagedOneKeptAsItIs) {
  Write_Bytes(g_Marathon_XML_File,
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Zevarine_marathon_file>"
              "<event_name>Race</event_name><heat id=\"2\"><heat_name>B</heat_name></heat>"
              "</Zevarine_marathon_file>");
  Heat_Plan plan;
  ASSERT_EQ(plan.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
  EXPECT_EQ(plan.Value(2, "heat_name"), "B");
  // Neither heat 2's heat_start nor heat 59 stands in the file above, yet both must accept a value
  // after loading.
  EXPECT_TRUE(plan.Set_Value(2, "heat_start", "10:00:00"));
  EXPECT_TRUE(plan.Set_Value(59, "heat_num", "X"));

  const std::string damaged = "<Zevarine_marathon_file><heat id=\"1\">";
  Write_Bytes(g_Marathon_XML_File, damaged);
  // Expected before the window is made, because the plan is read, and the message shown, while it
  // opens.
  dialogs.Expect_Message(g_Marathon_XML_File +
                         " is not a valid marathon plan, it is kept as it is");
  Form_Zevarine_marathon& form = Registration();
  EXPECT_FALSE(form.Plan_Present());
  const int beeps = g_Beep_Count;
  // Without a plan a typed heat number is turned away with exactly one beep and the box stays
  // empty. The name box is tested differently: there the message is awaited around typing and
  // leaving.
  Type(form.Heat_Box(1), "7");
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_EQ(form.Heat_Box(1)->text(), "");
  dialogs.Expect_Message("No Marathon file! (smf)");
  Type(form.Name_Box(1), "x");
  Leave(form.Name_Box(1));
  EXPECT_EQ(Read_File(g_Marathon_XML_File), damaged);
}

// A plan of three heats as UTF-8 text: the race, heat 1's name and anything more inside the root.
std::string Plan_Text(const std::string& declaration, const std::string& race,
                      const std::string& name, const std::string& more = {}) {
  // `more` becomes the first content of the root, ahead of event_name. The text is UTF-8 whatever
  // the declaration says, so a caller who declares another encoding converts the result
  // afterwards.
  std::string xml =
      declaration + "<Zevarine_marathon_file>" + more + "<event_name>" + race + "</event_name>";
  for (int n = 1; n <= 3; ++n) {
    xml += "<heat id=\"" + std::to_string(n) + "\"><heat_num>H" + std::to_string(n) +
           "</heat_num><heat_name>" + (n == 1 ? name : std::string()) +
           "</heat_name><heat_highcompetitor/><heat_start/></heat>";
  }
  return xml + "</Zevarine_marathon_file>";
}

std::string Utf16_With_Mark(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  // The little-endian mark, so each 16-bit unit follows with its low byte first: Ω, U+03A9,
  // becomes A9 03. A character beyond U+FFFF would go out as its two surrogates.
  std::string bytes = "\xFF\xFE";
  for (const QChar c : text) {
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return bytes;
}

// The saved file, read on its own: Latin-1 bytes under a declaration that says so.
pugi::xml_document Read_Latin1_Plan(const std::string& bytes) {
  // The encoding is given outright, so the reading does not hang on detection. pugixml hands text
  // out as UTF-8, which lets callers compare it with UTF-8 strings.
  pugi::xml_document doc;
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"", 0), 0u) << bytes;
  EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size(),
                              pugi::parse_default | pugi::parse_comments, pugi::encoding_latin1));
  return doc;
}

// Plans written elsewhere in other encodings come in whole and are written back as ISO-8859-1
// holding the same text; one that cannot be written back without loss, or whose bytes are not
// what it declares, is left on the disk untouched and the grid works without it.
TEST_F(HeatPlan, PlansOfAnyEncodingKeepTheirText) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const std::string race = "V\xC3\xA4ttern runt";      // Vättern runt
  const std::string asa = "\xC3\x85sa \xCE\xA9";       // Åsa Ω
  const std::string euro = "\xE2\x82\xAC \xC3\x85sa";  // € Åsa
  // Not_Writable is a readable plan with a character outside Latin-1 in a name or comment, where
  // XML has no character references to fall back on. The same Ω in a heat's name is Kept_Text,
  // since element text can carry it as &#937;.
  enum class Outcome { Kept_Text, Not_Writable, Damaged };
  struct Case {
    const char* what;
    std::string bytes;
    Outcome outcome;
    std::string name;
    // An element to look up again in the saved file, its text being "x"; null when the case adds
    // none that must survive.
    const char* extra_element;
  };
  // The names differ by what each encoding can hold: Ω is left out of the ISO-8859-1 case, and €
  // has a byte in Windows-1252 but none in ISO-8859-1, so it must be read by the declared table
  // and saved as a reference. Latin-1 bytes under a UTF-8 declaration are damaged because the ä of
  // the race name is the single byte E4 followed by "t", which is no UTF-8 sequence.
  const std::vector<Case> cases{
      {"UTF-8 as declared", Plan_Text(utf8, race, asa), Outcome::Kept_Text, asa, nullptr},
      {"UTF-8 without a declaration", Plan_Text("", race, asa), Outcome::Kept_Text, asa, nullptr},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + Plan_Text(utf8, race, asa),
       Outcome::Kept_Text, asa, nullptr},
      {"ISO-8859-1",
       Utf8_To_Latin1(
           Plan_Text("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", race, "\xC3\x85sa")),
       Outcome::Kept_Text, "\xC3\x85sa", nullptr},
      {"Windows-1252",
       Utf8_To_Cp1252(Plan_Text("<?xml version='1.0' encoding='windows-1252'?>", race, euro)),
       Outcome::Kept_Text, euro, nullptr},
      {"UTF-16 with a byte-order mark",
       Utf16_With_Mark(Plan_Text("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", race, asa)),
       Outcome::Kept_Text, asa, nullptr},
      {"a Latin-1 letter in an element name",
       Plan_Text(utf8, race, asa, "<anteckning_\xC3\xA4>x</anteckning_\xC3\xA4>"),
       Outcome::Kept_Text, asa, "anteckning_\xC3\xA4"},
      {"an element name outside Latin-1",
       Plan_Text(utf8, race, asa, "<\xCE\xA9note>x</\xCE\xA9note>"), Outcome::Not_Writable, "",
       nullptr},
      {"an attribute name outside Latin-1", Plan_Text(utf8, race, asa, "<note \xCE\xA9=\"1\"/>"),
       Outcome::Not_Writable, "", nullptr},
      {"a comment outside Latin-1", Plan_Text(utf8, race, asa, "<!-- \xCE\xA9 -->"),
       Outcome::Not_Writable, "", nullptr},
      {"Latin-1 bytes under a UTF-8 declaration", Utf8_To_Latin1(Plan_Text(utf8, race, "x")),
       Outcome::Damaged, "", nullptr},
      {"an encoding unknown here",
       Plan_Text("<?xml version=\"1.0\" encoding=\"x-unknown\"?>", race, asa), Outcome::Damaged, "",
       nullptr},
  };
  // Without a plan, leaving a box and closing the window each say there is none.
  dialogs.Allow_Message("No Marathon file! (smf)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write_Bytes(g_Marathon_XML_File, c.bytes);
    if (c.outcome == Outcome::Not_Writable) {
      dialogs.Expect_Message(g_Marathon_XML_File +
                             " cannot be written back without loss, it is kept as it is");
    } else if (c.outcome == Outcome::Damaged) {
      dialogs.Expect_Message(g_Marathon_XML_File +
                             " is not a valid marathon plan, it is kept as it is");
    }
    Form_Zevarine_marathon& form = Registration();
    // Verified before any box is touched, so the message must come from opening the window and not
    // from a later step.
    dialogs.Verify();
    if (c.outcome == Outcome::Kept_Text) {
      ASSERT_TRUE(form.Plan_Present());
      EXPECT_EQ(form.findChild<QLineEdit*>("Text_racename")->text().toStdString(), race);
      EXPECT_EQ(form.Name_Box(1)->text().toStdString(), c.name);
      // The edit makes the window write the file in its own encoding. Ö fits in one Latin-1 byte
      // while Ω does not, so both ways of storing a letter are used in one name.
      Type(form.Name_Box(2), QString::fromUtf8("\xC3\x96 \xCE\xA9"));  // Ö Ω
      Leave(form.Name_Box(2));
      const std::string bytes = Read_File(g_Marathon_XML_File);
      const pugi::xml_document saved = Read_Latin1_Plan(bytes);
      EXPECT_EQ(std::string(saved.select_node("//event_name").node().child_value()), race);
      EXPECT_EQ(std::string(saved.select_node("//heat[@id='1']/heat_name").node().child_value()),
                c.name);
      EXPECT_EQ(std::string(saved.select_node("//heat[@id='2']/heat_name").node().child_value()),
                "\xC3\x96 \xCE\xA9");
      if (c.extra_element) {
        EXPECT_EQ(std::string(saved.document_element().child(c.extra_element).child_value()), "x");
      }
      // pugixml has read the result independently above; here the program's own reader must accept
      // what it wrote.
      Heat_Plan again;
      EXPECT_EQ(again.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
      EXPECT_EQ(again.Value(2, "heat_name"), "\xC3\x96 \xCE\xA9");
    } else {
      EXPECT_FALSE(form.Plan_Present());
      // Leaving a box is a moment when a loaded plan would be saved; with none loaded the file
      // must keep every byte.
      Leave(form.Name_Box(1));
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == c.bytes);
    }
    g_Ending = true;
    Unload_Window(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
    // Compared a second time because closing the window is another chance to write over the file.
    if (c.outcome != Outcome::Kept_Text) {
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == c.bytes);
    }
    EXPECT_TRUE(errors.empty());
  }
}

// Whatever a damaged copy holds, bytes taken as a plan load, are written back, and load again
// as the same plan.
TEST_F(HeatPlan, EveryDamageOfAPlanIsRefusedOrWrittenBackWhole) {
  const std::string good = Plan_Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n",
                                     "V\xC3\xA4ttern", "\xC3\x85sa \xCE\xA9", "<note a=\"1\"/>");
  int taken = 0;
  int refused = 0;
  for (size_t at = 0; at < good.size(); ++at) {
    // Each position is overwritten in turn with nine values: bytes that break or shift UTF-8
    // sequences, a zero byte, two markup characters and a plain letter. Where the text already has
    // an "i" at that position, the variant is the good plan itself.
    for (const char byte : {'\xE4', '\xCE', '\xC3', '\x80', '\xFF', '\0', '<', '"', 'i'}) {
      std::string damaged = good;
      damaged[at] = byte;
      // Every result other than Plan counts as refused, whatever the reason. Once Check has said
      // Plan, Load_Bytes and File_Bytes below have no leave to fail.
      if (Heat_Plan::Check(damaged) != Heat_Plan::Check_Result::Plan) {
        ++refused;
        continue;
      }
      ++taken;
      SCOPED_TRACE("byte " + std::to_string(at) +
                   " := " + std::to_string(static_cast<unsigned char>(byte)));
      Heat_Plan plan;
      ASSERT_EQ(plan.Load_Bytes(damaged), Heat_Plan::Load_Result::Loaded);
      const std::optional<std::string> written = plan.File_Bytes();
      ASSERT_TRUE(written);
      Heat_Plan again;
      ASSERT_EQ(again.Load_Bytes(*written), Heat_Plan::Load_Result::Loaded);
      // Compared with the plan as loaded, not with the good text: a changed letter can still make
      // a valid plan, and then the changed letter is what must survive.
      EXPECT_EQ(again.Event_name(), plan.Event_name());
      // The plan's own heats, and one that loading added.
      for (int heat = 1; heat <= 4; ++heat) {
        for (const char* element : {"heat_num", "heat_name", "heat_highcompetitor", "heat_start"}) {
          ASSERT_EQ(again.Value(heat, element), plan.Value(heat, element)) << heat << element;
        }
      }
      // A plan that came from written bytes must itself be writable, so that saving can be
      // repeated.
      ASSERT_TRUE(again.Writable());
    }
  }
  // Guards against an empty success: if Check refused everything the loop would test no round
  // trip, and if it took everything no refusal.
  EXPECT_GT(taken, 0);
  EXPECT_GT(refused, 0);
}

// Debug "Dump XML" writes the plan held in the window into the program's own folder. When the
// plan did not load there is none to write: a plain message says so, and a marathon.xml already
// there keeps every byte; none is made where there was none.
TEST_F(HeatPlan, DumpingAPlanThatDidNotLoadIsRefused) {
  const std::filesystem::path dump = Program_Folder() / "marathon.xml";
  // The program's folder is the build's: whatever stood there before the test stands there after.
  struct Put_Back {
    std::filesystem::path path;
    std::optional<std::string> bytes;
    // Runs however the test ends, also when an ASSERT returns early. The old bytes were read
    // before the test first wrote to the path; if there was no file then, the one left by the test
    // is removed.
    ~Put_Back() {
      if (bytes) {
        Write_Bytes(path, *bytes);
      } else {
        std::filesystem::remove(path);
      }
    }
  } put_back{dump, std::filesystem::exists(dump) ? std::optional(Read_File(dump)) : std::nullopt};

  // Both elements are left open, so the window comes up without a plan and the dump has nothing to
  // write.
  Write_Bytes(g_Marathon_XML_File, "<Zevarine_marathon_file><heat id=\"1\">");
  dialogs.Expect_Message(g_Marathon_XML_File +
                         " is not a valid marathon plan, it is kept as it is");
  Form_Zevarine_marathon& form = Registration();
  dialogs.Verify();
  QAction* item = form.findChild<QAction*>("item_dump_xml");
  ASSERT_NE(item, nullptr);
  const std::string refused =
      "No marathon plan is loaded!\r\n" + dump.string() + " was not written.";

  // This plan is separate from the window's. It only puts a valid file with known content at the
  // dump path, so that an overwrite would show.
  Heat_Plan plan;
  plan.Create_Zevarine_Marathon_File("2017-06-20 08:00:00");
  plan.Event_name("Dumped before");
  ASSERT_EQ(plan.Save(dump), 0);
  const std::string before = Read_File(dump);
  dialogs.Expect_Message(refused);
  item->trigger();
  dialogs.Verify();
  EXPECT_TRUE(Read_File(dump) == before);

  // The same refusal with no file in place: the message must come again, and no file may be
  // created.
  std::filesystem::remove(dump);
  dialogs.Expect_Message(refused);
  item->trigger();
  dialogs.Verify();
  EXPECT_FALSE(std::filesystem::exists(dump));

  // A plan made here is written.
  form.Create_Marathon_File();
  // Same window and same menu action; only the plan is new. The dump must now load as a plan.
  item->trigger();
  Heat_Plan dumped;
  EXPECT_EQ(dumped.Load(dump), Heat_Plan::Load_Result::Loaded);
  EXPECT_TRUE(errors.empty());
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
  // A heat's value is the highest competitor number it takes, itself included: with 100 and 200
  // set, 150 and 200 give heat 2. 250 lies above both, and as the other heats have no limit the
  // answer is 0. Spaces around the number are ignored, and an empty one gives heat 1.
  for (const Case& c : {Case{"150", 2}, Case{"200", 2}, Case{"250", 0}, Case{"100", 1},
                        Case{" 99 ", 1}, Case{"", 1}}) {
    EXPECT_EQ(plan.Find_Heat_from_Competitor(c.competitor), c.heat) << c.competitor;
  }
  // As text "99" sorts after "150", so getting heat 1 shows that the limits are compared as
  // numbers.
  plan.Set_Value(1, "heat_highcompetitor", "150");
  EXPECT_EQ(plan.Find_Heat_from_Competitor("99"), 1);
  // With a limit in all 60 heats and none reaching 11, the answer is 61, one past the last heat,
  // and not the 0 given above for 250.
  for (int heat = 1; heat <= 60; ++heat) plan.Set_Value(heat, "heat_highcompetitor", "10");
  EXPECT_EQ(plan.Find_Heat_from_Competitor("11"), 61);
}

TEST(StartTime, OneRuleReadsAStart) {
  struct Case {
    const char* text;
    const char* normalized;
  };
  // Hours may have one digit but minutes need two, so "9:05:07" is read and "12:5" is not. Lacking
  // seconds become 00 and outer spaces are dropped. Anything else, an empty text included, gives
  // an empty result.
  for (const Case& c :
       {Case{"14:30", "14:30:00"}, Case{" 9:05:07 ", "09:05:07"}, Case{"23:59:59", "23:59:59"},
        Case{"25:99", ""}, Case{"", ""}, Case{"12:5", ""}, Case{"12:30:", ""}, Case{"abc", ""},
        Case{"2:30 PM", ""}}) {
    EXPECT_EQ(Normalize_Time(c.text), c.normalized) << c.text;
  }
  // Seconds since midnight: 14 x 3600 + 30 x 60 = 52200.
  EXPECT_EQ(Read_Start_Time("14:30:00"), 52200);
}

}  // namespace
}  // namespace zv::test
