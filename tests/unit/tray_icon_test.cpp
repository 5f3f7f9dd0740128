#include <gtest/gtest.h>

#include "fakes/fakes.h"
#include "tray/tray_icon.h"

namespace hidaway {
namespace {

using fakes::FakeNotificationArea;
using fakes::FakeScreen;

class TrayIconTest : public ::testing::Test {
 protected:
  FakeNotificationArea shell;
  FakeScreen screen;
};

TEST_F(TrayIconTest, NewObjectHasTheRecordsInitialValues) {
  clsTrayIcon icon(shell, screen);
  const NotifyIconRecord& r = icon.Record();
  EXPECT_EQ(r.size, 88u);
  EXPECT_EQ(r.receiver, 0u);
  EXPECT_EQ(r.id, 1u);
  EXPECT_EQ(r.flags, 7u);
  EXPECT_EQ(r.callbackMessage, 512u);
  EXPECT_EQ(r.icon, 0u);
  EXPECT_EQ(icon.TrayToolTip(), "Hello World" + std::string(53, ' '));
  EXPECT_FALSE(icon.Shown());
}

TEST_F(TrayIconTest, ShowsNothingUntilReceiverAndIconAreSetThenAddsEverything) {
  clsTrayIcon icon(shell, screen);
  icon.ShowIcon();
  icon.ObjectToReceiveEvent(0x44);
  icon.ShowIcon();
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_FALSE(icon.Shown());

  icon.IconToShow(0x99);  // not shown yet: stored only
  EXPECT_TRUE(shell.calls.empty());
  icon.ShowIcon();
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].message, kNimAdd);
  EXPECT_EQ(shell.calls[0].record.flags, 7u);
  EXPECT_TRUE(icon.Shown());
  const auto& shown = shell.icons.at({0x44, 1});
  EXPECT_EQ(shown.tip, "Hello World" + std::string(52, ' '));  // no terminator: 63 read
  EXPECT_EQ(shown.icon, 0x99u);
  EXPECT_EQ(shown.callbackMessage, 512u);
}

TEST_F(TrayIconTest, ChangesOfAShownIconModifyOnlyTheMemberJustSet) {
  clsTrayIcon icon(shell, screen);
  icon.ObjectToReceiveEvent(0x44);
  icon.IconToShow(0x99);
  icon.TrayToolTip(std::string("Editor") + '\0');
  icon.ShowIcon();
  icon.TrayToolTip(std::string("Other") + '\0');
  icon.IconToShow(0x77);
  icon.ShowIcon();  // a second show modifies with the flags of the last setting
  ASSERT_EQ(shell.calls.size(), 4u);
  EXPECT_EQ(shell.calls[1].message, kNimModify);
  EXPECT_EQ(shell.calls[1].record.flags, kNifTip);
  EXPECT_EQ(shell.calls[2].message, kNimModify);
  EXPECT_EQ(shell.calls[2].record.flags, kNifIcon);
  EXPECT_EQ(shell.calls[3].message, kNimModify);
  EXPECT_EQ(shell.calls[3].record.flags, kNifIcon);
  EXPECT_EQ(shell.icons.at({0x44, 1}).tip, "Other");
  EXPECT_EQ(shell.icons.at({0x44, 1}).icon, 0x77u);
}

TEST_F(TrayIconTest, TooltipIsAFixedBlankPaddedField) {
  clsTrayIcon icon(shell, screen);
  icon.TrayToolTip("0123456789");
  EXPECT_EQ(icon.TrayToolTip(), "0123456789" + std::string(54, ' '));
  const std::string seventy(70, 'x');
  icon.TrayToolTip(seventy);
  EXPECT_EQ(icon.TrayToolTip(), std::string(64, 'x'));
}

