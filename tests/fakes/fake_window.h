#pragma once
#include <map>
#include <set>

#include "platform/forms.h"

namespace hidaway::fakes {

// The main window: remembers what it was told to show.
class FakeMainWindow : public MainWindow {
 public:
  int WidthTwips() const override { return width; }
  int HeightTwips() const override { return height; }
  void MoveTwips(int l, int t) override { left = l, top = t; }
  void Render(const MainWindowModel& m) override { model = m, ++renders; }
  void ShowNormal() override { visible = true, listed = true; }
  void HideToTray() override { visible = false, listed = false; }
  bool Visible() const override { return visible; }
  void FocusTitles() override { ++focusCalls; }
  void SetIcon(AppPicture p) override { picture = p, ++pictureChanges; }
  IconHandle PictureIcon(AppPicture p) const override {
    return p == AppPicture::kGot ? kGotIcon : kNotGotIcon;
  }
  WindowHandle OwnReceiver() const override { return kOwnReceiver; }
  WindowHandle CreateReceiver(int slot) override;
  void DestroyReceiver(int slot) override { receivers.erase(slot); }
  void EndProgram() override { ended = true; }

  static constexpr IconHandle kNotGotIcon = 0x1001;
  static constexpr IconHandle kGotIcon = 0x1002;
  static constexpr WindowHandle kOwnReceiver = 0x2000;

  int width = 5505, height = 3555, left = 0, top = 0;
  MainWindowModel model;
  int renders = 0;
  int pictureChanges = 0;
  bool visible = false, listed = false, ended = false;
  int focusCalls = 0;
  AppPicture picture = AppPicture::kNotGot;
  std::map<int, WindowHandle> receivers;  // slot -> receiver
  bool refuseReceivers = false;
  WindowHandle nextReceiver = 0x2001;
};

}  // namespace hidaway::fakes
