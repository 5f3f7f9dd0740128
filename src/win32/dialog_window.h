#pragma once
// What every dialog window of the program does alike: its window class, its place and size in
// twips with the client area the size it was drawn, its controls in the dialog font, its
// keyboard (the focus it gets back, access keys that name a label), its window procedure, and
// its modal showing through the program's one mechanism.
#include <windows.h>

#include <functional>

#include "platform/screen.h"
#include "win32/dialog_keys.h"
#include "win32/modal_dialogs.h"
#include "win32/twips.h"

namespace hidaway::win32 {

// A control's place in its window, in twips, as the form was drawn.
struct Place {
  int left, top, width, height;
};

class DialogWindow {
 public:
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // The program's modal mechanism; the dialog belongs to the main window.
  void SetOwner(ModalDialogs& dialogs) { modal_.Set(dialogs); }
  // The dialog's window while it exists, else null.
  HWND Handle() const { return window_; }

 protected:
  static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  static constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

  // Registers the window class (once per program; a second view's attempt fails harmlessly).
  DialogWindow(HINSTANCE instance, const Screen& screen, const char* className);
  virtual ~DialogWindow() = default;

  // Creates the window, hidden, with a client area of `width` x `height` twips and the program's
  // icon. False when it could not be made.
  bool CreateTwips(const char* caption, int width, int height);
  // A control at its place, in the dialog font.
  HWND Add(const char* cls, const char* text, DWORD style, int id, const Place& place,
           DWORD exStyle = 0);
  // Shows the dialog modally until it is hidden or destroyed; `preview` sees each of its messages
  // first, as ModalDialogs::Run says.
  void RunModal(const std::function<bool(MSG&)>& preview);
  // Hides the dialog, giving back first what it disabled, so that activation returns to the
  // window below.
  void HideDialog();
  // Destroys the dialog's window; nothing of it is reached afterwards.
  void DestroyDialog();
  // Messages every dialog answers alike: access keys of labels, the focus it gets back.
  // True when `message` was one of them.
  bool HandleCommon(UINT message, WPARAM wParam, LPARAM lParam);
  // The view's own messages, once it is ready for them.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  virtual bool Ready() const = 0;

  int Px(int twips) const { return twips_.Px(twips); }
  int Py(int twips) const { return twips_.Py(twips); }
  int FormWidthTwips() const { return twips_.Width(window_); }
  int FormHeightTwips() const { return twips_.Height(window_); }
  void FormMoveTwips(int left, int top) const { twips_.Move(window_, left, top); }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  HINSTANCE instance_;
  const Screen& screen_;
  Twips twips_{screen_};
  ModalLink modal_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;  // the dialog font, not owned
  FocusMemory focus_;  // the control that gets the focus back when the dialog is active again

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  const char* className_;
  HICON icon_ = nullptr;
};

}  // namespace hidaway::win32
