#include "platform/ui/key_filter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

#include "platform/key_state.h"

namespace zv {

namespace {

void Sync_Modifiers(Qt::KeyboardModifiers m) {
  Set_Vk_Down(vk::SHIFT, m.testFlag(Qt::ShiftModifier));
  Set_Vk_Down(vk::CONTROL, m.testFlag(Qt::ControlModifier));
  Set_Vk_Down(vk::MENU, m.testFlag(Qt::AltModifier));
}

void Sync_Buttons(Qt::MouseButtons b) {
  Set_Vk_Down(vk::LBUTTON, b.testFlag(Qt::LeftButton));
  Set_Vk_Down(vk::RBUTTON, b.testFlag(Qt::RightButton));
  Set_Vk_Down(vk::MBUTTON, b.testFlag(Qt::MiddleButton));
  Set_Vk_Down(vk::XBUTTON1, b.testFlag(Qt::BackButton));
  Set_Vk_Down(vk::XBUTTON2, b.testFlag(Qt::ForwardButton));
}

bool Is_Modifier_Key(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_AltGr || key == Qt::Key_Meta;
}

class Key_Filter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      // A key bound to a shortcut arrives only as the shortcut's override question, never as a
      // press, so the question counts as the press.
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (Passed_On(watched, event, key->key())) break;
        const bool press = event->type() != QEvent::KeyRelease;
        // An auto-repeated release is followed by another press: the key stays held.
        if (!press && key->isAutoRepeat()) break;
        if (!Is_Modifier_Key(key->key())) Sync_Modifiers(key->modifiers());
        Set_Vk_Down(Vk_Of_Qt_Key(key->key(), key->modifiers()), press);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (event->type() != QEvent::MouseMove && Passed_On(watched, event, mouse->button())) break;
        Sync_Buttons(mouse->buttons());
        Sync_Modifiers(mouse->modifiers());
        break;
      }
      case QEvent::Wheel:
        Sync_Modifiers(static_cast<const QWheelEvent*>(event)->modifiers());
        break;
      // Whenever the keyboard goes elsewhere or comes back, a release may have gone to another
      // program or to a window a modal one blocks (Qt drops key events to a blocked window), so
      // no key counts as held any more; the next key or mouse event brings back the modifiers.
      case QEvent::ApplicationStateChange:
      case QEvent::WindowBlocked:
      case QEvent::WindowUnblocked:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
        Release_All_Vk();
        break;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        // A popup (a menu, a list's drop-down) takes the keyboard and gives it back.
        if (static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
          Release_All_Vk();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  // A key or mouse event that a widget leaves unused goes on to its parent, and the filter sees
  // it again there. Only the first sighting counts: a dialog the first receiver brought up has
  // emptied the table meanwhile, and the same event must not set its key down once more.
  bool Passed_On(QObject* watched, const QEvent* event, int detail) {
    const auto* before = qobject_cast<const QWidget*>(last_receiver_.data());
    const bool again = event == last_event_ && event->type() == last_type_ &&
                       detail == last_detail_ && before && watched != before &&
                       watched->isWidgetType() &&
                       static_cast<const QWidget*>(watched)->isAncestorOf(before);
    last_event_ = event;
    last_type_ = event->type();
    last_detail_ = detail;
    last_receiver_ = watched;
    return again;
  }

  // Compared by address only, never followed.
  const QEvent* last_event_ = nullptr;
  QEvent::Type last_type_ = QEvent::None;
  int last_detail_ = 0;
  QPointer<QObject> last_receiver_;
};

QPointer<Key_Filter>& Installed() {
  static QPointer<Key_Filter> filter;
  return filter;
}

// The shifted symbols of a US keyboard, back to the key that carries them.
int Vk_Of_Symbol(int key) {
  switch (key) {
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    default:
      return 0;
  }
}

int Vk_Of_Keypad(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::NUMPAD0 + (key - Qt::Key_0);
  switch (key) {
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Comma:
      return 108;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
      return 110;
    case Qt::Key_Slash:
      return 111;
    default:
      return 0;  // the keypad's navigation keys are the ordinary ones
  }
}

}  // namespace

int Vk_Of_Qt_Key(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (const int code = Vk_Of_Keypad(key)) return code;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::KEY_A + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return vk::KEY_0 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return vk::BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return vk::TAB;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vk::RETURN;
    case Qt::Key_Shift:
      return vk::SHIFT;
    case Qt::Key_Control:
      return vk::CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return vk::MENU;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return vk::ESCAPE;
    case Qt::Key_Space:
      return vk::SPACE;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Select:
      return 41;
    case Qt::Key_Printer:
      return 42;
    case Qt::Key_Execute:
      return 43;
    case Qt::Key_Print:
    case Qt::Key_SysReq:
      return vk::SNAPSHOT;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Help:
      return 47;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 91;
    case Qt::Key_Super_R:
      return 92;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_Sleep:
      return 95;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    default:
      return Vk_Of_Symbol(key);
  }
}

void Install_Key_Filter() {
  if (Installed() || !QCoreApplication::instance()) return;
  Installed() = new Key_Filter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(Installed());
}

void Remove_Key_Filter() {
  delete Installed().data();
  Release_All_Vk();
}

}  // namespace zv
