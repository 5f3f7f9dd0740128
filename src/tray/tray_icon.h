#pragma once
#include <cstdint>
#include <string>

#include "platform/notification_area.h"
#include "platform/screen.h"

namespace hidaway {

// One icon in the notification area. Keeps the shell's record, decides between add and
// modify, removes its icon when it goes away, and decodes the mouse events the shell reports.
class clsTrayIcon {
 public:
  static constexpr int kTipLength = 64;

  clsTrayIcon(NotificationArea& shell, const Screen& screen);
  ~clsTrayIcon();
  clsTrayIcon(const clsTrayIcon&) = delete;
  clsTrayIcon& operator=(const clsTrayIcon&) = delete;

  void IconToShow(IconHandle icon);
  void ObjectToReceiveEvent(WindowHandle receiver);
  void IconID(std::uint32_t id);
  std::uint32_t IconID() const { return record_.id; }
  void TrayToolTip(const std::string& text);
  // The whole 64-character field, trailing blanks included.
  std::string TrayToolTip() const;

  void ShowIcon();
  void RemoveIcon();
  // After the shell restarted (it forgot every icon): add a shown icon again, whole.
  void ShowIconAgain();

  // Decodes one callback; `sglXValue` is the mouse message number scaled to twips.
  std::int16_t TrayEvent(float sglXValue);

  static constexpr std::int16_t tiLButDwn() { return 1; }
  static constexpr std::int16_t tiLButUp() { return 2; }
  static constexpr std::int16_t tiLDblClk() { return 3; }
  static constexpr std::int16_t tiRButDwn() { return 4; }
  static constexpr std::int16_t tiRButUp() { return 5; }
  static constexpr std::int16_t tiRDblClk() { return 6; }

  bool Shown() const { return shown_; }
  const NotifyIconRecord& Record() const { return record_; }
  std::int32_t LastMessage() const { return lastMessage_; }

 private:
  void Add();

  NotificationArea& shell_;
  const Screen& screen_;
  NotifyIconRecord record_;
  bool shown_ = false;
  bool eventBusy_ = false;
  std::int32_t lastMessage_ = 0;
};

}  // namespace hidaway
