#include "tray/window_commands.h"

#include <algorithm>

#include "tray/screen_placement.h"
#include "watch/watch.h"

namespace hidaway {

namespace {

// WatchBusy for the length of one command. A command can run inside another one's pending
// messages (a double-click handled while a restore lets them run), so the flag goes back to
// what it was, not to false.
class WatchBusyScope {
 public:
  explicit WatchBusyScope(Watch& watch) : watch_(watch), was_(watch.WatchBusy()) { watch_.SetWatchBusy(true); }
  ~WatchBusyScope() { watch_.SetWatchBusy(was_); }
  WatchBusyScope(const WatchBusyScope&) = delete;
  WatchBusyScope& operator=(const WatchBusyScope&) = delete;

 private:
  Watch& watch_;
  bool was_;
};

// Marks the window as worked on for the length of one command; false when another command is
// working on it already.
class WindowScope {
 public:
  WindowScope(std::vector<WindowHandle>& running, WindowHandle window)
      : running_(running), window_(window),
        entered_(std::find(running.begin(), running.end(), window) == running.end()) {
    if (entered_) running_.push_back(window_);
  }
  ~WindowScope() {
    if (entered_) running_.erase(std::find(running_.begin(), running_.end(), window_));
  }
  WindowScope(const WindowScope&) = delete;
  WindowScope& operator=(const WindowScope&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  std::vector<WindowHandle>& running_;
  WindowHandle window_;
  bool entered_;
};

}  // namespace

WindowCommands::WindowCommands(Watch& watch, Desktop& desktop, User& user, Clock& clock)
    : watch_(watch), desktop_(desktop), user_(user), clock_(clock) {}

WindowHandle WindowCommands::HandleOf(int slot) const {
  const HiddenSlot* hidden = watch_.HiddenWindows().At(slot);
  return hidden ? hidden->handle : 0;
}

void WindowCommands::Restore(int i) {
  const WindowHandle h = HandleOf(i);
  WindowScope once(running_, h);
  if (!once) return;
  WatchBusyScope busy(watch_);
  watch_.LeaveAlone(h);
  const std::optional<ScreenRect> minimised = MinimisedRect(h);
  desktop_.Show(h, ShowCommand::kShow);
  desktop_.Show(h, ShowCommand::kRestore);
  user_.DoEvents();
  // The window just restored, not whichever window bears the title it had when hidden: two
  // windows of one program often share a title.
  desktop_.Activate(h);
  watch_.RemoveFromMaster(h);
  user_.DoEvents();
  // Normally the release above took everything; this finds what it could not.
  UnloadSlot(i, h);
  BringOnScreen(h, minimised);
}

void WindowCommands::UnloadSlot(int s, WindowHandle h) {
  // TrayIcons(s) is the icon of whatever window holds slot s; it is taken only if that is
  // still this one.
  if (watch_.ControlExists(SlotControl::Lineer(s, h)))
    if (clsTrayIcon* icon = watch_.TrayIcons(s)) icon->RemoveIcon();
  if (watch_.ControlExists(SlotControl::PicHook1(s, h))) watch_.Unload(SlotControl::PicHook1(s, h));
  if (watch_.ControlExists(SlotControl::Lineer(s, h))) watch_.Unload(SlotControl::Lineer(s, h));
}

void WindowCommands::Op_Click(int k, int s) {
  switch (k) {
    case kRestore:
      Restore(s);
      break;
    case kMaximize: {
      const WindowHandle h = HandleOf(s);
      WindowScope once(running_, h);
      if (!once) return;
      WatchBusyScope busy(watch_);
      watch_.LeaveAlone(h);
      UnloadSlot(s, h);
      const std::optional<ScreenRect> minimised = MinimisedRect(h);
      desktop_.Show(h, ShowCommand::kShow);
      // Maximised, a window fills the display it is on: one off every screen would stay there.
      // So it is shown at its normal size first, where its place can be read and corrected.
      desktop_.Show(h, ShowCommand::kShowNormal);
      BringOnScreen(h, minimised);
      if (watch_.Ending()) return;
      desktop_.Show(h, ShowCommand::kMaximize);
      watch_.RemoveFromMaster(h);
      break;
    }
    case kClose:
      Close(s);
      break;
    default:
      break;
  }
}

void WindowCommands::Close(int s) {
  const WindowHandle h = HandleOf(s);
  WindowScope once(running_, h);
  if (!once) return;
  WatchBusyScope busy(watch_);
  watch_.LeaveAlone(h);
  UnloadSlot(s, h);
  desktop_.Show(h, ShowCommand::kRestore);
  // The restore is queued, and a sent message overtakes queued ones: a program that asks "save
  // changes?" would ask it of a window still hidden. So the close request waits for the restore.
  WaitUntilRestored(h);
  if (watch_.Ending()) return;
  // A program that asks the user first, or has stopped answering, gets a bounded wait; its slot
  // is released either way.
  desktop_.SendClose(h, kCloseWaitMs);
  watch_.RemoveFromMaster(h);
}

std::optional<ScreenRect> WindowCommands::MinimisedRect(WindowHandle h) {
  // Read before the state: a window still minimised after its place was read had that place
  // while minimised.
  const std::optional<ScreenRect> place = desktop_.WindowRect(h);
  if (!desktop_.IsMinimised(h)) return std::nullopt;
  return place;
}

void WindowCommands::BringOnScreen(WindowHandle h, const std::optional<ScreenRect>& minimised) {
  // A minimised window's place cannot be read from outside (the window server gives the
  // minimised form's rectangle), nor set without waiting on its program: it is looked at once
  // its program has restored it, and moved with a request queued like the show commands.
  const std::int64_t deadline = clock_.Milliseconds() + kRestoreWaitMs;
  WaitUntilRestored(h);
  if (watch_.Ending() || desktop_.IsMinimised(h)) return;
  // A program restoring its window clears the minimised state first and moves the window back
  // to its own place after that; read in between, the place is still the minimised form's (under
  // Wine a small box at the bottom of the screen, which would count as on it). So the place
  // counts once it is no longer that one.
  std::optional<ScreenRect> now = desktop_.WindowRect(h);
  while (now && now == minimised && clock_.Milliseconds() < deadline && !watch_.Ending()) {
    user_.WaitForEvents(kRestorePollMs);
    now = desktop_.WindowRect(h);
  }
  if (!now || now == minimised || watch_.Ending()) return;
  if (const auto place = PlaceOnScreen(*now, desktop_.Monitors(), desktop_.Pointer()))
    desktop_.MoveAsync(h, *place);
}

void WindowCommands::WaitUntilRestored(WindowHandle h) {
  const std::int64_t deadline = clock_.Milliseconds() + kRestoreWaitMs;
  while (desktop_.IsMinimised(h) && clock_.Milliseconds() < deadline && !watch_.Ending())
    user_.WaitForEvents(kRestorePollMs);
}

}  // namespace hidaway
