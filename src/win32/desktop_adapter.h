#pragma once
#include "platform/desktop.h"

namespace hidaway::win32 {

// The desktop's top-level windows through user32.
class WindowsDesktop : public Desktop {
 public:
  void TopWindows(std::vector<WindowHandle>& windows) override;
  bool IsMinimised(WindowHandle window) override;
  std::string Title(WindowHandle window, int limit) override;
  bool Show(WindowHandle window, ShowCommand command) override;
};

}  // namespace hidaway::win32
