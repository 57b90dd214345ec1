// Key states as the program asks for them, fed by the application-wide event filter from real
// key and mouse events.
#include "core/key_states.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/dialogs.h"
#include "platform/key_state.h"
#include "platform/ui/key_filter.h"
#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

class Key_States_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    Release_All_Vk();
    Install_Key_Filter();
  }
  void TearDown() override { Remove_Key_Filter(); }

  QWidget widget_;
};

TEST_F(Key_States_Test, APressAndReleaseOfTheLetterFIsSeen) {
  QTest::keyPress(&widget_, Qt::Key_F);
  EXPECT_TRUE(Key_Down(70));
  EXPECT_TRUE(F_Key_Down());
  EXPECT_FALSE(F1_Down());
  EXPECT_EQ(First_Key_Down(), 70);
  QTest::keyRelease(&widget_, Qt::Key_F);
  EXPECT_FALSE(Key_Down(70));
  EXPECT_EQ(First_Key_Down(), 0);
}

TEST_F(Key_States_Test, ModifiersHeldCountAsTheirKeys) {
  QTest::keyPress(&widget_, Qt::Key_Shift);
  EXPECT_TRUE(Key_Down(16));
  QTest::keyRelease(&widget_, Qt::Key_Shift);
  EXPECT_FALSE(Key_Down(16));

  // A key pressed with Ctrl and Alt held: both count as down with it, and the lowest code held
  // is Ctrl's.
  QTest::keyPress(&widget_, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(Ctrl_Down());
  EXPECT_TRUE(Alt_Down());
  EXPECT_TRUE(Key_Down(65));
  EXPECT_EQ(First_Key_Down(), 17);
  QTest::keyRelease(&widget_, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(Ctrl_Down());
  EXPECT_FALSE(Alt_Down());
  EXPECT_EQ(First_Key_Down(), 0);
}

TEST_F(Key_States_Test, MouseButtonsAreTheLowestCodes) {
  widget_.resize(100, 100);
  QTest::mousePress(&widget_, Qt::LeftButton);
  EXPECT_EQ(First_Key_Down(), 1);
  QTest::mouseRelease(&widget_, Qt::LeftButton);
  QTest::mousePress(&widget_, Qt::MiddleButton);
  EXPECT_EQ(First_Key_Down(), 4);
  QTest::mouseRelease(&widget_, Qt::MiddleButton);
  EXPECT_EQ(First_Key_Down(), 0);
}

TEST_F(Key_States_Test, AKeyBoundToAShortcutStillCountsAsHeld) {
  QWidget window;
  auto* help = new QAction(&window);
  help->setShortcut(Qt::Key_F1);
  window.addAction(help);
  int triggered = 0;
  QObject::connect(help, &QAction::triggered, [&] { ++triggered; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyPress(&window, Qt::Key_F1);
  EXPECT_EQ(triggered, 1);
  EXPECT_TRUE(F1_Down());
  QTest::keyRelease(&window, Qt::Key_F1);
  EXPECT_FALSE(F1_Down());
}

// Whenever the keyboard goes elsewhere, a key let go meanwhile may never be seen let go: a
// window that a modal one blocks gets no key events, another window or program gets the
// release. The table then holds no key.
TEST_F(Key_States_Test, KeysAreForgottenWhenTheKeyboardGoesElsewhere) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QWindow* handle = window.windowHandle();

  // A modal window comes while A is held; A's release to the blocked window goes nowhere.
  QTest::keyPress(handle, Qt::Key_A);
  ASSERT_TRUE(Key_Down(65));
  QDialog box(&window);
  box.setModal(true);
  box.show();
  EXPECT_EQ(First_Key_Down(), 0);
  QTest::keyRelease(handle, Qt::Key_A);
  // Escape pressed in the box closes it; its release goes to the window behind.
  QTest::keyPress(box.windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(First_Key_Down(), 0);

  // Another window of the program takes the keyboard while B is held.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyPress(handle, Qt::Key_B);
  ASSERT_TRUE(Key_Down(66));
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(First_Key_Down(), 0);
}

// Every dialog of the program's dialog layer has the keyboard while it is up, answered by the
// user or by script: the key that brought it up and the keys that answered it are not held
// afterwards, whether or not their releases were seen.
TEST_F(Key_States_Test, KeysAreForgottenWhenADialogComesAndGoes) {
  Scripted_Dialogs dialogs;
  dialogs.Expect_Message("Override existing result?", vbCancel);
  dialogs.Expect_Input("Heat number", "3");
  QTest::keyPress(&widget_, Qt::Key_3);
  ASSERT_TRUE(Key_Down('3'));
  EXPECT_EQ(MsgBox("Override existing result?", vbOKCancel), vbCancel);
  EXPECT_EQ(First_Key_Down(), 0);
  QTest::keyPress(&widget_, Qt::Key_Return);
  EXPECT_EQ(InputBox("Heat number"), "3");
  EXPECT_EQ(First_Key_Down(), 0);
  dialogs.Verify();
}

TEST(Key_Filter_Map, QtKeysToVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_F, Qt::NoModifier, 70},           {Qt::Key_Z, Qt::NoModifier, 90},
      {Qt::Key_0, Qt::NoModifier, 48},           {Qt::Key_Exclam, Qt::ShiftModifier, 49},
      {Qt::Key_F1, Qt::NoModifier, 112},         {Qt::Key_F24, Qt::NoModifier, 135},
      {Qt::Key_5, Qt::KeypadModifier, 101},      {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {Qt::Key_Asterisk, Qt::ShiftModifier, 56}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Home, Qt::KeypadModifier, 36},    {Qt::Key_Control, Qt::NoModifier, 17},
      {Qt::Key_AltGr, Qt::NoModifier, 18},       {Qt::Key_Print, Qt::NoModifier, 44},
      {Qt::Key_Escape, Qt::NoModifier, 27},      {Qt::Key_Adiaeresis, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Vk_Of_Qt_Key(c.key, c.modifiers), c.code) << "Qt key 0x" << std::hex << c.key;
  }
}

}  // namespace
}  // namespace zv
