/*
 * Checks number and text conversions that follow Visual Basic's rules. CInt, CLng and CDbl are
 * strict: text that isn't a number as a whole, or a value out of range, raises a run-time error,
 * and Error_Of runs the call and returns that error's number for comparison. Val is lenient and
 * takes what it can from the front of the text.
 */
#include "platform/vb_convert.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "platform/vb_error.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

TEST(Vb_Convert, CInt_And_CLng_Round_Half_To_Even) {
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. The range applies after
  // rounding: -32768.5 becomes -32768 and still fits CInt.
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{0.5, 0},   {1.5, 2},         {2.5, 2},          {-0.5, 0},
               {-1.5, -2}, {-2.5, -2},       {2.4999, 2},       {2.5001, 3},
               {-2.6, -3}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
    EXPECT_EQ(CLng(c.in), c.out) << c.in;
  }
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
}

TEST(Vb_Convert, Out_Of_Range_Is_Overflow) {
  // 32767.5 is a tie whose even neighbour is 32768, one too many for CInt, and -32768.6 rounds to
  // -32769.
  for (double v : {32767.5, -32768.6, 1e10, std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(Error_Of([&] { CInt(v); }), vberr::Overflow) << v;
  }
  EXPECT_EQ(Error_Of([] { CLng(2147483647.5); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([] { CLng(-2147483649.0); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([] { CInt(std::string_view("40000")); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([] { CDbl("1e999"); }), vberr::Overflow);
}

TEST(Vb_Convert, Text_Conversions) {
  // Hex of up to four digits is read as a signed 16-bit value, so &HFFFF is -1, while &H10000 is
  // 65536. A bare & means octal: &17 is 15. D works as an exponent letter, and a value too small
  // for a double becomes 0 without an error.
  struct Case {
    const char* in;
    double out;
  } cases[] = {{"12", 12},         {"  -7  ", -7}, {"+3", 3},      {"2.5", 2.5},     {".5", 0.5},
               {"5.", 5},          {"1e3", 1000},  {"1.5D2", 150}, {"&HFF", 255},    {"&HFFFF", -1},
               {"&H10000", 65536}, {"&O17", 15},   {"&17", 15},    {"\t42\r\n", 42}, {"1e-999", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CDbl(c.in), c.out) << c.in;
  EXPECT_EQ(CInt(std::string_view("2.5")), 2);
  EXPECT_EQ(CLng(std::string_view("-3.5")), -4);
}

TEST(Vb_Convert, Not_A_Number_Is_Type_Mismatch) {
  for (const char* s : {"", "  ", "abc", "12abc", "1,5", "--1", "+", ".", "1e", "&H", "&HFG", "inf",
                        "nan", "0x10", "1 2"}) {
    EXPECT_EQ(Error_Of([&] { CDbl(s); }), vberr::Type_Mismatch) << '"' << s << '"';
    EXPECT_EQ(Error_Of([&] { CInt(std::string_view(s)); }), vberr::Type_Mismatch) << s;
    EXPECT_FALSE(IsNumeric(s)) << s;
  }
  EXPECT_TRUE(IsNumeric(" 1.25 "));
  EXPECT_TRUE(IsNumeric("&H1F"));
  // Numeric in form is enough here, although CDbl raises Overflow for the same text.
  EXPECT_TRUE(IsNumeric("1e999"));
}

TEST(Vb_Convert, Decimal_Point_Ignores_The_Locale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that `old` points to.
  std::string saved = old ? old : "C";
  // A comma-decimal locale when the machine has one; the point must still be the point.
  if (std::setlocale(LC_NUMERIC, "sv_SE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_DOUBLE_EQ(CDbl("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(Val("2.5"), 2.5);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_DOUBLE_EQ(CDbl("2.5"), 2.5);
}

TEST(Vb_Convert, Int_Floors_And_Fix_Truncates) {
  struct Case {
    double in, int_out, fix_out;
  } cases[] = {{2.7, 2, 2}, {-2.7, -3, -2}, {-2.0, -2, -2}, {0.2, 0, 0}, {-0.2, -1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Int(c.in), c.int_out) << c.in;
    EXPECT_EQ(Fix(c.in), c.fix_out) << c.in;
  }
}

TEST(Vb_Convert, Val_Reads_The_Leading_Number) {
  // Val drops blanks, tabs and line ends even between digits, so "1 2 3" is 123. An exponent
  // without digits is left out: "1e" gives 1.
  struct Case {
    const char* in;
    double out;
  } cases[] = {{"12abc", 12},  {"  -3.5 m", -3.5}, {"1 2 3", 123}, {"abc", 0},     {"", 0},
               {"1.2.3", 1.2}, {"1e", 1},          {"2e2x", 200},  {"&H1Fzz", 31}, {"&O7", 7},
               {"-", 0},       {".5", 0.5},        {"\t7\n8", 78}, {"1,5", 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
  // Too large a number is held at the greatest double, where CDbl raises Overflow.
  EXPECT_EQ(Val("1e999"), std::numeric_limits<double>::max());
}

}  // namespace
}  // namespace zv
