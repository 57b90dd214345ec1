/*
 * Runs a window where marathon heats are entered in a grid of id, name, start time and competitor
 * number, backed by a heat plan held in memory and in an XML file. The constructor builds the
 * controls and menus, then Form_Load adds the remaining rows, loads the plan and fills the grid.
 * Edits travel through the change and focus-loss handlers into m_Marathon_DOM, and
 * Save_Marathon_File takes them on to the disk. m_Marathon_File_Found tells whether a usable plan
 * is at hand; without it the edit handlers leave the plan alone. Which rows are selected is
 * recorded only in the colour of their boxes.
 */
#include "marathon/form_zevarine_marathon.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/key_states.h"
#include "core/startup.h"
#include "core/trace.h"
#include "core/ui/form_pos.h"
#include "core/ui/shutdown.h"
#include "core/ui/window_hooks.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "marathon/frm_zevarine_marathon_settime.h"
#include "marathon/marathon_ui.h"
#include "marathon/start_time.h"
#include "platform/dialogs.h"
#include "platform/dynlib.h"
#include "platform/exit.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"
#include "recording/video_file.h"
#include "viewer/viewer.h"

namespace zv {

using namespace marathon_ui;

namespace {

constexpr const char* Form_Name = "Form_Zevarine_marathon";
// More than decoration: Row_Selected compares a box's background with exactly this colour, so no
// other state of a row may use the same green.
const QColor Selected_Green(128, 255, 128);
const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);

// Row 1's boxes (left, top, width, height); the rows below stack at one pitch.
struct Column_Design {
  // Stem of the object names; Build_Heat_Rows appends the row number to it, so the second heat box
  // becomes Text_heat_2.
  const char* name;
  int left, width, height;
};
constexpr Column_Design Heat_Column{"Text_heat", 120, 615, 276};
constexpr Column_Design Name_Column{"Text_heat_name", 840, 2800, 264};
constexpr Column_Design Start_Column{"Text_start", 3720, 1095, 276};
constexpr Column_Design Competitor_Column{"Text_competitor", 5040, 500, 276};
constexpr int First_Row_Top = 600;
// Every column steps by the tallest box and the gap, so the rows stay level.
constexpr int Row_Pitch = 276 + 10;
// The front-office folder's path is shown over this much more than its designed 615 twips.
constexpr int Fodf_Extra = 3000;
// Frame_Zevarine_data_ starts at 120 and is 6375 + 3000 = 9375 wide, so it ends at 9495 and leaves
// the same 120 free at the right of these 9615 twips.
constexpr int Client_Width = 6615 + Fodf_Extra;

// Gives the place text handed to Trapped, for example "Form_Load of Form Form_Zevarine_marathon".
std::string Place_Of(const char* procedure) {
  return std::string(procedure) + " of Form Form_Zevarine_marathon";
}

// A null box reads as empty text, so callers need no check of their own for a row that has not
// been built.
std::string Text_Of(const QLineEdit* box) {
  return box ? box->text().toStdString() : std::string();
}

}  // namespace

Form_Zevarine_marathon::Form_Zevarine_marathon() : QMainWindow(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  setWindowTitle(QStringLiteral("Zevarine Marathon Heat Registration"));
  // Form_Load shows Shape_circle_, copies the first row's boxes and sets the visibility of
  // menu_debug_, so controls and menus must both exist before it runs.
  Build_Controls();
  Build_Menus();
  Window_Loaded(this);
  Trapped(Place_Of("Form_Load"), [&] { Form_Load(); });
  loading_ = false;
}

// Pairs with Window_Loaded in the constructor.
Form_Zevarine_marathon::~Form_Zevarine_marathon() { Window_Unloaded(this); }

