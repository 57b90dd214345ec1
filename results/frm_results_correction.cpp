// The results window's "Start correction" frame: the stored start of the heat, the correction
// and the corrected start, each in four boxes (hours, minutes, seconds, hundredths). A click on
// a correction box picks the unit; the two small buttons step the correction by it, once at the
// press and then faster and faster while held; the release writes the correction into the
// recording and refills the rows, which show each stored time less the correction. A right
// click on a correction box puts it back to 0.
//
// The repeat runs on a timer of the window, not in a loop inside the press: the press and every
// other event are handled as they come, and the release ends the hold. Closing the recording,
// opening one or closing the window ends a hold without writing, so a correction only ever
// reaches the recording it was pressed on.
//
// A recording whose start cannot be read has no start to show or to correct: both start times
// show empty boxes, and the unit, the buttons and the reset change nothing while it is open.
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/ui/window_utils.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/vb_error.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

constexpr int64_t Day_Mill = 86400000;
constexpr int First_Repeat_Delay = 200;
constexpr int Repeat_Delay_Step = 50;
constexpr int Shortest_Repeat_Delay = 50;
// The step of each correction box: hours, minutes, seconds, hundredths.
constexpr int32_t Unit_Step[] = {3600000, 60000, 1000, 10};
constexpr const char* Box_Tips[] = {"Hours", "Minutes", "Seconds", "Seconds/100"};
constexpr int Box_Left[] = {240, 600, 960, 1320};

const QColor Highlight(255, 128, 0);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Dark_Red(192, 0, 0);

bool Recording_Open() { return g_Video_File && g_Video_File->File_open(); }

void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                       Twips_To_Pixels(height));
}

QGroupBox* Make_Frame(QWidget* parent, const char* name, const char* caption) {
  auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

void Set_Text_Colour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

void Set_Background(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
}

QColor Button_Face() { return QApplication::palette().color(QPalette::Button); }

// Four boxes in a frame, one per unit, named name_0 ... name_3.
std::array<QLabel*, 4> Make_Boxes(QWidget* frame, const char* name, int top) {
  std::array<QLabel*, 4> boxes{};
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(10.8);
  font.setBold(true);
  for (int k = 0; k < 4; ++k) {
    auto* box = new QLabel(QStringLiteral("00"), frame);
    box->setObjectName(QString::fromLatin1(name) + QStringLiteral("_%1").arg(k));
    box->setToolTip(QString::fromLatin1(Box_Tips[k]));
    box->setFont(font);
    box->setAlignment(Qt::AlignCenter);
    box->setAutoFillBackground(true);
    Set_Background(box, Button_Face());
    Place(box, Box_Left[k], top, 345, 345);
    boxes[static_cast<size_t>(k)] = box;
  }
  return boxes;
}

// The picture of a correction button: a black triangle 7 x 4 pixels on white.
QIcon Triangle(bool up) {
  QPixmap pixmap(7, 4);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  for (int row = 0; row < 4; ++row) {
    const int y = up ? row : 3 - row;
    painter.drawLine(3 - row, y, 3 + row, y);
  }
  painter.end();
  return QIcon(pixmap);
}

// A time of day within the day: a start before midnight shows the day before, one at or past
// 24 hours the day after.
int32_t Within_Day(int64_t mill) {
  return static_cast<int32_t>(((mill % Day_Mill) + Day_Mill) % Day_Mill);
}

void Show_In_Boxes(const std::array<QLabel*, 4>& boxes, int32_t mill) {
  const char* units[] = {"h", "m", "s", "t"};
  const int32_t v = Within_Day(mill);
  for (size_t k = 0; k < boxes.size(); ++k) {
    boxes[k]->setText(QStringLiteral("%1").arg(Display_mill_hms(units[k], v), 2, 10, QChar('0')));
  }
}

// The heads of the box columns: the caption's words, each centred over its column of boxes.
class Column_Heads final : public QLabel {
 public:
  Column_Heads(const QString& caption, QWidget* parent, const std::array<QLabel*, 4>& column)
      : QLabel(caption, parent), column_(column) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < words.size() && k < static_cast<qsizetype>(column_.size()); ++k) {
      const QLabel* box = column_[static_cast<size_t>(k)];
      const int centre = mapFromGlobal(box->mapToGlobal(box->rect().center())).x();
      const int width = fontMetrics().horizontalAdvance(words[k]);
      painter.drawText(QRect(centre - width, 0, 2 * width + 1, height()), Qt::AlignCenter,
                       words[k]);
    }
  }

 private:
  std::array<QLabel*, 4> column_;
};

