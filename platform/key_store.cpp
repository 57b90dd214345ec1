/*
 * Implements the key store calls as short sessions on a text file. Each call that looks at stored
 * keys builds a Store for its root, loads the file into a map and works on that copy; nothing is
 * kept between calls. Changing calls first take a Change_Lock, and those that alter something end
 * in Save, which hands the whole new text to Replace_Whole_File. Lookups go through lower-cased,
 * normalised paths, while the spelling first written is kept beside them for output. The lock must
 * be taken before the load, or a change made in between would be overwritten.
 */
#include "platform/key_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_data.h"
#include "platform/ini_file.h"

namespace zv::key_store {
namespace {

namespace fs = std::filesystem;

// The name doubles as the stem of the store's and the lock's file names; nullptr is how the
// callers recognise a number that is no root.
const char* Root_Name(uint32_t root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
      return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
      return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
      return "HKEY_CURRENT_CONFIG";
    default:
      return nullptr;
  }
}

// Changes ASCII letters only, one byte for one byte, so the bytes of other UTF-8 characters stay
// as they are and the length never changes. Children relies on the equal length.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "a\\b\" and "\a\b" are the key "a\b": empty levels do not count.
std::string Normal_Path(const std::string& path) {
  std::string out, level;
  // Runs one step past the last character so that the final level is added too, with or without a
  // closing backslash.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\') {
      if (!level.empty()) out += (out.empty() ? "" : "\\") + level;
      level.clear();
    } else {
      level += path[i];
    }
  }
  return out;
}

// Tabs separate fields and line breaks end records, so neither may appear raw; "%" is escaped as
// well, so that a name holding the text "%09" is written "%2509" and does not come back as a tab.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\t':
        out += "%09";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out += c;
    }
  }
  return out;
}

