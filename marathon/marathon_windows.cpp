#include "marathon/marathon_windows.h"

#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/frm_zevarine_marathon_settime.h"

namespace zv {

void Show_Marathon_Windows(bool show, QWidget* owner) {
  Form<Form_Zevarine_marathon>().setVisible(show);
  Frm_Zevarine_Marathon_settime& settime = Form<Frm_Zevarine_Marathon_settime>();
  if (show && owner && settime.parentWidget() != owner) {
    // Owned by the main window, as a tool window above it, still modeless. It gets its owner
    // before it is first shown: a window made anew after its showing would lose its place to
    // the frame the desktop had put around it.
    const QPoint wanted = Wanted_Place(settime);
    settime.setParent(owner, Qt::Tool);
    Move_On_Screen(settime, wanted);
  }
  // Shown only over a shown owner: a desktop keeps an owned window above its owner only when the
  // owner was on the screen first. The owner's first showing shows it then.
  settime.setVisible(show && (!owner || owner->isVisible()));
}

void Marathon_Recording_Closed() {
  auto* settime =
      dynamic_cast<Frm_Zevarine_Marathon_settime*>(Loaded_Window("Frm_Zevarine_Marathon_settime"));
  if (settime) settime->Clear_Field_Time();
}

}  // namespace zv
