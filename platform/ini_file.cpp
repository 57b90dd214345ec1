#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <climits>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/encoding.h"
#include "platform/native_path.h"
#include "platform/own_temp_files.h"
#include "platform/trim.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Utf8_Bom = "\xEF\xBB\xBF";

enum class Line_Kind { Other, Blank, Comment, Section, Key };

// One line of the file: its bytes as read, line break included, and what it holds.
struct Ini_Line {
  std::string raw;
  Line_Kind kind = Line_Kind::Other;
  std::string name;   // the section's or the key's name, trimmed
  std::string value;  // the key's value, trimmed and unquoted
};

bool Is_Ascii(std::string_view s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

char Ascii_Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names match as the profile functions match them: without regard to case, also beyond ASCII.
bool Same_Name(std::string_view a, std::string_view b) {
  if (Is_Ascii(a) && Is_Ascii(b)) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (Ascii_Lower(a[i]) != Ascii_Lower(b[i])) return false;
    }
    return true;
  }
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                      Qt::CaseInsensitive) == 0;
}

Ini_Line Classify(std::string raw) {
  Ini_Line line;
  line.raw = std::move(raw);
  std::string_view body(line.raw);
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
  body = Trim(body, Blanks_And_Tabs);
  if (body.empty()) {
    line.kind = Line_Kind::Blank;
  } else if (body.front() == ';') {
    line.kind = Line_Kind::Comment;
  } else if (body.front() == '[') {
    line.kind = Line_Kind::Section;
    body.remove_prefix(1);
    const size_t close = body.find(']');
    line.name = std::string(Trim(body.substr(0, close), Blanks_And_Tabs));
  } else if (const size_t eq = body.find('='); eq != std::string_view::npos) {
    line.kind = Line_Kind::Key;
    line.name = std::string(Trim(body.substr(0, eq), Blanks_And_Tabs));
    std::string_view value = Trim(body.substr(eq + 1), Blanks_And_Tabs);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    line.value = std::string(value);
  }
  return line;
}

struct Ini_Document {
  std::string bom;
  std::vector<Ini_Line> lines;
};

// Reads the whole file; nothing when it cannot be read, with errno telling why.
std::optional<Ini_Document> Load(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      errno = err;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  Ini_Document doc;
  std::string_view rest(bytes);
  if (rest.substr(0, Utf8_Bom.size()) == Utf8_Bom) {
    doc.bom = std::string(Utf8_Bom);
    rest.remove_prefix(Utf8_Bom.size());
  }
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const size_t len = nl == std::string_view::npos ? rest.size() : nl + 1;
    doc.lines.push_back(Classify(std::string(rest.substr(0, len))));
    rest.remove_prefix(len);
  }
  return doc;
}

// The [first, last) line ranges of the sections of that name, in file order; first is the
// section line itself.
std::vector<std::pair<size_t, size_t>> Sections_Named(const Ini_Document& doc,
                                                      std::string_view section) {
  std::vector<std::pair<size_t, size_t>> found;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    if (doc.lines[i].kind != Line_Kind::Section || !Same_Name(doc.lines[i].name, section)) continue;
    size_t end = i + 1;
    while (end < doc.lines.size() && doc.lines[end].kind != Line_Kind::Section) ++end;
    found.emplace_back(i, end);
  }
  return found;
}

std::optional<size_t> Key_Line(const Ini_Document& doc, std::pair<size_t, size_t> range,
                               std::string_view key) {
  for (size_t i = range.first + 1; i < range.second; ++i) {
    if (doc.lines[i].kind == Line_Kind::Key && Same_Name(doc.lines[i].name, key)) return i;
  }
  return std::nullopt;
}

bool Is_Utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t min = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      min = 0x10000;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    uint32_t cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// The first max_chars characters (code points) of a UTF-8 text.
std::string Cut_Chars(const std::string& s, size_t max_chars) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == max_chars) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

