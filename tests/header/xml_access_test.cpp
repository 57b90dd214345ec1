// The access conventions every typed member uses: the query forms, the number conversions with
// their errors, and the two true/false conventions.
#include "header/xml_access.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "platform/vb_error.h"
#include "tests/header/header_test_support.h"

namespace zv {
namespace {

// A parse failure is recorded without stopping the test, since the fatal gtest assertions need a
// function that returns void. The checks that follow then run on whatever was loaded.
pugi::xml_document Doc(const char* text) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(text));
  return doc;
}

// Every row is read at both widths from one document, so a number that fits 32 bits but not 16
// shows the range error on one side and the value on the other.
TEST(Xml_Access, NumberConversionTable) {
  struct Case {
    const char* text;  // nullptr: the element is missing
    int32_t i16;       // the 16-bit result, or the error number when error16 is set
    bool error16;
    int32_t i32;
    bool error32;
  };
  // The errors separate three causes: 91 for no element, 13 for text that is not wholly a number,
  // 6 for a number outside the width. "32768" is one past the 16-bit top, so it gives 6 there and
  // 32768 at 32 bits, while "2147483648" gives 6 at both.
  const Case cases[] = {
      {nullptr, 91, true, 91, true},
      {"", 13, true, 13, true},
      {"abc", 13, true, 13, true},
      {"12abc", 13, true, 13, true},
      {"000", 0, false, 0, false},
      {"0720", 720, false, 720, false},
      {"-1", -1, false, -1, false},
      {"2.5", 2, false, 2, false},  // halves to even
      {"3.5", 4, false, 4, false},
      {"-2.5", -2, false, -2, false},
      {"32767", 32767, false, 32767, false},
      {"32768", 6, true, 32768, false},
      {"-32768", -32768, false, -32768, false},
      {"-32769", 6, true, -32769, false},
      {"70000", 6, true, 70000, false},
      {"2147483647", 6, true, 2147483647, false},
      {"2147483648", 6, true, 6, true},
      {"-2147483648", 6, true, INT32_MIN, false},
      {"100000002", 6, true, 100000002, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(missing)");
    // A null text puts m where n would be, so "//n" finds nothing. An empty text still makes an n
    // element, which is why that row expects 13 and not 91.
    std::string text = c.text ? "<h><n>" + std::string(c.text) + "</n></h>" : "<h><m>1</m></h>";
    pugi::xml_document doc = Doc(text.c_str());
    int16_t v16 = 0;
    const int32_t e16 = Error_Of([&] { v16 = xml::Get<xml::Int16>(doc, "//n"); });
    EXPECT_EQ(c.error16 ? e16 : v16, c.i16);
    // The check above is not enough by itself: v16 starts at 0, so a read of "000" that wrongly
    // raised an error would still match the expected 0. Requiring error 0 on the success rows
    // closes that gap.
    EXPECT_EQ(e16, c.error16 ? c.i16 : 0);
    int32_t v32 = 0;
    const int32_t e32 = Error_Of([&] { v32 = xml::Get<xml::Int32>(doc, "//n"); });
    EXPECT_EQ(c.error32 ? e32 : v32, c.i32);
    EXPECT_EQ(e32, c.error32 ? c.i32 : 0);
  }
}

TEST(Xml_Access, NumbersAreWrittenAsPlainDecimalText) {
  // The old text is "000", which already reads as 0, so the first write shows that the text is
  // replaced even when the numeric value does not change.
  pugi::xml_document doc = Doc("<h><n a=\"keep\">000</n></h>");
  xml::Let<xml::Int32>(doc, "//n", 0);
  // The raw text is compared because a numeric read would give 0 for "000" and "0" alike.
  EXPECT_STREQ(doc.child("h").child("n").text().get(), "0");
  xml::Let<xml::Int16>(doc, "//n", -5);
  EXPECT_STREQ(doc.child("h").child("n").text().get(), "-5");
  // The lowest value has no positive counterpart in 32 bits, so code that drops the sign by
  // negating an int32_t would overflow here.
  xml::Let<xml::Int32>(doc, "//n", INT32_MIN);
  EXPECT_STREQ(doc.child("h").child("n").text().get(), "-2147483648");
  EXPECT_STREQ(doc.child("h").child("n").attribute("a").value(), "keep");
  // Writing to an absent element raises the same 91 as reading one; it does not add the element.
  EXPECT_EQ(Error_Of([&] { xml::Let<xml::Int16>(doc, "//missing", 1); }), 91);
}

TEST(Xml_Access, TrueFalseConventions) {
  struct Case {
    const char* text;
    bool words;
    bool letters;
  };
  // Both conventions compare case exactly, and text they don't recognise reads as false without an
  // error. So "true" is false under Words, and "T" and "y" are false under Letters although "t"
  // and "Y" are true.
  const Case cases[] = {
      {"True", true, false}, {"true", false, false},  {"t", false, true},  {"Y", false, true},
      {"y", false, false},   {"T", false, false},     {"f", false, false}, {"", false, false},
      {"1", false, false},   {"False", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    pugi::xml_document doc = Doc(("<h><b>" + std::string(c.text) + "</b></h>").c_str());
    EXPECT_EQ(xml::Get<xml::Words>(doc, "//b"), c.words);
    EXPECT_EQ(xml::Get<xml::Letters>(doc, "//b"), c.letters);
  }
  // The starting text belongs to neither convention. Each write is read back as plain text,
  // because a typed read could not tell a written "False" from any other unrecognised text.
  pugi::xml_document doc = Doc("<h><b>x</b></h>");
  xml::Let<xml::Words>(doc, "//b", true);
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//b"), "True");
  xml::Let<xml::Words>(doc, "//b", false);
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//b"), "False");
  xml::Let<xml::Letters>(doc, "//b", true);
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//b"), "t");
  xml::Let<xml::Letters>(doc, "//b", false);
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//b"), "f");
  EXPECT_EQ(Error_Of([&] { xml::Get<xml::Words>(doc, "//missing"); }), 91);
}

TEST(Xml_Access, QueryFormsMatchNumbersAsExactText) {
  // The record with id '01' stands before the one with id '1', so matching ids by numeric value
  // would return "zero-one" for heat 1.
  pugi::xml_document doc =
      Doc("<h><lane_x_1>15</lane_x_1><lane_x_10>150</lane_x_10>"
          "<heat_record id='01'><a>zero-one</a></heat_record>"
          "<heat_record id='1'><a>one</a><lane_record id='3'><t>3</t></lane_record>"
          "<x><lane_record id='4'><t>4</t></lane_record></x></heat_record>"
          "<box id='-2'><d>minus</d></box><anp_line id='7'>seven</anp_line>"
          "<file_comment-1>neg</file_comment-1></h>");
  EXPECT_EQ(xml::Numbered("lane_x_", 1), "//lane_x_1");
  EXPECT_EQ(xml::Get<xml::Int32>(doc, xml::Numbered("lane_x_", 1)), 15);
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Heat_Child(1, "a")), "one");
  EXPECT_EQ(xml::Heat_Child(1, "a"), "//heat_record[@id='1']/a");
  EXPECT_EQ(xml::Lane_Child(1, 3, "t"), "//heat_record[@id='1']//lane_record[@id='3']/t");
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Lane_Child(1, 3, "t")), "3");
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Lane_Child(1, 4, "t")), "4");  // at any depth
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Record_Child("box", -2, "d")), "minus");
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Record("anp_line", 7)), "seven");
  // The minus sign becomes part of the element name, giving file_comment-1. A hyphen inside an
  // XPath name is a name character, not a subtraction.
  EXPECT_EQ(xml::Get<xml::Text>(doc, xml::Numbered("file_comment", -1)), "neg");
  EXPECT_EQ(xml::In_Section("zevarine", "event_name"), "//zevarine/event_name");
  EXPECT_EQ(Error_Of([&] { xml::Get<xml::Text>(doc, xml::Heat_Child(2, "a")); }), 91);
}

