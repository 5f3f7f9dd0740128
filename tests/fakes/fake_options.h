#pragma once
#include <functional>
#include <string>

#include "platform/locale.h"
#include "platform/options_view.h"
#include "platform/program_file.h"

namespace hidaway::fakes {

class FakeProgramFile : public ProgramFile {
 public:
  std::string Path() const override { return path; }
  std::string path = "C:\\Program Files\\Hidaway\\hidaway.exe";
};

class FakeLocale : public Locale {
 public:
  std::string DecimalSeparator() const override { return separator; }
  std::string separator = ".";
};

// The Options dialog's window. While it is shown modally, `user` acts in it through the
// events the real window would report.
class FakeOptionsView : public OptionsView {
 public:
  int WidthTwips() const override { return 3150; }
  int HeightTwips() const override { return 1755; }
  void MoveTwips(int l, int t) override { left = l, top = t, ++moves; }
  void Create(const OptionsModel& m, OptionsEvents& e) override;
  void Render(const OptionsModel& m) override { shown = m; }
  void ShowModal() override;
  void Hide() override { visible = false; }
  void Destroy() override { exists = false, visible = false, events = nullptr; }
  void FocusTimeScroll() override { ++focusTimeScrollCalls; }

  std::function<void(OptionsEvents&)> user;
  OptionsEvents* events = nullptr;
  OptionsModel shown;         // what the controls show
  OptionsModel shownOnOpen;   // what they showed when the dialog appeared
  bool exists = false, visible = false;
  int creates = 0, moves = 0, modalShows = 0, focusTimeScrollCalls = 0;
  int left = -1, top = -1;
};

}  // namespace hidaway::fakes
