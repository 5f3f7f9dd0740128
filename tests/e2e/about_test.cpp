// The About box against the real hidaway.exe: both About entries open it, the version line and the
// credits, the code that uncovers the two games, and a game of each played from outside.
#include <set>
#include <string>

#include "harness.h"

namespace e2e {
namespace {

constexpr const char* kCredits = "Version : by the Hidaway team";

// A click as the mouse gives it, in the middle of the control.
void Click(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  const LPARAM at = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(control, WM_LBUTTONUP, 0, at);
}

// Characters, not bytes: the bars may be drawn with characters outside the code page.
int TextLength(HWND control) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
  return static_cast<int>(length);
}

HICON PictureOf(HWND box) {
  DWORD_PTR icon = 0;
  SendMessageTimeoutA(FindControl(box, ids::kAboutPicture), STM_GETICON, 0, 0, SMTO_ABORTIFHUNG,
                      5000, &icon);
  return reinterpret_cast<HICON>(icon);
}

int WindowHeight(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// Whether the control lies wholly inside the box's client area.
bool InView(HWND box, HWND control) {
  RECT client{}, r{};
  GetClientRect(box, &client);
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
  return r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom;
}

class About : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    StartOptions options;
    options.dismissNeedsTitle = true;
    app_ = StartHidaway(options);
    ASSERT_NE(app_.MainWindow(), nullptr);
  }

  HWND Open(int command = ids::kAbout) {
    app_.Command(command);
    return WaitForAboutBox(app_.Id());
  }
  // Enters the code and clicks the picture: the games come into view.
  void Reveal(HWND box) {
    for (int id : {ids::kAboutVersion, ids::kAboutVersion, ids::kAboutFurther, ids::kAboutName,
                   ids::kAboutName}) {
      Click(FindControl(box, id));
    }
    Click(FindControl(box, ids::kAboutPicture));
  }

  Hidaway app_;
};

TEST_F(About, BothEntriesOpenTheBoxWithTheVersionAndAPictureClickWithoutTheCodeShowsTheCredits) {
  HWND box = Open(ids::kAbout);
  ASSERT_NE(box, nullptr) << "Help > About opened no box";
  HWND version = FindControl(box, ids::kAboutVersion);
  EXPECT_EQ(WindowText(version), "Version 1.2.4");
  EXPECT_TRUE(IsCentredOnScreen(box));
  EXPECT_FALSE(HasTaskbarEntry(box));
  // The games lie below the box's opening height, out of view.
  EXPECT_FALSE(InView(box, FindControl(box, ids::kSkillChance)));
  EXPECT_FALSE(InView(box, FindControl(box, ids::kSeeFrame)));
  EXPECT_TRUE(InView(box, FindControl(box, IDOK)));
  Screenshot("about", box);
  const int height = WindowHeight(box);

  Click(FindControl(box, ids::kAboutPicture));
  EXPECT_TRUE(WaitUntil([&] { return WindowText(version) == kCredits; })) << WindowText(version);
  ASSERT_TRUE(WaitForIdle(box));
  EXPECT_EQ(WindowHeight(box), height);
  EXPECT_FALSE(InView(box, FindControl(box, ids::kSkillChance)));
  ASSERT_TRUE(ClickButton(box, IDOK));

  box = Open(ids::kActivationAbout);
  ASSERT_NE(box, nullptr) << "the Activation popup's About opened no box";
  EXPECT_EQ(WindowText(FindControl(box, ids::kAboutVersion)), "Version 1.2.4");
  ASSERT_TRUE(ClickButton(box, IDOK));
  EXPECT_TRUE(app_.Running());
}

