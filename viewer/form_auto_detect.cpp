/*
 * Builds and runs the window that sets the colour limits for boat detection and shows what the
 * detector sees. The limit captions hold the settings: Read_Limits parses them into limits_, the
 * spinners change them, and the settings file keeps them between sessions. Test_pixel_for_Trigger
 * converts a pixel to hue, saturation and value, compares it with limits_ and shows the outcome on
 * a circle and, on request, as a marker on the hue ring. Lay_Out must finish before Form_Load,
 * which loads the limits, draws the ring and sizes the window. The lane counters and goal-line
 * statistics are plain labels filled by the detector through the Show methods.
 */
#include "viewer/form_auto_detect.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <cmath>
#include <sstream>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/settings.h"
#include "core/ui/form_pos.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "core/waits.h"
#include "platform/twips.h"
#include "platform/vb_convert.h"
#include "viewer/auto_detect.h"
#include "viewer/canvas_box.h"
#include "viewer/viewer.h"
#include "viewer/zoom.h"

namespace zv {

namespace {

// Five decimals are enough here: at a radius of 100 the error in a drawn position is far below one
// pixel.
constexpr double Pi = 3.14159;
// The size leaves room for the labels: their centres lie 121 pixels from the middle and reach 14
// pixels further sideways, 135 in all, within half the width of 139.
constexpr int HSL2_Width = 278;
constexpr int HSL2_Height = 276;

int Px(double twips) { return Twips_To_Pixels(twips); }

// Round to the nearest whole number, halves to the even neighbour, without a range check (the
// drawing values here are small).
int Round_Even(double v) { return static_cast<int>(std::nearbyint(v)); }

// The picture "HSL2": a hue ring between radius 64 and 104 around the centre on a light-grey
// ground, red (hue 0) at the top, hue growing clockwise, labelled every 30 degrees. Drawn once.
const QImage& HSL2_Picture() {
  // The function-local static runs the drawing on the first call and hands out the same image
  // afterwards, so redrawing the ring costs only a copy to the box.
  static const QImage picture = [] {
    QImage image(HSL2_Width, HSL2_Height, QImage::Format_RGB32);
    image.fill(QColor(212, 208, 200));
    const double cx = HSL2_Width / 2.0;
    const double cy = HSL2_Height / 2.0;
    for (int y = 0; y < HSL2_Height; ++y) {
      // Format_RGB32 stores one 32-bit value per pixel, which is what makes viewing the scan line
      // as QRgb valid.
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < HSL2_Width; ++x) {
        // The half pixel measures from the pixel's middle, so the ring comes out symmetrical
        // around a centre that falls between pixels.
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        const double r = std::hypot(dx, dy);
        if (r < 64 || r > 104) continue;
        // Clockwise from the top.
        double hue = std::atan2(dx, -dy) * 180.0 / M_PI;
        // atan2 returns -180 to 180, with the left half negative, while fromHsvF needs a fraction
        // from 0 to 1. A point straight left of the centre gives -90, which becomes 270.
        if (hue < 0) hue += 360;
        row[x] = QColor::fromHsvF(hue / 360.0, 1.0, 1.0).rgb();
      }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int hue = 0; hue < 360; hue += 30) {
      // cos and sin count from the right, so 90 is taken off to start at the top; y grows
      // downwards, which makes the labels run clockwise. Hue 0 gives -90 and lands 121 pixels
      // above the centre.
      const double a = (hue - 90) * M_PI / 180.0;
      const QPointF at(cx + 121 * std::cos(a), cy + 121 * std::sin(a));
      p.drawText(QRectF(at.x() - 14, at.y() - 7, 28, 14), Qt::AlignCenter, QString::number(hue));
    }
    return image;
  }();
  return picture;
}

// A limit caption as its spinner can hold it: a whole number in the spinner's range.
bool Whole_In_Range(const std::string& text, int min, int max, int& value) {
  const QString t = QString::fromStdString(text).trimmed();
  bool ok = false;
  const int v = t.toInt(&ok);
  // On failure value keeps what the caller put there. For a range of 0 to 150, an empty text,
  // "40.5" and "151" are all refused; nothing is clamped.
  if (!ok || v < min || v > max) return false;
  value = v;
  return true;
}

// The button handlers run inside the trap: a failure ends the command with one report.
template <class Body>
void Command(const char* place, Body&& body) {
  Trapped(place, std::forward<Body>(body));
}

}  // namespace

// ---- Shape_Circle and Up_Down

