#pragma once
// Runs a benchmark program's benchmarks side by side (interleaved, repeated) and prints the
// ratios of their medians against the goals, as "ratio A / B = r (goal: at most g): met", and
// counters against theirs, as "counter c of A = v (goal: at most g): met".
// Figures given on the command line (--benchmark_repetitions and the like) replace the
// defaults.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct RatioGoal {
  std::string numerator, denominator;  // benchmark names as printed, e.g. "BM_Frame/40000"
  double atMost;
  std::string counter = {};  // when set, the numerator's median of this counter is the figure
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (median || r.run_type == Run::RT_Iteration) {
        (median ? medians_ : singles_)[r.run_name.str()] = r.GetAdjustedRealTime();
        for (const auto& [name, counter] : r.counters)
          (median ? medians_ : singles_)[r.run_name.str() + "#" + name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // False when a goal was missed.
  bool PrintRatios(const std::vector<RatioGoal>& goals) const {
    bool all = true;
    for (const RatioGoal& g : goals) {
      if (!g.counter.empty()) {
        const std::string key = g.numerator + "#" + g.counter;
        if (!medians_.count(key) && !singles_.count(key)) continue;  // not run
        const double value = Time(key);
        all = all && value <= g.atMost;
        std::printf("counter %s of %s = %g (goal: at most %g): %s\n", g.counter.c_str(),
                    g.numerator.c_str(), value, g.atMost, value <= g.atMost ? "met" : "missed");
        continue;
      }
      const double a = Time(g.numerator), b = Time(g.denominator);
      if (a <= 0 || b <= 0) continue;  // not run (filtered out)
      const double ratio = a / b;
      all = all && ratio <= g.atMost;
      std::printf("ratio %s / %s = %.3f (goal: at most %g): %s\n", g.numerator.c_str(),
                  g.denominator.c_str(), ratio, g.atMost, ratio <= g.atMost ? "met" : "missed");
    }
    return all;
  }

 private:
  // A median time, or a counter's median ("name#counter").
  double Time(const std::string& name) const {
    if (auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (auto it = singles_.find(name); it != singles_.end()) return it->second;
    return 0;
  }
  std::map<std::string, double> medians_, singles_;
};

// Initializes the library with side-by-side defaults, runs everything and prints the ratios.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioGoal>& goals) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5",
              interleave = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {reps.data(), interleave.data(), aggregates.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.PrintRatios(goals);
  return 0;
}

}  // namespace bench
