#pragma once
// The central error handler's reports during one test, with error trapping on as in the built
// program, so a procedure that fails reports and returns instead of throwing.

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"

namespace zv::test {

struct Error_Capture {
  struct Report {
    std::string description;
    int32_t number;
    std::string procedure;
  };
  Error_Capture() : saved_compiled_(g_Compiled) {
    g_Compiled = true;
    Set_Error_Report_Sink(
        [this](const std::string& d, int32_t n, int32_t, const std::string& p, const std::string&) {
          reports.push_back({d, n, p});
        });
  }
  ~Error_Capture() {
    Set_Error_Report_Sink({});
    g_Compiled = saved_compiled_;
  }
  Error_Capture(const Error_Capture&) = delete;
  Error_Capture& operator=(const Error_Capture&) = delete;

  std::vector<Report> reports;

 private:
  bool saved_compiled_;
};

}  // namespace zv::test
