// Placeholder until the event log lands.
#include "core/event_log.h"

namespace zv {
void Log_Event(const std::string&) {}
}  // namespace zv
