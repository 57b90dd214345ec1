#include "platform/ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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

// A path offered for editing shows whole, the box as wide as it needs within the screen; one
// longer than the screen shows its end. The text is the whole path either way.
TEST(Qt_Dialogs, Input_Box_Is_As_Wide_As_Its_Text_Within_The_Screen) {
  Qt_Dialogs dialogs;
  const QString path = QStringLiteral(
      "/home/official/Zevarine/2024-06-15 Sjofalt Regatta/finals/Heat12_1030_final.qv3");
  const QString overlong = QStringLiteral("/home/official/") + QString(400, QLatin1Char('x')) +
                           QStringLiteral("/Heat12_1030.qv3");
  for (const QString& text : {path, overlong}) {
    SCOPED_TRACE(text.size());
    bool seen = false;
    When_Modal_Shows([&](QWidget* w) {
      auto* input = qobject_cast<QInputDialog*>(w);
      ASSERT_NE(input, nullptr);
      auto* edit = input->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      seen = true;
      EXPECT_EQ(edit->text(), text);
      EXPECT_LE(input->frameGeometry().width(), input->screen()->availableGeometry().width());
      // The cursor stands at the end; the whole text lies left of it, nothing scrolled away.
      EXPECT_EQ(edit->cursorPosition(), text.size());
      const int advance = QFontMetrics(edit->font()).horizontalAdvance(text);
      const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      if (text == path) {
        EXPECT_GE(cursor.center().x(), advance);
        EXPECT_LE(cursor.right(), edit->rect().right());
      } else {
        EXPECT_GT(input->width(), 600);
      }
      input->accept();
    });
    EXPECT_EQ(dialogs.Input_Box("New filename?", "Name change", text.toStdString()),
              text.toStdString());
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace zv
