#include "win32/icon_files_adapter.h"

#include <shellapi.h>

#include "win32/handles.h"

namespace hidaway::win32 {

IconHandle WindowsIconFiles::Extract(const std::string& path, int index) {
  if (index < 0) return 0;  // -1 asks for the count, which is not an icon
  return FromHicon(ExtractIconA(instance_, path.c_str(), static_cast<UINT>(index)));
}

int WindowsIconFiles::Count(const std::string& path) {
  const auto count = reinterpret_cast<std::uintptr_t>(
      ExtractIconA(instance_, path.c_str(), static_cast<UINT>(-1)));
  return static_cast<int>(count);
}

void WindowsIconFiles::Destroy(IconHandle icon) {
  if (icon > 1) DestroyIcon(ToHicon(icon));
}

}  // namespace hidaway::win32
