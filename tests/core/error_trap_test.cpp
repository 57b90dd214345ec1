/*
 * Exercises the error-trap wrappers by running lambdas that raise and checking what reaches the
 * report sink. The global g_Compiled decides the outcome: when true, the plain wrappers catch the
 * error, report it and return a zero value; when false, the error travels on as a VbError. The
 * fixture installs a sink that collects reports and puts the global back afterwards, so a test may
 * set it freely. Line numbers are checked through __LINE__, which makes the layout of several
 * statements part of the test.
 */
#include "core/error_trap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/trace.h"
#include "platform/vb_convert.h"
#include "tests/support/allocation_counter.h"

namespace zv {
namespace {

// The field order matches the sink's parameters, because the fixture fills a report by position
// from d, n, l, p and x.
struct Report {
  std::string desc;
  int32_t num;
  int32_t line;
  std::string proc;
  std::string extra;
};

class ErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_Compiled;
    Set_Error_Report_Sink([this](const std::string& d, int32_t n, int32_t l, const std::string& p,
                                 const std::string& x) {
      reports_.push_back({d, n, l, p, x});
    });
  }
  void TearDown() override {
    // The sink lambda holds this fixture's address, so it must be gone before reports_ is
    // destroyed.
    Set_Error_Report_Sink({});
    g_Compiled = saved_;
  }
  std::vector<Report> reports_;
  bool saved_ = false;
};

// Lives outside the function so that the test can compare it with the reported line after the
// lambda has ended.
int raise_line = 0;
int16_t Failing_Function(bool& after_ran) {
  return Trapped(
      "Failing_Function of Module Module_test",
      [&]() -> int16_t {
        // The + 1 names the line directly below, so nothing may be put between this statement and
        // the Raise.
        raise_line = __LINE__ + 1;
        Raise(vberr::Type_Mismatch);
        after_ran = true;
        return 7;
      },
      "extra");
}

TEST_F(ErrorTrapTest, TrappedErrorReachesHandlerAndCallerGoesOn) {
  g_Compiled = true;
  bool after = false;
  // The lambda would have returned 7; a trapped error gives a zero of the return type instead.
  EXPECT_EQ(Failing_Function(after), 0);
  EXPECT_FALSE(after);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].desc, "Type mismatch");
  EXPECT_EQ(reports_[0].num, 13);
  EXPECT_EQ(reports_[0].line, raise_line);
  EXPECT_EQ(reports_[0].proc, "Failing_Function of Module Module_test");
  EXPECT_EQ(reports_[0].extra, "extra");
}

TEST_F(ErrorTrapTest, UntrappedErrorPropagates) {
  g_Compiled = false;
  bool after = false;
  try {
    Failing_Function(after);
    FAIL() << "expected the error to propagate";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), 13);
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ErrorTrapTest, StandardExceptionsBecomeRunTimeErrors) {
  g_Compiled = true;
  Trapped("X of Module M", []() -> void { throw std::bad_alloc(); });
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].num, 7);
  EXPECT_EQ(reports_[0].line, 0);
}

