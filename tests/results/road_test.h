#pragma once
// The ground of the operator's road tests: the real main window and results window on the
// offscreen platform, the image kernels from the build, an export folder of the test's own, and
// the steps an operator takes with the keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "results/frm_results.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv::test {

class Road_Test : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    out_ = folder_.path() / "exports";
    std::filesystem::create_directory(out_);
    Write_Ini("Canoe", "export_folder", out_.string(), g_Ini_File);
  }
  void TearDown() override {
    Shell_Test::TearDown();
    Reset_Kernels_Binding();
    g_Popup_Lane = -1;
    g_Compiled = false;
  }

  QWidget* Slider() const { return window->findChild<QWidget*>("Slider_play"); }
  std::string Main_Text(const char* name) const {
    return window->findChild<QLabel*>(name)->text().toStdString();
  }
  Frm_results* Results_Window() const {
    return dynamic_cast<Frm_results*>(Loaded_Window(Frm_results::Form_Name));
  }
  template <class T>
  T* Results_Control(const char* name) const {
    return Results_Window()->findChild<T*>(name);
  }

  // Steps forward with the arrow key until the field is on screen.
  void Step_To(int field) {
    while (std::stoi(Main_Text("Lbl_frameno")) < field) {
      QTest::keyClick(Slider(), Qt::Key_Right);
    }
    ASSERT_EQ(std::stoi(Main_Text("Lbl_frameno")), field);
  }

  std::filesystem::path out_;
};

}  // namespace zv::test
