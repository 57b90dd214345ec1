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
#include "core/xml_check.h"
#include "header/xml_access.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

constexpr const char* kModule = " of Class Module Cls_XML_header";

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
    // The one check every XML text of the program passes; a refused text leaves the document
    // empty, with nothing of it or of the previous header.
    const XML_Check check = Parse_Well_Formed_XML(*m_DOM, xmls);
    DOM_serialize();
    m_Parse_OK = check.ok();
    if (!m_Parse_OK && !g_Compiled) {
      const auto [line, srctext] = XML_Line_At(xmls, check.offset);
      MsgBox("XML parse failed! reason = " + check.reason + " line = " + std::to_string(line) +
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
