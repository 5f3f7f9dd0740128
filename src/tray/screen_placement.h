#pragma once
#include <optional>
#include <vector>

#include "platform/desktop.h"

namespace hidaway {

// Where a window given back from the tray belongs. A window with at least half its area on the
// displays' work areas stays where it is (nothing is returned). Any other one (its display was
// unplugged, or the desktop shrank while it was hidden) goes onto the work area of the display
// that holds the pointer, the user's attention being there: at its own size when that fits, cut
// to the work area otherwise; moved as little as it takes when it already overlaps that work
// area, centred on it when it does not.
std::optional<ScreenRect> PlaceOnScreen(const ScreenRect& window,
                                        const std::vector<MonitorArea>& monitors,
                                        std::optional<ScreenPoint> pointer);

}  // namespace hidaway
