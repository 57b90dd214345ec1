#pragma once
// cRegistry: one value of the key store (platform/key_store.h) described by its root key
// (ClassKey), key path (SectionKey), name (ValueKey), type (ValueType) and the value a failed
// read gives (Default); then read or written through Value. Also: keys tested, created and
// deleted, values deleted, names listed, and a program registered for a file type with its
// verbs.
//
// A remote machine (Machine) never connects, there being no network key store: reads give the
// default and writes write nothing, as after any failed connection.
//
// Errors raised are cRegistry_Error (a run-time error with its source, "<program>.cRegistry").

#include <cstdint>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

#include "platform/vb_error.h"

namespace zv {

// What Value holds: nothing, a text, a 16-bit or 32-bit number, a floating number, a switch, or
// an array of bytes.
using Reg_Value =
    std::variant<std::monostate, std::string, int16_t, int32_t, double, bool, std::vector<uint8_t>>;

// The text form of a value, as the failure texts and the text writes show it.
std::string Reg_Value_Text(const Reg_Value& value);

class cRegistry_Error : public VbError {
 public:
  cRegistry_Error(int32_t number, std::string description, std::string source,
                  std::source_location where = std::source_location::current());
  const std::string& source() const noexcept { return source_; }

 private:
  std::string source_;
};

class cRegistry {
 public:
  static constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
  static constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
  static constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);
  static constexpr int32_t REG_SZ = 1;
  static constexpr int32_t REG_EXPAND_SZ = 2;
  static constexpr int32_t REG_BINARY = 3;
  static constexpr int32_t REG_DWORD = 4;
  static constexpr int32_t REG_DWORD_BIG_ENDIAN = 5;
  static constexpr int32_t REG_MULTI_SZ = 7;
  // The errors the class raises besides 26001.
  static constexpr int32_t Err_Set_Value = static_cast<int32_t>(0x800469A9u);
  static constexpr int32_t Err_Enumerate = static_cast<int32_t>(0x800469AAu);
  static constexpr int32_t Err_Items = static_cast<int32_t>(0x800469ACu);
  static constexpr int32_t Err_No_Class = static_cast<int32_t>(0x800469ADu);

  // "\\" and the name; empty for this computer. A name of three characters or more is kept
  // (with "\\" put in front when missing); a shorter one clears the machine.
  const std::string& Machine() const { return m_sMachine; }
  void Machine(const std::string& sMachine);

  // Whether the key can be opened (false for a root that is not one).
  bool KeyExists() const;
  // Create or open the key; error 26001 when it cannot be.
  bool CreateKey();
  // Delete the key (which must have no keys below it); error 26001 when it cannot be.
  bool DeleteKey();
  // Delete the value; error 26001 when the key cannot be opened or the value deleted.
  bool DeleteValue();

  // Read: the value as its type gives it (texts, REG_EXPAND_SZ with %NAME% expanded from the
  // environment, DWORDs, big-endian DWORDs, bytes), and ValueType set to the type found. A key
  // that cannot be opened shows "Error reading registry, " and the system's text, then gives
  // the default; a missing value, or a damaged one (a DWORD whose bytes are not four), gives
  // the default silently.
  Reg_Value Value();
  // Write by ValueType: 1 or 2 a text (stored as REG_EXPAND_SZ when it names a %VARIABLE%,
  // else REG_SZ), 3 bytes (error 26001 for anything else), 4 or 5 a 16- or 32-bit number as a
  // DWORD (anything else writes nothing and is no failure); any other type, or a failed write,
  // is error 0x800469A9. The key is created first.
  void Value(const Reg_Value& vValue);

  // The names of the key's values, and of the keys directly below it (element i - 1 holds
  // name i). Always true; a key that cannot be opened gives none.
  bool EnumerateValues(std::vector<std::string>& sKeyNames, int32_t& iKeyCount);
  bool EnumerateSections(std::vector<std::string>& sSect, int32_t& iSectCount);

  // Registers the program for files ending in "." + sAssociation under both class roots, with
  // its open verb and, when asked, print, install and new verbs and an icon. Leaves ClassKey at
  // HKEY_LOCAL_MACHINE. A write error stops it and reaches the caller.
  void CreateEXEAssociation(const std::string& sExePath, const std::string& sClassName,
                            const std::string& sClassDescription, const std::string& sAssociation,
                            const std::string& sOpenMenuText = "&Open", bool bSupportPrint = false,
                            const std::string& sPrintMenuText = "&Print", bool bSupportNew = false,
                            const std::string& sNewMenuText = "&New", bool bSupportInstall = false,
                            const std::string& sInstallMenuText = "",
                            int32_t lDefaultIconIndex = -1);
  // Further verbs of a class, in threes: key name, menu text, command line. Every failure is
  // absorbed; items not in threes, or a class key that does not exist (under the current
  // ClassKey), write nothing.
  void CreateAdditionalEXEAssociations(const std::string& sClassName,
                                       const std::vector<Reg_Value>& vItems);

  int32_t ValueType() const { return m_eValueType; }
  void ValueType(int32_t eValueType) { m_eValueType = eValueType; }
  int32_t ClassKey() const { return m_hClassKey; }
  void ClassKey(int32_t eKey) { m_hClassKey = eKey; }
  const std::string& SectionKey() const { return m_sSectionKey; }
  void SectionKey(const std::string& sSectionKey) { m_sSectionKey = sSectionKey; }
  const std::string& ValueKey() const { return m_sValueKey; }
  Reg_Value ValueEx(int32_t ClassKey, const std::string& SectionKey, const std::string& ValueKey,
                    int32_t ValueType, const Reg_Value& Default);
  // Writes the default instead when the type is REG_SZ and the new value's text is empty.
  void ValueEx(int32_t ClassKey, const std::string& SectionKey, const std::string& ValueKey,
               int32_t ValueType, const Reg_Value& Default, const Reg_Value& NewValue);
  void ValueKey(const std::string& sValueKey) { m_sValueKey = sValueKey; }
  const Reg_Value& Default() const { return m_vDefault; }
  void Default(const Reg_Value& vDefault) { m_vDefault = vDefault; }

  // The value last written without failure.
  const Reg_Value& Last_Value() const { return m_vValue; }

  // The 32-bit value with its four bytes in reverse order.
  static int32_t ReverseLongBytes(int32_t value);
  // %NAME% replaced by the environment variable NAME; unknown names stay as written.
  static std::string ExpandEnvironmentText(const std::string& text);

 private:
  void SetClassesValue(const std::string& sValue);
  // The key, value and default that Value then reads or writes.
  void Select(int32_t ClassKey, const std::string& SectionKey, const std::string& ValueKey,
              int32_t ValueType, const Reg_Value& Default);
  // Raised with the statement of the member that failed.
  [[noreturn]] void Raise_Error(int32_t number, const std::string& description,
                                std::source_location where = std::source_location::current()) const;
  std::string Write_Failure_Text(const Reg_Value& value) const;

  int32_t m_hClassKey = 0;
  std::string m_sSectionKey;
  std::string m_sValueKey;
  Reg_Value m_vValue;
  Reg_Value m_vDefault;
  int32_t m_eValueType = 0;
  std::string m_sMachine;
};

}  // namespace zv
