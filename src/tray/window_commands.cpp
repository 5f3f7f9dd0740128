#include "tray/window_commands.h"

#include "app/hidaway.h"

namespace hidaway {

namespace {

// WatchBusy for the length of one command. A command can run inside another one's pending
// messages (a double-click handled while a restore lets them run), so the flag goes back to
// what it was, not to false.
class WatchBusyScope {
 public:
  explicit WatchBusyScope(Hidaway& app) : app_(app), was_(app.WatchBusy()) { app_.SetWatchBusy(true); }
  ~WatchBusyScope() { app_.SetWatchBusy(was_); }
  WatchBusyScope(const WatchBusyScope&) = delete;
  WatchBusyScope& operator=(const WatchBusyScope&) = delete;

 private:
  Hidaway& app_;
  bool was_;
};

}  // namespace

WindowCommands::WindowCommands(Hidaway& app, Desktop& desktop, User& user)
    : app_(app), desktop_(desktop), user_(user) {}

WindowHandle WindowCommands::HandleOf(int slot) const {
  const HiddenSlot* hidden = app_.HiddenWindows().At(slot);
  return hidden ? hidden->handle : 0;
}

void WindowCommands::Restore(int i) {
  WatchBusyScope busy(app_);
  const WindowHandle h = HandleOf(i);
  desktop_.Show(h, ShowCommand::kShow);
  desktop_.Show(h, ShowCommand::kRestore);
  user_.DoEvents();
  // The window just restored, not whichever window bears the title it had when hidden: two
  // windows of one program often share a title.
  desktop_.Activate(h);
  app_.RemoveFromMaster(h);
  user_.DoEvents();
  // Normally the release above took everything; this finds what it could not.
  UnloadSlot(i, h);
}

void WindowCommands::UnloadSlot(int s, WindowHandle h) {
  // TrayIcons(s) is the icon of whatever window holds slot s; it is taken only if that is
  // still this one.
  if (app_.ControlExists(SlotControl::Lineer(s, h)))
    if (clsTrayIcon* icon = app_.TrayIcons(s)) icon->RemoveIcon();
  if (app_.ControlExists(SlotControl::PicHook1(s, h))) app_.Unload(SlotControl::PicHook1(s, h));
  if (app_.ControlExists(SlotControl::Lineer(s, h))) app_.Unload(SlotControl::Lineer(s, h));
}

void WindowCommands::Op_Click(int k, int s) {
  WatchBusyScope busy(app_);
  switch (k) {
    case kRestore:
      Restore(s);
      break;
    case kMaximize: {
      const WindowHandle h = HandleOf(s);
      UnloadSlot(s, h);
      desktop_.Show(h, ShowCommand::kShow);
      desktop_.Show(h, ShowCommand::kMaximize);
      app_.RemoveFromMaster(h);
      break;
    }
    case kClose: {
      const WindowHandle h = HandleOf(s);
      UnloadSlot(s, h);
      desktop_.Show(h, ShowCommand::kRestore);
      // A program that asks the user first, or has stopped answering, gets a bounded wait;
      // its slot is released either way.
      desktop_.SendClose(h, kCloseWaitMs);
      app_.RemoveFromMaster(h);
      break;
    }
    default:
      break;
  }
}

}  // namespace hidaway
