#include "win32/hotkeys_adapter.h"

namespace hidaway::win32 {

namespace {
// Held down, a hotkey sends one WM_HOTKEY, not one per repeat (Windows 7 and later).
constexpr UINT kNoRepeat = 0x4000;
}  // namespace

bool WindowsHotkeys::Register(const Hotkey& hotkey) {
  if (window_ == nullptr || hotkey.None()) return false;
  // The new one under the other id first, so that the one in force stays when it is refused.
  const int next = active_ == 1 ? 2 : 1;
  if (!RegisterHotKey(window_, next, hotkey.modifiers | kNoRepeat, static_cast<UINT>(hotkey.key)))
    return false;
  if (active_ != 0) UnregisterHotKey(window_, active_);
  active_ = next;
  return true;
}

void WindowsHotkeys::Unregister() {
  if (active_ != 0 && window_ != nullptr) UnregisterHotKey(window_, active_);
  active_ = 0;
}

}  // namespace hidaway::win32
