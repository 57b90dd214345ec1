/*
 * Builds the results window in code, fills it when it loads and turns clicks in it into viewer,
 * printing, export and clearing commands. The constructor creates controls and menus first, then
 * registers the window, then runs Form_Load, which adds the remaining rows and brings the printer,
 * heat and export fields up to date. The labels in rows_ hold the shown cells, with row 0 standing
 * for place 1, while results, recording and print target live in globals. Mouse events on the rank
 * cells and the export folder box arrive through eventFilter.
 */
#include "results/frm_results.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/settings.h"
#include "core/trace.h"
#include "core/ui/form_pos.h"
#include "core/ui/picture_box.h"
#include "core/ui/screen_fit.h"
#include "core/ui/shutdown.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "recording/video_file.h"
#include "results/print_state.h"
#include "results/result_export.h"
#include "viewer/recording_open.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

const QColor Blue(0, 0, 255);
const QColor Dark_Red(192, 0, 0);

int Pixels(double twips) { return Twips_To_Pixels(twips); }

// Takes twips relative to the control's parent and converts each of the four values by itself.
// Positions and sizes passed here must be in twips; a pixel value would be converted a second
// time.
void Place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The size goes through setPointSizeF because the header and row fonts use 10.8 points, which an
// integer size would cut to 10.
QFont Font(const char* family, double points, bool bold = false, bool underline = false) {
  QFont font{QString::fromLatin1(family)};
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

QLabel* Make_Label(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

QGroupBox* Make_Frame(QWidget* parent, const char* name, const QString& caption) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// Changes the text colour in a copy of the label's own palette, so its other colours stay.
// Create_Result_Objects copies that palette from row 0 to the rows below, so a column's colour is
// chosen in one place.
void Set_Colour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// The "FRAME" cursor over a place that can be shown: a small piece of film strip, black with
// white perforation dots along both sides and light grey pictures, its top-left corner two
// pixels right of and below the hot spot.
const QCursor& Frame_Cursor() {
  // Drawn on the first call and then kept. Qt needs its application object before a QPixmap is
  // made, so this cannot be a plain global built at program start.
  static const QCursor cursor = [] {
    QPixmap pixmap(15, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(2, 2, 13, 8, Qt::black);
    painter.fillRect(4, 4, 4, 4, QColor(192, 192, 192));
    painter.fillRect(9, 4, 4, 4, QColor(192, 192, 192));
    painter.setPen(Qt::white);
    // The strip covers columns 2 to 14 and rows 2 to 9, so the dots fall at x = 3, 5, 7, 9, 11 and
    // 13 on its top and bottom edges.
    for (int x = 3; x < 15; x += 2) {
      painter.drawPoint(x, 2);
      painter.drawPoint(x, 9);
    }
    // The painter has to let go of the pixmap before the cursor is made from it; left alone it
    // would stay active until after the return value is built.
    painter.end();
    return QCursor(pixmap, 0, 0);
  }();
  return cursor;
}

// These arrays share one index, the column number that rows_ and Row_Label use as well, so a new
// column order has to change them all together. The row is added to the name: the lane label of
// row 2 is Lbl_result_lane_2.
constexpr const char* Column_Names[] = {"Lbl_result_rank", "Lbl_result_lane", "Lbl_result_time",
                                        "Lbl_result_delta_time"};
// Row 0's left and width of each column, and its design caption.
constexpr int Column_Left[] = {40, 480, 1080, 2520};
// Left plus width ends before the next column starts: 40 + 375 = 415 before 480, 975 before 1080
// and 2415 before 2520. Wider cells would run into their neighbours.
constexpr int Column_Width[] = {375, 495, 1335, 1170};
constexpr const char* Column_Caption[] = {"Label1", "Label2", "Label3", "+1.00.00"};

}  // namespace

Frm_results::Frm_results() : QMainWindow(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  // Closing destroys the object, so nothing kept only in its labels or members survives; the next
  // load builds a new window.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Zevarine  Results, Heat"));
  Build_Controls();
  Build_Menus();
  Window_Loaded(this);
  // Runs last because it writes to the labels, buttons and debug menu that the two Build calls
  // create.
  Trapped("Form_Load of Form Frm_results", [&] { Form_Load(); });
}

Frm_results::~Frm_results() { Window_Unloaded(this); }

// Gives the controls a parent, so Qt deletes them along with the window. Positions count from that
// parent: Cmd_export_ at 240 lies 240 twips inside Frm_export_, which itself starts at 2400.
void Frm_results::Build_Controls() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Frm_results_client"));
  // With tracking on, Qt sends move events while no button is held. The cursor changes in
  // Lbl_result_rank_MouseMove and mouseMoveEvent depend on it.
  client_->setMouseTracking(true);
  // A screen lower than the window scrolls the client area instead of hiding its lower frames.
  Set_Scrolled_Client(*this, client_);
  setMouseTracking(true);
  setFont(Font("MS Sans Serif", 8));

  lbl_event_name_ = Make_Label(client_, "lbl_event_name", {});
  lbl_event_name_->setFont(Font("Microsoft Sans Serif", 12, true));
  Place(lbl_event_name_, 40, 120, 4215, 375);
  Place(Make_Label(client_, "LBL_XID", QStringLiteral("Heat ID:")), 40, 720, 1335, 255);
  Lbl_heat_ = Make_Label(client_, "Lbl_heat", {});
  Lbl_heat_->setFont(Font("Microsoft Sans Serif", 24));
  Set_Colour(Lbl_heat_, Blue);
  Place(Lbl_heat_, 40, 1080, 2055, 520);

  Frm_printer_ = Make_Frame(client_, "Frm_printer", QStringLiteral("Printer"));
  Place(Frm_printer_, 2280, 360, 1935, 1575);
  Opt_printer_[0] = new QRadioButton(QStringLiteral("Preview"), Frm_printer_);
  Opt_printer_[0]->setObjectName(QStringLiteral("Opt_printer_0"));
  Place(Opt_printer_[0], 120, 360, 1600, 300);
  Opt_printer_[0]->setChecked(true);
  Opt_printer_[1] = new QRadioButton(QStringLiteral("Printer"), Frm_printer_);
  Opt_printer_[1]->setObjectName(QStringLiteral("Opt_printer_1"));
  Place(Opt_printer_[1], 120, 720, 1750, 750);
  for (int i = 0; i < 2; ++i) {
    // Setting a button with setChecked does not emit clicked, so this handler stays silent during
    // set-up. Form_Load therefore works out the print target itself.
    connect(Opt_printer_[i], &QRadioButton::clicked, this, [this, i] { Opt_printer_Click(i); });
  }

  QLabel* header = Make_Label(client_, "lbl_result_header",
                              QStringLiteral("      Lane           Time        Delta"));
  header->setFont(Font("MS Sans Serif", 10.8, true, true));
  Place(header, 40, 2040, 3855, 375);

  // Row 0, as designed; Create_Result_Objects adds the others below it.
  for (int c = 0; c < 4; ++c) {
    QLabel* label = Make_Label(client_, "", QString::fromLatin1(Column_Caption[c]));
    label->setObjectName(QString::fromLatin1(Column_Names[c]) + QStringLiteral("_0"));
    label->setFont(Font("MS Sans Serif", 10.8, true));
    if (c == 1 || c == 2) Set_Colour(label, Blue);
    if (c == 3) Set_Colour(label, Dark_Red);
    Place(label, Column_Left[c], Row_Top, Column_Width[c], Row_Pitch);
    rows_[c][0] = label;
  }
  rows_[0][0]->setMouseTracking(true);
  rows_[0][0]->installEventFilter(this);

  Frm_time_select_ = Make_Frame(client_, "Frm_time_select", QStringLiteral("Start correction"));
  Place(Frm_time_select_, 40, Frames_Top, 2295, 3135);
  Build_Correction_Frame();

  Frm_export_ = Make_Frame(client_, "Frm_export", QStringLiteral("Results export"));
  Place(Frm_export_, 2400, Frames_Top, 1935, 5295);
  // Qt radio buttons exclude one another within one parent, so the format pair gets its own frame
  // and a choice here leaves the printer pair alone.
  auto* format_frame =
      Make_Frame(Frm_export_, "Frm_export_format", QStringLiteral("Export format"));
  Place(format_frame, 120, 240, 1695, 1095);
  // Starts at 1 because the number is handed to Opt_exp_format_Click and indexes Opt_exp_format_:
  // 1 is CSV and 2 is XML.
  for (int k = 1; k <= 2; ++k) {
    auto* option =
        new QRadioButton(k == 1 ? QStringLiteral("CSV") : QStringLiteral("XML"), format_frame);
    option->setObjectName(QStringLiteral("Opt_exp_format_%1").arg(k));
    Place(option, 240, k == 1 ? 240 : 600, 1095, 300);
    connect(option, &QRadioButton::clicked, this, [this, k] { Opt_exp_format_Click(k); });
    Opt_exp_format_[k] = option;
  }
  Opt_exp_format_[1]->setChecked(true);
  auto* folder_frame =
      Make_Frame(Frm_export_, "Frm_export_folder", QStringLiteral("Export target"));
  Place(folder_frame, 120, 1440, 1695, 2415);
  Place(Make_Label(folder_frame, "Label_folder", QStringLiteral("Folder")), 120, 240, 615, 255);
  Pict_export_folder_ = new Picture_Box(folder_frame);
  Pict_export_folder_->setObjectName(QStringLiteral("Pict_export_folder"));
  Place(Pict_export_folder_, 60, 480, 1560, 855);
  // Clicks on the box are picked up in eventFilter, so without this line Pict_export_folder_Click
  // would not be reached from there.
  Pict_export_folder_->installEventFilter(this);
  Place(Make_Label(folder_frame, "Label_share", QStringLiteral("Share name")), 120, 1440, 1095,
        225);
  Pict_remote_ = new Picture_Box(folder_frame);
  Pict_remote_->setObjectName(QStringLiteral("Pict_remote"));
  Place(Pict_remote_, 60, 1680, 1560, 495);
  Cmd_export_ = new QPushButton(QStringLiteral("Export"), Frm_export_);
  Cmd_export_->setObjectName(QStringLiteral("Cmd_export"));
  Place(Cmd_export_, 240, 3960, 1455, 375);
  connect(Cmd_export_, &QPushButton::clicked, this, [this] { Cmd_export_Click(); });
  Place(Make_Label(Frm_export_, "Label_test", {}), 120, 4560, 1455, 375);

  // The export message lies over the rows while it is shown; the load places it.
  Frm_export_mess_ = Make_Frame(client_, "Frm_export_mess", {});
  Frm_export_mess_->setVisible(false);
  Text_export_mess_ = new QPlainTextEdit(Frm_export_mess_);
  Text_export_mess_->setObjectName(QStringLiteral("Text_export_mess"));
  Text_export_mess_->setReadOnly(true);
  Cmd_result_export_OK_ = new QPushButton(QStringLiteral("OK"), Frm_export_mess_);
  Cmd_result_export_OK_->setObjectName(QStringLiteral("Cmd_result_export_OK"));
  connect(Cmd_result_export_OK_, &QPushButton::clicked, this,
          [this] { Cmd_result_export_OK_Click(); });

  // Hidden helpers: the capture time the viewer writes, the preview page, the scratch picture
  // the heat id's font is fitted with, and a text box nothing uses.
  auto* create_time =
      Make_Frame(client_, "Frm_create_time", QStringLiteral("Video file created at:"));
  Place(create_time, 3720, 5520, 4695, 855);
  create_time->setVisible(false);
  Lbl_capture_time_ = Make_Label(create_time, "Lbl_capture_time", {});
  Set_Colour(Lbl_capture_time_, Blue);
  Place(Lbl_capture_time_, 120, 360, 4335, 375);
  Picture_preview_ = new Picture_Box(client_);
  Picture_preview_->setObjectName(QStringLiteral("Picture_preview"));
  Picture_preview_->setVisible(false);
  // The size given here does not decide the heat id's font: Set_heat resizes this box to the heat
  // label's inside before measuring.
  Pict_temp_ = new Picture_Box(client_);
  Pict_temp_->setObjectName(QStringLiteral("Pict_temp"));
  Place(Pict_temp_, 6360, 4560, 975, 615);
  Pict_temp_->setVisible(false);
  auto* text_temp = new QLineEdit(QStringLiteral("Text1"), client_);
  text_temp->setObjectName(QStringLiteral("Text_temp"));
  Place(text_temp, 6480, 4320, 1095, 345);
  text_temp->setVisible(false);

  client_->setFixedSize(Pixels(Window_Width), Pixels(Window_Height));
}

void Frm_results::Build_Menus() {
  auto add_item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    return Named_Action(menu, QString::fromLatin1(name), caption, this, std::move(handler));
  };
  // Makes a handler that looks at g_Viewer_window when the item is clicked, not when the menu is
  // built. The viewer may come and go meanwhile; without one the item does nothing.
  auto printing = [](void (Viewer_window::*command)()) {
    return [command] {
      if (g_Viewer_window) (g_Viewer_window->*command)();
    };
  };
  QMenu* form = Named_Menu(menuBar(), QStringLiteral("menu_form"), QStringLiteral("Form"));
  add_item(form, "item_print_results", QStringLiteral("Print results"),
           printing(&Viewer_window::Handle_Print_results));
  add_item(form, "item_print", QStringLiteral("Print single picture"),
           printing(&Viewer_window::Handle_Print_Single));
  add_item(form, "item_print_series", QStringLiteral("Print picture series"),
           printing(&Viewer_window::Handle_Print_Series));
  add_item(form, "item_export_results", QStringLiteral("Export Results"), [] {})->setVisible(false);
  add_item(form, "item_hide", QStringLiteral("Hide"), [this] {
    Unload_Window(this);
  })->setVisible(false);
  add_item(form, "item_clear_all_results", QStringLiteral("Clear all results"),
           [this] { item_clear_all_results_Click(); });
  add_item(form, "item_exit", QStringLiteral("Exit"), [] {
    Zevarine_exit_After_Click();
  })->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));

  menu_debug_ = Named_Menu(menuBar(), QStringLiteral("menu_debug"), QStringLiteral("Debug"));
  add_item(menu_debug_, "item_do_preview", QStringLiteral("Preview"), [] {});
  add_item(menu_debug_, "item_printer_test", QStringLiteral("Printer test"),
           [this] { item_printer_test_Click(); });
  add_item(menu_debug_, "item_maped_drive", QStringLiteral("Get mapped drive"), [] {});
  add_item(menu_debug_, "item_test_position", QStringLiteral("Test position"),
           [this] { item_test_position_Click(); });
  add_item(menu_debug_, "item_load_results", QStringLiteral("Load results"),
           [] { Complete_Result_Array(); });
}

