#pragma once
// The one well-formedness check of the program's XML texts, shared by Validate_XML_string and
// the header's parse, so the two can never disagree about a text.
//
// The parser alone is lenient where XML 1.0 is not: it keeps a raw "&" or a reference to an
// entity it does not know as text, takes control characters, and ignores text after the root.
// An outside XML tool refuses all of those, so they are refused here too.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace pugi {
class xml_document;
}

namespace zv {

struct XML_Check {
  std::string reason;    // empty when the text is well-formed
  ptrdiff_t offset = 0;  // the byte offset of the fault in the text
  bool ok() const { return reason.empty(); }
};

// Parses the text into doc as every XML text of the program is parsed: the declaration,
// comments and processing instructions kept, whitespace-only text between elements dropped,
// entities and line ends normalised. A text that is not one well-formed document with exactly
// one root element leaves doc empty, and the result tells why and where.
XML_Check Parse_Well_Formed_XML(pugi::xml_document& doc, std::string_view text);

// The 1-based line of a byte offset of the text, and that line's text without its line break.
std::pair<long, std::string> XML_Line_At(std::string_view text, ptrdiff_t offset);

// A text as an XML document may hold it: every control character but tab, line feed and
// carriage return becomes a blank. XML 1.0 has no form for them, not even a character
// reference, so writing one would make the whole document unreadable.
std::string XML_Safe_Text(std::string_view text);

}  // namespace zv
