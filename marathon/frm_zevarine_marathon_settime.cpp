/*
 * Works out a competitor's elapsed time from the recording field on screen and collects the
 * entries in a temporary XML file until the race is closed. Field times come in through
 * Marathon_Field_Time and the heat through Set_Heat; both lead to Update_Elapsed_Time, whose label
 * text is what gets stored. Command_XML_Click adds a new entry, completes one that has no
 * recording, or keeps the values in the m_Pending_ fields and opens the duplicate dialog. That
 * dialog calls See_Previous, See_Current and Override_Result while the click is still running.
 */
#include "marathon/frm_zevarine_marathon_settime.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/ui/form_pos.h"
#include "core/ui/window_hooks.h"
#include "core/ui/window_registry.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/frm_dualentry.h"
#include "marathon/front_office.h"
#include "marathon/marathon_ui.h"
#include "marathon/start_time.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/video_file.h"
#include "viewer/recording_open.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {

using namespace marathon_ui;

namespace {

constexpr const char* Form_Name = "Frm_Zevarine_Marathon_settime";

// Only spaces at the front go: "  1:02" becomes "1:02", trailing blanks stay, and a text of spaces
// alone becomes empty.
std::string Without_Leading_Blanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // For a blank text first is npos, and substr with that start would throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Text(const QLabel* label) { return label->text().toStdString(); }

// Twelve digits with the two-digit year first and the seconds last, so 9:05:02 ends the stamp as
// 090502. Two calls within one second give the same text, so names built from it can collide.
std::string Stamp(const Local_Date_Time& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", now.year % 100, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

// The main window's time display hands each field's capture time of day to the set-time window;
// a field that gives none (damaged, never written, past the end) leaves no time of another
// field on show.
void Marathon_Field_Time(std::optional<int32_t> local_mill, const std::string& text) {
  auto* settime = dynamic_cast<Frm_Zevarine_Marathon_settime*>(Loaded_Window(Form_Name));
  if (!settime) return;
  if (!local_mill) {
    settime->Clear_Field_Time();
    return;
  }
  // The text and the milliseconds must both be in place before Update_Elapsed_Time, which reads
  // the two of them.
  settime->Set_Heat_Time_Text(text);
  settime->Set_Heattime_Local_mill(*local_mill);
  settime->Update_Elapsed_Time();
}

Form_Zevarine_marathon* Registration() {
  return dynamic_cast<Form_Zevarine_marathon*>(Loaded_Window("Form_Zevarine_marathon"));
}

}  // namespace

Frm_Zevarine_Marathon_settime::Frm_Zevarine_Marathon_settime() : QMainWindow(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  setWindowTitle(QStringLiteral("Zevarine Marathon Set Time"));
  Build_Controls();
  Window_Loaded(this);
  // The hook is a plain function that carries no window pointer, so it looks this window up in the
  // registry at each call.
  g_Marathon_Field_Time = &Marathon_Field_Time;
  Trapped("Form_Load of Form Frm_Zevarine_Marathon_settime", [&] { Form_Load(); });
}

Frm_Zevarine_Marathon_settime::~Frm_Zevarine_Marathon_settime() {
  // Only this window's own hook is taken out; a different one installed in the meantime stays.
  if (g_Marathon_Field_Time == &Marathon_Field_Time) g_Marathon_Field_Time = nullptr;
  Window_Unloaded(this);
}

void Frm_Zevarine_Marathon_settime::Build_Controls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Frm_Zevarine_Marathon_settime_client"));
  setCentralWidget(client);
  setFont(Font("MS Sans Serif", 8));
  auto* grid = new QGridLayout(client);

  // The inner widget is created as a child of client and moves into the frame when the frame's
  // layout takes it.
  auto framed = [&](const char* frame_name, const QString& caption, QWidget* inside) {
    QGroupBox* frame = Make_Frame(client, frame_name, caption);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(inside);
    return frame;
  };
  auto label = [&](const char* name, double points) {
    QLabel* made = Make_Label(client, QString::fromLatin1(name), QStringLiteral("Label"));
    made->setFont(Font("Microsoft Sans Serif", points, true));
    // A point is 20 twips, so 30 per point reserves one and a half times the font size: 360 twips,
    // or 18 points, for a 12-point label. A cleared label keeps that height.
    made->setMinimumHeight(Twips_To_Pixels(points * 30));
    return made;
  };

