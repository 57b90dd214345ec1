// The three line-doubling kernels on row-tagged pictures: each row is filled with its own tag,
// so the rows of the result tell which source row landed where. The buffers hold exactly the
// picture's rows between guard bytes, so a row written past the end shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "tests/kernels/guarded_buffer.h"
#include "tests/kernels/library_exports.h"

namespace zv::test {
namespace {

// Odd on purpose: rows of 93 bytes, which padding to 4 would change, and longer than a guard.
constexpr int32_t kWidth = 31;
constexpr size_t kRow = 3 * kWidth;

// Row r holds its tag in every byte: r + 1 for the small pictures, never 0, which marks a row
// never written.
int Tag(int64_t row) { return static_cast<int>(row % 250) + 1; }

Guarded_Buffer Tagged(int64_t rows) {
  Guarded_Buffer b(rows > 0 ? static_cast<size_t>(rows) * kRow : 0);
  for (int64_t r = 0; r < rows; ++r) std::memset(b.data() + r * kRow, Tag(r), kRow);
  return b;
}

// The tag of each row, or -1 for a row whose bytes disagree.
std::vector<int> Tags(const Guarded_Buffer& b) {
  std::vector<int> tags;
  for (size_t r = 0; r < b.size() / kRow; ++r) {
    const uint8_t* row = b.data() + r * kRow;
    bool same = true;
    for (size_t i = 1; i < kRow; ++i) same = same && row[i] == row[0];
    tags.push_back(same ? row[0] : -1);
  }
  return tags;
}

struct Case {
  int32_t count, field;
  std::vector<int> rows;  // the tags expected, one per row of the picture
};

TEST(LineDoubling, DeinterlaceFrame2DoublesOneFieldIntoTheDestination) {
  const Case cases[] = {
      {4, 1, {1, 1, 3, 3}},
      {4, 0, {1, 1, 3, 3}},
      {4, 3, {1, 1, 3, 3}},
      {4, 2, {0, 2, 2, 0}},
      {6, 2, {0, 2, 2, 4, 4, 0}},
      {3, 2, {0, 2, 2}},
      {5, 1, {1, 1, 3, 3, 5}},
      {5, 2, {0, 2, 2, 4, 4}},
      {2, 1, {1, 1}},
      {2, 2, {0, 2}},
      {1, 1, {1}},
      {1, 2, {0}},
      {0, 1, {}},
      {0, 2, {}},
      {-3, 1, {}},
      {-3, 2, {}},
      {INT_MIN, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " lines, field " << c.field);
    const int64_t rows = c.count > 0 ? c.count : 0;
    Guarded_Buffer src = Tagged(rows);
    Guarded_Buffer dst(src.size(), 0);
    EXPECT_EQ(Exports().deinterlaceFrame2(src.data(), dst.data(), kWidth, c.count, c.field), 1);
    EXPECT_EQ(Tags(dst), c.rows);
    EXPECT_TRUE(dst.Guards_Intact());
  }
}

TEST(LineDoubling, DeinterlaceFrame2OnAFullField) {
  for (int32_t field : {1, 2}) {
    SCOPED_TRACE(field);
    Guarded_Buffer src = Tagged(576);
    Guarded_Buffer dst(src.size(), 0);
    Exports().deinterlaceFrame2(src.data(), dst.data(), kWidth, 576, field);
    const std::vector<int> tags = Tags(dst);
    for (int r = 0; r < 576; ++r) {
      // Field 1 gives each even source row twice; field 2 each odd one, top and bottom kept.
      int want = field == 1 ? Tag(r / 2 * 2) : Tag((r - 1) / 2 * 2 + 1);
      if (field == 2 && (r == 0 || r == 575)) want = 0;
      ASSERT_EQ(tags[r], want) << "row " << r;
    }
    EXPECT_TRUE(dst.Guards_Intact());
  }
}

TEST(LineDoubling, DeinterlaceFrame2SameBufferDoublesInPlace) {
  Guarded_Buffer pic = Tagged(6);
  Exports().deinterlaceFrame2(pic.data(), pic.data(), kWidth, 6, 1);
  EXPECT_EQ(Tags(pic), (std::vector<int>{1, 1, 3, 3, 5, 5}));
}

TEST(LineDoubling, DeinterlaceFrameDoublesInPlaceOverPairs) {
  const Case cases[] = {
      {1, 0, {1, 1}},
      {2, 0, {1, 1, 3, 3}},
      {3, 5, {1, 1, 3, 3, 5, 5}},
      {2, 1, {1, 2, 2, 4}},
      {3, 1, {1, 2, 2, 4, 4, 6}},
      // One pair with field 1 has no step to make; the count is not run down past 0.
      {1, 1, {1, 2}},
      {0, 0, {}},
      {0, 1, {}},
      {-1, 0, {}},
      {-1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " pairs, field " << c.field);
    Guarded_Buffer pic = Tagged(c.count > 0 ? 2 * int64_t{c.count} : 0);
    int ignored = 0;
    EXPECT_EQ(Exports().deinterlaceFrame(pic.data(), &ignored, kWidth, c.count, c.field), 1);
    EXPECT_EQ(Tags(pic), c.rows);
    EXPECT_TRUE(pic.Guards_Intact());
  }
}

TEST(LineDoubling, DeinterlaceFrameOnAFullFrame) {
  for (int32_t field : {0, 1}) {
    SCOPED_TRACE(field);
    Guarded_Buffer pic = Tagged(576);
    Exports().deinterlaceFrame(pic.data(), nullptr, kWidth, 288, field);
    const std::vector<int> tags = Tags(pic);
    for (int r = 0; r < 576; ++r) {
      // Field 0 writes rows 1, 3, ..., 575 from the row above; field 1 rows 2, 4, ..., 574.
      const bool written = field == 0 ? r % 2 == 1 : r % 2 == 0 && r >= 2 && r <= 574;
      ASSERT_EQ(tags[r], written ? Tag(r - 1) : Tag(r)) << "row " << r;
    }
    EXPECT_TRUE(pic.Guards_Intact());
  }
}

TEST(LineDoubling, LinedoubleCopiesEvenRowsDown) {
  const Case cases[] = {
      {4, 0, {1, 1, 3, 3}},
      {6, 0, {1, 1, 3, 3, 5, 5}},
      {5, 0, {1, 1, 3, 3, 5}},
      {2, 0, {1, 1}},
      {1, 0, {1}},
      {0, 0, {}},
      {-2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " lines");
    Guarded_Buffer pic = Tagged(c.count > 0 ? c.count : 0);
    EXPECT_EQ(Exports().linedouble(pic.data(), kWidth, c.count), 1);
    EXPECT_EQ(Tags(pic), c.rows);
    EXPECT_TRUE(pic.Guards_Intact());
  }
}

TEST(LineDoubling, ZeroOrNegativeWidthTouchesNothing) {
  Guarded_Buffer a = Tagged(4), b = Tagged(4);
  const std::vector<uint8_t> before = b.all();
  for (int32_t width : {0, -1, INT_MIN}) {
    Exports().deinterlaceFrame2(a.data(), b.data(), width, 4, 1);
    Exports().deinterlaceFrame(b.data(), nullptr, width, 2, 0);
    Exports().linedouble(b.data(), width, 4);
  }
  EXPECT_EQ(b.all(), before);
}

}  // namespace
}  // namespace zv::test