// The recording cannot take a correction: read-only, or its file is gone. Says so.
bool Unwritable_Said() {
  if (Recording_Read_Only(*g_Video_File)) {
    MsgBox("Can\u00B4t alter this file, it is Read only!");
    return true;
  }
  return Recording_Gone_Said(*g_Video_File);
}

// A correction as a signed duration of whole hours, minutes, seconds and hundredths: the hours
// are not taken within a day.
std::string Duration_Text(int32_t mill) {
  const int64_t size = mill < 0 ? -static_cast<int64_t>(mill) : mill;
  const int64_t cc = size / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld:%02lld:%02lld,%02lld", mill < 0 ? "-" : "",
                static_cast<long long>(cc / 360000), static_cast<long long>(cc / 6000 % 60),
                static_cast<long long>(cc / 100 % 60), static_cast<long long>(cc % 100));
  return text;
}

// The start correction of the header document: the stored one as the buttons can set it, or
// nothing when it is beyond the limit or no number.
std::optional<int32_t> Settable_Stored_Correction(cls_VideoFile_handler& file) {
  std::optional<int32_t> stored;
  Caught([&] { stored = file.Header().Heat_Correction_mill(1); });
  if (stored &&
      (*stored > Frm_results::Correction_Limit || *stored < -Frm_results::Correction_Limit)) {
    return std::nullopt;
  }
  return stored;
}

}  // namespace

