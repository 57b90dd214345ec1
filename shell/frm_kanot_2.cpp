// The main window's controls, the lookup of controls and items by name, the viewer's view of the
// window, and the window events that are forwarded.
#include "shell/frm_kanot_2.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/ui/screen_fit.h"
#include "core/ui/window_registry.h"
#include "platform/vb_error.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "shell/twips.h"
#include "viewer/canvas_box.h"
#include "viewer/results_rows.h"
#include "viewer/viewer.h"
#include "viewer/viewer_events.h"

namespace zv {

namespace {

// The length goes along with the pointer because a string_view need not end in a zero byte. The
// bytes are read as UTF-8.
QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Picks the Qt class that Build_Controls creates. Picture and Panel both become a QFrame, but only
// Picture gets a sunken border. Shape is a QFrame with a plain box line, and Frame is a QGroupBox
// with its caption as title.
enum class Kind { Picture, Frame, Panel, Label, Button, Check, Shape };

struct Control_Design {
  Kind kind;
  const char* name;
  const char* caption;
  int left, top, width, height;  // twips, in the container
  // A container must stand in an earlier row of the table than the controls it holds:
  // Build_Controls makes the rows in order and finds each parent with at(), which throws for a
  // name it has not met yet.
  const char* container;         // "" for the window's client area
  bool visible;
};

// The design of the window: every control in its container, in twips.
const Control_Design Controls[] = {
    {Kind::Picture, "Picture_Controlbox", "", 2400, 2160, 2055, 1575, "", false},
    {Kind::Shape, "Shape1_0", "", 120, 120, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape1_1", "", 480, 120, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape1_2", "", 840, 120, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape2", "", 1200, 120, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape3", "", 1560, 120, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape_hold_up", "", 120, 840, 255, 255, "Picture_Controlbox", true},
    {Kind::Shape, "Shape_hold_down", "", 480, 840, 255, 255, "Picture_Controlbox", true},
    {Kind::Label, "Label9", "start               first boat             last boat", 120, 480, 1815,
     255, "Picture_Controlbox", true},
    {Kind::Label, "Label10", "Video hold", 840, 840, 1095, 255, "Picture_Controlbox", true},
    {Kind::Panel, "Frame_Controls", "", 7200, 0, 2055, 9132, "", true},
    {Kind::Label, "Label_Program_version", "program version", 100, 150, 1812, 180, "Frame_Controls",
     true},
    {Kind::Frame, "frm_File_data", "File data", 120, 320, 1815, 1455, "Frame_Controls", true},
    {Kind::Frame, "Frm_options", "Options", 120, 1800, 1815, 1815, "Frame_Controls", true},
    {Kind::Frame, "Frm_time", "Time", 120, 3600, 1815, 3540, "Frame_Controls", true},
    {Kind::Frame, "Frm_play", "Video Scroll", 120, 7200, 1815, 1095, "Frame_Controls", true},
    {Kind::Button, "Command_resume_capture", "Video Capture", 120, 8400, 1692, 492,
     "Frame_Controls", true},
    {Kind::Label, "Label_mismatch", "", 240, 9480, 1575, 375, "Frame_Controls", true},
    {Kind::Label, "Label1", "Image size", 600, 240, 1092, 228, "frm_File_data", true},
    {Kind::Label, "Lbl_Frame_size", "320*880", 360, 552, 1332, 300, "frm_File_data", true},
    {Kind::Label, "Label7", "File size", 600, 840, 1095, 225, "frm_File_data", true},
    {Kind::Label, "Lbl_filesize", "", 600, 1080, 1095, 255, "frm_File_data", true},
    {Kind::Shape, "Shape_circle", "", 120, 1080, 375, 255, "frm_File_data", true},
    {Kind::Check, "Chk_Show_lanemarks", "Show lane markers", 120, 240, 1650, 495, "Frm_options",
     true},
    {Kind::Check, "Chk_Flip_Lanemarks", "Flip lane markers", 120, 720, 1650, 255, "Frm_options",
     true},
    {Kind::Check, "Chk_reverse_lanes", "Reverse lanes", 120, 960, 1650, 255, "Frm_options", false},
    {Kind::Check, "Chk_Show_Goalline", "Show goalline", 120, 1200, 1650, 255, "Frm_options", true},
    {Kind::Check, "Chk_invert_goalline", "Invert goalline", 120, 1440, 1650, 255, "Frm_options",
     true},
    {Kind::Label, "Lbl_heatID", "Heat ID", 960, 120, 732, 228, "Frm_time", true},
    {Kind::Label, "Label_heatID", "HeatID", 120, 360, 1572, 372, "Frm_time", true},
    {Kind::Label, "lbl_starttime", "Start time", 636, 720, 996, 228, "Frm_time", true},
    {Kind::Label, "Label_start_time", "", 360, 960, 1332, 372, "Frm_time", true},
    {Kind::Label, "Label_elapsed_time", "Elapsed time", 240, 1440, 1452, 240, "Frm_time", true},
    {Kind::Label, "lbl_elapsed_time", "00:00:00,00", 36, 1680, 1716, 372, "Frm_time", true},
    {Kind::Label, "Label_Delta_time", "Delta time", 360, 2040, 1332, 240, "Frm_time", true},
    {Kind::Label, "Lbl_delta_time", "00:00,00", 360, 2280, 1416, 408, "Frm_time", true},
    {Kind::Label, "Label_video_field", "Video field", 480, 2760, 1188, 252, "Frm_time", true},
    {Kind::Label, "Lbl_frameno", "0", 960, 3000, 732, 372, "Frm_time", true},
    {Kind::Button, "Cmd_play", "Play", 360, 600, 1095, 300, "Frm_play", true},
    {Kind::Picture, "Picture_logo", "", 12240, 1440, 1815, 750, "", false},
    {Kind::Picture, "Pict_temp", "", 11640, 480, 615, 615, "", false},
    {Kind::Picture, "Pict_heat_time", "", 11760, 2400, 3135, 975, "", false},
};

// The labels that show times and numbers large, in Arial as designed.
bool Large_Arial(std::string_view name) {
  // The comparison is exact, case included: "lbl_elapsed_time", the running value, is large, while
  // its heading "Label_elapsed_time" keeps the window's 8 point font.
  return name == "lbl_elapsed_time" || name == "Lbl_delta_time" || name == "Lbl_frameno" ||
         name == "Label_heatID" || name == "Label_start_time" || name == "Lbl_Frame_size";
}

// Forwards a click on a control without a handler of the window's own to the viewer.
class Click_Forwarder final : public QObject {
 public:
  explicit Click_Forwarder(QObject* parent) : QObject(parent) {}

 protected:
  // Acts when a mouse button is released over the watched control, whichever button it is. The
  // control's objectName tells which procedure to call, so the name must be set before a click can
  // arrive.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const std::string name = watched->objectName().toStdString();
      if (name == "Lbl_delta_time") {
        Lbl_delta_time_Click();
      } else {
        Viewer_menu_command(name);
      }
    }
    // False lets the event go on to the control itself, so the filter only listens and takes
    // nothing away.
    return false;
  }
};

// A click on the intro's stage hides it (Picture_intro_Click).
class Hide_On_Click final : public QObject {
 public:
  explicit Hide_On_Click(QObject* parent) : QObject(parent) {}

