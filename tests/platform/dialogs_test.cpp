/*
 * Scripted_Dialogs becomes the current dialog provider for its lifetime: a test queues
 * expectations, the calling code opens a box, and the scripted answer comes back while the prompt
 * is recorded in Prompts(). A box that doesn't match, or an expectation left over, is a non-fatal
 * gtest failure, which the failure tests catch as their expected result. Providers nest, and with
 * none set the default button answers.
 */
#include "platform/dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/scripted_dialogs.h"

namespace zv {
namespace {

// A caller as the program has them: asks, and acts on the answer.
std::string Ask_Override() {
  if (MsgBox("Override existing result?", vbYesNo + vbQuestion) == vbNo) return "kept";
  auto heat = InputBox("Heat number", "Heat", "1");
  return heat ? "heat " + *heat : "cancelled";
}

TEST(Dialogs, A_Scripted_Answer_Reaches_The_Caller) {
  Scripted_Dialogs d;
  d.Expect_Message("Override existing result?", vbYes);
  d.Expect_Input("Heat number", "3");
  EXPECT_EQ(Ask_Override(), "heat 3");
  // With vbNo the helper returns before it reaches InputBox, so no second input is queued; one
  // would be left over at Verify().
  d.Expect_Message("Override existing result?", vbNo);
  EXPECT_EQ(Ask_Override(), "kept");
  d.Verify();

  // Two prompts from the first run and one from the second. The assertion stops the test before
  // the indexing below could go past the end.
  ASSERT_EQ(d.Prompts().size(), 3u);
  EXPECT_EQ(d.Prompts()[0].buttons, vbYesNo + vbQuestion);
  EXPECT_EQ(d.Prompts()[0].title, Default_Dialog_Title());
  EXPECT_EQ(d.Prompts()[1].title, "Heat");
  EXPECT_EQ(d.Prompts()[1].default_text, "1");
  EXPECT_EQ(d.Count_Messages("Override existing result?"), 2);
}

TEST(Dialogs, Cancelled_Input_And_File_Dialogs_Give_Nothing) {
  Scripted_Dialogs d;
  d.Expect_Input_Containing("number", std::nullopt);
  d.Expect_Open_File("/tmp/a.qv3");
  d.Expect_Save_File(std::nullopt);
  d.Expect_Folder("/tmp");
  EXPECT_EQ(InputBox("Heat number"), std::nullopt);
  EXPECT_EQ(Open_File_Dialog({"Open", "/tmp", "", "*.qv3"}), "/tmp/a.qv3");
  EXPECT_EQ(Save_File_Dialog({"Save", "/tmp", "x.csv", ""}), std::nullopt);
  EXPECT_EQ(Browse_Folder_Dialog("Marathon folder", "/var"), "/tmp");
  EXPECT_EQ(d.Prompts()[2].request.file_name, "x.csv");
  EXPECT_EQ(d.Prompts()[3].default_text, "/var");
}

TEST(Dialogs, Unexpected_Prompt_Fails_The_Test) {
  EXPECT_NONFATAL_FAILURE(
      {
        Scripted_Dialogs d;
        EXPECT_EQ(MsgBox("Surprise", vbYesNo + vbDefaultButton2), vbNo);
      },
      "Unexpected message box \"Surprise\"");
  // The macro demands exactly one failure. The mismatch leaves the expectation of "First" in
  // place, so the last call has to use it up before the object is destroyed.
  EXPECT_NONFATAL_FAILURE(
      {
        Scripted_Dialogs d;
        d.Expect_Message("First");
        MsgBox("Second");
        MsgBox("First");
      },
      "expected message box \"First\"");
}

TEST(Dialogs, Unmet_Expectation_And_Impossible_Answer_Fail_The_Test) {
  // The scripted object lives inside the statement, so the leftover expectation is reported at its
  // closing brace, while the macro is still listening.
  EXPECT_NONFATAL_FAILURE(
      {
        Scripted_Dialogs d;
        d.Expect_Message("Never shown");
      },
      "\"Never shown\" was never shown");
  EXPECT_NONFATAL_FAILURE(
      {
        Scripted_Dialogs d;
        d.Expect_Message("OK only", vbYes);
        MsgBox("OK only", vbOKOnly);
      },
      "has no Yes button");
}

TEST(Dialogs, Allowed_Messages_Come_Any_Number_Of_Times) {
  Scripted_Dialogs d;
  d.Allow_Message("Warning", vbCancel);
  // The allowed box is shown before and after this one without using up the expectation or
  // disturbing its order.
  d.Expect_Message("Real question", vbRetry);
  EXPECT_EQ(MsgBox("Warning", vbOKCancel), vbCancel);
  EXPECT_EQ(MsgBox("Real question", vbRetryCancel), vbRetry);
  EXPECT_EQ(MsgBox("Warning", vbOKCancel), vbCancel);
}

TEST(Dialogs, Scripted_Answerer_Restores_The_Previous_One) {
  Dialog_Provider* before = Current_Dialog_Provider();
  {
    Scripted_Dialogs outer;
    {
      Scripted_Dialogs inner;
      EXPECT_EQ(Current_Dialog_Provider(), &inner);
    }
    EXPECT_EQ(Current_Dialog_Provider(), &outer);
  }
  EXPECT_EQ(Current_Dialog_Provider(), before);
}

TEST(Dialogs, Without_An_Answerer_The_Default_Button_Answers) {
  // The provider is shared by the whole process, so the old one is kept here and put back at the
  // end of the test.
  Dialog_Provider* before = Set_Dialog_Provider(nullptr);
  struct Case {
    int buttons;
    Msg_Result answer;
  } cases[] = {{vbOKOnly, vbOK},
               {vbYesNo + vbDefaultButton2, vbNo},
               {vbYesNoCancel + vbDefaultButton3 + vbCritical, vbCancel},
               {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
               {vbOKCancel + vbDefaultButton3, vbOK},
               {vbRetryCancel + vbExclamation, vbRetry}};
  // A default beyond the last button falls back to the first: vbOKCancel with vbDefaultButton3 has
  // only two buttons and answers vbOK.
  for (const auto& c : cases) EXPECT_EQ(MsgBox("x", c.buttons), c.answer) << c.buttons;
  EXPECT_EQ(InputBox("x"), std::nullopt);
  Set_Dialog_Provider(before);
}

}  // namespace
}  // namespace zv
