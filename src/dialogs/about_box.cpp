/*
 * Runs the About box as a state machine: the view reports clicks and timer ticks, and the handlers
 * change one model and render it whole. Clicking the text lines in the right order before the
 * picture starts the animation and makes room for two games. In one, a bar fills and empties and
 * must be clicked when full. In the other, symbols flash until a second timer ends the round, and
 * the last one shown must be picked. Starting either game stops the animation.
 */
#include "dialogs/about_box.h"

#include <algorithm>
#include <climits>

#include "dialogs/forms_shared.h"

namespace hidaway {

namespace {
constexpr int kFirstInterval = 500;
constexpr int kStep = 100;
constexpr int kFastest = 1;
constexpr int kAnimationInterval = 100;
constexpr int kRoundLength = 3000;
constexpr char kCircle = 'l';  // a filled circle in the symbol font
}  // namespace

std::string VersionLine() {
  return "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionRevision);
}

frmAbout::frmAbout(AboutView& view, const Screen& screen, RandomSource& random)
    : view_(view), screen_(screen), random_(random) {
  model_.skillCaption = std::string(texts::kSkillChanceLevel) + "1";
  model_.black = std::string(kBarLength, kCircle);
  model_.outcome = texts::kWinner;
  model_.seeCaption = std::string(texts::kLastOneToSeeLevel) + "1";
  model_.outcome2 = texts::kWinner;
  model_.timer1.interval = kAnimationInterval;
  model_.skill.interval = kFirstInterval;
  model_.see.interval = kFirstInterval;
  model_.seeStop.interval = kRoundLength;
}

void frmAbout::Form_Load() {
  view_.Create(model_, *this);
  CenterForm(view_, screen_);
  random_.Randomize();
  model_.version = VersionLine();
  Render();
}

void frmAbout::Show() {
  Form_Load();
  // An event during Form_Load may already have closed the box, and then there is no window left to
  // wait for.
  if (!closed_) view_.ShowModal();
}

void frmAbout::Render() { view_.Render(model_); }

void frmAbout::Start(AboutTimer& timer) {
  timer.enabled = true;
  // Counts up even when the timer is already enabled, so a restart can be told from a timer that
  // merely runs on.
  ++timer.starts;
}

void frmAbout::SpeedUp(AboutTimer& timer) {
  // From 100 a step gives 0, which becomes 1. From 1 the interval first returns to 100, so it ends
  // at 1 again.
  if (timer.interval == kFastest) timer.interval = kStep;
  timer.interval -= kStep;
  if (timer.interval <= 0) timer.interval = kFastest;
}

// The digits do not follow the label numbers: Label3 adds 2 and Label2 adds 3. Nothing clears the
// code, so a wrong click spoils it until the box is opened anew.
void frmAbout::Label1_Click() { code_ += '1'; }
void frmAbout::Label3_Click() { code_ += '2'; }
void frmAbout::Label2_Click() { code_ += '3'; }

void frmAbout::NotGot_Click() {
  if (code_ == kRevealCode) {
    Start(model_.timer1);
    // The window's own height doubles, frame and caption included, as the games need more room
    // than twice the opening client area. The system keeps the window within the screen's reach.
    const long long doubled = 2LL * view_.HeightTwips();
    view_.SetHeightTwips(static_cast<int>(std::min<long long>(doubled, INT_MAX)));
    CenterForm(view_, screen_);
  } else {
    model_.version = std::string("Version : ") + texts::kAboutCredits;
  }
  Render();
}

void frmAbout::cmdOk_Click() {
  closed_ = true;
  view_.Destroy();
}

void frmAbout::Timer1_Timer() {
  model_.picture = nextFrame_;
  // Counts 1, 2, 3, 4 and then 4 % 4 + 1 = 1 again.
  nextFrame_ = nextFrame_ % kFrames + 1;
  Render();
}

void frmAbout::cmdGo_Click() {
  model_.timer1.enabled = false;
  Start(model_.skill);
  // A game before this one may have shortened the bar and sped up the timer, so everything is set
  // back here.
  model_.black = std::string(kBarLength, kCircle);
  model_.red.clear();
  direction_ = Direction::kUp;
  skillLevel_ = 1;
  model_.skillCaption = std::string(texts::kSkillChanceLevel) + "1";
  model_.skill.interval = kFirstInterval;
  model_.outcomeVisible = false;
  Render();
}

void frmAbout::Skill_Timer() {
  if (direction_ == Direction::kUp)
    model_.red += kCircle;
  else if (direction_ == Direction::kDown && !model_.red.empty())
    model_.red.pop_back();
  // The turn is decided after the step, so a full bar stays for one interval before it shrinks:
  // with 8 circles, red goes 7, 8, 7.
  if (model_.red.size() == model_.black.size())
    direction_ = Direction::kDown;
  else if (model_.red.empty())
    direction_ = Direction::kUp;
  Render();
}

void frmAbout::Red_Click() {
  if (model_.red.size() == model_.black.size()) {
    ++skillLevel_;
    model_.skillCaption = texts::kSkillChanceLevel + std::to_string(skillLevel_);
    SpeedUp(model_.skill);
    // Speed runs out first: levels 2 to 6 give 400, 300, 200, 100 and 1 ms. From level 6 the bar
    // also loses a circle per level, leaving 7 at level 6 and 1 at level 12.
    if (skillLevel_ >= 6 && !model_.black.empty()) model_.black.pop_back();
    if (skillLevel_ == kSkillWinLevel) {
      model_.outcome = texts::kWinner;
      model_.outcomeVisible = true;
      model_.skill.enabled = false;
    }
    model_.red.clear();
    direction_ = Direction::kUp;
  } else {
    model_.outcome = texts::kGameOver;
    model_.outcomeVisible = true;
    model_.skill.enabled = false;
  }
  Render();
}

void frmAbout::Command1_Click() {
  model_.timer1.enabled = false;
  model_.symbolColour.fill(SymbolColour::kRed);
  model_.symbolVisible.fill(false);
  seeLevel_ = 1;
  model_.seeCaption = std::string(texts::kLastOneToSeeLevel) + "1";
  model_.outcome2Visible = false;
  model_.see.interval = kFirstInterval;
  Start(model_.see);
  Start(model_.seeStop);
  Render();
}

void frmAbout::See_Timer() {
  // Drawn among the symbols not showing, so that the symbol changes at every tick, each of the
  // others equally likely.
  const auto showing = std::find(model_.symbolVisible.begin(), model_.symbolVisible.end(), true);
  int drawn;
  if (showing == model_.symbolVisible.end()) {
    drawn = random_.Below(kFrames);
  } else {
    const int current = static_cast<int>(showing - model_.symbolVisible.begin());
    // One number fewer is drawn and the current symbol is stepped over: with symbol 1 showing, 0,
    // 1 and 2 become 0, 2 and 3.
    drawn = random_.Below(kFrames - 1);
    if (drawn >= current) ++drawn;
  }
  model_.symbolColour.fill(SymbolColour::kDarkBlue);
  model_.symbolVisible.fill(false);
  model_.symbolVisible[static_cast<std::size_t>(drawn)] = true;
  Render();
}

void frmAbout::SeeStop_Timer() {
  model_.see.enabled = false;
  model_.seeStop.enabled = false;
  // The symbol still showing is the answer, and it must be noted before all of them are made
  // visible for the click.
  for (int i = kFrames - 1; i >= 0; --i) {
    if (model_.symbolVisible[static_cast<std::size_t>(i)]) {
      answer_ = i;
      break;
    }
  }
  model_.symbolVisible.fill(true);
  model_.symbolColour.fill(SymbolColour::kRed);
  Render();
}

void frmAbout::zImage_Click(int index) {
  if (index < 0 || index >= kFrames) return;
  // A hidden symbol cannot be clicked; before any round has ended there is nothing to judge.
  if (!model_.symbolVisible[static_cast<std::size_t>(index)] || !answer_) return;
  if (index != *answer_) {
    model_.outcome2 = texts::kGameOver;
    model_.outcome2Visible = true;
    // The right symbol turns dark blue among the red ones, showing the player what the answer was.
    model_.symbolColour[static_cast<std::size_t>(*answer_)] = SymbolColour::kDarkBlue;
  } else {
    ++seeLevel_;
    model_.seeCaption = texts::kLastOneToSeeLevel + std::to_string(seeLevel_);
    SpeedUp(model_.see);
    // Only the flashing gets faster; the round keeps its length, so higher levels show more
    // symbols. At the winning level neither timer is started again.
    if (seeLevel_ != kSeeWinLevel) {
      Start(model_.see);
      Start(model_.seeStop);
      model_.symbolVisible.fill(false);
    } else {
      model_.outcome2 = texts::kWinner;
      model_.outcome2Visible = true;
    }
  }
  Render();
}

}  // namespace hidaway
