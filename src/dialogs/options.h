#pragma once
#include <string>

#include "platform/locale.h"
#include "platform/options_view.h"
#include "platform/screen.h"

namespace hidaway {

namespace texts {
inline constexpr const char* kResponseTimeLabel = "Response &Time :";
}  // namespace texts

// "Response &Time : " and the milliseconds as seconds in the form "##.#": whole seconds without
// leading zeros (none below one second), the separator always, one rounded decimal digit left
// out when it is 0. 3000 -> "3.", 2500 -> "2.5", 500 -> ".5".
std::string ResponseTimeCaption(int milliseconds, const std::string& decimalSeparator);

// How the dialog was closed: its tag.
enum class OptionsTag { kNone, kOk, kCancel };

// The Options dialog: edits copies of the auto-load flag and the response time. Created on
// first use and then only hidden, so it keeps its values; the close box destroys it.
class frmOptions : public OptionsEvents {
 public:
  static constexpr int kMinTime = 1, kMaxTime = 10000;

  frmOptions(OptionsView& view, const Screen& screen, const Locale& locale);

  // Creates and centres the window when it does not exist (first use, or after the close box).
  void EnsureLoaded();
  bool Loaded() const { return loaded_; }

  // The caller sets the controls before showing and reads them afterwards.
  void SetChkAuto(bool checked);
  // A value outside 1..10000 is refused; a new value updates the label.
  void SetTimeScroll(int value);
  bool ChkAuto() const { return model_.chkAuto; }
  int TimeScroll() const { return model_.timeScroll; }
  void SetHotkey(const Hotkey& hotkey);
  const struct Hotkey& ChosenHotkey() const { return model_.hotkey; }
  OptionsTag Tag() const { return tag_; }
  const OptionsModel& Model() const { return model_; }

  // Shows the dialog modally; returns once the user has closed it.
  void ShowModal();

  // OptionsEvents
  void chkAuto_Click(bool checked) override;
  void TimeScroll_Change(int value) override;
  void Hotkey_Change(const struct Hotkey& hotkey) override;
  void cmdNoHotkey_Click() override;
  void Form_KeyUp(int keyCode, bool shift, bool ctrl, bool alt) override;
  void cmdOk_Click() override;
  void cmdCancel_Click() override;
  void Form_QueryUnload() override;

 private:
  OptionsView& view_;
  const Screen& screen_;
  const Locale& locale_;
  OptionsModel model_;
  OptionsTag tag_ = OptionsTag::kNone;
  bool loaded_ = false;
};

}  // namespace hidaway
