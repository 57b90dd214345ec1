// Zevarine replay: photo-finish timing of regattas. The program starts through the application
// start-up and ends through the shut-down. Until the main window exists, a plain window stands
// in for it: it says what the program is and, given a recording on the command line, shows its
// fields one by one (Left/Right, Home/End).
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>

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
#include "recording/draw_box.h"
#include "recording/video_file.h"

namespace {

// Stands for the main window: registered like every window, and closing it asks for the
// shut-down, which then unloads it with the others.
class Placeholder_Window final : public QLabel {
 public:
  Placeholder_Window() {
    setObjectName(QStringLiteral("Frm_placeholder"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAlignment(Qt::AlignCenter);
    setWindowTitle(QString::fromUtf8(zv::Program_Title));
    setMargin(24);
    setFocusPolicy(Qt::StrongFocus);
    Show_Field();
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

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Right: ++field_; break;
      case Qt::Key_Left: --field_; break;
      case Qt::Key_Home: field_ = 1; break;
      case Qt::Key_End: field_ = Fields(); break;
      default: QLabel::keyPressEvent(event); return;
    }
    Show_Field();
  }

 private:
  static bool Recording_Open() { return zv::g_Video_File && zv::g_Video_File->File_open(); }
  static int Fields() { return Recording_Open() ? zv::g_Video_File->Num_fields() : 0; }

  void Show_Field() {
    if (!Recording_Open() || Fields() < 1) {
      setText(QStringLiteral("Zevarine replay — photo-finish timing of regattas.\n"
                             "The main window is not built yet; name a recording to see its "
                             "fields."));
      return;
    }
    field_ = std::clamp(field_, 1, Fields());
    auto& handler = *zv::g_Video_File;
    const bool turned = handler.RGB_Rotated();
    const int width = turned ? handler.Height() : handler.Width();
    const int height = turned ? handler.Width() : handler.Height();
    zv::Image_Box box(width, height);
    handler.Draw_RGB_Field(field_, box);
    setPixmap(QPixmap::fromImage(box.Picture()));
    setWindowTitle(QStringLiteral("%1 — %2 — field %3 of %4")
                       .arg(QString::fromUtf8(zv::Program_Title),
                            QString::fromStdString(handler.File_name()))
                       .arg(field_)
                       .arg(Fields()));
  }

  int field_ = 1;
};

// The command line holds one recording path in quotes; a path without them is taken as it is.
std::string Recording_Argument(int argc, char** argv) {
  if (argc < 2) return {};
  std::string path = argv[1];
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  return path;
}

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
  zv::Register_Video_File_Handler();

  zv::Zevarine_Initialization();

  const std::string recording = Recording_Argument(argc, argv);
  if (!recording.empty() && std::filesystem::is_regular_file(recording) && zv::g_Video_File) {
    zv::g_Video_File->File_name(recording);
    zv::g_Video_File->Open_RGB_File();
  }

  auto* window = new Placeholder_Window();
  window->show();
  const int rc = app.exec();
  // The handler's surfaces hold painters: they go while the application object still exists.
  zv::Release_Video_File_Handler();
  return rc;
}
