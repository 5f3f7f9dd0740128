// The icon browser's window with its presenter on the real file system and the real icon
// functions: what the controls show, and the user's actions reported from the controls.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/icon_finder.h"
#include "win32/file_system_adapter.h"
#include "win32/icon_files_adapter.h"
#include "win32/icon_finder_view.h"
#include "win32/user_adapter.h"

namespace hidaway::win32 {
namespace {

std::string Text(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::vector<std::string> Items(HWND list) {
  std::vector<std::string> items;
  const auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[1024] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

// Runs `steps` inside the browser's modal loop, as a user acting in the shown window would.
struct InsideModal {
  static inline std::function<void()> steps;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto run = std::move(steps);
    if (run) run();
  }
};

TEST(IconFinderWindow, ShowsTheFolderAndTheIconsOfTheNamedFileAndReportsTheUsersActions) {
  WindowsScreen screen;
  WindowsFileSystem files;
  WindowsIconFiles icons(GetModuleHandleA(nullptr));
  WindowsUser user;
  IconFinderWindow view(GetModuleHandleA(nullptr), screen);
  IconFinder finder(view, files, icons, user, screen);

  const std::string system = SystemFolder();
  const std::string shell32 = system + "\\shell32.dll";
  const int count = icons.Count(shell32);
  ASSERT_GT(count, 3);
  finder.SetDrive(system.substr(0, 2));
  finder.SetFolder(system + "\\");
  finder.SetFileName("shell32.dll");
  finder.SetInitialIndex("2");

  bool ran = false;
  InsideModal::steps = [&] {
    ran = true;
    HWND w = view.Handle();
    ASSERT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(Text(w), "Applications Icon");
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    // Every control lies inside the client area.
    RECT client{};
    GetClientRect(w, &client);
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
      if (GetDlgCtrlID(c) == kIdFinderDrive1) r.bottom = r.top + 20;  // its open list may hang below
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
          << "control " << GetDlgCtrlID(c);
    }
    const auto files = Items(GetDlgItem(w, kIdFinderFile1));
    EXPECT_GT(files.size(), 3u);
    EXPECT_EQ(Text(GetDlgItem(w, kIdFinderFilename)), "shell32.dll");
    EXPECT_EQ(Text(GetDlgItem(w, kIdFinderFrame)), "&Icon: 3:" + std::to_string(count));
    const auto selected = SendMessageA(GetDlgItem(w, kIdFinderFile1), LB_GETCURSEL, 0, 0);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(files[static_cast<std::size_t>(selected)], "shell32.dll");
    EXPECT_EQ(GetFocus(), GetDlgItem(w, kIdFinderFilename));

    // The scroll bar's right arrow steps to the next icon.
    SendMessageA(w, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(w, kIdFinderScroll)));
    EXPECT_EQ(Text(GetDlgItem(w, kIdFinderFrame)), "&Icon: 4:" + std::to_string(count));
    EXPECT_EQ(GetScrollPos(GetDlgItem(w, kIdFinderScroll), SB_CTL), 3);

    // Enter in the name box, with a folder typed: the lists go there, the name box empties.
    SetWindowTextA(GetDlgItem(w, kIdFinderFilename), (system + "\\drivers\\").c_str());
    SetFocus(GetDlgItem(w, kIdFinderFilename));
    PostMessageA(GetDlgItem(w, kIdFinderFilename), WM_KEYDOWN, VK_RETURN, 0);
    // Reading the folder lets pending messages run, this timer's among them: wait for the end.
    static int tries = 0;
    static std::function<void()> checks;
    checks = [&, w] {
      if (Text(GetDlgItem(w, kIdFinderFrame)) != "&Icon: 0:0" && ++tries < 100) {
        InsideModal::steps = checks;
        SetTimer(nullptr, 0, 50, &InsideModal::Tick);
        return;
      }
      EXPECT_EQ(Text(GetDlgItem(w, kIdFinderFilename)), "");
      EXPECT_EQ(Text(GetDlgItem(w, kIdFinderFrame)), "&Icon: 0:0");
      const auto folders = Items(GetDlgItem(w, kIdFinderDir1));
      const auto at = SendMessageA(GetDlgItem(w, kIdFinderDir1), LB_GETCURSEL, 0, 0);
      ASSERT_GE(at, 0);
      EXPECT_STRCASEEQ(folders[static_cast<std::size_t>(at)].c_str(), "drivers");
      // "..." goes back up, Escape cancels.
      SendMessageA(GetDlgItem(w, kIdFinderParent), BM_CLICK, 0, 0);
      EXPECT_GT(Items(GetDlgItem(w, kIdFinderFile1)).size(), 3u);
      PostMessageA(GetDlgItem(w, kIdFinderFile1), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    InsideModal::steps = checks;
    SetTimer(nullptr, 0, 50, &InsideModal::Tick);
  };
  SetTimer(nullptr, 0, 50, &InsideModal::Tick);
  finder.ShowModal();
  EXPECT_TRUE(ran);
  EXPECT_EQ(finder.Result(), FinderResult::kCancel);
  EXPECT_FALSE(IsWindowVisible(view.Handle()));
  ASSERT_NE(view.Handle(), nullptr) << "hidden, kept";

  // Select on a file of the shown folder returns its specification; only Unload destroys.
  finder.SetFileName("shell32.dll");
  finder.SetInitialIndex("1");
  InsideModal::steps = [&] { SendMessageA(GetDlgItem(view.Handle(), kIdFinderOpen), BM_CLICK, 0, 0); };
  SetTimer(nullptr, 0, 50, &InsideModal::Tick);
  finder.ShowModal();
  EXPECT_EQ(finder.Result(), FinderResult::kChosen);
  EXPECT_EQ(finder.Chosen(), "001:" + shell32);
  SendMessageA(view.Handle(), WM_CLOSE, 0, 0);
  EXPECT_NE(view.Handle(), nullptr);
  finder.Unload();
  EXPECT_EQ(view.Handle(), nullptr);
}

}  // namespace
}  // namespace hidaway::win32
