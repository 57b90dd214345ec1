#pragma once
// The trace client (module mTrace): one line of tab-joined values to the outside trace viewer
// when one runs. With no viewer a call costs one flag test: values are formatted only after a
// viewer was found.

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace zv {

// True once a viewer was found (and not yet lost).
bool Trace_Active() noexcept;
// Sends one finished line. Never blocks and reports no failure.
void Trace_Send(const std::string& line) noexcept;
// Forgets whether the viewer was found, looks for it again, and returns whether it was.
bool Reset_Trace_Window();

namespace detail {
// One value as the trace line shows it: numbers in decimal, flags "True"/"False".
inline void Trace_Append(std::string& out, bool v) { out += v ? "True" : "False"; }
inline void Trace_Append(std::string& out, const char* v) { out += v ? v : ""; }
inline void Trace_Append(std::string& out, std::string_view v) { out += v; }
inline void Trace_Append(std::string& out, const std::string& v) { out += v; }
template <class T>
  requires std::is_arithmetic_v<T>
inline void Trace_Append(std::string& out, T v) {
  if constexpr (std::is_floating_point_v<T>) {
    std::ostringstream s;
    s.precision(std::is_same_v<T, float> ? 7 : 15);
    s << v;
    out += s.str();
  } else {
    out += std::to_string(v);
  }
}
}  // namespace detail

// Trace(values...): each value followed by a tab, sent as one line.
template <class... Args>
void Trace(const Args&... values) {
  if (!Trace_Active()) return;
  std::string line;
  ((detail::Trace_Append(line, values), line += '\t'), ...);
  Trace_Send(line);
}

inline void Trace_String(const std::string& text) { Trace(text); }

}  // namespace zv
