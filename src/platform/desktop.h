#pragma once
#include <string>

#include "platform/types.h"

namespace hidaway {

// ShowWindow commands, with the values of the window system.
enum class ShowCommand : int {
  kHide = 0,
  kShowNormal = 1,
  kShowMinimized = 2,
  kMaximize = 3,
  kShow = 5,
  kMinimize = 6,
  kShowNA = 8,
  kRestore = 9,
};

// The top-level windows of the desktop, whoever owns them.
class Desktop {
 public:
  virtual ~Desktop() = default;
  // Top of the Z order; 0 when there is no window.
  virtual WindowHandle FirstTopWindow() = 0;
  // Next window down the Z order; 0 at the end.
  virtual WindowHandle NextWindow(WindowHandle window) = 0;
  // False for a window that no longer exists.
  virtual bool IsMinimised(WindowHandle window) = 0;
  // The title as GetWindowTextA reads it into a buffer of `limit` characters: at most
  // limit - 1 characters; empty for a window that no longer exists.
  virtual std::string Title(WindowHandle window, int limit) = 0;
  virtual bool Show(WindowHandle window, ShowCommand command) = 0;
};

}  // namespace hidaway
