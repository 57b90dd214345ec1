#pragma once
// A key store of our own in place of the other system's registry: root keys known by the
// handle numbers callers use, keys below them as "\"-separated paths (names compared without
// regard to case, shown as first written), and in each key named values, each with a type and
// its bytes. The empty name is the key's unnamed (default) value.
//
// One file per root key in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config),
// Zevarine_replay/key_store/<root name>.keys, read afresh at each call and rewritten whole (a
// temporary file renamed over it) at each change, so a value written survives a new instance
// and a crash leaves the old file or the new one. A change holds an advisory lock (flock on
// <root name>.lock beside the file) from its read to its rename, so changes of two programs at
// once are both kept. The file's lines:
//   K <path>                         a key (its ancestors are listed before it)
//   V <path> TAB <name> TAB <type> TAB <hex bytes>   a value of the key
// with "%", TAB, CR and LF in paths and names written as %25, %09, %0D and %0A.
//
// Every call returns 0 or an errno: EBADF for a root that is not one, ENOENT for a missing key
// or value, ENOTEMPTY for a key that still has keys below it, EHOSTUNREACH for any other
// machine (there is no network registry), or the error of the file access.

#include <cstdint>
#include <string>
#include <vector>

namespace zv::key_store {

inline constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr uint32_t HKEY_USERS = 0x80000003u;
inline constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr uint32_t REG_MULTI_SZ = 7;

struct Value {
  uint32_t type = REG_NONE;
  std::vector<uint8_t> data;
};

// The folder the files live in.
std::string Store_Folder();

// The root of another machine's store: never reachable, so always EHOSTUNREACH.
int Connect(const std::string& machine, uint32_t root);

int Key_Exists(uint32_t root, const std::string& key);
// Creates the key and any missing key above it; an existing key is no failure.
int Create_Key(uint32_t root, const std::string& key);
// Deletes a key that has no keys below it, with its values. The root itself cannot go.
int Delete_Key(uint32_t root, const std::string& key);
int Query_Value(uint32_t root, const std::string& key, const std::string& name, Value& out);
// Sets the value in an existing key (ENOENT when the key is missing).
int Set_Value(uint32_t root, const std::string& key, const std::string& name, const Value& value);
int Delete_Value(uint32_t root, const std::string& key, const std::string& name);
// The key's value names in the order they were first written.
int Enum_Values(uint32_t root, const std::string& key, std::vector<std::string>& names);
// The names of the keys directly below, in the order of their names without regard to case.
int Enum_Keys(uint32_t root, const std::string& key, std::vector<std::string>& names);

}  // namespace zv::key_store
