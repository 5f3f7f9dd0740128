// The per-slot elements that the tray commands take away one at a time.
#include "app/hidaway.h"

namespace hidaway {

bool Hidaway::ControlExists(const SlotControl& control) const {
  const HiddenSlot* slot = table_.At(control.slot);
  if (slot == nullptr || slot->handle != control.window) return false;
  return control.kind == SlotControl::Kind::kEntry || slot->receiver != 0;
}

void Hidaway::Unload(const SlotControl& control) {
  if (!ControlExists(control)) return;
  if (control.kind == SlotControl::Kind::kReceiver) {
    HiddenSlot* slot = table_.At(control.slot);
    ports_.window.DestroyReceiver(control.slot);
    slot->receiver = 0;
  } else {
    DropSlot(table_.Take(control.slot), false);
  }
}

}  // namespace hidaway