// The query forms find their element by walking the document; each must select the very node
// its XPath expression selects first, in documents that bend every rule of the shapes: records
// nested in records, a first record without the child, a child under another record, ids that
// differ only in text, duplicate names in other sections, and elements that are missing.
TEST(Xml_Access, EveryFormSelectsWhatItsXPathSelects) {
  // Document order decides several results. For heat 1 and a, the inner record's "nested" comes
  // before "outer", so a walk must finish the inner record before it takes a later child of the
  // outer one. The first box 7 has no d, so the search for its d has to go on to the second, while
  // a search for the record itself stops at the first. Heat 9 and box 8 exist merely as CDATA text
  // and a comment, so they must not be found.
  pugi::xml_document doc =
      Doc("<h><lane_x_10>150</lane_x_10><x><lane_x_1>15</lane_x_1></x><lane_x_1>16</lane_x_1>"
          "<heat_record id='01'><a>zero-one</a></heat_record>"
          "<heat_record id='1'><b>no a here</b>"
          "<heat_record id='1'><a>nested</a><lane_record id='3'><t>n3</t></lane_record>"
          "</heat_record><a>outer</a>"
          "<lane_record id='3'><t>3</t></lane_record>"
          "<x><lane_record id='4'><u>first</u><t>4</t><t>4b</t></lane_record></x></heat_record>"
          "<lane_record id='5'><t>outside</t></lane_record>"
          "<heat_record id='2'><lane_record id='5'><t>5</t></lane_record></heat_record>"
          "<heat_record><a>no id</a></heat_record><heat_record id='-1'><a>minus</a></heat_record>"
          "<box id='7'/><box id='7'><d>second</d></box><box id='-2'><d>minus</d></box>"
          "<anp_line id='7'>seven</anp_line><anp_line id='7'>again</anp_line>"
          "<zevarine><event_name>ev</event_name></zevarine><event_name>loose</event_name>"
          "<golf><x><top_field>deep</top_field></x><top_field>9</top_field></golf>"
          "<file_comment-1>neg</file_comment-1><file_comment1>pos</file_comment1>"
          "<![CDATA[<heat_record id='9'><a>text</a></heat_record>]]><!-- <box id='8'/> --></h>");
  // Lane 5 is asked for under both heats: heat 1 must miss it, and heat 2 must give "5" and not
  // the earlier "outside", which belongs to no heat. In golf, top_field must be the direct child
  // "9", not "deep" one level further down.
  const xml::Query queries[] = {
      xml::Anywhere("lane_x_1"),
      xml::Anywhere("event_name"),
      xml::Anywhere("h"),
      xml::Anywhere("missing"),
      xml::Anywhere("heat_record"),
      xml::In_Section("zevarine", "event_name"),
      xml::In_Section("golf", "top_field"),
      xml::In_Section("x", "lane_x_1"),
      xml::In_Section("golf", "missing"),
      xml::Numbered("lane_x_", 1),
      xml::Numbered("lane_x_", 10),
      xml::Numbered("lane_x_", 2),
      xml::Numbered("file_comment", -1),
      xml::Numbered("file_comment", 1),
      xml::Heat_Child(1, "a"),
      xml::Heat_Child(1, "b"),
      xml::Heat_Child(-1, "a"),
      xml::Heat_Child(9, "a"),
      xml::Heat_Child(2, "a"),
      xml::Lane_Child(1, 3, "t"),
      xml::Lane_Child(1, 4, "t"),
      xml::Lane_Child(1, 5, "t"),
      xml::Lane_Child(2, 5, "t"),
      xml::Lane_Child(2, 3, "t"),
      xml::Lane_Child(1, 4, "missing"),
      xml::Record_Child("box", 7, "d"),
      xml::Record_Child("box", -2, "d"),
      xml::Record_Child("box", 8, "d"),
      xml::Record("anp_line", 7),
      xml::Record("box", 7),
      xml::Record("box", 8),
      xml::Record("heat_record", 1),
  };
  for (const xml::Query& query : queries) {
    const std::string xpath = query;
    SCOPED_TRACE(xpath);
    // Both nodes start null and stay null when their selection raises an error, so the node
    // comparisons below also hold for queries that match nothing.
    pugi::xml_node walked, compiled;
    const int32_t walk_error = Error_Of([&] { walked = xml::Select(doc, query); });
    const int32_t xpath_error = Error_Of([&] { compiled = xml::Select(doc, xpath); });
    EXPECT_EQ(walk_error, xpath_error);
    // pugixml compares node handles by identity, so picking a different element with the same name
    // and text would still fail.
    EXPECT_EQ(walked, compiled);
    // Asking pugixml directly gives an independent reference, in case both Select calls agree on
    // the same wrong node.
    EXPECT_EQ(compiled, doc.select_node(xpath.c_str()).node());
  }
}

