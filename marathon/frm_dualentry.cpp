/*
 * Puts the choice about a duplicate entry to the operator and turns each answer into calls on the
 * set-time window, which it looks up at every click and does not own. The two view buttons ask
 * that window to switch the picture and then take their enabled state from Showing_Previous.
 * Override stores first and returns to the current field afterwards, while the other ways out only
 * return.
 */
#include "marathon/frm_dualentry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/globals.h"
#include "core/ui/window_hooks.h"
#include "core/ui/window_registry.h"
#include "marathon/frm_zevarine_marathon_settime.h"
#include "platform/dialogs.h"

namespace zv {

namespace {

// A null from the registry passes through dynamic_cast as null and a window of another type
// becomes null too, so one test by the caller covers both.
Frm_Zevarine_Marathon_settime* Settime() {
  return dynamic_cast<Frm_Zevarine_Marathon_settime*>(
      Loaded_Window("Frm_Zevarine_Marathon_settime"));
}

QPushButton* Make_Button(QWidget* parent, const char* name, const QString& caption,
                         const QString& tip = {}) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setToolTip(tip);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one of
  // them, possibly Override.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

frm_dualentry::frm_dualentry() : QDialog(nullptr) {
  setObjectName(QStringLiteral("frm_dualentry"));
  setWindowTitle(QStringLiteral("Zevarine/Marathon Duplicate entry"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  auto* message = new QLabel(
      QStringLiteral("This Heat/Competitor has already been assigned a time!"), this);
  message->setObjectName(QStringLiteral("Label_errormsg"));
  QFont bold = message->font();
  bold.setBold(true);
  message->setFont(bold);
  Command_show_current_ =
      Make_Button(this, "Command_show_current", QStringLiteral("Show current position"),
                  QStringLiteral("Shows the current video frame"));
  Command_show_old_ = Make_Button(this, "Command_show_old", QStringLiteral("Show earlier entry"),
                                  QStringLiteral("Shows the video frame for the earlier entry"));
  CancelButton_ = Make_Button(this, "CancelButton", QStringLiteral("Do nothing"));
  Override_ = Make_Button(this, "Override", QStringLiteral("Override old entry"),
                          QStringLiteral("Replace earlier entry with this one"));
  grid->addWidget(message, 0, 0, 1, 2);
  grid->addWidget(Command_show_old_, 1, 0);
  grid->addWidget(Command_show_current_, 1, 1);
  grid->addWidget(CancelButton_, 2, 0);
  grid->addWidget(Override_, 2, 1);
  connect(Command_show_old_, &QPushButton::clicked, this, [this] { Command_show_old_Click(); });
  connect(Command_show_current_, &QPushButton::clicked, this,
          [this] { Command_show_current_Click(); });
  connect(CancelButton_, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
  connect(Override_, &QPushButton::clicked, this, [this] { Override_Click(); });
  Window_Loaded(this);
  if (!g_Ending && (g_Marathon_Mode || g_Marathon_File)) Remove_Close_Menu(this);
}

frm_dualentry::~frm_dualentry() { Window_Unloaded(this); }

// exec holds the caller in a nested event loop until a handler hides the dialog, so
// Command_XML_Click resumes only after the choice. The buttons are reset at each opening because
// leaving does not reset them.
void frm_dualentry::Show_Modal() {
  Show_View_Buttons(false);
  exec();
}

// The buttons follow what the main window shows: a view refused (its recording gone or not
// usable) leaves them as they were before the click.
void frm_dualentry::Show_View_Buttons(bool previous_shown) {
  Command_show_old_->setEnabled(!previous_shown);
  Command_show_current_->setEnabled(previous_shown);
}

void frm_dualentry::Command_show_old_Click() {
  Frm_Zevarine_Marathon_settime* settime = Settime();
  if (!settime) return;
  settime->See_Previous();
  Show_View_Buttons(settime->Showing_Previous());
}

void frm_dualentry::Command_show_current_Click() {
  Frm_Zevarine_Marathon_settime* settime = Settime();
  if (!settime) return;
  settime->See_Current();
  Show_View_Buttons(settime->Showing_Previous());
}

// Every way out puts the field that was on screen when the dialog opened back.
void frm_dualentry::CancelButton_Click() {
  if (Frm_Zevarine_Marathon_settime* settime = Settime()) settime->See_Current();
  hide();
}

// Says saved only when the file holds the new entry; a failed save has said so itself.
void frm_dualentry::Override_Click() {
  if (Frm_Zevarine_Marathon_settime* settime = Settime()) {
    // The elapsed time, file and frame written are those noted before the dialog opened, so the
    // result is the same while the earlier field is on screen.
    if (settime->Override_Result()) MsgBox("New result saved");
    settime->See_Current();
  }
  hide();
}

// QDialog calls this on Escape; its own version would hide the dialog without going back to the
// current field.
void frm_dualentry::reject() { CancelButton_Click(); }

void frm_dualentry::closeEvent(QCloseEvent* event) {
  if (!g_Ending) {
    if (Frm_Zevarine_Marathon_settime* settime = Settime()) settime->See_Current();
  }
  event->accept();
  // For a visible dialog the base handler calls reject, so See_Current runs again; it returns at
  // once if the first call succeeded.
  QDialog::closeEvent(event);
}

}  // namespace zv
