#pragma once
#include <deque>
#include <functional>

#include "platform/about_view.h"
#include "platform/random.h"

namespace hidaway::fakes {

// The About box's window. While it is shown modally, `user` acts in it through the events the
// real window would report. Its height includes a frame and caption of `frameTwips`.
class FakeAboutView : public AboutView {
 public:
  int WidthTwips() const override { return 5175 + 90; }
  int HeightTwips() const override { return height; }
  void MoveTwips(int l, int t) override { left = l, top = t, ++moves; }
  void Create(const AboutModel& m, AboutEvents& e) override {
    shown = m, events = &e, exists = true, height = 1590 + frameTwips, ++creates;
  }
  void Render(const AboutModel& m) override { shown = m; }
  void SetHeightTwips(int h) override { height = h; }
  void ShowModal() override {
    ++modalShows;
    if (user && events) user(*events);
  }
  void Destroy() override { exists = false, events = nullptr; }

  std::function<void(AboutEvents&)> user;
  AboutEvents* events = nullptr;
  AboutModel shown;  // what the window shows
  bool exists = false;
  int frameTwips = 420;
  int height = 0, left = -1, top = -1;
  int creates = 0, moves = 0, modalShows = 0;
};

// Random numbers from a script; 0 once the script is used up.
class FakeRandom : public RandomSource {
 public:
  void Randomize() override { ++seedings; }
  int Below(int n) override {
    draws.push_back(n);
    if (script.empty()) return 0;
    const int value = script.front();
    script.pop_front();
    return value % n;
  }

  std::deque<int> script;
  std::deque<int> draws;  // the n of every draw
  int seedings = 0;
};

}  // namespace hidaway::fakes
