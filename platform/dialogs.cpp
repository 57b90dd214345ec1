// Placeholder until the dialog layer lands: answers the default button, cancels the rest.
#include "platform/dialogs.h"

namespace zv {
namespace {
Dialog_Provider* g_provider = nullptr;
std::string g_title = "Zevarine HDMI";
}  // namespace
Dialog_Provider* Set_Dialog_Provider(Dialog_Provider* p) { auto* old = g_provider; g_provider = p; return old; }
Dialog_Provider* Current_Dialog_Provider() { return g_provider; }
void Set_Default_Dialog_Title(const std::string& t) { g_title = t; }
const std::string& Default_Dialog_Title() { return g_title; }
Msg_Result MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  if (g_provider) return g_provider->Message_Box(prompt, buttons, title.empty() ? g_title : title);
  return vbOK;
}
std::optional<std::string> InputBox(const std::string& p, const std::string& t, const std::string& d) {
  if (g_provider) return g_provider->Input_Box(p, t.empty() ? g_title : t, d);
  return std::nullopt;
}
std::optional<std::string> Open_File_Dialog(const File_Dialog_Request& r) {
  return g_provider ? g_provider->Open_File(r) : std::nullopt;
}
std::optional<std::string> Save_File_Dialog(const File_Dialog_Request& r) {
  return g_provider ? g_provider->Save_File(r) : std::nullopt;
}
std::optional<std::string> Browse_Folder_Dialog(const std::string& t, const std::string& s) {
  return g_provider ? g_provider->Browse_For_Folder(t, s) : std::nullopt;
}
}  // namespace zv
