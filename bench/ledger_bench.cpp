// The ledger of hidden windows: hiding and releasing windows with it, against the same work
// on a registry that refuses the ledger's key at once (the ledger then keeps its entries in
// memory only, and every registry call it makes ends at the path check).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fakes/fakes.h"

namespace hidaway {
namespace {

constexpr const char* kShell32 = "C:\\windows\\system32\\shell32.dll";

class RegistryWithoutLedger : public fakes::FakeRegistry {
 public:
  long CreateKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                 RegKey& opened) override {
    if (subKey == HiddenLedger::kKeyPath) return 5;
    return FakeRegistry::CreateKey(parent, subKey, access, opened);
  }
  long OpenKey(RegKey parent, const std::string& subKey, std::uint32_t access,
               RegKey& opened) override {
    if (subKey == HiddenLedger::kKeyPath) return 5;
    return FakeRegistry::OpenKey(parent, subKey, access, opened);
  }
  long DeleteKey(RegKey parent, const std::string& subKey) override {
    if (subKey == HiddenLedger::kKeyPath) return 5;
    return FakeRegistry::DeleteKey(parent, subKey);
  }
};

// Hides `windows` windows one after the other, then releases them, as the watch does when
// they are minimised and later restored.
template <class Registry>
void HideAndRelease(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  fakes::FakePorts fake;
  Registry registry;
  Ports ports = fake.ports();
  Ports withRegistry{ports.shell, ports.screen, ports.user,   ports.timer, ports.clock,
                     ports.desktop, registry,   ports.icons,  ports.window, ports.program,
                     ports.locale, ports.optionsView};
  fake.icons.files[kShell32] = 300;
  std::vector<WindowHandle> handles;
  for (int i = 0; i < windows; ++i)
    handles.push_back(fake.desktop.Add("Report " + std::to_string(i) + " - Tool", true));
  Hidaway app(withRegistry);
  app.SetRegisteredTitles({"tool"}, {"000:" + std::string(kShell32)});

  for (auto _ : state) {
    for (const WindowHandle h : handles) app.HideToSlot(h, "Report - Tool", 0);
    for (const WindowHandle h : handles) {
      fake.desktop.Show(h, ShowCommand::kRestore);
      app.RemoveFromMaster(h);
    }
  }
  state.counters["ledger left"] = static_cast<double>(app.Ledger().Size());
}

void BM_HideReleaseWithoutLedger(benchmark::State& state) {
  HideAndRelease<RegistryWithoutLedger>(state);
}
void BM_HideReleaseWithLedger(benchmark::State& state) {
  HideAndRelease<fakes::FakeRegistry>(state);
}

BENCHMARK(BM_HideReleaseWithoutLedger)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HideReleaseWithLedger)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace hidaway
