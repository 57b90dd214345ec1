// Placeholder until the trace transport lands: no viewer is ever found.
#include "core/trace.h"

namespace zv {
bool Trace_Active() noexcept { return false; }
void Trace_Send(const std::string&) noexcept {}
bool Reset_Trace_Window() { return false; }
}  // namespace zv