void Form_Zevarine_marathon::Build_Controls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Form_Zevarine_marathon_client"));
  setCentralWidget(client_);
  setFont(Font("MS Sans Serif", 8));

  Label2_ = Make_Label(client_, QStringLiteral("Label2"),
                       QStringLiteral("Event name                                           "
                                      "                     PC time"));
  Place(Label2_, 120, 0, 4572, 204);
  Text_racename_ =
      Make_Text(client_, QStringLiteral("Text_racename"), QStringLiteral("Name of race"));
  Place(Text_racename_, 120, 240, 3375, 375);
  Label_PC_time_ = Make_Label(client_, QStringLiteral("Label_PC_time"), QStringLiteral("00:00"));
  Label_PC_time_->setFont(Font("Microsoft Sans Serif", 13.8, true));
  Label_PC_time_->setAlignment(Qt::AlignCenter);
  Set_Text_Colour(Label_PC_time_, Blue);
  Place(Label_PC_time_, 3600, 240, 972, 372);
  Shape_circle_ = new QWidget(client_);
  Shape_circle_->setObjectName(QStringLiteral("Shape_circle"));
  Shape_circle_->setStyleSheet(QStringLiteral("background: red; border-radius: 8px;"));
  Place(Shape_circle_, 4920, 240, 375, 255);
  Shape_circle_->hide();
  // Two buttons of a start and stop of heats that the window no longer offers; they stay hidden.
  auto hidden_button = [this](const char* name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, client_);
    button->setObjectName(QString::fromLatin1(name));
    Place(button, left, top, 735, 375);
    button->hide();
    return button;
  };
  connect(hidden_button("Cmd_start", QStringLiteral("Start"), 5040, 120), &QPushButton::clicked,
          this, [this] { Cmd_start_Click(); });
  connect(hidden_button("Cmd_stop", QStringLiteral("Stop"), 5160, 0), &QPushButton::clicked, this,
          [this] { Cmd_stop_Click(); });

  // The folder's path gets room of its own (Fodf_Extra more than a name alone would need), the
  // status and date keep their widths beside it, and the frame and the window grow by as much.
  Frame_Zevarine_data_ =
      Make_Frame(client_, "Frame_Zevarine_data", QStringLiteral("Front office data folder"));
  Place(Frame_Zevarine_data_, 120, 720, 6375 + Fodf_Extra, 615);
  Label_fodf_ = new Elided_Label(Frame_Zevarine_data_);
  Label_fodf_->setObjectName(QStringLiteral("Label_fodf"));
  Label_fodf_->setToolTip(QStringLiteral("Name of folder"));
  Place(Label_fodf_, 120, 240, 615 + Fodf_Extra, 300);
  Label_fodf_status_ = Make_Label(Frame_Zevarine_data_, QStringLiteral("Label_fodf_status"), {});
  // Inside the frame the three labels follow one another: the path ends at 120 + 3615 = 3735, the
  // status runs from 3840 to 7215 and the date from 7320 to 9135. Widening one means moving those
  // to its right.
  Label_fodf_status_->setToolTip(QStringLiteral("Location of folder"));
  Place(Label_fodf_status_, 840 + Fodf_Extra, 240, 3375, 300);
  Label_lastmodified_ = Make_Label(Frame_Zevarine_data_, QStringLiteral("Label_lastmodified"), {});
  Label_lastmodified_->setToolTip(QStringLiteral("File last modified"));
  Place(Label_lastmodified_, 4320 + Fodf_Extra, 240, 1815, 300);
  // A QLabel has no clicked signal, so mouse events on these labels are picked up in eventFilter.
  for (QLabel* label : {Label_fodf_, Label_fodf_status_, Label_lastmodified_}) {
    label->installEventFilter(this);
  }

  Frame_classes_ = Make_Frame(client_, "Frame_classes", QStringLiteral("Classes"));
  Place(Frame_classes_, 120, 1320, 5772, 1000);
  // The frame covers what lies behind it (Label1) between its boxes, as a frame did.
  Frame_classes_->setAutoFillBackground(true);
  // Clicks on the bare frame, and on the heading label below, clear the selection through
  // eventFilter.
  Frame_classes_->installEventFilter(this);
  Label_heats_ = Make_Label(Frame_classes_, QStringLiteral("Label_heats"),
                            QStringLiteral("Heat ID    Heat Name                                   "
                                           "            Start at"));
  Place(Label_heats_, 120, 240, 4692, 372);
  Label_heats_->installEventFilter(this);
  auto* label3 = Make_Label(Frame_classes_, QStringLiteral("Label3"), QStringLiteral("High comp"));
  label3->setWordWrap(true);
  Place(label3, 5040, 132, 492, 492);

  // Row 1, as designed; Build_Heat_Rows adds the others.
  Text_heat_[0] = Make_Text(Frame_classes_, QStringLiteral("Text_heat_1"));
  Text_heat_name_[0] = Make_Text(Frame_classes_, QStringLiteral("Text_heat_name_1"));
  Text_start_[0] =
      Make_Text(Frame_classes_, QStringLiteral("Text_start_1"), QStringLiteral("00:00:00"));
  Text_competitor_[0] = Make_Text(Frame_classes_, QStringLiteral("Text_competitor_1"));
  Place(Text_heat_[0], Heat_Column.left, First_Row_Top, Heat_Column.width, Heat_Column.height);
  Place(Text_heat_name_[0], Name_Column.left, First_Row_Top, Name_Column.width, Name_Column.height);
  Place(Text_start_[0], Start_Column.left, First_Row_Top, Start_Column.width, Start_Column.height);
  Place(Text_competitor_[0], Competitor_Column.left, First_Row_Top, Competitor_Column.width,
        Competitor_Column.height);

  auto* label1 = Make_Label(client_, QStringLiteral("Label1"), QStringLiteral("Label1"));
  Place(label1, 3000, 6360, 972, 372);
  // A widget created later is stacked above its earlier siblings, so without this the label would
  // be drawn over Frame_classes_ instead of being hidden by its filled background.
  label1->lower();

  Timer1_ = new QTimer(this);
  Timer1_->setObjectName(QStringLiteral("Timer1"));
  // The clock shows hours and minutes only, so a tick every 15 seconds keeps it at most about that
  // far behind the minute.
  Timer1_->setInterval(15000);
  connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer1_->start();
  // A first size that fits row 1 alone; Build_Heat_Rows sets the final one. It stays in force when
  // Form_Load returns early.
  client_->setFixedSize(Twips_To_Pixels(Client_Width), Twips_To_Pixels(1320 + 1000 + 120));
}

