#pragma once
// The run-time error number a call raises, 0 when it returns normally: the one way tests ask
// "which error did this raise?".

#include <cstdint>

#include "platform/vb_error.h"

namespace zv::test {

template <class Body>
int32_t Error_Of(Body&& body) {
  try {
    body();
  } catch (const VbError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace zv::test
