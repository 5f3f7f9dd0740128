#pragma once
#include <optional>
#include <vector>

#include "platform/desktop.h"
#include "platform/timer.h"
#include "platform/types.h"
#include "platform/user.h"

namespace hidaway {

class Watch;

// The commands that give a hidden window back from the tray: restore, maximise and close.
// Each shows the window through the window system, takes away its tray icon and Activation
// entry, and releases its slot; a step that fails is skipped and the next one runs.
class WindowCommands {
 public:
  // The Operations entries Op(k).
  enum Operation : int { kRestore = 0, kMaximize = 1, kClose = 3 };
  // How long "&Close" waits for the window's program to handle the close request.
  static constexpr int kCloseWaitMs = 5000;
  // How long "&Close" waits for the window to be restored before it sends the close request, and
  // how often it looks meanwhile.
  static constexpr int kRestoreWaitMs = 5000;
  static constexpr int kRestorePollMs = 20;

  WindowCommands(Watch& watch, Desktop& desktop, User& user, Clock& clock);

  // Restores the window of slot i, makes it the active window, then releases the slot and
  // brings the window onto a screen. Pending messages run in its middle, with the watch told
  // to keep its hands off.
  void Restore(int i);
  // Operations entry Op(k) on slot s.
  void Op_Click(int k, int s);

 private:
  // Takes away slot s's icon, receiver and Activation entry, each only if it still exists
  // and still belongs to window h.
  void UnloadSlot(int s, WindowHandle h);
  WindowHandle HandleOf(int slot) const;
  void Close(int s);
  // The place the window server gives for window h while it is minimised; nothing when h is
  // not minimised.
  std::optional<ScreenRect> MinimisedRect(WindowHandle h);
  // Once the window is seen restored and back at its own place (a bounded wait), moves it onto a
  // screen's work area if less than half of it lies on one; a window on a screen stays exactly
  // where it is. `minimised` is the place its minimised form had, read before it was restored.
  void BringOnScreen(WindowHandle h, const std::optional<ScreenRect>& minimised);
  // Waits, letting messages run, until the window is seen no longer minimised, at most
  // kRestoreWaitMs.
  void WaitUntilRestored(WindowHandle h);

  Watch& watch_;
  Desktop& desktop_;
  User& user_;
  Clock& clock_;
  // The windows a command is working on now: a second command for one of them (a double-click
  // while its restore lets messages run) does nothing.
  std::vector<WindowHandle> running_;
};

}  // namespace hidaway
