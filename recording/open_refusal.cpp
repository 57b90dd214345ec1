/*
 * Sorts the errors raised by a trial read of a header value into message texts, with an empty
 * string for success.
 */
#include "recording/open_refusal.h"

#include "platform/vb_error.h"

namespace zv {

std::string Out_Of_Range(std::string_view what) { return std::string(what) + " is out of range!"; }

std::string Header_Value_Problem(std::string_view what, const std::function<void()>& read) {
  try {
    read();
    return {};
  } catch (const VbError& error) {
    // Only a VbError gets here; other exception types pass straight to the caller.
    switch (error.number()) {
      case vberr::Object_Variable_Not_Set:
        return std::string(what) + " is missing!";
      case vberr::Type_Mismatch:
        return std::string(what) + " is not a number!";
      case vberr::Overflow:
        return Out_Of_Range(what);
      default:
        throw;
    }
  }
}

}  // namespace zv
