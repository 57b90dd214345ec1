#pragma once
// A console report that also keeps one time per benchmark, so a program can print its steps
// against a reference step in a table of its own once the runs are done; and the paired ratio of
// a step timed beside its reference made just before it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace zv::bench {

// The name of the "ratio" counter a paired benchmark sets: the median over its iterations of the
// step's time over the time of the reference made just before it.
inline constexpr const char* kRatio_Counter = "ratio";

class Step_Times_Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      // With repetitions the median stands for the step (other programs may share the
      // machine); without, a run counts as it is, and several only by their best.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      const std::string name = run.run_name.function_name;
      Keep(median, name, seconds, best_, medians_);
      const auto ratio = run.counters.find(kRatio_Counter);
      if (ratio != run.counters.end()) {
        Keep(median, name, ratio->second.value, best_ratios_, median_ratios_);
      }
    }
  }

 protected:
  // Seconds per iteration of each benchmark by name: its median where there were repetitions.
  std::map<std::string, double> Times() const { return Merged(best_, medians_); }

  // The paired ratio of each paired benchmark by name, chosen as its time is.
  std::map<std::string, double> Ratios() const { return Merged(best_ratios_, median_ratios_); }

  // One benchmark's seconds and paired ratio; 0 for a benchmark that did not run.
  double Time_Of(const std::string& name) const { return Value_Of(Times(), name); }
  double Ratio_Of(const std::string& name) const { return Value_Of(Ratios(), name); }

 private:
  static double Value_Of(const std::map<std::string, double>& values, const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? 0.0 : it->second;
  }
  static void Keep(bool median, const std::string& name, double value,
                   std::map<std::string, double>& best, std::map<std::string, double>& medians) {
    if (median) {
      medians[name] = value;
      return;
    }
    auto [it, fresh] = best.emplace(name, value);
    if (!fresh) it->second = std::min(it->second, value);
  }

  static std::map<std::string, double> Merged(const std::map<std::string, double>& best,
                                              const std::map<std::string, double>& medians) {
    std::map<std::string, double> merged = best;
    for (const auto& [name, value] : medians) merged[name] = value;
    return merged;
  }

  std::map<std::string, double> best_, medians_, best_ratios_, median_ratios_;
};

// A step timed beside its reference made just before it: the two share whatever the machine
// does meanwhile, so their ratio holds up on a machine busy with other work where either time
// alone does not. The median of the pairs' ratios leaves out the pairs in which the program lost
// the processor during one of the two. Used with UseManualTime(): the time reported is the
// step's alone.
class Paired_Timer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Paired_Timer(benchmark::State& state) : state_(state) {}
  ~Paired_Timer() {
    if (ratios_.empty()) return;
    const auto middle = ratios_.begin() + static_cast<std::ptrdiff_t>(ratios_.size() / 2);
    std::nth_element(ratios_.begin(), middle, ratios_.end());
    state_.counters[kRatio_Counter] = *middle;
  }
  Paired_Timer(const Paired_Timer&) = delete;
  Paired_Timer& operator=(const Paired_Timer&) = delete;

  // One pair: the reference, then the step; false when the reference failed.
  template <class Reference, class Step>
  bool Pair(Reference&& reference, Step&& step) {
    const auto t0 = Clock::now();
    if (!reference()) return false;
    const auto t1 = Clock::now();
    step();
    const auto t2 = Clock::now();
    const double seconds = std::chrono::duration<double>(t2 - t1).count();
    const double reference_seconds = std::chrono::duration<double>(t1 - t0).count();
    state_.SetIterationTime(seconds);
    if (reference_seconds > 0) ratios_.push_back(seconds / reference_seconds);
    return true;
  }

 private:
  benchmark::State& state_;
  std::vector<double> ratios_;
};

}  // namespace zv::bench
