// Zevarine replay: photo-finish timing of regattas. The program is its main window: main installs
// the layers that stand in for the Windows services, loads Frm_kanot_2 (whose load runs the
// application start-up and opens the recording named on the command line) and runs the event
// loop until the shut-down has unloaded every window. A run-time error that escapes every trap is
// reported by the application object and the loop goes on.
#include <QApplication>
#include <string>

#include "core/ui/core_services.h"
#include "core/ui/window_registry.h"
#include "core/ui/zevarine_application.h"
#include "recording/video_file.h"
#include "shell/frm_kanot_2.h"

int main(int argc, char** argv) {
  zv::Zevarine_Application app(argc, argv);
  // The program ends when the shut-down has unloaded the last window, not when the last
  // visible one closes: a hidden window is still loaded.
  QApplication::setQuitOnLastWindowClosed(false);

  zv::Install_Core_Services();
  zv::Register_Video_File_Handler();

  zv::Frm_kanot_2::Set_Command_Line(argc > 1 ? std::string(argv[1]) : std::string());
  zv::Frm_kanot_2& window = zv::Form<zv::Frm_kanot_2>();
  int rc = 0;
  if (zv::Is_Window_Loaded(&window)) {
    window.show();
    window.activateWindow();
    rc = app.exec();
  }
  // The handler's surfaces hold painters: they go while the application object still exists.
  zv::Release_Video_File_Handler();
  return rc;
}