TEST_F(TrayIconTest, RemoveAlwaysDeletesAndDestructionRemovesOnlyAShownIcon) {
  {
    clsTrayIcon never(shell, screen);
    never.RemoveIcon();
    EXPECT_FALSE(never.Shown());
  }
  ASSERT_EQ(shell.calls.size(), 1u);  // the explicit remove; destruction adds nothing
  EXPECT_EQ(shell.calls[0].message, kNimDelete);

  {
    clsTrayIcon shown(shell, screen);
    shown.ObjectToReceiveEvent(0x44);
    shown.IconToShow(0x99);
    shown.ShowIcon();
    EXPECT_EQ(shell.icons.size(), 1u);
  }
  EXPECT_TRUE(shell.icons.empty());
  EXPECT_EQ(shell.calls.back().message, kNimDelete);
}

TEST_F(TrayIconTest, ARefusedAddStillCountsAsShown) {
  shell.refuse = true;
  clsTrayIcon icon(shell, screen);
  icon.ObjectToReceiveEvent(0x44);
  icon.IconToShow(0x99);
  icon.ShowIcon();
  EXPECT_TRUE(icon.Shown());
  icon.TrayToolTip("x");
  EXPECT_EQ(shell.calls.back().message, kNimModify);
}

TEST_F(TrayIconTest, ShowingAgainAfterTheShellRestartedAddsAShownIconWhole) {
  clsTrayIcon icon(shell, screen);
  icon.ObjectToReceiveEvent(0x44);
  icon.IconToShow(0x99);
  icon.TrayToolTip(std::string("Hidaway") + '\0');
  icon.ShowIcon();
  shell.icons.clear();  // the shell forgot everything
  icon.ShowIconAgain();
  EXPECT_EQ(shell.calls.back().message, kNimAdd);
  EXPECT_EQ(shell.calls.back().record.flags, 7u);
  EXPECT_EQ(shell.icons.at({0x44, 1}).tip, "Hidaway");

  clsTrayIcon hidden(shell, screen);
  const auto before = shell.calls.size();
  hidden.ShowIconAgain();
  EXPECT_EQ(shell.calls.size(), before);
}

struct EventCase {
  double twipsPerPixel;
  float pixels;
  std::int16_t code;
};

class TrayEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(TrayEventTest, DecodesTheScaledMouseMessage) {
  FakeNotificationArea shell;
  FakeScreen screen;
  screen.twipsPerPixel = GetParam().twipsPerPixel;
  clsTrayIcon icon(shell, screen);
  const float twips = static_cast<float>(GetParam().pixels * GetParam().twipsPerPixel);
  EXPECT_EQ(icon.TrayEvent(twips), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TrayEventTest,
    ::testing::Values(EventCase{15, 513, 1}, EventCase{15, 514, 2}, EventCase{15, 515, 3},
                      EventCase{15, 516, 4}, EventCase{15, 517, 5}, EventCase{15, 518, 6},
                      EventCase{15, 512, -1}, EventCase{15, 519, -1}, EventCase{15, 0, -1},
                      EventCase{15, 519.5f, -1},  // rounds to 520, not 519
                      EventCase{15, 516.5f, 4},   // a half goes to the even neighbour
                      EventCase{12, 515, 3}, EventCase{7.5, 517, 5}, EventCase{10, 514, 2}),
    [](const auto& info) {
      const EventCase& c = info.param;
      return "at" + std::to_string(static_cast<int>(1440 / c.twipsPerPixel)) + "dpi_" +
             std::to_string(static_cast<int>(c.pixels * 10)) + "tenths_gives" +
             (c.code < 0 ? "None" : std::to_string(c.code));
    });

TEST(TrayEventGuard, EachObjectRecordsItsLastMessage) {
  FakeNotificationArea shell;
  FakeScreen screen;
  clsTrayIcon a(shell, screen), b(shell, screen);
  a.TrayEvent(515 * 15.0f);
  b.TrayEvent(517 * 15.0f);
  EXPECT_EQ(a.LastMessage(), 515);
  EXPECT_EQ(b.LastMessage(), 517);
}

}  // namespace
}  // namespace hidaway