void Frm_results::Build_Correction_Frame() {
  Timer_repeat_.setSingleShot(true);
  Timer_repeat_.setObjectName(QStringLiteral("Timer_repeat"));
  connect(&Timer_repeat_, &QTimer::timeout, this, [this] { Timer_repeat_Timer(); });

  Frm_orig_time_ = Make_Frame(Frm_time_select_, "Frm_orig_time", "Original start time");
  Place(Frm_orig_time_, 120, 680, 2055, 700);
  Lbl_hms_ = Make_Boxes(Frm_orig_time_, "Lbl_hms", 250);
  auto* heads = new Column_Heads(QStringLiteral("h  m  s  1/100"), Frm_time_select_, Lbl_hms_);
  heads->setObjectName(QStringLiteral("Lbl_time"));
  Place(heads, 480, 360, 1695, 255);

  Frm_correction_ = Make_Frame(Frm_time_select_, "Frm_correction", "Correction");
  Place(Frm_correction_, 120, 1400, 2055, 735);
  Lbl_Minus_ = new QLabel(QStringLiteral("-"), Frm_correction_);
  Lbl_Minus_->setObjectName(QStringLiteral("Lbl_Minus"));
  Lbl_Minus_->setFont(Lbl_hms_[0]->font());
  Set_Text_Colour(Lbl_Minus_, Dark_Red);
  Place(Lbl_Minus_, 60, 240, 135, 360);
  Lbl_Minus_->setVisible(false);
  Lbl_correction_beyond_ = new QLabel(QStringLiteral("beyond limit"), Frm_correction_);
  Lbl_correction_beyond_->setObjectName(QStringLiteral("Lbl_correction_beyond"));
  Set_Text_Colour(Lbl_correction_beyond_, Dark_Red);
  // In the frame's caption line, ending over the buttons' right edge, on the frame's own
  // background as the caption is.
  Lbl_correction_beyond_->setAutoFillBackground(true);
  Lbl_correction_beyond_->adjustSize();
  Lbl_correction_beyond_->move(Twips_To_Pixels(1935) - Lbl_correction_beyond_->width(), 0);
  Lbl_correction_beyond_->setVisible(false);
  Lbl_hms_correction_ = Make_Boxes(Frm_correction_, "Lbl_hms_correction", 240);
  for (QLabel* box : Lbl_hms_correction_) Set_Text_Colour(box, Blue);
  for (int e = 0; e < 2; ++e) {
    auto* button = new QPushButton(Frm_correction_);
    button->setObjectName(QStringLiteral("Cmd_time_%1").arg(e));
    button->setIcon(Triangle(e == 0));
    button->setIconSize(QSize(7, 4));
    button->setFocusPolicy(Qt::NoFocus);
    Place(button, 1680, e == 0 ? 240 : 390, 255, 180);
    Cmd_time_[static_cast<size_t>(e)] = button;
  }

  Frm_Corrected_time_ = Make_Frame(Frm_time_select_, "Frm_Corrected_time", "Corr. start time");
  Place(Frm_Corrected_time_, 120, 2200, 2055, 700);
  Lbl_hms_corrected_ = Make_Boxes(Frm_Corrected_time_, "Lbl_hms_corrected", 250);

  std::vector<QObject*> watched = {Frm_time_select_, Frm_orig_time_, Frm_correction_,
                                   Frm_Corrected_time_};
  for (const auto* boxes : {&Lbl_hms_, &Lbl_hms_correction_, &Lbl_hms_corrected_}) {
    watched.insert(watched.end(), boxes->begin(), boxes->end());
  }
  watched.insert(watched.end(), Cmd_time_.begin(), Cmd_time_.end());
  for (QObject* control : watched) control->installEventFilter(this);
}

// The mouse on the correction frame's controls. Returns whether the event was used up.
bool Frm_results::Correction_Event(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick) {
    return false;
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const bool press = type != QEvent::MouseButtonRelease;
  for (int k = 0; k < 4; ++k) {
    if (watched == Lbl_hms_correction_[static_cast<size_t>(k)]) {
      if (press) {
        Lbl_hms_correction_MouseDown(k, mouse->button());
      } else if (mouse->button() == Qt::LeftButton) {
        Lbl_hms_correction_Click(k);
      }
      return true;
    }
    if (watched == Lbl_hms_[static_cast<size_t>(k)] ||
        watched == Lbl_hms_corrected_[static_cast<size_t>(k)]) {
      if (!press && mouse->button() == Qt::LeftButton) Deselect_Correction_Items();
      return true;
    }
  }
  for (int e = 0; e < 2; ++e) {
    if (watched != Cmd_time_[static_cast<size_t>(e)]) continue;
    if (press) {
      Cmd_time_MouseDown(e);
    } else {
      Cmd_time_MouseUp(e);
    }
    // The button still shows itself pressed and released.
    return false;
  }
  if (watched == Frm_correction_ && press) {
    Deselect_Correction_Items();
    return true;
  }
  if ((watched == Frm_orig_time_ || watched == Frm_Corrected_time_ ||
       watched == Frm_time_select_) &&
      !press) {
    Deselect_Correction_Items();
    return true;
  }
  return false;
}

// ---- Showing the three times.

void Frm_results::Display_Original_Start_Time() {
  Trapped("Display_Original_Start_Time of Form Frm_results", [&] {
    End_Hold();
    if (orig_Start_Local_Time_) {
      Show_In_Boxes(Lbl_hms_, *orig_Start_Local_Time_);
    } else {
      // A start that cannot be read is none: "00" would be a start at midnight.
      for (QLabel* box : Lbl_hms_) box->clear();
      Deselect_Correction_Items();
    }
    for (QPushButton* button : Cmd_time_) button->setEnabled(Start_Known());
  });
}

