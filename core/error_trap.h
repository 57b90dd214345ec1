#pragma once
// The error convention of the whole program. A procedure of substance runs its body inside
// Trapped(): while g_Compiled is set, a run-time error raised in the body is handed to
// QVK_Error_Handler with its description, number, line, the procedure's place text and the
// extra text, and the procedure returns its type's zero value to its caller, which goes on.
// While g_Compiled is clear the error propagates unchanged, as it would without a trap.
//
//   int16_t Foo() {
//     return Trapped("Foo of Module Module_canoe", [&]() -> int16_t { ... });
//   }
//
// A procedure whose result may be assigned before the failing statement keeps that value by
// writing into a local captured by reference and returning it after Trapped().
//
// The place and extra texts are taken as views: a literal costs nothing on the way in, so a
// procedure on the per-field path may be trapped without allocating. The variants beside it are
// the same trap: Trapped_With_Extra, whose extra text is built only when there is an error to
// report; Trapped_Answering, whose handler has a step of its own before the report; and
// Trapped_With_Own_Message, for the few procedures that show their own message instead of the
// report. No procedure writes a handler of its own.

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/globals.h"
#include "platform/vb_error.h"

namespace zv {

// What the central handler hands the report window: description, number, statement (line),
// place text and extra text.
using Error_Report_Sink =
    std::function<void(const std::string& errdesc, int32_t errnum, int32_t errline,
                       const std::string& errproc, const std::string& Err_Extra)>;

// The error report window registers itself here at start-up, so code without windows reports
// errors without linking the window toolkit. With no sink registered the error is traced only.
void Set_Error_Report_Sink(Error_Report_Sink sink);

// The central error handler. Never ends the program and never lets an error escape.
void QVK_Error_Handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                       const std::string& errproc, const std::string& Err_Extra = {});

// Reports the exception in flight (inside a catch block) through QVK_Error_Handler.
void Report_Current_Exception(std::string_view errproc, std::string_view Err_Extra = {});

// The exception in flight (call only inside a catch block) as the run-time error it stands for:
// a VbError as it is, out of memory as error 7, any other standard exception as error 5 with its
// text, anything else as error 51.
VbError Current_Run_Time_Error();

namespace detail {
template <class R>
R Zero_Of() {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return R{};
  }
}

// The trap's answer when the procedure has no step of its own: report every error.
struct Report_Every_Error {};

// The one trap every form below is made of. Unless armed, the body runs bare and its error
// propagates. Armed, an error the body raises first goes to answer(const VbError&), when the
// procedure has one, which returns true when it has dealt with the error itself; otherwise the
// error goes to QVK_Error_Handler with the place text and the text extra() gives, and the
// procedure returns its type's zero value.
template <class Body, class Extra, class Answer>
auto Trap(bool armed, std::string_view errproc, Body&& body, Extra&& extra, Answer&& answer)
    -> decltype(body()) {
  using R = decltype(body());
  if (!armed) return body();
  try {
    return body();
  } catch (...) {
    if constexpr (!std::is_same_v<std::decay_t<Answer>, Report_Every_Error>) {
      if (answer(Current_Run_Time_Error())) return Zero_Of<R>();
    }
    Report_Current_Exception(errproc, extra());
  }
  return Zero_Of<R>();
}
}  // namespace detail

template <class Body>
auto Trapped(std::string_view errproc, Body&& body, std::string_view Err_Extra = {})
    -> decltype(body()) {
  return detail::Trap(
      g_Compiled, errproc, body, [Err_Extra] { return Err_Extra; }, detail::Report_Every_Error{});
}

// The same trap armed whatever g_Compiled holds (for the few procedures that always trap).
template <class Body>
auto Always_Trapped(std::string_view errproc, Body&& body, std::string_view Err_Extra = {})
    -> decltype(body()) {
  return detail::Trap(
      true, errproc, body, [Err_Extra] { return Err_Extra; }, detail::Report_Every_Error{});
}

// Runs body and hands back the run-time error it raised, if any, instead of reporting it:
// for the utilities that show their own message box.
template <class Body>
bool Caught(Body&& body, VbError* error_out = nullptr) {
  try {
    body();
    return true;
  } catch (...) {
    if (error_out) *error_out = Current_Run_Time_Error();
  }
  return false;
}

// The text read() gives, or the empty text when reading it raised a run-time error: for a value
// that is only shown, printed or exported, which shows as nothing where it cannot be read.
template <class Read>
std::string Text_Or_Empty(Read&& read) {
  std::string text;
  Caught([&] { text = read(); });
  return text;
}

// Trapped, with the extra text made by extra() (returning a text) only when the body failed:
// for a procedure that runs for every field and whose extra text is long. A failure while
// making the text leaves the part made so far.
template <class Body, class Extra>
auto Trapped_With_Extra(std::string_view errproc, Body&& body, Extra&& extra) -> decltype(body()) {
  auto text = [&] {
    std::string made;
    Caught([&] { made = extra(); });
    return made;
  };
  return detail::Trap(g_Compiled, errproc, body, text, detail::Report_Every_Error{});
}

// Trapped, with a step of the procedure's own in its handler: answer(const VbError&) runs first
// and returns true when it has dealt with the error itself (a message of its own for one error
// number), false to have it reported as usual (after, say, silencing a device).
template <class Body, class Answer>
auto Trapped_Answering(std::string_view errproc, Body&& body, Answer&& answer) -> decltype(body()) {
  return detail::Trap(
      g_Compiled, errproc, body, [] { return std::string_view(); }, answer);
}
// The same, armed whatever g_Compiled holds.
template <class Body, class Answer>
auto Always_Trapped_Answering(std::string_view errproc, Body&& body, Answer&& answer)
    -> decltype(body()) {
  return detail::Trap(
      true, errproc, body, [] { return std::string_view(); }, answer);
}

// For a procedure that, while g_Compiled is set, answers a run-time error with its own message
// instead of the error report: on_error(const VbError&) shows it, and the procedure goes on.
// While g_Compiled is clear the error propagates unchanged.
template <class Body, class On_Error>
void Trapped_With_Own_Message(Body&& body, On_Error&& on_error) {
  detail::Trap(
      g_Compiled, {}, body, [] { return std::string_view(); },
      [&](const VbError& error) {
        on_error(error);
        return true;
      });
}

}  // namespace zv
