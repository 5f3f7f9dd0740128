#pragma once
#include <cstdint>

#include "platform/types.h"

namespace hidaway {

// The shell's notification record in its first, 88-byte form: the exact layout that
// Shell_NotifyIconA takes on the 32-bit target.
struct NotifyIconRecord {
  std::uint32_t size = 88;
  WindowHandle receiver = 0;
  std::uint32_t id = 1;
  std::uint32_t flags = 7;
  std::uint32_t callbackMessage = 512;
  IconHandle icon = 0;
  char tip[64] = {};
};
static_assert(sizeof(NotifyIconRecord) == 88, "the shell expects the 88-byte record");

enum NotifyMessage : std::uint32_t { kNimAdd = 0, kNimModify = 1, kNimDelete = 2 };
enum NotifyFlags : std::uint32_t { kNifMessage = 1, kNifIcon = 2, kNifTip = 4 };

// The notification area of the task bar.
class NotificationArea {
 public:
  virtual ~NotificationArea() = default;
  // One call of Shell_NotifyIconA; the result is reported but callers may ignore it.
  virtual bool Notify(std::uint32_t message, const NotifyIconRecord& record) = 0;
};

}  // namespace hidaway
