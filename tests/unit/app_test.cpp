#include <gtest/gtest.h>

#include "tray/tray_icon_id.h"

#include <functional>
#include <utility>
#include <vector>

#include "fakes/fakes.h"

namespace hidaway {
namespace {

using fakes::FakeMainWindow;
using fakes::FakePorts;

constexpr const char* kSettingsKey = "HKCU\\Software\\Orlanby\\Hidaway";

class AppTest : public ::testing::Test {
 protected:
  // A start that has been made before: the auto-load question is not asked again.
  void RegisterTitles(std::vector<std::string> titles) {
    Hidaway first(fake.ports());
    first.LoadRegEdit();
    fake.registry.PutString(kSettingsKey, "EOF", std::to_string(titles.size()));
    for (std::size_t k = 0; k < titles.size(); ++k)
      fake.registry.PutString(kSettingsKey, " " + std::to_string(k), titles[k]);
    fake.user.boxes.clear();
  }
  const fakes::FakeNotificationArea::Icon* OwnIcon() {
    // The own icon's id stays 1, as it always was: a choice the user made for it still holds.
    auto it = fake.shell.icons.find({FakeMainWindow::kOwnReceiver, kOwnTrayIconId});
    return it == fake.shell.icons.end() ? nullptr : &it->second;
  }
  int Questions(const std::string& text) {
    int n = 0;
    for (const auto& box : fake.user.boxes) n += box.text == text;
    return n;
  }