 protected:
  // Hides whichever widget the filter is installed on, so the class needs no pointer to the
  // intro's stage.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) widget->hide();
    }
    return false;
  }
};

// Holds the command line until a window exists. The constructor copies it into m_Command_Line just
// before Form_Load, so a later Set_Command_Line does not reach a window already built.
std::string Command_Line_Store;

}  // namespace

void Frm_kanot_2::Set_Command_Line(const std::string& command_line) {
  Command_Line_Store = command_line;
}

// The order matters. Controls and menus are built first, then Index_Names records them, since the
// lookups by name see only what is in that index. Form_Load comes last, when the timers,
// g_Viewer_window and m_Command_Line are all in place for the start-up it runs.
Frm_kanot_2::Frm_kanot_2() {
  setObjectName(QStringLiteral("Frm_kanot_2"));
  // An accepted close deletes the object, so the window must have been made with new, and a plain
  // pointer to it is dead after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(QFont(QStringLiteral("Arial"), 8));
  // Keeps the menu bar inside the window also on a desktop that would show it at the top of the
  // screen; the client height is counted below it.
  menuBar()->setNativeMenuBar(false);
  Build_Controls();
  Build_Menus();
  Index_Names();
  timer_keyb_event_.setObjectName(QStringLiteral("Timer_keyb_event"));
  // One minute, in milliseconds. The interval is only set here; the timer is not started by this
  // line.
  timer_keyb_event_.setInterval(60000);
  connect(&timer_keyb_event_, &QTimer::timeout, this, [this] { Timer_keyb_event_Timer(); });
  timer_resize_end_.setSingleShot(true);
  // Each start() begins the wait anew, so during a drag that sends a stream of events Resize_Ended
  // runs once, 250 ms after the last of them.
  timer_resize_end_.setInterval(250);
  connect(&timer_resize_end_, &QTimer::timeout, this, [this] { Resize_Ended(); });
  asked_sizes_.Add(size());
  On_Frame_Known(*this, [this] { Frame_Known(); });
  g_Viewer_window = this;
  Window_Loaded(this);
  m_Command_Line = Command_Line_Store;
  Form_Load();
}