Shape_Circle::Shape_Circle(QWidget* parent) : QWidget(parent) {
  // Clicks pass through the circle, so pressing on the marker over the hue picture still reaches
  // the picture's own mouse handler.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An unchanged colour returns early, so a run of pixels with the same trigger result causes no
// repaint.
void Shape_Circle::Set_Fill_Color(QColor colour) {
  if (colour == fill_) return;
  fill_ = colour;
  update();
}

void Shape_Circle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(fill_);
  // Half a pixel is taken off each side because a one-pixel pen is centred on the outline; on the
  // full rectangle its outer half would be clipped.
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// The value starts at the minimum and on_change is still empty, so the owner first calls
// Take_Value with the real start value and then sets the handler. The buttons refuse focus, so
// clicking them does not move the keyboard focus.
Up_Down::Up_Down(QWidget* parent, int min, int max)
    : QWidget(parent), min_(min), max_(max), value_(min) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setAutoRepeat(true);
  up->setObjectName(QStringLiteral("up"));
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setAutoRepeat(true);
  down->setObjectName(QStringLiteral("down"));
  for (QToolButton* b : {up, down}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { Set_Value(value_ + 1); });
  connect(down, &QToolButton::clicked, this, [this] { Set_Value(value_ - 1); });
}

// A step out of range is ignored rather than clamped, so holding the up button at 150 of 0 to 150
// reports nothing. on_change runs only after value_ has really changed, and may be left unset.
void Up_Down::Set_Value(int value) {
  if (value < min_ || value > max_ || value == value_) return;
  value_ = value;
  if (on_change) on_change(value_);
}

// Sets the value without calling on_change. Loading a stored limit uses it, as a reported change
// would write the settings and redraw the ring for each limit read.
void Up_Down::Take_Value(int value) {
  if (value >= min_ && value <= max_) value_ = value;
}

// ---- The window

Form_Auto_detect::Form_Auto_detect() : QMainWindow(nullptr) {
  // The object name is also the key under which closeEvent stores the window's position, so
  // changing it loses the stored position.
  setObjectName(QStringLiteral("Form_Auto_detect"));
  setWindowTitle(QStringLiteral("Boat AutoDetect"));
  // Closing the window deletes it, and the destructor then takes it out of the registry. Pointers
  // to the form must not be kept past the close.
  setAttribute(Qt::WA_DeleteOnClose);
  client_ = new QWidget(this);
  setCentralWidget(client_);
  // The order matters: Form_Load writes to controls that Lay_Out creates, and Lay_Out needs
  // client_ as their parent.
  Lay_Out();
  Window_Loaded(this);
  Form_Load();
}

Form_Auto_detect::~Form_Auto_detect() { Window_Unloaded(this); }

