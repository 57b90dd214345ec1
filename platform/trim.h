#pragma once
// Trimming a text at its ends. The run-time library's Trim took blanks only; the readers of the
// system's files take tabs (settings) or line ends (kernel files) as well, and say so.

#include <string_view>

namespace zv {

inline constexpr std::string_view Blanks = " ";
inline constexpr std::string_view Blanks_And_Tabs = " \t";
inline constexpr std::string_view White_Space = " \t\r\n";

// The text without the given characters at its start (LTrim), its end (RTrim) or both (Trim).
// A view into the caller's text: keep that text alive while the view is used.
inline std::string_view LTrim(std::string_view text, std::string_view chars = Blanks) {
  const size_t first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}
inline std::string_view RTrim(std::string_view text, std::string_view chars = Blanks) {
  const size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}
inline std::string_view Trim(std::string_view text, std::string_view chars = Blanks) {
  return RTrim(LTrim(text, chars), chars);
}

}  // namespace zv
