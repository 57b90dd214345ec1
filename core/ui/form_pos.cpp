// Store_Form_Pos and Get_Form_Pos (declared in core/settings.h) live with the windows: only
// windows have positions, and the primary screen's size comes from the window toolkit.
#include "core/ui/form_pos.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/screen_fit.h"
#include "platform/dialogs.h"

namespace zv {

namespace {

// In twips: -150 is 10 pixels at 15 twips per pixel. A value of exactly -150 still passes, as the
// tests use "less than".
constexpr int32_t Off_Screen_Limit = -150;

// Empty pieces are kept: "10,,30" gives three items, the middle one empty, and an empty text gives
// one empty item. The result therefore has at least one item, and positions in the list match
// positions in the entry.
std::vector<std::string> Split_Commas(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    items.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// Left and top must be present for the record to exist at all, while width and height stay empty
// when the entry lacks them.
struct Stored_Pos {
  int32_t left = 0, top = 0;
  std::optional<int32_t> width, height;
};

// The primary screen in twips; nothing when the toolkit has no screen to tell.
std::optional<QSize> Screen_Twips() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return std::nullopt;
  const QSize px = screen->geometry().size();
  return QSize(px.width() * Twips_Per_Pixel, px.height() * Twips_Per_Pixel);
}

// The whole entry, read and checked before any output is touched; nothing when its left and top
// are not two numbers the outputs of type T can hold.
template <class T>
std::optional<Stored_Pos> Read_Stored_Pos(const std::string& form_name) {
  // The limits come from the caller's output type, held as 32-bit values so that they compare
  // directly with the parsed numbers.
  constexpr int32_t Lowest = std::numeric_limits<T>::min();
  constexpr int32_t Highest = std::numeric_limits<T>::max();
  const auto items = Split_Commas(Read_Ini("windowpos", form_name, g_Ini_File, "0,0"));
  if (items.size() < 2) return std::nullopt;
  // Parsed over the full 32-bit range, not T's. With 16-bit outputs and a screen of 1920 pixels
  // (28800 twips), a left of 40000 must reach the screen test and become 0 instead of voiding the
  // entry.
  const auto left = Setting_Whole_Number(items[0], std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max());
  const auto top = Setting_Whole_Number(items[1], std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max());
  if (!left || !top) return std::nullopt;
  Stored_Pos pos;
  pos.left = *left;
  pos.top = *top;
  if (pos.left < Off_Screen_Limit) pos.left = 0;
  if (pos.top < Off_Screen_Limit) pos.top = 0;
  // Without a screen this upper test is skipped and the numbers stand as stored.
  if (const auto screen = Screen_Twips()) {
    if (pos.left > screen->width()) pos.left = 0;
    if (pos.top > screen->height()) pos.top = 0;
  }
  // Only the upper limit needs a test, as both values are at least -150 by now. On a screen of
  // 3840 pixels (57600 twips) a left of 40000 passes the screen test but exceeds 32767, so 16-bit
  // callers get nothing.
  if (pos.left > Highest || pos.top > Highest) return std::nullopt;
  if (items.size() >= 3) pos.width = Setting_Whole_Number(items[2], Lowest, Highest);
  if (items.size() >= 4) pos.height = Setting_Whole_Number(items[3], Lowest, Highest);
  return pos;
}

// Shared by both public overloads. The outputs are written only after the whole entry was read, so
// left and top change together or not at all.
template <class T>
void Get_Form_Pos_As(const std::string& form_name, T& left, T& top, T& width, T& height) {
  const std::optional<Stored_Pos> pos = Read_Stored_Pos<T>(form_name);
  if (!pos) return;
  left = static_cast<T>(pos->left);
  top = static_cast<T>(pos->top);
  if (pos->width) width = static_cast<T>(*pos->width);
  if (pos->height) height = static_cast<T>(*pos->height);
}

}  // namespace

void Store_Form_Pos(const std::string& form_name, int32_t left, int32_t top, int32_t width,
                    int32_t height) {
  VbError error(0);
  const bool ok = Caught(
      [&] {
        // The return leaves only the lambda, and an earlier entry stays in the file. With more
        // monitors negative positions are legitimate, since a screen may lie left of or above the
        // primary one.
        if (g_Monitor_Count == 1 && (left < Off_Screen_Limit || top < Off_Screen_Limit)) return;
        Write_Ini("windowpos", form_name,
                  std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) +
                      "," + std::to_string(height),
                  g_Ini_File);
      },
      &error);
  if (!ok) MsgBox("Store_Form_Pos error" + std::to_string(error.line()));
}

void Get_Form_Pos(const std::string& form_name, int32_t& left, int32_t& top, int32_t& width,
                  int32_t& height) {
  Get_Form_Pos_As(form_name, left, top, width, height);
}

void Get_Form_Pos(const std::string& form_name, int16_t& left, int16_t& top, int16_t& width,
                  int16_t& height) {
  Get_Form_Pos_As(form_name, left, top, width, height);
}

void Store_Window_Pos(const QWidget& window) {
  const QRect frame = Outer_Frame(window);
  // Pixels become twips here: a frame at x = 100 is stored as 1500.
  Store_Form_Pos(window.objectName().toStdString(), frame.x() * Twips_Per_Pixel,
                 frame.y() * Twips_Per_Pixel, frame.width() * Twips_Per_Pixel,
                 frame.height() * Twips_Per_Pixel);
}

void Restore_Window_Pos(QWidget& window) {
  // These zeros are what remains when the entry is unusable, so such a window is sent to the top
  // left corner.
  int32_t left = 0, top = 0, width = 0, height = 0;
  Get_Form_Pos(window.objectName().toStdString(), left, top, width, height);
  // The division drops fractions of a pixel: 1507 twips give 100 pixels.
  Move_On_Screen(window, QPoint(left / Twips_Per_Pixel, top / Twips_Per_Pixel));
}

}  // namespace zv
