#include "platform/dialogs.h"

#include <filesystem>

#include "platform/key_state.h"

namespace zv {
namespace {
Dialog_Provider* g_provider = nullptr;
// Start-up sets the program title; this stands until then.
std::string g_title = "Zevarine HDMI";

// A dialog has the keyboard while it is up. A key let go meanwhile reaches none of the windows
// behind it, and the keys that answered it were pressed in it: the key table forgets every key
// when a dialog comes and when it goes, so no key counts as held that is not (the next key or
// mouse event brings the modifiers really held back).
class Keyboard_Taken {
 public:
  Keyboard_Taken() { Release_All_Vk(); }
  ~Keyboard_Taken() { Release_All_Vk(); }
  Keyboard_Taken(const Keyboard_Taken&) = delete;
  Keyboard_Taken& operator=(const Keyboard_Taken&) = delete;
};

const std::string& Title_Or_Default(const std::string& title) {
  return title.empty() ? g_title : title;
}
}  // namespace

std::vector<Msg_Result> Message_Box_Buttons(int buttons) {
  switch (buttons & 0x0F) {
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    default:
      return {vbOK};
  }
}

Msg_Result Default_Button_Result(int buttons) {
  const auto set = Message_Box_Buttons(buttons);
  const size_t index = static_cast<size_t>((buttons & 0x0F00) >> 8);
  return index < set.size() ? set[index] : set.front();
}

int Message_Box_Icon(int buttons) { return buttons & 0x70; }

const char* Msg_Result_Name(Msg_Result result) {
  switch (result) {
    case vbOK:
      return "OK";
    case vbCancel:
      return "Cancel";
    case vbAbort:
      return "Abort";
    case vbRetry:
      return "Retry";
    case vbIgnore:
      return "Ignore";
    case vbYes:
      return "Yes";
    case vbNo:
      return "No";
  }
  return "?";
}

std::string Initial_Dialog_Path(const File_Dialog_Request& request) {
  if (request.file_name.empty()) return request.initial_folder;
  if (request.initial_folder.empty()) return request.file_name;
  return (std::filesystem::path(request.initial_folder) / request.file_name).string();
}

Dialog_Provider* Set_Dialog_Provider(Dialog_Provider* provider) {
  Dialog_Provider* old = g_provider;
  g_provider = provider;
  return old;
}
Dialog_Provider* Current_Dialog_Provider() { return g_provider; }

void Set_Default_Dialog_Title(const std::string& title) { g_title = title; }
const std::string& Default_Dialog_Title() { return g_title; }

Msg_Result MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  if (!g_provider) return Default_Button_Result(buttons);
  const Keyboard_Taken taken;
  return g_provider->Message_Box(prompt, buttons, Title_Or_Default(title));
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& default_text) {
  if (!g_provider) return std::nullopt;
  const Keyboard_Taken taken;
  return g_provider->Input_Box(prompt, Title_Or_Default(title), default_text);
}

std::optional<std::string> Open_File_Dialog(const File_Dialog_Request& request) {
  if (!g_provider) return std::nullopt;
  const Keyboard_Taken taken;
  return g_provider->Open_File(request);
}

std::optional<std::string> Save_File_Dialog(const File_Dialog_Request& request) {
  if (!g_provider) return std::nullopt;
  const Keyboard_Taken taken;
  return g_provider->Save_File(request);
}

std::optional<std::string> Browse_Folder_Dialog(const std::string& title,
                                                const std::string& start_folder) {
  if (!g_provider) return std::nullopt;
  const Keyboard_Taken taken;
  return g_provider->Browse_For_Folder(title, start_folder);
}

}  // namespace zv
