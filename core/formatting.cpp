/*
 * Turns times, paths, bytes and flags into text and back, with a few integer helpers at the end.
 * Durations and dates are built from fixed two-digit fields; path splitting and suffixes rest on a
 * search for the last separator or dot. Text positions handed out are 1-based with 0 for "not
 * found", while the code inside counts from 0, so each search adds one on the way out. Byte
 * conversions go through code page 1252. Some functions raise at the caller's statement, whereas
 * ParsePath and File_Suffix catch errors, show a box and return empty text.
 */
#include "core/formatting.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/error_trap.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

// 24 * 60 * 60 * 100 hundredths of a second.
constexpr int64_t Hundredths_Per_Day = 8'640'000;

// Integer division by 10 with the remainder's half rounded to even, as CLng(ms / 10) does.
int64_t Hundredths(int64_t ms) {
  // 125 ms gives q = 12 and r = 5 and stays 12, as 12 is even; 135 ms gives 13 and 5 and becomes
  // 14.
  int64_t q = ms / 10;
  const int64_t r = ms % 10;
  if (r > 5 || (r == 5 && (q & 1))) ++q;
  return q;
}

std::string Two_Digits(int64_t v) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(v));
  return text;
}

bool Is_Separator(char c) { return c == '/' || c == '\\'; }

