// Every form of the picture kernels that runs on this processor against the plain reference,
// on random pictures of odd and even sizes around the block and tile edges of the fast forms.
// Whole buffers are compared, padding and guard bytes included.
#include "kernels/kernel_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/kernels/guarded_buffer.h"
#include "tests/kernels/scalar_reference.h"

namespace zv::test {
namespace {

// Usable_Paths fills the array and returns how many entries it set, so only the first n pointers
// are copied and the slots after them are left unread. The order is kept, because the last test
// here takes the front as the baseline and the back as the best form.
std::vector<const pelk::Kernel_Path*> Runnable_Paths() {
  const pelk::Kernel_Path* paths[3];
  const int n = pelk::Usable_Paths(paths);
  return {paths, paths + n};
}

// The parameter is the kernel form under test, compared with the Ref_ functions on identical
// input. GoogleTest builds a new fixture for every test and parameter, so random_ restarts from
// its fixed seed and each form meets the same pictures in the same test.
class KernelPaths : public ::testing::TestWithParam<const pelk::Kernel_Path*> {
 protected:
  const pelk::Kernel_Path& path() const { return *GetParam(); }
  std::mt19937 random_{20070617};

  // The padding of each row is randomized along with the pixels, so a kernel that writes there
  // changes bytes the comparison sees.
  Guarded_Buffer Random_Picture(int32_t width, int32_t height) {
    Guarded_Buffer b(static_cast<size_t>(Ref_Padded_Stride(width)) * height);
    b.Randomize(random_);
    return b;
  }
};

struct Size {
  int32_t width, height;
};

// Widths around the 16- and 32-pixel mirror blocks and the 4-pixel turn blocks, heights around
// the 4- and 8-row turn blocks and the 64-row tiles, and a few that are neither.
const Size kSizes[] = {{1, 1},   {2, 3},   {3, 2},   {4, 4},   {5, 7},   {7, 5},  {8, 1},  {9, 10},
                       {12, 11}, {6, 19},  {20, 18}, {40, 12}, {15, 4},  {16, 9}, {17, 6}, {31, 33},
                       {32, 32}, {33, 31}, {35, 37}, {47, 2},  {48, 3},  {49, 5}, {62, 2}, {63, 3},
                       {64, 65}, {97, 36}, {130, 3}, {3, 130}, {70, 131}};

// The sources are weighted by alpha and 30 - alpha, so at 0 and 30 one source counts alone.
// Outside that range the quotient need not fit a byte, and INT_MAX and INT_MIN also overflow 32
// bits in the products.
const int32_t kAlphas[] = {0, 1, 7, 15, 29, 30, 31, -1, 40, 1000, -77777, INT_MAX, INT_MIN};

TEST_P(KernelPaths, ABlendSeparateAndInPlace) {
  for (const Size& s : kSizes) {
    for (int32_t alpha : kAlphas) {
      SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " alpha " << alpha);
      const Guarded_Buffer a = Random_Picture(s.width, s.height);
      const Guarded_Buffer b = Random_Picture(s.width, s.height);
      // want copies got's random bytes, so a byte that neither side writes stays equal, while a
      // byte that only one side writes differs unless it happens to get its old value.
      Guarded_Buffer got = Random_Picture(s.width, s.height), want = got;
      path().ABlend(a.data(), got.data(), b.data(), s.width, s.height, alpha);
      Ref_ABlend(a.data(), want.data(), b.data(), s.width, s.height, alpha);
      ASSERT_EQ(got.all(), want.all());

      // The destination is now the first source itself, so a form must load a block before it
      // stores over it. The next part does the same with the second source.
      Guarded_Buffer first = a, first_want = a;
      path().ABlend(first.data(), first.data(), b.data(), s.width, s.height, alpha);
      Ref_ABlend(first_want.data(), first_want.data(), b.data(), s.width, s.height, alpha);
      ASSERT_EQ(first.all(), first_want.all());

      Guarded_Buffer second = b, second_want = b;
      path().ABlend(a.data(), second.data(), second.data(), s.width, s.height, alpha);
      Ref_ABlend(a.data(), second_want.data(), second_want.data(), s.width, s.height, alpha);
      ASSERT_EQ(second.all(), second_want.all());
    }
  }
}

// A destination that overlaps a source at an offset: the bytes then depend on the order in
// which they are made, and the fast forms must keep the plain order.
TEST_P(KernelPaths, ABlendOverlappingAtAnOffset) {
  const int32_t width = 33, height = 5;
  const size_t span = static_cast<size_t>(Ref_Padded_Stride(width)) * height;
  // With shift 3 and bytes made in ascending order, the result for byte i becomes the first source
  // of byte i + 3, which a 16-byte load would read too early.
  for (ptrdiff_t shift : {-17, -3, 3, 16, 51}) {
    for (int32_t alpha : {10, 45}) {
      SCOPED_TRACE(testing::Message() << "shift " << shift << " alpha " << alpha);
      // The 64 spare bytes on each side keep the shifted destination inside the buffer. A span is
      // 5 rows of 100 bytes, so shift -17 starts at byte 47, and shift 51 starts at 115 and ends
      // at 615 of 628.
      Guarded_Buffer shared(span + 128);
      shared.Randomize(random_);
      Guarded_Buffer want = shared;
      const Guarded_Buffer b = Random_Picture(width, height);
      path().ABlend(shared.data() + 64, shared.data() + 64 + shift, b.data(), width, height, alpha);
      Ref_ABlend(want.data() + 64, want.data() + 64 + shift, b.data(), width, height, alpha);
      ASSERT_EQ(shared.all(), want.all());
    }
  }
}

// Grey pixels have their grey value as luminance, so a palette of greys 30 apart lands on the
// "exactly 30 brighter" edge often; random colours cover the rest.
TEST_P(KernelPaths, LBlendAllModes) {
  // Eight pairs in this list are exactly 30 apart, such as 0 and 30 or 225 and 255. Others miss by
  // one, such as 31 and 60 or 59 and 90.
  const uint8_t greys[] = {0, 1, 29, 30, 31, 59, 60, 61, 90, 200, 225, 230, 255};
  std::uniform_int_distribution<size_t> pick(0, sizeof greys - 1);
  for (const Size& s : kSizes) {
    for (bool palette : {false, true}) {
      Guarded_Buffer src = Random_Picture(s.width, s.height);
      Guarded_Buffer dst = Random_Picture(s.width, s.height);
      if (palette) {
        const int64_t stride = Ref_Padded_Stride(s.width);
        for (int32_t r = 0; r < s.height; ++r) {
          // Only pixel bytes are replaced, so the padding keeps its random content.
          for (int32_t i = 0; i < 3 * s.width; i += 3) {
            const uint8_t gs = greys[pick(random_)], gd = greys[pick(random_)];
            for (int c = 0; c < 3; ++c) {
              src[r * stride + i + c] = gs;
              dst[r * stride + i + c] = gd;
            }
          }
        }
      }
      for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " mode " << mode
                                        << (palette ? " greys" : " colours"));
        Guarded_Buffer got = dst, want = dst;
        path().LBlend(src.data(), got.data(), s.width, s.height, mode);
        Ref_LBlend(src.data(), want.data(), s.width, s.height, mode);
        ASSERT_EQ(got.all(), want.all());

        // With one buffer as both pictures each pixel meets itself, so copying it or leaving it
        // gives the same bytes. A difference here means a stray write or a block stored back
        // wrongly.
        Guarded_Buffer same = src, same_want = src;
        path().LBlend(same.data(), same.data(), s.width, s.height, mode);
        Ref_LBlend(same_want.data(), same_want.data(), s.width, s.height, mode);
        ASSERT_EQ(same.all(), same_want.all());
      }
    }
  }
}

