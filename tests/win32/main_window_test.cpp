// The main window with the program's real parts: it hands its messages to the controller only
// while one is attached, so a controller that goes before its window is never called again.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/hidaway.h"
#include "win32/main_window.h"
#include "win32/windows_ports.h"

namespace hidaway::win32 {
namespace {

TEST(MainWindow, ReachesItsControllerOnlyWhileOneIsAttached) {
  WindowsPorts parts(GetModuleHandleA(nullptr));
  ASSERT_TRUE(parts.Create());
  const HWND window = parts.window.Handle();
  auto configure = [&] { SendMessageA(window, WM_COMMAND, MAKEWPARAM(kCmdConfigure, 0), 0); };
  {
    Hidaway controller(parts.ports());
    parts.window.Attach(controller);
    configure();
    EXPECT_TRUE(IsWindowVisible(window)) << "Configure shows the main window";
    ShowWindow(window, SW_HIDE);
    parts.window.Detach();
  }
  // The controller has gone: the same command is the system's to answer, and it does nothing.
  configure();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(IsWindow(window));
}

}  // namespace
}  // namespace hidaway::win32
