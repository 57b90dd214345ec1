#pragma once
// The dialogs of a benchmark run: nobody is there to answer, so every message box gets one set
// answer (or its default button), and no text, file or folder is ever chosen.

#include <optional>
#include <string>

#include "platform/dialogs.h"

namespace zv::bench {

class Bench_Dialogs final : public Dialog_Provider {
 public:
  // Without an answer each box is answered with its default button.
  explicit Bench_Dialogs(std::optional<Msg_Result> answer = std::nullopt) : answer_(answer) {}

  Msg_Result Message_Box(const std::string&, int buttons, const std::string&) override {
    return answer_ ? *answer_ : Default_Button_Result(buttons);
  }
  std::optional<std::string> Input_Box(const std::string&, const std::string&,
                                       const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> Open_File(const File_Dialog_Request&) override { return {}; }
  std::optional<std::string> Save_File(const File_Dialog_Request&) override { return {}; }
  std::optional<std::string> Browse_For_Folder(const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  std::optional<Msg_Result> answer_;
};

}  // namespace zv::bench
