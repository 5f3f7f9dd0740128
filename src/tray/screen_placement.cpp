#include "tray/screen_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hidaway {

namespace {

std::int64_t Area(const ScreenRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Squared distance from the point to the nearest point of the rectangle; 0 inside it.
std::int64_t DistanceSquared(const ScreenRect& r, ScreenPoint p) {
  const std::int64_t dx = p.x < r.left ? std::int64_t{r.left} - p.x
                          : p.x >= r.right ? std::int64_t{p.x} - (r.right - 1) : 0;
  const std::int64_t dy = p.y < r.top ? std::int64_t{r.top} - p.y
                          : p.y >= r.bottom ? std::int64_t{p.y} - (r.bottom - 1) : 0;
  return dx * dx + dy * dy;
}

// The start of a span of `length` inside [low, high): where it was when that is inside, else
// moved the least, or centred when it did not overlap at all.
int Fit(int start, int length, int low, int high, bool overlaps) {
  if (!overlaps) return low + (high - low - length) / 2;
  return std::clamp(start, low, high - length);
}

}  // namespace

std::optional<ScreenRect> PlaceOnScreen(const ScreenRect& window,
                                        const std::vector<MonitorArea>& monitors,
                                        std::optional<ScreenPoint> pointer) {
  const std::int64_t area = Area(window);
  if (area == 0 || monitors.empty()) return std::nullopt;

  // Displays do not overlap, so their shares add up; a mirrored display counts once.
  std::int64_t onWork = 0;
  std::vector<ScreenRect> counted;
  for (const MonitorArea& m : monitors) {
    if (std::find(counted.begin(), counted.end(), m.work) != counted.end()) continue;
    counted.push_back(m.work);
    onWork += Area(Intersection(window, m.work));
  }
  if (2 * onWork >= area) return std::nullopt;

  // The display under the pointer, or the nearest one; without a pointer, the first (primary).
  const MonitorArea* target = &monitors.front();
  if (pointer) {
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const MonitorArea& m : monitors) {
      const std::int64_t d = DistanceSquared(m.monitor, *pointer);
      if (d < best) {
        best = d;
        target = &m;
      }
    }
  }
  const ScreenRect& work = target->work;
  if (Area(work) == 0) return std::nullopt;

  const int width = std::min(window.Width(), work.Width());
  const int height = std::min(window.Height(), work.Height());
  const bool overlaps = Area(Intersection(window, work)) > 0;
  const int left = Fit(window.left, width, work.left, work.right, overlaps);
  const int top = Fit(window.top, height, work.top, work.bottom, overlaps);
  return ScreenRect{left, top, left + width, top + height};
}

}  // namespace hidaway