// A pixel whose weighted sum 81 green + 18 red + blue is exactly `sum` (0 to 25500).
void Put_Weighted_Sum(uint8_t* pixel, int sum) {
  // Green takes as much as it can, then red, and blue gets the rest: 3099 gives green 38 (3078),
  // red 1 (18) and blue 3. Blue is below 18 unless green and red are both at 255, and then it is
  // at most 25500 - 20655 - 4590 = 255.
  const int green = std::min(255, sum / 81);
  const int red = std::min(255, (sum - 81 * green) / 18);
  pixel[0] = static_cast<uint8_t>(sum - 81 * green - 18 * red);
  pixel[1] = static_cast<uint8_t>(green);
  pixel[2] = static_cast<uint8_t>(red);
}

// Every destination luminance against sources 29, 30 and 31 brighter and darker, each luminance
// made from the lowest and the highest sum that truncates to it, so that both the division and
// the "more than 30" and "less than 30" edges are met at every luminance and every place in a
// block of the fast forms.
TEST_P(KernelPaths, LBlendAtTheThresholds) {
  std::vector<std::pair<int, int>> sums;  // source, destination
  for (int yd = 0; yd <= 255; ++yd) {
    for (int delta : {-31, -30, -29, 29, 30, 31}) {
      const int ys = yd + delta;
      if (ys < 0 || ys > 255) continue;
      // Both ends matter because each luminance is truncated before the two are compared. Sums
      // 3000 and 99 have luminances 30 and 0, exactly 30 apart, but a form that subtracted first
      // would get 2901 / 100 = 29 and copy in mode 2.
      for (int sd : {100 * yd, 100 * yd + 99}) {
        for (int ss : {100 * ys, 100 * ys + 99}) {
          // White has the highest sum, 25500, so luminance 255 is met only with its lowest sum;
          // 25599 cannot be made from three bytes.
          if (sd <= 25500 && ss <= 25500) sums.emplace_back(ss, sd);
        }
      }
    }
  }
  // Rounded up to whole rows: the loops make 5412 pairs, which take 54 rows of 101 pixels and
  // leave the last 42 pixels random.
  const int32_t width = 101, height = static_cast<int32_t>((sums.size() + width - 1) / width);
  const int64_t stride = Ref_Padded_Stride(width);
  Guarded_Buffer src = Random_Picture(width, height), dst = Random_Picture(width, height);
  for (size_t i = 0; i < sums.size(); ++i) {
    const int64_t at =
        static_cast<int64_t>(i / width) * stride + 3 * static_cast<int64_t>(i % width);
    Put_Weighted_Sum(&src[at], sums[i].first);
    Put_Weighted_Sum(&dst[at], sums[i].second);
  }
  for (int32_t mode : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Guarded_Buffer got = dst, want = dst;
    path().LBlend(src.data(), got.data(), width, height, mode);
    Ref_LBlend(src.data(), want.data(), width, height, mode);
    ASSERT_EQ(got.all(), want.all());
    // Two kernels that did nothing would also agree, so each mode must have changed the
    // destination.
    ASSERT_NE(got.all(), dst.all());
  }
}

