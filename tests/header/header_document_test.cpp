// The header document: parsing (and what a failed parse leaves), serializing, round trips,
// lengths in Windows-1252 bytes, the letters convention and the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "core/file_utils.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "header/xml_access.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"
#include "tests/header/header_test_support.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

using Header_Document = Header_Test;

// There is no encoding attribute and no whitespace between elements, so a parse followed by a
// serialization gives back exactly these characters. The last check of the parse table depends on
// that: a line break between two tags here would be dropped by the parse and the texts would
// differ.
constexpr const char* kGood =
    "<?xml version=\"1.0\"?><QVK_header><file_data>"
    "<num_frames>12</num_frames></file_data></QVK_header>";

TEST_F(Header_Document, ParseTableLeavesEmptyDocumentOnFailureAndRecovers) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The rejected rows go beyond unclosed tags. pugixml by itself accepts a bare ampersand, an
  // unknown entity and a second root element, so these rows hold only if the header code adds
  // checks of its own. Among the accepted rows, &#x9; passes because tab is a legal XML character
  // while &#1; and &#x1F; are not, and ampersands inside a comment, a CDATA section or a
  // processing instruction are plain text.
  const Case cases[] = {
      {"", false},
      {"<a>", false},
      {"<a></b>", false},
      {"<a/><b/>", false},
      {"text<a/>", false},
      {"<a/>tail", false},
      {"<a/><?xml version=\"1.0\"?>", false},
      {"<a>fish & chips</a>", false},
      {"<a>&nbsp;</a>", false},
      {"<a x=\"&bogus;\"/>", false},
      {"<a>\x01</a>", false},
      {"<a>&#1;</a>", false},
      {"<a>&#x1F;</a>", false},
      {"  <a/>  ", true},
      {"<a x=\"&quot;\">&amp;&lt;&gt;&apos;&#233;&#x9;\t</a>", true},
      {"<a><!-- & --><![CDATA[ & ]]><?pi & ?></a>", true},
      {kGood, true},
  };
  Scripted_Dialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Cls_XML_header hdr;
    hdr.XML_string(kGood);  // a previous header that must not survive a failed parse
    ASSERT_TRUE(hdr.Parse_OK());
    // The expectation has to be queued before the call that prompts. Rows that should parse queue
    // nothing, so a message from them fails the test.
    if (!c.ok) dialogs.Expect_Message_Containing("XML parse failed! reason = ");
    hdr.XML_string(c.text);
    dialogs.Verify();
    EXPECT_EQ(hdr.Parse_OK(), c.ok);
    // The check before a header is written into a recording says the same of the text.
    if (!c.ok) dialogs.Expect_Message_Containing("Sub Validate_XML_string failed! reason = ");
    Validate_XML_string(c.text);
    dialogs.Verify();
    if (!c.ok) {
      // The good header was parsed just before, so these three empty results show that a failure
      // clears the document instead of keeping the earlier one.
      EXPECT_EQ(hdr.XML_string(), "");
      EXPECT_EQ(hdr.XML_len(), 0);
      EXPECT_EQ(hdr.Len_XML(), 0);
    } else {
      EXPECT_NE(hdr.XML_string(), "");
    }
    hdr.XML_string(kGood);
    EXPECT_TRUE(hdr.Parse_OK());
    EXPECT_EQ(hdr.XML_string(), kGood);
  }
}

TEST_F(Header_Document, ParseFailureMessageNamesReasonLineAndSourceText) {
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message_Containing(" line = 2 srctext = <b></c>");
  Cls_XML_header hdr;
  hdr.XML_string("<a>\n<b></c>\n</a>");
  dialogs.Verify();
  EXPECT_TRUE(dialogs.Messages().at(0).starts_with("XML parse failed! reason = "));
}

TEST_F(Header_Document, ParseFailureIsSilentWhileTrappingIsOn) {
  // With this switch on, a failed parse shows only in Parse_OK and the empty document. The fixture
  // puts the switch back in TearDown.
  g_Compiled = true;
  Scripted_Dialogs dialogs;  // fails on any prompt
  Cls_XML_header hdr;
  hdr.XML_string("<a></b>");
  EXPECT_FALSE(hdr.Parse_OK());
  EXPECT_EQ(hdr.XML_string(), "");
}

TEST_F(Header_Document, NewInstanceIsEmpty) {
  Cls_XML_header hdr;
  EXPECT_FALSE(hdr.Parse_OK());
  EXPECT_EQ(hdr.XML_len(), 0);
  EXPECT_EQ(hdr.XML_string(), "");
}

