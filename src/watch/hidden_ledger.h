#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry.h"
#include "platform/types.h"

namespace hidaway {

// One window the program has hidden: enough to know it again in a later run.
struct LedgerEntry {
  WindowHandle handle = 0;
  std::uint32_t process = 0;  // the owner when it was hidden; 0 when that could not be read
  std::string title;          // its title when it was hidden

  bool operator==(const LedgerEntry&) const = default;
};

// Every window the program has hidden and not yet shown again, whether or not a slot of the
// table still holds it. It is kept in the registry as well as in memory, so that a run that
// never gets to clean up (killed, crashed, a power cut) leaves behind what the next run needs to
// give the windows back. The registry is written only when an entry comes or goes.
//
// Stored under its own key below the settings key, one REG_SZ value per window: the name is the
// handle in decimal, the data the owner's process id in decimal, ":", and the title.
class HiddenLedger {
 public:
  static constexpr RegKey kRoot = kHkeyCurrentUser;
  static constexpr const char* kKeyPath = "Software\\Orlanby\\Hidaway\\Hidden";

  explicit HiddenLedger(Registry& registry) : registry_(registry) {}

  // What is stored now, whatever wrote it; values that do not read as an entry are left out.
  std::vector<LedgerEntry> ReadStored() const;

  bool Contains(WindowHandle handle) const { return entries_.count(handle) != 0; }
  // Null when the window is not recorded.
  const LedgerEntry* Find(WindowHandle handle) const {
    auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  // In no particular order.
  std::vector<LedgerEntry> Entries() const;

  // Records a window about to be hidden. One already recorded keeps its entry as it is.
  void Add(WindowHandle handle, std::uint32_t process, const std::string& title);
  // Forgets a window that has been shown again or no longer exists.
  void Remove(WindowHandle handle);
  // Forgets every window, stored ones included (those of an earlier run too).
  void Clear();

  // The stored form of an entry, and back; Parse is false for a value that is no entry.
  static std::string ValueName(WindowHandle handle);
  static std::string ValueData(const LedgerEntry& entry);
  static bool Parse(const std::string& name, const std::string& data, LedgerEntry& entry);

 private:
  Registry& registry_;
  std::unordered_map<WindowHandle, LedgerEntry> entries_;
  bool keyMade_ = false;  // the key exists since this run made it or last cleared it
};

}  // namespace hidaway
