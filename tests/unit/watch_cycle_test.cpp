/*
 * Drives the window watch one tick at a time against fake desktop, shell, icon and timer objects
 * and checks what each tick leaves behind. A test registers pairs of title and icon specification,
 * adds windows to the fake desktop and calls Timer1_Timer itself, so it decides when a tick
 * happens. What a tick hides stays in numbered slots, and the next tick keeps or releases those
 * windows according to what the test changed on the desktop in between. Most tests share the
 * fixture's watch for their whole length; two build a separate watch for each case.
 */
#include <string>
#include <vector>

#include "watch_fixture.h"

namespace hidaway {
namespace {

using testing::WatchFixture;

// Adds nothing to WatchFixture but gives these tests a suite name of their own. Googletest
// constructs a new fixture object for each test, so its member state starts afresh each time.
class WatchCycleTest : public WatchFixture {};

TEST_F(WatchCycleTest, HidesAMatchingMinimisedWindowWithItsTitlesIconAndItsTitleAsTooltip) {
  // The specification is a number, a colon and a file: "004:" followed by kShell32 must lead to an
  // extract of icon 4 from kShell32, as checked below.
  Register({{"editor", "004:" + std::string(kShell32)}});
  // One window is minimised and matches, the next matches but is open, the last is minimised but
  // does not match. Hiding needs both conditions, and "editor" matches "Editor" because case is
  // ignored.
  const WindowHandle editor = fake.desktop.Add("Untitled - Editor", true);
  const WindowHandle open = fake.desktop.Add("Other - Editor", false);
  const WindowHandle other = fake.desktop.Add("Calculator", true);

  watch.Timer1_Timer();

  EXPECT_TRUE(Hidden(editor));
  EXPECT_TRUE(fake.desktop[editor].minimised);
  // An empty command list is a stronger check than visibility: it also catches a window that was
  // hidden and shown again within the tick.
  EXPECT_TRUE(fake.desktop[open].shows.empty());
  EXPECT_TRUE(fake.desktop[other].shows.empty());
  EXPECT_EQ(watch.ActivationEntries(),
            (std::vector<ActivationEntry>{{1, "Untitled - Editor", editor}}));
  EXPECT_TRUE(watch.ActivationSeparatorVisible());
  EXPECT_EQ(host.picture, AppPicture::kGot);

  const auto* icon = SlotIcon(1);
  // Stops the test here if slot 1 has no icon, because the following lines dereference the
  // pointer.
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->tip, "Untitled - Editor");
  EXPECT_EQ(icon->callbackMessage, 512u);
  EXPECT_TRUE(fake.icons.live.at(icon->icon));
  EXPECT_EQ(fake.icons.extracts.back(), (std::pair<std::string, int>{kShell32, 4}));
  EXPECT_EQ(fake.timer.interval, host.responseTime);
  EXPECT_TRUE(fake.timer.enabled);
}

TEST_F(WatchCycleTest, TheOwnIconChangesPictureOnceForManyHiddenWindowsAndBackWhenTheLastGoes) {
  Register({{"editor", "004:" + std::string(kShell32)}});
  std::vector<WindowHandle> editors;
  for (const char* title : {"One - Editor", "Two - Editor", "Three - Editor"})
    editors.push_back(fake.desktop.Add(title, true));
  // The program's picture changes once per change of picture.
  auto ownModifies = [&] { return host.pictureChanges; };
  // Counting from here leaves out picture changes made while the fixture was being set up.
  const int before = ownModifies();

  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries().size(), 3u);
  EXPECT_EQ(ownModifies() - before, 1) << "one change of picture, not one per window";
  EXPECT_EQ(host.picture, AppPicture::kGot);

  // A fourth window later: the picture already shows windows in the tray.
  const WindowHandle four = fake.desktop.Add("Four - Editor", true);
  watch.Timer1_Timer();
  EXPECT_EQ(ownModifies() - before, 1);