  Label_num_competitors_ = Make_Label(client, QStringLiteral("Label_num_competitors"), {});
  Text_kanoe_num_ = Make_Text(client, QStringLiteral("Text_kanoe_num"));
  Text_kanoe_num_->setFont(Font("Microsoft Sans Serif", 18, true));
  Command_XML_ = new QPushButton(QStringLiteral("Set time"), client);
  Command_XML_->setObjectName(QStringLiteral("Command_XML"));
  Command_find_heat_ = new QPushButton(QStringLiteral("Find Heat"), client);
  Command_find_heat_->setObjectName(QStringLiteral("Command_find_heat"));
  Command_close_ = new QPushButton(QStringLiteral("Close(rename) temporary result file"), client);
  Command_close_->setObjectName(QStringLiteral("Command_close"));
  Command_close_->setToolTip(QStringLiteral("Closes the current result file"));
  Lbl_heatID_ = label("Lbl_heatID", 12);
  Lbl_heatname_ = label("Lbl_heatname", 12);
  Label_starttime_ = label("Label_starttime", 12);
  Label_heattime_ = label("Label_heattime", 12);
  Label_elapsed_ = label("Label_elapsed", 18);

  grid->addWidget(
      framed("Frame_num_entrie", QStringLiteral("Result file entries"), Label_num_competitors_), 0,
      0);
  grid->addWidget(framed("Frame_competitor", QStringLiteral("Competitor"), Text_kanoe_num_), 1, 0);
  grid->addWidget(Command_XML_, 2, 0);
  grid->addWidget(Command_find_heat_, 3, 0);
  grid->addWidget(framed("Frame_heatID", QStringLiteral("Heat ID"), Lbl_heatID_), 0, 1);
  grid->addWidget(framed("Frame_heat_name", QStringLiteral("Heat name"), Lbl_heatname_), 1, 1);
  grid->addWidget(framed("Frame_start", QStringLiteral("Start time"), Label_starttime_), 2, 1);
  grid->addWidget(framed("Frame_heattime", QStringLiteral("Heat time"), Label_heattime_), 3, 1);
  grid->addWidget(framed("Frame_elapsed", QStringLiteral("Elapsed time"), Label_elapsed_), 4, 1);
  grid->addWidget(Command_close_, 5, 0, 1, 2);
  Command_XML_->setMinimumHeight(Twips_To_Pixels(600));

  connect(Command_XML_, &QPushButton::clicked, this, [this] { Command_XML_Click(); });
  connect(Command_find_heat_, &QPushButton::clicked, this, [this] { Command_find_heat_Click(); });
  connect(Command_close_, &QPushButton::clicked, this, [this] { Command_close_Click(); });
}

void Frm_Zevarine_Marathon_settime::Form_Load() {
  // Outside marathon use the window loads nothing: m_Temp_Result_File stays empty and no result
  // file is looked for or created.
  if (g_Ending || (!g_Marathon_Mode && !g_Marathon_File)) return;
  for (QLabel* label :
       {Lbl_heatname_, Lbl_heatID_, Label_starttime_, Label_heattime_, Label_elapsed_}) {
    label->clear();
  }
  update();
  // The path has to be known before Check_For_Existing_Result_File, and the count comes last
  // because it reads the document which that call loads or creates.
  m_Temp_Result_File = (Native_Path(g_AppData_Folder) / "ZevarineMarathon_Temp.xml").string();
  Restore_Window_Pos(*this);
  Remove_Close_Menu(this);
  Check_For_Existing_Result_File();
  Update_Num_Entries();
}

void Frm_Zevarine_Marathon_settime::closeEvent(QCloseEvent* event) {
  // Qt gives pixels and the stored position is in twips. A window already hidden stores nothing,
  // so an earlier stored position is kept.
  if (isVisible()) Store_Form_Pos(Form_Name, x() * Twips_Per_Pixel, y() * Twips_Per_Pixel, 0, 0);
  event->accept();
}

