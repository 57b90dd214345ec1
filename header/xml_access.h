#pragma once
// How every typed accessor of the recording header reaches its element, written once:
//  - the query forms (one XPath expression per call, first match in document order, no cache);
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
#include <string>
#include <string_view>
#include <utility>

namespace zv::xml {

// ---- Query forms. A number is the plain decimal text of its 16-bit value ("1", "-3", never
// "01"), which is how the builder writes the id attributes; the match is textual.

// "//name": the first element of that name anywhere.
std::string Anywhere(std::string_view name);
// "//section/name".
std::string In_Section(std::string_view section, std::string_view name);
// "//" + stem + number: "//lane_x_1" (never lane_x_10), "//file_comment3".
std::string Numbered(std::string_view stem, int16_t number);
// "//heat_record[@id='heat']/name".
std::string Heat_Child(int16_t heat, std::string_view name);
// "//heat_record[@id='heat']//lane_record[@id='lane']/name".
std::string Lane_Child(int16_t heat, int16_t lane, std::string_view name);
// "//record[@id='id']/name" for box, marathonclass, stream_header, trace, graph_object.
std::string Record_Child(std::string_view record, int16_t id, std::string_view name);
// "//record[@id='id']": the record itself (an animation line).
std::string Record(std::string_view record, int16_t id);

// The first node the query selects, in document order. Error 91 when it selects nothing.
pugi::xml_node Select(const pugi::xml_document& doc, const std::string& query);

// An element's text content: the texts of all its descendants, joined in document order.
std::string Element_Text(pugi::xml_node node);
// Replaces the element's whole content with one text (none for the empty text); attributes stay.
void Replace_Text(pugi::xml_node node, std::string_view text);

// ---- Value forms: how a value is read from and written to an element's text.

// Text, stored and returned unchanged.
struct Text {
  using type = std::string;
  static type Read(std::string_view text) { return std::string(text); }
  static std::string Write(const type& value) { return value; }
};
// A 16-bit number: read as a decimal ("." as the point, halves to even), error 13 for a text
// that is not a number (the empty text included), error 6 outside -32768..32767; written as
// plain decimal text, so a default "000" becomes "0" on its first write.
struct Int16 {
  using type = int16_t;
  static type Read(std::string_view text);
  static std::string Write(type value) { return std::to_string(value); }
};
// A 32-bit number, the same way in -2147483648..2147483647.
struct Int32 {
  using type = int32_t;
  static type Read(std::string_view text);
  static std::string Write(type value) { return std::to_string(value); }
};
// The words convention: written "True"/"False", read as true only for exactly "True".
struct Words {
  using type = bool;
  static type Read(std::string_view text);
  static std::string Write(type value);
};
// The letters convention: written "t"/"f", read as true for exactly "t" or "Y".
struct Letters {
  using type = bool;
  static type Read(std::string_view text);
  static std::string Write(type value);
};

// ---- The families.

// 1. No error trap: a missing element is error 91, a bad text 13 or 6, all reaching the caller.
// A write whose element is missing changes nothing before it fails.
template <class V>
typename V::type Get(const pugi::xml_document& doc, const std::string& query) {
  return V::Read(Element_Text(Select(doc, query)));
}
template <class V>
void Let(pugi::xml_document& doc, const std::string& query, const typename V::type& value) {
  const std::string text = V::Write(value);
  Replace_Text(Select(doc, query), text);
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
typename V::type Get_Or(const pugi::xml_document& doc, const std::string& query,
                        typename V::type fallback) {
  return Fallback(std::move(fallback), [&] { return Get<V>(doc, query); });
}

// 3. Skip on failure: the failing step is passed over. A read keeps the value its result held
// before the step (the empty text, 0, or a preset such as "n"); a write stores nothing.
template <class V>
typename V::type Get_Skipping(const pugi::xml_document& doc, const std::string& query,
                              typename V::type preset = {}) {
  try {
    return Get<V>(doc, query);
  } catch (...) {
    return preset;
  }
}
template <class V>
void Let_Skipping(pugi::xml_document& doc, const std::string& query,
                  const typename V::type& value) {
  try {
    Let<V>(doc, query, value);
  } catch (...) {
  }
}

}  // namespace zv::xml
