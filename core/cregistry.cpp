/*
 * Reads, writes and lists registry-style keys and values through key_store, and registers file
 * types for a program. The object holds a current selection (class key, section, value name, type
 * and default) that Select or the association methods fill and that Value then acts on. Reads fall
 * back to the default when the value cannot be had, while failed writes, creations and deletions
 * raise a cRegistry_Error. The association methods reach the store through SetClassesValue and
 * overwrite the selection as they go, so a caller must select again afterwards.
 */
#include "core/cregistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/format_message.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/key_store.h"

namespace zv {
namespace {

// The predefined roots, such as HKEY_CLASSES_ROOT at 0x80000000, have the top bit set and are
// negative as int32_t; the cast keeps their bits.
uint32_t Root(int32_t class_key) { return static_cast<uint32_t>(class_key); }

// Error source in the form "program.cRegistry", from the running executable's name without its
// extension. If the link cannot be read, just ".cRegistry" remains.
std::string Source() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::string() : exe.stem().string()) + ".cRegistry";
}

// A text value's bytes: the text in the ANSI code page and its terminating zero.
std::vector<uint8_t> Text_Bytes(const std::string& text) {
  const std::string ansi = Utf8_To_Cp1252(text);
  std::vector<uint8_t> bytes(ansi.begin(), ansi.end());
  bytes.push_back(0);
  return bytes;
}

// A "%" with another "%" from the second character after it: a name between two percent signs,
// which only an expandable text may hold. Two adjacent percent signs are no name.
bool Names_A_Variable(const std::string& text) {
  // The second search starts two places on, so at least one character lies between the signs.
  // "%A%" matches at index 2; "%%" and "50% off" do not match.
  const size_t first = text.find('%');
  return first != std::string::npos && text.find('%', first + 2) != std::string::npos;
}

// Lowest byte first: 01 02 00 00 gives 513. Missing bytes count as 0 and bytes past the fourth are
// ignored.
int32_t Dword_Of(const std::vector<uint8_t>& data) {
  uint8_t b[4] = {0, 0, 0, 0};
  std::copy_n(data.begin(), std::min<size_t>(4, data.size()), b);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 |
                              static_cast<uint32_t>(b[3]) << 24);
}

std::vector<uint8_t> Dword_Bytes(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

}  // namespace

// The text form used both for stored text values and for error messages. An empty variant gives
// empty text, and a double has up to 15 significant digits, so 0.1 gives "0.1".
std::string Reg_Value_Text(const Reg_Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int16_t v) const { return std::to_string(v); }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(double v) const {
      char text[40];
      std::snprintf(text, sizeof text, "%.15G", v);
      return text;
    }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::vector<uint8_t>& bytes) const {
      return Cp1252_To_Utf8(std::string(bytes.begin(), bytes.end()));
    }
  };
  return std::visit(Visitor{}, value);
}

cRegistry_Error::cRegistry_Error(int32_t number, std::string description, std::string source,
                                 std::source_location where)
    : VbError(number, std::move(description), where), source_(std::move(source)) {}

void cRegistry::Raise_Error(int32_t number, const std::string& description,
                            std::source_location where) const {
  // Being derived from VbError, this is also caught by the handlers for VbError further down.
  throw cRegistry_Error(number, description, Source(), where);
}

std::string cRegistry::Write_Failure_Text(const Reg_Value& value) const {
  return "Failed to set registry value Key: '" + std::to_string(m_hClassKey) + "',Section: '" +
         m_sSectionKey + "',Key: '" + m_sValueKey + "' to value: '" + Reg_Value_Text(value) + "'";
}

// A name of three or more characters is kept, with two leading backslashes added if absent: "srv"
// becomes "\\srv". A shorter one clears the machine, and Value then makes no connection.
void cRegistry::Machine(const std::string& sMachine) {
  if (sMachine.size() >= 3) {
    m_sMachine = sMachine.starts_with("\\\\") ? sMachine : "\\\\" + sMachine;
  } else {
    m_sMachine.clear();
  }
}

bool cRegistry::KeyExists() const {
  // key_store answers with a status code, so 0 means the key is there.
  return key_store::Key_Exists(Root(m_hClassKey), m_sSectionKey) == 0;
}

// Answers true or raises; false is never returned. DeleteKey and DeleteValue do the same.
bool cRegistry::CreateKey() {
  if (key_store::Create_Key(Root(m_hClassKey), m_sSectionKey) != 0) {
    Raise_Error(26001, "Failed to create registry Key: '" + m_sSectionKey);
  }
  return true;
}