// ---- The temporary result file.

void Frm_Zevarine_Marathon_settime::Check_For_Existing_Result_File() {
  // There are three outcomes: no file starts a new one, a readable race result is carried on with
  // its entries, and anything else is moved aside before a new one starts.
  if (!FileExists(m_Temp_Result_File)) {
    Initialize_Result_File();
    MsgBox("Created a new Marathon result file");
    return;
  }
  const bool read = m_Result_XML.Load_Existing_XML(m_Temp_Result_File);
  if (read && m_Result_XML.Is_Race_Result()) {
    // The name is set once the content has been accepted, because Result_File_Ready takes an empty
    // name to mean that no entry may be stored.
    m_Result_XML.XML_Filename(m_Temp_Result_File);
    const int16_t n = m_Result_XML.Count_Competitor_Nodes();
    MsgBox("Loaded existing Marathon results file\r\n" + std::to_string(n) + " Competitor entries");
    return;
  }
  // A file that does not read, or that is XML but no race result (no entry could be added to it
  // nor the race closed), may be the only record of something: it is set aside under a name of
  // its own, never written over, and a new one is started.
  const std::string why = read ? " is not a race result" : " could not be read";
  const std::string stem = m_Temp_Result_File + ".unreadable-" + Stamp(Now_Local());
  std::string aside = stem;
  int err = Move_Without_Replacing(m_Temp_Result_File, aside);
  // Only a name already taken is worth another try, with -2, -3 and so on up to -99 after the
  // stem. Any other error ends the loop at once and is reported below.
  for (int n = 2; err == EEXIST && n < 100; ++n) {
    aside = stem + "-" + std::to_string(n);
    err = Move_Without_Replacing(m_Temp_Result_File, aside);
  }
  if (err != 0) {
    MsgBox("The Marathon result file " + m_Temp_Result_File + why +
           " and could not be set aside; no entries are taken until it is moved away");
    // With the name empty, Result_File_Ready refuses both Set time and closing, so neither writes
    // over the file left in place.
    m_Result_XML.XML_Filename({});
    return;
  }
  MsgBox("The Marathon result file " + m_Temp_Result_File + why + "; it is kept as " + aside);
  Initialize_Result_File();
  MsgBox("Created a new Marathon result file");
}

// Replaces the document held in memory, so callers must first have moved the old file away or
// found none. Check_For_Existing_Result_File and Command_close_Click both keep to this.
void Frm_Zevarine_Marathon_settime::Initialize_Result_File() {
  m_Result_XML.Initialize_DOM();
  m_Result_XML.XML_Filename(m_Temp_Result_File);
  std::string capture_host = "Unknown computer name";
  std::string event = "Unknown";
  if (g_Video_File) {
    // Each value is read under its own Caught, so a failure in one leaves its default text and
    // does not stop the other from being read.
    Caught([&] { capture_host = g_Video_File->Computer_name(); });
    Caught([&] { event = g_Video_File->Event_name(); });
  }
  m_Result_XML.Capture_Host(capture_host);
  m_Result_XML.Backoffice_Host(g_Computer_Name);
  m_Result_XML.EventName(event);
  m_Result_XML.RaceType("marathon");
  m_Result_XML.Set_Comment(
      "XML file containg Zevarine result data for marathon race. Produced by : " + g_Product_Title +
      " " + g_Version + " Compiled at : " + Build_Date);
  // The document is written before it has any entry, so that the next start finds a race result to
  // carry on with.
  m_Result_XML.Serialize();
}

void Frm_Zevarine_Marathon_settime::Update_Num_Entries() {
  Label_num_competitors_->setText(
      QString::fromStdString(std::to_string(m_Result_XML.Count_Competitor_Nodes()) + " entries"));
}

// ---- Heat and time labels.

