#include "shell/form_properties.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "core/error_trap.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/ui/frm_progress.h"
#include "core/ui/window_registry.h"
#include "core/waits.h"
#include "platform/print.h"
#include "shell/twips.h"

namespace zv {

namespace {

QPushButton* Make_Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// The text box keeps its lines apart with LF; the recording's text joins them with CR LF.
QString Box_Text(const std::string& text) {
  QString box = QString::fromStdString(text);
  box.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return box;
}

}  // namespace

Form_properties::Form_properties() : QWidget(nullptr) {
  setObjectName(QString::fromLatin1(Form_Name));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Zevarine File properties"));
  setFixedSize(Twips_To_Pixels(9408), Twips_To_Pixels(7452));
  // The face and size the window was laid out in.
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

  Label_FileName_ = new QLabel(this);
  Label_FileName_->setObjectName(QStringLiteral("Label_FileName"));
  Label_FileName_->setWordWrap(true);
  Label_FileName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_FileName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Place_Twips(Label_FileName_, 120, 120, 9015, 855);
  Text_properties_ = new QPlainTextEdit(this);
  Text_properties_->setObjectName(QStringLiteral("Text_properties"));
  Text_properties_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text_properties_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text_properties_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Place_Twips(Text_properties_, 120, 1080, 9015, 5295);
  Command_OK_ = Make_Button(this, "Command_OK", "OK");
  Place_Twips(Command_OK_, 120, 6480, 1815, 495);
  Command_Print_ = Make_Button(this, "Command_Print", "Print");
  Place_Twips(Command_Print_, 2040, 6480, 1815, 495);
  connect(Command_OK_, &QPushButton::clicked, this, [this] { Command_OK_Click(); });
  connect(Command_Print_, &QPushButton::clicked, this, [this] { Command_Print_Click(); });

  Window_Loaded(this);
}

Form_properties::~Form_properties() { Window_Unloaded(this); }

void Form_properties::Fill(const std::string& file_name, const std::string& properties) {
  Label_FileName_->setText(QString::fromStdString(file_name));
  Text_properties_->setPlainText(Box_Text(properties));
}

void Form_properties::Command_OK_Click() {
  Trapped("Command_OK_Click of Form Form_properties", [&] { Unload_Window(this); });
}

void Form_properties::Command_Print_Click() {
  // The waits below let window events run: the window may be gone when they return, so the
  // page is made of what the window holds when Print is pressed.
  const QPointer<Form_properties> self(this);
  const std::string file_name = Label_FileName_->text().toStdString();
  const std::string properties = Text_properties_->toPlainText().toStdString();
  const QPointer<Frm_progress> progress(&Form<Frm_progress>());
  // However the printing ends, the progress window does not stay behind.
  struct Hide_At_End {
    const QPointer<Frm_progress>& window;
    ~Hide_At_End() {
      if (window) window->hide();
    }
  } hide_at_end{progress};
  Trapped("Command_Print_Click of Form Form_properties", [&] {
    progress->Set_Caption("Printing....");
    progress->show();
    // The job is named after the program; the application's title is left alone.
    const std::unique_ptr<Print_Job> job =
        Start_Print_Job(g_App_Title.empty() ? Program_Title : g_App_Title);
    job->Font_Name("Microsoft Sans Serif");
    job->Font_Size(12);
    if (progress) progress->Set_Percent(25);
    Do_Sleep(200, true);
    job->Print_Line("Zevarine File Properties printout at: " + Now_General_Date_Time_Text() +
                    "\r\n");
    if (progress) progress->Set_Percent(50);
    Do_Sleep(200, true);
    job->Print_Line(file_name);
    job->Print_Line(properties);
    if (progress) progress->Set_Percent(100);
    job->End_Doc();
    Do_Sleep(200, true);
    if (self) Command_OK_->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace zv
