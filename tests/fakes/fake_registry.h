#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace hidaway::fakes {

// An in-memory registry with case-insensitive key and value names, as the real one has.
class FakeRegistry : public Registry {
 public:
  struct Value {
    std::uint32_t type = kRegSz;
    std::vector<std::uint8_t> data;
  };
  struct Key {
    std::map<std::string, Value> values;  // names upper-cased
  };

  long CreateKey(RegKey parent, const std::string& subKey, std::uint32_t access,
                 RegKey& opened) override;
  long OpenKey(RegKey parent, const std::string& subKey, std::uint32_t access,
               RegKey& opened) override;
  long QueryValue(RegKey key, const std::string& name, std::uint32_t& type, std::uint8_t* data,
                  std::uint32_t& size) override;
  long SetValue(RegKey key, const std::string& name, std::uint32_t type,
                const std::uint8_t* data, std::uint32_t size) override;
  long DeleteValue(RegKey key, const std::string& name) override;
  long DeleteKey(RegKey parent, const std::string& subKey) override;
  long CloseKey(RegKey key) override;
  long EnumValue(RegKey key, std::uint32_t index, std::string& name) override;

  // Test helpers, by full path such as "HKCU\\Software\\Orlanby\\Hidaway".
  void PutString(const std::string& path, const std::string& name, const std::string& text);
  void PutDword(const std::string& path, const std::string& name, std::uint32_t number);
  void PutRaw(const std::string& path, const std::string& name, std::uint32_t type,
              std::vector<std::uint8_t> data);
  const Value* Get(const std::string& path, const std::string& name) const;
  bool HasKey(const std::string& path) const;

  std::map<std::string, Key> keys;            // full paths, upper-cased
  std::map<RegKey, std::string> openKeys;     // handle -> full path
  std::vector<std::uint32_t> accessRequested; // every open's and create's access mask
  // Full paths that may not be opened for writing (access denied); reading is allowed.
  std::vector<std::string> deniedKeys;
  // Full paths that may not be opened, created or deleted at all.
  std::vector<std::string> closedKeys;
  bool Denied(const std::string& path, std::uint32_t access) const;
  RegKey nextHandle = 0x100;
  int setCalls = 0, deleteValueCalls = 0;   // successful or not
  // Every call of any kind: a test can tell that something made no registry access at all.
  int calls = 0;
};

}  // namespace hidaway::fakes
