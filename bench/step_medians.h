#pragma once
// Median wall times of steps that a benchmark times itself (a window's step from the input to
// what the operator sees), kept by name for the program's table after the runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace zv::bench {

// Milliseconds by step name.
inline std::map<std::string, double>& Medians() {
  static std::map<std::string, double> medians;
  return medians;
}

// Keeps the median of the times (ms) under the name, and shows it beside the run's line.
inline void Keep_Median(benchmark::State& state, const std::string& name, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  Medians()[name] = ms[ms.size() / 2];
  state.counters["median_ms"] = ms[ms.size() / 2];
}

// Times the step once an iteration and keeps the median under the name.
template <class Step>
void Timed(benchmark::State& state, const std::string& name, Step step) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  Keep_Median(state, name, ms);
}

}  // namespace zv::bench
