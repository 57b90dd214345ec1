#pragma once
// Empty_Collection (module Module_dependant): removes every item of a collection of the program,
// such as the lane marks. On a failure it sets g_Error_Seen and shows "Empty_Collection error "
// with the failing statement's number; items may then remain.

#include <string>

#include "core/error_trap.h"
#include "core/globals.h"
#include "platform/dialogs.h"

namespace zv {

template <class Collection>
void Empty_Collection(Collection& items) {
  VbError error(0);
  if (!Caught([&] { items.clear(); }, &error)) {
    g_Error_Seen = true;
    MsgBox("Empty_Collection error " + std::to_string(error.line()));
  }
}

}  // namespace zv
