#pragma once
#include <windows.h>

#include "platform/tray_menu_view.h"

namespace hidaway::win32 {

// The tray icons' popup menus, tracked for the main window.
class WindowsTrayMenus : public TrayMenuView {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  // The receiver of the program's own tray icon, whose place the keyboard's popup opens at.
  void SetOwnIcon(HWND receiver) { ownIcon_ = receiver; }
  using TrayMenuView::Popup;
  int Popup(const std::vector<MenuItem>& items, const PopupPlace& place) override;
  int PopupAtOwnIcon(const std::vector<MenuItem>& items) override;

 private:
  HWND owner_ = nullptr;
  HWND ownIcon_ = nullptr;
};

}  // namespace hidaway::win32
