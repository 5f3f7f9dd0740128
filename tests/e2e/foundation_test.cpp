// Start-up, the own tray icon, sending the main window back to the tray, and every way the
// program ends, driven from outside against the real hidaway.exe.
#include <string>

#include "harness.h"

namespace e2e {
namespace {

class Foundation : public Scenario {};

// A first start leaves the empty-list message open; the scenarios below that are not about it
// start past it.
Hidaway StartPastEmptyListMessage() {
  StartOptions options;
  options.dismissNeedsTitle = true;
  return StartHidaway(options);
}

bool Disabled(HWND control) { return control != nullptr && !IsWindowEnabled(control); }
bool Enabled(HWND control) { return control != nullptr && IsWindowEnabled(control); }

TEST_F(Foundation, FirstStartShowsCentredWindowAndEmptyListMessageThenDisablesTheListButtons) {
  Hidaway app = StartHidaway();
  ASSERT_NE(app.MainWindow(), nullptr);

  // While the message is up, the main window is already shown, centred on the screen.
  ASSERT_TRUE(app.OpenBox().has_value()) << "no message at a start without titles";
  const MessageBoxInfo& box = *app.OpenBox();
  EXPECT_EQ(box.title, kAppTitle);
  EXPECT_EQ(box.text, kNeedsTitleText);
  EXPECT_TRUE(HasButton(box.window, IDOK));
  EXPECT_FALSE(HasButton(box.window, IDCANCEL));
  EXPECT_FALSE(HasButton(box.window, IDYES));
  EXPECT_TRUE(IsWindowVisible(app.MainWindow()));
  EXPECT_TRUE(IsCentredOnScreen(app.MainWindow()));

  ASSERT_TRUE(ClickButton(box.window, IDOK));
  const int disabledAfterwards[] = {ids::kApplicationsList, ids::kEdit, ids::kRemove, ids::kUp,
                                    ids::kDown};
  for (int id : disabledAfterwards) {
    EXPECT_TRUE(WaitUntil([&] { return Disabled(app.Control(id)); })) << "control " << id;
  }
  EXPECT_TRUE(Enabled(app.Control(ids::kNew)));
  EXPECT_TRUE(Enabled(app.Control(ids::kOk)));
  EXPECT_TRUE(IsWindowVisible(app.MainWindow()));
  EXPECT_TRUE(app.Running());
}

TEST_F(Foundation, OwnIconIsInTheNotificationAreaWithItsTooltip) {
  Hidaway app = StartPastEmptyListMessage();
  ASSERT_NE(app.MainWindow(), nullptr);

  // Read back from the shell's own tooltip control, not from the program.
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 1));
  auto icon = FindTrayIcon(kAppTitle);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(TrayIconTooltip(icon->window).value_or(""), kAppTitle);
}

TEST_F(Foundation, SecondCopyEndsAtOnceWithoutIconWindowOrMessage) {
  Hidaway first = StartPastEmptyListMessage();
  ASSERT_NE(first.MainWindow(), nullptr);
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 1));

  Process second = Process::Start(HidawayExePath());
  ASSERT_TRUE(second);
  // A copy that showed a message would sit in it and never end by itself.
  ASSERT_TRUE(second.WaitForExit()) << "the second copy keeps running";
  EXPECT_FALSE(FindMessageBox(first.Id()).has_value());
  // An icon added by the second copy would outlive it, as nothing has passed over it since.
  EXPECT_EQ(CountTrayIcons(kAppTitle), 1);
  // The first copy is untouched.
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(FindMainWindow(first.Id()), first.MainWindow());
}

TEST_F(Foundation, OkSendsTheWindowBackToTheTrayAndOffTheTaskBar) {
  Hidaway app = StartPastEmptyListMessage();
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(app.MainWindow()) != FALSE; }));
  EXPECT_TRUE(AnyTaskbarEntry(app.Id()));

  ASSERT_TRUE(ClickControl(app.Control(ids::kOk)));
  // With no title registered, "&Ok" repeats the message and still goes back to the tray.
  auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kNeedsTitleText);
  ASSERT_TRUE(ClickButton(box->window, IDOK));

  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(app.MainWindow()); }));
  EXPECT_TRUE(WaitUntil([&] { return !AnyTaskbarEntry(app.Id()); }));
  EXPECT_TRUE(app.Running());
  EXPECT_EQ(CountTrayIcons(kAppTitle), 1);
}

// The three close requests a user can make all ask before quitting.
struct CloseRequest {
  const char* name;
  void (*request)(HWND mainWindow);
};

void FileExit(HWND main) { PostCommand(main, ids::kExit); }
void ActivationExit(HWND main) { PostCommand(main, ids::kActivationExit); }
void CloseBox(HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }

class QuitQuestion : public Scenario, public ::testing::WithParamInterface<CloseRequest> {};

TEST_P(QuitQuestion, NoKeepsRunningWithItsIconAndYesRemovesTheIconAndEnds) {
  Hidaway app = StartPastEmptyListMessage();
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 1));

  GetParam().request(app.MainWindow());
  auto question = WaitForMessageBox(app.Id());
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->text, kQuitQuestion);
  EXPECT_TRUE(HasButton(question->window, IDYES));
  EXPECT_TRUE(HasButton(question->window, IDNO));
  EXPECT_EQ(DefaultButton(question->window), IDNO);
  ASSERT_TRUE(ClickButton(question->window, IDNO));

  ASSERT_TRUE(WaitForIdle(app.MainWindow()));
  EXPECT_TRUE(app.Running());
  EXPECT_TRUE(IsWindow(app.MainWindow()));
  EXPECT_EQ(CountTrayIcons(kAppTitle), 1);

  GetParam().request(app.MainWindow());
  question = WaitForMessageBox(app.Id());
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->text, kQuitQuestion);
  ASSERT_TRUE(ClickButton(question->window, IDYES));

  EXPECT_TRUE(app.process().WaitForExit()) << "still running after Yes";
  // No sweep here: the program itself must have taken its icon away.
  EXPECT_EQ(CountTrayIcons(kAppTitle), 0);
}

INSTANTIATE_TEST_SUITE_P(Foundation, QuitQuestion,
                         ::testing::Values(CloseRequest{"FileExit", FileExit},
                                           CloseRequest{"ActivationExit", ActivationExit},
                                           CloseRequest{"CloseBox", CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Foundation, SessionEndEndsWithoutQuestionAndRemovesTheIcon) {
  Hidaway app = StartPastEmptyListMessage();
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 1));

  EXPECT_TRUE(EndSession(app.MainWindow())) << "the program refused to let the session end";
  bool askedSomething = false;
  EXPECT_TRUE(WaitUntil([&] {
    askedSomething = askedSomething || FindMessageBox(app.Id()).has_value();
    return !app.Running();
  })) << "still running after the session ended";
  EXPECT_FALSE(askedSomething);
  EXPECT_EQ(CountTrayIcons(kAppTitle), 0);
}

TEST_F(Foundation, OwnIconComesBackWhenTheShellRestarts) {
  Hidaway app = StartPastEmptyListMessage();
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 1));

  // Wine's tray lives in the desktop process and cannot be restarted on its own; a restarted shell
  // starts with no icons, so the icon is taken out of the shell first, then the new shell announces
  // itself.
  ASSERT_GT(ForgetTrayIconsOf(app.Id()), 0);
  ASSERT_TRUE(WaitForTrayIconCount(kAppTitle, 0));
  BroadcastTaskbarCreated();

  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 1)) << "the icon did not come back";
  EXPECT_TRUE(app.Running());
}

}  // namespace
}  // namespace e2e
