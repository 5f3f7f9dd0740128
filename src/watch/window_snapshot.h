#pragma once
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace hidaway {

// The minimised top-level windows that have a title, in Z order from the top. Entries count
// from 1 (entry 0 stays empty); the snapshot ends at the first entry with an empty title, or
// at the end of the arrays when every entry is filled.
struct WindowSnapshot {
  static constexpr int kInitialUpperBound = 100;
  static constexpr int kGrowth = 10;

  std::vector<std::string> WindowTitles;
  std::vector<WindowHandle> WindowHandles;
  // Every top-level window as the last call listed it; kept between calls only for its memory.
  std::vector<WindowHandle> topWindows;

  int UpperBound() const { return static_cast<int>(WindowTitles.size()) - 1; }
  // Entries filled, up to the end marker.
  int Count() const;
};

// GetWindowTextA is given this limit, so a title keeps at most 254 characters.
constexpr int kTitleLimit = 255;

// Whether the snapshot lists a window, by what it reads of it. Whoever needs to know if the
// next tick will find a window asks this too.
inline bool SnapshotLists(bool minimised, const std::string& title) {
  return minimised && !title.empty();
}

// Rebuilds `snapshot` from scratch. Passing the previous tick's snapshot back in only saves
// its memory; nothing of its contents survives.
void ListTopWindows(Desktop& desktop, WindowSnapshot& snapshot);
WindowSnapshot ListTopWindows(Desktop& desktop);

}  // namespace hidaway
