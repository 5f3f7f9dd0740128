#include "watch/hidden_window_table.h"

#include <cassert>

namespace hidaway {

int HiddenWindowTable::SlotOf(WindowHandle handle) const {
  auto it = slotOf_.find(handle);
  return it == slotOf_.end() ? 0 : it->second;
}

HiddenSlot* HiddenWindowTable::At(int slot) {
  if (slot < 1 || slot > SlotCount()) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

const HiddenSlot* HiddenWindowTable::At(int slot) const {
  return const_cast<HiddenWindowTable*>(this)->At(slot);
}

int HiddenWindowTable::Occupy(WindowHandle handle, std::string caption) {
  assert(!Contains(handle));
  if (slots_.empty()) slots_.emplace_back();  // slot 0 is never a window
  auto slot = std::make_unique<HiddenSlot>();
  slot->number = static_cast<int>(slots_.size());
  slot->handle = handle;
  slot->caption = std::move(caption);
  slots_.push_back(std::move(slot));
  const int n = SlotCount();
  slotOf_[handle] = n;
  return n;
}

std::unique_ptr<HiddenSlot> HiddenWindowTable::Take(int slot) {
  if (slot < 1 || slot > SlotCount()) return nullptr;
  std::unique_ptr<HiddenSlot> taken = std::move(slots_[static_cast<std::size_t>(slot)]);
  if (taken) slotOf_.erase(taken->handle);
  return taken;
}

void HiddenWindowTable::ResetNumbering() {
  assert(Empty());
  slots_.clear();
}

std::vector<ActivationEntry> HiddenWindowTable::Entries() const {
  std::vector<ActivationEntry> entries;
  entries.reserve(slotOf_.size());
  for (int n = 1; n <= SlotCount(); ++n)
    if (const HiddenSlot* s = At(n)) entries.push_back({n, s->caption, s->handle});
  return entries;
}

}  // namespace hidaway
