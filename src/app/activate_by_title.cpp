/*
 * Goes once through the top-level windows, stopping at an equal title and otherwise keeping the
 * first that begins with the text.
 */
#include "app/activate_by_title.h"

#include <vector>

namespace hidaway {

bool ActivateByTitle(Desktop& desktop, const std::string& text) {
  std::vector<WindowHandle> windows;
  desktop.TopWindows(windows);
  WindowHandle equal = 0, prefixed = 0;
  for (WindowHandle w : windows) {
    const std::string title = desktop.Title(w, kWindowTitleBuffer);
    if (title == text) {
      equal = w;
      break;
    }
    if (prefixed == 0 && title.starts_with(text))
      prefixed = w;
  }
  const WindowHandle chosen = equal != 0 ? equal : prefixed;
  // With 0, meaning no match, Activate is not called.
  return chosen != 0 && desktop.Activate(chosen);
}

}  // namespace hidaway
