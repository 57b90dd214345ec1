#include "platform/ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace zv {
namespace {

// Runs `act` on the first modal dialog once it shows (the dialogs block in their own loop).
void When_Modal_Shows(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

TEST(Qt_Dialogs, Message_Box_Shows_The_Button_Set_Icon_And_Default) {
  Qt_Dialogs dialogs;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  When_Modal_Shows([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    ASSERT_NE(box->defaultButton(), nullptr);
    box->defaultButton()->click();
  });
  EXPECT_EQ(dialogs.Message_Box("Override <b>existing</b> result?",
                                vbYesNoCancel + vbQuestion + vbDefaultButton2, "Title"),
            vbNo);
  EXPECT_EQ(text, "Override <b>existing</b> result?");
  EXPECT_EQ(title, "Title");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

TEST(Qt_Dialogs, Input_Box_Gives_The_Text_Or_Nothing) {
  Qt_Dialogs dialogs;
  When_Modal_Shows([](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->textValue(), "1");
    input->setTextValue("Heat 3");
    input->accept();
  });
  EXPECT_EQ(dialogs.Input_Box("Heat number", "Heat", "1"), "Heat 3");
  When_Modal_Shows([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(dialogs.Input_Box("Heat number", "Heat", "1"), std::nullopt);
}

}  // namespace
}  // namespace zv
