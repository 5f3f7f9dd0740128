/*
 * Drives the options dialog through a settings run: the menu command fills and shows the dialog,
 * the scripted user fires events, and the checks look at the settings, the timer and the fake
 * registry. Ok copies the dialog's values back; the start-up entry and the timer follow at once,
 * while the response time reaches its key only through SaveRegEdit. A script has to be set with
 * UserDoes before mnuOptions_Click, because it runs during that call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/options.h"
#include "fakes/fakes.h"
#include "settings_fixture.h"

namespace hidaway {
namespace {

// Windows starts the programs named by this key's values when the user logs on.
const std::string kRun = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Milliseconds are rounded to tenths of a second, halves upwards, and zeros on either side of the
// separator are left out while the separator stays: 49 ms gives a lone point, 50 ms gives .1. The
// case 9950 guards the rounding of halves: as a binary double 9.95 lies slightly below the half,
// so formatting it with %.1f would give 9.9 instead of 10.
TEST(ResponseTimeCaptionTest, ShowsSecondsAsHashHashPointHash) {
  const struct {
    int ms;
    const char* separator;
    const char* caption;
  } cases[] = {
      {3000, ".", "Response &Time : 3."},   {2500, ".", "Response &Time : 2.5"},
      {500, ".", "Response &Time : .5"},    {10000, ".", "Response &Time : 10."},
      {1, ".", "Response &Time : ."},       {49, ".", "Response &Time : ."},
      {50, ".", "Response &Time : .1"},     {1050, ".", "Response &Time : 1.1"},
      {9950, ".", "Response &Time : 10."},  {9949, ".", "Response &Time : 9.9"},
      {2500, ",", "Response &Time : 2,5"},  {3000, ",", "Response &Time : 3,"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResponseTimeCaption(c.ms, c.separator), c.caption) << c.ms << " " << c.separator;
}

class OptionsTest : public ::testing::Test {
 protected:
  // The registry is filled before LoadRegEdit runs, since that call takes the starting response
  // time of 3000 from RT. Values put there later would not reach the settings.
  OptionsTest() {
    p.registry.keys["HKLM\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\RUN"];
    p.registry.PutString("HKCU\\Software\\Orlanby\\Hidaway", "AutoLoadAsked", "1");
    p.registry.PutString("HKCU\\Software\\Orlanby\\Hidaway", "RT", "3000");
    app = std::make_unique<testing::SettingsRun>(p);
    app->LoadRegEdit();
  }
  // The user's actions in the dialog the next time it is shown.
  void UserDoes(std::function<void(OptionsEvents&)> actions) { p.optionsView.user = actions; }
  // Null while the start-up entry does not exist. Looked up afresh on each call, because a showing
  // of the dialog can create or delete the value.
  const fakes::FakeRegistry::Value* RunValue() { return p.registry.Get(kRun, "Hidaway"); }

  fakes::FakePorts p;
  std::unique_ptr<testing::SettingsRun> app;
};

TEST_F(OptionsTest, OpensFilledFromTheMainWindowCreatedAndCentredOnce) {
  UserDoes([](OptionsEvents& e) { e.cmdCancel_Click(); });
  app->mnuOptions_Click();
  EXPECT_EQ(p.optionsView.creates, 1);
  EXPECT_EQ(p.optionsView.moves, 1);
  EXPECT_EQ(p.optionsView.left, (p.screen.WidthTwips() - 3150) / 2);
  EXPECT_EQ(p.optionsView.top, (p.screen.HeightTwips() - 1755) / 2);
  EXPECT_EQ(p.optionsView.shownOnOpen,
            (OptionsModel{false, 3000, "Response &Time : 3."}));
  EXPECT_FALSE(p.optionsView.visible);
  EXPECT_TRUE(p.optionsView.exists);  // hidden, kept

  // Changed while the dialog is hidden: the kept window must be filled again on the next opening,
  // not show what it held before.
  app->settings().SetChkAuto(true);
  app->settings().SetTimeScroll(500);
  app->mnuOptions_Click();
  EXPECT_EQ(p.optionsView.creates, 1);
  EXPECT_EQ(p.optionsView.moves, 1);
  EXPECT_EQ(p.optionsView.shownOnOpen, (OptionsModel{true, 500, "Response &Time : .5"}));
}

TEST_F(OptionsTest, OkCopiesBackAndActsAtOnceWhileCancelEscAndTheCloseBoxChangeNothing) {
  const auto change = [](OptionsEvents& e) {
    e.chkAuto_Click(true);
    e.TimeScroll_Change(7000);
  };
  // Ok has to stay last. It leaves 7000 and a checked box in the settings, while the cases that
  // copy nothing expect to find 3000 and no start-up entry.
  const struct {
    const char* name;
    std::function<void(OptionsEvents&)> close;
    bool copied;
  } cases[] = {
      {"Cancel, Esc or Alt+L", [](OptionsEvents& e) { e.cmdCancel_Click(); }, false},
      {"close box", [](OptionsEvents& e) { e.Form_QueryUnload(); }, false},
      {"Ok", [](OptionsEvents& e) { e.cmdOk_Click(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p.registry.setCalls = 0;
    UserDoes([&](OptionsEvents& e) {
      change(e);
      c.close(e);
    });
    app->mnuOptions_Click();
    EXPECT_EQ(app->settings().AutoLoad(), c.copied);
    EXPECT_EQ(app->settings().ResponseTime(), c.copied ? 7000 : 3000);
    EXPECT_EQ(p.timer.interval, c.copied ? 7000 : 3000);
    if (c.copied) {
      ASSERT_NE(RunValue(), nullptr);
      // The quotes belong to the stored value: the path contains a space, and without them Windows
      // could take the program name to end at "C:\Program".
      EXPECT_EQ(std::string(RunValue()->data.begin(), RunValue()->data.end()),
                "\"C:\\Program Files\\Hidaway\\hidaway.exe\"");
    } else {
      EXPECT_EQ(RunValue(), nullptr);
      EXPECT_EQ(p.registry.setCalls, 0);
    }
    // The response time reaches the settings key only with the next save.
    EXPECT_EQ(std::string(p.registry.Get("HKCU\\Software\\Orlanby\\Hidaway", "RT")->data.begin(),
                          p.registry.Get("HKCU\\Software\\Orlanby\\Hidaway", "RT")->data.end()),
              "3000");
  }
  app->settings().SaveRegEdit();
  const auto* rt = p.registry.Get("HKCU\\Software\\Orlanby\\Hidaway", "RT");
  EXPECT_EQ(std::string(rt->data.begin(), rt->data.end()), "7000");

  // Unchecking and Ok deletes the value at once.
  UserDoes([](OptionsEvents& e) {
    e.chkAuto_Click(false);
    e.cmdOk_Click();
  });
  app->mnuOptions_Click();
  EXPECT_EQ(RunValue(), nullptr);
  EXPECT_FALSE(app->settings().AutoLoad());
}

TEST_F(OptionsTest, OkWithoutChangesWritesNothingAndLeavesTheTimer) {
  // It also differs from the 3000 in the settings, so setting the timer again would show.
  p.timer.interval = 1234;  // as a tick may have left it
  UserDoes([](OptionsEvents& e) { e.cmdOk_Click(); });
  app->mnuOptions_Click();
  EXPECT_EQ(p.registry.setCalls, 0);
  EXPECT_EQ(p.registry.deleteValueCalls, 0);
  EXPECT_EQ(p.timer.interval, 1234);
}

TEST_F(OptionsTest, TheCloseBoxDestroysTheDialogAndTheNextOpeningMakesAndCentresANewOne) {
  UserDoes([](OptionsEvents& e) { e.Form_QueryUnload(); });
  app->mnuOptions_Click();
  EXPECT_FALSE(p.optionsView.exists);
  UserDoes([](OptionsEvents& e) { e.cmdOk_Click(); });
  app->mnuOptions_Click();
  EXPECT_EQ(p.optionsView.creates, 2);
  EXPECT_EQ(p.optionsView.moves, 2);
  // The new dialog was confirmed untouched, so 3000 here shows that it was filled from the
  // settings and not left at a fresh control's value.
  EXPECT_EQ(app->settings().ResponseTime(), 3000);
}

TEST_F(OptionsTest, AResponseTimeOf1LeavesTheLabelsFirstCaption) {
  app->settings().SetTimeScroll(1);
  UserDoes([](OptionsEvents& e) { e.cmdCancel_Click(); });
  app->mnuOptions_Click();
  // Formatting 1 ms would have added a lone point after the colon, as in the caption table above;
  // here the text stays as it was before any formatting.
  EXPECT_EQ(p.optionsView.shownOnOpen.rTime, "Response &Time :");
  EXPECT_EQ(p.optionsView.shownOnOpen.timeScroll, 1);
}

TEST_F(OptionsTest, TheLabelFollowsTheScrollBarInTheUsersDecimalSeparator) {
  p.locale.separator = ",";
  UserDoes([](OptionsEvents& e) {
    e.TimeScroll_Change(2500);
    e.cmdCancel_Click();
  });
  app->mnuOptions_Click();
  EXPECT_EQ(p.optionsView.shown.rTime, "Response &Time : 2,5");
  EXPECT_EQ(p.optionsView.shown.timeScroll, 2500);
}

TEST_F(OptionsTest, AltAloneWithTMovesTheFocusToTheScrollBar) {
  constexpr int kT = 'T', kA = 'A';
  const struct {
    int key;
    bool shift, ctrl, alt;
    int focusCalls;
  } cases[] = {
      {kT, false, false, true, 1},  {kT, true, false, true, 0}, {kT, false, true, true, 0},
      {kT, false, false, false, 0}, {kA, false, false, true, 0},
  };
  for (const auto& c : cases) {
    p.optionsView.focusTimeScrollCalls = 0;
    UserDoes([&](OptionsEvents& e) {
      e.Form_KeyUp(c.key, c.shift, c.ctrl, c.alt);
      e.cmdCancel_Click();
    });
    app->mnuOptions_Click();
    EXPECT_EQ(p.optionsView.focusTimeScrollCalls, c.focusCalls)
        << char(c.key) << " shift " << c.shift << " ctrl " << c.ctrl << " alt " << c.alt;
  }
}

}  // namespace
}  // namespace hidaway