bool cRegistry::DeleteKey() {
  if (key_store::Delete_Key(Root(m_hClassKey), m_sSectionKey) != 0) {
    Raise_Error(26001, "Failed to delete registry Key: '" + std::to_string(m_hClassKey) +
                           "',Section: '" + m_sSectionKey);
  }
  return true;
}

bool cRegistry::DeleteValue() {
  // Checked first so that a missing key is reported differently from a value that could not be
  // deleted.
  if (key_store::Key_Exists(Root(m_hClassKey), m_sSectionKey) != 0) {
    Raise_Error(26001, "Failed to open key '" + std::to_string(m_hClassKey) + "',Section: '" +
                           m_sSectionKey + "' for delete access");
  }
  if (key_store::Delete_Value(Root(m_hClassKey), m_sSectionKey, m_sValueKey) != 0) {
    Raise_Error(26001, "Failed to delete registry Key: '" + std::to_string(m_hClassKey) +
                           "',Section: '" + m_sSectionKey + "',Key: '" + m_sValueKey);
  }
  return true;
}

// Reads the selected value. A failed connection, a missing value or a damaged number gives the
// default silently; a key that cannot be found also shows a message box first.
Reg_Value cRegistry::Value() {
  if (!m_sMachine.empty() && key_store::Connect(m_sMachine, Root(m_hClassKey)) != 0) {
    return m_vDefault;
  }
  if (const int err = key_store::Key_Exists(Root(m_hClassKey), m_sSectionKey); err != 0) {
    MsgBox("Error reading registry, " + System_Error_Text(err), vbOKOnly);
    return m_vDefault;
  }
  key_store::Value found;
  if (key_store::Query_Value(Root(m_hClassKey), m_sSectionKey, m_sValueKey, found) != 0) {
    return m_vDefault;
  }
  // A number whose bytes are not the four of its type is damaged: the default, as for a
  // missing value.
  if ((found.type == key_store::REG_DWORD || found.type == key_store::REG_DWORD_BIG_ENDIAN) &&
      found.data.size() != 4) {
    return m_vDefault;
  }
  // The type found replaces the selected one, so a later write without a new Select follows it.
  // After reading binary data, for example, writing a text raises an error.
  m_eValueType = static_cast<int32_t>(found.type);
  switch (found.type) {
    case key_store::REG_SZ:
    case key_store::REG_MULTI_SZ:
    case key_store::REG_EXPAND_SZ: {
      // The size counts the terminating zero; an empty value is the empty text.
      const size_t chars = found.data.empty() ? 0 : found.data.size() - 1;
      // The last byte is dropped as the terminator. A REG_MULTI_SZ comes back as one text with the
      // zeros between its parts still inside.
      std::string text =
          Cp1252_To_Utf8(std::string(reinterpret_cast<const char*>(found.data.data()), chars));
      // Percent names are replaced just for the expandable type; a REG_SZ holding "%HOME%" is
      // returned unchanged.
      if (found.type == key_store::REG_EXPAND_SZ) text = ExpandEnvironmentText(text);
      return text;
    }
    case key_store::REG_DWORD:
      return Dword_Of(found.data);
    case key_store::REG_DWORD_BIG_ENDIAN:
      // Dword_Of reads the lowest byte first, so the result is turned round: 00 00 00 05 is first
      // read as 0x05000000 and becomes 5.
      return ReverseLongBytes(Dword_Of(found.data));
    default:
      return found.data;
  }
}

// Writes under the selected type and creates the key if needed. The key is created before the
// value is checked against the type, so it can exist even when the value is then refused. A failed
// connection returns without writing or raising.
void cRegistry::Value(const Reg_Value& vValue) {
  if (!m_sMachine.empty() && key_store::Connect(m_sMachine, Root(m_hClassKey)) != 0) return;
  if (key_store::Create_Key(Root(m_hClassKey), m_sSectionKey) != 0) {
    Raise_Error(26001, Write_Failure_Text(vValue));
  }
  int result = 0;
  bool write = true;
  key_store::Value out;
  switch (m_eValueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      const std::string text = Reg_Value_Text(vValue);
      // The text decides the stored type, not the selection: "%HOME%\x" is stored as expandable,
      // and a plain text as REG_SZ even when REG_EXPAND_SZ was selected.
      out.type = Names_A_Variable(text) ? key_store::REG_EXPAND_SZ : key_store::REG_SZ;
      out.data = Text_Bytes(text);
      break;
    }
    case REG_BINARY:
      if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&vValue)) {
        out.type = key_store::REG_BINARY;
        out.data = *bytes;
      } else {
        // Raised directly, with no description or source, unlike the other write failures.
        throw cRegistry_Error(26001, {}, {});
      }
      break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
      // Both number types are stored as a plain REG_DWORD, matching the low-byte-first order
      // Dword_Bytes produces.
      out.type = key_store::REG_DWORD;
      if (const auto* v16 = std::get_if<int16_t>(&vValue)) {
        // Widening keeps the sign: -1 as 16 bits is stored as FF FF FF FF.
        out.data = Dword_Bytes(*v16);
      } else if (const auto* v32 = std::get_if<int32_t>(&vValue)) {
        out.data = Dword_Bytes(*v32);
      } else {
        write = false;  // not a number of 16 or 32 bits: nothing to write, and no failure
      }
      break;
    default:
      write = false;
      result = 13;
  }
  if (write) result = key_store::Set_Value(Root(m_hClassKey), m_sSectionKey, m_sValueKey, out);
  if (result != 0) Raise_Error(Err_Set_Value, Write_Failure_Text(vValue));
  // Reached after a successful write and also when a value was passed over as no 16 or 32 bit
  // number; a raised error leaves the old m_vValue.
  m_vValue = vValue;
}