void Frm_results::Form_Load() {
  Trace("*Frm_results, Form_Load, begin");
  // While the program is ending the load stops here, with row 0 as the only row built. Row_Label
  // and Clear_Results test the label pointers, so they cope with a window in that state.
  if (g_Ending) {
    Trace("*Frm_results, Form_Load, ending = true");
    return;
  }
  Check_Printer();
  setWindowTitle(QStringLiteral("Zevarine Results"));
  QWidget* main_window = Loaded_Window("Frm_kanot_2");
  for (int i = 0; i < 100 && !main_window; ++i) main_window = Loaded_Window("Frm_kanot_2");
  // Opens just right of the main window, or at the left screen edge when that window is not
  // loaded.
  move(main_window ? static_cast<int>(Right_Edge(*main_window)) : 0, 0);
  Fit_To_Screen(*this);
  // The rows have to exist before a cell is written, since Row_Label raises an error for a row
  // without a label. Clearing then removes row 0's design captions before the results go in.
  Create_Result_Objects();
  Clear_Results();
  Fill_Results();
  // Loaded again (after its close box, or by docking) while a recording is open, the window
  // shows that recording's start, correction and event name as its opening did: boxes of a new
  // window's 00 00 00 00 would be a start at midnight.
  orig_Start_Local_Time_ = 0;
  if (g_Video_File && g_Video_File->File_open()) {
    orig_Start_Local_Time_ = Heat_Local_Start(*g_Video_File);
  }
  Display_Original_Start_Time();
  Display_Compensate_Mill();
  Show_Event_Name();
  g_Print_Preview = Opt_printer_[0]->isChecked();
  Handle_Preview();
  // The menu bar entry belongs to the menu's action; hiding the QMenu itself would only affect its
  // popup. The Ctrl key is read once, during the load, so pressing it later does not bring the
  // menu up.
  menu_debug_->menuAction()->setVisible(!g_Compiled || Ctrl_Down());
  Load_Export_format();
  Load_Export_Folder();
  // With a printer the second button carries the default printer's name, or no text when there is
  // no print service. Without one it is disabled and preview is chosen, so the operator cannot
  // pick a missing printer.
  if (g_Printer_Count != 0) {
    Print_Service* service = Current_Print_Service();
    Opt_printer_[1]->setText(service ? Q(service->Default_Printer_Name()) : QString());
  } else {
    Opt_printer_[1]->setText(QStringLiteral("No printer"));
    Opt_printer_[1]->setEnabled(false);
    Opt_printer_[0]->setChecked(true);
  }
  Opt_printer_[1]->setToolTip(Opt_printer_[1]->text());
  Picture_preview_->resize(Pixels(g_Page_Width), Pixels(g_Page_Height));
  const int frame_width = Window_Width - 200;
  Place(Frm_export_mess_, 50, 3480, frame_width, 3015);
  // Centres the button: for a frame_width of 4000 the left edge is 2000 - 607 = 1393, as 1215 / 2
  // drops its half, which leaves 1392 on the right.
  Place(Cmd_result_export_OK_, frame_width / 2 - 1215 / 2, 2400, 1215, 375);
  Place(Text_export_mess_, 100, 240, frame_width - 200, 2040);
  Trace("*Frm_results, Form_Load, end");
}