std::string One_Line(std::string s) {
  for (char& c : s) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

bool Ends_Line(const std::string& raw) { return !raw.empty() && raw.back() == '\n'; }

int Write_All(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

enum class Link_Rule { Follow, Replace_Entry };

// Writes the bytes to a new file beside the target and renames it over the target.
int Replace_File(fs::path target, const std::string& bytes, Link_Rule links) {
  std::error_code ec;
  // A settings file reached through a link stays a link: the file it points to is replaced.
  if (links == Link_Rule::Follow && fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  struct stat old_stat {};
  // An entry that is a link is replaced as a link would be by a new file: nothing of the file
  // it points to (its mode, its owner) is looked at or carried over.
  const bool had_file = ::lstat(target.c_str(), &old_stat) == 0 && !S_ISLNK(old_stat.st_mode);
  // A file whose write bits are all clear was made read-only on purpose. Renaming over it would
  // replace it all the same (the folder is what a rename needs), so it is refused here, as the
  // profile write refused it, whoever runs the program.
  if (had_file && (old_stat.st_mode & 0222) == 0) return EACCES;

  Own_Temp_File made;
  if (const int err = Make_Own_Temp_File(folder, made)) return err;
  const int fd = made.fd;
  const fs::path temp = made.path;

  int err = Write_All(fd, bytes);
  // The new file takes the old one's owner, or the old one stays: a file of someone else in a
  // folder we may write to is not silently taken over.
  if (!err && had_file) {
    struct stat new_stat {};
    if (::fstat(fd, &new_stat) != 0) {
      err = errno;
    } else if ((new_stat.st_uid != old_stat.st_uid || new_stat.st_gid != old_stat.st_gid) &&
               ::fchown(fd, old_stat.st_uid, old_stat.st_gid) != 0) {
      err = errno;
    }
  }
  // After the owner: a change of owner clears the set-id bits.
  if (!err && had_file && ::fchmod(fd, old_stat.st_mode & 07777) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return err;
  }
  // The new name must survive a crash as well as the new bytes.
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return 0;
}

}  // namespace

std::optional<std::string> Ini_Read_String(const std::string& file, const std::string& section,
                                           const std::string& key, size_t max_chars) {
  if (file.empty()) return std::nullopt;
  const auto doc = Load(Native_Path(file));
  if (!doc) return std::nullopt;
  const std::string_view wanted_section = Trim(section, Blanks_And_Tabs);
  const std::string_view wanted_key = Trim(key, Blanks_And_Tabs);
  for (const auto& range : Sections_Named(*doc, wanted_section)) {
    if (const auto line = Key_Line(*doc, range, wanted_key)) {
      const std::string& value = doc->lines[*line].value;
      // A value the old program wrote in the ANSI code page is no UTF-8: read it as that.
      return Cut_Chars(Is_Utf8(value) ? value : Cp1252_To_Utf8(value), max_chars);
    }
  }
  return std::nullopt;
}

int Ini_Write_String(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) {
  if (file.empty()) return ENOENT;
  const fs::path path = Native_Path(file);
  const std::string sec = One_Line(std::string(Trim(section, Blanks_And_Tabs)));
  const std::string k = One_Line(std::string(Trim(key, Blanks_And_Tabs)));
  const std::string entry = k + "=" + One_Line(value) + "\r\n";

  auto loaded = Load(path);
  if (!loaded) {
    if (errno != ENOENT) return errno;
    loaded.emplace();
  }
  Ini_Document& doc = *loaded;

  const auto sections = Sections_Named(doc, sec);
  bool done = false;
  for (const auto& range : sections) {
    if (const auto line = Key_Line(doc, range, k)) {
      // The key keeps the spelling it had in the file.
      doc.lines[*line].raw = doc.lines[*line].name + "=" + One_Line(value) + "\r\n";
      done = true;
      break;
    }
  }
  if (!done && !sections.empty()) {
    // After the section's last line that holds anything, before the blank lines that part it
    // from the next section.
    size_t after = sections.front().first;
    for (size_t i = sections.front().first + 1; i < sections.front().second; ++i) {
      if (doc.lines[i].kind != Line_Kind::Blank) after = i;
    }
    if (!Ends_Line(doc.lines[after].raw)) doc.lines[after].raw += "\r\n";
    doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                     Ini_Line{entry, Line_Kind::Key, k, value});
    done = true;
  }
  if (!done) {
    if (!doc.lines.empty() && !Ends_Line(doc.lines.back().raw)) doc.lines.back().raw += "\r\n";
    doc.lines.push_back(Ini_Line{"[" + sec + "]\r\n", Line_Kind::Section, sec, {}});
    doc.lines.push_back(Ini_Line{entry, Line_Kind::Key, k, value});
  }

  std::string bytes = doc.bom;
  for (const auto& line : doc.lines) bytes += line.raw;
  return Replace_File(path, bytes, Link_Rule::Follow);
}

int Replace_Whole_File(const std::string& file, const std::string& bytes) {
  return Replace_File(file, bytes, Link_Rule::Follow);
}

int Replace_Folder_Entry(const std::string& file, const std::string& bytes) {
  return Replace_File(file, bytes, Link_Rule::Replace_Entry);
}

std::string Write_Failure_Text(const std::string& file, int err) {
  const fs::path path = Native_Path(file);
  const std::string folder = path.parent_path().string();
  const std::string not_written = "\r\n" + path.string() + " was not written.";
  switch (err) {
    case EROFS: return "The folder " + folder + " is read-only!" + not_written;
    case EACCES:
    case EPERM: {
      struct stat facts {};
      if (::stat(path.c_str(), &facts) == 0 && (facts.st_mode & 0222) == 0) {
        return path.string() + " is write-protected!" + not_written;
      }
      return "No permission to write into the folder " + folder + "!" + not_written;
    }
    case ENOSPC:
    case EDQUOT: return "The disk of " + folder + " is full!" + not_written;
    case ENOENT:
    case ENOTDIR: return "Can't find the folder " + folder + "!" + not_written;
    case ENAMETOOLONG:
      return "The file name is too long: at most " + std::to_string(NAME_MAX) +
             " bytes are allowed!" + not_written;
    default: return std::string(std::strerror(err)) + "!" + not_written;
  }
}

}  // namespace zv
