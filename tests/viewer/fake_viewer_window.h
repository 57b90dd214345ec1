#pragma once
// A plain stand-in for the main window as the viewer sees it: controls are remembered by name,
// the picture box is an image in memory, and the results rows are a table. Tests that want the
// real window use the shell's; this one lets the viewer be tested without it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "recording/draw_box.h"
#include "viewer/results_rows.h"
#include "viewer/viewer_window.h"

namespace zv::test {

class Fake_Results_Rows final : public Results_rows {
 public:
  void Set_cell(int row, Column column, const std::string& text) override {
    cells_[{row, static_cast<int>(column)}] = text;
  }
  std::string Cell(int row, Column column) const override {
    auto it = cells_.find({row, static_cast<int>(column)});
    return it == cells_.end() ? std::string() : it->second;
  }
  void Set_heat(const std::string& heat_id) override { heat_ = heat_id; }
  std::string Heat() const override { return heat_; }
  void Set_capture_time(const std::string& text) override { capture_ = text; }
  std::string Capture_time() const override { return capture_; }
  void Display_Compensate_Mill() override { ++compensate_shown; }
  void Clear_Results() override {
    cells_.clear();
    capture_.clear();
    ++cleared;
  }

  int compensate_shown = 0;
  int cleared = 0;

 private:
  std::map<std::pair<int, int>, std::string> cells_;
  std::string heat_;
  std::string capture_;
};

class Fake_Viewer_Window final : public Viewer_window {
 public:
  explicit Fake_Viewer_Window(int width = 720, int height = 576) : box_(width, height) {
    g_Viewer_window = this;
  }
  ~Fake_Viewer_Window() override {
    if (g_Viewer_window == this) g_Viewer_window = nullptr;
  }

  // A control seen before is looked up and its text assigned in place, so showing a field costs
  // the stand-in no allocation once the texts have grown (tests count the display's own).
  void Set_text(std::string_view control, const std::string& text) override {
    Put(texts_, control, text);
    if (on_set_text) on_set_text(control);
  }
  std::string Text(std::string_view control) const override {
    auto it = texts_.find(control);
    return it == texts_.end() ? std::string() : it->second;
  }
  int32_t Text_colour(std::string_view control) const override {
    auto it = text_colours.find(std::string(control));
    return it == text_colours.end() ? 0 : it->second;
  }
  bool Checked(std::string_view control) const override {
    auto it = checked_.find(control);
    return it != checked_.end() && it->second;
  }
  void Set_checked(std::string_view control, bool on) override { Put(checked_, control, on); }
  void Set_enabled(std::string_view control, bool on) override { Put(enabled_, control, on); }
  bool Enabled(std::string_view control) const {
    auto it = enabled_.find(control);
    return it == enabled_.end() || it->second;
  }
  void Set_visible(std::string_view control, bool on) override { Put(visible_, control, on); }

  int32_t Slider_value() const override { return slider_value; }
  void Set_slider_value(int32_t value) override {
    slider_value = value;
    if (on_slider_value) on_slider_value(value);
  }
  int32_t Slider_min() const override { return slider_min; }
  int32_t Slider_max() const override { return slider_max; }
  void Set_slider_range(int32_t min, int32_t max) override {
    slider_min = min;
    slider_max = max;
  }
  bool Slider_has_focus() const override { return slider_focus; }
  bool Slider_visible() const override { return true; }
  void Slider_set_focus() override { slider_focus = true; }
  void Set_slider_small_change(int32_t step) override { slider_small_change = step; }

  Draw_Box& Picture_large() override { return picture_box ? *picture_box : box_; }
  Image_Box& Box() { return box_; }
  void Picture_refresh() override { ++refreshes; }

  Results_rows* Results() override {
    if (!results_loaded) return nullptr;
    return results_window ? results_window : &rows;
  }
  void Popup_menu_Result() override { ++popups; }
  bool Visible() const override { return true; }
  void Set_picture_pointer(bool magnifier) override { picture_magnifier = magnifier; }
  void Arrange_Layout(bool) override { ++layouts_arranged; }
  void Print_Place_string(const std::string& place) override { places_stamped.push_back(place); }
  void Handle_Print_results() override { ++print_commands; }
  void Handle_Print_Single() override { ++print_commands; }
  void Handle_Print_Series() override { ++print_commands; }
  void Print_Series_HD() override { ++print_commands; }

  // Label text colours (RGB(r, g, b)); black when not set.
  std::map<std::string, int32_t> text_colours;
  int32_t slider_value = 1;
  int32_t slider_min = 1;
  int32_t slider_max = 1;
  bool slider_focus = false;
  int32_t slider_small_change = 1;
  int refreshes = 0;
  int popups = 0;
  int print_commands = 0;
  // A real results window to fill instead of the table of rows.
  Results_rows* results_window = nullptr;
  // The place numbers stamped on the picture, in order.
  std::vector<std::string> places_stamped;
  // Another box to draw into in place of the image box (a box of another kind or size).
  Draw_Box* picture_box = nullptr;
  bool results_loaded = true;
  // Runs after every value the viewer sets on the slider (playback sets it once per frame).
  std::function<void(int32_t)> on_slider_value;
  bool picture_magnifier = false;
  int layouts_arranged = 0;
  Fake_Results_Rows rows;
  // Called after every caption change, for tests that act from inside a viewer procedure.
  std::function<void(std::string_view control)> on_set_text;

 private:
  template <class T>
  static void Put(std::map<std::string, T, std::less<>>& map, std::string_view control,
                  const T& value) {
    if (auto it = map.find(control); it != map.end()) {
      it->second = value;
    } else {
      map.emplace(std::string(control), value);
    }
  }

  Image_Box box_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, bool, std::less<>> checked_;
  std::map<std::string, bool, std::less<>> enabled_;
  std::map<std::string, bool, std::less<>> visible_;
};

}  // namespace zv::test