// A helper that raises reports the statement of the procedure that called it, not a line of
// the helper's own file.
TEST_F(ErrorTrapTest, HelperErrorsReportTheCallersLine) {
  g_Compiled = true;
  // 40,000 elements are more than the 32,767 a signed 16-bit integer can count; the
  // String_To_Bytes row expects overflow, error 6, for it.
  std::vector<uint8_t> big(40'000);
  // A row stays on one source line so that its __LINE__ is also the line of the call inside its
  // lambda. Wrapping a row would make the expected and reported lines differ.
  struct Case {
    int32_t line;
    int32_t number;
    std::function<void()> call;
  };
  // clang-format off
  const Case cases[] = {
      {__LINE__, 13, [] { CInt(std::string_view("abc")); }},
      {__LINE__, 6, [] { CInt(std::string_view("40000")); }},
      {__LINE__, 6, [] { CLng(1e12); }},
      {__LINE__, 13, [] { CLng(std::string_view("12x")); }},
      {__LINE__, 13, [] { CDbl("x"); }},
      {__LINE__, 6, [] { CDbl("1e999"); }},
      {__LINE__, 11, [] { Vb_Divide(1, 0); }},
      {__LINE__, 11, [] { Round_To_Multiple(5, 0); }},
      {__LINE__, 6, [] { Max_Variant(1, 1e20); }},
      {__LINE__, 5, [] { InStr_Last(0, "abc", "b"); }},
      {__LINE__, 6, [&] { String_To_Bytes("a", big); }},
      {__LINE__, 53, [] { Get_File_Size("/nonexistent-folder/heat.qv3"); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Cleared for each row, so that the size check below counts this row's report alone.
    reports_.clear();
    Trapped("Caller of Module Module_test", c.call);
    ASSERT_EQ(reports_.size(), 1u) << c.line;
    EXPECT_EQ(reports_[0].num, c.number) << c.line;
    EXPECT_EQ(reports_[0].line, c.line);
  }
}

TEST_F(ErrorTrapTest, ExtraTextIsBuiltOnlyWhenThereIsAnErrorToReport) {
  g_Compiled = true;
  int built = 0;
  // The extra text is passed as a callable, not as a string; the counter shows whether the wrapper
  // called it.
  auto extra = [&] {
    ++built;
    return std::string(" my_fnum= 3");
  };
  EXPECT_EQ(Trapped_With_Extra(
                "Read of Class Module C", [] { return 5; }, extra),
            5);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(reports_.empty());

  int line = 0;
  const int result = Trapped_With_Extra(
      "Read of Class Module C",
      [&]() -> int {
        line = __LINE__ + 1;
        Raise(vberr::Subscript_Out_Of_Range);
      },
      extra);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(built, 1);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].num, 9);
  EXPECT_EQ(reports_[0].line, line);
  EXPECT_EQ(reports_[0].proc, "Read of Class Module C");
  EXPECT_EQ(reports_[0].extra, " my_fnum= 3");

  // Trapping off: the error goes on to the caller and no text is made.
  g_Compiled = false;
  // The count stays at 1 from the trapped error above, which proves that the propagating path
  // never called extra.
  EXPECT_THROW(Trapped_With_Extra(
                   "Read of Class Module C", [] { Raise(9); }, extra),
               VbError);
  EXPECT_EQ(built, 1);
}

TEST_F(ErrorTrapTest, OwnMessageInsteadOfTheReport) {
  g_Compiled = true;
  std::vector<int32_t> shown;
  // Takes the place of the report: it receives the VbError itself, and the fixture's sink must
  // stay empty.
  auto own = [&](const VbError& e) { shown.push_back(e.number()); };
  bool after = false;
  Trapped_With_Own_Message(
      [&] {
        Raise(vberr::Path_Not_Found);
        after = true;
      },
      own);
  EXPECT_FALSE(after);
  EXPECT_EQ(shown, std::vector<int32_t>{76});
  EXPECT_TRUE(reports_.empty());
  // A body that ends normally must not call the handler, so shown keeps its single entry.
  Trapped_With_Own_Message([&] { after = true; }, own);
  EXPECT_TRUE(after);
  EXPECT_EQ(shown.size(), 1u);

  g_Compiled = false;
  EXPECT_THROW(Trapped_With_Own_Message([] { Raise(vberr::Path_Not_Found); }, own), VbError);
  EXPECT_EQ(shown.size(), 1u);
}

// A handler with a step of its own: it sees the error first and either deals with it (no
// report) or lets the report follow, naming the statement that raised.
TEST_F(ErrorTrapTest, AnsweringTrapDealsWithSomeErrorsAndReportsTheRest) {
  g_Compiled = true;
  std::vector<std::string> steps;
  // Returning true means the error is dealt with, which happens for 75 alone; false lets the
  // report follow.
  auto answer = [&](const VbError& e) {
    steps.push_back("answer " + std::to_string(e.number()));
    return e.number() == vberr::Path_File_Access_Error;
  };
  // Replaces the fixture's sink so that answers and reports land in one list and their order can
  // be checked. It refers to locals of this test; TearDown removes it.
  Set_Error_Report_Sink(
      [&](const std::string&, int32_t n, int32_t l, const std::string& p, const std::string&) {
        steps.push_back("report " + std::to_string(n));
        reports_.push_back({{}, n, l, p, {}});
      });
  Trapped_Answering(
      "Export of Form F", [] { Raise(vberr::Path_File_Access_Error); }, answer);
  EXPECT_TRUE(reports_.empty());
  int line = 0;
  const int result = Trapped_Answering(
      "Export of Form F",
      [&]() -> int {
        line = __LINE__ + 1;
        Raise(vberr::Type_Mismatch);
      },
      answer);
  EXPECT_EQ(result, 0);
  // Error 75 is answered with true, so no report follows it. Error 13 is answered with false, so
  // its report comes directly after.
  EXPECT_EQ(steps, (std::vector<std::string>{"answer 75", "answer 13", "report 13"}));
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].line, line);
  EXPECT_EQ(reports_[0].proc, "Export of Form F");

  // Trapping off: the error goes on unanswered, unless the trap is armed whatever it holds.
  g_Compiled = false;
  steps.clear();
  EXPECT_THROW(Trapped_Answering(
                   "Export of Form F", [] { Raise(vberr::Path_File_Access_Error); }, answer),
               VbError);
  EXPECT_TRUE(steps.empty());
  // This variant traps even though g_Compiled is false. The answer for 6 is false, so both steps
  // are recorded.
  Always_Trapped_Answering(
      "Bend of Class Module C", [] { Raise(vberr::Overflow); }, answer);
  EXPECT_EQ(steps, (std::vector<std::string>{"answer 6", "report 6"}));
}

TEST_F(ErrorTrapTest, LiteralPlaceAndTraceTextsAllocateNothingWithoutAViewer) {
  g_Compiled = true;
  // Set by hand so that Trace_String starts from the state in which no viewer was found.
  detail::g_Trace_State = detail::Trace_State::No_Viewer;
  const long before = zv::test::g_Allocations.load();
  // The texts are too long for a string's inline storage, so turning one into a std::string would
  // allocate and show in the count.
  const int16_t value = Trapped(
      "Read_RGB_sample of Class Module Class_RGB_file_handler",
      []() -> int16_t {
        Trace_String("*Read_RGB_sample begin, a trace text longer than any short text");
        return 3;
      },
      " an extra text longer than any short text kept inline");
  Always_Trapped("Paint_Field of Form Frm_kanot_2, a longer place text", [] {});
  EXPECT_EQ(zv::test::g_Allocations.load() - before, 0);
  EXPECT_EQ(value, 3);
  // Puts back the state in which no lookup has been done, so that later tests do not inherit the
  // forced one.
  detail::g_Trace_State = detail::Trace_State::Not_Looked_Up;
}

}  // namespace
}  // namespace zv
