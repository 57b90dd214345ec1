/*
 * Gives header tests a known starting state, and pugixml helpers that compare, edit and describe
 * header texts. SetUp stores the program-wide switches and the app-data path in the fixture before
 * overwriting them, and TearDown writes them back, so a test may change them freely. Canonical,
 * Without and With_Text each parse a text into a document of their own and return a new string, so
 * the input stays as it was. Child_Sequence relies on Line_Breaks_In to tell line breaks from
 * other text.
 */
#include "tests/header/header_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace zv {

void Header_Test::SetUp() {
  compiled_ = g_Compiled;
  race_ = g_Race_Header;
  golf_ = g_Golf_Header;
  dog_ = g_Dog_Header;
  marathon_ = g_Marathon_Mode;
  app_data_ = g_AppData_Folder;
  // As start-up leaves them: trapping off in a test build, only the race section switched on.
  g_Compiled = false;
  g_Race_Header = true;
  g_Golf_Header = false;
  g_Dog_Header = false;
  g_Marathon_Mode = false;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::filesystem::path folder =
      std::filesystem::path(data_home ? data_home : ::testing::TempDir()) / "header-tests";
  std::filesystem::create_directories(folder);
  g_AppData_Folder = folder.string();
}

void Header_Test::TearDown() {
  g_Compiled = compiled_;
  g_Race_Header = race_;
  g_Golf_Header = golf_;
  g_Dog_Header = dog_;
  g_Marathon_Mode = marathon_;
  g_AppData_Folder = app_data_;
}

namespace {
void Canonical_Node(pugi::xml_node node, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  switch (node.type()) {
    case pugi::node_element:
      out += indent + "<" + node.name();
      for (pugi::xml_attribute a : node.attributes())
        out += " " + std::string(a.name()) + "=" + a.value();
      out += ">\n";
      for (pugi::xml_node c : node.children()) Canonical_Node(c, depth + 1, out);
      break;
    case pugi::node_pcdata:
    case pugi::node_cdata:
      // Whitespace-only text is skipped because the builder's line breaks between elements vanish
      // in a parse; counting them would make a built header differ from its own parsed form.
      if (std::string(node.value()).find_first_not_of(" \t\r\n") != std::string::npos) {
        out += indent + "'" + node.value() + "'\n";
      }
      break;
    case pugi::node_declaration:
      out += indent + "<?xml";
      for (pugi::xml_attribute a : node.attributes())
        out += " " + std::string(a.name()) + "=" + a.value();
      out += "?>\n";
      break;
    case pugi::node_comment:
      out += indent + "<!--" + node.value() + "-->\n";
      break;
    default:
      break;
  }
}
}  // namespace

std::string Canonical(const std::string& xml) {
  pugi::xml_document doc;
  // pugixml drops the declaration and comments by default; the extra flags keep them in the
  // comparison.
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
  if (!doc.load_string(xml.c_str(), options)) return "not well-formed";
  std::string out;
  for (pugi::xml_node n : doc.children()) Canonical_Node(n, 0, out);
  return out;
}

namespace {
std::string Edited(const std::string& xml, const std::vector<std::string>& queries,
                   const std::string* text) {
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
  // EXPECT is used because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(doc.load_string(xml.c_str(), options)) << xml;
  for (const std::string& q : queries) {
    for (const pugi::xpath_node& n : doc.select_nodes(q.c_str())) {
      // The children go first: setting the text alone would replace one text node and leave child
      // elements or further text behind.
      if (text) {
        while (n.node().first_child()) n.node().remove_child(n.node().first_child());
        n.node().text().set(text->c_str());
      } else {
        n.node().parent().remove_child(n.node());
      }
    }
  }
  std::ostringstream out;
  // Raw format adds no breaks or indentation. The second flag only stops pugixml from adding a
  // declaration of its own; one kept from the input is still written.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}
}  // namespace

std::string Without(const std::string& xml, const std::vector<std::string>& queries) {
  return Edited(xml, queries, nullptr);
}

std::string With_Text(const std::string& xml, const std::string& query, const std::string& text) {
  return Edited(xml, {query}, &text);
}

int Line_Breaks_In(pugi::xml_node node) {
  if (node.type() != pugi::node_pcdata) return 0;
  const std::string v = node.value();
  // An odd size cannot be made of two-byte breaks. For example, \r\n\r\n has size 4 and gives 2,
  // while \r\n plus a blank has size 3 and gives 0.
  if (v.empty() || v.size() % 2 != 0) return 0;
  for (size_t i = 0; i < v.size(); i += 2) {
    if (v.compare(i, 2, "\r\n") != 0) return 0;
  }
  return static_cast<int>(v.size() / 2);
}

std::string Child_Sequence(pugi::xml_node element) {
  std::string out;
  for (pugi::xml_node c : element.children()) {
    if (!out.empty()) out += ' ';
    if (c.type() == pugi::node_element) {
      out += c.name();
    } else if (const int breaks = Line_Breaks_In(c)) {
      for (int i = 0; i < breaks; ++i) out += i ? " lb" : "lb";
    } else {
      out += "text";
    }
  }
  return out;
}

}  // namespace zv