// An open recording's own event name goes before the program-wide one. The tool tip repeats it
// because a long name can be wider than the label.
void Frm_results::Show_Event_Name() {
  const bool open = g_Video_File && g_Video_File->File_open();
  const QString name = Q(open ? g_Video_File->Event_name() : g_Event_Name);
  lbl_event_name_->setText(name);
  lbl_event_name_->setToolTip(name);
}

// Copies font, palette, width and height from row 0, so changing the first row's look in
// Build_Controls changes the whole column. Labels that already exist are skipped, so a second call
// adds no duplicates.
void Frm_results::Create_Result_Objects() {
  for (int i = 1; i < Row_Count; ++i) {
    for (int c : {1, 0, 2, 3}) {
      if (rows_[c][i]) continue;
      QLabel* first = rows_[c][0];
      QLabel* label = Make_Label(client_, "", {});
      label->setObjectName(QString::fromLatin1(Column_Names[c]) + QStringLiteral("_%1").arg(i));
      label->setFont(first->font());
      label->setPalette(first->palette());
      // QRect's bottom is the last pixel row inside the label, hence the + 1. A label at y = 100
      // with height 20 has bottom 119 and the next starts at 120, without gap or overlap. Row i -
      // 1 must be in place first, so rows are built from the top down.
      label->setGeometry(first->x(), rows_[c][i - 1]->geometry().bottom() + 1, first->width(),
                         first->height());
      label->setVisible(true);
      rows_[c][i] = label;
    }
    rows_[0][i]->setMouseTracking(true);
    rows_[0][i]->installEventFilter(this);
  }
}

