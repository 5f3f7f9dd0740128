#pragma once
#include <vector>

#include "platform/hotkeys.h"

namespace hidaway::fakes {

// The system's hotkeys: the program's, and those other programs hold.
class FakeHotkeys : public Hotkeys {
 public:
  bool Register(const Hotkey& hotkey) override {
    ++registrations;
    for (const Hotkey& h : takenElsewhere)
      if (h == hotkey) return false;
    registered = hotkey;
    return true;
  }
  void Unregister() override { registered = Hotkey{}; }

  Hotkey registered;                  // the program's; none when key is 0
  std::vector<Hotkey> takenElsewhere;  // held by other programs
  int registrations = 0;
};

}  // namespace hidaway::fakes