Frm_kanot_2::~Frm_kanot_2() {
  // Cleared only if it still points here, so that a window which has meanwhile taken the place is
  // not lost.
  if (g_Viewer_window == this) g_Viewer_window = nullptr;
  if (wheel_hooked_) Unhook_Mouse_Wheel();
  Window_Unloaded(this);
}

// Makes the picture first, then one widget per row of Controls, then the slider and the intro's
// stage. Qt's parent links own all of them, so nothing is deleted by hand. The map `containers`
// lives only during the build; later lookups go through names_.
void Frm_kanot_2::Build_Controls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Frm_kanot_2_client"));
  client->setMouseTracking(true);
  setCentralWidget(client);
  // Both the client area and the window need tracking. Qt delivers a move without a pressed button
  // only to a widget that tracks the mouse, and the client passes the move up to the window's
  // mouseMoveEvent.
  setMouseTracking(true);

  picture_large_ = new Canvas_Box(client);
  picture_large_->setObjectName(QStringLiteral("Picture_large"));
  Place_Twips(picture_large_, 120, 0, 6855, 8295);
  picture_large_->on_mouse_down = [](int b, int s, float x, float y) {
    Picture_large_MouseDown(b, s, x, y);
  };
  picture_large_->on_mouse_move = [](int b, int s, float x, float y) {
    Picture_large_MouseMove(b, s, x, y);
  };
  picture_large_->on_mouse_up = [](int b, int s, float x, float y) {
    Picture_large_MouseUp(b, s, x, y);
  };
  // A child of the picture, so its place counts from the picture's corner and it moves and hides
  // with the picture.
  auto* lane_result = new QFrame(picture_large_);
  lane_result->setObjectName(QStringLiteral("Pict_lane_result"));
  Place_Twips(lane_result, 2040, 840, 1935, 495);
  lane_result->hide();

  auto* forwarder = new Click_Forwarder(this);
  // The empty name stands for the client area, so rows with "" as container need no case of their
  // own.
  std::unordered_map<std::string, QWidget*> containers{{"", client}};
  for (const Control_Design& entry : Controls) {
    QWidget* parent = containers.at(entry.container);
    QWidget* control = nullptr;
    switch (entry.kind) {
      case Kind::Picture:
      case Kind::Panel: {
        auto* frame = new QFrame(parent);
        if (entry.kind == Kind::Picture) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        control = frame;
        break;
      }
      case Kind::Frame:
        control = new QGroupBox(QString::fromUtf8(entry.caption), parent);
        break;
      case Kind::Label: {
        auto* label = new QLabel(QString::fromUtf8(entry.caption), parent);
        if (Large_Arial(entry.name)) {
          label->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
          label->setAlignment(Qt::AlignCenter);
        }
        control = label;
        break;
      }
      case Kind::Button: {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), parent);
        // A click leaves the keyboard focus where it was, for instance on the slider, which
        // handles keys itself. The check boxes do the same.
        button->setFocusPolicy(Qt::NoFocus);
        const std::string name = entry.name;
        connect(button, &QPushButton::clicked, this, [name] { Viewer_menu_command(name); });
        control = button;
        break;
      }
      case Kind::Check: {
        auto* check = new QCheckBox(QString::fromUtf8(entry.caption), parent);
        check->setFocusPolicy(Qt::NoFocus);
        const std::string name = entry.name;
        // Setting the value runs the click handler, as it did on the original check boxes.
        connect(check, &QCheckBox::toggled, this, [name](bool) {
          // The signal comes only when the state changes: setting a box to the state it already
          // has runs no handler.
          if (name == "Chk_Show_lanemarks") {
            Chk_Show_lanemarks_Click();
          } else if (name == "Chk_Show_Goalline") {
            Chk_Show_Goalline_Click();
          } else {
            Viewer_menu_command(name);
          }
        });
        control = check;
        break;
      }
      case Kind::Shape: {
        auto* shape = new QFrame(parent);
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        control = shape;
        break;
      }
    }
    control->setObjectName(QString::fromUtf8(entry.name));
    Place_Twips(control, entry.left, entry.top, entry.width, entry.height);
    // A control marked visible appears only once its containers are shown too. One marked hidden
    // stays hidden when its container is shown, until it is shown by name.
    control->setVisible(entry.visible);
    containers[entry.name] = control;
  }
  frame_controls_ = containers.at("Frame_Controls");
  containers.at("Lbl_delta_time")->installEventFilter(forwarder);

  // Made after the table because it sits inside Frm_play. It takes 240 to 495 twips from the top
  // of that frame, which leaves it clear of Cmd_play, starting at 600.
  slider_play_ = new Field_Slider(containers.at("Frm_play"));
  Place_Twips(slider_play_, 120, 240, 1575, 255);
  slider_play_->on_scroll = [] { Slider_play_Scroll(); };
  slider_play_->on_key_down = [](int key, int shift) { return Slider_play_KeyDown(key, shift); };
  // Asks for the flag at each call instead of keeping a copy, so the slider follows the hook being
  // switched on and off.
  slider_play_->wheel_hooked = [this] { return wheel_hooked_; };

  picture_intro_ = new QLabel(client);
  picture_intro_->setObjectName(QStringLiteral("Picture_intro"));
  picture_intro_->setScaledContents(true);
  picture_intro_->hide();
  picture_intro_->installEventFilter(new Hide_On_Click(this));

  // The window's first size: the picture and the column as designed.
  resize(Twips_To_Pixels(9255 + 300), Twips_To_Pixels(9132));
}

