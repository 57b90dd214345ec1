#include "core/xml_check.h"

#include <algorithm>
#include <cstdint>
#include <pugixml.hpp>

namespace zv {

namespace {

constexpr unsigned kParse_Options = pugi::parse_default | pugi::parse_declaration |
                                    pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

bool Is_Forbidden_Control(unsigned char c) {
  return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// The characters XML 1.0 allows, as a character reference may name them.
bool Is_Xml_Char(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A whole document holds one root element, nothing but markup beside it, and a declaration
// only at its start.
XML_Check Check_One_Root(const pugi::xml_document& doc, std::string_view text) {
  int elements = 0;
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_declaration && n != doc.first_child()) {
      return {"The XML declaration is allowed only at the start of the document.",
              n.offset_debug()};
    }
    if (n.type() == pugi::node_element && ++elements == 2) {
      return {"Only one top level element is allowed.", n.offset_debug()};
    }
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      // The node starts with the blanks and line breaks before the text; the text is the fault.
      size_t at = static_cast<size_t>(std::max<ptrdiff_t>(n.offset_debug(), 0));
      while (at < text.size() &&
             (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) {
        ++at;
      }
      return {"Text is not allowed outside the root element.", static_cast<ptrdiff_t>(at)};
    }
  }
  if (elements == 0) return {"The document has no root element.", 0};
  return {};
}

// The reference at text[at] ("&..."): empty when it is one of the five predefined entities or
// a character reference to a character XML allows.
std::string Check_Reference(std::string_view text, size_t at) {
  const size_t semicolon = text.find(';', at + 1);
  const size_t name_end = std::min(semicolon, text.find_first_of(" \t\r\n<&\"'", at + 1));
  if (semicolon == std::string_view::npos || name_end != semicolon || semicolon == at + 1) {
    return "An \"&\" must begin a reference ending in \";\".";
  }
  const std::string_view name = text.substr(at + 1, semicolon - at - 1);
  if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") return {};
  if (name[0] != '#') return "Reference to undefined entity '" + std::string(name) + "'.";
  const bool hex = name.size() > 1 && name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  uint64_t value = 0;
  bool digits_ok = !digits.empty();
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) {
      digits_ok = false;
      break;
    }
    value = std::min<uint64_t>(value * (hex ? 16 : 10) + static_cast<uint64_t>(d), 0x110000);
  }
  if (!digits_ok) return "Invalid character reference.";
  if (!Is_Xml_Char(static_cast<uint32_t>(value))) {
    return "The character reference names a character XML does not allow.";
  }
  return {};
}

// What the parser lets through: control characters anywhere, and an "&" outside comments,
// CDATA sections, processing instructions and the document type that begins no proper
// reference.
XML_Check Check_Characters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (Is_Forbidden_Control(static_cast<unsigned char>(text[i]))) {
      return {"Invalid character in the document.", static_cast<ptrdiff_t>(i)};
    }
  }
  struct Skip {
    std::string_view open, close;
  };
  static constexpr Skip skips[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      for (const Skip& s : skips) {
        if (text.substr(i, s.open.size()) != s.open) continue;
        const size_t end = text.find(s.close, i + s.open.size());
        if (end == std::string_view::npos) return {};  // the parser has refused it already
        i = end + s.close.size() - 1;
        break;
      }
    } else if (text[i] == '&') {
      std::string reason = Check_Reference(text, i);
      if (!reason.empty()) return {std::move(reason), static_cast<ptrdiff_t>(i)};
    }
  }
  return {};
}

}  // namespace

XML_Check Parse_Well_Formed_XML(pugi::xml_document& doc, std::string_view text) {
  const pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), kParse_Options, pugi::encoding_utf8);
  XML_Check check;
  if (!result) {
    check = {result.description(), result.offset};
  } else {
    check = Check_One_Root(doc, text);
    if (check.ok()) check = Check_Characters(text);
  }
  // Nothing of a refused text stays in the document.
  if (!check.ok()) doc.reset();
  return check;
}

std::pair<long, std::string> XML_Line_At(std::string_view text, ptrdiff_t offset) {
  const size_t at = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), text.size());
  const long line = 1 + static_cast<long>(std::count(text.begin(), text.begin() + at, '\n'));
  const size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const size_t from = before == std::string_view::npos ? 0 : before + 1;
  size_t to = text.find('\n', at);
  if (to == std::string_view::npos) to = text.size();
  std::string line_text(text.substr(from, to - from));
  if (!line_text.empty() && line_text.back() == '\r') line_text.pop_back();
  return {line, line_text};
}

std::string XML_Safe_Text(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (Is_Forbidden_Control(static_cast<unsigned char>(c))) c = ' ';
  }
  return safe;
}

}  // namespace zv
