#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"

namespace zv {
namespace {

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
                                 const std::string& x) { reports_.push_back({d, n, l, p, x}); });
  }
  void TearDown() override {
    Set_Error_Report_Sink({});
    g_Compiled = saved_;
  }
  std::vector<Report> reports_;
  bool saved_ = false;
};

int raise_line = 0;
int16_t Failing_Function(bool& after_ran) {
  return Trapped("Failing_Function of Module Module_test", [&]() -> int16_t {
    raise_line = __LINE__ + 1;
    Raise(vberr::Type_Mismatch);
    after_ran = true;
    return 7;
  }, "extra");
}

TEST_F(ErrorTrapTest, TrappedErrorReachesHandlerAndCallerGoesOn) {
  g_Compiled = true;
  bool after = false;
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

}  // namespace
}  // namespace zv
