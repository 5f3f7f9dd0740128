#pragma once
#include <windows.h>

#include "platform/tray_menu_view.h"

namespace hidaway::win32 {

// The tray icons' popup menus, tracked for the main window.
class WindowsTrayMenus : public TrayMenuView {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  using TrayMenuView::Popup;
  int Popup(const std::vector<MenuItem>& items, const PopupPlace& place) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace hidaway::win32
