#include "win32/shell_adapter.h"

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstring>

#include "win32/handles.h"

namespace hidaway::win32 {

#if !defined(_WIN64)
// On the 32-bit target the first form of the shell's record is exactly the core's record.
static_assert(NOTIFYICONDATAA_V1_SIZE == sizeof(NotifyIconRecord));
static_assert(offsetof(NOTIFYICONDATAA, szTip) == offsetof(NotifyIconRecord, tip));
#endif

bool ShellNotificationArea::Notify(std::uint32_t message, const NotifyIconRecord& record) {
  NOTIFYICONDATAA data{};
  // The first form of the record, whatever the width: the shell then reads only its members.
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = ToHwnd(record.receiver);
  data.uID = record.id;
  data.uFlags = record.flags;
  data.uCallbackMessage = record.callbackMessage;
  data.hIcon = ToHicon(record.icon);
  static_assert(sizeof(data.szTip) >= sizeof(record.tip));
  std::memcpy(data.szTip, record.tip, sizeof(record.tip));
  return Shell_NotifyIconA(message, &data) != FALSE;
}

int ShellDocuments::Open(const std::string& verb, const std::string& file,
                         const std::string& directory, ShowCommand show) {
  HINSTANCE result =
      ShellExecuteA(owner_, verb.c_str(), file.c_str(), nullptr,
                    directory.empty() ? nullptr : directory.c_str(), static_cast<int>(show));
  return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}

}  // namespace hidaway::win32