  // The last one to go brings the empty tray back, and the next hide the full one.
  for (WindowHandle w : editors) fake.desktop[w].minimised = false;
  // All four windows have to go before the picture changes back. The count is then 2: one change
  // when the first windows were hidden and one when the last were released.
  fake.desktop[four].minimised = false;
  watch.Timer1_Timer();
  EXPECT_EQ(host.picture, AppPicture::kNotGot);
  EXPECT_EQ(ownModifies() - before, 2);
  fake.desktop[editors[0]].minimised = true;
  watch.Timer1_Timer();
  EXPECT_EQ(host.picture, AppPicture::kGot);
  EXPECT_EQ(ownModifies() - before, 3);
}

TEST_F(WatchCycleTest, WindowsOfOneIconSpecificationShareOneIconDestroyedWithTheLastOfThem) {
  // The two editor windows below resolve to the same specification and the notes window to
  // another, so three hidden windows need two extracts.
  Register({{"editor", "004:" + std::string(kShell32)}, {"notes", "001:" + std::string(kNotes)}});
  const WindowHandle one = fake.desktop.Add("One - Editor", true);
  const WindowHandle two = fake.desktop.Add("Two - Editor", true);
  const WindowHandle notes = fake.desktop.Add("Notes", true);
  watch.Timer1_Timer();
  ASSERT_EQ(watch.ActivationEntries().size(), 3u);
  EXPECT_EQ(fake.icons.extracts.size(), 2u) << "one extract per specification";
  EXPECT_EQ(SlotIcon(1)->icon, SlotIcon(2)->icon);
  EXPECT_NE(SlotIcon(1)->icon, SlotIcon(3)->icon);
  // The handle is kept in a local because slot 1 is released by the next tick and can no longer be
  // asked for it.
  const IconHandle shared = SlotIcon(1)->icon;

  // The icon lives while any window shows it, and goes with the last one.
  fake.desktop[one].minimised = false;
  watch.Timer1_Timer();
  EXPECT_TRUE(fake.icons.live.at(shared));
  fake.desktop[two].minimised = false;
  watch.Timer1_Timer();
  // Looking up with at() needs the entry to be there still, so a destroyed icon is expected to
  // stay in the map with the value false.
  EXPECT_FALSE(fake.icons.live.at(shared));
  EXPECT_EQ(fake.icons.badDestroys, 0);

  // Hidden again after that: extracted afresh.
  fake.desktop[one].minimised = true;
  watch.Timer1_Timer();
  // Two extracts came from the first tick and one from this one. The notes window stayed hidden
  // throughout and keeps the icon it had.
  EXPECT_EQ(fake.icons.extracts.size(), 3u);
  // The slot is looked up because it is no longer 1: notes still holds slot 3, so the table has
  // not emptied and the window gets a number after it.
  EXPECT_TRUE(fake.icons.live.at(SlotIcon(watch.HiddenWindows().SlotOf(one))->icon));
  fake.desktop[one].minimised = fake.desktop[notes].minimised = false;
  watch.Timer1_Timer();
  ExpectEmptyTable();
}