// Searches all descendants, not just direct children. Unnamed objects and Qt's own "qt_" parts are
// left out, and of two objects with the same name the first one found is kept. The index holds
// plain pointers: an object created later is not found until this runs again, and one deleted
// earlier than the window would leave a dangling entry.
void Frm_kanot_2::Index_Names() {
  names_.clear();
  for (QObject* child : findChildren<QObject*>()) {
    const QString name = child->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    names_.emplace(name.toStdString(), child);
  }
}

// The strict lookup: an unknown name is a run-time error, so callers use the result without a null
// check. Control, Item and Menu return null instead, also when the object is of another type.
QObject* Frm_kanot_2::Named(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) {
    Raise(vberr::Object_Variable_Not_Set,
          "Object variable or With block variable not set: " + std::string(name));
  }
  return it->second;
}

// A QMenu is a widget too, so a menu's name gives the popup itself here, while the name of a plain
// menu item gives null.
QWidget* Frm_kanot_2::Control(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : qobject_cast<QWidget*>(it->second);
}

QAction* Frm_kanot_2::Item(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) return nullptr;
  if (auto* action = qobject_cast<QAction*>(it->second)) return action;
  // A menu has its caption, enabled state and visibility on its menu action, so that action stands
  // for it as an item.
  if (auto* menu = qobject_cast<QMenu*>(it->second)) return menu->menuAction();
  return nullptr;
}