// Creates every control at a fixed pixel position and connects the handlers. Only the lane frame
// depends on the font; the window's size is worked out later from the frames' edges. Qt's
// parent-child ownership deletes the controls with the window.
void Form_Auto_detect::Lay_Out() {
  QWidget* c = client_;
  // Frame "Auto detect control".
  Frame_Basic_Auto_ = Named_Control<QGroupBox>(c, "Frame_Basic_Auto", "Auto detect control");
  Frame_Basic_Auto_->setGeometry(8, 6, 200, 112);
  auto* start =
      Named_Control<QPushButton>(Frame_Basic_Auto_, "Command_start_Auto", "Start Auto Detect");
  start->setGeometry(10, 18, 180, 24);
  auto* cont = Named_Control<QPushButton>(Frame_Basic_Auto_, "Command_Continue_Auto",
                                          "Continue Auto Detect");
  cont->setGeometry(10, 44, 180, 24);
  Check_set_times_auto_ =
      Named_Control<QCheckBox>(Frame_Basic_Auto_, "Check_set_times_auto", "Set times on auto hit");
  Check_set_times_auto_->setGeometry(10, 70, 185, 18);
  Check_halt_on_hit_ =
      Named_Control<QCheckBox>(Frame_Basic_Auto_, "Check_halt_on_hit", "Halt on Autodetect hit");
  Check_halt_on_hit_->setGeometry(10, 89, 185, 18);
  connect(start, &QPushButton::clicked, this, [] {
    Command("Command_start_Auto_Click of Form Form_Auto_detect", [] { Auto_Detect(false); });
  });
  connect(cont, &QPushButton::clicked, this, [] {
    Command("Command_Continue_Auto_Click of Form Form_Auto_detect", [] { Auto_Detect(true); });
  });

  // Frame "Auto Detect Triggers": the limits with their spinners and the result circle.
  Frame_Triggers_ = Named_Control<QGroupBox>(c, "Frame_Triggers", "Auto Detect Triggers");
  Frame_Triggers_->setGeometry(8, 124, 200, 150);
  QWidget* t = Frame_Triggers_;
  Label_HUE_ = Named_Control<QLabel>(t, "Label_HUE", "Hue");
  Label_HUE_->setGeometry(8, 24, 34, 20);
  Label_SAT_ = Named_Control<QLabel>(t, "Label_SAT", "Sat.");
  Label_SAT_->setGeometry(8, 54, 34, 20);
  Label_LUM_ = Named_Control<QLabel>(t, "Label_LUM", "Lum.");
  Label_LUM_->setGeometry(8, 84, 34, 20);
  // One row per adjustable limit. label points at the member that receives the new label, so a
  // single loop can fill five different members; caption is the start value and must lie within
  // min and max.
  struct Limit_Place {
    QLabel** label;
    const char* name;
    const char* caption;
    const char* spinner;
    int min, max, x, y;
  };
  const Limit_Place limits[] = {
      {&Label_hue_min_, "Label_hue_min", "40", "UpDown_hue_min", 0, 150, 46, 24},
      {&Label_hue_max_, "Label_hue_max", "88", "UpDownHue_max", 0, 360, 116, 24},
      {&Label_Sat_min_, "Label_Sat_min", "40", "UpDown_sat", 0, 100, 46, 54},
      {&Label_lum_min_, "Label_lum_min", "50", "UpDown_lum_min", 0, 100, 46, 84},
      {&Label_lum_max_, "Label_lum_max", "123", "UpDownLum_max", 0, 150, 116, 84},
  };
  for (const Limit_Place& place : limits) {
    QLabel* label = Named_Control<QLabel>(t, place.name, place.caption);
    label->setGeometry(place.x, place.y, 36, 22);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    *place.label = label;
    auto* spinner = new Up_Down(t, place.min, place.max);
    spinner->setObjectName(QString::fromLatin1(place.spinner));
    spinner->setGeometry(place.x + 36, place.y, 16, 22);
    // Brings the spinner level with its caption. Without this it would stand at its minimum, and
    // the first click up on "40" would show 1 instead of 41.
    spinner->Take_Value(QString::fromLatin1(place.caption).toInt());
    spinner->on_change = [this, label](int value) { Limit_Changed(label, value); };
    // Set_Limit_Caption searches this list to find the spinner, and so the permitted range, that
    // belongs to a label.
    up_downs_.push_back({label, spinner});
  }
  Shape_Trigger_Circle_ = new Shape_Circle(t);
  Shape_Trigger_Circle_->setObjectName(QStringLiteral("Shape_Trigger_Circle"));
  Shape_Trigger_Circle_->setGeometry(80, 114, 28, 28);

  Check_draw_HSL_ = Named_Control<QCheckBox>(c, "Check_draw_HSL", "Draw HSL on video");
  Check_draw_HSL_->setGeometry(12, 278, 190, 20);
  connect(Check_draw_HSL_, &QCheckBox::clicked, this, [] {
    Command("Check_draw_HSL_Click of Form Form_Auto_detect", [] {
      SliderPlay_Focus();
      Slider_play_Scroll();
    });
  });

  // Frame "Goal line": the statistics under "Min  Max  Avg".
  Frame1_ = Named_Control<QGroupBox>(c, "Frame1", "Goal line");
  Frame1_->setGeometry(8, 302, 200, 112);
  auto* calculate = Named_Control<QPushButton>(Frame1_, "Command_calculate", "Calculate");
  calculate->setGeometry(10, 18, 80, 24);
  connect(calculate, &QPushButton::clicked, this, [] {
    Command("Command_calculate_Click of Form Form_Auto_detect", [] { Calculate_Goal_HSL(); });
  });
  Named_Control<QLabel>(Frame1_, "Label_goal_header", "Min  Max  Avg")
      ->setGeometry(60, 46, 130, 16);
  const char* rows[] = {"H", "S", "L"};
  for (int i = 0; i < 3; ++i) {
    Named_Control<QLabel>(Frame1_, QStringLiteral("Label_goal_row_%1").arg(i),
                          QString::fromLatin1(rows[i]))
        ->setGeometry(12, 62 + 16 * i, 20, 16);
    Label_min_[i] =
        Named_Control<QLabel>(Frame1_, QStringLiteral("Label_min_%1").arg(i), QString());
    Label_max_[i] =
        Named_Control<QLabel>(Frame1_, QStringLiteral("Label_max_%1").arg(i), QString());
    Label_avg_[i] =
        Named_Control<QLabel>(Frame1_, QStringLiteral("Label_avg_%1").arg(i), QString());
    Label_min_[i]->setGeometry(60, 62 + 16 * i, 36, 16);
    Label_max_[i]->setGeometry(100, 62 + 16 * i, 36, 16);
    Label_avg_[i]->setGeometry(140, 62 + 16 * i, 36, 16);
  }

  // The hue picture, sized to the ring, with its marker.
  Picture_HSL_ = new Canvas_Box(c);
  Picture_HSL_->setObjectName(QStringLiteral("Picture_HSL"));
  Picture_HSL_->setGeometry(216, 10, HSL2_Width + 4, HSL2_Height + 4);
  // A hidden box hears of its size only when shown; the ring is drawn before that.
  QResizeEvent sized(Picture_HSL_->size(), QSize());
  QCoreApplication::sendEvent(Picture_HSL_, &sized);
  Picture_HSL_->on_mouse_down = [this](int, int, float, float) {
    Command("Picture_HSL_Click of Form Form_Auto_detect", [this] { Draw_HSL_picture(); });
  };
  // The marker is a child widget lying over the picture, not painted into it, so it can be moved
  // without redrawing the ring.
  Shape_color_ = new Shape_Circle(Picture_HSL_);
  Shape_color_->setObjectName(QStringLiteral("Shape_color"));
  Shape_color_->resize(12, 12);
  Shape_color_->Set_Fill_Color(Qt::white);

  // Frame "Cursor pixel HSL", below the picture.
  Frame_hsl_ = Named_Control<QGroupBox>(c, "Frame_hsl", "Cursor pixel HSL");
  Frame_hsl_->setGeometry(216, static_cast<int>(Bottom_Edge(*Picture_HSL_)) + Px(40),
                          HSL2_Width + 4, 70);
  Picture_test_ = Named_Control<QLabel>(Frame_hsl_, "Picture_test", "");
  Picture_test_->setGeometry(10, 20, 40, 40);
  Picture_test_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Picture_test_->setAutoFillBackground(true);
  Label_XY_ = Named_Control<QLabel>(Frame_hsl_, "Label_XY", "100,200");
  Label_XY_->setGeometry(60, 20, 90, 16);
  for (int i = 0; i < 3; ++i) {
    Label_hsl_[i] = Named_Control<QLabel>(Frame_hsl_, QStringLiteral("Label_hsl_%1").arg(i),
                                          QStringLiteral("H=123"));
    Label_hsl_[i]->setGeometry(160, 18 + 16 * i, 100, 16);
  }

  // Frame "Lane triggers/(debug)": the counters of each band, element 0 at the bottom.
  Frame_lane_triggers_ =
      Named_Control<QGroupBox>(c, "Frame_lane_triggers", "Lane triggers/(debug)");
  Frame_lane_triggers_->setGeometry(8, 420, 490, 300);
  Check_all_ = Named_Control<QCheckBox>(Frame_lane_triggers_, "Check_all", "Check all frames");
  Check_all_->setGeometry(10, 20, 150, 20);
  connect(Check_all_, &QCheckBox::clicked, this, [] { Set_Focus(); });
  auto* test = Named_Control<QPushButton>(Frame_lane_triggers_, "Command_test_auto", "Test Auto");
  test->setGeometry(10, 44, 100, 24);
  connect(test, &QPushButton::clicked, this, [] {
    Command("Command_test_auto_Click of Form Form_Auto_detect", [] {
      Test_Auto_Lanes(true);
      Set_Focus();
    });
  });
  Named_Control<QLabel>(Frame_lane_triggers_, "Label_col_lane", "Lane")
      ->setGeometry(200, 20, 40, 16);
  Named_Control<QLabel>(Frame_lane_triggers_, "Label_col_left", "Left")
      ->setGeometry(250, 20, 40, 16);
  Named_Control<QLabel>(Frame_lane_triggers_, "Label_col_centre", "Hits")
      ->setGeometry(300, 20, 40, 16);
  Named_Control<QLabel>(Frame_lane_triggers_, "Label_col_right", "Right")
      ->setGeometry(350, 20, 40, 16);
  // Only element 0 of each counter column is made here; Load_labels builds the others upwards,
  // copying the position and size of the one below.
  Label_lane_trigger_.push_back(
      Named_Control<QLabel>(Frame_lane_triggers_, "Label_lane_trigger_0", ""));
  Label_Left_hits_.push_back(Named_Control<QLabel>(Frame_lane_triggers_, "Label_Left_hits_0", ""));
  Label_Right_hits_.push_back(
      Named_Control<QLabel>(Frame_lane_triggers_, "Label_Right_hits_0", ""));
  // Element 0 at the bottom; the elements above it are a line of text apart, so the lane
  // numbers, one per line, stand beside them.
  const int line = Frame_lane_triggers_->fontMetrics().lineSpacing();
  // Load_labels puts each label its own height plus Px(34) above the one below. Taking Px(34) off
  // the line height here makes that step exactly one line of text. Change both places together.
  const int height = line - Px(34);
  // Leaves room for the other Lane_Labels - 1 rows above element 0, so the topmost row lands at y
  // 40 whatever the font's line height.
  const int bottom = 40 + (Lane_Labels - 1) * line;
  Label_Left_hits_[0]->setGeometry(250, bottom, 40, height);
  Label_lane_trigger_[0]->setGeometry(300, bottom, 40, height);
  Label_Right_hits_[0]->setGeometry(350, bottom, 40, height);
  // The frame grows with the font; item_show_debug_info_Click reads its edges to size the whole
  // window, so this has to come before Form_Load.
  Frame_lane_triggers_->resize(Frame_lane_triggers_->width(), bottom + line + 10);
  QString numbers;
  // Counts down because text runs from top to bottom while element 0 is the lowest row. The last
  // number gets no line break, which would add an empty line.
  for (int i = Lane_Labels - 1; i >= 0; --i) {
    numbers += QString::number(i) + (i > 0 ? QStringLiteral("\n") : QString());
  }
  Label_lane_nums_ = Named_Control<QLabel>(Frame_lane_triggers_, "Label_lane_nums", "");
  Label_lane_nums_->setText(numbers);

  // Menus: "Form" with "Show debug info"; "Debug", shown only while errors are not trapped.
  menu_form_ = Named_Menu(menuBar(), QStringLiteral("menu_form"), QStringLiteral("Form"));
  connect(menu_form_, &QMenu::aboutToShow, this, [this] { menu_form_click(); });
  item_show_debug_info_ = Named_Action(menu_form_, "item_show_debug_info", "Show debug info");
  item_show_debug_info_->setCheckable(true);
  // Qt flips a checkable item before it sends triggered, and the handler flips it again. Undoing
  // Qt's flip leaves one change per click: a checked item is unchecked by Qt, checked here and
  // unchecked by the handler.
  connect(item_show_debug_info_, &QAction::triggered, this, [this](bool) {
    // The command inverts the mark itself.
    item_show_debug_info_->setChecked(!item_show_debug_info_->isChecked());
    item_show_debug_info_Click();
  });
  Menu_DEBUG_ = Named_Menu(menuBar(), QStringLiteral("Menu_DEBUG"), QStringLiteral("Debug"));
  connect(Named_Action(Menu_DEBUG_, "ITEM_HSL90", "hsl90"), &QAction::triggered, this,
          [this] { Draw_Color_Circle(90, 40); });
  connect(Named_Action(Menu_DEBUG_, "item_hsl240", "hsl240"), &QAction::triggered, this,
          [this] { Draw_Color_Circle(240, 70); });
  connect(Named_Action(Menu_DEBUG_, "item_line", "Line"), &QAction::triggered, this, [this] {
    QPainter& p = Picture_HSL_->Painter();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(5, 5, 150, 150);
    Picture_HSL_->Refresh();
  });
  Named_Action(Menu_DEBUG_, "item_draw_hsl", "Draw HSL");
}