// Only A to Z change, one byte for one byte, so positions found in folded text also hold in the
// original.
char Fold(char c, int compare) {
  if (compare == Compare_Text && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

std::string Folded(std::string_view s, int compare) {
  std::string out(s);
  for (char& c : out) c = Fold(c, compare);
  return out;
}

// The lowest byte comes first: 0x64636261 gives "abcd". The explicit length of 4 keeps zero bytes
// in the text.
std::string Chars_Of_Bytes(uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  return Cp1252_To_Utf8(std::string_view(bytes, 4));
}

}  // namespace

// Example: 3,723,456 ms is 372,346 hundredths, which gives " 1:02:03,46". The hours appear only
// when above zero, and the untrimmed form keeps a blank where a minus sign would stand.
std::string Display_Mill_Time(int32_t mill, bool trim) {
  const bool negative = mill < 0;
  // 64 bits: the lowest count has no 32-bit absolute value.
  const int64_t magnitude = negative ? -static_cast<int64_t>(mill) : mill;
  // Rounding comes before the wrap at one day, so 86,399,995 ms rounds up to a full day and shows
  // as 00:00,00, not as 24 hours.
  const int64_t cc = Hundredths(magnitude) % Hundredths_Per_Day;
  const int64_t hours = cc / 360'000;
  std::string text;
  if (hours > 0) text = std::to_string(hours) + ":";
  text +=
      Two_Digits(cc / 6'000 % 60) + ":" + Two_Digits(cc / 100 % 60) + "," + Two_Digits(cc % 100);
  if (!trim) return (negative ? "-" : " ") + text;
  // Leading zeros and colons go while at least five characters remain, so four are always left:
  // "00:05,20" becomes "5,20" and "00:00,00" becomes "0,00".
  size_t start = 0;
  while (text.size() - start >= 5 && (text[start] == '0' || text[start] == ':')) ++start;
  return (negative ? "-" : "") + text.substr(start);
}

std::string Computer_Uptime_String() { return Display_Mill_Time(Get_Time_Mill(), false); }

std::string Format_Date_Time(const Local_Date_Time& when, std::string_view format) {
  std::string out;
  // Decides what "mm" means: the minute when the last token was "hh", otherwise the month. In
  // "HH:MM:SS" the colon leaves the flag set, so MM gives minutes; in "yyyy-mm-dd" it gives the
  // month.
  bool after_hour = false;
  size_t i = 0;
  // Only the format is folded, so tokens must be passed in lower case. The length test keeps the
  // comparison inside the format.
  auto at = [&](std::string_view token) {
    if (format.size() - i < token.size()) return false;
    for (size_t k = 0; k < token.size(); ++k) {
      if (Fold(format[i + k], Compare_Text) != token[k]) return false;
    }
    return true;
  };
  while (i < format.size()) {
    // "yyyy" must be tried before "yy", or a four-digit year would come out as two digits twice.
    if (at("yyyy")) {
      char year[8];
      std::snprintf(year, sizeof year, "%04d", when.year);
      out += year, i += 4, after_hour = false;
    } else if (at("yy")) {
      out += Two_Digits(when.year % 100), i += 2, after_hour = false;
    } else if (at("mm")) {
      out += Two_Digits(after_hour ? when.minute : when.month), i += 2, after_hour = false;
    } else if (at("nn")) {
      out += Two_Digits(when.minute), i += 2, after_hour = false;
    } else if (at("dd")) {
      out += Two_Digits(when.day), i += 2, after_hour = false;
    } else if (at("hh")) {
      out += Two_Digits(when.hour), i += 2, after_hour = true;
    } else if (at("ss")) {
      out += Two_Digits(when.second), i += 2, after_hour = false;
    } else {
      // A separator between the hour and "mm" keeps "mm" as minutes.
      out += format[i++];
    }
  }
  return out;
}

std::string Date_String() { return Format_Date_Time(Now_Local(), "YYYY-MM-DD"); }
std::string Now_String() { return Format_Date_Time(Now_Local(), "yyyy-mm-dd hh:nn:ss"); }
std::string Time_String() { return Format_Date_Time(Now_Local(), "HH:MM:SS"); }

std::string ParsePath(const std::string& path, int16_t mode, bool drop_slash) {
  if (path.empty()) return {};
  std::string result;
  VbError error(0);
  const bool ok = Caught(
      [&] {
        const auto slash = std::find_if(path.rbegin(), path.rend(), Is_Separator);
        // A path without a separator is an error in every mode, even the one that returns the
        // whole path; it ends in the box below and an empty result.
        if (slash == path.rend()) Raise(vberr::Invalid_Procedure_Call);
        // In "/a/b.qv3" the last separator is at pos 2: the folder is "/a/", or "/a" with
        // drop_slash, and the file is "b.qv3".
        const size_t pos = static_cast<size_t>(path.rend() - slash) - 1;  // 0-based
        if (mode == Parse_Path_Folder) {
          result = path.substr(0, drop_slash ? pos : pos + 1);
        } else if (mode == Parse_Path_File) {
          result = path.substr(pos + 1);
        } else {
          result = path;
        }
      },
      &error);
  if (ok) return result;
  const std::string number = std::to_string(error.number());
  MsgBox(number + " " + number + " *Error in ParsePath");
  return {};
}

std::string File_Suffix(const std::string& path) {
  std::string result;
  if (!Caught([&] {
        // Only the last component: a dot in a folder name is no suffix.
        const auto name_start = std::find_if(path.rbegin(), path.rend(), Is_Separator).base();
        const std::string_view name =
            std::string_view(path).substr(static_cast<size_t>(name_start - path.begin()));
        // The 1-based position of the dot is also the 0-based start of what follows: in "a.qv3" it
        // is 2, and substr(2) gives "qv3". A name ending in a dot gives an empty suffix.
        const int32_t dot = InStr_Last_Before(name, ".");
        if (dot > 0) result = std::string(name.substr(static_cast<size_t>(dot)));
      })) {
    MsgBox("File suffix error!");
    return {};
  }
  return result;
}

bool Is_QV3_Suffix(std::string_view suffix) {
  return suffix.size() == 3 && (suffix[0] == 'q' || suffix[0] == 'Q') &&
         (suffix[1] == 'v' || suffix[1] == 'V') && suffix[2] == '3';
}

// Finds the last match that lies wholly within the first end_pos bytes; zero or less means the
// whole text. For "." in "a.b.c" with end_pos 3 the search sees "a.b" and returns 2.
int32_t InStr_Last_Before(std::string_view text, std::string_view find, int32_t end_pos,
                          int compare) {
  const auto length = static_cast<int64_t>(text.size());
  const int64_t end = end_pos <= 0 ? length : end_pos;
  // An empty search text matches at the end position itself, provided that lies within the text.
  if (find.empty()) return end <= length ? static_cast<int32_t>(end) : 0;
  const std::string haystack =
      Folded(text.substr(0, static_cast<size_t>(std::min(end, length))), compare);
  const size_t at = haystack.rfind(Folded(find, compare));
  return at == std::string::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Finds the last match in the whole text and accepts it only if it begins at start or later: for
// "." in "a.b.c", start 3 gives 4 and start 5 gives 0. Unlike InStr_Last_Before, an empty search
// text gives 0.
int32_t InStr_Last(int32_t start, std::string_view text, std::string_view find, int compare,
                   std::source_location where) {
  if (start < 1) Raise(vberr::Invalid_Procedure_Call, {}, where);
  if (find.empty() || static_cast<size_t>(start) > text.size()) return 0;
  const std::string haystack = Folded(text, compare);
  const size_t at = haystack.rfind(Folded(find, compare));
  if (at == std::string::npos || at + 1 < static_cast<size_t>(start)) return 0;
  return static_cast<int32_t>(at + 1);
}

namespace {

void Clean_From(std::string& text, size_t first) {
  for (size_t i = first; i < text.size(); ++i) {
    if (text[i] == ':' || text[i] == '-' || text[i] == ',') text[i] = '_';
  }
}

}  // namespace

// Changes the caller's string as well as returning it. The first two characters are skipped, so
// the colon of "C:" survives: "C:\a-b" becomes "C:\a_b".
std::string Safe_File_Name(std::string& path) {
  Clean_From(path, 2);
  return path;
}

std::string Safe_Name_Part(std::string& name) {
  Clean_From(name, 0);
  return name;
}

// Empty text leaves the buffer as it was. Otherwise the buffer is zeroed first, and text that does
// not fit is not cut but left out: five characters into four bytes give four zeros.
void String_To_Bytes(const std::string& text, std::span<uint8_t> bytes,
                     std::source_location where) {
  if (text.empty()) return;
  if (bytes.size() > 32'767) Raise(vberr::Overflow, {}, where);
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  const std::string ansi = Utf8_To_Cp1252(text);
  if (ansi.size() <= bytes.size()) std::copy(ansi.begin(), ansi.end(), bytes.begin());
}

// Stops at the first zero byte, or at the end when there is none, so a completely filled buffer
// needs no terminator.
std::string Bytes_To_String(std::span<const uint8_t> bytes) {
  const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  return Cp1252_To_Utf8(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<size_t>(nul - bytes.begin())));
}

int32_t Find_Byte_Array(std::span<const uint8_t> bytes, std::string_view pattern) {
  if (bytes.empty()) return 0;
  const std::string ansi = Utf8_To_Cp1252(pattern);
  // An empty pattern matches at once and gives 1. The cast lets bytes from 0x80 up compare equal
  // where char is signed.
  const auto at = std::search(bytes.begin(), bytes.end(), ansi.begin(), ansi.end(),
                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  if (at == bytes.end()) return 0;
  const auto offset = at - bytes.begin();
  // Guards the + 1 below, which must still fit in 32 bits.
  if (offset >= std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(offset + 1);
}

std::string FourCC_String(uint32_t code) { return Chars_Of_Bytes(code); }
std::string Long_To_String4(int32_t value) { return Chars_Of_Bytes(static_cast<uint32_t>(value)); }

std::string Bool_To_String(bool flag) { return flag ? "True" : "False"; }
// Only -1 counts as true here; 1 gives "False", unlike the bool overload.
std::string Bool_To_String(int flag) { return flag == -1 ? "True" : "False"; }
bool String_To_Bool(std::string_view text) { return text == "True"; }
int16_t Checked_To_Value(std::string_view text) { return text == "Checked" ? 1 : 0; }

// Adding 0.4 keeps halves away from CLng's tie rule: 5 gives 2.9 and so 3, 4 gives 2.4 and so 2.
int32_t Half_Up(int32_t n) { return CLng(n / 2.0 + 0.4); }
int16_t Field_Parity(int32_t n) { return n % 2 != 0 ? 1 : 2; }

int32_t Round_To_Multiple(int32_t a, int16_t b, std::source_location where) {
  if (b == 0) Raise(vberr::Division_By_Zero, {}, where);
  // 17 to a multiple of 5 is 3.4, so 3, so 15. Ties go to the even quotient: 15 with 10 gives 20,
  // but 5 with 10 gives 0.
  const int64_t product = static_cast<int64_t>(CLng(static_cast<double>(a) / b, where)) * b;
  // Rounding up can leave the 32-bit range: 2,147,483,647 with 10 would give 2,147,483,650. The
  // 64-bit product makes that visible.
  if (product < std::numeric_limits<int32_t>::min() ||
      product > std::numeric_limits<int32_t>::max()) {
    Raise(vberr::Overflow, {}, where);
  }
  return static_cast<int32_t>(product);
}

// Compared with 0 rather than 1, because the remainder of a negative odd number is -1.
bool Is_Odd(int32_t n) { return n % 2 != 0; }
int32_t Min_Long(int32_t a, int32_t b) { return b < a ? b : a; }
int32_t Max_Variant(double a, double b, std::source_location where) {
  return CLng(b > a ? b : a, where);
}
void Do_Nothing() {}

}  // namespace zv