TEST_F(Header_Document, BuiltHeaderRoundTripsToAFixedPoint) {
  Cls_XML_header hdr;
  hdr.rgb(true);
  hdr.Create_Header();
  const std::string built = hdr.XML_string();
  // Raw text: the declaration first, no byte-order mark, the builder's breaks kept as they are.
  EXPECT_TRUE(built.starts_with(
      "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><!--XML file containing QVK QV3 header-->"
      "<QVK_header>\r\n<file_data>\r\n<update_program>program name</update_program>\r\n"));
  EXPECT_NE(built.find("<RGB_Y>000</RGB_Y><RGB_image_size>"), std::string::npos);

  // Parsing drops the whitespace-only text between elements; from then on the text is stable.
  hdr.XML_string(built);
  ASSERT_TRUE(hdr.Parse_OK());
  const std::string second = hdr.XML_string();
  EXPECT_EQ(second.find('\r'), std::string::npos);
  EXPECT_EQ(second.find('\n'), std::string::npos);
  // The first pass may change the text, because the builder's breaks go. The second must not
  // change a character, otherwise a header read and written repeatedly would keep drifting.
  hdr.XML_string(second);
  EXPECT_EQ(hdr.XML_string(), second);

  // Both texts hold the same elements, attributes and texts.
  EXPECT_EQ(Canonical(built), Canonical(second));
}

TEST_F(Header_Document, TextWithLineBreaksInsideAnElementSurvives) {
  Cls_XML_header hdr;
  hdr.XML_string("<h><c>one\ntwo &amp; &lt;three&gt;</c><d a=\"x&quot;y\"/></h>");
  ASSERT_TRUE(hdr.Parse_OK());
  const std::string text = hdr.XML_string();
  hdr.XML_string(text);
  EXPECT_EQ(hdr.XML_string(), text);
  // A separate pugixml document reads the result, so the check covers the escaping in the written
  // text and not just what the class reads back from itself.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  EXPECT_STREQ(doc.child("h").child("c").text().get(), "one\ntwo & <three>");
  EXPECT_STREQ(doc.child("h").child("d").attribute("a").value(), "x\"y");
}

TEST_F(Header_Document, Windows1252TextSurvivesAndLengthsCountEncodedBytes) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  // In a recording the bytes are Windows-1252; the handler decodes before parsing.
  std::string text = hdr.XML_string();
  const std::string marker = "<event_name>nnn</event_name>";
  // The bytes C3 85 are Å and E2 82 AC the euro sign, which Windows-1252 has as C5 and 80. CE A9
  // is a Greek omega, which it lacks, so the encoder puts a question mark and the letter is lost.
  text.replace(text.find(marker), marker.size(),
               "<event_name>\xC3\x85re \xE2\x82\xAC \xCE\xA9</event_name>");
  const std::string bytes = Utf8_To_Cp1252(text);
  EXPECT_NE(bytes.find("<event_name>\xC5re \x80 ?</event_name>"), std::string::npos);

  hdr.XML_string(Cp1252_To_Utf8(bytes));
  ASSERT_TRUE(hdr.Parse_OK());
  const std::string parsed = hdr.XML_string();
  EXPECT_NE(parsed.find("<event_name>\xC3\x85re \xE2\x82\xAC ?</event_name>"), std::string::npos);
  const std::string written = Utf8_To_Cp1252(parsed);
  // Both lengths count bytes as they stand in a recording. Against the UTF-8 text that saves one
  // byte on Å and two on the euro sign.
  EXPECT_EQ(static_cast<size_t>(hdr.XML_len()), written.size());
  EXPECT_EQ(static_cast<size_t>(hdr.Len_XML()), written.size());
  EXPECT_LT(written.size(), parsed.size());  // "Å" and "€" are one byte each there
}

TEST_F(Header_Document, WrittenControlCharactersBecomeBlanksSoEveryParserReadsTheHeader) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  hdr.Event_name("Spring\x01regatta\x1B heat\t1\r\n");
  const std::string written = hdr.XML_string();
  EXPECT_EQ(written.find("&#"), std::string::npos);
  // What the recording gets is read back whole, by this program and by a strict parser.
  Scripted_Dialogs dialogs;
  Validate_XML_string(written);
  Cls_XML_header read;
  read.XML_string(written);
  ASSERT_TRUE(read.Parse_OK());
  // The \x1B turns into a blank next to the blank already there, which gives two before heat. Tab
  // is legal and stays, and the CR LF pair comes back as one line feed, as XML line-end handling
  // has it.
  EXPECT_EQ(read.Event_name(), "Spring regatta  heat\t1\n");
}

