#include "core/error_trap.h"

#include <utility>

namespace zv {

namespace {
Error_Report_Sink& Sink() {
  static Error_Report_Sink sink;
  return sink;
}
}  // namespace

void Set_Error_Report_Sink(Error_Report_Sink sink) { Sink() = std::move(sink); }

void QVK_Error_Handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                       const std::string& errproc, const std::string& Err_Extra) {
  try {
    if (Sink()) Sink()(errdesc, errnum, errline, errproc, Err_Extra);
  } catch (...) {
    // The central handler never lets an error escape to the procedure that failed.
  }
}

void Report_Current_Exception(const std::string& errproc, const std::string& Err_Extra) {
  try {
    throw;
  } catch (const VbError& e) {
    QVK_Error_Handler(e.description(), e.number(), e.line(), errproc, Err_Extra);
  } catch (const std::bad_alloc&) {
    QVK_Error_Handler(Vb_Error_Description(vberr::Out_Of_Memory), vberr::Out_Of_Memory, 0, errproc,
                      Err_Extra);
  } catch (const std::exception& e) {
    QVK_Error_Handler(e.what(), vberr::Invalid_Procedure_Call, 0, errproc, Err_Extra);
  } catch (...) {
    QVK_Error_Handler(Vb_Error_Description(51), 51, 0, errproc, Err_Extra);
  }
}

}  // namespace zv
