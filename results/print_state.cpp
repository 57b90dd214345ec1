#include "results/print_state.h"

#include "core/error_trap.h"
#include "platform/print.h"

namespace zv {

void Check_Printer() {
  const bool read = Caught([] {
    g_Printer_Count = Printer_Count();
    int32_t width = 0;
    int32_t height = 0;
    Print_Service* service = Current_Print_Service();
    if (g_Printer_Count < 1 || !service || !service->Default_Page_Size(width, height)) {
      width = A4_Page_Width;
      height = A4_Page_Height;
    }
    g_Page_Width = width;
    g_Page_Height = height;
  });
  if (!read) {
    g_Page_Width = A4_Page_Width;
    g_Page_Height = A4_Page_Height;
  }
}

}  // namespace zv