// The limits are loaded before the ring is drawn, since the drawing shows them. The size is set
// after the position is restored and so comes from the frames. The debug item starts unchecked and
// the handler inverts it, so the window opens at its large size.
void Form_Auto_detect::Form_Load() {
  Restore_Window_Pos(*this);
  Load_labels();
  Load_Trigger_levels();
  Draw_HSL_Circle();
  item_show_debug_info_Click();
  Menu_DEBUG_->menuAction()->setVisible(!g_Compiled);
}

// ---- The trigger

void Form_Auto_detect::Pixel_to_HSL(int32_t myPixel) { m_Pixel_HSL = RGB_To_HSV(myPixel); }

// Returns whether the colour meets the limits, and leaves the partial results in the trig_ fields
// and the converted colour in m_Pixel_HSL. With mMove it also refreshes the cursor frame and moves
// the marker on the ring.
bool Form_Auto_detect::Test_pixel_for_Trigger(int32_t myPixel, bool mMove) {
  trig_H = trig_S = trig_L = trig_Tot = false;
  // Nothing ever colours the three captions otherwise; they are set black once.
  if (!trigger_shown_) {
    for (QLabel* label : {Label_HUE_, Label_SAT_, Label_LUM_}) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, Qt::black);
      label->setPalette(palette);
    }
    trigger_shown_ = true;
  }
  Pixel_to_HSL(myPixel);
  // limits_ is the parsed copy of the captions that Read_Limits keeps up to date, so no label text
  // has to be parsed for each pixel.
  const Trigger_Result r = Colour_Trigger(m_Pixel_HSL, limits_);
  trig_H = r.H;
  trig_S = r.S;
  trig_L = r.L;
  trig_Tot = r.Tot;
  Shape_Trigger_Circle_->Set_Fill_Color(r.Tot ? QColor(255, 0, 0) : QColor(0, 255, 0));
  if (mMove) {
    if (myPixel > 1) {
      QPalette palette = Picture_test_->palette();
      // The pixel value carries red in its lowest byte, then green, then blue: 0x0000FF shows as
      // red. QRgb has the opposite order, so the value cannot be passed to QColor as it is.
      palette.setColor(QPalette::Window,
                       QColor(myPixel & 0xFF, (myPixel >> 8) & 0xFF, (myPixel >> 16) & 0xFF));
      Picture_test_->setPalette(palette);
    }
    Picture_test_->update();
    Label_hsl_[0]->setText(QStringLiteral("H= ") + QString::number(m_Pixel_HSL.Hue));
    Label_hsl_[1]->setText(QStringLiteral("S= ") + QString::number(m_Pixel_HSL.Saturation));
    Label_hsl_[2]->setText(QStringLiteral("L= ") + QString::number(m_Pixel_HSL.Value));
    // Saturation serves as the distance from the centre in pixels: a saturation of 70 puts the
    // marker 70 pixels out, just inside the coloured ring, which starts at 64.
    Draw_Color_Circle(m_Pixel_HSL.Hue, static_cast<int16_t>(m_Pixel_HSL.Saturation));
    Label_XY_->setText(QString::number(static_cast<double>(Picture_large_Last_X)) +
                       QLatin1Char(',') +
                       QString::number(static_cast<double>(Picture_large_Last_Y)));
  }
  return r.Tot;
}