void Frm_Zevarine_Marathon_settime::Set_Heat(const std::string& id, const std::string& name,
                                             const std::string& start) {
  Lbl_heatID_->setText(Q(id));
  Lbl_heatname_->setText(Q(name));
  Label_starttime_->setText(Q(start));
  // Runs after the start label has changed, since the same field time gives another elapsed time
  // in a heat with another start.
  Update_Elapsed_Time();
}

// Changes the label alone. The elapsed time follows at the next Update_Elapsed_Time, which a new
// field time or Set_Heat brings.
void Frm_Zevarine_Marathon_settime::Set_Heat_Start_Time(const std::string& text) {
  Label_starttime_->setText(Q(text));
}

void Frm_Zevarine_Marathon_settime::Set_Heat_Time_Text(const std::string& text) {
  Label_heattime_->setText(Q(text));
}

// The empty heat time label is what marks the time as missing, because 0 milliseconds is also a
// real time of day, midnight.
void Frm_Zevarine_Marathon_settime::Clear_Field_Time() {
  m_Heattime_Local_mill = 0;
  Label_heattime_->clear();
  Label_elapsed_->clear();
}

// The start is read in seconds and the field time in milliseconds, both counted from midnight. A
// start of 10:00:00 is 36000, so a field at 36754320 gives 36754320 - 36000000 = 754320, that is
// 12 minutes 34.32 seconds. An unreadable start or a missing field time leaves the label empty.
void Frm_Zevarine_Marathon_settime::Update_Elapsed_Time() {
  const std::optional<int32_t> start = Read_Start_Time(Text(Label_starttime_));
  if (!start || Text(Label_heattime_).empty()) {
    Label_elapsed_->clear();
    return;
  }
  Label_elapsed_->setText(Q(Display_Mill_Time(m_Heattime_Local_mill - 1000 * *start, false)));
}

// ---- Taking a time.

void Frm_Zevarine_Marathon_settime::Command_XML_Click() {
  // A click less than two seconds after a stored entry is dropped without a message. Across the
  // wrap, a last tick of 4294967000 and a new one of 500 differ by 796, so that click is dropped
  // as well. m_Has_Entry_Tick keeps the first click from being compared with a tick that no entry
  // has set.
  const uint32_t t = static_cast<uint32_t>(Get_Time_Mill());
  // The tick wraps after 49.7 days: the difference taken modulo 2^32 stays right across it.
  if (m_Has_Entry_Tick && static_cast<uint32_t>(t - m_Last_Entry_Tick) < 2000u) return;
  const std::string competitor = Trimmed(Text_kanoe_num_->text().toStdString());
  if (competitor.empty()) {
    MsgBox("No competitor entered!");
    return;
  }
  // An entry is a recording and a field: without a recording open there is nothing to store.
  if (!g_Video_File || !g_Video_File->File_open()) {
    MsgBox("No file open!");
    return;
  }
  // The time shown beside a damaged field is still the previous field's.
  if (!Field_Timed_Or_Said(competitor)) return;
  if (!Result_File_Ready()) return;
  if (g_Viewer_window && g_Viewer_window->Visible()) SliderPlay_Focus();
  const std::string heat = Text(Lbl_heatID_);
  const std::string elapsed = Without_Leading_Blanks(Text(Label_elapsed_));
  const std::string file = g_Video_File->File_name();
  const std::string frame = g_Viewer_window ? g_Viewer_window->Text("Lbl_frameno") : std::string();
  std::string earlier_file;
  std::string earlier_frame;
  // Heat and competitor together are the key, so the same number in another heat counts as a new
  // entry. The call also hands back the recording and frame of the entry it finds.
  const bool entered =
      m_Result_XML.Find_Competitor_node(heat, competitor, earlier_file, earlier_frame);
  // An entry that names a recording is left untouched here; it changes only if the operator
  // chooses Override in the dialog.
  if (entered && !earlier_file.empty()) {
    m_Prev_Video_File = earlier_file;
    // Zero stands if the stored frame text does not convert, since the failed conversion is caught
    // and assigns nothing.
    m_Prev_Video_Frame = 0;
    Caught([&] { m_Prev_Video_Frame = CInt(std::string_view(earlier_frame)); });
    // These are kept apart from the labels because showing the earlier entry moves the viewer to
    // another field, and with it the elapsed time and frame number on show.
    m_Pending_Elapsed = elapsed;
    m_Pending_File = file;
    m_Pending_Frame = frame;
    Handle_Duplicate_Entry();
    return;
  }
  // An entry without a recording has no picture to compare with: it takes this one.
  const int err = m_Result_XML.Change_And_Save([&] {
    if (entered) {
      m_Result_XML.Complete_Competitor_Node(heat, competitor, elapsed, file, frame);
    } else {
      Add_Marathon_XML();
    }
  });
  // After a failed save neither the count nor the tick moves, so the operator can press Set time
  // again without waiting two seconds.
  if (err != 0) {
    Say_Not_Saved(err);
    return;
  }
  Update_Num_Entries();
  // The tick is the one taken when the click began, so time spent on saving counts towards the two
  // seconds.
  m_Last_Entry_Tick = t;
  m_Has_Entry_Tick = true;
}

