// One watch tick against the fake desktop, next to a baseline that only lists the windows,
// reads the title of every minimised window and upper-cases it once: the least any tick has
// to do. A third of the windows are minimised; half of those match a registered title.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fakes.h"
#include "watch/case_fold.h"
#include "watch/window_snapshot.h"

namespace hidaway {
namespace {

std::string ToolName(int id) {
  char name[16];
  std::snprintf(name, sizeof name, "Tool%03d", id);
  return name;
}

void FillDesktop(fakes::FakeDesktop& desktop, int windows, int titles) {
  for (int i = 0; i < windows; ++i) {
    const std::string title =
        "Report " + std::to_string(i) + " - " + ToolName(i % (2 * titles)) + " [read only]";
    desktop.Add(title, i % 3 == 0);
  }
}

std::vector<std::string> Titles(int titles) {
  std::vector<std::string> list;
  for (int j = 0; j < titles; ++j) list.push_back(ToolName(j));
  return list;
}

void BM_Baseline(benchmark::State& state) {
  fakes::FakeDesktop desktop;
  FillDesktop(desktop, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::string upper;
  std::vector<WindowHandle> windows;
  for (auto _ : state) {
    desktop.TopWindows(windows);
    for (const WindowHandle w : windows) {
      if (!desktop.IsMinimised(w)) continue;
      upper.clear();
      AppendUpperCase(desktop.Title(w, kTitleLimit), upper);
      benchmark::DoNotOptimize(upper.data());
    }
  }
}

void BM_Tick(benchmark::State& state) {
  fakes::FakePorts fake;
  const int titles = static_cast<int>(state.range(1));
  FillDesktop(fake.desktop, static_cast<int>(state.range(0)), titles);
  fake.icons.files["C:\\windows\\system32\\shell32.dll"] = 300;
  Hidaway app(fake.ports());
  app.SetRegisteredTitles(Titles(titles),
                          std::vector<std::string>(titles, "000:C:\\windows\\system32\\shell32.dll"));
  app.watch().Timer1_Timer();  // the first tick hides; the ones measured find the table settled
  const int registryCalls = fake.registry.calls;
  for (auto _ : state) app.watch().Timer1_Timer();
  state.counters["hidden"] = static_cast<double>(app.watch().ActivationEntries().size());
  state.counters["registry calls"] = static_cast<double>(fake.registry.calls - registryCalls);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int windows : {100, 1000, 10000})
    for (int titles : {1, 10, 100}) b->Args({windows, titles});
}

// The machine is shared: medians of several runs keep one slow run from deciding a ratio.
BENCHMARK(BM_Baseline)->Apply(Sizes)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Tick)->Apply(Sizes)->Repetitions(5)->ReportAggregatesOnly(true);

// Prints the ratio tick / baseline for every size once the runs are done.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      const auto slash = name.find('/');
      const auto repeats = name.find("/repeats");
      // CPU time: other programs on the machine slow the wall clock, not this thread's work.
      times_[name.substr(0, slash)][name.substr(slash + 1, repeats - slash - 1)] =
          run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Each measured benchmark against the one it is compared with, size by size.
    const struct {
      const char* title;
      const char* base;
      const char* measured;
    } pairs[] = {
        {"CPU ns per tick, medians", "BM_Baseline", "BM_Tick"},
        {"CPU ns to hide and release the windows, medians", "BM_HideReleaseWithoutLedger",
         "BM_HideReleaseWithLedger"},
    };
    for (const auto& pair : pairs) {
      std::printf("\n%s\n%-14s %12s %12s %8s\n", pair.title, "size", pair.base, pair.measured,
                  "ratio");
      for (const auto& [size, base] : times_[pair.base]) {
        const double measured = times_[pair.measured][size];
        std::printf("%-14s %12.0f %12.0f %8.2f\n", size.c_str(), base, measured, measured / base);
      }
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace
}  // namespace hidaway

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  hidaway::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
