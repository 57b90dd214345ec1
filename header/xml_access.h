#pragma once
// How every typed accessor of the recording header reaches its element, written once:
//  - the query forms (each the first match of one XPath expression in document order, found
//    afresh on every call: no cache);
//  - the value forms (text as is, 16-bit and 32-bit numbers, the two true/false conventions);
//  - the four ways a member meets a missing element or a bad text.
// An accessor then only names its element, its value form and its family:
//
//   Get<Int16>(doc, Anywhere("num_frames"))                       no trap: 91, 13, 6 reach the
//   caller Get_Or<Text>(doc, Anywhere("comp_name"), "Unknown computer name")   fixed fallback
//   Get_Skipping<Text>(doc, Anywhere("exe_name"))                 skip on failure: keeps its preset
//   Let_Skipping<Text>(doc, Anywhere("phidget_serial"), v)        skip on failure: stores nothing
//
// The fourth family (the document operations, trapped only while g_Compiled is set) is the
// trap helper of core/error_trap.h around the class's own document members.

#include <cstdint>
#include <pugixml.hpp>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>

namespace zv::xml {

// ---- Query forms. A number is the plain decimal text of its 16-bit value ("1", "-3", never
// "01"), which is how the builder writes the id attributes; the match is textual.
//
// Each form stands for one XPath expression and selects exactly what that expression selects
// first in document order, but the fixed forms are found by walking the document itself: a
// field shown on screen reads the heat's start this way, and a query text built and compiled per
// read would cost every field heap allocations and a compile. Any other XPath text is a query
// too (compiled per call), for the rare reader that needs one.
class Query {
 public:
  // Any XPath expression.
  Query(const char* xpath) : shape_(Shape::XPath), xpath_(xpath) {}
  Query(std::string xpath) : shape_(Shape::XPath), xpath_(std::move(xpath)) {}

  // The XPath expression the query stands for.
  std::string XPath() const;
  operator std::string() const { return XPath(); }
  friend bool operator==(const Query& query, std::string_view xpath) {
    return query.XPath() == xpath;
  }

 private:
  enum class Shape : uint8_t {
    XPath,
    Anywhere,
    In_Section,
    Numbered,
    Record,
    Record_Child,
    Lane_Child
  };
  Query(Shape shape, std::string_view outer, std::string_view record, std::string_view name,
        int16_t outer_id = 0, int16_t id = 0)
      : shape_(shape), outer_(outer), record_(record), name_(name), outer_id_(outer_id), id_(id) {}

  friend Query Anywhere(std::string_view name);
  friend Query In_Section(std::string_view section, std::string_view name);
  friend Query Numbered(std::string_view stem, int16_t number);
  friend Query Heat_Child(int16_t heat, std::string_view name);
  friend Query Lane_Child(int16_t heat, int16_t lane, std::string_view name);
  friend Query Record_Child(std::string_view record, int16_t id, std::string_view name);
  friend Query Record(std::string_view record, int16_t id);
  friend pugi::xml_node Find(const pugi::xml_document& doc, const Query& query,
                             std::source_location where);

