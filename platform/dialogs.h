#pragma once
// Every message box, input box, file and folder dialog of the program goes through here.
// Production installs the Qt answerer (platform/ui); tests install a scripted answerer that
// records every prompt and fails on one it did not expect. Nothing else in the program calls
// QMessageBox or QFileDialog.

#include <optional>
#include <string>
#include <vector>

namespace zv {

// Buttons, icon and default button, combined by addition as the original's constants were.
enum : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
  vbDefaultButton4 = 768,
  vbApplicationModal = 0,
  vbSystemModal = 4096,
  vbMsgBoxSetForeground = 65536,
};

// Which button answered a message box.
enum Msg_Result : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7
};

// The buttons of a message box, left to right, for its buttons argument (the low 4 bits; an
// unknown set shows OK alone).
std::vector<Msg_Result> Message_Box_Buttons(int buttons);
// The button a message box answers when Enter is pressed (vbDefaultButton1..4; a default beyond
// the last button is the first).
Msg_Result Default_Button_Result(int buttons);
// The icon part of the buttons argument (0, vbCritical, vbQuestion, vbExclamation or
// vbInformation).
int Message_Box_Icon(int buttons);
// The button's caption as the system message box shows it ("OK", "Cancel", "Yes", ...).
const char* Msg_Result_Name(Msg_Result result);

struct File_Dialog_Request {
  std::string title;
  std::string initial_folder;
  std::string file_name;  // proposed name (save) or initial selection
  std::string filter;     // "Recordings (*.qv3);;All files (*)"
};

// What the Qt answerer makes of a request: the folder joined with the proposed name.
std::string Initial_Dialog_Path(const File_Dialog_Request& request);

class Dialog_Provider {
 public:
  virtual ~Dialog_Provider() = default;
  virtual Msg_Result Message_Box(const std::string& prompt, int buttons,
                                 const std::string& title) = 0;
  // The text entered, or nothing on Cancel.
  virtual std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                               const std::string& default_text) = 0;
  virtual std::optional<std::string> Open_File(const File_Dialog_Request& request) = 0;
  virtual std::optional<std::string> Save_File(const File_Dialog_Request& request) = 0;
  // The chosen folder, or nothing when cancelled.
  virtual std::optional<std::string> Browse_For_Folder(const std::string& title,
                                                       const std::string& start_folder) = 0;
};

// Installs the answerer; returns the one it replaces. With none installed a message box answers
// its default button and every other dialog is cancelled (a program without windows).
// Production: Install_Qt_Dialogs() (platform/ui/qt_dialogs.h). Tests: Scripted_Dialogs
// (tests/support/scripted_dialogs.h).
Dialog_Provider* Set_Dialog_Provider(Dialog_Provider* provider);
Dialog_Provider* Current_Dialog_Provider();

// The title of a message box that gives none of its own.
void Set_Default_Dialog_Title(const std::string& title);
const std::string& Default_Dialog_Title();

// MsgBox: an empty title shows the default title. The title passed to the answerer is never
// empty; for InputBox likewise.
Msg_Result MsgBox(const std::string& prompt, int buttons = vbOKOnly, const std::string& title = {});
std::optional<std::string> InputBox(const std::string& prompt, const std::string& title = {},
                                    const std::string& default_text = {});
std::optional<std::string> Open_File_Dialog(const File_Dialog_Request& request);
std::optional<std::string> Save_File_Dialog(const File_Dialog_Request& request);
std::optional<std::string> Browse_Folder_Dialog(const std::string& title,
                                                const std::string& start_folder = {});

}  // namespace zv