int Hex_Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Escaped in a single pass: "%09" gives 0 * 16 + 9, a tab, and the digits are skipped so
// that they are not read again. A "%" without two hex digits after it stays as it is.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && Hex_Digit(text[i + 1]) >= 0 &&
        Hex_Digit(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex_Digit(text[i + 1]) * 16 + Hex_Digit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct Named_Value {
  std::string name;
  Value value;
};

struct Key {
  std::string path;  // as first written
  std::vector<Named_Value> values;
};

// One root's keys by their path in lower case; "" is the root itself.
class Store {
 public:
  // The root must have a name, as Open checks beforehand. The root key is put in at once, so
  // Find("") succeeds even without a file.
  explicit Store(uint32_t root)
      : file_(fs::path(Store_Folder()) / (std::string(Root_Name(root)) + ".keys")) {
    keys_[""] = Key{};
  }

  int Load() {
    std::ifstream in(file_, std::ios::binary);
    // Taking an existing but unreadable file for an empty store would let the next change replace
    // all its keys.
    if (!in) {
      std::error_code ec;
      return fs::exists(file_, ec) ? EACCES : 0;  // no file yet: an empty store
    }
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("K ")) {
        Add_Key(Unescaped(line.substr(2)));
      } else if (line.starts_with("V ")) {
        std::vector<std::string> fields;
        std::stringstream parts(line.substr(2));
        std::string field;
        while (std::getline(parts, field, '\t')) fields.push_back(field);
        // getline yields no field after a closing tab, which is how a value without data ends; the
        // empty fourth field is added here. Lines with another number of fields are skipped.
        if (line.back() == '\t') fields.emplace_back();
        if (fields.size() != 4) continue;
        Value v;
        v.type = static_cast<uint32_t>(std::strtoul(fields[2].c_str(), nullptr, 10));
        const std::string& hex = fields[3];
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
          v.data.push_back(static_cast<uint8_t>(Hex_Digit(hex[i]) * 16 + Hex_Digit(hex[i + 1])));
        }
        // Set needs the key to be there, so it is added first even if no "K" line named it.
        Add_Key(Unescaped(fields[0]));
        Set(Unescaped(fields[0]), Unescaped(fields[1]), v);
      }
    }
    return 0;
  }

  int Save() const {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    std::string out;
    static const char* digits = "0123456789ABCDEF";
    for (const auto& [lower, key] : keys_) {
      // The root never gets a "K" line, as the constructor supplies it; its values are written
      // with an empty path. The map's order puts "a" before "a\b", so parents come first.
      if (lower.empty() && key.values.empty()) continue;
      if (!lower.empty()) out += "K " + Escaped(key.path) + "\n";
      for (const Named_Value& nv : key.values) {
        out += "V " + Escaped(key.path) + "\t" + Escaped(nv.name) + "\t" +
               std::to_string(nv.value.type) + "\t";
        for (uint8_t b : nv.value.data) {
          // High half first: the byte 175 becomes "AF", which Load reads back as 10 * 16 + 15.
          out += digits[b >> 4];
          out += digits[b & 15];
        }
        out += "\n";
      }
    }
    return Replace_Whole_File(file_.string(), out);
  }

  Key* Find(const std::string& path) {
    auto it = keys_.find(Lower(Normal_Path(path)));
    return it == keys_.end() ? nullptr : &it->second;
  }

  // Adds the key and every key above it.
  void Add_Key(const std::string& raw) {
    const std::string path = Normal_Path(raw);
    size_t from = 0;
    while (true) {
      const size_t at = path.find('\\', from);
      const std::string prefix = path.substr(0, at);
      // For "a\b\c" the rounds add "a", "a\b" and "a\b\c". A key already there keeps its spelling
      // and values.
      auto [it, added] = keys_.try_emplace(Lower(prefix));
      if (added) it->second.path = prefix;
      if (at == std::string::npos) break;
      from = at + 1;
    }
  }

  // The key must exist, as the result of Find is not tested. Replacing a value keeps its place in
  // the list and the name's first spelling.
  void Set(const std::string& path, const std::string& name, const Value& v) {
    Key* key = Find(path);
    for (Named_Value& nv : key->values) {
      if (Lower(nv.name) == Lower(name)) {
        nv.value = v;
        return;
      }
    }
    key->values.push_back({name, v});
  }

  std::vector<std::string> Children(const std::string& path) const {
    const std::string lower = Lower(Normal_Path(path));
    const std::string prefix = lower.empty() ? "" : lower + "\\";
    std::vector<std::string> names;
    for (const auto& [k, key] : keys_) {
      if (k.empty() || !k.starts_with(prefix)) continue;
      const std::string rest = k.substr(prefix.size());
      if (!rest.empty() && rest.find('\\') == std::string::npos) {
        // The map's key is in lower case, so the name is cut from the end of the stored path: for
        // "Software\Zed" below "software" the rest "zed" has 3 characters, giving "Zed".
        names.push_back(key.path.substr(key.path.size() - rest.size()));
      }
    }
    return names;
  }

  void Erase(const std::string& path) { keys_.erase(Lower(Normal_Path(path))); }

 private:
  fs::path file_;
  std::map<std::string, Key> keys_;
};

// Loads the root's store; EBADF for a root that is not one.
int Open(uint32_t root, std::unique_ptr<Store>& store) {
  if (!Root_Name(root)) return EBADF;
  store = std::make_unique<Store>(root);
  return store->Load();
}

// Held from the read of the store to the rename of its new file: two programs changing the
// same root one after the other, each seeing what the other wrote. The lock lives on a file of
// its own, as the store's file is a new one after every change.
class Change_Lock {
 public:
  explicit Change_Lock(uint32_t root) {
    if (!Root_Name(root)) return;
    const fs::path folder = Store_Folder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    fd_ = ::open((folder / (std::string(Root_Name(root)) + ".lock")).c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    // A signal can interrupt the wait for another holder, so EINTR only starts it again.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        return;
      }
    }
  }
  ~Change_Lock() {
    // Closing the descriptor also releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  Change_Lock(const Change_Lock&) = delete;
  Change_Lock& operator=(const Change_Lock&) = delete;

  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
};