void Frm_results::Display_Corrected_Start_Time() {
  Trapped("Display_Corrected_Start_Time of Form Frm_results", [&] {
    if (!orig_Start_Local_Time_) {
      Corrected_Start_Local_Time_ = 0;
      for (QLabel* box : Lbl_hms_corrected_) box->clear();
      return;
    }
    Corrected_Start_Local_Time_ =
        Within_Day(static_cast<int64_t>(*orig_Start_Local_Time_) + g_Heat_Start_Correction);
    Show_In_Boxes(Lbl_hms_corrected_, Corrected_Start_Local_Time_);
  });
}

void Frm_results::Display_Compensate_Mill() {
  Trapped("Display_Compensate_Mill of Form Frm_results", [&] {
    const bool negative = g_Heat_Start_Correction < 0;
    Lbl_Minus_->setVisible(negative);
    for (QLabel* box : Lbl_hms_correction_) Set_Text_Colour(box, negative ? Red : Blue);
    // The size of the correction. One beyond what the buttons set (only a header written
    // elsewhere holds one) never shows wrapped into the day: the boxes show the limit, marked.
    const int64_t size = negative ? -static_cast<int64_t>(g_Heat_Start_Correction)
                                  : static_cast<int64_t>(g_Heat_Start_Correction);
    const bool beyond = size > Correction_Limit;
    Show_In_Boxes(Lbl_hms_correction_, static_cast<int32_t>(beyond ? Correction_Limit : size));
    Lbl_correction_beyond_->setVisible(beyond);
    Lbl_correction_beyond_->setToolTip(
        beyond ? QString::fromStdString(
                     "The recording holds a start correction of " +
                     Duration_Text(g_Heat_Start_Correction) +
                     "; the buttons set at most 23:59:59,99 either way. The rows and the "
                     "corrected start use the stored correction until it is changed.")
               : QString());
    Display_Corrected_Start_Time();
  });
}

// ---- The unit.

void Frm_results::Deselect_Correction_Items() {
  for (QLabel* box : Lbl_hms_correction_) Set_Background(box, Button_Face());
  m_Correction_Step_ = 0;
}

void Frm_results::Lbl_hms_correction_Click(int index) {
  Trapped("Lbl_hms_correction_Click of Form Frm_results", [&] {
    if (!Recording_Open() || !Start_Known()) return;
    if (index < 0 || index > 3) Raise(vberr::Subscript_Out_Of_Range);
    Deselect_Correction_Items();
    Set_Background(Lbl_hms_correction_[static_cast<size_t>(index)], Highlight);
    m_Correction_Step_ = Unit_Step[index];
  });
}

void Frm_results::Lbl_hms_correction_MouseDown(int index, Qt::MouseButton button) {
  Trapped("Lbl_hms_correction_MouseDown of Form Frm_results", [&] {
    (void)index;
    if (button != Qt::RightButton || !Recording_Open() || !Start_Known()) return;
    if (Unwritable_Said()) return;
    End_Hold();
    Deselect_Correction_Items();
    g_Heat_Start_Correction = 0;
    Display_Compensate_Mill();
    Update_File_With_Time_Correction();
    Fill_Results();
  });
}

// ---- The buttons.

void Frm_results::Step_Correction() {
  if (m_Correction_Step_ == 0) return;
  const int64_t step = m_Held_Button_ == 0 ? m_Correction_Step_ : -int64_t{m_Correction_Step_};
  // From the value the boxes show (a stored correction beyond the limit shows the limit), and
  // only in the direction pressed: at the limit a step outwards changes nothing.
  const int64_t limit = Correction_Limit;
  const int64_t shown = std::clamp(static_cast<int64_t>(g_Heat_Start_Correction), -limit, limit);
  const int64_t next = std::clamp(shown + step, -limit, limit);
  if (next == shown) return;
  g_Heat_Start_Correction = static_cast<int32_t>(next);
  Display_Compensate_Mill();
}