void Form_Zevarine_marathon::Build_Menus() {
  // Returns the new action, which lets a caller go on to change it, as the rename item does to
  // hide itself.
  auto add_item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    return Named_Action(menu, QString::fromLatin1(name), caption, this, std::move(handler));
  };
  QMenu* form = Named_Menu(menuBar(), QStringLiteral("menu_form"), QStringLiteral("Form"));
  add_item(form, "item_create_marathon_file", QStringLiteral("Create marathon file"),
           [this] { Create_Marathon_File(); });
  add_item(form, "item_rename_result_file", QStringLiteral("Rename marathon result file"), [this] {
    item_rename_result_file_Click();
  })->setVisible(false);
  add_item(form, "item_copy_xml", QStringLiteral("Copy recent xml file from front office"),
           [this] { Copy_XML_file(); });

  menu_debug_ = Named_Menu(menuBar(), QStringLiteral("menu_debug"), QStringLiteral("Debug"));
  add_item(menu_debug_, "item_dump_xml", QStringLiteral("Dump XML"),
           [this] { item_dump_xml_Click(); });
  add_item(menu_debug_, "item_end", QStringLiteral("End"), [this] {
    Unload_Window(this);
    End_Program(0);
  });
  add_item(menu_debug_, "item_add_elements", QStringLiteral("add elements"), [] {});
  add_item(menu_debug_, "item_exit", QStringLiteral("Exit"),
           [] { Zevarine_exit_After_Click(); });

  QMenu* heat = Named_Menu(menuBar(), QStringLiteral("menu_heat"), QStringLiteral("Heat"));
  add_item(heat, "item_heat_start", QStringLiteral("Start"), [] {});
  add_item(heat, "item_heat_stop", QStringLiteral("Stop"), [] {});
  // Hiding the menu's own action takes the whole menu off the bar, its two items included.
  heat->menuAction()->setVisible(false);
}

