// The one Trim and the one twips conversion of the program.
#include <gtest/gtest.h>

#include <string>

#include "platform/trim.h"
#include "platform/twips.h"

namespace zv {
namespace {

TEST(Trim_Test, TheCharactersEachCallerNames) {
  struct Case {
    std::string_view text, chars, trimmed, left, right;
  };
  // Blanks means the space alone, so a tab at the edge shields the spaces behind it.
  // Blanks_And_Tabs still stops at a line end, which only White_Space removes.
  const Case cases[] = {
      {"  a b  ", Blanks, "a b", "a b  ", "  a b"},
      {"\t a \t", Blanks, "\t a \t", "\t a \t", "\t a \t"},
      {"\t a \t", Blanks_And_Tabs, "a", "a \t", "\t a"},
      {" a\r\n", Blanks_And_Tabs, "a\r\n", "a\r\n", " a\r\n"},
      {" a\r\n", White_Space, "a", "a\r\n", " a"},
      {"   ", Blanks, "", "", ""},
      {"", White_Space, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Trim(c.text, c.chars), c.trimmed);
    EXPECT_EQ(LTrim(c.text, c.chars), c.left);
    EXPECT_EQ(RTrim(c.text, c.chars), c.right);
  }
  // Without a second argument, spaces are stripped.
  EXPECT_EQ(Trim(" x "), "x");
}

TEST(Twips_Test, FifteenToThePixelRoundedToTheNearest) {
  EXPECT_EQ(Twips_Per_Pixel, 15);
  // Halves round away from zero: 7.5 / 15 = 0.5 gives 1 and -7.5 gives -1. 22 / 15 is about 1.47
  // and gives 1, 23 / 15 about 1.53 and gives 2.
  const struct {
    double twips;
    int pixels;
  } cases[] = {{0, 0}, {7, 0}, {7.5, 1}, {15, 1}, {22, 1}, {23, 2}, {9012, 601}, {-7.5, -1}};
  for (const auto& c : cases) EXPECT_EQ(Twips_To_Pixels(c.twips), c.pixels) << c.twips;
}

}  // namespace
}  // namespace zv
