#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/tray_menu_view.h"

namespace hidaway::fakes {

// The tray icons' popups: remembers each one shown, and lets the user choose in it.
class FakeTrayMenuView : public TrayMenuView {
 public:
  using TrayMenuView::Popup;
  int Popup(const std::vector<MenuItem>& items, const PopupPlace& place) override {
    popups.push_back(items);
    places.push_back(place);
    return choose ? choose(items) : 0;
  }
  int PopupAtOwnIcon(const std::vector<MenuItem>& items) override {
    ++keyboardPopups;
    return Popup(items);
  }
  int keyboardPopups = 0;  // how many of the popups were opened from the keyboard

  // The id of the entry with this caption in `items`, or 0.
  static int IdOf(const std::vector<MenuItem>& items, const std::string& caption) {
    for (const MenuItem& item : items)
      if (!item.separator && item.caption == caption) return item.id;
    return 0;
  }
  // Chooses the entry with this caption in every popup from now on.
  void ChooseEntry(const std::string& caption) {
    choose = [caption](const std::vector<MenuItem>& items) { return IdOf(items, caption); };
  }

  std::vector<std::vector<MenuItem>> popups;
  std::vector<PopupPlace> places;
  // What the user does while the popup is open; returns the chosen id (0: dismissed).
  std::function<int(const std::vector<MenuItem>&)> choose;
};

}  // namespace hidaway::fakes
