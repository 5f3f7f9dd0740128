#include "watch/window_snapshot.h"

namespace hidaway {

int WindowSnapshot::Count() const {
  int count = 0;
  while (count < UpperBound() && !WindowTitles[static_cast<std::size_t>(count) + 1].empty())
    ++count;
  return count;
}

void ListTopWindows(Desktop& desktop, WindowSnapshot& snapshot) {
  auto& titles = snapshot.WindowTitles;
  auto& handles = snapshot.WindowHandles;
  titles.resize(WindowSnapshot::kInitialUpperBound + 1);
  for (std::string& t : titles) t.clear();
  handles.assign(WindowSnapshot::kInitialUpperBound + 1, 0);

  // One consistent list first, then the questions: a window that goes meanwhile is found not
  // minimised and skipped, and cannot cut the pass short.
  desktop.TopWindows(snapshot.topWindows);
  int count = 0;
  for (const WindowHandle w : snapshot.topWindows) {
    // The title is read only for minimised windows: the others are never listed, and most
    // windows on a desktop are not minimised.
    if (!desktop.IsMinimised(w)) continue;
    std::string title = desktop.Title(w, kTitleLimit);
    if (!SnapshotLists(true, title)) continue;
    ++count;
    if (count > snapshot.UpperBound()) {
      const std::size_t size = static_cast<std::size_t>(count) + WindowSnapshot::kGrowth + 1;
      titles.resize(size);
      handles.resize(size, 0);
    }
    titles[static_cast<std::size_t>(count)] = std::move(title);
    handles[static_cast<std::size_t>(count)] = w;
  }
}

WindowSnapshot ListTopWindows(Desktop& desktop) {
  WindowSnapshot snapshot;
  ListTopWindows(desktop, snapshot);
  return snapshot;
}

}  // namespace hidaway
