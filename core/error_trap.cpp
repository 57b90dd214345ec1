#include "core/error_trap.h"

#include <utility>

#include "core/trace.h"
#include "platform/dialogs.h"

namespace zv {

namespace {
Error_Report_Sink& Sink() {
  static Error_Report_Sink sink;
  return sink;
}
}  // namespace

void Set_Error_Report_Sink(Error_Report_Sink sink) { Sink() = std::move(sink); }

VbError Current_Run_Time_Error() {
  try {
    throw;
  } catch (const VbError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return VbError(vberr::Out_Of_Memory, {}, std::source_location{});
  } catch (const std::exception& e) {
    return VbError(vberr::Invalid_Procedure_Call, e.what(), std::source_location{});
  } catch (...) {
    return VbError(51, {}, std::source_location{});
  }
}

void QVK_Error_Handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                       const std::string& errproc, const std::string& Err_Extra) {
  // Armed whatever g_Compiled holds: the handler never lets an error escape to the procedure
  // that failed, and never ends the program.
  VbError failure{0};
  const bool done = Caught(
      [&] {
        Trace("*QVK_error_handler1, " + std::to_string(errnum) + "," + std::to_string(errline) +
              "," + errproc);
        // The report window shows itself, lets pending messages run once, traces
        // "*QVK_error_handler2" and writes the report.
        if (Sink()) Sink()(errdesc, errnum, errline, errproc, Err_Extra);
        Trace("*QVK_error_handler5");
      },
      &failure);
  if (done) return;
  try {
    MsgBox("*Error in Error_form" + failure.description() + std::to_string(failure.number()) + " " +
               std::to_string(failure.line()),
           vbOKOnly);
  } catch (...) {
    // Not even the message box could be shown: the report is lost and the program goes on.
  }
}

void Report_Current_Exception(std::string_view errproc, std::string_view Err_Extra) {
  const VbError e = Current_Run_Time_Error();
  QVK_Error_Handler(e.description(), e.number(), e.line(), std::string(errproc),
                    std::string(Err_Extra));
}

}  // namespace zv
