/*
 * Keeps one process-wide pointer to the installed print service and sends printer counts and job
 * starts through it, turning a missing service, a printer count below one or a null job into
 * run-time error 482.
 */
#include "platform/print.h"

#include "platform/vb_error.h"

namespace zv {

namespace {
// Not owned: replacing the service deletes nothing, so whoever installs one keeps it alive while
// it is installed.
Print_Service* g_service = nullptr;
}  // namespace

Print_Service* Set_Print_Service(Print_Service* service) {
  Print_Service* old = g_service;
  g_service = service;
  return old;
}

Print_Service* Current_Print_Service() { return g_service; }

int16_t Printer_Count() { return g_service ? g_service->Printer_Count() : 0; }

std::unique_ptr<Print_Job> Start_Print_Job(const std::string& document_name) {
  if (!g_service || g_service->Printer_Count() < 1) Raise(Printer_Error);
  auto job = g_service->Start_Job(document_name);
  if (!job) Raise(Printer_Error);
  return job;
}

std::unique_ptr<Print_Job> Start_Full_Page_Print_Job(const std::string& document_name) {
  if (!g_service || g_service->Printer_Count() < 1) Raise(Printer_Error);
  auto job = g_service->Start_Full_Page_Job(document_name);
  if (!job) Raise(Printer_Error);
  return job;
}

}  // namespace zv