TEST_F(Header_Document, InputTextIsKeptAfterAnEmptyOrFailedParse) {
  Cls_XML_header hdr;
  hdr.Create_Header();
  hdr.XML_string(hdr.XML_string());
  ASSERT_TRUE(hdr.is_Zevarine());
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message_Containing("XML parse failed! reason = ");
  hdr.XML_string("");
  EXPECT_FALSE(hdr.is_Zevarine());
  // A text that does not parse is still the text last given: the product test searches it.
  dialogs.Expect_Message_Containing("XML parse failed! reason = ");
  // The unclosed tag fails the parse, yet the name is in the raw text, so Parse_OK is false while
  // the product test is true.
  hdr.XML_string("<zevarine>");
  EXPECT_FALSE(hdr.Parse_OK());
  EXPECT_TRUE(hdr.is_Zevarine());
}

TEST_F(Header_Document, XmlLenOverflowsAbove32767Bytes) {
  Cls_XML_header hdr;
  // The tags take 3 + 4 = 7 bytes, so 32760 letters give exactly 32767, the largest signed 16-bit
  // value. One more letter gives 32768, which Len_XML still returns and XML_len answers with an
  // overflow error.
  hdr.XML_string("<a>" + std::string(32767 - 7, 'x') + "</a>");
  EXPECT_EQ(hdr.XML_len(), 32767);
  hdr.XML_string("<a>" + std::string(32767 - 6, 'x') + "</a>");
  EXPECT_EQ(hdr.Len_XML(), 32768);
  EXPECT_EQ(Error_Of([&] { hdr.XML_len(); }), vberr::Overflow);
}

TEST_F(Header_Document, LettersConvention) {
  EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(true), "t");
  EXPECT_EQ(Cls_XML_header::Bool_to_XML_string(false), "f");
  // Reading is exact on case and blanks: T, y and a t after a blank are false. The other texts
  // tried read false as well, without an error.
  for (const char* yes : {"t", "Y"}) EXPECT_TRUE(Cls_XML_header::XML_string_to_Bool(yes)) << yes;
  for (const char* no : {"T", "y", "True", "", "f", "N", " t"}) {
    EXPECT_FALSE(Cls_XML_header::XML_string_to_Bool(no)) << no;
  }
}

TEST_F(Header_Document, DumpWritesIntoTheAppDataFolderReplacingAnEarlierFile) {
  Scripted_Dialogs dialogs;
  const std::filesystem::path dump = std::filesystem::path(g_AppData_Folder) / "xmldump.xml";
  {
    // The inner block closes the stream, so the old text is on disk before the dump replaces it.
    std::ofstream old(dump);
    old << "an earlier, longer dump that must not shine through";
  }
  Cls_XML_header hdr;
  hdr.Create_Header();
  std::string text = hdr.XML_string();
  const std::string marker = "<event_name>nnn</event_name>";
  text.replace(text.find(marker), marker.size(),
               "<event_name>\xC3\x85re \xE2\x82\xAC</event_name>");
  hdr.XML_string(text);
  dialogs.Expect_Message("XML header dumped to: " + dump.string());
  hdr.Dump_XML_to_File("");
  dialogs.Verify();
  std::ifstream in(dump, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  // The declaration names ISO-8859-1: the file holds the single-byte text.
  EXPECT_EQ(bytes.str(), Utf8_To_Cp1252(hdr.XML_string()));

  // Without a declaration the file is UTF-8.
  hdr.XML_string("<a>\xC3\x85</a>");
  dialogs.Expect_Message("XML header dumped to: " +
                         (std::filesystem::path(g_AppData_Folder) / "d.xml").string());
  hdr.Dump_XML_to_File("d.xml");
  std::ifstream in2(std::filesystem::path(g_AppData_Folder) / "d.xml", std::ios::binary);
  std::stringstream bytes2;
  bytes2 << in2.rdbuf();
  EXPECT_EQ(bytes2.str(), "<a>\xC3\x85</a>");
}

TEST_F(Header_Document, DumpRefusesAnythingButABareFileName) {
  Scripted_Dialogs dialogs;  // no message may come
  Cls_XML_header hdr;
  hdr.XML_string("<a/>");
  // The backslash row matters on POSIX systems, where that character is legal in a file name and
  // the path library sees no separator in it.
  for (const char* name : {"../x.xml", "sub/x.xml", "..", ".", "a\\b.xml", "/tmp/x.xml"}) {
    EXPECT_EQ(Error_Of([&] { hdr.Dump_XML_to_File(name); }), vberr::Bad_File_Name) << name;
  }
  // The first name would land here, one level above the app-data folder, if it were let through.
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(g_AppData_Folder).parent_path() / "x.xml"));
}

}  // namespace
}  // namespace zv