// ---- The limits

void Form_Auto_detect::Read_Limits() {
  limits_.hue_min = Label_hue_min_->text().toDouble();
  limits_.hue_max = Label_hue_max_->text().toDouble();
  limits_.lum_min = Label_lum_min_->text().toDouble();
  limits_.lum_max = Label_lum_max_->text().toDouble();
  limits_.sat_min = Label_Sat_min_->text().toDouble();
}

// Sets a limit from stored text and moves its spinner along, without saving or redrawing. The
// label shows the parsed number, so " 040" appears as "40".
void Form_Auto_detect::Set_Limit_Caption(QLabel* label, const std::string& text) {
  Up_Down* up_down = nullptr;
  for (const auto& [owner, spinner] : up_downs_) {
    if (owner == label) up_down = spinner;
  }
  int value = 0;
  // A caption the spinner could not hold would stop the test reading a number: it is left out.
  if (!up_down || !Whole_In_Range(text, up_down->Min(), up_down->Max(), value)) return;
  up_down->Take_Value(value);
  label->setText(QString::number(value));
  Read_Limits();
}

// Runs when the user steps a spinner. The caption goes first, because both Read_Limits and
// Store_Trigger_levels read it; the ring is redrawn last, from the new limits_.
void Form_Auto_detect::Limit_Changed(QLabel* label, int value) {
  label->setText(QString::number(value));
  Read_Limits();
  Store_Trigger_levels();
  Draw_HSL_Circle();
}

