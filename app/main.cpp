// Zevarine replay: photo-finish timing of regattas. The program starts through the application
// start-up and ends through the shut-down; until the main window exists, a plain window says
// what the program is and stands in for it.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "core/globals.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/ui/qvk_error_form.h"
#include "core/ui/shutdown.h"
#include "core/ui/window_registry.h"
#include "platform/dialogs.h"
#include "platform/system_facts.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/print_layer.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/url_open_qt.h"

namespace {

// Stands for the main window: registered like every window, and closing it asks for the
// shut-down, which then unloads it with the others.
class Placeholder_Window final : public QLabel {
 public:
  Placeholder_Window() {
    setObjectName(QStringLiteral("Frm_placeholder"));
    setAttribute(Qt::WA_DeleteOnClose);
    setText(
        QStringLiteral("Zevarine replay — photo-finish timing of regattas.\n"
                       "The main window is not built yet."));
    setWindowTitle(QString::fromUtf8(zv::Program_Title));
    setMargin(24);
    zv::Window_Loaded(this);
  }
  ~Placeholder_Window() override { zv::Window_Unloaded(this); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (zv::g_Ending) {
      event->accept();
      return;
    }
    // The shut-down decides; it runs once this close has been handled.
    event->ignore();
    QTimer::singleShot(0, [] { zv::Zevarine_exit(); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The program ends when the shut-down has unloaded the last window, not when the last
  // visible one closes: a hidden window is still loaded.
  QApplication::setQuitOnLastWindowClosed(false);

  zv::Install_Qt_Dialogs();
  zv::Install_Desktop_Url_Opener();
  zv::Install_System_Print_Service();
  zv::Install_Key_Filter();
  zv::Install_Error_Report_Window();
  zv::Set_Monitor_Counter([] { return static_cast<int32_t>(QGuiApplication::screens().size()); });
  zv::Set_Read_Ini_Start_Up(zv::Zevarine_Initialization);

  zv::Zevarine_Initialization();

  auto* window = new Placeholder_Window();
  window->show();
  return app.exec();
}
