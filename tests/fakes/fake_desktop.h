#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/icon_files.h"

namespace hidaway::fakes {

// Top-level windows of every process, in Z order (front first).
class FakeDesktop : public Desktop {
 public:
  struct Window {
    std::string title;
    bool minimised = false;
    bool visible = true;
    std::vector<ShowCommand> shows;
  };

  WindowHandle FirstTopWindow() override;
  WindowHandle NextWindow(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  std::string Title(WindowHandle window, int limit) override;
  bool Show(WindowHandle window, ShowCommand command) override;

  // Adds a window at the bottom of the Z order and returns its handle.
  WindowHandle Add(const std::string& title, bool minimised, WindowHandle handle = 0);
  void Close(WindowHandle window);
  Window& operator[](WindowHandle window) { return windows.at(window); }

  std::map<WindowHandle, Window> windows;
  std::vector<WindowHandle> zOrder;
  WindowHandle nextHandle = 0x10010;
};

class FakeIconFiles : public IconFiles {
 public:
  IconHandle Extract(const std::string& path, int index) override;
  int Count(const std::string& path) override;
  void Destroy(IconHandle icon) override;

  std::map<std::string, int> files;  // path -> number of icons it holds; missing: no file
  std::map<IconHandle, bool> live;   // every icon handed out, and whether it still exists
  IconHandle nextIcon = 0x5000;
};

}  // namespace hidaway::fakes
