#pragma once
// A console report that also keeps one time per benchmark, so a program can print its steps
// against a reference step in a table of its own once the runs are done.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zv::bench {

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
      if (median) {
        medians_[name] = seconds;
        continue;
      }
      auto [it, fresh] = best_.emplace(name, seconds);
      if (!fresh) it->second = std::min(it->second, seconds);
    }
  }

 protected:
  // Seconds per iteration of each benchmark by name: its median where there were repetitions.
  std::map<std::string, double> Times() const {
    std::map<std::string, double> times = best_;
    for (const auto& [name, seconds] : medians_) times[name] = seconds;
    return times;
  }

 private:
  std::map<std::string, double> best_, medians_;
};

}  // namespace zv::bench