QMenu* Frm_kanot_2::Menu(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : qobject_cast<QMenu*>(it->second);
}

// ---- Viewer_window

void Frm_kanot_2::Set_text(std::string_view control, const std::string& text) {
  QObject* object = Named(control);
  const QString value = Q(text);
  // The type decides which property is the text. QAbstractButton covers push buttons and check
  // boxes alike. An object with no text of its own, such as a plain frame, ends in the run-time
  // error.
  if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    // A caption's line break shows as one.
    button->setText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
  } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
    group->setTitle(value);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(value);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(value);
  } else {
    Raise(vberr::Object_Variable_Not_Set);
  }
}

// An unknown name raises an error as in Set_text, but an object without a text gives an empty
// string. A button caption set with a CR LF break reads back with LF alone.
std::string Frm_kanot_2::Text(std::string_view control) const {
  QObject* object = Named(control);
  if (auto* label = qobject_cast<QLabel*>(object)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text().toStdString();
  if (auto* group = qobject_cast<QGroupBox*>(object)) return group->title().toStdString();
  if (auto* action = qobject_cast<QAction*>(object)) return action->text().toStdString();
  if (auto* menu = qobject_cast<QMenu*>(object)) return menu->title().toStdString();
  return {};
}

int32_t Frm_kanot_2::Text_colour(std::string_view control) const {
  auto* widget = qobject_cast<QWidget*>(Named(control));
  if (!widget) return 0;
  const QColor colour = widget->palette().color(widget->foregroundRole());
  // Red is the lowest byte, then green, then blue. Red 255, green 128, blue 0 gives 255 + 128 *
  // 256 = 33023; pure blue gives 255 * 65536 = 16711680. An object that is not a widget has
  // already returned 0, the same value as black.
  return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

bool Frm_kanot_2::Checked(std::string_view control) const {
  QObject* object = Named(control);
  if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->isChecked();
  if (auto* action = qobject_cast<QAction*>(object)) return action->isChecked();
  return false;
}

void Frm_kanot_2::Set_checked(std::string_view control, bool on) {
  QObject* object = Named(control);
  if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setChecked(on);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    // Qt ignores setChecked on an action that is not checkable, so the first check makes it so.
    // Clearing an item that was never checked leaves it a plain item.
    if (on) action->setCheckable(true);
    action->setChecked(on);
  } else {
    Raise(vberr::Object_Variable_Not_Set);
  }
}

void Frm_kanot_2::Set_enabled(std::string_view control, bool on) {
  QObject* object = Named(control);
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    // Must be asked before the general widget case, since a QMenu is a QWidget as well: disabling
    // the popup would not grey its entry in the menu bar or parent menu. Set_visible tests in the
    // same order for the same reason.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
      menu->menuAction()->setEnabled(on);
    } else {
      widget->setEnabled(on);
    }
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setEnabled(on);
  }
}

void Frm_kanot_2::Set_visible(std::string_view control, bool on) {
  QObject* object = Named(control);
  if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->menuAction()->setVisible(on);
  } else if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setVisible(on);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setVisible(on);
  }
}