// Writes the five limits in a fixed order with saturation last, for example "40,88,50,123,40".
// Load_Trigger_levels assigns them by position, so the two orders must stay the same.
void Form_Auto_detect::Store_Trigger_levels() {
  const std::string value =
      Label_hue_min_->text().toStdString() + "," + Label_hue_max_->text().toStdString() + "," +
      Label_lum_min_->text().toStdString() + "," + Label_lum_max_->text().toStdString() + "," +
      Label_Sat_min_->text().toStdString();
  Write_Ini("settings", "trigger_levels", value, g_Ini_File);
}

void Form_Auto_detect::Load_Trigger_levels() {
  const std::string value = Read_Ini("settings", "trigger_levels", g_Ini_File, "N/A");
  // "N/A" is the default handed to Read_Ini, so it marks a missing entry; the captions then keep
  // the values set in Lay_Out.
  if (value == "N/A") return;
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ',')) items.push_back(item);
  QLabel* order[] = {Label_hue_min_, Label_hue_max_, Label_lum_min_, Label_lum_max_,
                     Label_Sat_min_};
  // A short list leaves the remaining limits as they are and surplus items are ignored. An empty
  // or unusable item is skipped without shifting the others: "40,,50" sets the hue minimum and the
  // luminance minimum only.
  for (size_t i = 0; i < std::size(order) && i < items.size(); ++i) {
    Set_Limit_Caption(order[i], items[i]);
  }
}

// ---- The hue picture

void Form_Auto_detect::load_HSL() {
  QPainter& p = Picture_HSL_->Painter();
  p.drawImage(0, 0, HSL2_Picture());
  Picture_HSL_->Refresh();
}

// Rebuilds the picture from nothing, which is the way to remove old limit lines. The centre is
// computed before draw_HSL_Limits because the lines and arcs start from it; a width of 278 gives
// 139.
void Form_Auto_detect::Draw_HSL_Circle() {
  Picture_HSL_->Clear();
  load_HSL();
  const QSizeF size = Picture_HSL_->Scale_Size();
  m_Circle_X = static_cast<int16_t>(Round_Even(size.width() / 2));
  m_Circle_Y = static_cast<int16_t>(Round_Even(size.height() / 2));
  draw_HSL_Limits();
}

// Draws over what is already there without clearing. Repeating it with the same limits is
// harmless, but after a change the old lines would remain, so Limit_Changed goes through
// Draw_HSL_Circle.
void Form_Auto_detect::draw_HSL_Limits() {
  Draw_Color_Circle_Line(static_cast<float>(limits_.hue_min));
  Draw_Color_Circle_Line(static_cast<float>(limits_.hue_max));
  Draw_Hue_Segment();
}

// Turns a hue, clockwise from the top, into an angle clockwise from the right, as cos and sin need
// with y pointing down. The result is kept from going negative: 40 gives -50 and so 310, while 120
// gives 30.
int16_t Form_Auto_detect::Convert_Angle(float in_Angle) {
  int16_t a = CInt(static_cast<double>(in_Angle) - 90);
  if (a < 0) a = static_cast<int16_t>(a + 360);
  return a;
}

float Form_Auto_detect::HSL_to_Polar(float hue) {
  // drawArc counts counter-clockwise from the right, whereas hue runs clockwise from the top, so
  // the direction is reversed too: hue 40 becomes 50 and hue 88 becomes 2.
  if (hue >= 0 && hue <= 90) return 90 - hue;
  // Past the right-hand side the angle wraps below zero and is expressed from 360 down: hue 150
  // gives 300.
  if (hue > 90 && hue < 180) return 360 - (hue - 90);
  return 0;
}

// Moves the marker to a hue and a distance from the centre; the picture itself is not touched. An
// angle of 90 with radius 40 gives x 40 and y 0, a point straight to the right.
void Form_Auto_detect::Draw_Color_Circle(int32_t Angle, int16_t Radius) {
  const int h = Round_Even(Shape_color_->width() / 2.0);
  const int r = Radius;
  const double a = (Angle - 90) * Pi / 180;
  const int x = Round_Even(r * std::cos(a));
  const int y = Round_Even(r * std::sin(a));
  const QPoint inside = Picture_HSL_->contentsRect().topLeft();
  // The centre is in drawing coordinates, while move places a child from the widget's outer
  // corner, so the frame's thickness is added. Subtracting h, 6 for the 12-pixel marker, puts its
  // middle on the point rather than its corner.
  Shape_color_->move(inside.x() + m_Circle_X + x - h, inside.y() + m_Circle_Y + y - h);
  Shape_color_->raise();
  Shape_color_->update();
}

