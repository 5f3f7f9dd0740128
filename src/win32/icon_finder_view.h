#pragma once
#include <windows.h>

#include "platform/icon_finder_view.h"
#include "platform/screen.h"
#include "win32/dialog_window.h"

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
class IconFinderWindow : public IconFinderView, public DialogWindow {
 public:
  IconFinderWindow(HINSTANCE instance, const Screen& screen);
  ~IconFinderWindow() override;
  IconFinderWindow(const IconFinderWindow&) = delete;
  IconFinderWindow& operator=(const IconFinderWindow&) = delete;

  int WidthTwips() const override { return FormWidthTwips(); }
  int HeightTwips() const override { return FormHeightTwips(); }
  void MoveTwips(int left, int top) override { FormMoveTwips(left, top); }
  void Create(const IconFinderModel& model, IconFinderEvents& events) override;
  void Render(const IconFinderModel& model) override;
  void ShowModal() override;
  void Hide() override;
  void Destroy() override;
  void Focus(FinderControl control) override;
  std::optional<std::string> AskIconSavePath(const std::string& proposedName) override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool Ready() const override { return events_ != nullptr; }
  // The folder list's rows are as high as its font.
  void Rescaled() override;
  int FolderRowHeight() const;
  void Command(int id, int code);
  void Scrolled(int code, int thumb);
  void DrawFolder(const DRAWITEMSTRUCT& item);
  void DrawPreview(const DRAWITEMSTRUCT& item);
  // Handles a key of the modal loop; true when it was the browser's own.
  bool Key(const MSG& msg);

  HICON preview_ = nullptr;  // the box's own copy of the shown icon
  IconHandle previewSource_ = 0;
  IconFinderModel shown_;
  bool rendering_ = false;
  IconFinderEvents* events_ = nullptr;
};

}  // namespace hidaway::win32