int32_t Frm_kanot_2::Slider_value() const { return slider_play_->Value(); }
void Frm_kanot_2::Set_slider_value(int32_t value) { slider_play_->Set_Value(value); }
int32_t Frm_kanot_2::Slider_min() const { return slider_play_->minimum(); }
int32_t Frm_kanot_2::Slider_max() const { return slider_play_->maximum(); }
void Frm_kanot_2::Set_slider_range(int32_t min, int32_t max) {
  // An upper end beyond Max_Field_Number is cut to it, so Slider_max can be less than what the
  // caller passed. The lower end goes through as given.
  slider_play_->Set_Range(min, std::min(max, Max_Field_Number));
}
bool Frm_kanot_2::Slider_has_focus() const { return slider_play_->hasFocus(); }
// Qt's isVisible also asks the parents: the slider counts as not visible while its frame or the
// whole window is hidden.
bool Frm_kanot_2::Slider_visible() const { return slider_play_->isVisible(); }
void Frm_kanot_2::Slider_set_focus() { slider_play_->setFocus(Qt::OtherFocusReason); }
void Frm_kanot_2::Set_slider_small_change(int32_t step) { slider_play_->Set_Small_Change(step); }
Draw_Box& Frm_kanot_2::Picture_large() { return *picture_large_; }
void Frm_kanot_2::Picture_refresh() { picture_large_->Refresh(); }

QWidget* Frm_kanot_2::Results_Window(bool load) const {
  if (load) return &Form<Frm_results>();
  return Loaded_Window(Frm_results::Form_Name);
}

// Passes false so that asking for the rows does not load the results window. The result is null
// while it is not loaded, and callers must allow for that.
Results_rows* Frm_kanot_2::Results() { return dynamic_cast<Results_rows*>(Results_Window(false)); }

void Frm_kanot_2::Set_picture_pointer(bool magnifier) {
  if (magnifier) {
    picture_large_->setCursor(Qt::CrossCursor);
  } else {
    picture_large_->unsetCursor();
  }
}

void Frm_kanot_2::Popup_menu_Result() {
  // popup() returns at once, with the menu still open; the chosen item's command comes later
  // through its action.
  if (QMenu* menu = Menu("menu_Result")) menu->popup(QCursor::pos());
}

void Frm_kanot_2::MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) {
  // The zv:: is needed: without it the name would find this member, which would call itself
  // without end.
  zv::MouseWheel(MouseKeys, Rotation, Xpos, Ypos);
}

// ---- Events

void Frm_kanot_2::closeEvent(QCloseEvent* event) {
  // The close box does nothing; the program is left through Exit, whose shut-down unloads the
  // window.
  if (!g_Ending) {
    event->ignore();
    return;
  }
  Form_QueryUnload();
  // A window it owns (the marathon set-time window) would go with it, hidden first and without a
  // close of its own, so its place would not be kept: it is unloaded first, while still shown.
  std::vector<QPointer<QWidget>> owned;
  // The windows are gathered before the first is unloaded, because unloading changes the set of
  // loaded windows. The QPointers turn null if unloading one window deletes another in the list,
  // and the loop below then skips it.
  for (QWidget* window : Loaded_Windows()) {
    if (window != this && window->parentWidget() == this) owned.emplace_back(window);
  }
  for (const QPointer<QWidget>& window : owned) {
    if (window && Is_Window_Loaded(window)) Unload_Window(window);
  }
  event->accept();
}

void Frm_kanot_2::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A resize the layout did not make is the operator's (or the desktop's): the layout follows it
  // now, and once more when it has ended.
  if (!in_layout_ && isVisible()) {
    // Started before the check for a late answer below, so a resize whose layout is skipped now
    // still gets its layout from Resize_Ended.
    timer_resize_end_.start();
    // The desktop answers each size the layout asked for in turn, later: the answer to an
    // earlier ask, with a later one still to come, is not a size to lay the window out for.
    if (asked_sizes_.Answers_Earlier(size())) return;
  }
  Form_Resize();
}

