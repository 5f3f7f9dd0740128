// The ledger of hidden windows: hiding and releasing windows with it, against the same work
// on a registry that refuses to open the ledger's key (the ledger then keeps its entries in
// memory only).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fakes/fakes.h"

namespace hidaway {
namespace {

constexpr const char* kShell32 = "C:\\windows\\system32\\shell32.dll";

// Hides `windows` windows one after the other, then releases them, as the watch does when
// they are minimised and later restored.
void HideAndRelease(benchmark::State& state, bool withLedger) {
  const int windows = static_cast<int>(state.range(0));
  fakes::FakePorts fake;
  if (!withLedger) fake.registry.closedKeys.push_back("HKCU\\Software\\Orlanby\\Hidaway\\Hidden");
  fake.icons.files[kShell32] = 300;
  std::vector<WindowHandle> handles;
  for (int i = 0; i < windows; ++i)
    handles.push_back(fake.desktop.Add("Report " + std::to_string(i) + " - Tool", true));
  Hidaway app(fake.ports());
  app.SetRegisteredTitles({"tool"}, {"000:" + std::string(kShell32)});

  for (auto _ : state) {
    for (const WindowHandle h : handles) app.watch().HideToSlot(h, "Report - Tool", 0);
    for (const WindowHandle h : handles) {
      fake.desktop.Show(h, ShowCommand::kRestore);
      app.watch().RemoveFromMaster(h);
    }
  }
  state.counters["ledger left"] = static_cast<double>(app.watch().Ledger().Size());
}

void BM_HideReleaseWithoutLedger(benchmark::State& state) { HideAndRelease(state, false); }
void BM_HideReleaseWithLedger(benchmark::State& state) { HideAndRelease(state, true); }

BENCHMARK(BM_HideReleaseWithoutLedger)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HideReleaseWithLedger)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace hidaway
