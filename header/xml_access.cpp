#include "header/xml_access.h"

#include <charconv>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "core/formatting.h"
#include "core/xml_check.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv::xml {

namespace {

// A 16-bit number's plain decimal text, in a buffer of the caller's.
struct Number_Text {
  char digits[8];
  std::string_view text;
  explicit Number_Text(int16_t number) {
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text = std::string_view(digits, static_cast<size_t>(end - digits));
  }
};

// The element's name is exactly `name`. Most names differ in their first letters, so the text is
// compared as it goes, with no length taken first.
bool Named(pugi::xml_node node, std::string_view name) {
  const char* text = node.name();
  for (const char c : name) {
    if (*text++ != c) return false;
  }
  return *text == 0 && node.type() == pugi::node_element;
}

// [@id='id']: some id attribute of the element holds exactly that text.
bool Has_Id(pugi::xml_node node, std::string_view id) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (std::string_view(a.name()) == "id" && id == a.value()) return true;
  }
  return false;
}

// The first element in document order that meets the test, as "//" walks the document. The
// library's own traversal steps from node to node; the test sees each node once and the walk
// ends at the first match.
template <class Test>
pugi::xml_node First_Element(const pugi::xml_document& doc, const Test& test) {
  struct Walker final : pugi::xml_tree_walker {
    const Test& test;
    pugi::xml_node found;
    explicit Walker(const Test& t) : test(t) {}
    bool for_each(pugi::xml_node& node) override {
      if (!test(node)) return true;
      found = node;
      return false;
    }
  } walker(test);
  pugi::xml_node root = doc;
  root.traverse(walker);
  return walker.found;
}

std::string Quoted_Id(std::string_view record, int16_t id) {
  return "//" + std::string(record) + "[@id='" + std::to_string(id) + "']";
}

}  // namespace

Query Anywhere(std::string_view name) { return Query(Query::Shape::Anywhere, {}, {}, name); }

Query In_Section(std::string_view section, std::string_view name) {
  return Query(Query::Shape::In_Section, section, {}, name);
}

Query Numbered(std::string_view stem, int16_t number) {
  return Query(Query::Shape::Numbered, stem, {}, {}, number);
}

Query Heat_Child(int16_t heat, std::string_view name) {
  return Record_Child("heat_record", heat, name);
}

Query Lane_Child(int16_t heat, int16_t lane, std::string_view name) {
  return Query(Query::Shape::Lane_Child, "heat_record", "lane_record", name, heat, lane);
}

Query Record_Child(std::string_view record, int16_t id, std::string_view name) {
  return Query(Query::Shape::Record_Child, {}, record, name, 0, id);
}

Query Record(std::string_view record, int16_t id) {
  return Query(Query::Shape::Record, {}, record, {}, 0, id);
}

std::string Query::XPath() const {
  const std::string name(name_);
  switch (shape_) {
    case Shape::XPath:
      return xpath_;
    case Shape::Anywhere:
      return "//" + name;
    case Shape::In_Section:
      return "//" + std::string(outer_) + "/" + name;
    case Shape::Numbered:
      return "//" + std::string(outer_) + std::to_string(outer_id_);
    case Shape::Record:
      return Quoted_Id(record_, id_);
    case Shape::Record_Child:
      return Quoted_Id(record_, id_) + "/" + name;
    case Shape::Lane_Child:
      return Quoted_Id(outer_, outer_id_) + Quoted_Id(record_, id_) + "/" + name;
  }
  return xpath_;
}

