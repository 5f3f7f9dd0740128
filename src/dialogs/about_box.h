#pragma once
#include <optional>
#include <string>

#include "platform/about_view.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace hidaway {

// The program's version, as the About box shows it.
inline constexpr int kVersionMajor = 1, kVersionMinor = 2, kVersionRevision = 4;

// The texts the About box shows, in one place.
namespace texts {
inline constexpr const char* kAboutCaption = "About Hidaway";
inline constexpr const char* kAboutName = "Hidaway";
inline constexpr const char* kAboutFurther = "Keeps minimised windows in the tray";
inline constexpr const char* kAboutWeb = "Web:  https://hidaway.example.org/support";
inline constexpr const char* kAboutMail = "E-mail:  support@hidaway.example.org";
inline constexpr const char* kAboutCredits = "by the Hidaway team";
inline constexpr const char* kAboutOk = "&Ok";
inline constexpr const char* kGo = "Go";
inline constexpr const char* kWinner = "Winner";
inline constexpr const char* kGameOver = "Game Over";
inline constexpr const char* kSkillChanceLevel = "Skill Chance : Level ";
inline constexpr const char* kLastOneToSeeLevel = "Last One to See : Level ";
inline constexpr const char* kSkillChanceHint = "Click on the bar when the bar is full";
inline constexpr const char* kLastOneToSeeHint = "Click on the Last one you see";
}  // namespace texts

// The version line: "Version 1.2.4".
std::string VersionLine();

// The About box with its picture animation and its two games. Each opening is a new object:
// everything it remembers is gone when the box closes. Timer ticks, clicks and random numbers
// come from outside, so the games can be played tick by tick.
class frmAbout : public AboutEvents {
 public:
  // The code that uncovers the games, entered by clicking the lines before the picture.
  static constexpr const char* kRevealCode = "22311";
  static constexpr int kFrames = 4;
  static constexpr int kBarLength = 8;
  static constexpr int kSkillWinLevel = 12;
  static constexpr int kSeeWinLevel = 11;

  frmAbout(AboutView& view, const Screen& screen, RandomSource& random);

  // Opens the box and returns once it is closed.
  void Show();
  // The opening steps without the modal wait (what Show does before it waits).
  void Form_Load();

  const AboutModel& Model() const { return model_; }
  const std::string& Code() const { return code_; }
  int SkillLevel() const { return skillLevel_; }
  int SeeLevel() const { return seeLevel_; }
  // The answer of the last finished Last One to See round; none before a round has ended.
  std::optional<int> Answer() const { return answer_; }
  bool Closed() const { return closed_; }

  // AboutEvents
  void Label1_Click() override;
  void Label3_Click() override;
  void Label2_Click() override;
  void NotGot_Click() override;
  void cmdOk_Click() override;
  void cmdGo_Click() override;
  void Red_Click() override;
  void Command1_Click() override;
  void zImage_Click(int index) override;
  void Timer1_Timer() override;
  void Skill_Timer() override;
  void See_Timer() override;
  void SeeStop_Timer() override;

 private:
  enum class Direction { kNone, kUp, kDown };
  static void Start(AboutTimer& timer);
  // One level faster: 500, 400, 300, 200, 100 ms, then as fast as the system allows.
  static void SpeedUp(AboutTimer& timer);
  void Render();

  AboutView& view_;
  const Screen& screen_;
  RandomSource& random_;
  AboutModel model_;
  int nextFrame_ = 1;      // the box's tag
  std::string code_;       // cmdOk's tag
  int skillLevel_ = 1;     // SkillChance's tag
  Direction direction_ = Direction::kNone;  // Red's tag
  int seeLevel_ = 1;       // SeeFrame's tag
  std::optional<int> answer_;  // SeeStop's tag
  bool closed_ = false;
};

}  // namespace hidaway
