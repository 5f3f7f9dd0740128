// Where a window given back from the tray is put: on a screen's work area when it has left them.
#include "tray/screen_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hidaway {

void PrintTo(const ScreenRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// Two displays side by side: 1280x1024 with a 40-pixel task bar at the bottom, and to its right
// a 1920x1080 one without a bar.
const MonitorArea kLeft{{0, 0, 1280, 1024}, {0, 0, 1280, 984}};
const MonitorArea kRight{{1280, 0, 3200, 1080}, {1280, 0, 3200, 1080}};

TEST(PlaceOnScreen, AWindowWithHalfItsAreaOnTheWorkAreasStaysAndAnyOtherGoesUnderThePointer) {
  struct Case {
    std::string what;
    ScreenRect window;
    std::vector<MonitorArea> monitors;
    std::optional<ScreenPoint> pointer;
    std::optional<ScreenRect> place;
  };
  const std::vector<MonitorArea> both{kLeft, kRight};
  const std::vector<Case> cases{
      {"wholly on a screen", {100, 100, 420, 300}, both, ScreenPoint{2000, 500}, std::nullopt},
      {"exactly half off to the left", {-160, 100, 160, 300}, both, ScreenPoint{10, 10}, std::nullopt},
      {"across two screens, each holding part", {1100, 100, 1500, 300}, both, ScreenPoint{10, 10},
       std::nullopt},
      {"half on the task bar and below counts as off", {100, 964, 420, 1124}, {kLeft},
       ScreenPoint{10, 10}, ScreenRect{100, 824, 420, 984}},
      {"far away, the screen measured: centred", {6000, 5000, 6320, 5200}, {kLeft},
       ScreenPoint{640, 500}, ScreenRect{480, 392, 800, 592}},
      {"far away, the pointer on the right screen", {6000, 5000, 6320, 5200}, both,
       ScreenPoint{2500, 1079}, ScreenRect{2080, 440, 2400, 640}},
      {"the pointer over the task bar still picks that screen", {-5000, 0, -4680, 200}, both,
       ScreenPoint{5, 1010}, ScreenRect{480, 392, 800, 592}},
      {"the pointer off every screen: the nearest one", {-5000, 0, -4680, 200}, both,
       ScreenPoint{9000, 10}, ScreenRect{2080, 440, 2400, 640}},
      {"no pointer: the primary, listed first", {-5000, 0, -4680, 200}, both, std::nullopt,
       ScreenRect{480, 392, 800, 592}},
      {"mostly off the right edge of the pointer's screen: moved the least", {1100, 500, 1700, 700},
       {kLeft}, ScreenPoint{10, 10}, ScreenRect{680, 500, 1280, 700}},
      {"mostly off the top-left corner: moved the least", {-300, -150, 100, 50}, {kLeft},
       ScreenPoint{10, 10}, ScreenRect{0, 0, 400, 200}},
      {"larger than the work area: cut to it", {-3000, -3000, 1000, 1000}, {kLeft},
       ScreenPoint{10, 10}, ScreenRect{0, 0, 1280, 984}},
      {"a mirrored display counts once", {-250, 100, 110, 300}, {kLeft, kLeft},
       ScreenPoint{10, 10}, ScreenRect{0, 100, 360, 300}},
      {"no display known: left alone", {6000, 5000, 6320, 5200}, {}, ScreenPoint{10, 10},
       std::nullopt},
      {"an empty rectangle: left alone", {6000, 5000, 6000, 5000}, {kLeft}, ScreenPoint{10, 10},
       std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlaceOnScreen(c.window, c.monitors, c.pointer), c.place) << c.what;
}

}  // namespace
}  // namespace hidaway
