#pragma once
// A controller on in-memory ports, with registered titles and a desktop to watch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fakes/fakes.h"

namespace hidaway::testing {

class WatchFixture : public ::testing::Test {
 protected:
  static constexpr const char* kShell32 = "C:\\windows\\system32\\shell32.dll";
  static constexpr const char* kNotes = "C:\\apps\\notes.exe";

  WatchFixture() {
    fake.icons.files = {{kShell32, 300}, {kNotes, 2}};
  }

  void Register(std::vector<std::pair<std::string, std::string>> titlesWithSpecs) {
    std::vector<std::string> titles, specs;
    for (auto& [t, s] : titlesWithSpecs) titles.push_back(t), specs.push_back(s);
    app.SetRegisteredTitles(std::move(titles), std::move(specs));
  }

  // The shell's icon of hidden window `slot`, or null when it shows none.
  const fakes::FakeNotificationArea::Icon* SlotIcon(int slot) {
    auto r = fake.window.receivers.find(slot);
    if (r == fake.window.receivers.end()) return nullptr;
    auto it = fake.shell.icons.find({r->second, 1});
    return it == fake.shell.icons.end() ? nullptr : &it->second;
  }
  // Icons in the notification area, the program's own excluded.
  int SlotIconsShown() const {
    int n = 0;
    for (const auto& [key, icon] : fake.shell.icons)
      n += key.first != fakes::FakeMainWindow::kOwnReceiver;
    return n;
  }
  int ShellCalls(std::uint32_t message) const {
    int n = 0;
    for (const auto& call : fake.shell.calls) n += call.message == message;
    return n;
  }
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (const ActivationEntry& e : app.ActivationEntries()) slots.push_back(e.slot);
    return slots;
  }
  bool Hidden(WindowHandle w) { return !fake.desktop[w].visible; }

  // The table is empty and everything made for its slots is gone.
  void ExpectEmptyTable() {
    EXPECT_TRUE(app.ActivationEntries().empty());
    EXPECT_FALSE(app.ActivationSeparatorVisible());
    EXPECT_EQ(app.HiddenWindows().SlotCount(), 0);
    EXPECT_EQ(app.Picture(), AppPicture::kNotGot);
    EXPECT_EQ(fake.window.picture, AppPicture::kNotGot);
    EXPECT_EQ(SlotIconsShown(), 0);
    EXPECT_TRUE(fake.window.receivers.empty());
    EXPECT_EQ(fake.icons.LiveIcons(), 0);
    EXPECT_EQ(fake.icons.badDestroys, 0);
  }

  fakes::FakePorts fake;
  Hidaway app{fake.ports()};
};

}  // namespace hidaway::testing