TEST_F(WatchCycleTest, ReleasesAHiddenWindowThatWasRestoredClosedOrNoLongerMatches) {
  // One way for a hidden window to stop qualifying, with the expected outcome. The change is a
  // plain function pointer, so the lambdas cannot capture and get the desktop and window as
  // arguments.
  struct Case {
    const char* what;
    void (*change)(fakes::FakeDesktop&, WindowHandle);
    std::vector<ShowCommand> shownWith;  // after the hide
    bool minimisedAfter;
  } cases[] = {
      {"restored by its program", [](fakes::FakeDesktop& d, WindowHandle w) { d[w].minimised = false; },
       {ShowCommand::kRestore}, false},
      {"closed", [](fakes::FakeDesktop& d, WindowHandle w) { d.Close(w); }, {}, false},
      {"retitled", [](fakes::FakeDesktop& d, WindowHandle w) { d[w].title = "Calculator"; },
       {ShowCommand::kShow}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own watch and fakes, so slots, icon counts and command lists start from
    // nothing.
    testing::LoneWatch lone({"editor"}, {"000:" + std::string(kShell32)});
    fakes::FakePorts& fresh = lone.fake;
    fresh.icons.files = fake.icons.files;
    // Hides the fixture's member of the same name: every use of watch below means the lone one.
    Watch& watch = lone.watch;
    const WindowHandle w = fresh.desktop.Add("Untitled - Editor", true);
    watch.Timer1_Timer();
    ASSERT_EQ(watch.ActivationEntries().size(), 1u);

    c.change(fresh.desktop, w);
    watch.Timer1_Timer();

    if (fresh.desktop.Exists(w)) {
      // The whole history is compared, not just the last command. For the restored window it must
      // be exactly kHide, then kRestore, so a repeated command fails too.
      std::vector<ShowCommand> expected{ShowCommand::kHide};
      expected.insert(expected.end(), c.shownWith.begin(), c.shownWith.end());
      EXPECT_EQ(fresh.desktop[w].shows, expected);
      EXPECT_TRUE(fresh.desktop[w].visible);
      EXPECT_EQ(fresh.desktop[w].minimised, c.minimisedAfter);
    }
    EXPECT_TRUE(watch.ActivationEntries().empty());
    EXPECT_FALSE(watch.ActivationSeparatorVisible());
    EXPECT_EQ(lone.host.picture, AppPicture::kNotGot);
    EXPECT_TRUE(fresh.shell.icons.empty()) << "the slot's tray icon is removed";
    EXPECT_TRUE(fresh.window.receivers.empty());
    EXPECT_EQ(fresh.icons.LiveIcons(), 0);
    EXPECT_EQ(fresh.icons.badDestroys, 0);
  }
}

TEST_F(WatchCycleTest, ARetitledWindowThatStillMatchesStaysHiddenWithTheNewTitleAsTooltip) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  const WindowHandle w = fake.desktop.Add("Untitled - Editor", true);
  watch.Timer1_Timer();
  fake.desktop[w].title = "notes.txt - Editor";
  watch.Timer1_Timer();
  EXPECT_TRUE(Hidden(w));
  EXPECT_EQ(SlotIcon(1)->tip, "notes.txt - Editor");
  // The tooltip follows the new title, but the entry's caption stays as it was when the window was
  // hidden.
  EXPECT_EQ(watch.ActivationEntries()[0].caption, "Untitled - Editor");

  // An unchanged title is not sent to the shell again.
  const std::size_t calls = fake.shell.calls.size();
  watch.Timer1_Timer();
  EXPECT_EQ(fake.shell.calls.size(), calls);
}

TEST_F(WatchCycleTest, AHiddenWindowWhoseRegisteredTitleWasRemovedIsShownAgainMinimised) {
  Register({{"editor", "000:" + std::string(kShell32)}, {"notes", "000:" + std::string(kNotes)}});
  const WindowHandle editor = fake.desktop.Add("Untitled - Editor", true);
  const WindowHandle notes = fake.desktop.Add("todo - Notes", true);
  watch.Timer1_Timer();
  watch.Timer1_Timer();  // titles unchanged: both stay
  ASSERT_EQ(Slots(), (std::vector<int>{1, 2}));

  // Registering again replaces the list, which is why "editor" stops matching although nothing
  // about its window changed.
  Register({{"notes", "000:" + std::string(kNotes)}});
  watch.Timer1_Timer();
  EXPECT_EQ(fake.desktop[editor].shows.back(), ShowCommand::kShow);
  EXPECT_TRUE(fake.desktop[editor].visible);
  EXPECT_TRUE(fake.desktop[editor].minimised);
  EXPECT_TRUE(Hidden(notes));
  // Notes keeps slot 2 after slot 1 is released; remaining entries are not renumbered.
  EXPECT_EQ(watch.ActivationEntries(), (std::vector<ActivationEntry>{{2, "todo - Notes", notes}}));
}

