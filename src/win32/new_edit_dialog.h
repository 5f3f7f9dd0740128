#pragma once
#include <windows.h>

#include "platform/new_edit_view.h"
#include "platform/screen.h"
#include "win32/dialog_keys.h"
#include "win32/modal_dialogs.h"
#include "win32/twips.h"

namespace hidaway::win32 {

// Control identifiers of the title dialog. "Cance&l" is IDCANCEL so that Escape presses it;
// "&Ok" is not IDOK, because Enter in the icon box applies the typed path instead of closing
// the dialog: the dialog decides what Enter does by where the focus is.
enum NewEditControlId : int {
  kIdNeTitleFrame = 201,
  kIdNeTitle = 202,
  kIdNeIconFrame = 203,
  kIdNePreview = 204,
  kIdNeIconLabel = 205,
  kIdNeIcon = 206,
  kIdNeBrowse = 207,
  kIdNeOk = 208,
  kIdNeCancel = IDCANCEL,
};

inline constexpr const char* kNewEditClass = "HidawayNewEdit";

// The title dialog's window: draws the presenter's state and reports the user's actions.
class NewEditDialogView : public NewEditView {
 public:
  NewEditDialogView(HINSTANCE instance, const Screen& screen);
  ~NewEditDialogView() override;
  NewEditDialogView(const NewEditDialogView&) = delete;
  NewEditDialogView& operator=(const NewEditDialogView&) = delete;

  // The main window: the dialog stays above it, off the task bar, and disables it while shown.
  void SetOwner(ModalDialogs& dialogs) { modal_.Set(dialogs); }
  // The dialog's window while it exists (the icon browser is shown over it), else null.
  HWND Handle() const { return window_; }

  int WidthTwips() const override;
  int HeightTwips() const override;
  void MoveTwips(int left, int top) override;
  void Create(const NewEditModel& model, NewEditEvents& events) override;
  void Render(const NewEditModel& model) override;
  void ShowModal() override;
  void Hide() override;
  void Destroy() override;
  void FocusTitle() override;
  void FocusIcon() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(int id, int code);
  void Enter();
  void DrawPreview(const DRAWITEMSTRUCT& item) const;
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
  HICON preview_ = nullptr;  // owned by the presenter's picture
  NewEditEvents* events_ = nullptr;
  FocusMemory focus_;
  bool rendering_ = false;  // texts set by Render are not the user's edits
};

}  // namespace hidaway::win32
