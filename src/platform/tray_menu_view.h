#pragma once
#include <string>
#include <vector>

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

// The popup menus of the notification-area icons.
class TrayMenuView {
 public:
  virtual ~TrayMenuView() = default;
  // Pops the menu up at the mouse pointer, its right edge at the pointer, entries chosen with
  // the left button, and returns once it has gone: the chosen entry's id, or 0 when the user
  // dismissed it.
  virtual int Popup(const std::vector<MenuItem>& items) = 0;
  // The same, opened from the keyboard: at the program's own icon (where the system cannot say
  // where it is, at the bottom right of the primary screen's work area), with its default entry
  // selected.
  virtual int PopupAtOwnIcon(const std::vector<MenuItem>& items) = 0;
};

}  // namespace hidaway
