/*
 * Reads a typed time of day into seconds from midnight and writes it back in one fixed spelling.
 * Normalize_Time works from the result of Read_Start_Time, so both accept the same texts.
 */
#include "marathon/start_time.h"

#include <cstdio>

namespace zv {

namespace {

// One to `most` digits at `pos`, at least `least`; advances pos.
std::optional<int> Digits(const std::string& text, size_t& pos, size_t least, size_t most) {
  size_t n = 0;
  int value = 0;
  while (pos < text.size() && n < most && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  // The position stays advanced even when too few digits were found, so the caller has to give up
  // rather than read on.
  if (n < least) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> Read_Start_Time(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  size_t pos = 0;
  const std::optional<int> hours = Digits(t, pos, 1, 2);
  if (!hours || *hours > 23 || pos >= t.size() || t[pos] != ':') return std::nullopt;
  ++pos;
  const std::optional<int> minutes = Digits(t, pos, 2, 2);
  if (!minutes || *minutes > 59) return std::nullopt;
  int seconds = 0;
  if (pos < t.size()) {
    if (t[pos] != ':') return std::nullopt;
    ++pos;
    const std::optional<int> s = Digits(t, pos, 2, 2);
    // The end-of-text test refuses "9:05:071", where Digits stops after "07".
    if (!s || *s > 59 || pos != t.size()) return std::nullopt;
    seconds = *s;
  }
  return *hours * 3600 + *minutes * 60 + seconds;
}

std::string Normalize_Time(const std::string& text) {
  const std::optional<int32_t> seconds = Read_Start_Time(text);
  if (!seconds) return {};
  char out[16];
  // For "9:05:05", 32705 / 3600 is 9, 545 % 60 is 5 and 32705 % 60 is 5, giving "09:05:05".
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", *seconds / 3600, *seconds / 60 % 60,
                *seconds % 60);
  return out;
}

}  // namespace zv
