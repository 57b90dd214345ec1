#pragma once
// The trace client (module mTrace): one line of tab-joined values to the outside trace viewer
// when one runs. The first Trace of a run looks for the viewer once; until Reset_Trace_Window
// no second search takes place, so a viewer started later stays unknown until then. With no
// viewer a call costs one flag test: values are formatted only after a viewer was found.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/general_date.h"
#include "platform/clock.h"

namespace zv {

// The setting that names the viewer ([Settings] Trace_Window_Property) and its value when the
// settings file does not give one.
inline constexpr const char* Trace_Window_Property_Key = "Trace_Window_Property";
inline constexpr const char* Default_Trace_Window_Property = "Zevarine_trace_viewer";

namespace detail {
enum class Trace_State : int8_t { Not_Looked_Up, No_Viewer, Viewer_Found };
inline Trace_State g_Trace_State = Trace_State::Not_Looked_Up;
// Runs the one search and records its outcome; true when a viewer was found.
bool Find_Trace_Window() noexcept;
}  // namespace detail

// True when a viewer is known; searches first when no search has run yet.
inline bool Trace_Window_Found() noexcept {
  const auto state = detail::g_Trace_State;
  if (state == detail::Trace_State::Viewer_Found) return true;
  if (state == detail::Trace_State::No_Viewer) return false;
  return detail::Find_Trace_Window();
}
// The name the rest of the program's code knows the same test by.
inline bool Trace_Active() noexcept { return Trace_Window_Found(); }

// Send_Trace_Line: puts the prefix (program, C/I, process, thread, date and time) in front of the
// joined values and sends the line. Never blocks and reports no failure.
void Send_Trace_Line(const std::string& values) noexcept;
// Forgets whether the viewer was found, looks for it again, and returns whether it was.
bool Reset_Trace_Window();

namespace detail {

template <class T>
inline constexpr bool Is_Text_V = std::is_convertible_v<const T&, std::string_view>;

// One value as the trace line shows it: texts as they are, numbers in decimal, flags
// "True"/"False", dates in the general date format, an empty value as nothing. Returns false
// for a value that has no text form (an array, a list): it is left out together with its tab.
template <class T>
bool Trace_Append(std::string& out, const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    out += v ? "True" : "False";
  } else if constexpr (std::is_same_v<U, char>) {
    out += v;
  } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    if (v) out += v;
  } else if constexpr (Is_Text_V<U>) {
    out += std::string_view(v);
  } else if constexpr (std::is_enum_v<U>) {
    out += std::to_string(static_cast<std::underlying_type_t<U>>(v));
  } else if constexpr (std::is_integral_v<U>) {
    out += std::to_string(v);
  } else if constexpr (std::is_floating_point_v<U>) {
    char text[40];
    std::snprintf(text, sizeof text, std::is_same_v<U, float> ? "%.7G" : "%.15G",
                  static_cast<double>(v));
    out += text;
  } else if constexpr (std::is_same_v<U, Local_Date_Time>) {
    out += General_Date_Time_Text(v);
  } else if constexpr (std::is_same_v<U, std::nullopt_t> || std::is_same_v<U, std::monostate>) {
  } else if constexpr (std::ranges::range<U>) {
    return false;
  } else {
    static_assert(!sizeof(U), "Trace has no text form for this value");
  }
  return true;
}

}  // namespace detail

// Trace(values...): each value followed by a tab, sent as one line.
template <class... Args>
void Trace(const Args&... values) {
  if (!Trace_Window_Found()) return;
  std::string line;
  ((detail::Trace_Append(line, values) ? void(line += '\t') : void()), ...);
  Send_Trace_Line(line);
}

// Takes a view, so a literal is not made into a text unless a viewer runs.
inline void Trace_String(std::string_view text) { Trace(text); }

}  // namespace zv
