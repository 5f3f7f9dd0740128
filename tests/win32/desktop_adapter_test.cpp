// The desktop port against real top-level windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/desktop_adapter.h"
#include "win32/handles.h"

namespace hidaway::win32 {
namespace {

class DesktopAdapter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = DefWindowProcA;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "DesktopAdapterTest";
    RegisterClassA(&cls);
  }
  HWND Make(const std::string& title, int show) {
    HWND w = CreateWindowExA(0, "DesktopAdapterTest", title.c_str(), WS_OVERLAPPEDWINDOW, 10, 10,
                             200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    ShowWindow(w, show);
    made_.push_back(w);
    return w;
  }
  void TearDown() override {
    for (HWND w : made_) DestroyWindow(w);
  }
  std::vector<WindowHandle> ZOrder() {
    std::vector<WindowHandle> all{0xdead};  // whatever the list held before is replaced
    desktop.TopWindows(all);
    return all;
  }
  // The same list, one GetWindow step at a time, while nothing on the desktop changes.
  static std::vector<WindowHandle> Walk() {
    std::vector<WindowHandle> all;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr && all.size() < 100000;
         w = GetWindow(w, GW_HWNDNEXT))
      all.push_back(FromHwnd(w));
    return all;
  }

  WindowsDesktop desktop;
  std::vector<HWND> made_;
};

TEST_F(DesktopAdapter, ListsEveryTopLevelWindowInZOrder) {
  HWND back = Make("Back window", SW_SHOWNORMAL);
  HWND gone = Make("Gone window", SW_SHOWMINNOACTIVE);
  HWND front = Make("Front window", SW_SHOWNORMAL);
  Make("Hidden window", SW_HIDE);
  SetWindowPos(front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  DestroyWindow(gone);
  const std::vector<WindowHandle> all = ZOrder();
  EXPECT_EQ(all, Walk());
  const auto at = [&](HWND w) {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == FromHwnd(w)) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at(front), 0);
  ASSERT_GE(at(back), 0);
  EXPECT_LT(at(front), at(back));
  EXPECT_EQ(at(gone), -1);
  EXPECT_GE(at(made_.back()), 0) << "invisible windows are listed too";
}

TEST_F(DesktopAdapter, TellsMinimisedWindowsAndGoneWindowsApart) {
  HWND open = Make("Open", SW_SHOWNORMAL);
  HWND minimised = Make("Minimised", SW_SHOWMINNOACTIVE);
  EXPECT_FALSE(desktop.IsMinimised(FromHwnd(open)));
  EXPECT_TRUE(desktop.IsMinimised(FromHwnd(minimised)));

  HWND gone = Make("Gone", SW_SHOWMINNOACTIVE);
  DestroyWindow(gone);
  EXPECT_FALSE(desktop.IsMinimised(FromHwnd(gone)));
  EXPECT_EQ(desktop.Title(FromHwnd(gone), 255), "");
  EXPECT_FALSE(desktop.Show(FromHwnd(gone), ShowCommand::kShow));
}

TEST_F(DesktopAdapter, ReadsTitlesUpToOneLessThanTheLimit) {
  const std::string longTitle = "Editor " + std::string(293, 'x');
  HWND w = Make(longTitle, SW_SHOWNORMAL);
  EXPECT_EQ(desktop.Title(FromHwnd(w), 255), longTitle.substr(0, 254));
  EXPECT_EQ(desktop.Title(FromHwnd(w), 8), "Editor ");
  EXPECT_EQ(desktop.Title(FromHwnd(w), 0), "");
  HWND untitled = Make("", SW_SHOWNORMAL);
  EXPECT_EQ(desktop.Title(FromHwnd(untitled), 255), "");
}

TEST_F(DesktopAdapter, HidesAMinimisedWindowThatStaysMinimisedAndShowsItAgain) {
  HWND w = Make("Untitled - Editor", SW_SHOWMINNOACTIVE);
  const WindowHandle h = FromHwnd(w);
  EXPECT_TRUE(desktop.Show(h, ShowCommand::kHide));
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_TRUE(desktop.IsMinimised(h)) << "a hidden minimised window is still minimised";

  EXPECT_TRUE(desktop.Show(h, ShowCommand::kShowNA));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_TRUE(IsIconic(w));

  desktop.Show(h, ShowCommand::kHide);
  EXPECT_TRUE(desktop.Show(h, ShowCommand::kRestore));
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_FALSE(IsIconic(w));
}

}  // namespace
}  // namespace hidaway::win32
