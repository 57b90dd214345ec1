#include "platform/vb_convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/vb_error.h"

namespace zv {
namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

double Round_Half_Even(double v) {
  const double r = std::round(v);  // halves away from zero
  if (std::fabs(v - std::trunc(v)) == 0.5) return 2.0 * std::round(v / 2.0);
  return r;
}

// A "&H"/"&O" literal as the original typed it: up to 16 bits it is an Integer, up to 32 bits a
// Long, so "&HFFFF" is -1 and "&H10000" is 65536. Wider values stay unsigned.
double Radix_Value(uint64_t v) {
  if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
  if (v <= 0xFFFFFFFF) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<double>(v);
}

// Reads digits of the given radix from s[i]; returns how many were read.
size_t Read_Radix(std::string_view s, size_t& i, int radix, uint64_t& v) {
  size_t n = 0;
  v = 0;
  while (i < s.size()) {
    const char c = s[i];
    int d = -1;
    if (Is_Digit(c))
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    if (d < 0 || d >= radix) break;
    if (v <= (std::numeric_limits<uint64_t>::max() >> 4)) v = v * radix + d;
    ++i, ++n;
  }
  return n;
}

// The longest decimal number at the start of s: [sign] digits [. digits] [E|D [sign] digits].
// Returns the normalised text (for from_chars) and sets `used` to the characters it took;
// nothing when no digit was found.
std::optional<std::string> Scan_Decimal(std::string_view s, size_t& used) {
  std::string out;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  size_t mantissa_digits = 0;
  while (i < s.size() && Is_Digit(s[i])) out += s[i++], ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    out += '.';
    ++i;
    while (i < s.size() && Is_Digit(s[i])) out += s[i++], ++mantissa_digits;
  }
  if (mantissa_digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    size_t exp_digits = 0;
    while (j < s.size() && Is_Digit(s[j])) exp += s[j++], ++exp_digits;
    if (exp_digits > 0) {
      out += exp;
      i = j;
    }
  }
  used = i;
  return out;
}

// A normalised decimal text as a double: too large overflows (error 6), too small is zero.
double To_Double(const std::string& text, const std::source_location& where) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    const auto e = text.find('e');
    if (e == std::string::npos || text[e + 1] != '-') Raise(vberr::Overflow, {}, where);
    return 0.0;
  }
  return v;
}

// The whole text as a number, or nothing when it is not one.
std::optional<double> Parse_Number(std::string_view text, const std::source_location& where) {
  size_t b = 0, e = text.size();
  while (b < e && Is_Blank(text[b])) ++b;
  while (e > b && Is_Blank(text[e - 1])) --e;
  const std::string_view s = text.substr(b, e - b);
  if (s.empty()) return std::nullopt;
  if (s[0] == '&') {
    size_t i = 1;
    int radix = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h'))
      radix = 16, ++i;
    else if (i < s.size() && (s[i] == 'O' || s[i] == 'o'))
      ++i;
    uint64_t v = 0;
    if (Read_Radix(s, i, radix, v) == 0 || i != s.size()) return std::nullopt;
    return Radix_Value(v);
  }
  size_t used = 0;
  auto number = Scan_Decimal(s, used);
  if (!number || used != s.size()) return std::nullopt;
  return To_Double(*number, where);
}

template <class T>
T Checked_Round(double value, const std::source_location& where) {
  if (std::isnan(value)) Raise(vberr::Overflow, {}, where);
  const double r = Round_Half_Even(value);
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max())) {
    Raise(vberr::Overflow, {}, where);
  }
  return static_cast<T>(r);
}

}  // namespace

int16_t CInt(double value, std::source_location where) {
  return Checked_Round<int16_t>(value, where);
}
int32_t CLng(double value, std::source_location where) {
  return Checked_Round<int32_t>(value, where);
}

double CDbl(std::string_view text, std::source_location where) {
  auto v = Parse_Number(text, where);
  if (!v) Raise(vberr::Type_Mismatch, {}, where);
  return *v;
}

int16_t CInt(std::string_view text, std::source_location where) {
  return CInt(CDbl(text, where), where);
}
int32_t CLng(std::string_view text, std::source_location where) {
  return CLng(CDbl(text, where), where);
}

double Int(double value) { return std::floor(value); }
double Fix(double value) { return std::trunc(value); }

double Val(std::string_view text) {
  // Val drops blanks, tabs and line feeds anywhere, so "1 2" reads as 12.
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (!Is_Blank(c)) s += c;
  }
  if (!s.empty() && s[0] == '&') {
    size_t i = 1;
    int radix = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h'))
      radix = 16, ++i;
    else if (i < s.size() && (s[i] == 'O' || s[i] == 'o'))
      ++i;
    uint64_t v = 0;
    if (Read_Radix(s, i, radix, v) == 0) return 0.0;
    return Radix_Value(v);
  }
  size_t used = 0;
  auto number = Scan_Decimal(s, used);
  if (!number) return 0.0;
  try {
    return To_Double(*number, std::source_location::current());
  } catch (const VbError&) {
    return (*number)[0] == '-' ? -std::numeric_limits<double>::max()
                               : std::numeric_limits<double>::max();
  }
}

bool IsNumeric(std::string_view text) {
  try {
    return Parse_Number(text, std::source_location::current()).has_value();
  } catch (const VbError&) {
    return true;  // a number too large for a Double is still a number
  }
}

double Vb_Divide(double a, double b, std::source_location where) {
  if (b == 0) Raise(vberr::Division_By_Zero, {}, where);
  return a / b;
}

}  // namespace zv