// The one gate to a cell for Set_cell and Cell. Rows run from 0 to Row_Count - 1 and columns from
// 0 to 3; anything else, or a row not built yet, raises the subscript error instead of touching a
// null label.
QLabel* Frm_results::Row_Label(int row, Column column) const {
  const int c = static_cast<int>(column);
  if (row < 0 || row >= Row_Count || c < 0 || c > 3 || !rows_[c][row]) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  return rows_[c][row];
}

void Frm_results::Set_cell(int row, Column column, const std::string& text) {
  Row_Label(row, column)->setText(Q(text));
}

std::string Frm_results::Cell(int row, Column column) const {
  return Row_Label(row, column)->text().toStdString();
}

// Shows the heat id in the largest font that passes both measurements and repeats it as a tool
// tip. An empty id clears the label.
void Frm_results::Set_heat(const std::string& heat_id) {
  // Measured in a box of the label's own size, and then in the label's own font (which the
  // system may draw in another face than the measuring one): a size fitted to a wider or taller
  // box, or to a smaller face, would have the heat id's tops and bottoms cut off.
  const QRect room = Lbl_heat_->contentsRect();
  Pict_temp_->resize(room.size());
  QFont font = Lbl_heat_->font();
  int size = Max_Font(*Pict_temp_, heat_id);
  const QString text = Q(heat_id);
  // Max_Font gives the starting size and this loop can only lower it. From 24 it tries 24, 22 and
  // so on down to 10, and stops at the first size that fits both ways.
  for (; size > 8; size -= 2) {
    font.setPointSize(size);
    const QFontMetrics metrics(font, Lbl_heat_);
    if (metrics.height() <= room.height() && metrics.horizontalAdvance(text) < room.width()) break;
  }
  // The loop can end below the smallest size: from 9 the next step is 7, which is raised to 8
  // here. Size 8 is used without measuring, so a very long id may still be cut off and is readable
  // in the tool tip.
  font.setPointSize(std::max(size, 8));
  Lbl_heat_->setFont(font);
  Lbl_heat_->setText(text);
  Lbl_heat_->setToolTip(text);
  // The heat emptied while no recording is open: the recording an export message names is
  // closed, or another is being opened.
  if (heat_id.empty() && !(g_Video_File && g_Video_File->File_open())) {
    Frm_export_mess_->setVisible(false);
  }
}

