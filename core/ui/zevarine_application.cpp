#include "core/ui/zevarine_application.h"

#include <QEvent>
#include <QObject>
#include <string>

#include "core/error_trap.h"

namespace zv {

namespace {

// Which event, for which object, the error escaped from.
std::string Event_Text(const QObject* receiver, const QEvent* event) {
  std::string text = "Event " + std::to_string(static_cast<int>(event->type()));
  if (receiver) {
    text += " to ";
    text += receiver->metaObject()->className();
    const QString name = receiver->objectName();
    if (!name.isEmpty()) text += " " + name.toStdString();
  }
  return text;
}

}  // namespace

Zevarine_Application::Zevarine_Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Zevarine_Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Armed whatever g_Compiled holds: past this point the error would end the program. The
    // toolkit's own delivery frames between here and the handler are left without their clean-up
    // (the toolkit is built without exceptions): a key or mouse delivery leaves a few bytes of
    // its guard pointer behind, the price of going on.
    std::string extra;
    Caught([&] { extra = Event_Text(receiver, event); });
    Report_Current_Exception(Unknown_Procedure, extra);
  }
  return false;
}

}  // namespace zv
