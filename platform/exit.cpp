/*
 * Ends the process, or calls the installed handler in its place and returns.
 */
#include "platform/exit.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zv {

namespace {
Exit_Handler& Handler() {
  static Exit_Handler handler;
  return handler;
}
}  // namespace

Exit_Handler Set_Exit_Handler(Exit_Handler handler) {
  Exit_Handler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void End_Program(int exit_code) {
  if (Handler()) {
    Handler()(exit_code);
    return;
  }
  // _Exit leaves stdio buffers unflushed, so they are flushed here.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

}  // namespace zv
