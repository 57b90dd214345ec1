#include "platform/encoding.h"

#include <array>
#include <cstdint>

namespace zv {
namespace {

// The code points of Windows-1252 bytes 0x80..0x9F; the rest of the page equals Latin-1.
// The five unassigned bytes keep the C1 control of the same value, as the system converter does.
constexpr std::array<char32_t, 32> kCp1252_High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void Append_Utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads one UTF-8 sequence at text[i], advancing i. A malformed, overlong or surrogate
// sequence yields nothing and skips one byte, so one bad byte costs one "?".
bool Next_Code_Point(std::string_view text, size_t& i, char32_t& cp) {
  const auto b0 = static_cast<uint8_t>(text[i]);
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  int extra = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return false;
  }
  if (i + extra >= text.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  return true;
}

int Cp1252_Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (size_t k = 0; k < kCp1252_High.size(); ++k) {
    if (kCp1252_High[k] == cp) return static_cast<int>(0x80 + k);
  }
  return -1;
}

template <class To_Byte>
std::string From_Utf8(std::string_view text, To_Byte to_byte) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const int b = Next_Code_Point(text, i, cp) ? to_byte(cp) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace

std::string Cp1252_To_Utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    Append_Utf8(out, b >= 0x80 && b < 0xA0 ? kCp1252_High[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string Utf8_To_Cp1252(std::string_view text) { return From_Utf8(text, Cp1252_Byte); }

std::string Latin1_To_Utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) Append_Utf8(out, static_cast<uint8_t>(c));
  return out;
}

std::string Utf8_To_Latin1(std::string_view text) {
  return From_Utf8(text, [](char32_t cp) { return cp <= 0xFF ? static_cast<int>(cp) : -1; });
}

size_t Cp1252_Length(std::string_view text) {
  // Every code point, mappable or not, takes one byte ("?" for the unmappable).
  size_t n = 0;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    Next_Code_Point(text, i, cp);
    ++n;
  }
  return n;
}

}  // namespace zv
