#pragma once
// A print job for tests that look only at the lines printed: every drawing member does
// nothing, text has no width and one unit of height, and the page is A4 in twips. A test's job
// keeps the lines its own way and says what the end of the document does. Beside it, the one
// printer such tests print on.

#include <cstdint>
#include <string>

#include "platform/print.h"

namespace zv::test {

class Line_Print_Job : public Print_Job {
 public:
  void Print_Line(const std::string& text) override = 0;
  void End_Doc() override = 0;

  double Text_Width(const std::string&) override { return 0; }
  double Text_Height(const std::string&) override { return 1; }
  void Draw_Line(double, double, double, double) override {}
  void Draw_Rectangle(double, double, double, double) override {}
  void Paint_Picture(const Print_Picture&, double, double, double, double) override {}
  bool Paint_Picture_File(const std::string&, double, double, double, double) override {
    return false;
  }
  double Scale_Width() const override { return 11000; }
  double Scale_Height() const override { return 16000; }
  double Page_Width() const override { return 11904; }
  double Page_Height() const override { return 16834; }
  void New_Page() override {}
  void Abort_Doc() override {}
};

// One A4 printer named "test printer"; a test's service says what its jobs do.
class One_Test_Printer : public Print_Service {
 public:
  int16_t Printer_Count() override { return 1; }
  std::string Default_Printer_Name() override { return "test printer"; }
  bool Default_Page_Size(int32_t& width, int32_t& height) override {
    width = 11904;
    height = 16834;
    return true;
  }
};

}  // namespace zv::test