void Frm_results::Cmd_time_MouseDown(int index) {
  Trapped("Cmd_time_MouseDown of Form Frm_results", [&] {
    if (m_Button_Held_ || !Recording_Open() || !Start_Known()) return;
    if (Unwritable_Said()) return;
    m_Button_Held_ = true;
    m_Held_Button_ = index;
    m_Held_Recording_ = g_Video_File->File_name();
    m_Repeat_Delay_ = First_Repeat_Delay;
    Step_Correction();
    Timer_repeat_.start(m_Repeat_Delay_);
  });
}

void Frm_results::Timer_repeat_Timer() {
  Trapped("Cmd_time_MouseDown of Form Frm_results", [&] {
    if (!m_Button_Held_) return;
    // The recording went away under the hold (an open dialog may run meanwhile).
    if (!Recording_Open() || g_Video_File->File_name() != m_Held_Recording_) {
      End_Hold();
      return;
    }
    Step_Correction();
    m_Repeat_Delay_ = std::max(m_Repeat_Delay_ - Repeat_Delay_Step, Shortest_Repeat_Delay);
    Timer_repeat_.start(m_Repeat_Delay_);
  });
}

void Frm_results::Cmd_time_MouseUp(int index) {
  Trapped("Cmd_time_MouseUp of Form Frm_results", [&] {
    (void)index;
    // A press that was refused, or a hold ended by the recording closing, writes nothing.
    if (!m_Button_Held_) return;
    const std::string pressed_on = m_Held_Recording_;
    End_Hold();
    if (!Recording_Open() || g_Video_File->File_name() != pressed_on) return;
    // Made read-only during the hold: the file keeps its correction, and so does the screen.
    if (Unwritable_Said()) {
      g_Heat_Start_Correction = g_Video_File->Heat_Start_Correction(1);
      Display_Compensate_Mill();
      return;
    }
    // A stored correction the buttons cannot set (beyond the limit, or no number) stays in the
    // file as it is while the operator has not changed it.
    if (!Settable_Stored_Correction(*g_Video_File) &&
        g_Heat_Start_Correction == g_Video_File->Heat_Start_Correction(1)) {
      return;
    }
    Update_File_With_Time_Correction();
    Fill_Results();
  });
}

void Frm_results::End_Hold() {
  m_Button_Held_ = false;
  m_Held_Recording_.clear();
  Timer_repeat_.stop();
}

// ---- Into the recording.

void Frm_results::Update_File_With_Time_Correction() {
  Trapped("Update_File_With_Time_Correction of Form Frm_results", [&] {
    if (!Recording_Open()) return;
    cls_VideoFile_handler& file = *g_Video_File;
    const std::string path = file.File_name();
    const int32_t wanted = g_Heat_Start_Correction;
    int32_t before = 0;
    Caught([&] { before = file.Heat_Start_Correction(1); });
    // The header write reports its own failure while errors are trapped; the file is asked
    // afterwards either way.
    Caught([&] { file.Heat_Start_Correction(1, wanted); });
    // Only a .qv3's header record can be read back on its own; the other kinds keep what the
    // header write made of it, which reports its own failure.
    if (!file.Has_XML_header() || !file.Header_In_QV3_Record()) return;
    const std::optional<int32_t> in_file = Start_Correction_In_File(file);
    if (in_file && *in_file == wanted) return;
    QVK_Error_Handler("The start correction could not be stored in the recording " + path,
                      in_file ? vberr::Path_File_Access_Error : vberr::File_Not_Found, 0,
                      "Update_File_With_Time_Correction of Form Frm_results");
    // The screen and the rows show what is stored, never a correction that is not.
    const int32_t stored = in_file.value_or(before);
    Caught([&] { file.Header().Heat_Correction_mill(1, stored); });
    g_Heat_Start_Correction = stored;
    Display_Compensate_Mill();
  });
}

}  // namespace zv