// Lists the names of the values in the selected section. A failed listing also answers true, with
// an empty list and a count of 0.
bool cRegistry::EnumerateValues(std::vector<std::string>& sKeyNames, int32_t& iKeyCount) {
  sKeyNames.clear();
  iKeyCount = 0;
  std::vector<std::string> names;
  if (key_store::Enum_Values(Root(m_hClassKey), m_sSectionKey, names) == 0) {
    for (std::string& n : names) {
      sKeyNames.push_back(std::move(n));
      ++iKeyCount;
    }
  }
  return true;
}

bool cRegistry::EnumerateSections(std::vector<std::string>& sSect, int32_t& iSectCount) {
  sSect.clear();
  iSectCount = 0;
  try {
    std::vector<std::string> names;
    if (key_store::Enum_Keys(Root(m_hClassKey), m_sSectionKey, names) == 0) {
      for (std::string& n : names) {
        sSect.push_back(n.substr(0, 255));
        ++iSectCount;
      }
    }
  } catch (const VbError& e) {
    // The error number is replaced by Err_Enumerate, while the original description is kept.
    Raise_Error(Err_Enumerate, e.description());
  } catch (const std::exception& e) {
    Raise_Error(Err_Enumerate, e.what());
  }
  return true;
}

// Writes the same text twice: under HKEY_CLASSES_ROOT and under SOFTWARE\Classes in
// HKEY_LOCAL_MACHINE. The section is put back at the end, but the class key stays at
// HKEY_LOCAL_MACHINE.
void cRegistry::SetClassesValue(const std::string& sValue) {
  m_hClassKey = HKEY_CLASSES_ROOT;
  Value(Reg_Value(sValue));
  const std::string section = m_sSectionKey;
  m_hClassKey = HKEY_LOCAL_MACHINE;
  m_sSectionKey = "SOFTWARE\\Classes\\" + section;
  Value(Reg_Value(sValue));
  m_sSectionKey = section;
}

// Registers an extension, its class and the class's menu commands. The first failed write raises
// and ends the work, leaving the entries written before it in place. sAssociation is given without
// its dot, which is added here.
void cRegistry::CreateEXEAssociation(const std::string& sExePath, const std::string& sClassName,
                                     const std::string& sClassDescription,
                                     const std::string& sAssociation,
                                     const std::string& sOpenMenuText, bool bSupportPrint,
                                     const std::string& sPrintMenuText, bool bSupportNew,
                                     const std::string& sNewMenuText, bool bSupportInstall,
                                     const std::string& sInstallMenuText,
                                     int32_t lDefaultIconIndex) {
  std::string exe = sExePath;
  exe.erase(0, exe.find_first_not_of(' '));
  exe.erase(exe.find_last_not_of(' ') + 1);
  if (!exe.starts_with('"')) exe.insert(0, "\"");
  // The size test matters for an empty path: after the opening quote it is a single character that
  // already ends with a quote, and it still needs the closing one.
  if (exe.size() < 2 || !exe.ends_with('"')) exe += '"';

  m_eValueType = REG_SZ;
  auto entry = [&](const std::string& key, const std::string& value) {
    m_sSectionKey = key;
    // An empty value name addresses the key's default value, where the shell looks for class
    // names, menu texts and commands.
    m_sValueKey.clear();
    SetClassesValue(value);
  };
  auto or_default = [](const std::string& text, const std::string& fallback) {
    return text.empty() ? fallback : text;
  };
  const std::string shell = sClassName + "\\shell\\";
  entry("." + sAssociation, sClassName);
  entry(sClassName, sClassDescription);
  entry(shell + "open", or_default(sOpenMenuText, "&Open"));
  // The shell puts the chosen file's path in place of %1, and the quotes keep a path with spaces
  // as one argument. The single percent sign does not make the text expandable.
  entry(shell + "open\\command", exe + " \"%1\"");
  if (bSupportPrint) {
    entry(shell + "print", or_default(sPrintMenuText, "&Print"));
    entry(shell + "print\\command", exe + " /p \"%1\"");
  }
  if (bSupportInstall) {
    entry(shell + "add", or_default(sInstallMenuText, "&Install " + sAssociation));
    entry(shell + "add\\command", exe + " /a \"%1\"");
  }
  if (bSupportNew) {
    entry(shell + "new", or_default(sNewMenuText, "&New"));
    entry(shell + "new\\command", exe + " /n \"%1\"");
  }
  // A negative index means no icon entry; index 0 gives the quoted path followed by ",0".
  if (lDefaultIconIndex >= 0) {
    entry(sClassName + "\\DefaultIcon", exe + "," + std::to_string(lDefaultIconIndex));
  }
}