void Form_Zevarine_marathon::Form_Load() {
  Trace("Form_Zevarine_marathon Load_Form");
  // Outside marathon use the window stays a shell: no further rows, no event filters on the boxes,
  // no change handlers and no plan. closeEvent tests for this state as well.
  if (!g_Marathon_Mode && !g_Marathon_File) return;
  if (!g_Initialized) Zevarine_Initialization();
  if (!g_Compiled) Shape_circle_->show();
  // The grid has to be complete before Load_Form_Data, which stops at the first row without a box,
  // and the window takes its final size here before its position is restored.
  Build_Heat_Rows();
  Restore_Window_Pos(*this);
  Check_Marathon_Folder();
  Check_Marathon();
  if (m_Marathon_File_Found) {
    Load_Marathon_file();
    if (m_Marathon_DOM.Empty()) {
      // A plan that does not parse stays on the disk as it is; the grid works without it.
      m_Marathon_File_Found = false;
      MsgBox(g_Marathon_XML_File + " is not a valid marathon plan, it is kept as it is");
    } else if (!m_Marathon_DOM.Writable()) {
      // The first save would lose part of it (loading itself saves the race name): it is left
      // alone, as one that does not parse.
      m_Marathon_File_Found = false;
      m_Marathon_DOM.Clear();
      MsgBox(g_Marathon_XML_File + " cannot be written back without loss, it is kept as it is");
    } else {
      Load_Form_Data();
    }
  }
  // Marks row 1 even when there is no plan. Text_heat_Click further down returns at once in that
  // case, so it cannot be relied on for this first selection.
  Select_Heat(1, true);
  Label_PC_time_->setEnabled(false);
  menu_debug_->menuAction()->setVisible(!g_Compiled);
  Remove_Close_Menu(this);
  load_FO_data_folder();
  // With a plan loaded this goes the same way as a user's click: it resets the selection to row 1
  // and passes that heat to the set-time window if it is open.
  Text_heat_Click(1);
  Trace("Form_Zevarine_marathon Load_Form, end");
}

void Form_Zevarine_marathon::Build_Heat_Rows() {
  // The last row's box doubles as the mark that the grid is built. A second run would create
  // duplicate boxes and connect every handler twice, so each edit would be handled twice.
  if (Text_heat_[Rows - 1]) return;
  const std::array<std::pair<std::array<QLineEdit*, Rows>*, Column_Design>, 4> columns{{
      {&Text_heat_, Heat_Column},
      {&Text_heat_name_, Name_Column},
      {&Text_start_, Start_Column},
      {&Text_competitor_, Competitor_Column},
  }};
  // Each column is filled downwards from its first box, whose text, font and palette the copies
  // take over; a new start box therefore begins with 00:00:00.
  for (auto& [column, design] : columns) {
    QLineEdit* first = (*column)[0];
    for (int i = 2; i <= Rows; ++i) {
      QLineEdit* box =
          Make_Text(Frame_classes_, QStringLiteral("%1_%2").arg(QLatin1String(design.name)).arg(i),
                    first->text());
      box->setFont(first->font());
      box->setPalette(first->palette());
      // Row i lies i - 1 pitches below the first: row 3 has its top at 600 + 2 x 286 = 1172. The
      // name boxes are 12 twips lower than the others but use the same pitch, which keeps the rows
      // aligned.
      Place(box, design.left, First_Row_Top + (i - 1) * Row_Pitch, design.width, design.height);
      box->show();
      (*column)[i - 1] = box;
    }
  }
  // Handlers are attached only after all boxes have their initial text, so building the grid does
  // not set off any change handling. The captured row counts from 1, as the plan's rows do, while
  // the arrays count from 0.
  for (int i = 0; i < Rows; ++i) {
    const int row = i + 1;
    for (QLineEdit* box :
         {Text_heat_[i], Text_heat_name_[i], Text_start_[i], Text_competitor_[i]}) {
      box->installEventFilter(this);
    }
    connect(Text_heat_[i], &QLineEdit::textChanged, this, [this, row] { Text_heat_Change(row); });
    connect(Text_heat_name_[i], &QLineEdit::textChanged, this,
            [this, row] { Text_heat_name_Change(row); });
    connect(Text_start_[i], &QLineEdit::textChanged, this, [this, row] { Text_start_Change(row); });
  }
  // Connected here and not in Build_Controls, so the placeholder "Name of race" is never taken for
  // an edit and the handler exists only together with the grid.
  connect(Text_racename_, &QLineEdit::textChanged, this, [this] { Text_racename_Change(); });
  // Top of the first row, the pitches down to the last row, that row's own height and 60 twips of
  // margin below it.
  const int frame_height = First_Row_Top + (Rows - 1) * Row_Pitch + Competitor_Column.height + 60;
  Place(Frame_classes_, 120, 1320, 5772, frame_height);
  client_->setFixedSize(Twips_To_Pixels(Client_Width), Twips_To_Pixels(1320 + frame_height + 20));
  adjustSize();
}

void Form_Zevarine_marathon::Check_Marathon() {
  // Existence is all that is tested here. Form_Load withdraws the flag again when the file turns
  // out not to parse or could not be written back whole.
  m_Marathon_File_Found = FileExists(g_Marathon_XML_File);
  if (!m_Marathon_File_Found) MsgBox("No Marathon XML file found!");
}

