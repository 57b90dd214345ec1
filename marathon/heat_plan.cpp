#include "marathon/heat_plan.h"

#include <pugixml.hpp>

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/ini_file.h"
#include "platform/native_path.h"

namespace zv {

namespace {

constexpr const char* Crlf = "\r\n";
constexpr const char* Heat_Children[] = {"heat_num", "heat_name", "heat_highcompetitor",
                                         "heat_start"};
constexpr const char* Event_Children[] = {"event_name", "event_date", "event_day"};

void Append_Crlf(pugi::xml_node parent) { parent.append_child(pugi::node_pcdata).set_value(Crlf); }

void Set_Text(pugi::xml_node element, const std::string& text) {
  while (element.first_child()) element.remove_child(element.first_child());
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

std::string Heat_Path(int heat) { return "//heat[@id='" + std::to_string(heat) + "']"; }

// The declaration names Latin-1: the bytes are read as such. Anything else is left to the
// parser's own detection (UTF-8 without a declaration).
pugi::xml_encoding Declared_Encoding(const std::string& bytes) {
  std::string head = bytes.substr(0, std::min<size_t>(bytes.size(), 200));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t end = head.find("?>");
  if (head.rfind("<?xml", 0) == 0 && end != std::string::npos) {
    const std::string declaration = head.substr(0, end);
    if (declaration.find("iso-8859-1") != std::string::npos ||
        declaration.find("latin1") != std::string::npos) {
      return pugi::encoding_latin1;
    }
  }
  return pugi::encoding_auto;
}

constexpr unsigned Parse_Options =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_ws_pcdata;

bool Parse(pugi::xml_document& doc, const std::string& bytes) {
  const unsigned options = Parse_Options & ~pugi::parse_eol;
  return static_cast<bool>(
      doc.load_buffer(bytes.data(), bytes.size(), options, Declared_Encoding(bytes)));
}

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

bool Whole_Number(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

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

std::string Heat_Plan::File_Bytes() const {
  if (Empty()) return {};
  std::ostringstream out;
  doc_->save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return To_Latin1_With_References(out.str());
}

int Heat_Plan::Save(const std::string& path) const {
  return Replace_Whole_File(Native_Path(path).string(), File_Bytes());
}

std::string Heat_Plan::Event_name() const {
  return doc_->select_node("//event_name").node().text().get();
}

void Heat_Plan::Event_name(const std::string& text) {
  pugi::xml_node element = doc_->select_node("//event_name").node();
  if (element) Set_Text(element, text);
}

std::string Heat_Plan::Value(int heat, const char* element) const {
  const std::string query = Heat_Path(heat) + "/" + element;
  return doc_->select_node(query.c_str()).node().text().get();
}

bool Heat_Plan::Set_Value(int heat, const char* element, const std::string& text) {
  const std::string query = Heat_Path(heat) + "/" + element;
  pugi::xml_node node = doc_->select_node(query.c_str()).node();
  if (!node) return false;
  Set_Text(node, text);
  return true;
}

int16_t Heat_Plan::Find_Heat_from_Competitor(const std::string& competitor) const {
  for (int16_t heat = 1; heat <= Plan_Heats; ++heat) {
    const std::string highest = Value(heat, "heat_highcompetitor");
    if (highest.empty()) return 0;
    if (Compare_Competitors(highest, competitor) >= 0) return heat;
  }
  return Plan_Heats + 1;
}

bool Heat_Plan::Is_Plan(const std::string& bytes) {
  pugi::xml_document doc;
  if (!Parse(doc, bytes)) return false;
  return doc.select_node("//event_name") && doc.select_node("//heat");
}

}  // namespace zv
