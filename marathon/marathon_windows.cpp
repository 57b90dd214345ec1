#include "marathon/marathon_windows.h"

#include <QCloseEvent>

#include "core/ui/window_registry.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/frm_zevarine_marathon_settime.h"

namespace zv {

Form_Zevarine_marathon::Form_Zevarine_marathon() {
  setObjectName(QStringLiteral("Form_Zevarine_marathon"));
  setWindowTitle(QStringLiteral("Zevarine Marathon Heat Registration"));
  resize(480, 600);
  Window_Loaded(this);
}

Form_Zevarine_marathon::~Form_Zevarine_marathon() { Window_Unloaded(this); }

Frm_Zevarine_Marathon_settime::Frm_Zevarine_Marathon_settime() {
  setObjectName(QStringLiteral("Frm_Zevarine_Marathon_settime"));
  setWindowTitle(QStringLiteral("Zevarine Marathon Set Time"));
  resize(320, 240);
  Window_Loaded(this);
}

Frm_Zevarine_Marathon_settime::~Frm_Zevarine_Marathon_settime() { Window_Unloaded(this); }

void Show_Marathon_Windows(bool show, QWidget* owner) {
  Form<Form_Zevarine_marathon>().setVisible(show);
  Frm_Zevarine_Marathon_settime& settime = Form<Frm_Zevarine_Marathon_settime>();
  settime.setVisible(show);
  if (settime.isVisible() && owner && settime.parentWidget() != owner) {
    // Owned by the main window, as a tool window above it, still modeless.
    settime.setParent(owner, Qt::Tool);
    settime.show();
  }
}

}  // namespace zv
