#include "shell/field_slider.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/key_filter.h"

namespace zv {

Field_Slider::Field_Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setObjectName(QStringLiteral("Slider_play"));
  setRange(1, 1);
  setSingleStep(1);
  setPageStep(10);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QSlider::valueChanged, this, [this](int) {
    held_.reset();
    if (on_scroll) on_scroll();
  });
}

int32_t Field_Slider::Value() const { return held_ ? *held_ : value(); }

void Field_Slider::Set_Value(int32_t value) {
  const QSignalBlocker quiet(this);
  if (value < minimum()) {
    held_ = value;
    setValue(minimum());
    return;
  }
  held_.reset();
  setValue(value);
}

void Field_Slider::Set_Range(int32_t min, int32_t max) {
  const QSignalBlocker quiet(this);
  setRange(min, max);
}

void Field_Slider::Set_Small_Change(int32_t step) { setSingleStep(std::max(step, 1)); }

void Field_Slider::keyPressEvent(QKeyEvent* event) {
  if (on_key_down) {
    int shift = 0;
    if (event->modifiers().testFlag(Qt::ShiftModifier)) shift |= 1;
    if (event->modifiers().testFlag(Qt::ControlModifier)) shift |= 2;
    if (event->modifiers().testFlag(Qt::AltModifier)) shift |= 4;
    const int code = Vk_Of_Qt_Key(event->key(), event->modifiers());
    if (code != 0 && on_key_down(code, shift)) {
      event->accept();
      return;
    }
  }
  // Down and PageDown move toward the end of the recording, Up and PageUp back, as on the
  // trackbar the officials know; a Qt slider moves them the other way. Through the slider's
  // own action, so the move ends in the scroll event like every other.
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Down:
      action = QAbstractSlider::SliderSingleStepAdd;
      break;
    case Qt::Key_Up:
      action = QAbstractSlider::SliderSingleStepSub;
      break;
    case Qt::Key_PageDown:
      action = QAbstractSlider::SliderPageStepAdd;
      break;
    case Qt::Key_PageUp:
      action = QAbstractSlider::SliderPageStepSub;
      break;
    default:
      break;
  }
  if (action != QAbstractSlider::SliderNoAction) {
    event->accept();
    triggerAction(action);
    return;
  }
  QSlider::keyPressEvent(event);
}

void Field_Slider::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (wheel_hooked && wheel_hooked()) return;
  // Whole notches only (a fine-grained wheel adds up to one); away from the user is back.
  wheel_rest_ += event->angleDelta().y();
  const int notches = wheel_rest_ / 120;
  if (notches == 0) return;
  wheel_rest_ -= notches * 120;
  const int32_t target = Value() - notches;
  if (target < minimum() || target > maximum()) return;
  setValue(target);
}

}  // namespace zv