TEST_F(WatchCycleTest, TheFirstMatchingTitleInListOrderDecidesTheIcon) {
  // The window title contains both "editor" and "untitled" but not "notes". The first entry is
  // passed over and "editor" wins with icon 7, even though "untitled" stands earlier in the title
  // itself.
  Register({{"notes", "001:" + std::string(kNotes)},
            {"editor", "007:" + std::string(kShell32)},
            {"untitled", "009:" + std::string(kShell32)}});
  const WindowHandle w = fake.desktop.Add("Untitled - Editor", true);
  watch.Timer1_Timer();
  // The second tick meets a window that is already hidden and must neither give it another slot
  // nor extract its icon again.
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries(), (std::vector<ActivationEntry>{{1, "Untitled - Editor", w}}));
  EXPECT_EQ(fake.icons.extracts, (std::vector<std::pair<std::string, int>>{{kShell32, 7}}));
  EXPECT_EQ(SlotIconsShown(), 1);
}

TEST_F(WatchCycleTest, AnEmptyRegisteredTitleHidesEveryMinimisedWindowThatHasATitle) {
  // An empty registered title is found in any text, so it matches every titled window. The window
  // with no title is left out even so, and takes no slot between the two that are hidden.
  Register({{"", "000:" + std::string(kShell32)}});
  const WindowHandle a = fake.desktop.Add("Untitled - Editor", true);
  const WindowHandle untitled = fake.desktop.Add("", true);
  const WindowHandle b = fake.desktop.Add("Calculator", true);
  const WindowHandle open = fake.desktop.Add("Browser", false);
  watch.Timer1_Timer();
  EXPECT_TRUE(Hidden(a));
  EXPECT_TRUE(Hidden(b));
  EXPECT_FALSE(Hidden(untitled));
  EXPECT_FALSE(Hidden(open));
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2}));
}

TEST_F(WatchCycleTest, MatchingIgnoresCaseInEveryScript) {
  // Upper and lower case differ between list and title in French, Russian and Greek, while Chinese
  // has no case and tests plain matching of multi-byte text. Accents still count: "editeur" does
  // not match "éditeur".
  Register({{"éditeur", ""}, {"блокнот", ""}, {"记事本", ""}, {"ΣΗΜΕΊΩΣΗ", ""}});
  const WindowHandle fr = fake.desktop.Add("ÉDITEUR - notes", true);
  const WindowHandle ru = fake.desktop.Add("Документ — Блокнот", true);
  const WindowHandle zh = fake.desktop.Add("无标题 - 记事本", true);
  const WindowHandle el = fake.desktop.Add("νέα σημείωση", true);
  const WindowHandle none = fake.desktop.Add("editeur sans accent", true);
  watch.Timer1_Timer();
  for (WindowHandle w : {fr, ru, zh, el}) EXPECT_TRUE(Hidden(w)) << fake.desktop[w].title;
  EXPECT_FALSE(Hidden(none));
}

TEST_F(WatchCycleTest, WindowsWhoseHandlesEndInTheSameSixDigitsAreAllHidden) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  // The third argument sets the handle. 1001234 and 2001234 both end in 001234, so a key made from
  // the last six digits would take them for one window; 3000000 ends in six zeros.
  const WindowHandle a = fake.desktop.Add("One - Editor", true, 1001234);
  const WindowHandle b = fake.desktop.Add("Two - Editor", true, 2001234);
  const WindowHandle c = fake.desktop.Add("Three - Editor", true, 3000000);
  watch.Timer1_Timer();
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries(),
            (std::vector<ActivationEntry>{{1, "One - Editor", a}, {2, "Two - Editor", b},
                                          {3, "Three - Editor", c}}));
  EXPECT_EQ(SlotIconsShown(), 3);
}