TEST_P(KernelPaths, FlipImageRGB24) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    Guarded_Buffer got = Random_Picture(s.width, s.height), want = got;
    path().FlipImageRGB24(got.data(), s.width, s.height);
    Ref_FlipImageRGB24(want.data(), s.width, s.height);
    ASSERT_EQ(got.all(), want.all());
  }
}

TEST_P(KernelPaths, Rotate90BothWays) {
  for (const Size& s : kSizes) {
    for (int32_t flag : {0, 1, -2}) {
      SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " flag " << flag);
      const Guarded_Buffer src = Random_Picture(s.width, s.height);
      // The turned picture has its sides swapped, so its rows are height pixels long and padded
      // for that length.
      Guarded_Buffer got = Random_Picture(s.height, s.width), want = got;
      path().Rotate90(src.data(), got.data(), s.width, s.height, flag);
      Ref_Rotate90(src.data(), want.data(), s.width, s.height, flag);
      ASSERT_EQ(got.all(), want.all());
    }
  }
}

// The steps are chained: got and want pass through both blends and the flip, and the turned
// pictures are made from that result. ASSERT_EQ ends the test at the first difference, so each
// later step starts from equal input.
TEST_P(KernelPaths, FullSizeField) {
  const int32_t width = 720, height = 576;
  const Guarded_Buffer a = Random_Picture(width, height), b = Random_Picture(width, height);
  Guarded_Buffer got = a, want = a;
  path().ABlend(a.data(), got.data(), b.data(), width, height, 20);
  Ref_ABlend(a.data(), want.data(), b.data(), width, height, 20);
  ASSERT_EQ(got.all(), want.all());
  path().LBlend(b.data(), got.data(), width, height, 2);
  Ref_LBlend(b.data(), want.data(), width, height, 2);
  ASSERT_EQ(got.all(), want.all());
  path().FlipImageRGB24(got.data(), width, height);
  Ref_FlipImageRGB24(want.data(), width, height);
  ASSERT_EQ(got.all(), want.all());
  // Line doubling works on rows of exactly 3 * width bytes. At 720 pixels that is 2160, a multiple
  // of 4, so the padded pictures can be used as they are.
  Guarded_Buffer doubled = Random_Picture(width, height), doubled_want = doubled;
  path().deinterlaceFrame2(a.data(), doubled.data(), width, height, 2);
  Ref_deinterlaceFrame2(a.data(), doubled_want.data(), width, height, 2);
  ASSERT_EQ(doubled.all(), doubled_want.all());
  for (int32_t flag : {0, 1}) {
    Guarded_Buffer turned = Random_Picture(height, width), turned_want = turned;
    path().Rotate90(got.data(), turned.data(), width, height, flag);
    Ref_Rotate90(want.data(), turned_want.data(), width, height, flag);
    ASSERT_EQ(turned.all(), turned_want.all());
  }
}

