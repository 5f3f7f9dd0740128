#pragma once
#include <vector>

#include "platform/types.h"

namespace hidaway {

// The bookkeeping of the program's modal dialogs and message boxes, however they nest and in
// whatever order they close. A dialog that opens disables the windows below it; when it closes,
// each of them gets back exactly the state it had before the first open dialog took it, and only
// once no other open dialog still holds it. A message box disables its owner itself (the system
// runs its loop); it is recorded so that it counts as open while it is up.
class ModalStack {
 public:
  struct Below {
    WindowHandle window;
    bool enabled;  // as it is now
  };

  // The dialog opens over `below`. Returns the windows the caller must disable now: those that
  // are enabled and that no other open dialog holds yet.
  std::vector<WindowHandle> Open(WindowHandle dialog, const std::vector<Below>& below);
  // A message box opens, owned by `owner`.
  void OpenBox(WindowHandle owner);
  // The dialog (or the last box of that owner) closes. Returns the windows the caller must
  // enable again. Closing what is not open does nothing.
  std::vector<WindowHandle> Close(WindowHandle dialog);
  void CloseBox(WindowHandle owner);

  bool Empty() const { return open_.empty(); }
  bool IsOpen(WindowHandle dialog) const;
  // The dialogs open now, the last opened last (boxes not listed).
  std::vector<WindowHandle> Dialogs() const;
  // What the user should see in front: the last opened dialog or box. For a box, `box` is set and
  // `window` is its owner.
  struct Front {
    WindowHandle window = 0;
    bool box = false;
  };
  Front Top() const;

 private:
  struct Entry {
    WindowHandle window;
    bool box;
  };
  struct Held {
    WindowHandle window;
    bool wasEnabled;
    std::vector<WindowHandle> holders;  // the open dialogs that keep it disabled
  };

  std::vector<Entry> open_;
  std::vector<Held> held_;
};

}  // namespace hidaway
