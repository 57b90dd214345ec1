#pragma once
// What every marathon test stands on: the main window's test ground (a settings file and the
// application-data folder in a temporary folder, scripted dialogs, recorded errors), the marathon
// paths inside that folder, a mount table that puts "/" on a local disk, and a marathon recording
// open as far as the flags go.

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/settings.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/front_office.h"
#include "marathon/frm_zevarine_marathon_settime.h"
#include "platform/drive_info.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"

namespace zv::test {

inline std::string Local_Root_Mounts() { return "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"; }

inline std::string Read_File(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Marathon_Test : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    g_Marathon_Folder = g_AppData_Folder;
    g_Marathon_XML_File = folder_ / "marathon.xml";
    g_Marathon_CSV_File = folder_ / "marathon_results.csv";
    g_Marathon_File = true;
    g_Computer_Name = "BACKOFFICE";
    fo_folder = folder_ / "front_office";
    std::filesystem::create_directories(fo_folder);
    Write_Ini("Canoe", "fo_data_folder", fo_folder.string(), g_Ini_File);
    Mount_Table(Local_Root_Mounts());
  }
  void TearDown() override {
    // A window unloaded without a plan says so; the tests that care look for it themselves.
    dialogs.Allow_Message("No Marathon file! (smf)");
    Shell_Test::TearDown();
    Set_Mount_Table_Source(std::nullopt);
    g_Drive_Answer_Limit = std::chrono::milliseconds(5000);
    g_Marathon_File = false;
  }

  void Mount_Table(const std::string& table) {
    Set_Mount_Table_Source(Mount_Table_Source{[table] { return table; }, {}});
  }

  // Loads the heat registration window (its load runs).
  Form_Zevarine_marathon& Registration() {
    Form_Zevarine_marathon& form = Form<Form_Zevarine_marathon>();
    form.show();
    QCoreApplication::processEvents();
    return form;
  }

  // Loads the window on a new plan (the file did not exist before).
  Form_Zevarine_marathon& Registration_With_New_Plan() {
    dialogs.Expect_Message("No Marathon XML file found!");
    Form_Zevarine_marathon& form = Registration();
    form.Create_Marathon_File();
    return form;
  }

  // Types the text key by key, as the keyboard would (any character).
  static void Type(QLineEdit* box, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &release);
    }
  }
  // The box loses the keyboard focus to another box of the window.
  static void Leave(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  }

  std::filesystem::path fo_folder;
};

}  // namespace zv::test
