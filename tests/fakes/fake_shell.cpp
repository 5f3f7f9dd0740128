#include "fakes/fake_shell.h"

#include <cstring>

namespace hidaway::fakes {

namespace {
std::string ShellTip(const NotifyIconRecord& record) {
  // The shell reads at most 63 characters, up to the first NUL.
  const char* end = static_cast<const char*>(std::memchr(record.tip, '\0', 63));
  return std::string(record.tip, end ? static_cast<std::size_t>(end - record.tip) : 63);
}
}  // namespace

bool FakeNotificationArea::Notify(std::uint32_t message, const NotifyIconRecord& record) {
  calls.push_back({message, record});
  if (refuse) return false;
  const Key key{record.receiver, record.id};
  auto apply = [&record](Icon& icon) {
    if (record.flags & kNifIcon) icon.icon = record.icon;
    if (record.flags & kNifTip) icon.tip = ShellTip(record);
    if (record.flags & kNifMessage) icon.callbackMessage = record.callbackMessage;
  };
  switch (message) {
    case kNimAdd: {
      if (icons.count(key)) return false;
      apply(icons[key]);
      return true;
    }
    case kNimModify: {
      auto it = icons.find(key);
      if (it == icons.end()) return false;
      apply(it->second);
      return true;
    }
    case kNimDelete:
      return icons.erase(key) > 0;
    default:
      return false;
  }
}

}  // namespace hidaway::fakes
