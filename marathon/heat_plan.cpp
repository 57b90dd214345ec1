/*
 * Keeps the marathon heat plan as a pugixml document in memory and moves it between bytes, files
 * and single field values. Loading decodes the bytes, refuses anything that is not well encoded,
 * and adds the plan nodes a file lacks, so that the getters and setters can find them by XPath.
 * Saving goes the other way: a copy is declared ISO-8859-1, converted to Latin-1 with character
 * references, parsed again and compared before a file is touched. A failed load leaves the
 * document empty, and saving refuses an empty document. Check runs this path on a plan of its own,
 * leaving other plans as they are.
 */
#include "marathon/heat_plan.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"

namespace zv {

namespace {

constexpr const char* Crlf = "\r\n";
constexpr const char* Heat_Children[] = {"heat_num", "heat_name", "heat_highcompetitor",
                                         "heat_start"};
constexpr const char* Event_Children[] = {"event_name", "event_date", "event_day"};

// Saving uses format_raw, which adds no line breaks, so these text nodes are what breaks a newly
// created plan into lines.
void Append_Crlf(pugi::xml_node parent) { parent.append_child(pugi::node_pcdata).set_value(Crlf); }

// Removes every child, comments and nested elements included, before adding the text. Empty text
// leaves the element in place without children, so later lookups still find it.
void Set_Text(pugi::xml_node element, const std::string& text) {
  while (element.first_child()) element.remove_child(element.first_child());
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// XPath compares the id as a string: heat 7 matches id="7" but not id="07".
std::string Heat_Path(int heat) { return "//heat[@id='" + std::to_string(heat) + "']"; }

// Whitespace, comments, processing instructions and the document type are kept so that a loaded
// plan can be saved without losing them. Turning parse_eol off keeps CR LF pairs, which pugixml
// would otherwise reduce to LF.
constexpr unsigned Parse_Options =
    (pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_ws_pcdata |
     pugi::parse_pi | pugi::parse_doctype) &
    ~pugi::parse_eol;

std::string Lower(std::string text) {
  // The cast matters: passing tolower a negative char, as bytes from 0x80 up can be, is undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Xml_Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoding the declaration at the start of the bytes names, lower-cased: empty when there is
// no declaration or it names none.
std::string Declared_Encoding(std::string_view bytes) {
  // The blank after "<?xml" tells a declaration from another instruction such as
  // "<?xml-stylesheet".
  if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 || !Xml_Blank(bytes[5])) return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < declaration.size() && Xml_Blank(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return {};
  ++at;
  while (at < declaration.size() && Xml_Blank(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  // The value ends at the same kind of quote that opened it, so encoding='UTF-8' and
  // encoding="UTF-8" both give "utf-8".
  const size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return {};
  return Lower(std::string(declaration.substr(at + 1, end - at - 1)));
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool Valid_Utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    size_t extra = 0;
    unsigned code = 0;
    unsigned least = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. A continuation byte
    // in lead position matches no branch and is refused.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, code = b0 & 0x1Fu, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, code = b0 & 0x0Fu, least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, code = b0 & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end cannot
    // index past the text: a final 0xC3 has 1 byte left and needs 1 more, and 1 <= 1 fails.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      code = (code << 6) | (b & 0x3Fu);
    }
    // The lead byte alone cannot rule these out. E0 80 80 decodes to 0, below its least value
    // 0x800, and ED A0 80 decodes to the surrogate 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Reads the bytes in the encoding they carry. A UTF-16 or UTF-32 file shows itself by its
// byte-order mark or its first bytes; an 8-bit file by its declaration, UTF-8 when it names
// none. An encoding named that is none of these, or bytes that are not what the declaration says,
// make the file unreadable, as they would for any XML reader.
bool Parse_Encoded(pugi::xml_document& doc, const std::string& bytes) {
  // ASCII markup in UTF-16 or UTF-32 has a zero among its first two bytes even without a
  // byte-order mark. FF FE also covers the little-endian UTF-32 mark, which begins with the same
  // two bytes.
  const bool wide =
      bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' ||
                            bytes.rfind("\xFE\xFF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0);
  if (wide) {
    if (!doc.load_buffer(bytes.data(), bytes.size(), Parse_Options, pugi::encoding_auto)) {
      return false;
    }
    const pugi::xml_node declaration = doc.first_child();
    const std::string named = declaration.type() == pugi::node_declaration
                                  ? Lower(declaration.attribute("encoding").value())
                                  : std::string();
    // Valid_Utf8 cannot read wide bytes directly, so the parsed document is written out as UTF-8
    // and that text is checked.
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    return (named.empty() || named.rfind("utf-16", 0) == 0 || named.rfind("utf-32", 0) == 0 ||
            named.rfind("ucs-", 0) == 0) &&
           Valid_Utf8(text.str());
  }
  std::string_view view(bytes);
  const bool bom = view.rfind("\xEF\xBB\xBF", 0) == 0;
  // The mark goes first because Declared_Encoding expects "<?xml" at the very start.
  if (bom) view.remove_prefix(3);
  const std::string named = Declared_Encoding(view);
  if (named.empty() || named == "utf-8" || named == "utf8" || named == "us-ascii" ||
      named == "ascii") {
    // A UTF-8 mark agrees with no declared name or with UTF-8 itself; together with an ASCII name
    // the file is refused.
    if ((bom && !named.empty() && named != "utf-8" && named != "utf8") || !Valid_Utf8(view)) {
      return false;
    }
    return static_cast<bool>(
        doc.load_buffer(view.data(), view.size(), Parse_Options, pugi::encoding_utf8));
  }
  if (bom) return false;
  if (named == "iso-8859-1" || named == "iso_8859-1" || named == "latin1" || named == "latin-1" ||
      named == "l1" || named == "iso-ir-100" || named == "cp819" || named == "ibm819" ||
      named == "csisolatin1") {
    return static_cast<bool>(
        doc.load_buffer(view.data(), view.size(), Parse_Options, pugi::encoding_latin1));
  }
  // Windows-1252 differs from Latin-1 in 0x80 to 0x9F, where 0x80 is the euro sign, and pugixml
  // has no decoder for it, so the text is converted to UTF-8 first.
  if (named == "windows-1252" || named == "cp1252") {
    const std::string text = Cp1252_To_Utf8(view);
    return static_cast<bool>(
        doc.load_buffer(text.data(), text.size(), Parse_Options, pugi::encoding_utf8));
  }
  return false;
}

// The bytes as a document. The declaration is "<?xml", in lower case, as the encoding is read
// from it: "<?XML" or "<?Xml" is no declaration, and as a target of processing those letters are
// reserved, so such bytes are no XML at all and are refused, whatever they hold.
bool Parse(pugi::xml_document& doc, const std::string& bytes) {
  if (!Parse_Encoded(doc, bytes)) return false;
  // pugixml accepts the declaration's target in any letter case and keeps the name as written, so
  // the spelling has to be tested after parsing.
  for (const pugi::xml_node& node : doc.children()) {
    if (node.type() == pugi::node_declaration && std::string_view(node.name()) != "xml") {
      return false;
    }
  }
  return true;
}

// Every character of the UTF-8 text is in Latin-1: no lead byte of a code point above U+00FF.
bool Latin1_Only(const char* text) {
  for (const char* c = text; *c; ++c) {
    // U+00FF is C3 BF and U+0100 is C4 80, so the lead byte alone decides.
    if (static_cast<unsigned char>(*c) >= 0xC4) return false;
  }
  return true;
}

// The parts of the document where a character reference would not mean the character hold
// Latin-1 only: names, comments, processing instructions, CDATA sections, the document type.
bool Latin1_Markup(const pugi::xml_node& node) {
  switch (node.type()) {
    // Text may hold any character, since To_Latin1_With_References can write it as a reference.
    // Element attribute values go unchecked below for the same reason, while values in the
    // declaration are checked.
    case pugi::node_pcdata:
      return true;
    case pugi::node_element:
    case pugi::node_declaration:
      if (!Latin1_Only(node.name())) return false;
      for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (!Latin1_Only(attribute.name())) return false;
        if (node.type() == pugi::node_declaration && !Latin1_Only(attribute.value())) return false;
      }
      break;
    default:
      if (!Latin1_Only(node.name()) || !Latin1_Only(node.value())) return false;
      break;
  }
  for (const pugi::xml_node& child : node.children()) {
    if (!Latin1_Markup(child)) return false;
  }
  return true;
}

// The declaration of the written file: the document's own, naming ISO-8859-1, or a new one.
void Declare_Latin1(pugi::xml_document& doc) {
  pugi::xml_node declaration = doc.first_child();
  if (declaration.type() != pugi::node_declaration) {
    declaration = doc.prepend_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
  }
  pugi::xml_attribute encoding = declaration.attribute("encoding");
  if (!encoding) {
    // XML wants version before encoding, so a new encoding attribute is placed right after it.
    const pugi::xml_attribute version = declaration.attribute("version");
    encoding = version ? declaration.insert_attribute_after("encoding", version)
                       : declaration.prepend_attribute("encoding");
  }
  // Overwrites whatever encoding the plan was loaded with. Left at "utf-8", a Latin-1 byte such as
  // E9 would make the written file unreadable to Parse_Encoded.
  encoding = "iso-8859-1";
}

std::string Utf8_Text(const pugi::xml_document& doc) {
  std::ostringstream out;
  // format_no_declaration only stops pugixml from adding a default declaration; one that is in the
  // document is still written.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

// False when the file cannot be opened or a read fails part way. An empty file gives true and no
// bytes.
bool Read_Bytes(const std::string& path, std::string& bytes) {
  std::ifstream in(Native_Path(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits only: an empty text, a sign, a decimal point or a letter makes it no number.
bool Whole_Number(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// Expects serialised XML in well-formed UTF-8, since continuation bytes are not checked. It must
// run after serialising, or pugixml would escape the "&" of each reference. C3 A9 gives 233 and
// becomes the byte E9; E2 82 AC gives 8192 + 128 + 44 = 8364 and becomes "&#8364;".
std::string To_Latin1_With_References(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned code = c;
    size_t length = 1;
    if (c >= 0xF0 && i + 3 < utf8.size()) {
      code = ((c & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) |
             (utf8[i + 3] & 0x3Fu);
      length = 4;
    } else if (c >= 0xE0 && i + 2 < utf8.size()) {
      code = ((c & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0 && i + 1 < utf8.size()) {
      code = ((c & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      length = 2;
    }
    if (code < 256) {
      out += static_cast<char>(code);
    } else {
      out += "&#" + std::to_string(code) + ";";
    }
    i += length;
  }
  return out;
}

// Returns -1, 0 or 1. Two numbers compare by value, so "007" is below "12" and "000" equals "0".
// If either is not a whole number, the untrimmed texts compare by bytes, which puts "12A" below
// "9".
int Compare_Competitors(const std::string& a, const std::string& b) {
  const std::string ta = Trimmed(a);
  const std::string tb = Trimmed(b);
  if (Whole_Number(ta) && Whole_Number(tb)) {
    // By value without converting: any length of digits compares right.
    const std::string na = ta.substr(std::min(ta.find_first_not_of('0'), ta.size()));
    const std::string nb = tb.substr(std::min(tb.find_first_not_of('0'), tb.size()));
    if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
    return na.compare(nb) < 0 ? -1 : (na == nb ? 0 : 1);
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

Heat_Plan::Heat_Plan() : doc_(std::make_unique<pugi::xml_document>()) {}
Heat_Plan::~Heat_Plan() = default;

void Heat_Plan::Clear() { doc_->reset(); }

bool Heat_Plan::Empty() const { return !doc_->first_child(); }

// Needs an empty document: it appends without a reset, so a second call would add another
// declaration and root.
void Heat_Plan::Create_Zevarine_Marathon_File(const std::string& created_at) {
  pugi::xml_node declaration = doc_->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "iso-8859-1";
  pugi::xml_document scratch;
  pugi::xml_node root = scratch.append_child("Zevarine_marathon_file");
  root.append_child(pugi::node_comment)
      .set_value(("XML file containing Zevarine marathon file, created at: " + created_at).c_str());
  Append_Crlf(root);
  for (const char* name : Event_Children) {
    root.append_child(name);
    Append_Crlf(root);
  }
  for (int n = 1; n <= Plan_Heats; ++n) {
    pugi::xml_node heat = root.append_child("heat");
    heat.append_attribute("id") = std::to_string(n).c_str();
    for (const char* name : Heat_Children) {
      heat.append_child(name);
      Append_Crlf(heat);
    }
  }
  doc_->append_copy(root);
}

Heat_Plan::Load_Result Heat_Plan::Load(const std::string& path) {
  doc_->reset();
  std::string bytes;
  if (!Read_Bytes(path, bytes)) return Load_Result::Missing;
  return Load_Bytes(bytes);
}

// Any well-formed XML with a root element loads, whatever the root is called. Existing values
// stay; only a missing event_name, missing heats 1 to Plan_Heats and their missing children are
// added, empty.
Heat_Plan::Load_Result Heat_Plan::Load_Bytes(const std::string& bytes) {
  doc_->reset();
  if (!Parse(*doc_, bytes) || !doc_->document_element()) {
    doc_->reset();
    return Load_Result::Damaged;
  }
  pugi::xml_node root = doc_->document_element();
  if (!doc_->select_node("//event_name")) {
    root.append_child("event_name");
    Append_Crlf(root);
  }
  for (int n = 1; n <= Plan_Heats; ++n) {
    pugi::xml_node heat = doc_->select_node(Heat_Path(n).c_str()).node();
    if (!heat) {
      heat = root.append_child("heat");
      heat.append_attribute("id") = std::to_string(n).c_str();
    }
    for (const char* name : Heat_Children) {
      if (!heat.child(name)) {
        heat.append_child(name);
        Append_Crlf(heat);
      }
    }
  }
  return Load_Result::Loaded;
}

// An empty document gives an empty string, while nullopt means the plan cannot be written without
// loss.
std::optional<std::string> Heat_Plan::File_Bytes() const {
  if (Empty()) return std::string();
  if (!Latin1_Markup(*doc_)) return std::nullopt;
  pugi::xml_document written;
  // Works on a copy, so that the new declaration does not reach the plan in memory.
  written.reset(*doc_);
  Declare_Latin1(written);
  std::ostringstream out;
  written.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  std::string bytes = To_Latin1_With_References(out.str());
  // What is written must read back as this very document, or it is not written at all.
  pugi::xml_document back;
  // Compares with the copy rather than doc_, whose declaration may name another encoding.
  if (!Parse(back, bytes) || Utf8_Text(back) != Utf8_Text(written)) return std::nullopt;
  return bytes;
}

// Not_Loaded and Not_Writable share the return value with the result of Replace_Whole_File, and
// with either of them the file has not been touched.
int Heat_Plan::Save(const std::string& path) const {
  // An empty document is no plan: writing it would empty the file it is written over.
  if (Empty()) return Not_Loaded;
  const std::optional<std::string> bytes = File_Bytes();
  if (!bytes) return Not_Writable;
  return Replace_Whole_File(Native_Path(path).string(), *bytes);
}

std::string Heat_Plan::Event_name() const {
  return doc_->select_node("//event_name").node().text().get();
}

void Heat_Plan::Event_name(const std::string& text) {
  pugi::xml_node element = doc_->select_node("//event_name").node();
  if (element) Set_Text(element, text);
}

// A missing heat or element reads as an empty string, the same as an empty one, because pugixml's
// null nodes give empty text.
std::string Heat_Plan::Value(int heat, const char* element) const {
  const std::string query = Heat_Path(heat) + "/" + element;
  return doc_->select_node(query.c_str()).node().text().get();
}

// False, with nothing changed, when the plan has no such heat or element; it never creates one.
bool Heat_Plan::Set_Value(int heat, const char* element, const std::string& text) {
  const std::string query = Heat_Path(heat) + "/" + element;
  pugi::xml_node node = doc_->select_node(query.c_str()).node();
  if (!node) return false;
  Set_Text(node, text);
  return true;
}

// Takes the first heat whose highest number is not below the competitor's, so the highest numbers
// must rise from heat to heat. With 20 and 45, competitor 21 passes heat 1 and gets heat 2.
// Reaching a heat without a highest number gives 0; being above all of them gives Plan_Heats + 1.
int16_t Heat_Plan::Find_Heat_from_Competitor(const std::string& competitor) const {
  for (int16_t heat = 1; heat <= Plan_Heats; ++heat) {
    const std::string highest = Value(heat, "heat_highcompetitor");
    if (highest.empty()) return 0;
    if (Compare_Competitors(highest, competitor) >= 0) return heat;
  }
  return Plan_Heats + 1;
}

Heat_Plan::Check_Result Heat_Plan::Check(const std::string& bytes) {
  {
    pugi::xml_document doc;
    // Tested on the document as parsed, because Load_Bytes adds a missing event_name and missing
    // heats and would let unrelated XML pass as a plan.
    if (!Parse(doc, bytes) || !doc.select_node("//event_name") || !doc.select_node("//heat")) {
      return Check_Result::Not_A_Plan;
    }
  }
  Heat_Plan plan;
  if (plan.Load_Bytes(bytes) != Load_Result::Loaded) return Check_Result::Not_A_Plan;
  return plan.Writable() ? Check_Result::Plan : Check_Result::Not_Writable;
}

}  // namespace zv
