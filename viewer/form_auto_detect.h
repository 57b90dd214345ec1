#pragma once
// Form_Auto_detect ("Boat AutoDetect"): the colour trigger of automatic detection. It keeps the
// five trigger limits as the captions of its limit labels (and in the settings), tests pixels
// against them for the main window's detection, and shows the pixel under the mouse, a hue ring
// with the limits on it, the hit counters of each lane band and the goal line's colour
// statistics. Its buttons start and continue detection on the main window.
//
// One instance, created on its first use whether or not it is shown (Auto_Detect_Form()); its
// load step runs then. Closing it stores its position and limits and unloads it.

#include <QMainWindow>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/colour.h"
#include "viewer/colour_trigger.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace zv {

class Canvas_Box;

// A circle shape: a round marker filled with one colour.
class Shape_Circle final : public QWidget {
 public:
  explicit Shape_Circle(QWidget* parent);
  void Set_Fill_Color(QColor colour);
  QColor Fill_Color() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_{Qt::white};
};

// An up-down control: two arrow buttons that step a whole value within its range by 1. The
// owner hears of every change and shows the value in the buddy label.
class Up_Down final : public QWidget {
 public:
  Up_Down(QWidget* parent, int min, int max);
  int Value() const { return value_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  // Sets the value when it lies in the range; tells the owner when it changed.
  void Set_Value(int value);
  // The same without telling the owner (the value came from the label).
  void Take_Value(int value);
  std::function<void(int)> on_change;

 private:
  int min_, max_, value_;
};

class Form_Auto_detect final : public QMainWindow {
 public:
  Form_Auto_detect();
  ~Form_Auto_detect() override;

  // Each comparison of the last trigger test (hue in range, saturation, luminance) and all of
  // them together.
  bool trig_H = false;
  bool trig_S = false;
  bool trig_L = false;
  bool trig_Tot = false;

  void Pixel_to_HSL(int32_t myPixel);
  // The trigger test; with mMove it also shows the pixel in "Cursor pixel HSL" and on the ring.
  bool Test_pixel_for_Trigger(int32_t myPixel, bool mMove);
  // The colour of the last pixel tested.
  const HSV_Colour& Pixel_HSL() const { return m_Pixel_HSL; }
  const Trigger_Limits& Limits() const { return limits_; }

  void draw_HSL_Limits();
  void load_HSL();
  void Draw_HSL_Circle();
  void Store_Trigger_levels();
  void Load_Trigger_levels();
  void Load_labels();
  void Clear_labels();
  void Draw_Color_Circle(int32_t Angle, int16_t Radius);
  void Draw_Color_Circle_Line(float in_Angle);
  static int16_t Convert_Angle(float in_Angle);
  void Draw_Hue_Segment();
  static float HSL_to_Polar(float hue);
  void Draw_Arc(float start_angle, float end_angle);
  void Draw_HSL_picture();
  void menu_form_click();
  void item_show_debug_info_Click();

  // What the main window reads and writes.
  bool Check_draw_HSL() const;
  bool Check_all() const;
  bool Check_set_times_auto() const;
  bool Check_halt_on_hit() const;
  // Band `band` (1 to 16)'s counters into its lane labels; a band without labels is skipped.
  void Show_Band_Counts(int band, int16_t centre, int16_t left, int16_t right);
  // The goal line's statistics: index 0 hue, 1 saturation, 2 luminance.
  void Show_Goal_Stats(const HSV_Colour& min, const HSV_Colour& max, const HSV_Colour& avg);
  void Clear_Goal_Stats();
  // The lane labels hold elements 0 to Lane_Labels - 1: one for every lane a heat can have.
  static constexpr int Lane_Labels = 17;

  Canvas_Box& Picture_HSL() { return *Picture_HSL_; }
  int16_t m_Circle_X = 0;
  int16_t m_Circle_Y = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Form_Load();
  void Lay_Out();
  void Set_Limit_Caption(QLabel* label, const std::string& text);
  void Limit_Changed(QLabel* label, int value);
  void Read_Limits();
  void Set_Text_If_Changed(QLabel* label, const QString& text);

  HSV_Colour m_Pixel_HSL;
  Trigger_Limits limits_;
  bool trigger_shown_ = false;
  bool trigger_drawn_ = false;

  QWidget* client_ = nullptr;
  QGroupBox* Frame_Basic_Auto_ = nullptr;
  QGroupBox* Frame_lane_triggers_ = nullptr;
  QGroupBox* Frame_hsl_ = nullptr;
  QGroupBox* Frame_Triggers_ = nullptr;
  QGroupBox* Frame1_ = nullptr;
  QCheckBox* Check_set_times_auto_ = nullptr;
  QCheckBox* Check_halt_on_hit_ = nullptr;
  QCheckBox* Check_draw_HSL_ = nullptr;
  QCheckBox* Check_all_ = nullptr;
  Canvas_Box* Picture_HSL_ = nullptr;
  Shape_Circle* Shape_color_ = nullptr;
  Shape_Circle* Shape_Trigger_Circle_ = nullptr;
  QLabel* Picture_test_ = nullptr;
  QLabel* Label_XY_ = nullptr;
  std::array<QLabel*, 3> Label_hsl_{};
  QLabel* Label_hue_min_ = nullptr;
  QLabel* Label_hue_max_ = nullptr;
  QLabel* Label_Sat_min_ = nullptr;
  QLabel* Label_lum_min_ = nullptr;
  QLabel* Label_lum_max_ = nullptr;
  QLabel* Label_HUE_ = nullptr;
  QLabel* Label_SAT_ = nullptr;
  QLabel* Label_LUM_ = nullptr;
  std::vector<QLabel*> Label_lane_trigger_;
  std::vector<QLabel*> Label_Left_hits_;
  std::vector<QLabel*> Label_Right_hits_;
  QLabel* Label_lane_nums_ = nullptr;
  std::array<QLabel*, 3> Label_min_{};
  std::array<QLabel*, 3> Label_max_{};
  std::array<QLabel*, 3> Label_avg_{};
  QMenu* menu_form_ = nullptr;
  QMenu* Menu_DEBUG_ = nullptr;
  QAction* item_show_debug_info_ = nullptr;
  // Each limit label with its spinner.
  std::vector<std::pair<QLabel*, Up_Down*>> up_downs_;
};

// The window, created (and loaded) on first use.
Form_Auto_detect& Auto_Detect_Form();
// The window when it is loaded, else null; asks without creating it.
Form_Auto_detect* Auto_Detect_Form_If_Loaded();

}  // namespace zv