// The label itself is the store for the heat id, so after Clear_Heat_Data this gives an empty
// string.
std::string Frm_results::Heat() const { return Lbl_heat_->text().toStdString(); }

void Frm_results::Set_capture_time(const std::string& text) { Lbl_capture_time_->setText(Q(text)); }

std::string Frm_results::Capture_time() const { return Lbl_capture_time_->text().toStdString(); }

// Empties the shown texts only; the results array and the recording keep their data, so
// Fill_Results can be run afterwards. The heat id stays too.
void Frm_results::Clear_Results() {
  Trapped("Clear_Results of Form Frm_results", [&] {
    for (auto& column : rows_) {
      for (QLabel* label : column) {
        if (label) label->clear();
      }
    }
    Lbl_capture_time_->clear();
  });
}

// Resets what belongs to the heat outside the result rows, which Clear_Results empties. Each value
// is set to 0 before its Display call, so the boxes are not redrawn with the closed heat's times.
void Frm_results::Clear_Heat_Data() {
  Trapped("Clear_Heat_Data of Form Frm_results", [&] {
    Lbl_heat_->clear();
    // The export message names a file of the heat being cleared.
    Frm_export_mess_->setVisible(false);
    // A hold begun on the recording being closed writes nothing anywhere.
    End_Hold();
    g_Heat_Start_Correction = 0;
    Display_Compensate_Mill();
    // A start of 0, shown as such: no recording's missing start stays behind.
    orig_Start_Local_Time_ = 0;
    Corrected_Start_Local_Time_ = 0;
    Display_Original_Start_Time();
    Display_Corrected_Start_Time();
  });
}