  FakePorts fake;
};

TEST(CenterForm, PlacesTheFormInTheMiddleOfTheScreenKeepingItsSize) {
  fakes::FakeScreen screen;
  screen.width = 15360;
  screen.height = 11520;
  FakeMainWindow form;
  CenterForm(form, screen);
  EXPECT_EQ(form.left, (15360 - 5505) / 2);
  EXPECT_EQ(form.top, (11520 - 3555) / 2);
  EXPECT_EQ(form.width, 5505);
}

TEST_F(AppTest, FirstStartWithoutTitlesShowsTheCentredWindowAndTheMessageBeforeTheWatchRuns) {
  bool timerDuringMessage = true;
  bool visibleDuringMessage = false;
  fake.user.duringMessageBox = [&] {
    if (fake.user.boxes.back().text == texts::kNeedsTitle) {
      timerDuringMessage = fake.timer.enabled;
      visibleDuringMessage = fake.window.visible;
    }
  };
  fake.user.answers = {kIdNo};  // the auto-load question
  Hidaway app(fake.ports());
  app.Load();

  ASSERT_EQ(Questions(texts::kNeedsTitle), 1);
  const auto& box = fake.user.boxes.back();
  EXPECT_EQ(box.title, "Hidaway");
  EXPECT_EQ(box.style, kMbOk | kMbIconInformation);
  EXPECT_TRUE(visibleDuringMessage);
  EXPECT_FALSE(timerDuringMessage);
  EXPECT_TRUE(fake.timer.enabled);
  EXPECT_EQ(fake.window.left, (fake.screen.width - fake.window.width) / 2);
  EXPECT_EQ(fake.window.top, (fake.screen.height - fake.window.height) / 2);

  const MainWindowModel& shown = fake.window.model;
  EXPECT_FALSE(shown.listEnabled);
  EXPECT_FALSE(shown.editEnabled);
  EXPECT_FALSE(shown.removeEnabled);
  EXPECT_FALSE(shown.upEnabled);
  EXPECT_FALSE(shown.downEnabled);

  ASSERT_NE(OwnIcon(), nullptr);
  EXPECT_EQ(OwnIcon()->tip, "Hidaway");
  EXPECT_EQ(OwnIcon()->icon, FakeMainWindow::kNotGotIcon);
  EXPECT_EQ(OwnIcon()->callbackMessage, 512u);
}

TEST_F(AppTest, StartWithTitlesStaysInTheTrayWithoutAMessage) {
  RegisterTitles({"Editor"});
  Hidaway app(fake.ports());
  app.Load();
  EXPECT_EQ(Questions(texts::kNeedsTitle), 0);
  EXPECT_FALSE(fake.window.visible);
  EXPECT_TRUE(fake.timer.enabled);
  EXPECT_TRUE(fake.window.model.listEnabled);
  EXPECT_EQ(fake.window.model.titles, std::vector<std::string>{"Editor"});
  EXPECT_NE(OwnIcon(), nullptr);
}

TEST_F(AppTest, OkWithAnEmptyListWarnsAndStillGoesBackToTheTray) {
  Hidaway app(fake.ports());
  app.Load();
  fake.user.boxes.clear();
  app.CmdClose_Click();
  EXPECT_EQ(Questions(texts::kNeedsTitle), 1);
  EXPECT_FALSE(fake.window.visible);
  EXPECT_FALSE(fake.window.listed);
}

TEST_F(AppTest, OkWithTitlesSavesAndGoesBackToTheTray) {
  RegisterTitles({"Editor", "Mail"});
  Hidaway app(fake.ports());
  app.Load();
  fake.window.ShowNormal();
  fake.registry.PutString(kSettingsKey, "EOF", "7");  // anything stale is overwritten
  app.CmdClose_Click();
  EXPECT_EQ(Questions(texts::kNeedsTitle), 0);
  EXPECT_EQ(fake.window.focusCalls, 1);
  EXPECT_FALSE(fake.window.visible);
  const auto* eof = fake.registry.Get(kSettingsKey, "EOF");
  ASSERT_NE(eof, nullptr);
  EXPECT_EQ(std::string(eof->data.begin(), eof->data.end()), "2");
}

TEST_F(AppTest, QuitAnsweredNoKeepsRunningButHasSaved) {
  RegisterTitles({"Editor"});
  Hidaway app(fake.ports());
  app.Load();
  fake.registry.PutString(kSettingsKey, "EOF", "7");
  fake.user.answers = {kIdNo};
  EXPECT_FALSE(app.QueryClose(CloseCause::kUser));
  ASSERT_EQ(Questions(texts::kQuitQuestion), 1);
  EXPECT_EQ(fake.user.boxes.back().title, "Hidaway");
  EXPECT_EQ(fake.user.boxes.back().style, kMbYesNo | kMbIconQuestion | kMbDefButton2);
  EXPECT_FALSE(fake.window.ended);
  EXPECT_NE(OwnIcon(), nullptr);
  const auto* eof = fake.registry.Get(kSettingsKey, "EOF");
  ASSERT_NE(eof, nullptr);
  EXPECT_EQ(std::string(eof->data.begin(), eof->data.end()), "1");
}

TEST_F(AppTest, QuitAnsweredYesRemovesTheIconAndEnds) {
  for (CloseCause cause : {CloseCause::kUser, CloseCause::kProgram}) {
    FakePorts ports;
    ports.user.answers = {kIdNo, kIdYes};  // auto-load question, then the quit question
    Hidaway app(ports.ports());
    app.Load();
    EXPECT_TRUE(app.QueryClose(cause));
    EXPECT_TRUE(ports.window.ended);
    EXPECT_TRUE(ports.shell.icons.empty());
  }
}

TEST_F(AppTest, ExitAsksAsTheCloseBoxDoes) {
  Hidaway app(fake.ports());
  app.Load();
  fake.user.boxes.clear();
  fake.user.answers = {kIdNo};
  app.Exit_Click();
  EXPECT_EQ(Questions(texts::kQuitQuestion), 1);
  EXPECT_FALSE(fake.window.ended);
}

TEST_F(AppTest, SessionEndQuitsWithoutAQuestion) {
  for (CloseCause cause : {CloseCause::kSessionEnd, CloseCause::kTaskManager}) {
    FakePorts ports;
    ports.user.answers = {kIdNo};
    Hidaway app(ports.ports());
    app.Load();
    ports.user.boxes.clear();
    EXPECT_TRUE(app.QueryClose(cause));
    EXPECT_TRUE(ports.user.boxes.empty());
    EXPECT_TRUE(ports.window.ended);
    EXPECT_TRUE(ports.shell.icons.empty());
  }
}

TEST_F(AppTest, WhileADialogIsOpenTheCommandsThatWouldOpenAnotherWindowBringItToTheFront) {
  RegisterTitles({"Editor"});
  Hidaway app(fake.ports());
  app.Load();
  fake.user.boxes.clear();
  fake.user.dialogOpen = true;
  const std::vector<std::pair<const char*, std::function<void()>>> commands{
      {"About", [&] { app.About_Click(); }},
      {"Configure", [&] { app.mnuPopupMenuFormVisible_Click(); }},
      {"Options", [&] { app.mnuOptions_Click(); }},
      {"Help", [&] { app.mnuRHelp_Click(); }},
      {"Exit", [&] { app.Exit_Click(); }},
      {"the close box", [&] { EXPECT_FALSE(app.QueryClose(CloseCause::kUser)); }},
  };
  int fronts = 0;
  for (const auto& [name, command] : commands) {
    command();
    EXPECT_EQ(fake.user.dialogsToFront, ++fronts) << name;
  }
  EXPECT_EQ(fake.aboutView.creates, 0);
  EXPECT_FALSE(fake.window.visible);
  EXPECT_EQ(fake.optionsView.creates, 0);
  EXPECT_TRUE(fake.documents.requests.empty());
  EXPECT_TRUE(fake.user.boxes.empty()) << "no quit question over the dialog";
  EXPECT_FALSE(fake.window.ended);

  // The end of the session does not wait for the dialog: it counts as cancelled.
  EXPECT_TRUE(app.QueryClose(CloseCause::kSessionEnd));
  EXPECT_TRUE(fake.window.ended);
}

TEST_F(AppTest, TheOwnIconComesBackWhenTheShellRestarts) {
  Hidaway app(fake.ports());
  app.Load();
  fake.shell.icons.clear();  // Explorer restarted and forgot every icon
  app.TaskbarCreated();
  ASSERT_NE(OwnIcon(), nullptr);
  EXPECT_EQ(OwnIcon()->tip, "Hidaway");
}

TEST_F(AppTest, PictureSwapChangesTheWindowIconAndTheOwnTrayIcon) {
  Hidaway app(fake.ports());
  app.Load();
  app.ShowPicture(AppPicture::kGot);
  EXPECT_EQ(fake.window.picture, AppPicture::kGot);
  EXPECT_EQ(OwnIcon()->icon, FakeMainWindow::kGotIcon);
  EXPECT_EQ(fake.shell.calls.back().record.flags, kNifIcon | kNifShowTip);
  app.ShowPicture(AppPicture::kNotGot);
  EXPECT_EQ(OwnIcon()->icon, FakeMainWindow::kNotGotIcon);
}

TEST_F(AppTest, DoubleClickOnTheOwnIconShowsTheMainWindowOtherClicksDoNot) {
  RegisterTitles({"Editor"});
  Hidaway app(fake.ports());
  app.Load();
  const float tpp = static_cast<float>(fake.screen.twipsPerPixel);
  for (int message : {512, 513, 514, 516, 517, 518}) app.PicHook0_MouseMove(message * tpp);
  EXPECT_FALSE(fake.window.visible);
  app.PicHook0_MouseMove(515 * tpp);
  EXPECT_TRUE(fake.window.visible);
  EXPECT_TRUE(fake.window.listed);
}

}  // namespace
}  // namespace hidaway