// Both parts are needed: a document that can take entries and a name to save it under. The name is
// empty after a bad file could not be set aside.
bool Frm_Zevarine_Marathon_settime::Result_File_Ready() {
  if (m_Result_XML.Is_Race_Result() && !m_Result_XML.File_Name().empty()) return true;
  MsgBox("No Marathon result file is open; no entries are taken until " + m_Temp_Result_File +
         " is moved away and the program started again");
  return false;
}

void Frm_Zevarine_Marathon_settime::Say_Not_Saved(int err) {
  MsgBox("The Marathon result file could not be saved; nothing is stored.\r\n" +
         Write_Failure_Text(m_Result_XML.File_Name(), err));
}

// Builds from the outside in: the heat, its result node, then the competitor. It only changes the
// document, so it has to run inside Change_And_Save, as Command_XML_Click does it.
void Frm_Zevarine_Marathon_settime::Add_Marathon_XML() {
  const std::string heat = Text(Lbl_heatID_);
  m_Result_XML.Create_Heat_node(heat, Text(Lbl_heatname_),
                                Without_Leading_Blanks(Text(Label_starttime_)));
  m_Result_XML.Create_Result_Node(heat);
  m_Result_XML.Create_Competitor_Node(
      heat, Trimmed(Text_kanoe_num_->text().toStdString()),
      Without_Leading_Blanks(Text(Label_elapsed_)), {}, {},
      g_Video_File ? g_Video_File->File_name() : std::string(),
      g_Viewer_window ? g_Viewer_window->Text("Lbl_frameno") : std::string());
}

void Frm_Zevarine_Marathon_settime::Handle_Duplicate_Entry() {
  // Cleared before the dialog opens, because See_Previous notes the place to come back to only
  // while this is false.
  m_Showing_Previous = false;
  frm_dualentry& dialog = Form<frm_dualentry>();
  dialog.Show_Modal();
}

// Heat and competitor are read again from the window, which the operator cannot edit behind the
// modal dialog. The other values are those Command_XML_Click put aside just before opening it.
bool Frm_Zevarine_Marathon_settime::Override_Result() {
  return m_Result_XML.Override_Competitor_Node(
      Text(Lbl_heatID_), Trimmed(Text_kanoe_num_->text().toStdString()), m_Pending_Elapsed, {}, {},
      m_Pending_File, m_Pending_Frame);
}

// ---- Showing the earlier entry and coming back.