// Pairs labels with units by position: hours, minutes, seconds, then "t". A shorter list stops
// early, and labels after the fourth are left as they are.
void Frm_results::Display_Time_Components(const std::vector<QLabel*>& lbl_array,
                                          int32_t mill_time) {
  const char* units[] = {"h", "m", "s", "t"};
  for (size_t i = 0; i < lbl_array.size() && i < 4; ++i) {
    lbl_array[i]->setText(QString::number(Display_mill_hms(units[i], mill_time)));
  }
}

// Adds spaces in front until the length is reached, so "7" with length 3 becomes two spaces and 7.
// Text already that long, or a length of 0 or less, comes back unchanged. Length counts bytes, not
// characters.
std::string Frm_results::Pad_left(const std::string& in_string, int16_t length) {
  std::string out = in_string;
  while (static_cast<int>(out.size()) < length) out.insert(out.begin(), ' ');
  return out;
}

// ---- A place clicked: its finish field in the main window.

void Frm_results::GoTo_Field(int16_t row) {
  if (!g_Viewer_window) return;
  // Rows count from 0 and places from 1, so the top row asks for place 1. Slider_play_Scroll is
  // then called directly, after the slider has its new value.
  g_Viewer_window->Set_slider_value(Go_to_Goal_field(row + 1));
  Slider_play_Scroll();
}

namespace {

// A place the window can show: a recording is open and the place has a real time.
bool Place_Has_Time(int row) {
  if (!g_Video_File || !g_Video_File->File_open()) return false;
  // Place numbers index the array directly, so row 0 reads element 1. With 10 elements row 8 reads
  // element 9, while row 9 is refused; rows beyond the current results are thus harmless to click.
  if (row < 0 || row + 1 >= static_cast<int>(Lane_Active_Heat_Array.size())) return false;
  return Lane_Active_Heat_Array[row + 1].Time < Time_DSQ;
}

}  // namespace