void Form_Auto_detect::Draw_Color_Circle_Line(float in_Angle) {
  const double a = Convert_Angle(in_Angle) * Pi / 180;
  const int x = Round_Even(std::cos(a) * 100);
  const int y = Round_Even(std::sin(a) * 100);
  QPainter& p = Picture_HSL_->Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(m_Circle_X, m_Circle_Y, m_Circle_X + x, m_Circle_Y + y);
  Picture_HSL_->update();
}

void Form_Auto_detect::Draw_Hue_Segment() {
  // The arc runs counter-clockwise while hue grows clockwise, so it starts at the maximum hue.
  // Limits of 40 and 88 give a start of 2, an end of 50 and a span of 48 degrees.
  const float start = HSL_to_Polar(static_cast<float>(limits_.hue_max));
  const float end = HSL_to_Polar(static_cast<float>(limits_.hue_min));
  // The wedge reaches out to the minimum saturation, on the marker's scale of one pixel per unit,
  // so a marker nearer the centre than the wedge's edge has too little saturation.
  float r = static_cast<float>(limits_.sat_min * 100 / 100);
  QPainter& p = Picture_HSL_->Painter();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::black, 4));
  p.setBrush(Qt::NoBrush);
  // Counter-clockwise from start to end.
  float span = end - start;
  // The wedge may cross the zero angle: hues 60 to 150 give a start of 300 and an end of 30, so
  // -270 becomes 90.
  if (span < 0) span += 360;
  // Fills the wedge with arcs that each shrink by a tenth: 40, 36, 32.4 and so on. Up to a radius
  // of 40 the steps are no wider than the 4-pixel pen, so no gaps show. The lower bound ends the
  // loop, and a radius of 0 passes through once.
  do {
    const QRectF box(m_Circle_X - r, m_Circle_Y - r, 2 * r, 2 * r);
    // drawArc takes sixteenths of a degree, so a start of 2 and a span of 48 are passed as 32 and
    // 768.
    p.drawArc(box, Round_Even(start * 16), Round_Even(span * 16));
    r = r * 0.9f;
  } while (r >= 0.1f);
  Picture_HSL_->update();
}

// Takes angles counter-clockwise from the right, as HSL_to_Polar returns them, and wraps a
// negative span in the same way as Draw_Hue_Segment. It sets no pen, so the arc is drawn with the
// one last used on the shared painter.
void Form_Auto_detect::Draw_Arc(float start_angle, float end_angle) {
  QPainter& p = Picture_HSL_->Painter();
  float span = end_angle - start_angle;
  if (span < 0) span += 360;
  p.drawArc(QRectF(m_Circle_X - 50, m_Circle_Y - 50, 100, 100), Round_Even(start_angle * 16),
            Round_Even(span * 16));
  Picture_HSL_->update();
}

// Empties the box and waits before drawing the ring and limits again, so that a click gives a
// visible response even when nothing has changed.
void Form_Auto_detect::Draw_HSL_picture() {
  Picture_HSL_->Clear();
  Picture_HSL_->Refresh();
  Do_Sleep(200, false);
  Draw_HSL_Circle();
}

// ---- The lane labels and statistics