// Adds menu verbs to a class, three items each: verb, menu text, command. Six items therefore make
// two passes, at i = 0 and i = 3.
void cRegistry::CreateAdditionalEXEAssociations(const std::string& sClassName,
                                                const std::vector<Reg_Value>& vItems) {
  // Every failing step is passed over; the refusals end the operation without reaching the
  // caller.
  try {
    if (vItems.size() % 3 != 0) {
      Raise_Error(Err_Items,
                  "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                  "Name/Text/Command");
    }
    m_sSectionKey = sClassName;
    // The class is looked up under whatever class key is selected on entry, as just the section is
    // set here.
    if (!KeyExists()) {
      Raise_Error(Err_No_Class,
                  "Error - attempt to create additional associations before class defined.");
    }
  } catch (const VbError&) {
    return;
  }
  for (size_t i = 0; i + 2 < vItems.size(); i += 3) {
    const std::string verb = Reg_Value_Text(vItems[i]);
    try {
      m_eValueType = REG_SZ;
      m_sSectionKey = sClassName + "\\shell\\" + verb;
      m_sValueKey.clear();
      SetClassesValue(Reg_Value_Text(vItems[i + 1]));
    } catch (const VbError&) {
    }
    // A separate try, so the command is still written when the menu text failed. The type set
    // above still holds.
    try {
      m_sSectionKey = sClassName + "\\shell\\" + verb + "\\command";
      m_sValueKey.clear();
      SetClassesValue(Reg_Value_Text(vItems[i + 2]));
    } catch (const VbError&) {
    }
  }
}

// Sets the selection but leaves the machine as it was, so a remote name given earlier still
// applies.
void cRegistry::Select(int32_t ClassKey, const std::string& SectionKey, const std::string& ValueKey,
                       int32_t ValueType, const Reg_Value& Default) {
  m_hClassKey = ClassKey;
  m_sSectionKey = SectionKey;
  m_sValueKey = ValueKey;
  m_eValueType = ValueType;
  m_vDefault = Default;
}

Reg_Value cRegistry::ValueEx(int32_t ClassKey, const std::string& SectionKey,
                             const std::string& ValueKey, int32_t ValueType,
                             const Reg_Value& Default) {
  Select(ClassKey, SectionKey, ValueKey, ValueType, Default);
  return Value();
}

void cRegistry::ValueEx(int32_t ClassKey, const std::string& SectionKey,
                        const std::string& ValueKey, int32_t ValueType, const Reg_Value& Default,
                        const Reg_Value& NewValue) {
  Select(ClassKey, SectionKey, ValueKey, ValueType, Default);
  // With REG_SZ selected, an empty text stores the default instead. Under the other types the new
  // value goes on as given.
  if (m_eValueType == REG_SZ && Reg_Value_Text(NewValue).empty()) {
    Value(m_vDefault);
  } else {
    Value(NewValue);
  }
}

// Swaps the byte order: 0x01020304 becomes 0x04030201. Unsigned shifts keep a negative value's
// sign bit from spreading.
int32_t cRegistry::ReverseLongBytes(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) |
                              (v << 24));
}

// Replaces each %name% that is set in the environment, working left to right in one pass; replaced
// text is not searched again.
std::string cRegistry::ExpandEnvironmentText(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    if (open == std::string::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string::npos) break;
    out += text.substr(at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
    if (value) {
      out += value;
    } else {
      // An unset name, or an empty one as in "%%", stays in the text with both its percent signs.
      out += text.substr(open, close - open + 1);
    }
    at = close + 1;
  }
  // Copies what follows the last complete pair, including a percent sign that has no partner.
  out += text.substr(std::min(at, text.size()));
  return out;
}

}  // namespace zv