TEST_F(WatchCycleTest, FortyMatchingWindowsAreAllHiddenAndTheTableSettles) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  std::vector<WindowHandle> windows;
  for (int i = 1; i <= 40; ++i) windows.push_back(fake.desktop.Add("Doc " + std::to_string(i) + " - Editor", true));
  watch.Timer1_Timer();
  const auto entries = watch.ActivationEntries();
  ASSERT_EQ(entries.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(entries[i].handle, windows[i]) << "Z order decides the slot";
  // Taken after the first tick, so that any later add or delete shows up as a difference. A table
  // that has settled sends neither.
  const int adds = ShellCalls(kNimAdd), deletes = ShellCalls(kNimDelete);

  for (int tick = 0; tick < 10; ++tick) watch.Timer1_Timer();
  EXPECT_EQ(ShellCalls(kNimAdd), adds);
  EXPECT_EQ(ShellCalls(kNimDelete), deletes);
  EXPECT_EQ(watch.ActivationEntries(), entries);
  EXPECT_EQ(SlotIconsShown(), 40);
  for (WindowHandle w : windows) EXPECT_TRUE(Hidden(w));
  EXPECT_EQ(fake.timer.interval, host.responseTime) << "no refresh was asked for";
}

TEST_F(WatchCycleTest, ReleasedSlotsLeaveGapsUntilTheTableEmptiesThenNumberingStartsAgain) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  const WindowHandle a = fake.desktop.Add("A - Editor", true);
  const WindowHandle b = fake.desktop.Add("B - Editor", true);
  const WindowHandle c = fake.desktop.Add("C - Editor", true);
  watch.Timer1_Timer();
  fake.desktop[b].minimised = false;
  watch.Timer1_Timer();
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3}));

  const WindowHandle d = fake.desktop.Add("D - Editor", true);
  watch.Timer1_Timer();
  // The new window gets 4, not the free 2: gaps are not refilled while any slot is in use.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 3, 4}));
  // SlotCount includes the gap, so it is 4 with three windows hidden.
  EXPECT_EQ(watch.HiddenWindows().SlotCount(), 4);

  // Releasing the last three empties the table, which is what lets the next hidden window start at
  // 1 again.
  fake.desktop[a].minimised = fake.desktop[c].minimised = fake.desktop[d].minimised = false;
  watch.Timer1_Timer();
  ExpectEmptyTable();

  fake.desktop[b].minimised = true;
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries(), (std::vector<ActivationEntry>{{1, "B - Editor", b}}));
  ASSERT_NE(SlotIcon(1), nullptr);
}

TEST_F(WatchCycleTest, ATitleWithoutIconOrAnIconThatCannotBeLoadedHidesTheWindowWithoutATrayIcon) {
  // These cover no specification, no file, no number, a number for which the file yields no icon,
  // a file unknown to the fake, and three paths entered below with 0. Each must still hide the
  // window.
  const std::vector<std::string> specs = {
      "", "000:", "abc:x", "999:" + std::string(kNotes), "000:C:\\missing.exe", "000:C:\\Windows",
      "000:C:\\empty.dll", "000:C:\\broken.ico"};
  fake.icons.files["C:\\Windows"] = 0;
  fake.icons.files["C:\\empty.dll"] = 0;
  fake.icons.files["C:\\broken.ico"] = 0;
  for (const std::string& spec : specs) {
    SCOPED_TRACE(spec);
    Register({{"editor", spec}});
    const WindowHandle w = fake.desktop.Add("Untitled - Editor", true);
    watch.Timer1_Timer();
    EXPECT_TRUE(Hidden(w));
    EXPECT_EQ(watch.ActivationEntries().size(), 1u);
    EXPECT_EQ(SlotIconsShown(), 0);
    EXPECT_TRUE(fake.timer.enabled) << "no failure";
    // One watch serves all the rounds, so each round must empty the table and then close its
    // window. Otherwise the next round would find two matching windows.
    fake.desktop[w].minimised = false;
    watch.Timer1_Timer();
    ExpectEmptyTable();
    fake.desktop.Close(w);
  }
  EXPECT_TRUE(fake.user.boxes.empty());
}