void Form_Auto_detect::Load_labels() {
  // Begins at the present length, so a second call adds nothing. Element 0 must already exist in
  // all three columns, as each new label is placed from the one below it.
  for (int i = static_cast<int>(Label_lane_trigger_.size()); i < Lane_Labels; ++i) {
    std::vector<QLabel*>* arrays[] = {&Label_lane_trigger_, &Label_Left_hits_, &Label_Right_hits_};
    const char* names[] = {"Label_lane_trigger_", "Label_Left_hits_", "Label_Right_hits_"};
    for (int a = 0; a < 3; ++a) {
      QLabel* below = (*arrays[a])[static_cast<size_t>(i - 1)];
      QLabel* label = Named_Control<QLabel>(
          Frame_lane_triggers_, QString::fromLatin1(names[a]) + QString::number(i), QString());
      const QRect g = below->geometry();
      label->setGeometry(g.x(), g.y() - g.height() - Px(34), g.width(), g.height());
      label->setVisible(true);
      // The three columns grow by one label per pass, which keeps their lengths equal;
      // Clear_labels and Show_Band_Counts check a single length and index all three with it.
      arrays[a]->push_back(label);
    }
  }
  // The lane numbers stand beside their rows, one per row.
  const QRect bottom = Label_lane_trigger_[0]->geometry();
  const QRect top = Label_lane_trigger_.back()->geometry();
  Label_lane_nums_->setGeometry(200, top.y(), 40, bottom.bottom() - top.y() + 8);
  // The numbers are one multi-line text, so they must begin at the top edge to stay level with the
  // counter rows; the default vertical centring would shift them.
  Label_lane_nums_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Form_Auto_detect::Clear_labels() {
  for (size_t i = 0; i < Label_Left_hits_.size(); ++i) {
    Label_Left_hits_[i]->clear();
    Label_Right_hits_[i]->clear();
    Label_lane_trigger_[i]->clear();
  }
  Clear_Goal_Stats();
}

void Form_Auto_detect::Clear_Goal_Stats() {
  for (int i = 0; i < 3; ++i) {
    Label_max_[i]->clear();
    Label_min_[i]->clear();
    Label_avg_[i]->clear();
  }
}

// Compares first, so a count that stays the same from one call to the next causes no label update.
void Form_Auto_detect::Set_Text_If_Changed(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void Form_Auto_detect::Show_Band_Counts(int band, int16_t centre, int16_t left, int16_t right) {
  // A band without a label row is ignored, so the caller may count more bands than the window can
  // show.
  if (band < 0 || band >= static_cast<int>(Label_lane_trigger_.size())) return;
  const auto i = static_cast<size_t>(band);
  Set_Text_If_Changed(Label_lane_trigger_[i], QString::number(centre));
  Set_Text_If_Changed(Label_Left_hits_[i], QString::number(left));
  Set_Text_If_Changed(Label_Right_hits_[i], QString::number(right));
}

void Form_Auto_detect::Show_Goal_Stats(const HSV_Colour& min, const HSV_Colour& max,
                                       const HSV_Colour& avg) {
  // The two tables run in parallel: k picks minimum, maximum or average in both, and the index
  // into each label array picks the row, 0 for hue, 1 for saturation and 2 for value.
  const HSV_Colour* values[] = {&min, &max, &avg};
  const std::array<QLabel*, 3>* labels[] = {&Label_min_, &Label_max_, &Label_avg_};
  for (int k = 0; k < 3; ++k) {
    (*labels[k])[0]->setText(QString::number(values[k]->Hue));
    (*labels[k])[1]->setText(QString::number(values[k]->Saturation));
    (*labels[k])[2]->setText(QString::number(values[k]->Value));
  }
}

bool Form_Auto_detect::Check_draw_HSL() const { return Check_draw_HSL_->isChecked(); }
bool Form_Auto_detect::Check_all() const { return Check_all_->isChecked(); }
bool Form_Auto_detect::Check_set_times_auto() const { return Check_set_times_auto_->isChecked(); }
bool Form_Auto_detect::Check_halt_on_hit() const { return Check_halt_on_hit_->isChecked(); }

// ---- Menus and window events

void Form_Auto_detect::menu_form_click() {
  // Holding Ctrl while opening the "Form" menu shows or hides the "Debug" menu, which also makes
  // it reachable where Form_Load has hidden it.
  if (Ctrl_Down()) Menu_DEBUG_->menuAction()->setVisible(!Menu_DEBUG_->menuAction()->isVisible());
}

// Inverts the mark and then fits the window to it: the large size takes in the lane counters, the
// small one ends below the trigger frame. Each call switches over, so it cannot be used merely to
// refresh the size.
void Form_Auto_detect::item_show_debug_info_Click() {
  const bool on = !item_show_debug_info_->isChecked();
  item_show_debug_info_->setChecked(on);
  // The sizes are the client's: the menu bar comes on top, the frames' outer edges and a
  // margin of 100 twips to the right, 8 pixels below.
  const int menu = menuBar()->sizeHint().height();
  if (on) {
    resize(static_cast<int>(Right_Edge(*Frame_lane_triggers_)) + Px(100),
           menu + static_cast<int>(Bottom_Edge(*Frame_lane_triggers_)) + 8);
  } else {
    resize(static_cast<int>(Right_Edge(*Frame_Basic_Auto_)) + Px(100),
           menu + static_cast<int>(Bottom_Edge(*Frame_Triggers_)) + 8);
  }
}

void Form_Auto_detect::closeEvent(QCloseEvent* event) {
  // The outer frame is used, title bar included, and converted to twips, the unit in which the
  // position is stored.
  const QRect frame = frameGeometry();
  Store_Form_Pos(objectName().toStdString(), frame.x() * Twips_Per_Pixel,
                 frame.y() * Twips_Per_Pixel, 0, 0);
  Store_Trigger_levels();
  event->accept();
  // Comes last, after the position and limits have been saved from controls that still exist; the
  // deletion set by WA_DeleteOnClose follows once this handler has returned.
  Auto_Detect_Window_Closed();
}

void Form_Auto_detect::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The event arrives both when the window gains and when it loses activation; the second test
  // keeps only the gain. The limits are drawn over the existing ring without clearing it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) draw_HSL_Limits();
}

// ---- The one instance

Form_Auto_detect& Auto_Detect_Form() { return Form<Form_Auto_detect>(); }

Form_Auto_detect* Auto_Detect_Form_If_Loaded() { return Form_If_Loaded<Form_Auto_detect>(); }

}  // namespace zv
