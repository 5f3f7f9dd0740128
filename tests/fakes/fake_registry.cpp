/*
 * Keeps keys in a map by upper-cased full path and open handles in a second map that leads from
 * handle to path. CreateKey and OpenKey turn a parent and subkey into a path, check access and
 * issue a handle; the value calls then resolve that handle, so access rights are judged at opening
 * and not again per value. Results are Windows error codes. The Put helpers, Get and HasKey work
 * on the maps directly, without handles, access checks or call counts.
 */
#include "fakes/fake_registry.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace hidaway::fakes {

namespace {
constexpr long kSuccess = 0, kFileNotFound = 2, kAccessDenied = 5, kInvalidHandle = 6,
               kMoreData = 234;

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool FakeRegistry::Denied(const std::string& path, std::uint32_t access) const {
  // A user without write rights on a key can still open it for reading.
  constexpr std::uint32_t kWriteRights = 0x2 | 0x4 | 0x20;  // set value, create subkey, link
  const auto same = [&](const std::string& key) { return Upper(key) == Upper(path); };
  if (std::any_of(closedKeys.begin(), closedKeys.end(), same)) return true;
  // A mask of 0x20019 shares no bit with 0x26 and passes even for a denied key, while 0x20006 goes
  // on to the deniedKeys check.
  if ((access & kWriteRights) == 0) return false;
  return std::any_of(deniedKeys.begin(), deniedKeys.end(),
                     [&](const std::string& denied) { return Upper(denied) == Upper(path); });
}

// Other roots give an empty name, which CreateKey and OpenKey report as kInvalidHandle.
static std::string RootName(RegKey root) {
  if (root == kHkeyCurrentUser) return "HKCU";
  if (root == kHkeyLocalMachine) return "HKLM";
  return {};
}

long FakeRegistry::CreateKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                             RegKey& opened) {
  ++calls;
  accessRequested.push_back(access);
  // Predefined roots have the top bit set while issued handles count up from 0x100, so the value
  // alone tells which table to consult.
  std::string base = parent >= 0x80000000u ? RootName(parent) : openKeys.count(parent) ? openKeys[parent] : "";
  if (base.empty()) return kInvalidHandle;
  const std::string path = Upper(base + "\\" + subKey);
  if (Denied(path, access)) return kAccessDenied;
  // Every key above the new one comes into being too.
  for (std::size_t pos = path.find('\\'); pos != std::string::npos; pos = path.find('\\', pos + 1))
    keys[path.substr(0, pos)];
  // Indexing inserts an empty key only when none is there, so creating an existing key keeps its
  // values.
  keys[path];
  opened = nextHandle++;
  openKeys[opened] = path;
  return kSuccess;
}

long FakeRegistry::OpenKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                           RegKey& opened) {
  ++calls;
  accessRequested.push_back(access);
  std::string base = parent >= 0x80000000u ? RootName(parent) : openKeys.count(parent) ? openKeys[parent] : "";
  if (base.empty()) return kInvalidHandle;
  const std::string path = Upper(base + "\\" + subKey);
  // Access is tested before existence, so a closed key reports access denied even when it is
  // absent.
  if (Denied(path, access)) return kAccessDenied;
  if (!keys.count(path)) return kFileNotFound;
  opened = nextHandle++;
  openKeys[opened] = path;
  return kSuccess;
}

// Supports the usual two calls: null data yields the size, then a buffer of that size gets the
// bytes. For a 4-byte value and a size of 2, nothing is copied, size becomes 4 and kMoreData is
// returned. The type is set in all three cases.
long FakeRegistry::QueryValue(RegKey key, const std::string& name, std::uint32_t& type,
                              std::uint8_t* data, std::uint32_t& size) {
  ++calls;
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return kInvalidHandle;
  auto& values = keys[open->second].values;
  auto it = values.find(Upper(name));
  if (it == values.end()) return kFileNotFound;
  type = it->second.type;
  const auto actual = static_cast<std::uint32_t>(it->second.data.size());
  if (data == nullptr) {
    size = actual;
    return kSuccess;
  }
  if (size < actual) {
    size = actual;
    return kMoreData;
  }
  std::copy(it->second.data.begin(), it->second.data.end(), data);
  size = actual;
  return kSuccess;
}

long FakeRegistry::SetValue(RegKey key, const std::string& name, std::uint32_t type,
                            const std::uint8_t* data, std::uint32_t size) {
  ++calls;
  ++setCalls;
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return kInvalidHandle;
  keys[open->second].values[Upper(name)] = Value{type, std::vector<std::uint8_t>(data, data + size)};
  return kSuccess;
}

long FakeRegistry::DeleteValue(RegKey key, const std::string& name) {
  ++calls;
  ++deleteValueCalls;
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return kInvalidHandle;
  return keys[open->second].values.erase(Upper(name)) ? kSuccess : kFileNotFound;
}

long FakeRegistry::DeleteKey(RegKey parent, const std::string& subKey) {
  ++calls;
  std::string base = parent >= 0x80000000u ? RootName(parent) : openKeys.count(parent) ? openKeys[parent] : "";
  const std::string path = Upper(base + "\\" + subKey);
  // An access of 0 has no write bits, so only closedKeys can block a deletion, not deniedKeys.
  if (Denied(path, 0)) return kAccessDenied;
  return keys.erase(path) ? kSuccess : kFileNotFound;
}

long FakeRegistry::CloseKey(RegKey key) {
  ++calls;
  return openKeys.erase(key) ? kSuccess : kInvalidHandle;
}

// Values come in order of their upper-cased names, and that upper-cased form is returned. Deleting
// one shifts the later indexes down, so a caller that deletes while counting up would skip
// entries.
long FakeRegistry::EnumValue(RegKey key, std::uint32_t index, std::string& name) {
  ++calls;
  auto open = openKeys.find(key);
  if (open == openKeys.end()) return kInvalidHandle;
  const auto& values = keys[open->second].values;
  if (index >= values.size()) return kRegNoMoreItems;
  name = std::next(values.begin(), static_cast<std::ptrdiff_t>(index))->first;
  return kSuccess;
}

void FakeRegistry::PutString(const std::string& path, const std::string& name,
                             const std::string& text) {
  // Stores just the characters, with no terminating NUL: "AB" becomes two bytes.
  PutRaw(path, name, kRegSz, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void FakeRegistry::PutDword(const std::string& path, const std::string& name, std::uint32_t n) {
  // Low byte first, as Windows stores a DWORD: 0x01020304 becomes 04 03 02 01.
  PutRaw(path, name, kRegDword,
         {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24)});
}

void FakeRegistry::PutRaw(const std::string& path, const std::string& name, std::uint32_t type,
                          std::vector<std::uint8_t> data) {
  keys[Upper(path)].values[Upper(name)] = Value{type, std::move(data)};
}

// The pointer leads into the map: it stays valid while other values are added, but not once this
// value or its key is deleted.
const FakeRegistry::Value* FakeRegistry::Get(const std::string& path,
                                             const std::string& name) const {
  auto k = keys.find(Upper(path));
  if (k == keys.end()) return nullptr;
  auto v = k->second.values.find(Upper(name));
  return v == k->second.values.end() ? nullptr : &v->second;
}

bool FakeRegistry::HasKey(const std::string& path) const { return keys.count(Upper(path)) > 0; }

}  // namespace hidaway::fakes