TEST_F(WatchCycleTest, AWindowClosedRestoredOrRetitledJustBeforeItIsHiddenIsSortedOutAtTheNextTick) {
  struct Case {
    const char* what;
    void (*change)(fakes::FakeDesktop&, WindowHandle);
  } cases[] = {
      {"closed", [](fakes::FakeDesktop& d, WindowHandle w) { d.Close(w); }},
      {"restored", [](fakes::FakeDesktop& d, WindowHandle w) { d[w].minimised = false; }},
      {"retitled", [](fakes::FakeDesktop& d, WindowHandle w) { d[w].title = "Calculator"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::LoneWatch lone({"editor"}, {"000:" + std::string(kShell32)});
    fakes::FakePorts& fresh = lone.fake;
    fresh.icons.files = fake.icons.files;
    Watch& watch = lone.watch;
    const WindowHandle w = fresh.desktop.Add("Untitled - Editor", true);
    // Runs the change after the watch has picked the window but before its hide command takes
    // effect. The test for kHide keeps a later show command from triggering the change again.
    fresh.desktop.beforeShow = [&](WindowHandle window, ShowCommand command) {
      if (window == w && command == ShowCommand::kHide) c.change(fresh.desktop, w);
    };
    watch.Timer1_Timer();
    // With the hook removed, the second tick sees the changed window undisturbed and has to
    // release what the first tick recorded.
    fresh.desktop.beforeShow = nullptr;
    watch.Timer1_Timer();
    EXPECT_TRUE(watch.ActivationEntries().empty());
    EXPECT_TRUE(fresh.shell.icons.empty());
    EXPECT_EQ(fresh.icons.LiveIcons(), 0);
    if (fresh.desktop.Exists(w)) EXPECT_TRUE(fresh.desktop[w].visible);
    EXPECT_TRUE(fresh.timer.enabled);
  }
}

TEST_F(WatchCycleTest, ALongTitleIsCutTo254CharactersAndItsTooltipTo63) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  // Seven characters and 293 more make 300, longer than both limits. The caption keeps the first
  // 254 and the tooltip the first 63.
  const std::string title = "Editor " + std::string(293, 'x');
  fake.desktop.Add(title, true);
  watch.Timer1_Timer();
  // Repeated to check that a window whose full title is longer than its stored caption still stays
  // hidden under the same entry.
  watch.Timer1_Timer();
  EXPECT_EQ(watch.ActivationEntries().at(0).caption, title.substr(0, 254));
  EXPECT_EQ(SlotIcon(1)->tip, title.substr(0, 63));
}

TEST_F(WatchCycleTest, FailurePathShowsNumberDateAndTimeShowsTheWindowsAgainAndStopsTheWatch) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  const WindowHandle a = fake.desktop.Add("A - Editor", true);
  watch.Timer1_Timer();
  const WindowHandle b = fake.desktop.Add("B - Editor", true);
  // By now one window is hidden and another is about to be, so the failure strikes with the table
  // partly filled.
  fake.window.refuseReceivers = true;
  watch.Timer1_Timer();

  ASSERT_EQ(fake.user.boxes.size(), 1u);
  EXPECT_EQ(fake.user.boxes[0].text, "1 : 16/12/2026 : 12:34");
  EXPECT_EQ(fake.user.boxes[0].title, "Hidaway");
  EXPECT_EQ(fake.user.boxes[0].style, kMbOk | kMbIconStop);
  EXPECT_FALSE(fake.timer.enabled);
  // A watch stopped by a failure has its timer off but does not count as suspended.
  EXPECT_FALSE(watch.Suspended());
  ExpectEmptyTable();
  for (WindowHandle w : {a, b}) {
    EXPECT_TRUE(fake.desktop[w].visible) << "nothing stays invisible while the watch is stopped";
    EXPECT_TRUE(fake.desktop[w].minimised);
  }

  // Refresh starts the watch again.
  fake.window.refuseReceivers = false;
  watch.RefreshAll();
  EXPECT_TRUE(fake.timer.enabled);
  EXPECT_EQ(fake.timer.interval, 1);
  watch.Timer1_Timer();
  // Both windows stayed minimised, so the restarted watch hides them again, numbered from 1
  // because the failure emptied the table.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2}));
}