// A row without a real time is ignored before anything moves. Otherwise the viewer goes to the
// finish field first and then gets the place as text, "1" for row 0.
void Frm_results::Lbl_result_rank_MouseDown(int row) {
  Trapped("Lbl_result_rank_MouseDown of Form Frm_results", [&] {
    if (!Place_Has_Time(row)) return;
    GoTo_Field(static_cast<int16_t>(row));
    Set_Focus();
    if (g_Viewer_window) g_Viewer_window->Print_Place_string(std::to_string(row + 1));
    SliderPlay_Focus();
  });
}

void Frm_results::Lbl_result_rank_MouseMove(int row) {
  Trapped("Lbl_result_rank_MouseMove of Form Frm_results", [&] {
    // With no recording open the cursor stays as it is; only an open recording makes the choice
    // between the film cursor and the normal one.
    if (!g_Video_File || !g_Video_File->File_open()) return;
    QLabel* cell = Row_Label(row, Column::Rank);
    if (Place_Has_Time(row)) {
      cell->setCursor(Frame_Cursor());
    } else {
      // A widget without a cursor of its own shows its parent's, so the window's cursor is dropped
      // along with the cell's.
      cell->unsetCursor();
      unsetCursor();
    }
  });
}

// Removes the window's cursor only. The film cursor is set on the rank cell itself, so it survives
// moves that reach the window from there.
void Frm_results::mouseMoveEvent(QMouseEvent* event) {
  unsetCursor();
  QMainWindow::mouseMoveEvent(event);
}

bool Frm_results::eventFilter(QObject* watched, QEvent* event) {
  // The start correction controls get the first look. An event they use up returns true here and
  // goes no further.
  if (Correction_Event(watched, event)) return true;
  const auto type = event->type();
  if (watched == Pict_export_folder_ && type == QEvent::MouseButtonPress) {
    Pict_export_folder_Click();
    return true;
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove) {
    // Finds the row by comparing label pointers, as the event carries no row number. The button is
    // not checked, so a right click counts like a left one.
    for (int row = 0; row < Row_Count; ++row) {
      if (watched != rows_[0][row]) continue;
      if (type == QEvent::MouseButtonPress) {
        Lbl_result_rank_MouseDown(row);
      } else {
        Lbl_result_rank_MouseMove(row);
      }
      // A press is used up here, but a move returns false and still reaches the label for its
      // normal handling.
      return type == QEvent::MouseButtonPress;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- Commands.

void Frm_results::item_clear_all_results_Click() {
  Trapped("item_clear_all_results_Click of Form Frm_results", [&] {
    if (!g_Video_File || !g_Video_File->File_open()) {
      QApplication::beep();
      return;
    }
    // A file whose write bits are clear is read-only too, however it was opened; the open file
    // is asked, wherever another program has moved it.
    if (Recording_Read_Only(*g_Video_File)) {
      MsgBox("Can\u00B4t alter this file, it is Read only!");
      return;
    }
    if (Recording_Gone_Said(*g_Video_File)) return;
    // The second button, Cancel, is the default, so pressing Enter without reading keeps the
    // results.
    if (MsgBox("This will clear all stored results for this heat, are you sure?",
               vbOKCancel + vbDefaultButton2, "Clear results") == vbOK) {
      Clear_All_Results();
    }
    // Reached after Cancel as well as after clearing, so the picture is redrawn either way.
    Draw_Graphics(true, false);
  });
}

// Both buttons come here. They exclude one another, so the state of button 0 alone tells the mode
// and the index is not needed.
void Frm_results::Opt_printer_Click(int index) {
  Trapped("Opt_printer_Click of Form Frm_results", [&] {
    (void)index;
    g_Print_Preview = Opt_printer_[0]->isChecked();
    Handle_Preview();
  });
}

// Turns the preview flag into the print target. If the printer is chosen while g_Printer_Count is
// 0, the target keeps its former value.
void Frm_results::Handle_Preview() {
  if (g_Print_Preview) {
    g_Print_Target = Print_Target::Preview;
  } else {
    g_Print_Preview = false;
    if (g_Printer_Count > 0) g_Print_Target = Print_Target::Printer;
  }
}

// The position is stored while the window still exists; once the close is accepted,
// WA_DeleteOnClose lets Qt destroy it. Pixels are turned back into twips for storing.
void Frm_results::closeEvent(QCloseEvent* event) {
  Store_Form_Pos(Form_Name, x() * Twips_Per_Pixel, y() * Twips_Per_Pixel, 0, 0);
  Trace("*Frm_results,Form_QueryUnload, end ");
  event->accept();
}

}  // namespace zv
