#pragma once
#include "platform/notification_area.h"

namespace hidaway::win32 {

// The notification area through Shell_NotifyIconA.
class ShellNotificationArea : public NotificationArea {
 public:
  bool Notify(std::uint32_t message, const NotifyIconRecord& record) override;
};

}  // namespace hidaway::win32
