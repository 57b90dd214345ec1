// The document side of Cls_XML_header: creation, parsing, serializing, lengths, the letters
// convention and the dump. The builders are in create_header.cpp, the typed accessors in the
// accessors_*.cpp files.
#include "header/cls_xml_header.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/xml_access.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

constexpr const char* kModule = " of Class Module Cls_XML_header";

// What the original's parser kept: declaration, comments and processing instructions stay;
// whitespace-only text between elements is dropped; line ends and entities are normalised.
// Parsed as a fragment so that text beside the root is kept and can be refused below (the
// parser would silently drop it otherwise).
constexpr unsigned kParse_Options = pugi::parse_default | pugi::parse_declaration |
                                    pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// Raw: no indentation, no byte-order mark, no declaration added, text nodes written as held.
constexpr unsigned kSave_Options = pugi::format_raw | pugi::format_no_declaration;

struct String_Writer final : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

std::string Serialize(const pugi::xml_document& doc) {
  String_Writer out;
  doc.save(out, "", kSave_Options, pugi::encoding_utf8);
  return out.text;
}

// The line number (from 1) and the text of that line, at a byte offset of the source.
void Locate(const std::string& source, ptrdiff_t offset, long& line, std::string& srctext) {
  const size_t at = offset < 0 ? 0 : std::min(static_cast<size_t>(offset), source.size());
  line = 1 + static_cast<long>(std::count(source.begin(), source.begin() + at, '\n'));
  const size_t begin = source.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = (begin == std::string::npos || at == 0) ? 0 : begin + 1;
  size_t to = source.find('\n', at);
  if (to == std::string::npos) to = source.size();
  srctext = source.substr(from, to - from);
  if (!srctext.empty() && srctext.back() == '\r') srctext.pop_back();
}

// A header is one root element; a well-formed fragment with several, or with text beside the
// root, is refused like a text that does not parse. Returns the reason, empty when it is one.
std::string Check_One_Root(const pugi::xml_document& doc, ptrdiff_t& offset) {
  int elements = 0;
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_declaration && n != doc.first_child()) {
      offset = n.offset_debug();
      return "The XML declaration is allowed only at the start of the document.";
    }
    if (n.type() == pugi::node_element && ++elements == 2) {
      offset = n.offset_debug();
      return "Only one top level element is allowed.";
    }
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      offset = n.offset_debug();
      return "Text is not allowed outside the root element.";
    }
  }
  if (elements == 0) {
    offset = 0;
    return "The document has no root element.";
  }
  return {};
}

bool Names_Windows_1252(std::string encoding) {
  std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return encoding == "iso-8859-1" || encoding == "iso8859-1" || encoding == "latin1" ||
         encoding == "latin-1" || encoding == "windows-1252" || encoding == "cp1252";
}

}  // namespace

pugi::xml_node Cls_XML_header::Hand_Over_Slot::Renew(const char* name) {
  doc_.reset();
  pugi::xml_node element = doc_.append_child(name);
  if (!element) Raise(vberr::Out_Of_Memory);
  return element;
}

Cls_XML_header::Cls_XML_header() : m_DOM(std::make_unique<pugi::xml_document>()) {}

Cls_XML_header::~Cls_XML_header() { Trace("Cls_XML_header_Terminate"); }

std::string Cls_XML_header::XML_string() {
  return Trapped(std::string("XML_string") + kModule, [&] {
    DOM_serialize();
    return m_XML_string;
  });
}

int32_t Cls_XML_header::Len_XML() {
  DOM_serialize();
  return static_cast<int32_t>(Cp1252_Length(m_XML_string));
}

void Cls_XML_header::XML_string(const std::string& xmls) {
  Trapped(std::string("XML_string") + kModule, [&] {
    m_XML_input = xmls;
    m_Parse_OK = false;
    const pugi::xml_parse_result result =
        m_DOM->load_buffer(xmls.data(), xmls.size(), kParse_Options, pugi::encoding_utf8);
    std::string reason;
    ptrdiff_t offset = result.offset;
    if (!result) {
      reason = result.description();
    } else {
      reason = Check_One_Root(*m_DOM, offset);
    }
    // Nothing of a failed text survives, and nothing of the previous header either.
    if (!reason.empty()) m_DOM->reset();
    DOM_serialize();
    m_Parse_OK = reason.empty();
    if (!m_Parse_OK && !g_Compiled) {
      long line = 0;
      std::string srctext;
      Locate(xmls, offset, line, srctext);
      MsgBox("XML parse failed! reason = " + reason + " line = " + std::to_string(line) +
                 " srctext = " + srctext,
             vbOKOnly);
    }
  });
}

int16_t Cls_XML_header::XML_len() const {
  const size_t length = Cp1252_Length(m_XML_string);
  if (length > 32767) Raise(vberr::Overflow);
  return static_cast<int16_t>(length);
}

void Cls_XML_header::DOM_serialize() {
  Always_Trapped(std::string("DOM_serialize") + kModule, [&] {
    m_XML_string.clear();
    m_XML_string = Serialize(*m_DOM);
  });
}

std::string Cls_XML_header::Get_DOM_string() const { return Serialize(*m_DOM); }

std::string Cls_XML_header::Bool_to_XML_string(bool value) { return xml::Letters::Write(value); }

bool Cls_XML_header::XML_string_to_Bool(std::string_view text) { return xml::Letters::Read(text); }

void Cls_XML_header::Dump_XML_to_File(const std::string& name) {
  namespace fs = std::filesystem;
  const std::string file_name = name.empty() ? "xmldump.xml" : name;
  // The name comes from outside: it may name a file in the folder, never a path elsewhere.
  if (file_name == "." || file_name == ".." ||
      file_name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    Raise(vberr::Bad_File_Name);
  }
  if (g_AppData_Folder.empty()) Raise(vberr::Path_Not_Found);
  const fs::path path = fs::path(g_AppData_Folder) / file_name;

  std::string bytes = Get_DOM_string();
  const pugi::xml_node declaration = m_DOM->first_child();
  if (declaration.type() == pugi::node_declaration &&
      Names_Windows_1252(declaration.attribute("encoding").value())) {
    bytes = Utf8_To_Cp1252(bytes);
  }

  Kill_File(path.string());
  // Created anew, never through a link that someone put in the name's place meanwhile.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      Raise(Vb_Error_From_Errno(err));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) Raise(Vb_Error_From_Errno(errno));
  MsgBox("XML header dumped to: " + path.string(), vbOKOnly);
}

}  // namespace zv
