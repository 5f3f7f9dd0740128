/*
 * Starts each test with three windows hidden by one tick and checks what releasing, restoring,
 * quitting and refreshing do to them. A slot, its tray icon and the window's hidden state are
 * separate: releasing a slot takes away the icon but leaves the window hidden until something
 * shows it. The tests therefore check slots, icons and windows apart from each other.
 */
#include <string>
#include <vector>

#include "watch_fixture.h"

namespace hidaway {
namespace {

using testing::AppWatchFixture;

// A and C match the same registered title and share one icon, while B has an icon to itself. The
// tests rely on this split to tell a shared icon from one with a single user.
class HiddenWindowTableTest : public AppWatchFixture {
 protected:
  // The titles must be registered before the tick, which hides the windows and numbers their slots
  // in Z order. The fatal check at the end keeps a test body from running on a table that was not
  // filled.
  void SetUp() override {
    Register({{"editor", "003:" + std::string(kShell32)}, {"notes", "001:" + std::string(kNotes)}});
    a = fake.desktop.Add("A - Editor", true);
    b = fake.desktop.Add("B - Notes", true);
    c = fake.desktop.Add("C - Editor", true);
    watch.Timer1_Timer();
    ASSERT_EQ(Slots(), (std::vector<int>{1, 2, 3}));
  }
  WindowHandle a = 0, b = 0, c = 0;
};

TEST_F(HiddenWindowTableTest, EverySlotKeepsItsIconAliveSoTheShellCanBeGivenItAgain) {
  std::vector<IconHandle> icons;
  for (int n = 1; n <= 3; ++n) {
    ASSERT_NE(SlotIcon(n), nullptr);
    // The handles are kept so that the icons given to the shell after its restart can be compared
    // with the very same ones.
    icons.push_back(SlotIcon(n)->icon);
    EXPECT_TRUE(fake.icons.live.at(icons.back())) << "slot " << n;
  }
  EXPECT_EQ(icons[0], icons[2]) << "one icon for the windows of one title";
  EXPECT_NE(icons[0], icons[1]);

  // The shell restarts and forgets every icon.
  fake.shell.icons.clear();
  app.TaskbarCreated();
  for (int n = 1; n <= 3; ++n) {
    ASSERT_NE(SlotIcon(n), nullptr) << "slot " << n;
    EXPECT_EQ(SlotIcon(n)->icon, icons[n - 1]);
    EXPECT_TRUE(fake.icons.live.at(icons[n - 1]));
  }
  EXPECT_EQ(SlotIcon(2)->tip, "B - Notes");
  EXPECT_EQ(fake.shell.icons.count({fakes::FakeMainWindow::kOwnReceiver, 1}), 0u)
      << "the own icon was never shown in this test, so it does not come back either";

  // Releasing a slot destroys its icon only when no other slot shows it.
  watch.ReleaseSlot(1);
  EXPECT_TRUE(fake.icons.live.at(icons[0])) << "slot 3 still shows it";
  EXPECT_TRUE(fake.icons.live.at(icons[1]));
  watch.ReleaseSlot(2);
  EXPECT_FALSE(fake.icons.live.at(icons[1]));
  EXPECT_TRUE(fake.icons.live.at(icons[2]));
  watch.ReleaseSlot(3);
  EXPECT_FALSE(fake.icons.live.at(icons[2]));
  EXPECT_EQ(fake.icons.badDestroys, 0);
}

TEST_F(HiddenWindowTableTest, ReleasingTheLastSlotResetsTheTable) {
  // RemoveFromMaster finds the slot by window handle, ReleaseSlot by number. The slots left keep
  // their numbers, so taking out slot 2 gives 1 and 3, not 1 and 2.
  watch.RemoveFromMaster(b);
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));
  EXPECT_TRUE(watch.ActivationSeparatorVisible());
  EXPECT_EQ(fake.window.picture, AppPicture::kGot);
  EXPECT_EQ(fake.window.receivers.count(2), 0u);
  EXPECT_TRUE(Hidden(b)) << "the caller shows the window itself";

  watch.RemoveFromMaster(0xDEAD);  // not hidden: nothing changes
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));
  watch.ReleaseSlot(2);  // already released: harmless
  watch.ReleaseSlot(9);
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));

  // One slot goes by number and the last by handle; the table resets once none is left.
  watch.ReleaseSlot(1);
  watch.RemoveFromMaster(c);
  ExpectEmptyTable();
  EXPECT_EQ(app.OwnTrayIcon().Record().icon, fakes::FakeMainWindow::kNotGotIcon);
}

TEST_F(HiddenWindowTableTest, ARemovalInsideARemovalChangesNothing) {
  bool nestedRan = false;
  fake.icons.onDestroy = [&](IconHandle) {
    // Lets the nested removal run once, however many icons are destroyed while the hook is set.
    if (nestedRan) return;
    nestedRan = true;
    EXPECT_TRUE(watch.RemoveBusy());
    // Window c is hidden and holds slot 3, so this call would normally release it. It has no
    // effect because the removal of b is still running.
    watch.RemoveFromMaster(c);
  };
  // b's icon is its own: its release destroys it.
  watch.RemoveFromMaster(b);
  // The hook refers to a local variable of this test, so it must be gone before the fixture is
  // torn down.
  fake.icons.onDestroy = nullptr;
  // Without this check the test would also pass if the hook had never run.
  EXPECT_TRUE(nestedRan);
  EXPECT_FALSE(watch.RemoveBusy());
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));
  EXPECT_NE(SlotIcon(3), nullptr);
}