// Row lengths around the 16- and 128-byte copy steps, and counts around every edge.
TEST_P(KernelPaths, LineDoublingKernels) {
  for (int32_t width : {1, 2, 5, 11, 42, 43, 100}) {
    const size_t row = 3 * static_cast<size_t>(width);
    for (int32_t count : {-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 9, 17}) {
      // A count of zero or less gets a picture of no bytes, so a write at data() lands in the
      // guard.
      const size_t rows = count > 0 ? static_cast<size_t>(count) : 0;
      for (int32_t field : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message()
                     << "width " << width << " count " << count << " field " << field);
        Guarded_Buffer src(rows * row), got(rows * row);
        src.Randomize(random_);
        got.Randomize(random_);
        Guarded_Buffer want = got;
        path().deinterlaceFrame2(src.data(), got.data(), width, count, field);
        Ref_deinterlaceFrame2(src.data(), want.data(), width, count, field);
        ASSERT_EQ(got.all(), want.all());

        Guarded_Buffer same = src, same_want = src;
        path().deinterlaceFrame2(same.data(), same.data(), width, count, field);
        Ref_deinterlaceFrame2(same_want.data(), same_want.data(), width, count, field);
        ASSERT_EQ(same.all(), same_want.all());

        // deinterlaceFrame counts pairs of rows, so its picture needs twice as many rows.
        Guarded_Buffer pairs(2 * rows * row);
        pairs.Randomize(random_);
        Guarded_Buffer pairs_want = pairs;
        path().deinterlaceFrame(pairs.data(), width, count, field);
        Ref_deinterlaceFrame(pairs_want.data(), width, count, field);
        ASSERT_EQ(pairs.all(), pairs_want.all());
      }
      Guarded_Buffer doubled(rows * row);
      doubled.Randomize(random_);
      Guarded_Buffer doubled_want = doubled;
      path().linedouble(doubled.data(), width, count);
      Ref_linedouble(doubled_want.data(), width, count);
      ASSERT_EQ(doubled.all(), doubled_want.all());
    }
  }
}

TEST(KernelPathChoice, TheLibraryPicksTheFastestRunnableForm) {
  const std::vector<const pelk::Kernel_Path*> paths = Runnable_Paths();
  // front() and back() are undefined on an empty vector, so the test stops here in that case. The
  // last check compares addresses: Best_Path must return the very object that Usable_Paths lists
  // last, not an equal copy.
  ASSERT_FALSE(paths.empty());
  EXPECT_STREQ(paths.front()->name, "baseline");
  EXPECT_EQ(&pelk::Best_Path(), paths.back());
}

INSTANTIATE_TEST_SUITE_P(Runnable, KernelPaths, ::testing::ValuesIn(Runnable_Paths()),
                         [](const testing::TestParamInfo<const pelk::Kernel_Path*>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique in the suite, so every Kernel_Path name
                           // must meet both rules.
                           return std::string(info.param->name);
                         });

}  // namespace
}  // namespace zv::test