pugi::xml_node Find(const pugi::xml_document& doc, const Query& query, std::source_location where) {
  pugi::xml_node found;
  const Number_Text id(query.id_);
  switch (query.shape_) {
    case Query::Shape::XPath:
      try {
        found = doc.select_node(query.xpath_.c_str()).node();
      } catch (const pugi::xpath_exception& e) {
        // Queries are built from fixed names and numbers only; a bad one is a fault of ours.
        Raise(vberr::Invalid_Procedure_Call, std::string("XPath: ") + e.what(), where);
      }
      break;
    case Query::Shape::Anywhere:
      found = First_Element(doc, [&](pugi::xml_node n) { return Named(n, query.name_); });
      break;
    case Query::Shape::In_Section:
      found = First_Element(doc, [&](pugi::xml_node n) {
        return Named(n, query.name_) && Named(n.parent(), query.outer_);
      });
      break;
    case Query::Shape::Numbered: {
      const Number_Text number(query.outer_id_);
      found = First_Element(doc, [&](pugi::xml_node n) {
        const std::string_view name = n.name();
        return name.size() == query.outer_.size() + number.text.size() &&
               name.starts_with(query.outer_) && name.ends_with(number.text) &&
               n.type() == pugi::node_element;
      });
      break;
    }
    case Query::Shape::Record:
      found = First_Element(
          doc, [&](pugi::xml_node n) { return Named(n, query.record_) && Has_Id(n, id.text); });
      break;
    case Query::Shape::Record_Child:
      found = First_Element(doc, [&](pugi::xml_node n) {
        if (!Named(n, query.name_)) return false;
        const pugi::xml_node record = n.parent();
        return Named(record, query.record_) && Has_Id(record, id.text);
      });
      break;
    case Query::Shape::Lane_Child: {
      // "//heat//lane/name": the lane record lies anywhere inside a heat record of that id.
      const Number_Text heat(query.outer_id_);
      found = First_Element(doc, [&](pugi::xml_node n) {
        if (!Named(n, query.name_)) return false;
        const pugi::xml_node lane = n.parent();
        if (!Named(lane, query.record_) || !Has_Id(lane, id.text)) return false;
        for (pugi::xml_node up = lane.parent(); up; up = up.parent()) {
          if (Named(up, query.outer_) && Has_Id(up, heat.text)) return true;
        }
        return false;
      });
      break;
    }
  }
  return found;
}

pugi::xml_node Select(const pugi::xml_document& doc, const Query& query,
                      std::source_location where) {
  const pugi::xml_node found = Find(doc, query, where);
  if (!found) Raise(vberr::Object_Variable_Not_Set, {}, where);
  return found;
}

pugi::xml_node Select_Or_Make(pugi::xml_document& doc, std::string_view section,
                              std::string_view name, std::source_location where) {
  if (const pugi::xml_node found = Find(doc, Anywhere(name), where)) return found;
  pugi::xml_node parent = Find(doc, Anywhere(section), where);
  if (!parent) parent = doc.document_element();
  if (!parent) Raise(vberr::Object_Variable_Not_Set, {}, where);
  const pugi::xml_node made = parent.prepend_child(std::string(name).c_str());
  if (!made) Raise(vberr::Out_Of_Memory, {}, where);
  return made;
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

void Replace_Text(pugi::xml_node node, std::string_view text, std::source_location where) {
  // Build the new text before dropping the old content, so a failure leaves the element whole.
  pugi::xml_node fresh;
  if (!text.empty()) {
    fresh = node.prepend_child(pugi::node_pcdata);
    // A control character (pasted into an event name, say) is written as a blank: XML has no
    // form for it, and one in the text would make the header unreadable to every XML tool.
    if (!fresh || !fresh.set_value(XML_Safe_Text(text).c_str())) {
      if (fresh) node.remove_child(fresh);
      Raise(vberr::Out_Of_Memory, {}, where);
    }
  }
  while (pugi::xml_node old = fresh ? fresh.next_sibling() : node.first_child())
    node.remove_child(old);
}

int16_t Int16::Read(std::string_view text, std::source_location where) { return CInt(text, where); }

int32_t Int32::Read(std::string_view text, std::source_location where) { return CLng(text, where); }

bool Words::Read(std::string_view text, std::source_location) { return String_To_Bool(text); }

std::string Words::Write(bool value) { return Bool_To_String(value); }

bool Letters::Read(std::string_view text, std::source_location) {
  return text == "t" || text == "Y";
}

std::string Letters::Write(bool value) { return value ? "t" : "f"; }

}  // namespace zv::xml
