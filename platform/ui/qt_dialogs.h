#pragma once
// The production answerer of the dialog layer: Qt's message box, input dialog, file dialogs and
// folder browser, each over the active window.

#include "platform/dialogs.h"

namespace zv {

class Qt_Dialogs final : public Dialog_Provider {
 public:
  Msg_Result Message_Box(const std::string& prompt, int buttons, const std::string& title) override;
  std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                       const std::string& default_text) override;
  std::optional<std::string> Open_File(const File_Dialog_Request& request) override;
  std::optional<std::string> Save_File(const File_Dialog_Request& request) override;
  std::optional<std::string> Browse_For_Folder(const std::string& title,
                                               const std::string& start_folder) override;
};

// Installs the Qt answerer for the rest of the run (start-up calls it once).
void Install_Qt_Dialogs();

}  // namespace zv