// Also runs after a move, since event() starts the same timer. The size is corrected only for a
// normal visible window; minimised, maximised or full screen, the desktop decides it. The layout
// at the end runs in every case.
void Frm_kanot_2::Resize_Ended() {
  // The layout asked for its size while the desktop still held the window's edge, and the
  // desktop kept its own: the window takes for its size what it last asked for, so a request of
  // the same size again would change nothing. It is asked of the desktop once more.
  if (QWindow* handle = windowHandle(); handle && isVisible() && !isMinimized() &&
                                        !isMaximized() && !isFullScreen()) {
    if (asked_sizes_.Answers_Earlier(size())) {
      // The last word the window had was a late answer to an earlier ask: the layout's latest
      // ask stands.
      Ask_Size(*asked_sizes_.Latest());
    } else if (handle->geometry().size() != size()) {
      // Goes to the QWindow directly: the widget already holds this size, so a resize of the
      // widget would stop there and not reach the desktop.
      handle->resize(size());
    }
  }
  Form_Resize();
}

void Frm_kanot_2::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The cast below is valid only for this type of event, so others leave here, after the base
  // class has had them.
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Back from the taskbar: the layout skipped while minimised runs now.
  if (change->oldState().testFlag(Qt::WindowMinimized) && !isMinimized()) {
    Form_Resize();
  } else if (isMinimized()) {
    // The layout is called on the way into the minimised state too. Other changes, such as
    // maximising, reach it through resizeEvent when they alter the size.
    Form_Resize();
  }
}

bool Frm_kanot_2::event(QEvent* event) {
  // Files dropped anywhere on the window are the window's, not the main-window layout's.
  if (event->type() == QEvent::DragEnter) {
    dragEnterEvent(static_cast<QDragEnterEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::Drop) {
    dropEvent(static_cast<QDropEvent*>(event));
    return true;
  }
  // Moves the layout makes itself, and those before the window is shown, do not start the timer.
  // The event still goes on to the base class below.
  if (event->type() == QEvent::Move && !in_layout_ && isVisible()) {
    // The docked results window follows a move of the operator's once it has ended.
    timer_resize_end_.start();
  }
  if (event->type() == QEvent::WindowActivate) {
    Form_Activate();
    Follow_Open_Recording();
  }
  return QMainWindow::event(event);
}

void Frm_kanot_2::Follow_Open_Recording() {
  Trapped("Follow_Open_Recording of Form frm_kanot_2", [&] {
    // The pointer is tested before it is used, and with no open recording or no stored path there
    // is nothing to follow.
    if (!g_Video_File || !g_Video_File->File_open() || m_File_Path.empty()) return;
    const std::string now = Recording_Path_Now(*g_Video_File);
    // The usual case at an activation: the path is unchanged, and the caption and tip are left
    // alone.
    if (now == m_File_Path) return;
    m_File_Path = now;
    Update_Form_Caption();
    // Used without a null check, which holds because Label_heatID is a row of Controls; renaming
    // that row would break this line.
    Control("Label_heatID")->setToolTip(QString::fromStdString(now));
  });
}

void Frm_kanot_2::mousePressEvent(QMouseEvent* event) {
  QMainWindow::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) Form_Click();
}

void Frm_kanot_2::mouseMoveEvent(QMouseEvent* event) {
  QMainWindow::mouseMoveEvent(event);
  QAction* display_xy = Item("item_disp_xy");
  if (display_xy && display_xy->isChecked()) {
    // Counted from the window's own corner, so y includes the menu bar and differs from a position
    // within the client area.
    const QPoint at = event->position().toPoint();
    setWindowTitle(QStringLiteral("X,Y = %1,%2").arg(at.x()).arg(at.y()));
  } else {
    unsetCursor();
  }
}

void Frm_kanot_2::mouseReleaseEvent(QMouseEvent* event) {
  QMainWindow::mouseReleaseEvent(event);
  Form_Resize();
}

void Frm_kanot_2::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without URLs, such as plain text, is not accepted, and Qt then sends no drop for it.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// Keeps the local files in the order of the drop and leaves out other URLs, so the list may be
// empty when Open_Dropped_Files gets it. The delayed call holds its own copy of the list, as the
// event is gone by then, and is dropped if the window is destroyed first.
void Frm_kanot_2::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
  // The drop's source waits until the drop is handled: the opening runs after it.
  QTimer::singleShot(0, this, [this, files] { Open_Dropped_Files(files); });
}

}  // namespace zv