void Form_Zevarine_marathon::Check_Marathon_Folder() {
  Trapped(Place_Of("Check_Marathon_Folder"), [&] {
    if (FolderExists(g_Marathon_Folder)) return;
    std::error_code error;
    std::filesystem::create_directories(Native_Path(g_Marathon_Folder), error);
    MsgBox("Folder " + g_Marathon_Folder + " Not found, folder was created");
  });
}

// ---- Activation and the clock.

void Form_Zevarine_marathon::Form_Activate() {
  // Brings the clock up to date at once, since up to 15 seconds may pass before the next tick.
  Timer1_Timer();
  Trace("Form_Zevarine_marathon Form_Activate");
  Validate_Start_Times();
  update();
}

void Form_Zevarine_marathon::changeEvent(QEvent* event) {
  // Qt sends ActivationChange both when the window gains and when it loses activation;
  // isActiveWindow() lets only the gain through.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
  QMainWindow::changeEvent(event);
}

void Form_Zevarine_marathon::Timer1_Timer() {
  // A hidden or minimized window skips the tick; Form_Activate refreshes the label when the window
  // becomes active again.
  if (!isVisible() || isMinimized()) return;
  // Keeps the first five characters, so 14:07:32 is shown as 14:07.
  Label_PC_time_->setText(QString::fromStdString(Time_String().substr(0, 5)));
}

// ---- Selection.

bool Form_Zevarine_marathon::Row_Selected(int row) const {
  const QLineEdit* box = Heat_Box(row);
  // The background is the only record of the selection, so anything that repaints a heat box also
  // changes what counts as selected.
  return box && box->palette().color(QPalette::Base) == Selected_Green;
}

void Form_Zevarine_marathon::Select_Heat(int16_t heat, bool selected) {
  Trapped(Place_Of("Select_Heat"), [&] {
    // Raised before any box is touched, so a bad heat number changes neither the colours nor
    // last_Selected_Heat. Callers whose number may lie outside the grid have to test it first, as
    // Text_heat_Click does.
    if (heat < 1 || heat > Rows || !Text_heat_[heat - 1]) Raise(vberr::Subscript_Out_Of_Range);
    const QColor& colour = selected ? Selected_Green : White;
    Set_Back_Colour(Text_heat_[heat - 1], colour);
    Set_Back_Colour(Text_heat_name_[heat - 1], colour);
    // Set on deselection too, which is why Deselect_all_Heats has to reset it after its loop.
    last_Selected_Heat = heat;
  });
}

void Form_Zevarine_marathon::Deselect_all_Heats() {
  for (int16_t i = 1; i <= Rows && Text_heat_[i - 1]; ++i) Select_Heat(i, false);
  // Must follow the loop: each Select_Heat call stores its own row number here, and the last one
  // would otherwise remain as though it were selected.
  last_Selected_Heat = 0;
}

void Form_Zevarine_marathon::Text_heat_Click(int16_t Index) {
  Trapped(Place_Of("Text_heat_Click"), [&] {
    if (!m_Marathon_File_Found) return;
    // Heats 31 to 60, and 61 for none, have no row to select.
    if (Index < 1 || Index > Rows || !Text_heat_[Index - 1]) return;
    // Holding Ctrl adds the row to those already selected. A Ctrl click on a selected row leaves
    // it selected; it does not toggle.
    if (!Ctrl_Down()) Deselect_all_Heats();
    Select_Heat(Index, true);
    Fill_Set_Time_Heat(Index);
    if (g_Video_File && g_Video_File->File_open()) {
      SliderPlay_Focus();
      Slider_play_Scroll();
    }
  });
}

void Form_Zevarine_marathon::Fill_Set_Time_Heat(int row) {
  // The cast gives null both when no such window is loaded and when the one found has another
  // type, and then there is nothing to fill.
  auto* settime =
      dynamic_cast<Frm_Zevarine_Marathon_settime*>(Loaded_Window("Frm_Zevarine_Marathon_settime"));
  if (!settime) return;
  settime->Set_Heat(Text_Of(Text_heat_[row - 1]), Text_Of(Text_heat_name_[row - 1]),
                    Text_Of(Text_start_[row - 1]));
}

