/*
 * Runs single passes of ListTopWindows over a fake desktop and checks which windows enter the
 * snapshot and how it is sized. Windows are added from the top of the Z order down, and the two
 * parallel arrays must list the minimised, titled ones in that order. Entry 0 stays blank, and
 * blank entries fill the space up to the bound. One overload returns a new snapshot, the other
 * refills one that the caller keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_desktop.h"
#include "watch/window_snapshot.h"

namespace hidaway {
namespace {

using fakes::FakeDesktop;

TEST(ListTopWindows, TakesMinimisedTitledWindowsInZOrderFromEntryOne) {
  FakeDesktop desktop;
  const WindowHandle a = desktop.Add("Untitled - Editor", true);
  desktop.Add("Restored", false);
  desktop.Add("", true);  // minimised but untitled
  const WindowHandle b = desktop.Add("Hidden already", true);
  desktop[b].visible = false;  // hidden windows are still minimised, and still listed

  const WindowSnapshot s = ListTopWindows(desktop);
  EXPECT_EQ(s.UpperBound(), 100);
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.WindowTitles[0], "");
  EXPECT_EQ(s.WindowHandles[0], 0u);
  EXPECT_EQ(s.WindowTitles[1], "Untitled - Editor");
  EXPECT_EQ(s.WindowHandles[1], a);
  EXPECT_EQ(s.WindowTitles[2], "Hidden already");
  EXPECT_EQ(s.WindowHandles[2], b);
  EXPECT_EQ(s.WindowTitles[3], "");
}

TEST(ListTopWindows, GrowsByTenPastTheLastEntryAndEndsAtTheFirstEmptyTitleOrTheEnd) {
  struct Case {
    int windows;
    int upperBound;
  } cases[] = {{0, 100}, {99, 100}, {100, 100}, {101, 111}, {111, 111}, {112, 122}, {250, 254}};
  // Entry 101 is past bound 100, so the bound becomes 101 + 10 = 111; entry 112 then makes it 122.
  // With 250 windows it climbs by 11 a step until entry 244 makes it 254.
  for (const Case& c : cases) {
    FakeDesktop desktop;
    for (int i = 1; i <= c.windows; ++i) {
      // The restored windows in between make an entry's number differ from its place in the Z
      // order.
      desktop.Add("restored " + std::to_string(i), false);
      desktop.Add("window " + std::to_string(i), true);
    }
    WindowSnapshot s;
    // 500 old entries exceed the largest bound here, so a refill that kept any would fail the size
    // or blank checks.
    s.WindowTitles.assign(500, "left over from the last tick");
    s.WindowHandles.assign(500, 7);
    ListTopWindows(desktop, s);
    EXPECT_EQ(s.UpperBound(), c.upperBound) << c.windows;
    EXPECT_EQ(s.Count(), c.windows) << c.windows;
    ASSERT_EQ(s.WindowHandles.size(), s.WindowTitles.size());
    if (c.windows > 0) EXPECT_EQ(s.WindowTitles[c.windows], "window " + std::to_string(c.windows));
    // Runs zero times for 100 and 111 windows: the array is then full and no blank entry ends it.
    for (int i = c.windows + 1; i <= s.UpperBound(); ++i) {
      EXPECT_EQ(s.WindowTitles[i], "") << c.windows << " entry " << i;
      EXPECT_EQ(s.WindowHandles[i], 0u) << c.windows << " entry " << i;
    }
  }
}

TEST(ListTopWindows, WindowsThatComeAndGoDuringThePassNeitherCutItShortNorJoinIt) {
  FakeDesktop desktop;
  const WindowHandle a = desktop.Add("Editor A", true);
  const WindowHandle b = desktop.Add("Editor B", true);
  const WindowHandle c = desktop.Add("Editor C", true);
  const WindowHandle d = desktop.Add("Editor D", true);
  // Just as the pass asks about B, B's program closes it and opens another window at the
  // bottom of the Z order.
  desktop.beforeIsMinimised = [&](WindowHandle w) {
    if (w != b) return;
    desktop.Close(b);
    // The late window is minimised and titled, so only its arrival after the pass began keeps it
    // out.
    desktop.Add("Editor late", true);
  };

  const WindowSnapshot s = ListTopWindows(desktop);
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.WindowHandles[1], a);
  EXPECT_EQ(s.WindowHandles[2], c);
  EXPECT_EQ(s.WindowHandles[3], d);
  EXPECT_EQ(s.WindowTitles[3], "Editor D");
}

TEST(ListTopWindows, CutsLongTitlesTo254Characters) {
  FakeDesktop desktop;
  desktop.Add(std::string(300, 'x') + " editor", true);
  const WindowSnapshot s = ListTopWindows(desktop);
  EXPECT_EQ(s.WindowTitles[1], std::string(254, 'x'));
}

}  // namespace
}  // namespace hidaway
