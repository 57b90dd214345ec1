// The image kernels on one 720 x 576 24-bit field picture, each beside memcpy moving the same
// number of bytes: a kernel that reads R bytes and writes W bytes is set against a memcpy of
// (R + W) / 2 bytes, which also reads and writes R + W bytes in all. Both report bytes/s over
// those R + W bytes, and a table at the end gives each kernel's time as a multiple of its memcpy
// with the aim beside it (1.5 for the blends, the mirror and the line doubling, 3 for the turn).
// Each kernel also runs paired, every call timed beside its memcpy made just before it; the
// "paired" column gives the ratio of those pairs, which holds up on a machine busy with other
// work. The table names the processor it ran on: the kernels' speed depends on its family.
#include <benchmark/benchmark.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/step_times.h"
#include "kernels/pelk_graphics.h"

namespace {

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 576;
constexpr size_t kPicture = size_t{3} * kWidth * kHeight;  // no padding at this width

struct Pictures {
  std::vector<uint8_t> a, b, d, turned, copy_from, copy_to;
  Pictures()
      : a(kPicture),
        b(kPicture),
        d(kPicture),
        turned(kPicture),
        copy_from(2 * kPicture),
        copy_to(2 * kPicture) {
    std::mt19937 random(720576);
    for (auto* v : {&a, &b, &d, &copy_from}) {
      for (uint8_t& byte : *v) byte = static_cast<uint8_t>(random());
    }
  }
};

Pictures& P() {
  static Pictures pictures;
  return pictures;
}

struct Kernel {
  const char* name;
  double aim;  // limit as a multiple of the memcpy time
  size_t read, written;
  std::function<void()> run;
};

std::vector<Kernel> Kernels() {
  const size_t half = kPicture / 2;
  return {
      {"ABlend", 1.5, 2 * kPicture, kPicture,
       [] { ABlend(P().a.data(), P().d.data(), P().b.data(), kWidth, kHeight, 20); }},
      {"LBlend", 1.5, 2 * kPicture, kPicture,
       [] { LBlend(P().a.data(), P().d.data(), kWidth, kHeight, 1); }},
      {"FlipImageRGB24", 1.5, kPicture, kPicture,
       [] { FlipImageRGB24(P().d.data(), kWidth, kHeight); }},
      {"Rotate90", 3.0, kPicture, kPicture,
       [] { Rotate90(P().a.data(), P().turned.data(), kWidth, kHeight, 0); }},
      {"deinterlaceFrame2", 1.5, half, kPicture,
       [] { deinterlaceFrame2(P().a.data(), P().d.data(), kWidth, kHeight, 2); }},
      {"deinterlaceFrame", 1.5, half, half,
       [] { deinterlaceFrame(P().d.data(), nullptr, kWidth, kHeight / 2, 0); }},
      {"linedouble", 1.5, half, half, [] { linedouble(P().d.data(), kWidth, kHeight); }},
  };
}

void Run_Kernel(benchmark::State& state, const Kernel& k) {
  for (auto _ : state) {
    k.run();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(k.read + k.written));
}

// memcpy of (R + W) / 2 bytes, which reads and writes R + W bytes in all.
void Copy(const Kernel& k) {
  benchmark::DoNotOptimize(P().copy_to.data());
  std::memcpy(P().copy_to.data(), P().copy_from.data(), (k.read + k.written) / 2);
  benchmark::ClobberMemory();
}

void Run_Memcpy(benchmark::State& state, const Kernel& k) {
  for (auto _ : state) Copy(k);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(k.read + k.written));
}

void Run_Paired(benchmark::State& state, const Kernel& k) {
  zv::bench::Paired_Timer pairs(state);
  for (auto _ : state) {
    pairs.Pair(
        [&k] {
          Copy(k);
          return true;
        },
        [&k] {
          k.run();
          benchmark::ClobberMemory();
        });
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(k.read + k.written));
}

std::string Paired_Name(const Kernel& k) { return std::string(k.name) + ".paired"; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The processor's brand text and family/model numbers as the processor gives them; a virtual
// machine may shorten the brand text, the numbers still tell the generation.
std::string Processor() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  std::string brand;
  if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000004u) {
    for (unsigned leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
      __get_cpuid(leaf, &a, &b, &c, &d);
      for (unsigned word : {a, b, c, d}) {
        for (int byte = 0; byte < 4; ++byte) {
          const char ch = static_cast<char>((word >> (8 * byte)) & 0xFF);
          if (ch != '\0') brand += ch;
        }
      }
    }
  }
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    const unsigned base_family = (a >> 8) & 0xF;
    const unsigned family = base_family + (base_family == 0xF ? (a >> 20) & 0xFF : 0);
    unsigned model = (a >> 4) & 0xF;
    if (base_family == 0x6 || base_family == 0xF) model |= ((a >> 16) & 0xF) << 4;
    brand = Trimmed(brand) + " (family " + std::to_string(family) + ", model " +
            std::to_string(model) + ")";
  }
  return Trimmed(brand);
#else
  return "not an x86 processor";
#endif
}

// The console report as usual, then the kernels against their memcpy in one table.
class Side_By_Side : public zv::bench::Step_Times_Reporter {
 public:
  explicit Side_By_Side(std::vector<Kernel> kernels) : kernels_(std::move(kernels)) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nProcessor: %s\n", Processor().c_str());
    std::printf("%-18s %11s %11s %9s %9s %7s %7s %5s\n", "kernel", "kernel us", "memcpy us",
                "GB/s", "memcpy", "ratio", "paired", "aim");
    const std::map<std::string, double> times = Times();
    const std::map<std::string, double> paired = Ratios();
    for (const Kernel& k : kernels_) {
      const auto kernel = times.find(k.name);
      const auto copy = times.find(std::string(k.name) + ".memcpy");
      const auto pair = paired.find(Paired_Name(k));
      char pair_text[16] = "-";
      if (pair != paired.end()) std::snprintf(pair_text, sizeof pair_text, "%.2f", pair->second);
      if (kernel == times.end() || copy == times.end()) {
        if (pair != paired.end()) {
          std::printf("%-18s %11s %11s %9s %9s %7s %7s %5.1f\n", k.name, "-", "-", "-", "-", "-",
                      pair_text, k.aim);
        }
        continue;
      }
      const double bytes = static_cast<double>(k.read + k.written);
      std::printf("%-18s %11.1f %11.1f %9.2f %9.2f %7.2f %7s %5.1f\n", k.name,
                  kernel->second * 1e6, copy->second * 1e6, bytes / kernel->second / 1e9,
                  bytes / copy->second / 1e9, kernel->second / copy->second, pair_text, k.aim);
    }
  }

 private:
  std::vector<Kernel> kernels_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Kernel> kernels = Kernels();
  for (const Kernel& k : kernels) {
    benchmark::RegisterBenchmark(k.name, Run_Kernel, k)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(k.name) + ".memcpy").c_str(), Run_Memcpy, k)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Kernel& k : kernels) {
    benchmark::RegisterBenchmark(Paired_Name(k).c_str(), Run_Paired, k)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Side_By_Side reporter(kernels);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