void Form_Zevarine_marathon::mousePressEvent(QMouseEvent* event) {
  // Without a plan the marking of row 1 made by Form_Load is left in place by a click on the
  // window's background.
  if (m_Marathon_File_Found) Deselect_all_Heats();
  QMainWindow::mousePressEvent(event);
}

// ---- The grid's boxes.

int Form_Zevarine_marathon::Row_Of(const QObject* box,
                                   const std::array<QLineEdit*, Rows>& column) const {
  // Returns the row counted from 1 and 0 for no match, so callers can use the result directly as a
  // condition and must subtract 1 to index a column.
  for (int i = 0; i < Rows; ++i) {
    if (column[i] == box) return i + 1;
  }
  return 0;
}

// Handles the clicks, keys and focus changes of the grid's boxes and of the labels around it in
// one place. Except for refused keys, events go on to their widget after handling, so the boxes
// keep their normal editing behaviour.
bool Form_Zevarine_marathon::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress) {
    if (watched == Frame_classes_ || watched == Label_heats_) {
      Deselect_all_Heats();
    } else if (const int row = Row_Of(watched, Text_heat_)) {
      Text_heat_Click(static_cast<int16_t>(row));
    } else if (const int start = Row_Of(watched, Text_start_)) {
      // A Ctrl click stamps the current time into the box. The change handler colours it and
      // copies it to the clipboard; the plan receives it when the box loses focus.
      if (Ctrl_Down()) Text_start_[start - 1]->setText(QString::fromStdString(Time_String()));
    }
  } else if (type == QEvent::MouseButtonRelease) {
    if (watched == Label_fodf_) Label_fodf_Click();
    if (watched == Label_fodf_status_) Label_fodf_status_Click();
  } else if (type == QEvent::KeyPress) {
    const bool refused_box = Row_Of(watched, Text_heat_) || Row_Of(watched, Text_heat_name_);
    if (refused_box && !m_Marathon_File_Found) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Only keys that would alter the text are refused. Backspace and Delete are named because
      // the text of their key event may be empty; cursor keys carry none and pass.
      if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace ||
          key->key() == Qt::Key_Delete) {
        System_Beep();
        // Returning true stops the event here, so the box never sees the key and its text stays as
        // it was.
        return true;
      }
    }
  } else if (type == QEvent::FocusOut) {
    // Switching to another window is no leaving of the box.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A popup, such as the box's own context menu, also takes the focus for a moment; treating
    // that as leaving would normalize or save a value still being edited.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (const int row = Row_Of(watched, Text_heat_)) Text_heat_LostFocus(row);
      if (const int row = Row_Of(watched, Text_heat_name_)) Text_heat_name_LostFocus(row);
      if (const int row = Row_Of(watched, Text_start_)) Text_start_LostFocus(row);
      if (const int row = Row_Of(watched, Text_competitor_)) Text_competitor_LostFocus(row);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form_Zevarine_marathon::Text_heat_Change(int row) {
  Trapped(Place_Of("Text_heat_Change"), [&] {
    if (!m_Marathon_File_Found) {
      MsgBox("No Marathon file! (thc)");
      return;
    }
    // The plan in memory follows every keystroke, while the file is written only when the box is
    // left, after the check for duplicates.
    m_Marathon_DOM.Set_Value(row, "heat_num", Text_Of(Text_heat_[row - 1]));
  });
}

void Form_Zevarine_marathon::Text_heat_name_Change(int row) {
  Trapped(Place_Of("Text_heat_name_Change"), [&] {
    if (!m_Marathon_File_Found) return;
    m_Marathon_DOM.Set_Value(row, "heat_name", Text_Of(Text_heat_name_[row - 1]));
  });
}

void Form_Zevarine_marathon::Text_start_Change(int row) {
  Trapped(Place_Of("Text_start_Change"), [&] {
    // Only the colour and the clipboard follow the typing. The plan is left alone until
    // Text_start_LostFocus has normalized the time, so a half-typed one does not get into it from
    // here.
    Color_Start_Time(row);
    Set_Clipboard(Text_Of(Text_start_[row - 1]));
  });
}

void Form_Zevarine_marathon::Text_racename_Change() {
  Trapped(Place_Of("Text_racename_Change"), [&] {
    if (!m_Marathon_File_Found) return;
    m_Marathon_DOM.Event_name(Text_racename_->text().toStdString());
    // Unlike the heat boxes, the race name is saved on every change, including the one made when
    // Load_Form_Data fills the box.
    Save_Marathon_File();
  });
}

void Form_Zevarine_marathon::Text_heat_LostFocus(int row) {
  Trapped(Place_Of("Text_heat_LostFocus"), [&] {
    if (!m_Marathon_File_Found) return;
    const std::string id = Text_Of(Text_heat_[row - 1]);
    // Compares with every row but its own; empty ids never count as duplicates, so unused rows may
    // all stay blank. If rows 2 and 5 both hold 7 and row 5 is being left, row 5 is the one
    // cleared.
    for (int i = 1; i <= Rows; ++i) {
      if (i == row) continue;
      const std::string other = Text_Of(Text_heat_[i - 1]);
      if (!other.empty() && other == id) {
        System_Beep();
        MsgBox("Duplicate Heat ID! " + id);
        // Clearing fires Text_heat_Change, which blanks the id in the plan as well. The return
        // that follows skips the save, so the file is not written at this point.
        Text_heat_[row - 1]->clear();
        return;
      }
    }
    Save_Marathon_File();
  });
}

void Form_Zevarine_marathon::Text_heat_name_LostFocus(int) { Save_Marathon_File(); }

void Form_Zevarine_marathon::Text_start_LostFocus(int row) {
  Trapped("Text_start_LostFocus of Sub Form_Zevarine_marathon", [&] {
    QLineEdit* box = Text_start_[row - 1];
    // Runs with or without a plan. If normalizing alters the text, Text_start_Change fires and
    // renews the colour and the clipboard; Update_Start_Heat below then reads the normalized text
    // from the box.
    box->setText(QString::fromStdString(Normalize_Time(box->text().toStdString())));
    if (!m_Marathon_File_Found) return;
    Update_Start_Heat(static_cast<int16_t>(row));
    Save_Marathon_File();
  });
}

void Form_Zevarine_marathon::Text_competitor_LostFocus(int row) {
  if (!m_Marathon_File_Found) return;
  // A competitor number is stored only for a row that has a heat name; otherwise it stays in the
  // box and out of the plan.
  if (Text_Of(Text_heat_name_[row - 1]).empty()) return;
  Caught([&] {
    // The file is written only when Set_Value returns true.
    if (m_Marathon_DOM.Set_Value(row, "heat_highcompetitor", Text_Of(Text_competitor_[row - 1]))) {
      Save_Marathon_File();
    }
  });
}

void Form_Zevarine_marathon::Update_Start_Heat(int16_t heat) {
  Trapped("Start_Heat of Form Form_Zevarine_marathon", [&] {
    if (!m_Marathon_File_Found) return;
    if (heat < 1 || heat > Rows || !Text_start_[heat - 1]) Raise(vberr::Subscript_Out_Of_Range);
    m_Marathon_DOM.Set_Value(heat, "heat_start", Text_Of(Text_start_[heat - 1]));
  });
}

void Form_Zevarine_marathon::Cmd_stop_Click() {
  Trapped(Place_Of("Cmd_stop_Click"), [&] {
    if (!m_Marathon_File_Found) return;
    // All selected rows are stopped before the single save, and the grid is then refilled from the
    // plan.
    for (int16_t i = 1; i <= Rows && Text_heat_[i - 1]; ++i) {
      if (Row_Selected(i)) Stop_Heat(i);
    }
    Save_Marathon_File();
    Load_Form_Data();
  });
}

void Form_Zevarine_marathon::Color_Start_Time(int row) {
  QLineEdit* box = Text_start_[row - 1];
  if (!box) return;
  // The colour tells the user whether Read_Start_Time accepts the text: blue when it yields a
  // time, red when it does not. The text itself is not altered.
  const bool reads = Read_Start_Time(box->text().toStdString()).has_value();
  Set_Text_Colour(box, reads ? Blue : Red);
  box->update();
}

void Form_Zevarine_marathon::Validate_Start_Times() {
  for (int row = 1; row <= Rows && Text_start_[row - 1]; ++row) Color_Start_Time(row);
}

void Form_Zevarine_marathon::Set_Clipboard(const std::string& mytext) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(Q(mytext));
}

