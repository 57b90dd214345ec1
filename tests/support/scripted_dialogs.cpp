/*
 * Answers the program's dialogs from a script. Each dialog call packs its arguments into a Prompt
 * and passes it to Take, which has Match look for a fitting expectation, records the prompt, runs
 * any attached action and hands the expectation back for its answer. Expected prompts are used up
 * in order through next_; allowances are tried after them and stay. A mismatch is a non-fatal test
 * failure, so the code under test still gets an answer and runs on.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace zv {
namespace {

const char* Kind_Name(Prompt_Kind kind) {
  switch (kind) {
    case Prompt_Kind::Message:
      return "message box";
    case Prompt_Kind::Input:
      return "input box";
    case Prompt_Kind::Open_File:
      return "open file dialog";
    case Prompt_Kind::Save_File:
      return "save file dialog";
    case Prompt_Kind::Folder:
      return "folder browser";
  }
  return "dialog";
}

// Tells which prompts are matched by text. File and folder dialogs are matched by kind alone, so
// their titles are never compared.
bool Has_Text(Prompt_Kind kind) {
  return kind == Prompt_Kind::Message || kind == Prompt_Kind::Input;
}

}  // namespace

Scripted_Dialogs::Scripted_Dialogs() { previous_ = Set_Dialog_Provider(this); }

// Verify comes first, so expectations left over at the end of a test's scope are reported even
// without an explicit call.
Scripted_Dialogs::~Scripted_Dialogs() {
  Verify();
  Set_Dialog_Provider(previous_);
}

// The initialisers here and below follow Expectation's member order. Message_Box reads only the
// button and the other dialogs only the optional answer, so the unused one gets a filler.
void Scripted_Dialogs::Expect_Message(const std::string& text, Msg_Result answer) {
  expected_.push_back({Prompt_Kind::Message, text, false, answer, std::nullopt, {}});
}
void Scripted_Dialogs::Expect_Message_Containing(const std::string& part, Msg_Result answer) {
  expected_.push_back({Prompt_Kind::Message, part, true, answer, std::nullopt, {}});
}
void Scripted_Dialogs::Allow_Message(const std::string& text, Msg_Result answer) {
  // Kept apart from expected_, so an allowance that is never shown is no failure and Verify leaves
  // it in force.
  allowed_.push_back({Prompt_Kind::Message, text, false, answer, std::nullopt, {}});
}
void Scripted_Dialogs::Expect_Input(const std::string& prompt, std::optional<std::string> answer) {
  expected_.push_back({Prompt_Kind::Input, prompt, false, vbOK, std::move(answer), {}});
}
void Scripted_Dialogs::Expect_Input_Containing(const std::string& part,
                                               std::optional<std::string> answer) {
  expected_.push_back({Prompt_Kind::Input, part, true, vbOK, std::move(answer), {}});
}
void Scripted_Dialogs::Expect_Open_File(std::optional<std::string> answer) {
  expected_.push_back({Prompt_Kind::Open_File, {}, false, vbOK, std::move(answer), {}});
}
void Scripted_Dialogs::Expect_Save_File(std::optional<std::string> answer) {
  expected_.push_back({Prompt_Kind::Save_File, {}, false, vbOK, std::move(answer), {}});
}
void Scripted_Dialogs::Expect_Folder(std::optional<std::string> answer) {
  expected_.push_back({Prompt_Kind::Folder, {}, false, vbOK, std::move(answer), {}});
}

// Call it before the prompt is shown: Match hands out a copy, so an action attached later would
// not run. Allowances do not count as the prompt before it.
void Scripted_Dialogs::While_Open(std::function<void()> action) {
  if (expected_.empty()) {
    ADD_FAILURE() << "While_Open needs an expected prompt before it.";
    return;
  }
  expected_.back().while_open = std::move(action);
}

void Scripted_Dialogs::Verify() {
  // Entries below next_ have been met already, so only the rest are reported.
  for (size_t i = next_; i < expected_.size(); ++i) {
    const auto& e = expected_[i];
    ADD_FAILURE() << "Expected " << Kind_Name(e.kind)
                  << (Has_Text(e.kind) ? (e.partial ? " containing \"" : " \"") + e.text + "\""
                                       : std::string())
                  << " was never shown.";
  }
  // The list and its index are reset together; a stale index would skip expectations added
  // afterwards.
  expected_.clear();
  next_ = 0;
}

// Allowances and the answer-every-prompt setting survive a reset.
void Scripted_Dialogs::Reset() {
  Verify();
  prompts_.clear();
}

std::vector<std::string> Scripted_Dialogs::Messages() const {
  std::vector<std::string> out;
  for (const auto& p : prompts_) {
    if (p.kind == Prompt_Kind::Message) out.push_back(p.text);
  }
  return out;
}

int Scripted_Dialogs::Count_Messages(const std::string& text) const {
  return static_cast<int>(std::count_if(prompts_.begin(), prompts_.end(), [&](const Prompt& p) {
    return p.kind == Prompt_Kind::Message && p.text == text;
  }));
}

std::optional<Scripted_Dialogs::Expectation> Scripted_Dialogs::Take(Prompt prompt) {
  auto e = Match(prompt);
  prompt.expected = e.has_value();
  // Recorded before the action runs, so the action can already find this prompt in Prompts(), and
  // prompts it raises itself come later in the list. Because e is a copy, the action may also add
  // expectations, which can reallocate expected_.
  prompts_.push_back(std::move(prompt));
  if (e && e->while_open) e->while_open();
  return e;
}

std::optional<Scripted_Dialogs::Expectation> Scripted_Dialogs::Match(const Prompt& prompt) {
  auto fits = [&](const Expectation& e) {
    if (e.kind != prompt.kind) return false;
    if (!Has_Text(e.kind)) return true;
    return e.partial ? prompt.text.find(e.text) != std::string::npos : prompt.text == e.text;
  };
  // Only the next expectation is tried. With A then B expected and B shown first, B does not fit,
  // next_ stays at A, and B is reported as unexpected unless an allowance takes it.
  if (next_ < expected_.size() && fits(expected_[next_])) return expected_[next_++];
  for (const auto& a : allowed_) {
    if (fits(a)) return a;
  }
  // Checked after both lists, so scripted answers take precedence over the automatic ones.
  if (answer_every_prompt_) return std::nullopt;
  std::string wanted = "nothing more";
  if (next_ < expected_.size()) {
    const auto& e = expected_[next_];
    wanted = std::string(Kind_Name(e.kind)) + (Has_Text(e.kind) ? " \"" + e.text + "\"" : "");
  }
  ADD_FAILURE() << "Unexpected " << Kind_Name(prompt.kind) << " \"" << prompt.text << "\" (title \""
                << prompt.title << "\", buttons " << prompt.buttons << "); expected " << wanted
                << ".";
  return std::nullopt;
}

Msg_Result Scripted_Dialogs::Message_Box(const std::string& prompt, int buttons,
                                         const std::string& title) {
  Prompt p;
  p.kind = Prompt_Kind::Message;
  p.text = prompt;
  p.title = title;
  p.buttons = buttons;
  auto e = Take(std::move(p));
  const auto set = Message_Box_Buttons(buttons);
  if (!e && answer_every_prompt_ && agreeing_) {
    // Yes is preferred to OK; a box with neither falls through to its default button.
    for (const Msg_Result agree : {vbYes, vbOK}) {
      if (std::find(set.begin(), set.end(), agree) != set.end()) return agree;
    }
  }
  if (!e) return Default_Button_Result(buttons);
  // A scripted answer must be a button the box really has. Leaving the answer at vbOK for a Yes/No
  // box fails the test, and the default button is returned instead.
  if (std::find(set.begin(), set.end(), e->button) == set.end()) {
    ADD_FAILURE() << "Message box \"" << prompt << "\" has no " << Msg_Result_Name(e->button)
                  << " button (buttons " << buttons << ").";
    return Default_Button_Result(buttons);
  }
  return e->button;
}

std::optional<std::string> Scripted_Dialogs::Input_Box(const std::string& prompt,
                                                       const std::string& title,
                                                       const std::string& default_text) {
  Prompt p;
  p.kind = Prompt_Kind::Input;
  p.text = prompt;
  p.title = title;
  p.default_text = default_text;
  auto e = Take(std::move(p));
  // Applies only to a prompt nothing matched; a scripted cancel still returns nothing.
  if (!e && answer_every_prompt_) return default_text;
  return e ? e->answer : std::nullopt;
}

std::optional<std::string> Scripted_Dialogs::File_Prompt(Prompt_Kind kind,
                                                         const File_Dialog_Request& request) {
  Prompt p;
  p.kind = kind;
  // The title doubles as the text because the failure message for an unexpected prompt quotes the
  // text.
  p.text = request.title;
  p.title = request.title;
  p.default_text = request.file_name;
  p.request = request;
  auto e = Take(std::move(p));
  // A scripted cancel and an unmatched dialog look the same to the caller; the recorded prompt's
  // expected flag tells them apart.
  return e ? e->answer : std::nullopt;
}

std::optional<std::string> Scripted_Dialogs::Open_File(const File_Dialog_Request& request) {
  return File_Prompt(Prompt_Kind::Open_File, request);
}

std::optional<std::string> Scripted_Dialogs::Save_File(const File_Dialog_Request& request) {
  return File_Prompt(Prompt_Kind::Save_File, request);
}

std::optional<std::string> Scripted_Dialogs::Browse_For_Folder(const std::string& title,
                                                               const std::string& start_folder) {
  Prompt p;
  p.kind = Prompt_Kind::Folder;
  p.text = title;
  p.title = title;
  p.default_text = start_folder;
  auto e = Take(std::move(p));
  return e ? e->answer : std::nullopt;
}

}  // namespace zv
