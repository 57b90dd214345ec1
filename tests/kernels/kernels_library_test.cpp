// The built libPelkGraphics.so through its exports: names, release text, counters, and the
// exact bytes of the picture kernels on small hand-made pictures with guard bytes around them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/kernels/guarded_buffer.h"
#include "tests/kernels/library_exports.h"
#include "tests/kernels/scalar_reference.h"

namespace zv::test {
namespace {

// Differs from the guard byte and from every pixel value used or expected on the hand-made
// pictures, so a pixel byte written into the padding shows.
constexpr uint8_t kPad = 0xEE;

size_t Stride(int32_t width) { return static_cast<size_t>(Ref_Padded_Stride(width)); }

// A width x height picture with every pixel byte `value` and every padding byte kPad.
Guarded_Buffer Flat_Picture(int32_t width, int32_t height, uint8_t value) {
  // The whole buffer starts as kPad and memset then covers only the 3 * width pixel bytes of each
  // row, which leaves the padding marked.
  Guarded_Buffer b(Stride(width) * height, kPad);
  for (int32_t r = 0; r < height; ++r) std::memset(b.data() + r * Stride(width), value, 3 * width);
  return b;
}

// Needs a picture whose padding was set to kPad beforehand. It checks the bytes from 3 * width up
// to the stride in each row, for width 5 just byte 15 of 16, and then the guards, so it sees
// strays between the rows as well as outside the picture.
bool Padding_Intact(const Guarded_Buffer& b, int32_t width, int32_t height) {
  for (int32_t r = 0; r < height; ++r) {
    for (size_t i = 3 * width; i < Stride(width); ++i) {
      if (b[r * Stride(width) + i] != kPad) return false;
    }
  }
  return b.Guards_Intact();
}

TEST(KernelsLibrary, ExportsTheTenEntriesByName) {
  for (const char* name :
       {"ABlend", "LBlend", "Rotate90", "FlipImageRGB24", "deinterlaceFrame", "deinterlaceFrame2",
        "linedouble", "CPU_Speed", "GetCycleCount", "BlendVersion"}) {
    EXPECT_NE(Library_Symbol(name), nullptr) << name;
  }
  // Declared by the program but never part of the library, and nothing of the inside shows.
  for (const char* name : {"Rotate90_TR", "Rotate90_rw", "MirrorRGB", "_ZN4pelk9Best_PathEv",
                           "_ZN4pelk13Baseline_PathE"}) {
    EXPECT_EQ(Library_Symbol(name), nullptr) << name;
  }
}

TEST(KernelsLibrary, BlendVersionGivesANewBlockWithTheSameTextEachCall) {
  char* first = Exports().BlendVersion();
  char* second = Exports().BlendVersion();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both blocks are still held here, so equal pointers would mean a shared buffer. The caller owns
  // each block and releases it with free.
  EXPECT_NE(first, second);
  EXPECT_EQ(std::string(first), "Release Jun 17 2007");
  EXPECT_EQ(std::string(second), std::string(first));
  std::free(first);
  std::free(second);
}

TEST(KernelsLibrary, CycleCountRuns) {
  const uint64_t before = Exports().GetCycleCount();
  // volatile keeps the compiler from removing the loop, so that real work lies between the two
  // readings.
  volatile uint64_t spin = 0;
  for (int i = 0; i < 100000; ++i) spin = spin + 1;
  EXPECT_GT(Exports().GetCycleCount(), before);
}

// The one test that spends the kernel's full second.
TEST(KernelsLibrary, CpuSpeedMeasuresAPlausibleClock) {
  const float mhz = Exports().CPU_Speed();
  // The bounds are wide because the clock depends on the machine. They still catch a wrong unit,
  // for example 3 or 3000000000 for a 3 GHz processor.
  EXPECT_GT(mhz, 50.0f);
  EXPECT_LT(mhz, 20000.0f);
}

struct Blend_Case {
  int32_t alpha;
  uint8_t first, second, expected;
};

// The expected bytes follow (first * alpha + second * (30 - alpha)) / 30 in wrapping 32-bit
// arithmetic, truncated toward zero, with the low byte kept. Alpha 40 on 255 and 0 gives 10200 /
// 30 = 340, stored as 84. Alpha 1000 on 3 and 7 gives -3790 / 30 = -126, stored as 130; rounding
// down would give 129. INT_MAX on 2 and 0 wraps to -2, and -2 / 30 is 0.
TEST(KernelsLibrary, ABlendTable) {
  const Blend_Case cases[] = {
      {30, 200, 17, 200},       {0, 200, 17, 17},   {15, 255, 0, 127},    {40, 255, 0, 84},
      {-10, 255, 0, 171},       {-10, 0, 255, 84},  {31, 255, 255, 255},  {1000, 3, 7, 130},
      {INT_MAX, 1, 0, 68},      {INT_MAX, 2, 0, 0}, {INT_MAX, 2, 1, 189}, {INT_MIN, 1, 0, 188},
      {INT_MIN, 255, 255, 255},
  };
  const int32_t width = 5, height = 3;  // 15 bytes of pixels, 1 of padding per row
  enum { kSeparate, kIntoFirst, kIntoSecond };
  for (const Blend_Case& c : cases) {
    for (int into : {kSeparate, kIntoFirst, kIntoSecond}) {
      // The braces turn the bytes into int, since a uint8_t would be printed as a character.
      SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " first " << int{c.first}
                                      << " second " << int{c.second} << " into " << into);
      // The sources are rebuilt for each placement, because writing in place destroys one of them.
      // No case expects 0x3C, so a byte left unwritten in the separate destination fails.
      Guarded_Buffer first = Flat_Picture(width, height, c.first);
      Guarded_Buffer second = Flat_Picture(width, height, c.second);
      Guarded_Buffer separate = Flat_Picture(width, height, 0x3C);
      Guarded_Buffer& dst = into == kIntoFirst ? first : into == kIntoSecond ? second : separate;
      EXPECT_EQ(Exports().ABlend(first.data(), dst.data(), second.data(), width, height, c.alpha),
                1);
      for (int32_t r = 0; r < height; ++r) {
        for (int32_t i = 0; i < 3 * width; ++i) {
          ASSERT_EQ(dst[r * Stride(width) + i], c.expected) << "row " << r << " byte " << i;
        }
      }
      EXPECT_TRUE(Padding_Intact(dst, width, height));
    }
  }
}

// Memory order, blue first. Pixels are copied and compared as 3 raw bytes, so the struct must hold
// these three bytes and nothing else.
struct Pixel {
  uint8_t b, g, r;
};

struct Luma_Case {
  const char* what;
  int32_t mode;
  Pixel source, destination;
  bool copied;
};

// Luminance is (81 green + 18 red + blue) / 100, truncated. Mode 1 copies a source pixel that is
// more than 30 brighter, and mode 2 one that is less than 30 brighter or is darker, so a
// difference of exactly 30 is copied by neither. White against y224 is 255 - 224 = 31, the
// smallest difference that mode 1 copies.
TEST(KernelsLibrary, LBlendTable) {
  const Pixel black{0, 0, 0};
  const Pixel red{0, 0, 255};     // luminance 45
  const Pixel blue{255, 0, 0};    // luminance 2
  const Pixel y30{3, 37, 0};      // (2997 + 3) / 100 = 30
  const Pixel y30_96{99, 37, 0};  // 30.96 truncates to 30
  const Pixel white{255, 255, 255};
  const Pixel y224{224, 224, 224};
  const Luma_Case cases[] = {
      {"brighter by 45 copies in mode 1", 1, red, black, true},
      {"brighter by 2 stays in mode 1", 1, blue, black, false},
      {"brighter by exactly 30 stays in mode 1", 1, y30, black, false},
      {"luminance truncates before comparing", 1, y30_96, black, false},
      {"255 against 224 copies in mode 1", 1, white, y224, true},
      {"brighter by 2 copies in mode 2", 2, blue, black, true},
      {"brighter by 45 stays in mode 2", 2, red, black, false},
      {"brighter by exactly 30 stays in mode 2", 2, y30, black, false},
      {"darker copies in mode 2", 2, black, white, true},
      {"mode 0 copies nothing", 0, red, black, false},
      {"mode 0 copies nothing either way", 0, blue, black, false},
      {"mode 3 copies nothing", 3, red, black, false},
      {"mode 3 copies nothing either way", 3, blue, black, false},
      {"mode -1 copies nothing", -1, blue, black, false},
  };
  const int32_t width = 3, height = 2;  // 9 bytes of pixels, 3 of padding per row
  for (const Luma_Case& c : cases) {
    SCOPED_TRACE(c.what);
    Guarded_Buffer src(Stride(width) * height, kPad), dst(Stride(width) * height, kPad);
    for (int32_t r = 0; r < height; ++r) {
      for (int32_t x = 0; x < width; ++x) {
        std::memcpy(src.data() + r * Stride(width) + 3 * x, &c.source, 3);
        std::memcpy(dst.data() + r * Stride(width) + 3 * x, &c.destination, 3);
      }
    }
    EXPECT_EQ(Exports().LBlend(src.data(), dst.data(), width, height, c.mode), 1);
    // A pixel is replaced whole or not at all, so the result must be one of the two inputs and
    // never a mix of their channels.
    const Pixel want = c.copied ? c.source : c.destination;
    for (int32_t r = 0; r < height; ++r) {
      for (int32_t x = 0; x < width; ++x) {
        EXPECT_EQ(std::memcmp(dst.data() + r * Stride(width) + 3 * x, &want, 3), 0)
            << "row " << r << " pixel " << x;
      }
    }
    EXPECT_TRUE(Padding_Intact(dst, width, height));
  }
}

// Pixel k of a picture as three distinct bytes.
Pixel P(int k) {
  // k can go up to 25 before a value wraps. Distinct bytes reveal a kernel that reverses bytes
  // instead of pixels: P(4) is 41, 42, 43 and would come out as 43, 42, 41.
  return {static_cast<uint8_t>(10 * k + 1), static_cast<uint8_t>(10 * k + 2),
          static_cast<uint8_t>(10 * k + 3)};
}

std::vector<uint8_t> Row_Of(std::initializer_list<int> pixels) {
  std::vector<uint8_t> row;
  for (int k : pixels) {
    const Pixel p = P(k);
    row.insert(row.end(), {p.b, p.g, p.r});
  }
  return row;
}

// Flag 0 is a clockwise quarter turn: the left column P0 P2 P4, read from the bottom, becomes the
// top row P4 P2 P0. A nonzero flag, negative ones included, transposes, so that column becomes the
// top row in its own order.
TEST(KernelsLibrary, Rotate90TurnsAndTransposesTheSmallExample) {
  // Two pixels wide, three rows high: P0 P1 / P2 P3 / P4 P5, rows of 8 bytes.
  Guarded_Buffer src(3 * 8, kPad);
  for (int k = 0; k < 6; ++k) {
    const Pixel p = P(k);
    std::memcpy(src.data() + (k / 2) * 8 + 3 * (k % 2), &p, 3);
  }
  struct Case {
    int32_t flag;
    std::vector<uint8_t> row0, row1;
  };
  const Case cases[] = {{0, Row_Of({4, 2, 0}), Row_Of({5, 3, 1})},
                        {1, Row_Of({0, 2, 4}), Row_Of({1, 3, 5})},
                        {-7, Row_Of({0, 2, 4}), Row_Of({1, 3, 5})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Guarded_Buffer dst(2 * 12, kPad);  // two rows of 9 bytes padded to 12
    EXPECT_EQ(Exports().Rotate90(src.data(), dst.data(), 2, 3, c.flag), 1);
    EXPECT_EQ(std::vector<uint8_t>(dst.data(), dst.data() + 9), c.row0);
    EXPECT_EQ(std::vector<uint8_t>(dst.data() + 12, dst.data() + 21), c.row1);
    // The result is three pixels wide and two high, hence the swapped sizes.
    EXPECT_TRUE(Padding_Intact(dst, 3, 2));
  }
}

// These widths leave 1, 2, 3 and 1 bytes of padding, so a mirror over the whole stride would bring
// padding to the front of the row. In the odd widths the middle pixel must stay where it is.
TEST(KernelsLibrary, FlipMirrorsEachRowAndLeavesThePadding) {
  struct Case {
    int32_t width;
    std::vector<uint8_t> before, after;
  };
  const Case cases[] = {{1, Row_Of({0}), Row_Of({0})},
                        {2, Row_Of({0, 1}), Row_Of({1, 0})},
                        {3, Row_Of({0, 1, 2}), Row_Of({2, 1, 0})},
                        {5, Row_Of({0, 1, 2, 3, 4}), Row_Of({4, 3, 2, 1, 0})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const int32_t height = 3;
    Guarded_Buffer pic(Stride(c.width) * height, kPad);
    for (int32_t r = 0; r < height; ++r) {
      std::memcpy(pic.data() + r * Stride(c.width), c.before.data(), c.before.size());
    }
    EXPECT_EQ(Exports().FlipImageRGB24(pic.data(), c.width, height), 1);
    for (int32_t r = 0; r < height; ++r) {
      EXPECT_EQ(std::vector<uint8_t>(pic.data() + r * Stride(c.width),
                                     pic.data() + r * Stride(c.width) + 3 * c.width),
                c.after)
          << "row " << r;
    }
    EXPECT_TRUE(Padding_Intact(pic, c.width, height));
  }
}

// Each call must still return 1. The fills differ so that a blend or turn that ran would show:
// mode 2 of LBlend, for instance, would copy the darker 1 over the 3. INT_MIN is there because
// three times that width does not fit in 32 bits.
TEST(KernelsLibrary, EmptyOrNegativeSizesTouchNothing) {
  const std::pair<int32_t, int32_t> sizes[] = {{0, 4}, {4, 0}, {-1, 4}, {4, -1}, {INT_MIN, 2}};
  for (auto [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    Guarded_Buffer a(64, 1), b(64, 2), d(64, 3);
    const std::vector<uint8_t> before = d.all();
    EXPECT_EQ(Exports().ABlend(a.data(), d.data(), b.data(), width, height, 15), 1);
    EXPECT_EQ(Exports().LBlend(a.data(), d.data(), width, height, 2), 1);
    EXPECT_EQ(Exports().FlipImageRGB24(d.data(), width, height), 1);
    EXPECT_EQ(Exports().Rotate90(a.data(), d.data(), width, height, 0), 1);
    EXPECT_EQ(d.all(), before);
  }
}

// The exports hand their work to the fastest form this processor runs; on a full-size field
// picture that form gives the reference bytes.
TEST(KernelsLibrary, FullSizeFieldMatchesTheReference) {
  // Each step works on the result of the one before, so got and want must stay equal all the way.
  // EXPECT_EQ does not stop the test, so after one mismatch the later ones may only be its
  // consequence.
  const int32_t width = 720, height = 576;
  std::mt19937 random(576);
  Guarded_Buffer a(Stride(width) * height), b(Stride(width) * height);
  a.Randomize(random);
  b.Randomize(random);
  Guarded_Buffer got = a, want = a;
  Exports().ABlend(a.data(), got.data(), b.data(), width, height, 11);
  Ref_ABlend(a.data(), want.data(), b.data(), width, height, 11);
  EXPECT_EQ(got.all(), want.all());
  Exports().LBlend(b.data(), got.data(), width, height, 1);
  Ref_LBlend(b.data(), want.data(), width, height, 1);
  EXPECT_EQ(got.all(), want.all());
  Exports().FlipImageRGB24(got.data(), width, height);
  Ref_FlipImageRGB24(want.data(), width, height);
  EXPECT_EQ(got.all(), want.all());
  // Turning swaps the sides, so there are width rows, each with the stride of a picture height
  // pixels wide.
  Guarded_Buffer turned(Stride(height) * width), turned_want(Stride(height) * width);
  Exports().Rotate90(got.data(), turned.data(), width, height, 0);
  Ref_Rotate90(want.data(), turned_want.data(), width, height, 0);
  EXPECT_EQ(turned.all(), turned_want.all());
}

}  // namespace
}  // namespace zv::test