int16_t Form_Zevarine_marathon::Find_Heat_from_Competitor(const std::string& competitor) const {
  return m_Marathon_DOM.Find_Heat_from_Competitor(competitor);
}

// ---- The plan file.

void Form_Zevarine_marathon::Create_Marathon_File() {
  Trapped("Create_Marathon_file of Form Form_Zevarine_marathon", [&] {
    m_Marathon_DOM.Clear();
    Create_Zevarine_Marathon_File();
    // Has to be set before the save below, because Save_Marathon_File refuses to write while the
    // flag is false.
    m_Marathon_File_Found = true;
    m_Marathon_DOM.Event_name(Text_racename_->text().toStdString());
    Save_Marathon_File();
    // Reads the new file back, so the grid shows what is on the disk and not merely what was meant
    // to be written.
    Load_Marathon_file();
    Load_Form_Data();
    Deselect_all_Heats();
  });
}

void Form_Zevarine_marathon::Create_Zevarine_Marathon_File() {
  Trapped(Place_Of("Create_Zevarine_Marathon_File"),
          [&] { m_Marathon_DOM.Create_Zevarine_Marathon_File(Now_General_Date_Time_Text()); });
}

void Form_Zevarine_marathon::Save_Marathon_File() {
  Trapped(Place_Of("Save_Marathon_File"), [&] {
    // A missing plan is reported, whereas an empty one is passed over silently just below. The two
    // refusals and a failed write each end in a message, not in an error for the caller.
    if (!m_Marathon_File_Found) {
      MsgBox("No Marathon file! (smf)");
      return;
    }
    if (m_Marathon_DOM.Empty()) return;
    const int err = m_Marathon_DOM.Save(g_Marathon_XML_File);
    if (err == Heat_Plan::Not_Writable) {
      MsgBox(g_Marathon_XML_File + " cannot be written back without loss, it is kept as it is");
    } else if (err != 0) {
      MsgBox(Write_Failure_Text(g_Marathon_XML_File, err));
    }
  });
}

