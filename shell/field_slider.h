#pragma once
// `Slider_play`: the video slider whose value is the number of the field on screen. The rules of
// the original control that a Qt slider does not keep by itself live here:
// - the program sets the value and the range without a scroll event (its callers run
//   Slider_play_Scroll themselves), and a value below the minimum (a jump to a finish field that
//   does not exist gives 0) is held as given, so the field display sees it and shows field 1
//   with its event-log line; the handle stays at the minimum meanwhile;
// - Down and PageDown step forward (toward the end), Up and PageUp back, as the original
//   trackbar does; Left, Right, Home and End are Qt's own and already the same;
// - one wheel notch moves one field, and while the program's wheel hook steps the slider the
//   slider does not step a second time by itself.

#include <QSlider>
#include <cstdint>
#include <functional>
#include <optional>

namespace zv {

class Field_Slider final : public QSlider {
 public:
  explicit Field_Slider(QWidget* parent = nullptr);

  int32_t Value() const;
  void Set_Value(int32_t value);
  void Set_Range(int32_t min, int32_t max);
  // The move of one arrow-key press; a step below 1 moves one field.
  void Set_Small_Change(int32_t step);

  // The operator moved the slider (keys, mouse, wheel): the scroll event.
  std::function<void()> on_scroll;
  // A key on the slider, as a Windows key code and the Shift/Ctrl/Alt mask (1/2/4); true when
  // the key was used and the slider must not act on it as well.
  std::function<bool(int key_code, int shift)> on_key_down;
  // True while the program's wheel hook moves the slider.
  std::function<bool()> wheel_hooked;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::optional<int32_t> held_;
  int wheel_rest_ = 0;
};

}  // namespace zv