TEST_F(HiddenWindowTableTest, RestoreAllShowsEveryHiddenWindowStillMinimisedAndReleasesNothing) {
  // b's slot went, but its window was never seen shown again (a command whose window stayed
  // as it was): the ledger still has it, and it is shown with the others.
  watch.ReleaseSlot(2);
  watch.RestoreAll();
  for (WindowHandle w : {a, b, c}) {
    // Shown without being activated or restored, so the window stays minimised.
    EXPECT_EQ(fake.desktop[w].shows.back(), ShowCommand::kShowNA);
    EXPECT_TRUE(fake.desktop[w].visible);
    EXPECT_TRUE(fake.desktop[w].minimised);
  }
  // Slot 2 is missing only because of the release above; restoring took away neither of the
  // others.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));
  EXPECT_EQ(SlotIconsShown(), 2);
}

TEST_F(HiddenWindowTableTest, QuittingShowsTheHiddenWindowsAgainAndRemovesEveryIcon) {
  app.QueryClose(CloseCause::kProgram);  // the user answers Yes
  EXPECT_TRUE(fake.window.ended);
  for (WindowHandle w : {a, b, c}) {
    EXPECT_TRUE(fake.desktop[w].visible);
    EXPECT_TRUE(fake.desktop[w].minimised);
  }
  // The whole list is empty, so the program's own icon is gone as well as those of the slots.
  EXPECT_TRUE(fake.shell.icons.empty());
}

TEST_F(HiddenWindowTableTest, QuittingForTheInstallerAsksNothingSavesAndShowsTheHiddenWindows) {
  // Emptied first, so that a box found later can only come from this close.
  fake.user.boxes.clear();
  // Starts from another value, so the "2" read back below must have been written by the close
  // itself.
  fake.registry.PutString("HKCU\\Software\\Orlanby\\Hidaway", "EOF", "7");
  EXPECT_TRUE(app.QueryClose(CloseCause::kInstaller));
  EXPECT_TRUE(fake.user.boxes.empty());
  EXPECT_TRUE(fake.window.ended);
  const auto* eof = fake.registry.Get("HKCU\\Software\\Orlanby\\Hidaway", "EOF");
  ASSERT_NE(eof, nullptr);
  EXPECT_EQ(std::string(eof->data.begin(), eof->data.end()), "2");
  for (WindowHandle w : {a, b, c}) {
    EXPECT_TRUE(fake.desktop[w].visible);
    EXPECT_TRUE(fake.desktop[w].minimised);
  }
  EXPECT_TRUE(fake.shell.icons.empty());
}

TEST_F(HiddenWindowTableTest, EndingWithTheSessionShowsTheWindowsAgainAndRemovesTheIcons) {
  app.QueryClose(CloseCause::kSessionEnd);
  // Checked as soon as the call returns, with no tick in between: the windows must be back by
  // then.
  for (WindowHandle w : {a, b, c}) {
    EXPECT_TRUE(fake.desktop[w].visible);
    EXPECT_TRUE(fake.desktop[w].minimised);
  }
  EXPECT_TRUE(fake.shell.icons.empty());
}

TEST_F(HiddenWindowTableTest, RefreshForgetsEverySlotAndTheNextTickTakesTheWindowsBackFromSlotOne) {
  // Suspended beforehand, so the checks below show that the refresh itself resumes the watch and
  // restarts the timer.
  watch.mnuSuspend_Click();
  const int doEvents = fake.user.doEventsCalls;
  // A tick that comes due while the refresh lets messages run must not slot anything.
  fake.user.pendingMessages = [&] { watch.Timer1_Timer(); };
  watch.RefreshAll();
  fake.user.pendingMessages = nullptr;

  EXPECT_EQ(fake.user.doEventsCalls - doEvents, 3) << "messages run after each icon's removal";
  ExpectEmptyTable();
  for (WindowHandle w : {a, b, c}) EXPECT_TRUE(Hidden(w)) << "still matching: left for the tick";
  EXPECT_FALSE(watch.Suspended());
  EXPECT_TRUE(fake.timer.enabled);
  EXPECT_EQ(fake.timer.interval, 1);

  // C is now on top. It takes slot 1 although it had slot 3 before, so numbering follows the
  // present Z order and not the old table.
  fake.desktop.zOrder = {c, a, b};
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries(),
            (std::vector<ActivationEntry>{{1, "C - Editor", c}, {2, "A - Editor", a},
                                          {3, "B - Notes", b}}));
  EXPECT_EQ(SlotIconsShown(), 3);
}

TEST_F(HiddenWindowTableTest, RefreshShowsAgainTheWindowsTheNextTickWouldNotTakeBack) {
  // The registered title of b was removed, and c was restored by its program meanwhile.
  Register({{"editor", "003:" + std::string(kShell32)}});
  // C still matches a title but is no longer minimised, while B is minimised but matches none.
  // Either is enough for the next tick to pass a window over.
  fake.desktop[c].minimised = false;
  watch.RefreshAll();
  EXPECT_TRUE(Hidden(a));
  // The two are shown differently: B comes back minimised as it was, C restored as its program had
  // left it.
  EXPECT_EQ(fake.desktop[b].shows.back(), ShowCommand::kShow);
  EXPECT_TRUE(fake.desktop[b].visible);
  EXPECT_TRUE(fake.desktop[b].minimised);
  EXPECT_EQ(fake.desktop[c].shows.back(), ShowCommand::kRestore);
  EXPECT_TRUE(fake.desktop[c].visible);
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries(), (std::vector<ActivationEntry>{{1, "A - Editor", a}}));
}

}  // namespace
}  // namespace hidaway