void Form_Zevarine_marathon::item_dump_xml_Click() {
  const std::string target = (std::filesystem::path(Program_Folder()) / "marathon.xml").string();
  const int err = m_Marathon_DOM.Save(target);
  // Save_Marathon_File leaves early on an empty plan, but here Save is called directly, so its
  // Not_Loaded answer needs a message of its own.
  if (err == Heat_Plan::Not_Loaded) {
    MsgBox("No marathon plan is loaded!\r\n" + target + " was not written.");
  } else if (err == Heat_Plan::Not_Writable) {
    MsgBox("The marathon plan cannot be written without loss!\r\n" + target + " was not written.");
  } else if (err != 0) {
    MsgBox(Write_Failure_Text(target, err));
  }
}

void Form_Zevarine_marathon::Load_Marathon_file() {
  Trapped(Place_Of("Load_Marathon_file"), [&] { m_Marathon_DOM.Load(g_Marathon_XML_File); });
}

void Form_Zevarine_marathon::Load_Form_Data() {
  if (!m_Marathon_File_Found || m_Marathon_DOM.Empty()) return;
  for (int r = 1; r <= Rows && Text_heat_[r - 1]; ++r) {
    // Each setText that really changes a box fires its change handler, which for name and id
    // writes the same value back to the plan. The flag and the plan must therefore both be valid
    // before filling starts, as the test above ensures.
    Text_heat_name_[r - 1]->setText(Q(m_Marathon_DOM.Value(r, "heat_name")));
    Text_heat_[r - 1]->setText(Q(m_Marathon_DOM.Value(r, "heat_num")));
    Text_start_[r - 1]->setText(Q(m_Marathon_DOM.Value(r, "heat_start")));
    Color_Start_Time(r);
    Text_competitor_[r - 1]->setText(Q(m_Marathon_DOM.Value(r, "heat_highcompetitor")));
    Color_Start_Time(r);
  }
  // Filled last, because a changed name makes Text_racename_Change save the whole plan.
  Text_racename_->setText(Q(m_Marathon_DOM.Event_name()));
}

// ---- Closing.

void Form_Zevarine_marathon::closeEvent(QCloseEvent* event) {
  // The last row's box shows that the grid was built, so a window opened for marathon use still
  // stores its position and plan if both global flags have been cleared since.
  if (g_Marathon_Mode || g_Marathon_File || Text_heat_[Rows - 1]) {
    // Pixels are turned into twips, the unit in which the window's layout is given.
    Store_Form_Pos(Form_Name, x() * Twips_Per_Pixel, y() * Twips_Per_Pixel, 0, 0);
    Save_Marathon_File();
  }
  event->accept();
}

}  // namespace zv