TEST_F(WatchCycleTest, SuspendStopsTheWatchAndResumingTicksAtOnce) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  watch.Timer1_Timer();
  // The same menu handler toggles: this click suspends and the next one resumes.
  watch.mnuSuspend_Click();
  EXPECT_TRUE(watch.Suspended());
  EXPECT_FALSE(fake.timer.enabled);

  // A tick already on its way when Suspend was chosen does its work but leaves the timer off.
  const WindowHandle w = fake.desktop.Add("Untitled - Editor", true);
  watch.Timer1_Timer();
  EXPECT_FALSE(fake.timer.enabled);

  // The late tick may have hidden this window, so it is restored and closed, leaving the new one
  // as the sole match after resuming.
  fake.desktop[w].minimised = false;
  fake.desktop.Close(w);
  const WindowHandle v = fake.desktop.Add("Other - Editor", true);
  watch.mnuSuspend_Click();
  EXPECT_FALSE(watch.Suspended());
  EXPECT_TRUE(fake.timer.enabled);
  // Resuming sets an interval of 1 so that the next tick comes without the usual wait; that tick
  // then puts the interval back to responseTime.
  EXPECT_EQ(fake.timer.interval, 1);
  watch.Timer1_Timer();
  EXPECT_TRUE(Hidden(v));
  EXPECT_EQ(fake.timer.interval, host.responseTime);
  EXPECT_TRUE(fake.timer.enabled);

  // Refresh while suspended resumes the watch.
  watch.mnuSuspend_Click();
  watch.RefreshAll();
  EXPECT_FALSE(watch.Suspended());
  EXPECT_TRUE(fake.timer.enabled);
  EXPECT_EQ(fake.timer.interval, 1);
}

TEST_F(WatchCycleTest, WatchBusyEndsTheFirstPassAtTheFirstRestoredWindowButNotTheSecondPass) {
  Register({{"editor", "000:" + std::string(kShell32)}});
  const WindowHandle a = fake.desktop.Add("A - Editor", true);
  const WindowHandle b = fake.desktop.Add("B - Editor", true);
  const WindowHandle c = fake.desktop.Add("C - Editor", true);
  watch.Timer1_Timer();
  // Slots 1 to 3 hold a, b and c. Now b is restored, c no longer matches and d is new, so a normal
  // tick would release two and hide one.
  fake.desktop[b].minimised = false;
  fake.desktop[c].title = "Calculator";
  const WindowHandle d = fake.desktop.Add("D - Editor", true);

  watch.SetWatchBusy(true);
  watch.Timer1_Timer();
  // While busy, the pass over hidden windows ends at b in slot 2, so c in slot 3 is not reached
  // either. The pass that hides new windows still runs and gives d slot 4.
  EXPECT_EQ(Slots(), (std::vector<int>{1, 2, 3, 4})) << "b and the slots after it wait";
  EXPECT_TRUE(Hidden(d));
  // The hide is still the one command b has received: nothing was sent to it while the watch was
  // busy.
  EXPECT_EQ(fake.desktop[b].shows, std::vector<ShowCommand>{ShowCommand::kHide});

  watch.SetWatchBusy(false);
  watch.Timer1_Timer();
  // The postponed releases happen on the first tick that is not busy, and a and d keep slots 1 and
  // 4.
  EXPECT_EQ(watch.ActivationEntries(),
            (std::vector<ActivationEntry>{{1, "A - Editor", a}, {4, "D - Editor", d}}));
  EXPECT_FALSE(Hidden(b));
  EXPECT_FALSE(Hidden(c));
}

}  // namespace
}  // namespace hidaway