bool Frm_Zevarine_Marathon_settime::Show_Recording(const std::string& path, int32_t field) {
  if (!g_Video_File || !g_Viewer_window) return false;
  // Copied before anything is opened, since the handler then stands for another recording and this
  // path is needed for the way back.
  const std::string shown = g_Video_File->File_name();
  // When the wanted recording is already open, only the slider moves and its range stays as it is.
  if (path != shown || !g_Video_File->File_open()) {
    // Tested before opening, so a missing recording leaves the one on screen open and undisturbed.
    if (!FileExists(path)) {
      MsgBox("The recording " + path + " is not there; " + shown + " stays on screen");
      return false;
    }
    // Opened by its content, as the main window opens it: a recording shows whatever its suffix,
    // and a file the main window would refuse gets the same one message.
    const bool was_open = g_Video_File->File_open();
    const auto open = [](const std::string& recording) {
      // Stays false if opening throws, so a trapped error counts as a refusal just like a false
      // result.
      bool opened = false;
      Trapped("Show_Recording of Form Frm_Zevarine_Marathon_settime",
              [&] { opened = Open_Usable_Recording(*g_Video_File, recording); });
      return opened;
    };
    if (!open(path)) {
      // The handler holds one recording: the one on screen is opened again.
      if (was_open) open(shown);
      return false;
    }
    // The range is set before the value so that the field is placed on the new recording's scale.
    // A recording that reports no fields still gets the range 1 to 1.
    g_Viewer_window->Set_slider_range(1, std::max<int32_t>(1, g_Video_File->QV3_Num_fields()));
  }
  g_Viewer_window->Set_slider_value(field);
  // Called after the slider has its new value, so that the scroll handler works on the wanted
  // field.
  Slider_play_Scroll();
  return true;
}

void Frm_Zevarine_Marathon_settime::See_Previous() {
  if (!g_Video_File || !g_Viewer_window) return;
  // Noted on the first switch only; a second call would otherwise record the earlier entry itself
  // as the place to return to.
  if (!m_Showing_Previous) {
    m_Cur_Video_File = g_Video_File->File_name();
    m_Cur_Video_Frame = static_cast<int16_t>(g_Viewer_window->Slider_value());
  }
  if (Show_Recording(m_Prev_Video_File, m_Prev_Video_Frame)) m_Showing_Previous = true;
}

void Frm_Zevarine_Marathon_settime::See_Current() {
  // With the current field already on screen there is nothing to do, which lets the dialog call
  // this on every way out.
  if (g_Ending || !m_Showing_Previous) return;
  // Refused (the recording gone or not usable), the earlier entry stays on screen.
  if (Show_Recording(m_Cur_Video_File, m_Cur_Video_Frame)) m_Showing_Previous = false;
}

// ---- Finding the heat and closing the file.

void Frm_Zevarine_Marathon_settime::Command_find_heat_Click() {
  Form_Zevarine_marathon* registration = Registration();
  if (!registration) return;
  const int16_t n =
      registration->Find_Heat_from_Competitor(Trimmed(Text_kanoe_num_->text().toStdString()));
  // A result below 1 names no heat and leaves the labels alone. Otherwise the row is selected as
  // if clicked, which also fills the heat labels here.
  if (n >= 1) registration->Text_heat_Click(n);
}

void Frm_Zevarine_Marathon_settime::Command_close_Click() {
  if (!Result_File_Ready()) return;
  // The mark is saved before the file is moved, so the closed file already carries it under its
  // final name.
  if (const int err = m_Result_XML.Change_And_Save([&] { m_Result_XML.lastFile("true"); })) {
    MsgBox("The Marathon result file could not be saved; it stays open.\r\n" +
           Write_Failure_Text(m_Result_XML.File_Name(), err));
    return;
  }
  const std::string name =
      (Native_Path(g_AppData_Folder) / ("MarathonResults" + Stamp(Now_Local()) + " .xml")).string();
  // A file that already has the final name is not replaced; the move fails and the race stays
  // open.
  if (const int err = Move_Without_Replacing(m_Temp_Result_File, name)) {
    // The entries stay in the temporary file, which goes on as it was.
    m_Result_XML.lastFile("false");
    // The file on disk already holds the mark from the save above, so changing it back in memory
    // alone would not be enough.
    m_Result_XML.Serialize();
    MsgBox("The result file could not be closed as " + name + ": " +
           Vb_Error_Description(Vb_Error_From_Errno(err)) + "; every entry is kept");
    return;
  }
  // Has to follow the move: the new document is saved under the same temporary path, which is free
  // only now.
  Initialize_Result_File();
  Update_Num_Entries();
  MsgBox("The result file is now closed");
}

}  // namespace zv
