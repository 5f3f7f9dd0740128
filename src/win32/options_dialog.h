#pragma once
#include <windows.h>

#include "platform/options_view.h"
#include "platform/screen.h"
#include "win32/dialog_keys.h"
#include "win32/modal_dialogs.h"
#include "win32/twips.h"

namespace hidaway::win32 {

// Control identifiers of the Options dialog. "Cance&l" is IDCANCEL so that Esc presses it;
// "&Ok" is not IDOK, because the dialog has no default button and Enter must not close it.
enum OptionsControlId : int {
  kIdChkAuto = 101,
  kIdRTime = 102,
  kIdTimeScroll = 103,
  kIdCmdOk = 104,
  kIdCmdCancel = IDCANCEL,
};

inline constexpr const char* kOptionsClass = "HidawayOptions";

// The Options dialog's window: draws the presenter's state and reports the user's actions.
class OptionsDialogView : public OptionsView {
 public:
  OptionsDialogView(HINSTANCE instance, const Screen& screen);
  ~OptionsDialogView() override;
  OptionsDialogView(const OptionsDialogView&) = delete;
  OptionsDialogView& operator=(const OptionsDialogView&) = delete;

  // The main window: the dialog stays above it, off the task bar, and disables it while shown.
  void SetOwner(ModalDialogs& dialogs) { modal_.Set(dialogs); }
  HWND Handle() const { return window_; }

  int WidthTwips() const override;
  int HeightTwips() const override;
  void MoveTwips(int left, int top) override;
  void Create(const OptionsModel& model, OptionsEvents& events) override;
  void Render(const OptionsModel& model) override;
  void ShowModal() override;
  void Hide() override;
  void Destroy() override;
  void FocusTimeScroll() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Scrolled(int code, int thumb);
  int Px(int twips) const { return twips_.Px(twips); }
  int Py(int twips) const { return twips_.Py(twips); }
  HWND AddControl(const char* cls, const char* text, DWORD style, int id, int left, int top,
                  int width, int height);

  HINSTANCE instance_;
  const Screen& screen_;
  Twips twips_{screen_};
  ModalLink modal_;
  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  OptionsEvents* events_ = nullptr;
  FocusMemory focus_;
};

}  // namespace hidaway::win32
