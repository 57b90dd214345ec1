#pragma once
// Error trapping on, as in the built program, with every report the error handler gets kept for
// the test to read; trapping and the handler's sink are put back when it goes.

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"

namespace zv::test {

struct Error_Report {
  std::string description;
  int32_t number = 0;
  std::string procedure;
};

class Trapped_Reports {
 public:
  Trapped_Reports() : was_compiled_(g_Compiled) {
    g_Compiled = true;
    Set_Error_Report_Sink([this](const std::string& description, int32_t number, int32_t,
                                 const std::string& procedure, const std::string&) {
      reports.push_back({description, number, procedure});
    });
  }
  ~Trapped_Reports() {
    Set_Error_Report_Sink({});
    g_Compiled = was_compiled_;
  }
  Trapped_Reports(const Trapped_Reports&) = delete;
  Trapped_Reports& operator=(const Trapped_Reports&) = delete;

  std::vector<Error_Report> reports;

 private:
  bool was_compiled_;
};

}  // namespace zv::test
