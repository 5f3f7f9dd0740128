#pragma once
#include <windows.h>

namespace hidaway::win32 {

// The program's windows are ordinary windows that answer the keyboard as dialogs do: Tab and
// Shift+Tab, access keys, Enter and Escape go through IsDialogMessage. These helpers give them
// the few things the dialog manager expects of a dialog window.

// WM_NEXTDLGCTL: the dialog manager sends it when an access key names a label or a frame, to
// move the focus on to the control that follows it.
void NextDialogControl(HWND window, WPARAM wParam, LPARAM lParam);

// Whether the control is a push button: Enter presses the push button that has the focus.
bool IsPushButton(HWND control);

// Remembers the control that had the focus when the window was left, and gives the focus back
// to it when the window is active again.
class FocusMemory {
 public:
  // The control to have the focus: now when the window is active, else when it next is.
  void Focus(HWND window, HWND control);
  // WM_ACTIVATE of the window.
  void Activated(HWND window, WPARAM wParam);
  // WM_SETFOCUS of the window itself: the focus goes on to the control.
  void WindowFocused(HWND window);
  void Forget() { control_ = nullptr; }

 private:
  HWND Target(HWND window) const;
  HWND control_ = nullptr;
};

// Whether a key is held down now.
bool KeyDown(int key);

}  // namespace hidaway::win32
