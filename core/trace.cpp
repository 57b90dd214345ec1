#include "core/trace.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/globals.h"
#include "core/settings.h"
#include "platform/trace_transport.h"

namespace zv {

namespace {

Trace_Transport& Transport() {
  static Trace_Transport transport;
  return transport;
}

// The settings file names the viewer once start-up knows where that file is; before that the
// default name serves.
std::string Viewer_Name() {
  if (g_Ini_File.empty()) return Default_Trace_Window_Property;
  return Read_Ini("Settings", Trace_Window_Property_Key, g_Ini_File, Default_Trace_Window_Property);
}

// The program's name without folder and extension.
std::string Program_Name() {
  std::string name = program_invocation_short_name ? program_invocation_short_name : "";
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

std::string Prefix() {
  const Local_Date_Time now = Now_Local();
  char when[40];
  std::snprintf(when, sizeof when, "%04d%02d%02d %02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  std::string prefix = Program_Name();
  prefix += g_Compiled ? " C" : " I";
  prefix += ": ";
  prefix += std::to_string(::getpid());
  prefix += ": ";
  prefix += std::to_string(::gettid());
  prefix += ": ";
  prefix += when;
  prefix += ": ";
  return prefix;
}

}  // namespace

namespace detail {

bool Find_Trace_Window() noexcept {
  // Reading the settings may trace on its own; that inner call sees "no viewer" instead of
  // starting a second search in the middle of this one.
  g_Trace_State = Trace_State::No_Viewer;
  bool found = false;
  try {
    found = Transport().Connect(Viewer_Name());
  } catch (...) {
    found = false;
  }
  g_Trace_State = found ? Trace_State::Viewer_Found : Trace_State::No_Viewer;
  return found;
}

}  // namespace detail

void Send_Trace_Line(const std::string& values) noexcept {
  try {
    Transport().Send(Prefix() + values);
  } catch (...) {
    // A trace line that cannot be built or sent is dropped; tracing never disturbs its caller.
  }
}

bool Reset_Trace_Window() {
  Transport().Disconnect();
  detail::g_Trace_State = detail::Trace_State::Not_Looked_Up;
  return Trace_Window_Found();
}

}  // namespace zv
