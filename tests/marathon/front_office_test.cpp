// The front-office copy: the status of the folder's drive and the copy of its plan, over a mount
// table stand-in.
#include <gtest/gtest.h>

#include <QLabel>
#include <future>
#include <memory>
#include <pugixml.hpp>

#include "marathon/heat_plan.h"
#include "platform/encoding.h"
#include "tests/marathon/marathon_env.h"

namespace zv::test {
namespace {

class FrontOffice : public Marathon_Test {
 protected:
  std::string Status(Form_Zevarine_marathon& form) {
    return form.findChild<QLabel*>("Label_fodf_status")->text().toStdString();
  }
  // A plan of `heats` heats, heat 1 named, as UTF-8 text under the declaration given (Latin-1
  // when none is).
  static std::string Plan_Bytes(int heats, const std::string& name,
                                const std::string& declaration = "iso-8859-1",
                                const std::string& more = {}) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"" + declaration +
                      "\"?>\r\n<Zevarine_marathon_file>" + more +
                      "<event_name>Front race</event_name>";
    for (int n = 1; n <= heats; ++n) {
      xml += "<heat id=\"" + std::to_string(n) + "\"><heat_num>F" + std::to_string(n) +
             "</heat_num><heat_name>" + (n == 1 ? name : std::string()) +
             "</heat_name><heat_highcompetitor/><heat_start>10:00:00</heat_start></heat>";
    }
    return xml + "</Zevarine_marathon_file>";
  }
};

TEST_F(FrontOffice, CopyTable) {
  const std::string source = (fo_folder / "marathon.xml").string();
  const std::string local_before = Plan_Bytes(60, "Local plan");
  struct Case {
    const char* what;
    std::optional<std::string> source_bytes;
    std::string message;
    bool copied;
    std::string name = {};
  };
  const std::string good = Plan_Bytes(60, "Copied");
  const std::vector<Case> cases{
      {"no marathon.xml", std::nullopt, "Marathon.xml not found in folder: Local", false},
      {"a cut file", good.substr(0, good.size() / 2),
       source + " is not a valid marathon plan, nothing copied", false},
      {"not a plan", "<?xml version=\"1.0\"?><race><heats/></race>",
       source + " is not a valid marathon plan, nothing copied", false},
      {"a good plan", good, source + " copied into this PC!", true},
      {"a plan of 30 heats", Plan_Bytes(30, "Thirty"), source + " copied into this PC!", true},
      {"a UTF-8 plan", Plan_Bytes(60, "V\xC3\xA4ttern \xCE\xA9", "UTF-8"),
       source + " copied into this PC!", true, "V\xC3\xA4ttern \xCE\xA9"},
      {"a UTF-8 plan with a name outside Latin-1",
       Plan_Bytes(60, "V\xC3\xA4ttern", "UTF-8", "<\xCE\xA9/>"),
       source + " cannot be written back without loss, nothing copied", false},
      {"Latin-1 bytes declared UTF-8", Utf8_To_Latin1(Plan_Bytes(60, "V\xC3\xA4ttern", "UTF-8")),
       source + " is not a valid marathon plan, nothing copied", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write_Bytes(g_Marathon_XML_File, local_before);
    std::filesystem::remove(source);
    if (c.source_bytes) Write_Bytes(source, *c.source_bytes);
    Form_Zevarine_marathon& form = Registration();
    EXPECT_EQ(Status(form), "Local");
    // Loading the plan wrote it back once (its race name filled the box).
    const std::string local_loaded = Read_File(g_Marathon_XML_File);
    dialogs.Expect_Message(c.message);
    form.Copy_XML_file();
    dialogs.Verify();
    if (!c.copied) {
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == local_loaded);
      EXPECT_EQ(form.Name_Box(1)->text(), "Local plan");
    } else {
      EXPECT_EQ(form.Heat_Box(1)->text(), "F1");
      if (!c.name.empty()) {
        EXPECT_EQ(form.Name_Box(1)->text().toStdString(), c.name);
      }
      EXPECT_NE(form.findChild<QLabel*>("Label_lastmodified")->text(), "");
      // A later edit is saved, no restart needed.
      Type(form.Name_Box(2), "Later");
      Leave(form.Name_Box(2));
      Heat_Plan saved;
      ASSERT_EQ(saved.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
      EXPECT_EQ(saved.Value(2, "heat_name"), "Later");
      EXPECT_EQ(saved.Value(1, "heat_num"), "F1");
      // The file holds heat 1's name as it came, in the encoding it declares.
      const std::string bytes = Read_File(g_Marathon_XML_File);
      pugi::xml_document doc;
      ASSERT_TRUE(
          doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1));
      EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", 0), 0u);
      EXPECT_EQ(doc.select_node("//heat[@id='1']/heat_name").node().child_value(),
                form.Name_Box(1)->text().toStdString());
    }
    g_Ending = true;
    Unload_Window(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
  }
}

// The declaration is "<?xml" in lower case. Bytes that begin "<?XML" or "<?Xml" are no plan to
// the front-office copy nor to the plan read at start-up, whatever they hold: the copy leaves the
// local plan alone, and a local plan so written is kept as it is, byte for byte. The same plan
// declared in lower case is taken by both.
TEST_F(FrontOffice, AnUpperCaseDeclarationIsNoPlanToTheCopyNorToTheReader) {
  const std::string source = (fo_folder / "marathon.xml").string();
  const std::string local_before = Plan_Bytes(60, "Local plan");
  auto declared = [](std::string bytes, const char* as) { return bytes.replace(0, 5, as); };
  auto utf16 = [](const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool plan;
  };
  const std::vector<Case> cases{
      {"<?XML, ASCII only", declared(Plan_Bytes(60, "Front"), "<?XML"), false},
      {"<?XML, a Latin-1 letter",
       declared(Utf8_To_Latin1(Plan_Bytes(60, "V\xC3\xA4ttern")), "<?XML"), false},
      {"<?Xml, ASCII only", declared(Plan_Bytes(60, "Front"), "<?Xml"), false},
      {"<?XML, UTF-16", utf16(declared(Plan_Bytes(60, "Front", "UTF-16"), "<?XML")), false},
      {"<?xml, ASCII only", Plan_Bytes(60, "Front"), true},
  };
  // Without a plan, leaving a box and closing the window each say there is none.
  dialogs.Allow_Message("No Marathon file! (smf)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The copy.
    Write_Bytes(g_Marathon_XML_File, local_before);
    Write_Bytes(source, c.bytes);
    Form_Zevarine_marathon* form = &Registration();
    const std::string local_loaded = Read_File(g_Marathon_XML_File);
    dialogs.Expect_Message(source + (c.plan ? " copied into this PC!"
                                            : " is not a valid marathon plan, nothing copied"));
    form->Copy_XML_file();
    dialogs.Verify();
    if (!c.plan) {
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == local_loaded);
    }
    EXPECT_EQ(form->Name_Box(1)->text(), c.plan ? "Front" : "Local plan");
    g_Ending = true;
    Unload_Window(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;

    // The same bytes as the local plan at start-up.
    Write_Bytes(g_Marathon_XML_File, c.bytes);
    if (!c.plan) {
      dialogs.Expect_Message(g_Marathon_XML_File +
                             " is not a valid marathon plan, it is kept as it is");
    }
    form = &Registration();
    dialogs.Verify();
    EXPECT_EQ(form->Plan_Present(), c.plan);
    if (c.plan) {
      EXPECT_EQ(form->Name_Box(1)->text(), "Front");
      Type(form->Name_Box(2), QString::fromUtf8("V\xC3\xA4ttern"));
      Leave(form->Name_Box(2));
      Heat_Plan saved;
      ASSERT_EQ(saved.Load(g_Marathon_XML_File), Heat_Plan::Load_Result::Loaded);
      EXPECT_EQ(saved.Value(2, "heat_name"), "V\xC3\xA4ttern");
    } else {
      Leave(form->Name_Box(1));
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == c.bytes);
    }
    g_Ending = true;
    Unload_Window(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
    if (!c.plan) {
      EXPECT_TRUE(Read_File(g_Marathon_XML_File) == c.bytes);
    }
    EXPECT_TRUE(errors.empty());
  }
}

// A local plan that cannot be written: the copy says why in words, and the plan stays as it was.
TEST_F(FrontOffice, ACopyThatCannotBeWrittenSaysWhy) {
  const std::string source = (fo_folder / "marathon.xml").string();
  Write_Bytes(source, Plan_Bytes(60, "Copied"));
  Write_Bytes(g_Marathon_XML_File, Plan_Bytes(60, "Local plan"));
  Form_Zevarine_marathon& form = Registration();
  const std::string local_loaded = Read_File(g_Marathon_XML_File);
  std::filesystem::permissions(g_Marathon_XML_File, std::filesystem::perms::owner_read);
  errors.clear();
  dialogs.Expect_Message(g_Marathon_XML_File + " is write-protected!\r\n" + g_Marathon_XML_File +
                         " was not written. Nothing copied.");
  form.Copy_XML_file();
  dialogs.Verify();
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(Read_File(g_Marathon_XML_File) == local_loaded);
  EXPECT_EQ(form.Name_Box(1)->text(), "Local plan");
  std::filesystem::permissions(g_Marathon_XML_File, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  g_Ending = true;
  Unload_Window(&form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  g_Ending = false;
}

TEST_F(FrontOffice, ASilentShareIsNotReady) {
  // A mount table that does not answer until the test is over, as a hung share.
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  Set_Mount_Table_Source(Mount_Table_Source{[released] {
                                              released.wait();
                                              return Local_Root_Mounts();
                                            },
                                            {}});
  g_Drive_Answer_Limit = std::chrono::milliseconds(50);
  Write_Bytes(g_Marathon_XML_File, Plan_Bytes(60, "Local plan"));
  Form_Zevarine_marathon& form = Registration();
  const std::string local_before = Read_File(g_Marathon_XML_File);
  EXPECT_EQ(Status(form), "Not ready!");
  dialogs.Expect_Message("Folder not ready");
  form.Copy_XML_file();
  EXPECT_TRUE(Read_File(g_Marathon_XML_File) == local_before);
  release->set_value();
}

TEST_F(FrontOffice, ChoosingAFolderStoresItAndRefreshesTheStatus) {
  Write_Bytes(g_Marathon_XML_File, Plan_Bytes(60, "Local plan"));
  Form_Zevarine_marathon& form = Registration();
  const std::filesystem::path other = folder_ / "other";
  std::filesystem::create_directories(other);
  dialogs.Expect_Folder(other.string());
  form.Label_fodf_Click();
  EXPECT_EQ(Read_Ini("Canoe", "fo_data_folder", g_Ini_File, ""), other.string());
  EXPECT_EQ(form.findChild<QLabel*>("Label_fodf")->text().toStdString(), other.string());
  dialogs.Expect_Folder(std::nullopt);
  form.Label_fodf_Click();
  EXPECT_EQ(Read_Ini("Canoe", "fo_data_folder", g_Ini_File, ""), other.string());
  EXPECT_EQ(Status(form), "Local");
  std::filesystem::remove_all(other);
  form.Label_fodf_status_Click();
  EXPECT_EQ(Status(form), "Path not found");
}

}  // namespace
}  // namespace zv::test