TEST_F(About, TheCodeUncoversTheGamesAndSkillChanceGoStopsTheAnimationAndAMissIsGameOver) {
  HWND box = Open();
  ASSERT_NE(box, nullptr);
  const int height = WindowHeight(box);
  const HICON still = PictureOf(box);
  Reveal(box);
  EXPECT_TRUE(WaitUntil([&] { return WindowHeight(box) >= 2 * height - 2; }))
      << WindowHeight(box) << " after " << height;
  EXPECT_EQ(WindowText(FindControl(box, ids::kAboutVersion)), "Version 1.2.4");
  EXPECT_TRUE(IsCentredOnScreen(box));
  for (int id : {ids::kSkillChance, ids::kSeeFrame, ids::kSkillGo, ids::kSeeGo}) {
    EXPECT_TRUE(InView(box, FindControl(box, id))) << "control " << id;
  }
  // The animation: the picture goes through frames of its own.
  std::set<HICON> frames;
  EXPECT_TRUE(WaitUntil([&] {
    if (HICON now = PictureOf(box); now != still) frames.insert(now);
    return frames.size() >= 3;
  })) << frames.size() << " frames seen";
  Screenshot("about-revealed", box);

  ASSERT_TRUE(ClickControl(FindControl(box, ids::kSkillGo)));
  HWND red = FindControl(box, ids::kRedBar);
  // The bar fills a circle every half second; by its second circle the animation, ten frames a
  // second, would have moved on many times.
  ASSERT_TRUE(WaitUntil([&] { return TextLength(red) >= 1; }));
  const HICON stopped = PictureOf(box);
  ASSERT_TRUE(WaitUntil([&] { return TextLength(red) >= 3; }));
  EXPECT_EQ(PictureOf(box), stopped) << "the animation still runs after Go";
  EXPECT_EQ(TextLength(FindControl(box, ids::kBlackBar)), 8);
  EXPECT_EQ(WindowText(FindControl(box, ids::kSkillChance)), "Skill Chance : Level 1");

  // Clicked long before the bar is full: the game is over and the bar stops.
  HWND outcome = FindControl(box, ids::kSkillOutcome);
  EXPECT_FALSE(IsWindowVisible(outcome));
  Click(red);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(outcome) != FALSE; }));
  EXPECT_EQ(WindowText(outcome), "Game Over");
  const int length = TextLength(red);
  EXPECT_LT(length, 8);
  Screenshot("about-skill-chance-game-over", box);
  EXPECT_FALSE(WaitUntil([&] { return TextLength(red) != length; }, Millis(1500)))
      << "the bar moves on after Game Over";
  ASSERT_TRUE(ClickButton(box, IDOK));
}

TEST_F(About, LastOneToSeeAWrongSymbolAfterTheRoundIsGameOver) {
  HWND box = Open();
  ASSERT_NE(box, nullptr);
  Reveal(box);
  ASSERT_TRUE(WaitUntil([&] { return InView(box, FindControl(box, ids::kSeeGo)); }));
  HWND symbols[4];
  for (int i = 0; i < 4; ++i) symbols[i] = FindControl(box, ids::kSymbol0 + i);
  HWND outcome = FindControl(box, ids::kSeeOutcome);
  auto visible = [&](int i) { return IsWindowVisible(symbols[i]) != FALSE; };

  ASSERT_TRUE(ClickControl(FindControl(box, ids::kSeeGo)));
  // "Go" hides the four symbols before the first one flashes.
  ASSERT_TRUE(WaitUntil([&] { return !visible(0) || !visible(1) || !visible(2) || !visible(3); }));
  // A guess that happens to be right only moves to the next round; another round then follows.
  for (int round = 0; round < 6 && !IsWindowVisible(outcome); ++round) {
    // Follow the flashing symbols until all four show again: the round is over.
    int last = -1;
    ASSERT_TRUE(WaitUntil(
        [&] {
          int count = 0, showing = -1;
          for (int i = 0; i < 4; ++i)
            if (visible(i)) ++count, showing = i;
          if (count == 1) last = showing;
          return count == 4;
        },
        Millis(30000)))
        << "the round did not end";
    if (round == 0) Screenshot("about-last-one-to-see-round-over", box);
    const int wrong = (last + 1) % 4;
    Click(symbols[wrong]);
    ASSERT_TRUE(WaitForIdle(box));
  }
  ASSERT_TRUE(IsWindowVisible(outcome)) << "never a wrong guess in six rounds";
  EXPECT_EQ(WindowText(outcome), "Game Over");
  Screenshot("about-last-one-to-see-game-over", box);
  ASSERT_TRUE(ClickButton(box, IDOK));
  EXPECT_TRUE(app_.Running());
}

}  // namespace
}  // namespace e2e
