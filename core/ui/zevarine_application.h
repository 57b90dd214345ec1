#pragma once
// The program's application object. Every event of every window passes its dispatch, so a
// run-time error that no procedure's trap caught ends there instead of ending the program: it
// is reported through the central error handler with the procedure unknown (the event and its
// receiver as the extra text), the event counts as not handled, and the event loop goes on.

#include <QApplication>

namespace zv {

// The place text of such a report.
inline constexpr const char* Unknown_Procedure = "unknown procedure";

class Zevarine_Application final : public QApplication {
 public:
  Zevarine_Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zv
