#include <memory>
#include <string>

#include "app/hidaway.h"
#include "dialogs/icon_spec.h"

namespace hidaway {

bool Hidaway::IconInTray(int IconValue, const std::string& Title, int MenuID) {
  HiddenSlot* slot = table_.At(MenuID);
  if (!slot) return true;
  const std::string spec =
      IconValue >= 0 && static_cast<std::size_t>(IconValue) < IconSpecs.size()
          ? IconSpecs[static_cast<std::size_t>(IconValue)]
          : std::string();
  // The slot keeps its own picture, so the icon handle stays valid for as long as the tray
  // icon exists: the shell may need it again when it restarts.
  slot->picture = LoadIconOfSpec(ports_.icons, spec);
  slot->trayIcon = std::make_unique<clsTrayIcon>(ports_.shell, ports_.screen);
  slot->receiver = ports_.window.CreateReceiver(MenuID);
  if (slot->receiver == 0) return false;

  clsTrayIcon& icon = *slot->trayIcon;
  icon.ObjectToReceiveEvent(slot->receiver);
  icon.IconToShow(slot->picture.Handle());
  icon.TrayToolTip(Title + '\0');
  slot->lastTitle = Title;
  // No specification, or one that names no icon: the window is hidden without a tray icon
  // (ShowIcon adds nothing without an icon).
  if (!spec.empty()) icon.ShowIcon();
  return true;
}

}  // namespace hidaway
