#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace hidaway {

// One entry of a popup menu as the view draws it.
struct MenuItem {
  int id = 0;               // handed back when the entry is chosen; 0 for a separator
  std::string caption;      // with "&" before the access key; "&&" shows one "&"
  bool separator = false;
  bool checked = false;
  bool isDefault = false;   // drawn bold; the entry a double-click would choose

  bool operator==(const MenuItem&) const = default;
};

// Where and how a popup opens.
struct PopupPlace {
  // Its right edge at this point (screen pixels); at the mouse pointer when there is none.
  std::optional<ScreenPoint> anchor;
  // Opened from the keyboard: its default entry is selected, so that Enter chooses it.
  bool defaultSelected = false;

  bool operator==(const PopupPlace&) const = default;
};

// The popup menus of the notification-area icons.
class TrayMenuView {
 public:
  virtual ~TrayMenuView() = default;
  // Pops the menu up, its right edge at the place, entries chosen with the left button, and
  // returns once it has gone: the chosen entry's id, or 0 when the user dismissed it.
  virtual int Popup(const std::vector<MenuItem>& items, const PopupPlace& place) = 0;
  // At the mouse pointer, nothing selected.
  int Popup(const std::vector<MenuItem>& items) { return Popup(items, PopupPlace{}); }
  // Opened from the keyboard at the program's own icon (where the system cannot say where it is,
  // at the bottom right of the primary screen's work area), its default entry selected.
  virtual int PopupAtOwnIcon(const std::vector<MenuItem>& items) = 0;
};

}  // namespace hidaway
