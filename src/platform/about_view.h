#pragma once
#include <array>
#include <string>

#include "platform/forms.h"

namespace hidaway {

// A timer of the About box as its window should run it.
struct AboutTimer {
  bool enabled = false;
  int interval = 0;  // milliseconds
  // Counts the starts: every start begins a full interval anew, even for a running timer.
  int starts = 0;

  bool operator==(const AboutTimer&) const = default;
};

enum class SymbolColour { kRed, kDarkBlue };

// What the About box shows; the view draws it and decides nothing.
struct AboutModel {
  std::string version;  // Label3, the version line
  int picture = 0;      // NotGot: 0 the box's own picture, 1 to 4 the animation frames

  std::string skillCaption;  // the SkillChance frame
  std::string black;         // the empty bar: one "l" per circle
  std::string red;           // the filling bar
  bool outcomeVisible = false;
  std::string outcome;

  std::string seeCaption;  // the SeeFrame frame
  std::array<bool, 4> symbolVisible{true, true, true, true};
  std::array<SymbolColour, 4> symbolColour{SymbolColour::kRed, SymbolColour::kRed,
                                           SymbolColour::kRed, SymbolColour::kRed};
  bool outcome2Visible = false;
  std::string outcome2;

  AboutTimer timer1;   // the picture animation
  AboutTimer skill;    // the Skill Chance bar
  AboutTimer see;      // the flashing of the Last One to See symbols
  AboutTimer seeStop;  // the end of a Last One to See round

  bool operator==(const AboutModel&) const = default;
};

// What the user and the box's timers do, as the view reports it.
class AboutEvents {
 public:
  virtual ~AboutEvents() = default;
  virtual void Label1_Click() = 0;  // the name line
  virtual void Label3_Click() = 0;  // the version line
  virtual void Label2_Click() = 0;  // the further line
  virtual void NotGot_Click() = 0;  // the picture
  virtual void cmdOk_Click() = 0;   // also Enter, Esc and the close box
  virtual void cmdGo_Click() = 0;   // Skill Chance's "Go"
  virtual void Red_Click() = 0;     // the bar
  virtual void Command1_Click() = 0;  // Last One to See's "Go"
  virtual void zImage_Click(int index) = 0;
  virtual void Timer1_Timer() = 0;
  virtual void Skill_Timer() = 0;
  virtual void See_Timer() = 0;
  virtual void SeeStop_Timer() = 0;
};

// The About box's window: made at each opening, destroyed at its closing.
class AboutView : public Form {
 public:
  // Makes the window, hidden, at its opening size, showing `model`; the user's actions and the
  // timers' ticks go to `events` from then on.
  virtual void Create(const AboutModel& model, AboutEvents& events) = 0;
  virtual void Render(const AboutModel& model) = 0;
  // The window's height, frame and caption included, in twips.
  virtual void SetHeightTwips(int height) = 0;
  // Shows the window modally over the main window; returns once it is destroyed.
  virtual void ShowModal() = 0;
  virtual void Destroy() = 0;
};

}  // namespace hidaway