TEST(Xml_Access, FamiliesOnAMissingElement) {
  pugi::xml_document doc = Doc("<h><e></e><n>abc</n></h>");
  EXPECT_EQ(xml::Get_Or<xml::Text>(doc, "//missing", "fallback"), "fallback");
  EXPECT_EQ(xml::Get_Or<xml::Text>(doc, "//e", "fallback"), "");  // exists, empty
  // The element exists but "abc" does not convert, so the fallback covers the conversion error as
  // well as a missing element.
  EXPECT_EQ(xml::Get_Or<xml::Int32>(doc, "//n", 7), 7);           // any failure
  EXPECT_EQ(xml::Get_Skipping<xml::Text>(doc, "//missing"), "");
  EXPECT_EQ(xml::Get_Skipping<xml::Text>(doc, "//missing", "n"), "n");
  // An element that exists but is empty counts as found, so its empty text wins over the
  // substitute "n".
  EXPECT_EQ(xml::Get_Skipping<xml::Text>(doc, "//e", "n"), "");
  // This call has no trap around it, so an error would fail the test. The plain Let after it still
  // raises 91, which also shows that the skipped write created no element.
  xml::Let_Skipping<xml::Text>(doc, "//missing", "x");
  EXPECT_EQ(Error_Of([&] { xml::Let<xml::Text>(doc, "//missing", "x"); }), 91);
}

TEST(Xml_Access, TextReadsAllDescendantTextAndWritesReplaceTheContent) {
  // The content mixes plain text, a child element and a CDATA section, and the read joins the
  // three in document order.
  pugi::xml_document doc = Doc("<h><e a='1'>one<i>two</i><![CDATA[three]]></e></h>");
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//e"), "onetwothree");
  xml::Let<xml::Text>(doc, "//e", "new");
  EXPECT_EQ(xml::Get<xml::Text>(doc, "//e"), "new");
  // The write removes child elements along with the old text; a leftover i would otherwise add
  // "two" to later reads. Attributes are not content and survive.
  EXPECT_FALSE(doc.child("h").child("e").child("i"));
  EXPECT_STREQ(doc.child("h").child("e").attribute("a").value(), "1");
  // Writing empty text leaves the element with no child nodes at all, not with an empty text node.
  xml::Let<xml::Text>(doc, "//e", "");
  EXPECT_FALSE(doc.child("h").child("e").first_child());
}

}  // namespace
}  // namespace zv
