/*
 * Hands the core its toolkit-side implementations in one straight pass and keeps no state of its
 * own.
 */
#include "core/ui/core_services.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdint>

#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/qvk_error_form.h"
#include "platform/system_facts.h"
#include "platform/ui/design_look.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/print_layer.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/url_open_qt.h"

namespace zv {

void Install_Core_Services() {
  Install_Design_Look();
  Install_Qt_Dialogs();
  Install_Desktop_Url_Opener();
  Install_System_Print_Service();
  Install_Key_Filter();
  Install_Error_Report_Window();
  // The lambda asks Qt for its screens whenever it runs, so the count is not frozen at
  // installation.
  Set_Monitor_Counter([] { return static_cast<int32_t>(QGuiApplication::screens().size()); });
  Set_Read_Ini_Start_Up(Zevarine_Initialization);
}

}  // namespace zv
