#include "header/xml_access.h"

#include <pugixml.hpp>
#include <string>

#include "core/formatting.h"
#include "core/xml_check.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv::xml {

std::string Anywhere(std::string_view name) { return "//" + std::string(name); }

std::string In_Section(std::string_view section, std::string_view name) {
  return "//" + std::string(section) + "/" + std::string(name);
}

std::string Numbered(std::string_view stem, int16_t number) {
  return "//" + std::string(stem) + std::to_string(number);
}

std::string Heat_Child(int16_t heat, std::string_view name) {
  return "//heat_record[@id='" + std::to_string(heat) + "']/" + std::string(name);
}

std::string Lane_Child(int16_t heat, int16_t lane, std::string_view name) {
  return "//heat_record[@id='" + std::to_string(heat) + "']//lane_record[@id='" +
         std::to_string(lane) + "']/" + std::string(name);
}

std::string Record_Child(std::string_view record, int16_t id, std::string_view name) {
  return Record(record, id) + "/" + std::string(name);
}

std::string Record(std::string_view record, int16_t id) {
  return "//" + std::string(record) + "[@id='" + std::to_string(id) + "']";
}

pugi::xml_node Select(const pugi::xml_document& doc, const std::string& query) {
  pugi::xpath_node found;
  try {
    found = doc.select_node(query.c_str());
  } catch (const pugi::xpath_exception& e) {
    // Queries are built from fixed names and numbers only; a bad one is a fault of ours.
    Raise(vberr::Invalid_Procedure_Call, std::string("XPath: ") + e.what());
  }
  if (!found.node()) Raise(vberr::Object_Variable_Not_Set);
  return found.node();
}

std::string Element_Text(pugi::xml_node node) {
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
  std::string text;
  for (pugi::xml_node n = node.first_child(); n;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    // Walk the subtree in document order without recursion.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != node && !n.next_sibling()) n = n.parent();
    if (!n || n == node) break;
    n = n.next_sibling();
  }
  return text;
}

void Replace_Text(pugi::xml_node node, std::string_view text) {
  // Build the new text before dropping the old content, so a failure leaves the element whole.
  pugi::xml_node fresh;
  if (!text.empty()) {
    fresh = node.prepend_child(pugi::node_pcdata);
    // A control character (pasted into an event name, say) is written as a blank: XML has no
    // form for it, and one in the text would make the header unreadable to every XML tool.
    if (!fresh || !fresh.set_value(XML_Safe_Text(text).c_str())) {
      if (fresh) node.remove_child(fresh);
      Raise(vberr::Out_Of_Memory);
    }
  }
  while (pugi::xml_node old = fresh ? fresh.next_sibling() : node.first_child())
    node.remove_child(old);
}

int16_t Int16::Read(std::string_view text) { return CInt(text); }

int32_t Int32::Read(std::string_view text) { return CLng(text); }

bool Words::Read(std::string_view text) { return String_To_Bool(text); }

std::string Words::Write(bool value) { return Bool_To_String(value); }

bool Letters::Read(std::string_view text) { return text == "t" || text == "Y"; }

std::string Letters::Write(bool value) { return value ? "t" : "f"; }

}  // namespace zv::xml