// Loads the root's store for a change, under the change lock.
int Open_For_Change(uint32_t root, std::unique_ptr<Store>& store, Change_Lock& lock) {
  if (!Root_Name(root)) return EBADF;
  if (lock.error()) return lock.error();
  return Open(root, store);
}

}  // namespace

std::string Store_Folder() {
  fs::path base;
  // Only an absolute path counts; a relative one would make the folder depend on the current
  // directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else {
    base = fs::path(Local_App_Data_Folder()) / ".." / ".." / ".config";
  }
  return (base / "Zevarine_replay" / "key_store").lexically_normal().string();
}

int Connect(const std::string& /*machine*/, uint32_t /*root*/) { return EHOSTUNREACH; }

int Key_Exists(uint32_t root, const std::string& key) {
  std::unique_ptr<Store> store;
  if (int err = Open(root, store)) return err;
  return store->Find(key) ? 0 : ENOENT;
}

int Create_Key(uint32_t root, const std::string& key) {
  std::unique_ptr<Store> store;
  Change_Lock lock(root);
  if (int err = Open_For_Change(root, store, lock)) return err;
  // An existing key returns before Save, so the file is not rewritten.
  if (store->Find(key)) return 0;
  store->Add_Key(key);
  return store->Save();
}

int Delete_Key(uint32_t root, const std::string& key) {
  std::unique_ptr<Store> store;
  Change_Lock lock(root);
  if (int err = Open_For_Change(root, store, lock)) return err;
  if (Normal_Path(key).empty()) return EACCES;
  if (!store->Find(key)) return ENOENT;
  // A key below would bring this one back at the next load, since Add_Key also adds the levels
  // above.
  if (!store->Children(key).empty()) return ENOTEMPTY;
  store->Erase(key);
  return store->Save();
}

int Query_Value(uint32_t root, const std::string& key, const std::string& name, Value& out) {
  std::unique_ptr<Store> store;
  if (int err = Open(root, store)) return err;
  const Key* k = store->Find(key);
  if (!k) return ENOENT;
  for (const Named_Value& nv : k->values) {
    if (Lower(nv.name) == Lower(name)) {
      out = nv.value;
      return 0;
    }
  }
  return ENOENT;
}

int Set_Value(uint32_t root, const std::string& key, const std::string& name, const Value& value) {
  std::unique_ptr<Store> store;
  Change_Lock lock(root);
  if (int err = Open_For_Change(root, store, lock)) return err;
  if (!store->Find(key)) return ENOENT;
  store->Set(key, name, value);
  return store->Save();
}

int Delete_Value(uint32_t root, const std::string& key, const std::string& name) {
  std::unique_ptr<Store> store;
  Change_Lock lock(root);
  if (int err = Open_For_Change(root, store, lock)) return err;
  Key* k = store->Find(key);
  if (!k) return ENOENT;
  for (auto it = k->values.begin(); it != k->values.end(); ++it) {
    if (Lower(it->name) == Lower(name)) {
      k->values.erase(it);
      // erase invalidates the iterator, so the loop must end here; names are unique without regard
      // to case, so nothing else could match.
      return store->Save();
    }
  }
  return ENOENT;
}

int Enum_Values(uint32_t root, const std::string& key, std::vector<std::string>& names) {
  // Cleared before anything can fail, so an error leaves an empty list and not the caller's old
  // names.
  names.clear();
  std::unique_ptr<Store> store;
  if (int err = Open(root, store)) return err;
  const Key* k = store->Find(key);
  if (!k) return ENOENT;
  for (const Named_Value& nv : k->values) names.push_back(nv.name);
  return 0;
}

int Enum_Keys(uint32_t root, const std::string& key, std::vector<std::string>& names) {
  names.clear();
  std::unique_ptr<Store> store;
  if (int err = Open(root, store)) return err;
  if (!store->Find(key)) return ENOENT;
  names = store->Children(key);
  return 0;
}

}  // namespace zv::key_store