  Shape shape_;
  // The names are views: the forms are made from fixed names (literals) and used at once.
  std::string_view outer_;   // In_Section: the section; Numbered: the stem; Lane_Child: the heat
  std::string_view record_;  // Record, Record_Child, Lane_Child: the element carrying the id
  std::string_view name_;    // the element selected (none for Record)
  int16_t outer_id_ = 0;     // Lane_Child: the heat's id; Numbered: the number
  int16_t id_ = 0;           // Record, Record_Child, Lane_Child: the record's id
  std::string xpath_;        // XPath only
};

// "//name": the first element of that name anywhere.
Query Anywhere(std::string_view name);
// "//section/name".
Query In_Section(std::string_view section, std::string_view name);
// "//" + stem + number: "//lane_x_1" (never lane_x_10), "//file_comment3".
Query Numbered(std::string_view stem, int16_t number);
// "//heat_record[@id='heat']/name".
Query Heat_Child(int16_t heat, std::string_view name);
// "//heat_record[@id='heat']//lane_record[@id='lane']/name".
Query Lane_Child(int16_t heat, int16_t lane, std::string_view name);
// "//record[@id='id']/name" for box, marathonclass, stream_header, trace, graph_object.
Query Record_Child(std::string_view record, int16_t id, std::string_view name);
// "//record[@id='id']": the record itself (an animation line).
Query Record(std::string_view record, int16_t id);

// The first node the query selects, in document order; an empty node when it selects nothing
// (for the few readers that ask whether an element is there before they touch it).
pugi::xml_node Find(const pugi::xml_document& doc, const Query& query,
                    std::source_location where = std::source_location::current());
// The same, with error 91 when it selects nothing.
pugi::xml_node Select(const pugi::xml_document& doc, const Query& query,
                      std::source_location where = std::source_location::current());

// An element's text content: the texts of all its descendants, joined in document order.
std::string Element_Text(pugi::xml_node node);
// Replaces the element's whole content with one text (none for the empty text); attributes stay.
void Replace_Text(pugi::xml_node node, std::string_view text,
                  std::source_location where = std::source_location::current());

// ---- Value forms: how a value is read from and written to an element's text. A read that
// can fail raises at the place it is given.

// Text, stored and returned unchanged.
struct Text {
  using type = std::string;
  static type Read(std::string_view text, std::source_location = {}) { return std::string(text); }
  static std::string Write(const type& value) { return value; }
};
// A 16-bit number: read as a decimal ("." as the point, halves to even), error 13 for a text
// that is not a number (the empty text included), error 6 outside -32768..32767; written as
// plain decimal text, so a default "000" becomes "0" on its first write.
struct Int16 {
  using type = int16_t;
  static type Read(std::string_view text,
                   std::source_location where = std::source_location::current());
  static std::string Write(type value) { return std::to_string(value); }
};
// A 32-bit number, the same way in -2147483648..2147483647.
struct Int32 {
  using type = int32_t;
  static type Read(std::string_view text,
                   std::source_location where = std::source_location::current());
  static std::string Write(type value) { return std::to_string(value); }
};
// The words convention: written "True"/"False", read as true only for exactly "True".
struct Words {
  using type = bool;
  static type Read(std::string_view text, std::source_location = {});
  static std::string Write(type value);
};
// The letters convention: written "t"/"f", read as true for exactly "t" or "Y".
struct Letters {
  using type = bool;
  static type Read(std::string_view text, std::source_location = {});
  static std::string Write(type value);
};

// ---- The families.

// 1. No error trap: a missing element is error 91, a bad text 13 or 6, all reaching the caller
// with the statement of the member that asked (the report names the accessor's line, not one of
// this file). A write whose element is missing changes nothing before it fails.
template <class V>
typename V::type Get(const pugi::xml_document& doc, const Query& query,
                     std::source_location where = std::source_location::current()) {
  return V::Read(Element_Text(Select(doc, query, where)), where);
}
template <class V>
void Let(pugi::xml_document& doc, const Query& query, const typename V::type& value,
         std::source_location where = std::source_location::current()) {
  const std::string text = V::Write(value);
  Replace_Text(Select(doc, query, where), text, where);
}

// 1a. The same write for an element that every header written must carry: a header that lacks
// it gets it, first in the section (in the root element when the section is missing too).
pugi::xml_node Select_Or_Make(pugi::xml_document& doc, std::string_view section,
                              std::string_view name,
                              std::source_location where = std::source_location::current());
template <class V>
void Let_Making(pugi::xml_document& doc, std::string_view section, std::string_view name,
                const typename V::type& value,
                std::source_location where = std::source_location::current()) {
  const std::string text = V::Write(value);
  Replace_Text(Select_Or_Make(doc, section, name, where), text, where);
}

// 2. Fixed fallback: any failure inside the member gives its fixed value, whatever g_Compiled
// holds, and nothing is reported. An element that exists with an empty text gives that text.
template <class Body, class T>
T Fallback(T fallback, Body&& body) {
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}
template <class V>
typename V::type Get_Or(const pugi::xml_document& doc, const Query& query,
                        typename V::type fallback) {
  return Fallback(std::move(fallback), [&] { return Get<V>(doc, query); });
}

// 3. Skip on failure: the failing step is passed over. A read keeps the value its result held
// before the step (the empty text, 0, or a preset such as "n"); a write stores nothing.
template <class V>
typename V::type Get_Skipping(const pugi::xml_document& doc, const Query& query,
                              typename V::type preset = {}) {
  try {
    return Get<V>(doc, query);
  } catch (...) {
    return preset;
  }
}
template <class V>
void Let_Skipping(pugi::xml_document& doc, const Query& query, const typename V::type& value) {
  try {
    Let<V>(doc, query, value);
  } catch (...) {
  }
}

}  // namespace zv::xml
