// The overlay over the finish picture: goal line, lane marks and top delimiter, drawn on one
// surface of the picture's size and copied over the picture with the key colour transparent.
#include "viewer/overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/globals.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cdibsection.h"
#include "recording/surface_blit.h"
#include "recording/video_file.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"
#include "viewer/wu_line.h"
#include "viewer/zoom.h"

namespace zv {

namespace {

constexpr int32_t RGB(int r, int g, int b) { return r | g << 8 | b << 16; }

constexpr int32_t Key_Block = 16;

// The overlay as the copy onto the picture uses it: the runs of drawn (not key-coloured) pixels
// of each row, gathered once per redraw. The vectors keep their memory between redraws.
struct Keyed_Overlay {
  bool prepared = false;
  int32_t width = 0;
  int32_t height = 0;
  struct Run {
    int32_t x0, x1;  // columns x0 to x1 - 1
    uint32_t first;  // index of x0's pixel in pixels
  };
  std::vector<uint32_t> row_first;  // runs of row y: row_first[y] to row_first[y + 1] - 1
  std::vector<Run> runs;
  std::vector<uint32_t> pixels;  // 0xFFRRGGBB
  // The same as a picture with see-through key pixels, for boxes the runs cannot be copied into
  // directly; made at the first such copy after a redraw.
  QImage keyed;
  bool keyed_ready = false;
};

struct Overlay_State {
  cDIBSection surface;
  Api_DC dc;
  Keyed_Overlay keyed;
};

// Made on first use and never destroyed: its surface's painter must not outlive the
// application object, which a static destructor could not promise.
Overlay_State& State() {
  static Overlay_State* state = new Overlay_State;
  return *state;
}

cls_VideoFile_handler* Handler() { return g_Video_File.get(); }

bool Recording_Open() {
  cls_VideoFile_handler* file = Handler();
  return file && file->File_open();
}

void Prepare_Keyed() {
  Keyed_Overlay& k = State().keyed;
  const cDIBSection& s = State().surface;
  k.runs.clear();
  k.pixels.clear();
  k.row_first.clear();
  k.keyed_ready = false;
  k.width = s.Width();
  k.height = s.Height();
  const uint8_t* bits = s.DIBSectionBitsPtr();
  if (!bits || k.width <= 0 || k.height <= 0) {
    k.width = k.height = 0;
    k.prepared = true;
    return;
  }
  const auto key = static_cast<uint32_t>(g_Key_Colour);
  const auto kb = static_cast<uint8_t>((key >> 16) & 0xFF);
  const auto kg = static_cast<uint8_t>((key >> 8) & 0xFF);
  const auto kr = static_cast<uint8_t>(key & 0xFF);
  std::array<uint8_t, 3 * Key_Block> key_block{};
  for (size_t i = 0; i < key_block.size(); i += 3) {
    key_block[i] = kb;
    key_block[i + 1] = kg;
    key_block[i + 2] = kr;
  }
  const int32_t stride = s.BytesPerScanLine();
  k.row_first.reserve(static_cast<size_t>(k.height) + 1);
  for (int32_t y = 0; y < k.height; ++y) {
    k.row_first.push_back(static_cast<uint32_t>(k.runs.size()));
    const uint8_t* row = bits + static_cast<ptrdiff_t>(k.height - 1 - y) * stride;
    int32_t x = 0;
    while (x < k.width) {
      // Blocks of 16 key pixels are passed over with one comparison each.
      if (x + Key_Block <= k.width &&
          std::memcmp(row + 3 * x, key_block.data(), 3 * Key_Block) == 0) {
        x += Key_Block;
        continue;
      }
      const uint8_t* p = row + 3 * x;
      if (p[0] == kb && p[1] == kg && p[2] == kr) {
        ++x;
        continue;
      }
      Keyed_Overlay::Run run{x, x, static_cast<uint32_t>(k.pixels.size())};
      for (; x < k.width; ++x) {
        p = row + 3 * x;
        if (p[0] == kb && p[1] == kg && p[2] == kr) break;
        k.pixels.push_back(0xFF000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
      }
      run.x1 = x;
      k.runs.push_back(run);
    }
  }
  k.row_first.push_back(static_cast<uint32_t>(k.runs.size()));
  k.prepared = true;
}

// The first box column whose nearest overlay column (by the column's centre) is at or past
// overlay column sx, for an overlay of w columns stretched over d box columns.
int64_t First_Box_Column(int64_t sx, int64_t w, int64_t d) {
  // box column b takes overlay column floor((2b + 1) w / (2d)); it is >= sx when
  // (2b + 1) w >= 2 sx d.
  const int64_t num = 2 * sx * d - w;
  if (num <= 0) return 0;
  return (num + 2 * w - 1) / (2 * w);
}

// The runs straight into the box's 32-bit image, each box pixel taking the nearest overlay
// pixel. False when the painter is not one this copy stands for.
bool Blit_Direct(QPainter& painter, int64_t dw, int64_t dh) {
  const Keyed_Overlay& k = State().keyed;
  QImage* image = Writable_Image_Of(painter);
  if (!image) return false;
  const QTransform t = painter.deviceTransform();
  if (t.dx() != 0 || t.dy() != 0) return false;
  if (dw <= 0 || dh <= 0 || k.width <= 0 || k.height <= 0) return true;

  const int64_t w = k.width, h = k.height;
  const int64_t y_end = std::min<int64_t>(dh, image->height());
  const int64_t x_limit = std::min<int64_t>(dw, image->width());
  uint8_t* out_bits = image->bits();
  const qsizetype out_stride = image->bytesPerLine();
  for (int64_t by = 0; by < y_end; ++by) {
    const int64_t sy = ((2 * by + 1) * h) / (2 * dh);
    auto* out = reinterpret_cast<uint32_t*>(out_bits + by * out_stride);
    for (uint32_t r = k.row_first[static_cast<size_t>(sy)];
         r < k.row_first[static_cast<size_t>(sy) + 1]; ++r) {
      const Keyed_Overlay::Run& run = k.runs[r];
      const int64_t bx_begin = First_Box_Column(run.x0, w, dw);
      const int64_t bx_end = std::min(First_Box_Column(run.x1, w, dw), x_limit);
      for (int64_t bx = bx_begin; bx < bx_end; ++bx) {
        const int64_t sx = ((2 * bx + 1) * w) / (2 * dw);
        out[bx] = k.pixels[run.first + static_cast<uint32_t>(sx - run.x0)];
      }
    }
  }
  return true;
}

// Any other box: the overlay as a picture whose key pixels are see-through.
void Blit_Painted(QPainter& painter, int64_t dw, int64_t dh) {
  Keyed_Overlay& k = State().keyed;
  if (k.width <= 0 || k.height <= 0) return;
  if (!k.keyed_ready) {
    k.keyed = QImage(k.width, k.height, QImage::Format_ARGB32_Premultiplied);
    k.keyed.fill(Qt::transparent);
    for (int32_t y = 0; y < k.height; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(k.keyed.scanLine(y));
      for (uint32_t r = k.row_first[static_cast<size_t>(y)];
           r < k.row_first[static_cast<size_t>(y) + 1]; ++r) {
        const Keyed_Overlay::Run& run = k.runs[r];
        std::copy(k.pixels.begin() + run.first, k.pixels.begin() + run.first + (run.x1 - run.x0),
                  line + run.x0);
      }
    }
    k.keyed_ready = true;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(QRectF(0, 0, static_cast<double>(dw), static_cast<double>(dh)), k.keyed);
  painter.restore();
}

// The option boxes' redraw: the zoom's own while zoom is on, else the overlay and the field.
void Redraw_For_Option() {
  if (m_Zoom_Mode) {
    // The overlay first, so the zoom's redraw shows the change.
    Draw_Graphics(false, false);
    Refresh_picture();
  } else {
    New_Graphics();
  }
}

// The 16-bit text of a lane-line length: an optional sign and digits only, within range.
bool Whole_Number_16(const std::string& text, int16_t& out) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return false;
  const size_t e = text.find_last_not_of(' ') + 1;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  if (*first == '+') ++first;
  int value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || value < -32768 || value > 32767) return false;
  out = static_cast<int16_t>(value);
  return true;
}

std::vector<std::string> Split_Commas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

// The numbers of a setting made of whole numbers joined by ",": the first count of them, or
// nothing when the text has fewer or one of them is not a number within [min, max]. The settings
// file may have been edited by hand, and such a setting counts as not set.
std::optional<std::vector<int32_t>> Setting_Numbers(const std::string& value, size_t count,
                                                    int32_t min, int32_t max) {
  const std::vector<std::string> parts = Split_Commas(value);
  if (parts.size() < count) return std::nullopt;
  std::vector<int32_t> numbers;
  for (size_t i = 0; i < count; ++i) {
    const std::optional<int32_t> number = Setting_Whole_Number(parts[i], min, max);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  return numbers;
}

// Mid(text, start, 4) with a 1-based start: fewer characters, or none, past the end.
std::string Mid4(const std::string& text, size_t start) {
  if (start - 1 >= text.size()) return {};
  return text.substr(start - 1, 4);
}

// A text panel: the text in Arial of the given size, without smoothing, on a black canvas whose
// black is see-through, put on the overlay at the given share of the picture box's width and at
// 92% of its height. Only the letters land, and only when they are not black themselves.
void Overlay_Text(const QString& text, double x_share, int point_size, int32_t colour) {
  if (!g_Viewer_window || !g_Overlay().hDC()) return;
  const QSizeF scale = g_Viewer_window->Picture_large().Scale_Size();
  const int16_t x = CInt(x_share * scale.width());
  const int16_t y = CInt(0.92 * scale.height());
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(point_size);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  QImage canvas(metrics.horizontalAdvance(text) + point_size, metrics.height(),
                QImage::Format_ARGB32);
  canvas.fill(Qt::black);
  {
    QPainter letters(&canvas);
    letters.setFont(font);
    letters.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    letters.drawText(QPoint(0, metrics.ascent()), text);
  }
  for (int row = 0; row < canvas.height(); ++row) {
    auto* pixel = reinterpret_cast<QRgb*>(canvas.scanLine(row));
    for (int column = 0; column < canvas.width(); ++column) {
      if ((pixel[column] & 0xFFFFFF) == 0) pixel[column] = 0;
    }
  }
  QPainter& painter = g_Overlay().hDC()->Painter();
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(QPoint(x, y), canvas);
  painter.restore();
  Overlay_Changed();
}

}  // namespace

cDIBSection& g_Overlay() { return State().surface; }

Api_DC& Overlay_DC() {
  Overlay_State& s = State();
  s.dc.surface = s.surface.hDC();
  return s.dc;
}

void Overlay_Changed() { State().keyed.prepared = false; }

void Create_obj_Graphics() {
  Trapped("arrange_picture of Form Frm_kanot_2", [] {
    if (g_Pict_Width > 0) {
      g_Overlay().Create(g_Pict_Width, g_Pict_Height);
      Overlay_Changed();
    }
  });
}

void Clear_Graphics() {
  Trapped("Clear_Graphics of Form Frm_kanot", [] {
    cDIBSection& overlay = g_Overlay();
    uint8_t* bits = overlay.DIBSectionBitsPtr();
    if (!bits || overlay.Width() <= 0 || overlay.Height() <= 0) return;
    if (g_Key_Colour < 0 || g_Key_Colour > 0xFFFFFF) Raise(vberr::Overflow);
    // The whole surface in the key colour, pen and brush alike: the same pixels as a filled
    // rectangle, put down as one row copied into every other.
    const auto key = static_cast<uint32_t>(g_Key_Colour);
    const size_t row_bytes = 3 * static_cast<size_t>(overlay.Width());
    for (size_t i = 0; i < row_bytes; i += 3) {
      bits[i] = static_cast<uint8_t>((key >> 16) & 0xFF);
      bits[i + 1] = static_cast<uint8_t>((key >> 8) & 0xFF);
      bits[i + 2] = static_cast<uint8_t>(key & 0xFF);
    }
    const int32_t stride = overlay.BytesPerScanLine();
    for (int32_t row = 1; row < overlay.Height(); ++row) {
      std::memcpy(bits + static_cast<ptrdiff_t>(row) * stride, bits, row_bytes);
    }
    Overlay_Changed();
  });
}

void Draw_Graphics(bool Refresh, bool StartCam) {
  if (!g_Viewer_window) return;
  Trapped("Draw_Graphics of Form frm_kanot_2", [&] {
    Clear_Graphics();
    if (!StartCam) {
      Draw_Goal_line();
      if (Recording_Open()) Draw_lanes(g_Viewer_window->Checked("Chk_Flip_Lanemarks"));
    }
    cls_VideoFile_handler* file = Handler();
    if (g_Viewer_window->Checked("item_auto_detect") && file) {
      Draw_Top_Delimiter(file->RGB_Topdelim_Y());
    }
    if (file && file->Lap_Count() > 0) Overlay_Lap(file->Lap_Count());
    Prepare_Keyed();
    Blit_Graphics();
    if (!m_Zoom_Mode) Refresh = true;
    if (Refresh) P_Large_refresh();
  });
}

void Blit_Graphics() {
  if (!g_Viewer_window || !g_Overlay().DIBSectionBitsPtr()) return;
  if (!State().keyed.prepared) Prepare_Keyed();
  Draw_Box& box = g_Viewer_window->Picture_large();
  const QSizeF scale = box.Scale_Size();
  const int64_t dw = CLng(scale.width());
  const int64_t dh = CLng(scale.height());
  QPainter& painter = box.Painter();
  if (!Blit_Direct(painter, dw, dh)) Blit_Painted(painter, dw, dh);
}

void New_Graphics() {
  if (!g_Viewer_window) return;
  Trapped("New_graphics of Form Frm_kanot_2", [] {
    Draw_Graphics(true, false);
    Slider_play_Scroll();
    Set_Focus();
  });
}

void Draw_Goal_line() {
  Trapped("Draw_Goal_line of Form Frm_kanot", [] {
    if (!g_Show_Goalline || !g_Overlay().hDC()) return;
    const Goal_Line_Coords& line = g_Run_Mode == 1 ? g_Goal_Line : g_File_Goal_Line;
    const Wu_Point first{CInt(line.x1), CInt(line.y1)};
    const Wu_Point second{CInt(line.x2), CInt(line.y2)};
    const int32_t colour = g_Invert_Goalline ? RGB(25, 25, 25) : RGB(255, 255, 255);
    Draw_WuLines(*g_Overlay().hDC(), first, second, Colour_To_Triple(colour), 2, false);
    Draw_Selection_Boxes();
  });
}

void Draw_Selection_Boxes() {
  Trapped("Draw_Selection_Boxes of Form Frm_kanot", [] {
    if (g_Run_Mode != 1) return;
    Api_DC& dc = Overlay_DC();
    for (const auto& [x, y] :
         {std::pair{g_Goal_Line.x1, g_Goal_Line.y1}, std::pair{g_Goal_Line.x2, g_Goal_Line.y2}}) {
      Draw_Styled_Rectangle(dc, Point_API{x - 6, y - 6}, Point_API{x + 6, y + 6}, 0, 8,
                            brush_style::Hollow, pen_style::Solid, 1, RGB(0, 0, 255));
    }
  });
}

void Draw_lanes(bool flip) {
  Trapped("Draw_lanes of Form Frm_kanot", [flip] {
    if (!g_Show_Lanes || g_Lanes.empty() || !g_Overlay().hDC()) return;
    Api_DC& dc = Overlay_DC();
    for (int32_t i = 1; i <= g_Lane_Count; ++i) {
      if (static_cast<size_t>(i) > g_Lanes.size()) Raise(vberr::Subscript_Out_Of_Range);
      g_Lanes[static_cast<size_t>(i) - 1].Draw_lane(dc, flip);
    }
  });
}

void Draw_Top_Delimiter(int16_t y) {
  cDIBSection& overlay = g_Overlay();
  if (!overlay.hDC()) return;
  const Wu_Point first{CInt(0.05 * overlay.Width()), y};
  const Wu_Point second{CInt(0.95 * overlay.Width()), y};
  Draw_WuLines(*overlay.hDC(), first, second, Colour_To_Triple(RGB(0, 0, 255)), 2, false);
}

void Overlay_Lap(int16_t lap) {
  Trapped("Overlay_Lap of Form frm_kanot_2", [lap] {
    if (lap == 0) return;
    Overlay_Text(QStringLiteral("Lap: ") + QString::number(lap), 0.75, 36, RGB(0, 255, 0));
  });
}

void Overlay_Time(const std::string& DispTime) {
  Trapped("Overlay_Time of Form frm_kanot_2", [&] {
    if (DispTime.empty() || !g_Viewer_window) return;
    Overlay_Text(QString::fromStdString(DispTime), 0.3, 48,
                 g_Viewer_window->Text_colour("lbl_elapsed_time"));
  });
}

void Draw_waiting_arm(Canvas_Box& pBox) {
  Trapped("Draw_waiting_arm of Form frm_kanot_2", [&] {
    m_Waiting_Arm_Step += 1;
    if (m_Waiting_Arm_Step > 360) m_Waiting_Arm_Step = 0;
    const double angle = m_Waiting_Arm_Step / 6.28318;
    const QSizeF scale = pBox.Scale_Size();
    const int32_t cx = CLng(scale.width()) / 2;
    const int32_t cy = CLng(scale.height()) / 2;
    pBox.Clear();
    QPainter& painter = pBox.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    // The box draws between whole pixels, as the device it stood for did.
    const QPoint end(CLng(cx + cx * std::cos(angle)), CLng(cy + cy * std::sin(angle)));
    painter.drawLine(end, QPoint(cx, cy));
    painter.restore();
    pBox.Refresh();
  });
}

std::string Time_Interval_Text(uint32_t ms, int32_t digits) {
  if (digits < 1) return {};
  const uint32_t seconds = static_cast<uint32_t>((uint64_t{ms} + 500) / 1000);
  const uint32_t parts[3] = {seconds / 3600, seconds % 3600 / 60, seconds % 60};
  const char* const units[3] = {" hr", " min", " sec"};
  std::string text;
  for (int i = 0; i < 3 && digits > 0; ++i) {
    // A zero hour or minute is left out; the seconds are always written.
    if (parts[i] == 0 && i < 2) continue;
    std::string number = std::to_string(parts[i]);
    const auto kept = static_cast<size_t>(digits);
    if (number.size() > kept) std::fill(number.begin() + kept, number.end(), '0');
    digits -= static_cast<int32_t>(std::min(number.size(), kept));
    text += " " + number + units[i];
  }
  return text;
}

std::string GetFormattedTime(int32_t ms, int32_t digits) {
  return Trapped("GetFormattedTime of Form frm_kanot_2", [&] {
    std::string text = Time_Interval_Text(static_cast<uint32_t>(ms), digits).substr(0, 63);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  });
}

void Initialize_Obj_Line() {
  Trapped("Initialize_Obj_Line of Form frm_kanot_2", [] {
    cls_VideoFile_handler* file = Handler();
    if (!file || !file->File_open()) return;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    file->Get_Goalline(x1, y1, x2, y2);
    m_Goal_Line.Start_Point(x1, y1);
    m_Goal_Line.End_Point(x2, y2);
    m_Goal_Line.Line_Length();
  });
}

void Load_Overlay_Settings() {
  Load_Lanes();
  Load_Goalline();
  Load_Topdelim_Setting();
}

void Load_Lanes() {
  Trapped("Load_Lanes of Form Frm_kanot", [] {
    g_Lanes.clear();
    const std::string value = Read_Ini("Canoe", "Lanes", g_Ini_File, "None");
    Log_Event("Load_Lanes_from_ini: " + value);
    // Four characters per place, x and y for each lane; a place left out takes its fallback.
    const auto place = [&value](int16_t lane, size_t offset, int32_t left_out) {
      const std::string text = Mid4(value, 8 * static_cast<size_t>(lane) + offset);
      if (text.empty()) return std::optional<int32_t>(left_out);
      return Setting_Whole_Number(text, std::numeric_limits<int16_t>::min(),
                                  std::numeric_limits<int16_t>::max());
    };
    // The file may have been edited by hand: a place that is not a number a lane mark can hold
    // makes the whole setting count as not set.
    bool usable = value != "None";
    for (int16_t i = 0; usable && i <= 15; ++i) usable = place(i, 1, 20) && place(i, 5, 30);
    for (int16_t i = 0; i <= 15; ++i) {
      Cls_lane lane;
      if (!usable) {
        lane.Lane_pos_X(15 * i);
        lane.Lane_pos_Y(20 * i);
      } else {
        lane.Lane_pos_X(*place(i, 1, 20));
        lane.Lane_pos_Y(*place(i, 5, 30));
      }
      lane.Lane_number(i);
      g_Lanes.push_back(lane);
    }
  });
}

void Load_Goalline() {
  Trapped("Load_Goalline of Form Frm_kanot", [] {
    const std::string value =
        Read_Ini("Canoe", std::string("Goalline_") + "spri", g_Ini_File, "None");
    Log_Event("Load_Goalline_from_ini: " + value);
    if (value == "None") return;
    const auto numbers = Setting_Numbers(value, 4, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max());
    if (!numbers) return;
    g_Goal_Line.x1 = (*numbers)[0];
    g_Goal_Line.y1 = (*numbers)[1];
    g_Goal_Line.x2 = (*numbers)[2];
    g_Goal_Line.y2 = (*numbers)[3];
  });
}

void Load_Topdelim_Setting() {
  const std::string value = Read_Ini("settings", "topdelim", g_Ini_File, "N/A");
  const auto numbers = Setting_Numbers(value, 2, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max());
  if (!numbers) {
    g_Topdelim_X = 0;
    g_Topdelim_Y = 0;
    return;
  }
  g_Topdelim_X = static_cast<int16_t>((*numbers)[0]);
  g_Topdelim_Y = static_cast<int16_t>((*numbers)[1]);
}

void Save_Lanes() {
  cls_VideoFile_handler* file = Handler();
  if (!file) return;
  for (size_t i = 1; i <= g_Lanes.size(); ++i) {
    const Cls_lane& lane = g_Lanes[i - 1];
    file->File_Lane_Pos(static_cast<int16_t>(i), lane.X(), lane.Y());
  }
}

void item_reset_goalline_Click() {
  Trapped("item_reset_goalline_Click of Form frm_kanot_2", [] {
    g_Goal_Line = Goal_Line_Coords{100, 100, 400, 400};
    Draw_Graphics(true, false);
  });
}

void item_lane_line_length_Click() {
  const std::optional<std::string> answer =
      InputBox("Please give desired Lane line length!", "Lane line length",
               std::to_string(g_Lane_Line_Length));
  if (!answer || answer->empty()) return;
  // Only a whole 16-bit number is a length; anything else changes nothing.
  int16_t length = 0;
  if (!Whole_Number_16(*answer, length)) return;
  g_Lane_Line_Length = length;
  Write_Ini("setting", "Lanelinelength", std::to_string(length), g_Ini_File);
}

// ---- The Options frame's check boxes.

void Chk_Show_Goalline_Click() {
  if (!g_Viewer_window) return;
  const bool on = g_Viewer_window->Checked("Chk_Show_Goalline");
  const bool changed = on != g_Show_Goalline;
  g_Show_Goalline = on;
  if (changed) Chk_Show_Goalline_MouseUp();
}

void Chk_Show_lanemarks_Click() {
  if (!g_Viewer_window) return;
  const bool on = g_Viewer_window->Checked("Chk_Show_lanemarks");
  const bool changed = on != g_Show_Lanes;
  g_Show_Lanes = on;
  if (changed) Chk_Show_lanemarks_MouseUp();
}

void Chk_invert_goalline_Click() {
  if (!g_Viewer_window) return;
  Trapped("chk_invert_goalline_click of Form Frm_kanot_2", [] {
    g_Invert_Goalline = g_Viewer_window->Checked("Chk_invert_goalline");
    SliderPlay_Focus();
  });
}

void Chk_Flip_Lanemarks_MouseUp() {
  Trapped("Chk_Flip_Lanemarks_MouseUp of Form frm_kanot_2", [] {
    if (Recording_Open()) Redraw_For_Option();
  });
}

void Chk_invert_goalline_MouseUp() {
  Trapped("Chk_invert_goalline_MouseUp of Form Frm_kanot_2", [] {
    if (Recording_Open()) Redraw_For_Option();
  });
}

void Chk_Show_Goalline_MouseUp() {
  Trapped("Chk_Show_Goalline_Click of Form frm_kanot_2", [] {
    if (Recording_Open()) Redraw_For_Option();
  });
}

void Chk_Show_lanemarks_MouseUp() {
  Trapped("Chk_Show_lanemarks_Mouseup of Form frm_kanot_2", [] {
    if (Recording_Open()) Redraw_For_Option();
  });
}

}  // namespace zv
