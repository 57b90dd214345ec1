// The shared print state's pure parts: job titles, the preview window's size, the footer line.
#include "results/print_state.h"

#include <gtest/gtest.h>

#include <string>

#include "core/globals.h"
#include "core/system_info.h"
#include "platform/dialogs.h"
#include "platform/print.h"
#include "platform/ui/print_layer.h"
#include "results/form_lcs_preview.h"
#include "tests/support/fake_clock.h"

namespace zv {
namespace {

TEST(PrintStateTest, FoldSwedishLetters) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Sj\u00F6f\u00E4lt Regatta", "Sjofalt Regatta"},
      {"\u00D6\u00C4\u00C5\u00F6\u00E4\u00E5", "OAAoaa"},
      {"Caf\u00E9 M\u00FCller", "Caf\u00E9 M\u00FCller"},
      {"", ""},
      {"\u00E5\u00E5 Heat 1", "aa Heat 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fold_Swedish_Letters(c.in), c.out) << c.in;
}

TEST(PrintStateTest, AJobTitleIsTheProgramsTitleUntilTheJobEnds) {
  g_App_Title = "Zevarine HDMI";
  // The title is folded when it is set, and dialogs take it as their default title until
  // Abort_Print_Job brings back g_App_Title.
  Set_Print_Job_Title("Sj\u00F6f\u00E4lt Heat 3 Single");
  EXPECT_EQ(g_Print_Job_Title, "Sjofalt Heat 3 Single");
  EXPECT_EQ(Default_Dialog_Title(), "Sjofalt Heat 3 Single");
  Abort_Print_Job();
  EXPECT_EQ(Default_Dialog_Title(), "Zevarine HDMI");
}

TEST(PrintStateTest, PreviewSizeIsThePageShrunkToTheWorkArea) {
  const struct {
    double work_bottom;
    int width, height;
  } cases[] = {
      {16200, 11456, 16200},  // 11904 x 16200 / 16834
      {16834, 11904, 16834},
      {30000, 11904, 16834},  // never larger than the page
  };
  // Both sides shrink by the same factor, which is never above 1. For a work area of 16200 the
  // width is 11455.67, rounded to 11456; cutting off the decimals would give 11455.
  for (const auto& c : cases) {
    EXPECT_EQ(Form_LCS_preview::Preview_Size(11904, 16834, c.work_bottom), QSize(c.width, c.height))
        << c.work_bottom;
  }
}

TEST(PrintStateTest, PrintAreaOfAnA4Page) {
  g_Page_Width = A4_Page_Width;
  g_Page_Height = A4_Page_Height;
  Compute_Print_Area();
  // The margins are shares of the page: 5 percent at the left, right and bottom, 2 percent at the
  // top. For a width of 11904 that is 595.2 and 11904 - 595.2 = 11308.8.
  EXPECT_FLOAT_EQ(g_Print_Left, 595.2f);
  EXPECT_FLOAT_EQ(g_Print_Top, 336.68f);
  EXPECT_FLOAT_EQ(g_Print_Right, 11308.8f);
  EXPECT_FLOAT_EQ(g_Print_Bottom, 15992.3f);
}

TEST(PrintStateTest, FooterWithAFixedClock) {
  Fake_Clock clock;
  clock.Set_Now(2024, 5, 18, 10, 15, 30);
  g_Product_Title = "Zevarine_HDMI, Free v.";
  g_Footer_Version = "5.1.13 IDE";
  Pdf_Print_Service pdf("/nonexistent/x.pdf");
  Print_Service* old = Set_Print_Service(&pdf);

  // No printer: the footer keeps what it was.
  g_Print_Footer = "kept";
  // Without a printer Make_Print_Footer returns with the old text in place; it does not empty it.
  g_Printer_Count = 0;
  Make_Print_Footer();
  EXPECT_EQ(g_Print_Footer, "kept");

  g_Printer_Count = 1;
  Make_Print_Footer();
  EXPECT_EQ(g_Print_Footer,
            "Printed by Zevarine_HDMI, Free v. at: 2024-05-18 10:15:30 /5.1.13 IDE /Computer: " +
                Get_Computer_Name() + " /Printer: PDF file");
  // The service lives on this test's stack, so the former one must be put back before the test
  // ends, or the global pointer would dangle.
  Set_Print_Service(old);
  g_Printer_Count = 0;
  g_Print_Footer.clear();
}

}  // namespace
}  // namespace zv
