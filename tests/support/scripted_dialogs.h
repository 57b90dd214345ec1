#pragma once
// The dialog answerer of the tests. A test says which prompts it expects, in order, and what
// the user answers; every prompt is recorded; a prompt that was not expected, or an expected
// one that never came, fails the test. Installed for its lifetime.
//
//   Scripted_Dialogs d;
//   d.Expect_Message("Override existing result?", vbYes);
//   d.Expect_Input("Heat number", "3");
//   d.Expect_Open_File("/tmp/x/heat3.qv3");
//   ... run the code ...
//   d.Verify();                       // also done by the destructor
//   EXPECT_EQ(d.Prompts()[0].buttons, vbYesNo + vbQuestion);
//
// Expect_* takes the whole prompt text; Expect_*_Containing a part of it. Allow_Message answers
// a message box however often it comes, in any order (for warnings a test does not care about).
// An unexpected message box answers its default button; any other unexpected dialog cancels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace zv {

enum class Prompt_Kind { Message, Input, Open_File, Save_File, Folder };

// One prompt the program showed.
struct Prompt {
  Prompt_Kind kind = Prompt_Kind::Message;
  std::string text;   // the message or input prompt; the dialog title for file and folder dialogs
  std::string title;  // the title bar text
  int buttons = 0;    // message boxes: the buttons argument as given
  std::string default_text;     // input box default; file dialogs: the proposed file name;
                                // folder browser: the start folder
  File_Dialog_Request request;  // file dialogs: the whole request
  bool expected = false;        // it matched an expectation or an allowance
};

class Scripted_Dialogs final : public Dialog_Provider {
 public:
  Scripted_Dialogs();
  ~Scripted_Dialogs() override;
  Scripted_Dialogs(const Scripted_Dialogs&) = delete;
  Scripted_Dialogs& operator=(const Scripted_Dialogs&) = delete;

  void Expect_Message(const std::string& text, Msg_Result answer = vbOK);
  void Expect_Message_Containing(const std::string& part, Msg_Result answer = vbOK);
  void Allow_Message(const std::string& text, Msg_Result answer = vbOK);
  // nothing: the user cancels.
  void Expect_Input(const std::string& prompt, std::optional<std::string> answer);
  void Expect_Input_Containing(const std::string& part, std::optional<std::string> answer);
  void Expect_Open_File(std::optional<std::string> answer);
  void Expect_Save_File(std::optional<std::string> answer);
  void Expect_Folder(std::optional<std::string> answer);
  // Runs `action` while the prompt expected last is on screen, before the user's answer goes
  // back: what another program does to files while the program waits for that answer.
  void While_Open(std::function<void()> action);
  // For a walk through commands whose prompts the test does not list: every prompt no
  // expectation or allowance takes is answered as a user pressing Return would (a message box's
  // default button, an input box's proposed text) and a file or folder dialog is cancelled,
  // without failing the test. Each is recorded, not marked expected. An agreeing user answers
  // every message box with Yes or OK where it has one.
  void Answer_Every_Prompt(bool agreeing = false) {
    answer_every_prompt_ = true;
    agreeing_ = agreeing;
  }

  // Fails the test for every expectation not yet met; forgets them. Idempotent.
  void Verify();
  // Verify, then forget the prompts recorded so far.
  void Reset();

  const std::vector<Prompt>& Prompts() const { return prompts_; }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> Messages() const;
  // How many message boxes showed exactly this text.
  int Count_Messages(const std::string& text) const;
  bool Saw_Message(const std::string& text) const { return Count_Messages(text) > 0; }

  Msg_Result Message_Box(const std::string& prompt, int buttons, const std::string& title) override;
  std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                       const std::string& default_text) override;
  std::optional<std::string> Open_File(const File_Dialog_Request& request) override;
  std::optional<std::string> Save_File(const File_Dialog_Request& request) override;
  std::optional<std::string> Browse_For_Folder(const std::string& title,
                                               const std::string& start_folder) override;

 private:
  struct Expectation {
    Prompt_Kind kind;
    std::string text;
    bool partial = false;
    Msg_Result button = vbOK;
    std::optional<std::string> answer;
    std::function<void()> while_open;
  };
  // Takes the next expectation when it fits the prompt; fails the test and gives nothing when
  // it does not.
  // Finds the expectation a prompt answers, records the prompt, and gives the expectation.
  std::optional<Expectation> Take(Prompt prompt);
  std::optional<Expectation> Match(const Prompt& prompt);
  std::optional<std::string> File_Prompt(Prompt_Kind kind, const File_Dialog_Request& request);

  std::vector<Expectation> expected_;
  size_t next_ = 0;
  std::vector<Expectation> allowed_;
  std::vector<Prompt> prompts_;
  bool answer_every_prompt_ = false;
  bool agreeing_ = false;
  Dialog_Provider* previous_ = nullptr;
};

}  // namespace zv
