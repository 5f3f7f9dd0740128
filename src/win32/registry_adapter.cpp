#include "win32/registry_adapter.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace hidaway::win32 {

namespace {

// Predefined roots are sign-extended constants on the 64-bit target; open keys are small
// kernel handle values on both widths.
HKEY ToHkey(RegKey key) {
  if (key == kHkeyCurrentUser) return HKEY_CURRENT_USER;
  if (key == kHkeyLocalMachine) return HKEY_LOCAL_MACHINE;
  return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(key));
}

RegKey FromHkey(HKEY key) {
  return static_cast<RegKey>(reinterpret_cast<std::uintptr_t>(key));
}

}  // namespace

long WindowsRegistry::CreateKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                                RegKey& opened) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const LONG status = RegCreateKeyExA(ToHkey(parent), subKey.c_str(), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, access, nullptr, &key, &disposition);
  if (status == ERROR_SUCCESS) opened = FromHkey(key);
  return status;
}

long WindowsRegistry::OpenKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                              RegKey& opened) {
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExA(ToHkey(parent), subKey.c_str(), 0, access, &key);
  if (status == ERROR_SUCCESS) opened = FromHkey(key);
  return status;
}

long WindowsRegistry::QueryValue(RegKey key, const std::string& name, std::uint32_t& type,
                                 std::uint8_t* data, std::uint32_t& size) {
  DWORD t = 0;
  DWORD s = size;
  const LONG status = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &t, data, &s);
  type = t;
  size = s;
  return status;
}

long WindowsRegistry::SetValue(RegKey key, const std::string& name, std::uint32_t type,
                               const std::uint8_t* data, std::uint32_t size) {
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    // RegSetValueExA stores one byte more than it is told when the byte after the data is a
    // NUL, taking it for a terminator the caller forgot to count. The byte after the copy is
    // never a NUL, so the size given is the size stored.
    std::vector<std::uint8_t> text(data, data + size);
    text.push_back(0xFF);
    return RegSetValueExA(ToHkey(key), name.c_str(), 0, type, text.data(), size);
  }
  return RegSetValueExA(ToHkey(key), name.c_str(), 0, type, data, size);
}

long WindowsRegistry::DeleteValue(RegKey key, const std::string& name) {
  return RegDeleteValueA(ToHkey(key), name.c_str());
}

long WindowsRegistry::DeleteKey(RegKey parent, const std::string& subKey) {
  return RegDeleteKeyA(ToHkey(parent), subKey.c_str());
}

long WindowsRegistry::CloseKey(RegKey key) { return RegCloseKey(ToHkey(key)); }

long WindowsRegistry::EnumValue(RegKey key, std::uint32_t index, std::string& name) {
  char buffer[16384];  // the longest value name the registry allows, and its terminator
  DWORD length = sizeof buffer;
  const LONG status =
      RegEnumValueA(ToHkey(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (status == ERROR_SUCCESS) name.assign(buffer, length);
  return status;
}

}  // namespace hidaway::win32
