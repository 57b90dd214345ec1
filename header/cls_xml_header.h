#pragma once
// Cls_XML_header: the XML header of the open recording as a parsed document, and the only way
// to the header's facts. The recording handler owns the one instance: it hands over the header
// text when a recording opens, reads and writes every fact through the typed members, and takes
// the serialized text back when it rewrites the header.
//
// Naming. Every member keeps the name the header format gives it. A property with a read and a
// write accessor is one overloaded name: the read takes the selecting arguments (heat, lane,
// box, ...) and returns the value; the write takes the same arguments followed by the value.
//     hdr.Frames_no()              read          hdr.Frames_no(1500)             write
//     hdr.Heat_result(1, 3)        read          hdr.Heat_result(1, 3, 100000002) write
// Write-only members (the section switches, Update_Program, ...) have only the write form.
//
// Text. Texts are UTF-8 in memory. In a recording the header's bytes are Windows-1252: the
// caller decodes them (Cp1252_To_Utf8) before XML_string(set) and encodes XML_string() with
// Utf8_To_Cp1252, where a character the code page cannot hold becomes "?". Len_XML and XML_len
// count those encoded bytes, which is what the fixed header area limits.
//
// Failures are run-time errors (VbError): 91 for a missing element, 13 for a text that is not a
// number, 6 for a number out of range. Each accessor belongs to one family: no trap (the error
// reaches the caller), fixed fallback, skip on failure, or a document operation trapped while
// g_Compiled is set (see header/xml_access.h). Nothing is cached: every call runs one query on
// the document as it is at that moment, and a write never creates a missing element.

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zv {

class Cls_XML_header {
 public:
  Cls_XML_header();
  ~Cls_XML_header();
  Cls_XML_header(const Cls_XML_header&) = delete;
  Cls_XML_header& operator=(const Cls_XML_header&) = delete;

  // ---- Section switches of a new header (read by Create_Header only).
  void Golfing(bool value) { m_Golfing = value; }
  // True at creation; nothing in the program clears it.
  void Zevarine(bool value) { m_Zevarine = value; }
  void Brenvoli(bool value) { m_Brenvoli = value; }
  // Set before building the header of a new frame-slot recording: adds the frame stream section.
  void rgb(bool value) { m_rgb = value; }

  // ---- The document.
  // Serializes the document and returns the text (empty for an empty document).
  std::string XML_string();
  // Serializes the document; the length of the text in Windows-1252 bytes.
  int32_t Len_XML();
  // Parses xmls as the new document. A text that is not well-formed with exactly one root
  // element leaves the document empty (never the previous header) and Parse_OK false; while
  // error trapping is off a message tells why. Whitespace-only text between elements is dropped.
  void XML_string(const std::string& xmls);
  // The length in Windows-1252 bytes of the last serialization, without serializing again.
  // Error 6 above 32767.
  int16_t XML_len() const;
  // Whether the last text given to XML_string(set) parsed. False at creation.
  bool Parse_OK() const { return m_Parse_OK; }

  // Builds a new header with every element and its default, for the section switches above and
  // the program-wide g_Race_Header, g_Golf_Header and g_Dog_Header. The build goes into a fresh
  // document that replaces the current one only when the build succeeded. Leaves Parse_OK and
  // the last parsed input as they were.
  void Create_Header();
  // Builders of the parts of a new header. Each leaves the element it made in its own hand-over
  // slot (read below) and attaches nothing to the document.
  void Build_Stream_Header(int16_t IDnum);
  void Create_Traces_Record();
  void Create_Trace(int16_t my_trace);
  void Create_Grade_Record();
  void Build_Graph_Object(int16_t IDnum);
  void Build_Heat_Data(int16_t IDnum);

  // Serializes the document into the text XML_string() and XML_len() report.
  void DOM_serialize();
  void Build_Lane_Result(int16_t IDnum);

  // ---- The letters convention of the true/false elements: "t" for true, "f" for false; reads
  // true for exactly "t" or "Y", case significant.
  static std::string Bool_to_XML_string(bool value);
  static bool XML_string_to_Bool(std::string_view text);
  // Saves the document to a file of this name in the application-data folder (xmldump.xml for
  // an empty name), replacing an earlier one, and says so in a message box. Only a bare file
  // name is accepted (error 64 for a path). Bytes in the encoding the declaration names.
  void Dump_XML_to_File(const std::string& name);
  // The document's text; the text XML_len measures stays as it was.
  std::string Get_DOM_string() const;

  // ---- Hand-over slots: the element each builder made last (empty before its first call).
  pugi::xml_node Heat_Record() const { return m_Heat_Record.Element(); }
  pugi::xml_node Lane_Record() const { return m_Lane_Record.Element(); }
  pugi::xml_node Stream_Header() const { return m_Stream_Header.Element(); }
  pugi::xml_node Traces() const { return m_Traces.Element(); }
  pugi::xml_node Trace_Record() const { return m_Trace.Element(); }
  pugi::xml_node Grade_Record() const { return m_Grade_Record.Element(); }
  pugi::xml_node Graph_Object() const { return m_Graph_Object.Element(); }

 private:
  // An element built outside any document tree, as a builder hands it to its caller: it lives in
  // a small document of its own and is copied where the caller attaches it.
  class Hand_Over_Slot {
   public:
    pugi::xml_node Element() const { return doc_.document_element(); }
    // Forgets the last element and starts a new one of this name.
    pugi::xml_node Renew(const char* name);

   private:
    pugi::xml_document doc_;
  };

  void Build_File_Data(pugi::xml_node root);
  void Build_RGB_Data(pugi::xml_node root);
  void Build_Golf(pugi::xml_node root);
  void Build_Race(pugi::xml_node root);
  void Build_Dog(pugi::xml_node root);

  std::unique_ptr<pugi::xml_document> m_DOM;
  std::string m_XML_string;  // the text of the last serialization
  std::string m_XML_input;   // the text last given to XML_string(set), as it was
  bool m_Golfing = false;
  bool m_Zevarine = true;
  bool m_Brenvoli = false;
  bool m_rgb = false;
  bool m_Parse_OK = false;

  Hand_Over_Slot m_Heat_Record, m_Lane_Record;
  Hand_Over_Slot m_Traces, m_Trace, m_Stream_Header, m_Grade_Record, m_Graph_Object;
};

}  // namespace zv
