#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/about_box.h"
#include "fakes/fakes.h"

namespace hidaway {
namespace {

using fakes::FakeAboutView;
using fakes::FakeRandom;

class AboutTest : public ::testing::Test {
 protected:
  AboutTest() { box.Form_Load(); }

  const AboutModel& shown() const { return view.shown; }
  void Enter(const std::string& code) {
    for (char c : code) {
      if (c == '1') box.Label1_Click();
      if (c == '2') box.Label3_Click();
      if (c == '3') box.Label2_Click();
    }
  }
  // Ticks the bar until it is full.
  void FillBar() {
    for (int i = 0; i < 20 && shown().red.size() != shown().black.size(); ++i) box.Skill_Timer();
    ASSERT_EQ(shown().red.size(), shown().black.size());
  }
  // Plays one Last One to See round to its end and returns the answer.
  int PlayRound(int ticks = 6) {
    for (int i = 0; i < ticks; ++i) box.See_Timer();
    box.SeeStop_Timer();
    EXPECT_TRUE(box.Answer().has_value());
    return box.Answer().value_or(-1);
  }

  fakes::FakeScreen screen;
  FakeAboutView view;
  FakeRandom random;
  frmAbout box{view, screen, random};
};

TEST_F(AboutTest, AFreshBoxShowsTheVersionCentredWithTheGamesAtRest) {
  EXPECT_EQ(shown().version, "Version 1.2.4");
  EXPECT_EQ(view.height, 1590 + view.frameTwips);
  EXPECT_EQ(view.left, (screen.width - view.WidthTwips()) / 2);
  EXPECT_EQ(view.top, (screen.height - view.height) / 2);
  EXPECT_EQ(random.seedings, 1);
  for (const AboutTimer* t : {&shown().timer1, &shown().skill, &shown().see, &shown().seeStop})
    EXPECT_FALSE(t->enabled);
  EXPECT_EQ(shown().picture, 0);
  EXPECT_EQ(shown().skillCaption, "Skill Chance : Level 1");
  EXPECT_EQ(shown().seeCaption, "Last One to See : Level 1");
  EXPECT_EQ(shown().black, "llllllll");
  EXPECT_EQ(shown().red, "");
  EXPECT_FALSE(shown().outcomeVisible);
  EXPECT_FALSE(shown().outcome2Visible);
  EXPECT_EQ(box.Code(), "");
  EXPECT_FALSE(box.Answer().has_value());
}

TEST_F(AboutTest, ClickingThePictureWithoutTheCodeShowsTheCreditsAndKeepsTheGamesHidden) {
  struct Case {
    const char* code;
    bool reveals;
  };
  const Case cases[] = {{"", false},        {"22311", true},  {"2231", false},
                        {"223111", false},  {"122311", false}, {"22313", false},
                        {"11322", false}};
  for (const Case& c : cases) {
    FakeAboutView v;
    FakeRandom r;
    frmAbout b(v, screen, r);
    b.Form_Load();
    const int opened = v.height;
    for (char ch : std::string(c.code)) {
      if (ch == '1') b.Label1_Click();
      if (ch == '2') b.Label3_Click();
      if (ch == '3') b.Label2_Click();
    }
    b.NotGot_Click();
    if (c.reveals) {
      EXPECT_EQ(v.shown.version, "Version 1.2.4") << c.code;
      EXPECT_EQ(v.height, 2 * opened) << c.code;
      EXPECT_EQ(v.top, (screen.height - v.height) / 2) << c.code;
      EXPECT_TRUE(v.shown.timer1.enabled) << c.code;
    } else {
      EXPECT_EQ(v.shown.version, "Version : by the Hidaway team") << c.code;
      EXPECT_EQ(v.height, opened) << c.code;
      EXPECT_FALSE(v.shown.timer1.enabled) << c.code;
    }
  }
}

TEST_F(AboutTest, EachFurtherClickOnThePictureDoublesTheHeightAgainWhileTheCodeStands) {
  Enter("22311");
  const int opened = view.height;
  box.NotGot_Click();
  box.NotGot_Click();
  EXPECT_EQ(view.height, 4 * opened);
  Enter("1");  // the code only grows: now it is wrong
  box.NotGot_Click();
  EXPECT_EQ(view.height, 4 * opened);
  EXPECT_EQ(shown().version, "Version : by the Hidaway team");
  // A height the system would never allow does not overflow.
  view.height = 1 << 30;
  frmAbout tall(view, screen, random);
  tall.Label3_Click(), tall.Label3_Click(), tall.Label2_Click(), tall.Label1_Click(),
      tall.Label1_Click();
  tall.NotGot_Click();
  EXPECT_GT(view.height, 1 << 30);
}

TEST_F(AboutTest, ReopeningStartsAfreshAndSeedsTheRandomSourceAgain) {
  fakes::FakePorts fake;
  Hidaway app(fake.ports());
  std::vector<std::string> versions;
  fake.aboutView.user = [&](AboutEvents& events) {
    versions.push_back(fake.aboutView.shown.version);
    events.Label3_Click();
    events.NotGot_Click();  // a wrong code: the credits
    events.cmdOk_Click();
  };
  app.About_Click();
  EXPECT_FALSE(fake.aboutView.exists);
  app.About_Click();
  EXPECT_EQ(versions, (std::vector<std::string>{"Version 1.2.4", "Version 1.2.4"}));
  EXPECT_EQ(fake.aboutView.creates, 2);
  EXPECT_EQ(fake.random.seedings, 2);
  EXPECT_EQ(fake.aboutView.height, 1590 + fake.aboutView.frameTwips);
}

TEST_F(AboutTest, TheAnimationCyclesFourFramesUntilEitherGoStopsIt) {
  for (void (frmAbout::*go)() : {&frmAbout::cmdGo_Click, &frmAbout::Command1_Click}) {
    FakeAboutView v;
    frmAbout b(v, screen, random);
    b.Form_Load();
    b.Label3_Click(), b.Label3_Click(), b.Label2_Click(), b.Label1_Click(), b.Label1_Click();
    b.NotGot_Click();
    EXPECT_EQ(v.shown.timer1.interval, 100);
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
      b.Timer1_Timer();
      frames.push_back(v.shown.picture);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    (b.*go)();
    EXPECT_FALSE(v.shown.timer1.enabled);
    EXPECT_EQ(v.shown.picture, 2);
  }
}

TEST_F(AboutTest, SkillChanceBarFillsOneCircleATickIsFullForOneTickAndEmpties) {
  box.cmdGo_Click();
  EXPECT_TRUE(shown().skill.enabled);
  EXPECT_EQ(shown().skill.interval, 500);
  std::vector<std::size_t> lengths;
  for (int i = 0; i < 18; ++i) {
    box.Skill_Timer();
    lengths.push_back(shown().red.size());
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
}

TEST_F(AboutTest, SkillChanceLevelsSpeedUpShortenTheBarAndReachingTwelveWins) {
  box.cmdGo_Click();
  struct Level {
    int interval;
    std::size_t circles;
  };
  // Level 2 to 12 after each hit.
  const Level expected[] = {{400, 8}, {300, 8}, {200, 8}, {100, 8}, {1, 7}, {1, 6},
                            {1, 5},   {1, 4},   {1, 3},   {1, 2},   {1, 1}};
  for (int level = 2; level <= 12; ++level) {
    FillBar();
    box.Red_Click();
    const Level& e = expected[level - 2];
    EXPECT_EQ(box.SkillLevel(), level);
    EXPECT_EQ(shown().skillCaption, "Skill Chance : Level " + std::to_string(level));
    EXPECT_EQ(shown().skill.interval, e.interval) << "level " << level;
    EXPECT_EQ(shown().black.size(), e.circles) << "level " << level;
    EXPECT_EQ(shown().red, "");
    EXPECT_EQ(shown().outcomeVisible, level == 12) << "level " << level;
    EXPECT_EQ(shown().skill.enabled, level != 12) << "level " << level;
  }
  EXPECT_EQ(shown().outcome, "Winner");
}

TEST_F(AboutTest, SkillChanceMissShowsGameOverAndLeavesTheBarStill) {
  // Before "Go" was ever pressed.
  box.Red_Click();
  EXPECT_TRUE(shown().outcomeVisible);
  EXPECT_EQ(shown().outcome, "Game Over");
  EXPECT_FALSE(shown().skill.enabled);

  box.cmdGo_Click();
  EXPECT_FALSE(shown().outcomeVisible);
  box.Skill_Timer(), box.Skill_Timer(), box.Skill_Timer();
  box.Red_Click();
  EXPECT_EQ(shown().outcome, "Game Over");
  EXPECT_TRUE(shown().outcomeVisible);
  EXPECT_FALSE(shown().skill.enabled);
  EXPECT_EQ(shown().red, "lll");
  EXPECT_EQ(box.SkillLevel(), 1);
}

TEST_F(AboutTest, SkillChanceGoDuringAGameRestartsAtLevelOne) {
  box.cmdGo_Click();
  for (int i = 0; i < 6; ++i) {
    FillBar();
    box.Red_Click();
  }
  ASSERT_EQ(box.SkillLevel(), 7);
  box.Skill_Timer();
  const int starts = shown().skill.starts;
  box.cmdGo_Click();
  EXPECT_EQ(box.SkillLevel(), 1);
  EXPECT_EQ(shown().skillCaption, "Skill Chance : Level 1");
  EXPECT_EQ(shown().skill.interval, 500);
  EXPECT_EQ(shown().black, "llllllll");
  EXPECT_EQ(shown().red, "");
  EXPECT_EQ(shown().skill.starts, starts + 1);
}

TEST_F(AboutTest, LastOneToSeeFlashesOneSymbolAtATimeNeverTheSameTwiceInARow) {
  box.Command1_Click();
  EXPECT_EQ(shown().symbolVisible, (std::array<bool, 4>{false, false, false, false}));
  EXPECT_TRUE(shown().see.enabled);
  EXPECT_TRUE(shown().seeStop.enabled);
  EXPECT_EQ(shown().see.interval, 500);
  EXPECT_EQ(shown().seeStop.interval, 3000);

  // A source that keeps repeating itself.
  random.script = {2, 2, 2, 0, 0, 1, 1, 1, 2, 0, 0, 0, 2, 2};
  int previous = -1;
  for (int tick = 0; tick < 14; ++tick) {
    box.See_Timer();
    int showing = -1, count = 0;
    for (int i = 0; i < 4; ++i) {
      if (shown().symbolVisible[i]) showing = i, ++count;
      EXPECT_EQ(shown().symbolColour[i], SymbolColour::kDarkBlue);
    }
    ASSERT_EQ(count, 1);
    EXPECT_NE(showing, previous) << "tick " << tick;
    previous = showing;
  }
  // The first draw is among all four, every later one among the three others.
  EXPECT_EQ(random.draws.front(), 4);
  EXPECT_EQ(random.draws.back(), 3);
}

TEST_F(AboutTest, LastOneToSeeRecordsTheAnswerAtTheStopAndJudgesTheClick) {
  box.Command1_Click();
  random.script = {3};  // the first tick shows symbol 3
  box.See_Timer();
  box.SeeStop_Timer();
  EXPECT_EQ(box.Answer(), 3);
  EXPECT_FALSE(shown().see.enabled);
  EXPECT_FALSE(shown().seeStop.enabled);
  EXPECT_EQ(shown().symbolVisible, (std::array<bool, 4>{true, true, true, true}));
  for (SymbolColour c : shown().symbolColour) EXPECT_EQ(c, SymbolColour::kRed);

  box.zImage_Click(1);  // wrong
  EXPECT_TRUE(shown().outcome2Visible);
  EXPECT_EQ(shown().outcome2, "Game Over");
  EXPECT_EQ(shown().symbolColour[3], SymbolColour::kDarkBlue);
  EXPECT_EQ(shown().symbolColour[1], SymbolColour::kRed);
  EXPECT_FALSE(shown().see.enabled);
  EXPECT_EQ(box.SeeLevel(), 1);

  // "Go" starts again at level 1; the answer of the last round stays.
  box.Command1_Click();
  EXPECT_FALSE(shown().outcome2Visible);
  EXPECT_EQ(box.SeeLevel(), 1);
  EXPECT_EQ(box.Answer(), 3);
}

TEST_F(AboutTest, LastOneToSeeRightAnswersSpeedUpAndReachingElevenWins) {
  box.Command1_Click();
  const int expectedInterval[] = {400, 300, 200, 100, 1, 1, 1, 1, 1, 1};
  for (int level = 2; level <= 11; ++level) {
    const int seeStarts = shown().see.starts, stopStarts = shown().seeStop.starts;
    const int answer = PlayRound();
    box.zImage_Click(answer);
    EXPECT_EQ(box.SeeLevel(), level);
    EXPECT_EQ(shown().seeCaption, "Last One to See : Level " + std::to_string(level));
    EXPECT_EQ(shown().see.interval, expectedInterval[level - 2]) << "level " << level;
    if (level < 11) {
      EXPECT_TRUE(shown().see.enabled);
      EXPECT_EQ(shown().see.starts, seeStarts + 1);
      EXPECT_EQ(shown().seeStop.starts, stopStarts + 1);
      EXPECT_EQ(shown().symbolVisible, (std::array<bool, 4>{false, false, false, false}));
      EXPECT_FALSE(shown().outcome2Visible);
    }
  }
  EXPECT_TRUE(shown().outcome2Visible);
  EXPECT_EQ(shown().outcome2, "Winner");
  EXPECT_FALSE(shown().see.enabled);
  EXPECT_FALSE(shown().seeStop.enabled);
}

TEST_F(AboutTest, ASymbolClickedBeforeAnyRoundEndedOrWhileHiddenChangesNothing) {
  box.zImage_Click(0);  // all four show, but no round has ended
  EXPECT_FALSE(shown().outcome2Visible);
  EXPECT_EQ(box.SeeLevel(), 1);

  box.Command1_Click();
  random.script = {1};
  box.See_Timer();
  const AboutModel before = shown();
  box.zImage_Click(1);  // showing, still no answer
  box.zImage_Click(2);  // hidden
  box.zImage_Click(7);  // no such symbol
  EXPECT_EQ(shown(), before);
}

TEST_F(AboutTest, LastOneToSeeClickWhileFlashingIsJudgedByThePreviousRound) {
  box.Command1_Click();
  random.script = {2};
  box.See_Timer();
  box.SeeStop_Timer();
  ASSERT_EQ(box.Answer(), 2);
  box.zImage_Click(2);  // right: level 2, the next round flashes
  ASSERT_EQ(box.SeeLevel(), 2);

  random.script = {2, 0};  // symbol 2 shows first, then symbol 0
  box.See_Timer();
  ASSERT_TRUE(shown().symbolVisible[2]);
  box.zImage_Click(2);  // the answer of the round before: right again
  EXPECT_EQ(box.SeeLevel(), 3);
  EXPECT_FALSE(shown().outcome2Visible);

  box.See_Timer();
  box.See_Timer();
  const int showing = shown().symbolVisible[0] ? 0 : shown().symbolVisible[1] ? 1 : 3;
  ASSERT_NE(showing, 2);
  const int starts = shown().see.starts;
  box.zImage_Click(showing);  // wrong by the round before
  EXPECT_EQ(shown().outcome2, "Game Over");
  EXPECT_TRUE(shown().outcome2Visible);
  EXPECT_TRUE(shown().see.enabled);  // no timer is changed
  EXPECT_EQ(shown().see.starts, starts);
}

TEST_F(AboutTest, TheGamesRunIndependentlyOfEachOther) {
  Enter("22311");
  box.NotGot_Click();
  box.cmdGo_Click();
  box.Command1_Click();
  box.Skill_Timer();
  box.Red_Click();  // a Skill Chance miss
  EXPECT_TRUE(shown().see.enabled);
  EXPECT_TRUE(shown().seeStop.enabled);
  EXPECT_FALSE(shown().outcome2Visible);
  PlayRound();
  box.zImage_Click((*box.Answer() + 1) % 4);  // a Last One to See miss
  box.cmdGo_Click();
  EXPECT_TRUE(shown().outcome2Visible);
  EXPECT_EQ(box.Code(), "22311");
}

}  // namespace
}  // namespace hidaway
