#include "fakes/fake_window.h"

namespace hidaway::fakes {

WindowHandle FakeMainWindow::CreateReceiver(int slot) {
  if (refuseReceivers || receivers.count(slot)) return 0;
  return receivers[slot] = nextReceiver++;
}

}  // namespace hidaway::fakes
