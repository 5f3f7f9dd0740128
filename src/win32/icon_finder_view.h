#pragma once
#include <windows.h>

#include "platform/icon_finder_view.h"
#include "platform/screen.h"
#include "win32/dialog_keys.h"
#include "win32/modal_dialogs.h"
#include "win32/twips.h"

namespace hidaway::win32 {

// Control identifiers of the icon browser. "&Cancel" is IDCANCEL so that Escape presses it.
enum IconFinderControlId : int {
  kIdFinderLabel1 = 301,
  kIdFinderDrive1 = 302,
  kIdFinderParent = 303,
  kIdFinderDir1 = 304,
  kIdFinderFile1 = 305,
  kIdFinderFrame = 306,
  kIdFinderPicture = 307,
  kIdFinderScroll = 308,
  kIdFinderOpen = 309,
  kIdFinderLabFilename = 310,
  kIdFinderFilename = 311,
  kIdFinderCancel = IDCANCEL,
};

inline constexpr const char* kIconFinderClass = "HidawayIconFinder";

// The icon browser's window: draws the presenter's state and reports the user's actions.
class IconFinderWindow : public IconFinderView {
 public:
  IconFinderWindow(HINSTANCE instance, const Screen& screen);
  ~IconFinderWindow() override;
  IconFinderWindow(const IconFinderWindow&) = delete;
  IconFinderWindow& operator=(const IconFinderWindow&) = delete;

  // The window the browser belongs to when no other window of the program is active.
  void SetOwner(ModalDialogs& dialogs) { modal_.Set(dialogs); }
  HWND Handle() const { return window_; }

  int WidthTwips() const override;
  int HeightTwips() const override;
  void MoveTwips(int left, int top) override;
  void Create(const IconFinderModel& model, IconFinderEvents& events) override;
  void Render(const IconFinderModel& model) override;
  void ShowModal() override;
  void Hide() override;
  void Destroy() override;
  void Focus(FinderControl control) override;
  std::optional<std::string> AskIconSavePath(const std::string& proposedName) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Command(int id, int code);
  void Scrolled(int code, int thumb);
  void DrawFolder(const DRAWITEMSTRUCT& item);
  void DrawPreview(const DRAWITEMSTRUCT& item);
  // Handles a key of the modal loop; true when it was the browser's own.
  bool Key(const MSG& msg);
  int Px(int twips) const { return twips_.Px(twips); }
  int Py(int twips) const { return twips_.Py(twips); }
  HWND AddControl(const char* cls, const char* text, DWORD style, int id, int left, int top,
                  int width, int height);
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  HINSTANCE instance_;
  const Screen& screen_;
  Twips twips_{screen_};
  ModalLink modal_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HICON preview_ = nullptr;  // the box's own copy of the shown icon
  IconHandle previewSource_ = 0;
  FocusMemory focus_;  // the control that gets the focus back when the browser is active again
  IconFinderModel shown_;
  bool rendering_ = false;
  IconFinderEvents* events_ = nullptr;
};

}  // namespace hidaway::win32
