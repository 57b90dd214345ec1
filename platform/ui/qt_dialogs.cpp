#include "platform/ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace zv {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::StandardButton Standard_Button(Msg_Result r) {
  switch (r) {
    case vbOK:
      return QMessageBox::Ok;
    case vbCancel:
      return QMessageBox::Cancel;
    case vbAbort:
      return QMessageBox::Abort;
    case vbRetry:
      return QMessageBox::Retry;
    case vbIgnore:
      return QMessageBox::Ignore;
    case vbYes:
      return QMessageBox::Yes;
    case vbNo:
      return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon Icon_Of(int buttons) {
  switch (Message_Box_Icon(buttons)) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QWidget* Parent() { return QApplication::activeWindow(); }

// Makes the input box wide enough to show its text whole (a path offered for editing, which
// the box's usual width cuts), as far as the screen lets it; a text longer than that shows
// its end, where the cursor is.
void Fit_Text(QInputDialog& dialog) {
  auto* edit = dialog.findChild<QLineEdit*>();
  if (!edit) return;
  const QFontMetrics metrics(edit->font());
  const int x_width = metrics.horizontalAdvance(QLatin1Char('x'));
  // The line's frame and margins: what its usual size adds to the 17 characters it is made for.
  const int chrome = std::max(0, edit->sizeHint().width() - 17 * x_width);
  const int wanted = metrics.horizontalAdvance(dialog.textValue()) + chrome + x_width;
  dialog.adjustSize();
  const int beside = std::max(0, dialog.width() - edit->width());
  const QScreen* screen =
      dialog.parentWidget() ? dialog.parentWidget()->screen() : QGuiApplication::primaryScreen();
  // Room on the screen, less what a window manager's frame takes.
  const int room = screen ? screen->availableGeometry().width() - 40 - beside : wanted;
  edit->setMinimumWidth(std::max(edit->minimumSizeHint().width(), std::min(wanted, room)));
  edit->setCursorPosition(static_cast<int>(dialog.textValue().size()));
  dialog.adjustSize();
}

std::optional<std::string> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace

Msg_Result Qt_Dialogs::Message_Box(const std::string& prompt, int buttons,
                                   const std::string& title) {
  QMessageBox box(Icon_Of(buttons), Q(title), Q(prompt), QMessageBox::NoButton, Parent());
  // The texts come from files and users: never let them be read as markup.
  box.setTextFormat(Qt::PlainText);
  const auto set = Message_Box_Buttons(buttons);
  QMessageBox::StandardButtons standard;
  for (Msg_Result r : set) standard |= Standard_Button(r);
  box.setStandardButtons(standard);
  box.setDefaultButton(Standard_Button(Default_Button_Result(buttons)));
  // As the system box: Escape cancels when there is Cancel, and a lone OK answers OK.
  if (set.size() == 1) {
    box.setEscapeButton(Standard_Button(set.front()));
  } else if (std::find(set.begin(), set.end(), vbCancel) != set.end()) {
    box.setEscapeButton(QMessageBox::Cancel);
  }
  if (buttons & vbSystemModal) box.setWindowModality(Qt::ApplicationModal);
  const int answer = box.exec();
  for (Msg_Result r : set) {
    if (answer == Standard_Button(r)) return r;
  }
  // Closed without a button (Escape with no Cancel): the original's box cannot be closed so,
  // its nearest answer is the default button.
  return Default_Button_Result(buttons);
}

std::optional<std::string> Qt_Dialogs::Input_Box(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& default_text) {
  QInputDialog dialog(Parent());
  dialog.setWindowTitle(Q(title));
  dialog.setLabelText(Q(prompt));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(Q(default_text));
  Fit_Text(dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::string> Qt_Dialogs::Open_File(const File_Dialog_Request& request) {
  return Chosen(QFileDialog::getOpenFileName(Parent(), Q(request.title),
                                             Q(Initial_Dialog_Path(request)), Q(request.filter)));
}

std::optional<std::string> Qt_Dialogs::Save_File(const File_Dialog_Request& request) {
  return Chosen(QFileDialog::getSaveFileName(Parent(), Q(request.title),
                                             Q(Initial_Dialog_Path(request)), Q(request.filter)));
}

std::optional<std::string> Qt_Dialogs::Browse_For_Folder(const std::string& title,
                                                         const std::string& start_folder) {
  return Chosen(QFileDialog::getExistingDirectory(Parent(), Q(title), Q(start_folder)));
}

void Install_Qt_Dialogs() {
  static Qt_Dialogs dialogs;
  Set_Dialog_Provider(&dialogs);
}

}  // namespace zv
