#include <string>
#include <utility>

#include "app/hidaway.h"

namespace hidaway {

void Hidaway::SetRegisteredTitles(std::vector<std::string> titles,
                                  std::vector<std::string> specs) {
  model_.titles = std::move(titles);
  IconSpecs = std::move(specs);
}

clsTrayIcon* Hidaway::TrayIcons(int n) {
  HiddenSlot* slot = table_.At(n);
  return slot ? slot->trayIcon.get() : nullptr;
}

// --- the hidden-window table -----------------------------------------------------------------

bool Hidaway::HideToSlot(WindowHandle handle, const std::string& title, int titleIndex) {
  // A window that refuses to hide, or has just gone, still gets its slot: the next tick
  // finds it not minimised and releases it.
  if (table_.Contains(handle)) return true;
  ports_.desktop.Show(handle, ShowCommand::kHide);
  const int n = table_.Occupy(handle, title);
  ShowPicture(AppPicture::kGot);
  return IconInTray(titleIndex, title, n);
}

void Hidaway::ReleaseSlot(int n) {
  if (const HiddenSlot* slot = table_.At(n)) RemoveFromMaster(slot->handle);
}

void Hidaway::DropSlot(std::unique_ptr<HiddenSlot> slot, bool letEventsRun) {
  if (!slot) return;
  if (slot->trayIcon) slot->trayIcon->RemoveIcon();
  if (letEventsRun) ports_.user.DoEvents();
  if (slot->receiver != 0) ports_.window.DestroyReceiver(slot->number);
  // The picture goes with the slot, and with it the icon: the shell no longer shows it.
}

void Hidaway::RemoveFromMaster(WindowHandle handle) {
  if (removeBusy_) return;
  removeBusy_ = true;
  if (const int n = table_.SlotOf(handle)) DropSlot(table_.Take(n), false);
  if (table_.Empty()) {
    table_.ResetNumbering();
    ShowPicture(AppPicture::kNotGot);
  }
  removeBusy_ = false;
}

void Hidaway::RefreshAll() {
  refreshBusy_ = true;
  for (int n = 1; n <= table_.SlotCount(); ++n) {
    std::unique_ptr<HiddenSlot> slot = table_.Take(n);
    if (!slot) continue;
    const WindowHandle handle = slot->handle;
    DropSlot(std::move(slot), true);
    ShowIfNotTakenBack(handle);
  }
  if (table_.Empty()) table_.ResetNumbering();
  ShowPicture(AppPicture::kNotGot);
  ports_.timer.SetInterval(1);
  ports_.timer.SetEnabled(true);
  suspended_ = false;
  refreshBusy_ = false;
}

void Hidaway::ShowIfNotTakenBack(WindowHandle handle) {
  // The tick that follows a refresh takes back every forgotten window that is still
  // minimised and still matches; any other would stay invisible with nothing left to bring
  // it back, so it is shown now as that tick's first pass would have shown it.
  if (!ports_.desktop.IsMinimised(handle)) {
    ports_.desktop.Show(handle, ShowCommand::kRestore);
    return;
  }
  matcher_.Prepare(model_.titles);
  if (matcher_.FirstMatch(ports_.desktop.Title(handle, kTitleLimit)) == TitleMatcher::kNoMatch)
    ports_.desktop.Show(handle, ShowCommand::kShow);
}

void Hidaway::RestoreAll() {
  for (const ActivationEntry& entry : table_.Entries())
    ports_.desktop.Show(entry.handle, ShowCommand::kShowNA);
}

void Hidaway::RemoveAllSlotIcons() {
  for (int n = 1; n <= table_.SlotCount(); ++n)
    if (clsTrayIcon* icon = TrayIcons(n)) icon->RemoveIcon();
}

void Hidaway::ShowAllSlotIconsAgain() {
  for (int n = 1; n <= table_.SlotCount(); ++n)
    if (clsTrayIcon* icon = TrayIcons(n)) icon->ShowIconAgain();
}

// --- the watch tick --------------------------------------------------------------------------

void Hidaway::Timer1_Timer() {
  // A refresh lets pending messages run while it forgets the slots; it ends by asking for a
  // tick of its own.
  if (refreshBusy_) return;
  ports_.timer.SetEnabled(false);
  ports_.timer.SetInterval(ResponseTime());
  matcher_.Prepare(model_.titles);

  // First pass: the windows hidden so far.
  for (int n = 1; n <= table_.SlotCount(); ++n) {
    HiddenSlot* slot = table_.At(n);
    if (!slot) continue;
    const WindowHandle h = slot->handle;
    if (!ports_.desktop.IsMinimised(h)) {
      if (watchBusy_) break;
      ports_.desktop.Show(h, ShowCommand::kRestore);
      ReleaseSlot(n);
      continue;
    }
    std::string title = ports_.desktop.Title(h, kTitleLimit);
    if (title == slot->lastTitle && slot->matchedUnder == matcher_.Generation()) continue;
    if (title != slot->lastTitle) {
      // An unchanged tooltip is not sent again: the shell already shows it.
      if (slot->trayIcon) slot->trayIcon->TrayToolTip(title + '\0');
      slot->lastTitle = title;
    }
    if (matcher_.FirstMatch(title) == TitleMatcher::kNoMatch) {
      ports_.desktop.Show(h, ShowCommand::kShow);
      ReleaseSlot(n);
    } else {
      slot->matchedUnder = matcher_.Generation();
    }
  }

  // Second pass: every minimised window with a title.
  ListTopWindows(ports_.desktop, snapshot_);
  const int count = snapshot_.Count();
  for (int i = 1; i <= count; ++i) {
    const WindowHandle h = snapshot_.WindowHandles[static_cast<std::size_t>(i)];
    if (table_.Contains(h)) continue;
    const std::string& title = snapshot_.WindowTitles[static_cast<std::size_t>(i)];
    const int j = matcher_.FirstMatch(title);
    if (j == TitleMatcher::kNoMatch) continue;
    if (!HideToSlot(h, title, j)) {
      WatchFailed(kNoReceiver);
      return;
    }
    if (HiddenSlot* slot = table_.At(table_.SlotOf(h))) slot->matchedUnder = matcher_.Generation();
  }

  if (!suspended_) ports_.timer.SetEnabled(true);
}

void Hidaway::WatchFailed(int number) {
  const std::string text = std::to_string(number) + " : " + ports_.clock.ShortDate() + " : " +
                           ports_.clock.ShortTime();
  ports_.user.MessageBox(text, texts::kAppTitle, kMbOk | kMbIconStop);
  // The watch stops after this, so nothing would take the hidden windows back: show them
  // again (still minimised) before they are forgotten.
  RestoreAll();
  RefreshAll();
  ports_.timer.SetEnabled(false);
}

void Hidaway::mnuSuspend_Click() {
  if (suspended_) {
    suspended_ = false;
    ports_.timer.SetInterval(1);
    ports_.timer.SetEnabled(true);
  } else {
    suspended_ = true;
    ports_.timer.SetEnabled(false);
  }
}

}  // namespace hidaway
