// The registry adapter and the registry module on it, byte for byte against the real registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/registry_module.h"
#include "win32/registry_adapter.h"

namespace hidaway::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Under the current user's root, so the tests need no administrator rights. Everything below this
// key is wiped before and after each test, so nothing else may be kept there.
constexpr const char* kKey = "Software\\HidawayRegistryAdapterTest";

// Gives each test a fresh, empty key. Raw and PutRaw go straight to the Windows API, so a test of
// writing does not depend on the module's reading, nor the reverse; a mistake made alike in both
// directions would otherwise cancel out.
class RegistryAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A run that was broken off may have left values behind, and these would show up in the
    // listing test.
    DeleteTree();
    RegCreateKeyPath(registry, kHkeyCurrentUser, kKey);
  }
  void TearDown() override { DeleteTree(); }
  // The result is ignored, because the key is normally absent when a test starts.
  static void DeleteTree() { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }

  // What the registry holds, read without the code under test.
  static bool Raw(const std::string& name, DWORD& type, Bytes& data) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // The first call asks only for type and size; the second fetches the bytes. An empty value
    // needs no second call, and a missing one leaves the status that makes the result false.
    LONG status = RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
    data.assign(size, 0);
    if (status == ERROR_SUCCESS && size > 0)
      status = RegQueryValueExA(key, name.c_str(), nullptr, &type, data.data(), &size);
    data.resize(size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }
  static void PutRaw(const std::string& name, DWORD type, const Bytes& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    // A byte that is not a NUL after the data: otherwise the call counts it as a terminator.
    Bytes guarded = data;
    // For "abc" the buffer holds 'a', 'b', 'c', 0xFF, but the size passed stays 3, so the extra
    // byte is not part of the value.
    guarded.push_back(0xFF);
    ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, type, guarded.data(),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  WindowsRegistry registry;
};

TEST_F(RegistryAdapterTest, TextIsStoredWithoutTerminatorAndNumbersAsDwords) {
  const struct {
    const char* name;
    RegData data;
    // The type number handed to the module; storedType is what the registry must then report.
    std::uint32_t type;
    DWORD storedType;
    // The exact bytes expected. The number 12 written as text becomes '1', '2', and 0x01020304 as
    // a DWORD is stored lowest byte first: 4, 3, 2, 1.
    Bytes stored;
  } cases[] = {
      {"Text", std::string("Notepad"), 1, REG_SZ, Bytes{'N', 'o', 't', 'e', 'p', 'a', 'd'}},
      {"Empty", std::string(), 1, REG_SZ, Bytes{}},
      {"Nuls", std::string("a\0b", 3), 1, REG_SZ, Bytes{'a', 0, 'b'}},
      {"Count", std::int32_t{12}, 1, REG_SZ, Bytes{'1', '2'}},
      {"Dword", std::int32_t{0x01020304}, 4, REG_DWORD, Bytes{4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegWriteValue(registry, kHkeyCurrentUser, kKey, c.name, c.data, c.type);
    DWORD type = 0;
    Bytes stored;
    ASSERT_TRUE(Raw(c.name, type, stored));
    EXPECT_EQ(type, c.storedType);
    EXPECT_EQ(stored, c.stored);
  }
  // A type the module does not write: the call leaves no value at all, not even an empty one.
  RegWriteValue(registry, kHkeyCurrentUser, kKey, "Binary", std::string("x"), 3);
  DWORD type = 0;
  Bytes stored;
  EXPECT_FALSE(Raw("Binary", type, stored));
}

TEST_F(RegistryAdapterTest, ReadingTakesEveryStoredByteAcceptsDwordsAndRefusesOtherTypes) {
  PutRaw("Plain", REG_SZ, Bytes{'a', 'b', 'c'});
  // The stored NUL counts as a character, so this reads back as four characters, not three.
  PutRaw("Terminated", REG_SZ, Bytes{'a', 'b', 'c', 0});
  PutRaw("OneNul", REG_SZ, Bytes{0});
  PutRaw("Inner", REG_SZ, Bytes{'a', 0, 'b'});
  PutRaw("Empty", REG_SZ, Bytes{});
  // Long enough to show a read that stops at a small fixed buffer.
  PutRaw("Long", REG_SZ, Bytes(10000, 'x'));
  // Lowest byte first this is 0xFFFFFFFE, which as a signed 32-bit number is -2.
  PutRaw("Dword", REG_DWORD, Bytes{0xFE, 0xFF, 0xFF, 0xFF});
  PutRaw("Binary", REG_BINARY, Bytes{'a', 'b'});
  PutRaw("Expand", REG_EXPAND_SZ, Bytes{'a', 0});
  PutRaw("Multi", REG_MULTI_SZ, Bytes{'a', 0, 0});

  const struct {
    const char* name;
    // No value stands for a refused type as well as for a name that is absent; an empty string is
    // a different result, as "Empty" shows.
    std::optional<RegData> expected;
  } cases[] = {
      {"Plain", RegData{std::string("abc")}},
      {"Terminated", RegData{std::string("abc\0", 4)}},
      {"OneNul", RegData{std::string(1, '\0')}},
      {"Inner", RegData{std::string("a\0b", 3)}},
      {"Empty", RegData{std::string()}},
      {"Long", RegData{std::string(10000, 'x')}},
      {"Dword", RegData{std::int32_t{-2}}},
      {"Binary", std::nullopt},
      {"Expand", std::nullopt},
      {"Multi", std::nullopt},
      {"Absent", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<RegData> read = RegReadValue(registry, kHkeyCurrentUser, kKey, c.name);
    EXPECT_TRUE(read == c.expected) << c.name << ": read "
                                    << (read ? RegDataText(*read).size() : 0) << " characters";
  }
  EXPECT_EQ(RegReadValue(registry, kHkeyCurrentUser, "Software\\HidawayNoSuchKey", "Plain"),
            std::nullopt);
}

TEST_F(RegistryAdapterTest, KeysAreCreatedWithTheirParentsAndValuesAndKeysDeleted) {
  const std::string nested = std::string(kKey) + "\\A\\B";
  // The key does not exist yet. Writing must not create it, so the read that follows finds
  // nothing.
  RegWriteValue(registry, kHkeyCurrentUser, nested, "V", std::string("x"), 1);
  EXPECT_EQ(RegReadValue(registry, kHkeyCurrentUser, nested, "V"), std::nullopt);

  // Creates A and then B below it in one call, after which the same write succeeds.
  RegCreateKeyPath(registry, kHkeyCurrentUser, nested);
  RegWriteValue(registry, kHkeyCurrentUser, nested, "V", std::string("x"), 1);
  EXPECT_EQ(RegReadValue(registry, kHkeyCurrentUser, nested, "V"), RegData{std::string("x")});

  RegDeleteValueName(registry, kHkeyCurrentUser, nested, "V");
  EXPECT_EQ(RegReadValue(registry, kHkeyCurrentUser, nested, "V"), std::nullopt);

  // Removes the last key of the path alone; the checks below find B gone and A still there.
  RegDeleteKeyPath(registry, kHkeyCurrentUser, nested);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, nested.c_str(), 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  const std::string parent = std::string(kKey) + "\\A";
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryAdapterTest, EveryValueNameIsListedAndAKeyThatCannotBeOpenedListsNone) {
  // Longer than a 256-byte buffer, so a listing with one of that size would lose or cut this name.
  const std::string longName(300, 'n');
  for (const std::string& name : {std::string("6699"), std::string("With blank"), longName})
    RegWriteValue(registry, kHkeyCurrentUser, kKey, name, std::string("x"), kRegSz);
  std::vector<std::string> names = RegValueNames(registry, kHkeyCurrentUser, kKey);
  // The registry promises no order for its values. Sorted by byte, digits come before capitals and
  // capitals before small letters, which gives the order expected below.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"6699", "With blank", longName}));

  RegKey key = 0;
  ASSERT_EQ(registry.OpenKey(kHkeyCurrentUser, kKey, kRegAccess, key), 0);
  std::string name;
  // Indexes start at 0, so the three values are 0 to 2 and 3 is the first one past the end.
  EXPECT_EQ(registry.EnumValue(key, 3, name), kRegNoMoreItems);
  registry.CloseKey(key);
  EXPECT_TRUE(RegValueNames(registry, kHkeyCurrentUser, std::string(kKey) + "\\None").empty());
}

TEST_F(RegistryAdapterTest, TheMachineRootIsReachedAndOpenKeysSurviveThe32BitHandleValue) {
  // Many keys open at once: each must come back through the core's 32-bit value intact.
  std::vector<RegKey> open;
  // All 64 stay open together, so the system cannot hand out one handle again and hide a mix-up
  // between them.
  for (int i = 0; i < 64; ++i) {
    RegKey key = 0;
    ASSERT_EQ(registry.OpenKey(kHkeyCurrentUser, kKey, 0x3F, key), 0);
    open.push_back(key);
  }
  const std::string text = "v";
  // Writes through the last key to prove that its value still leads to the real key. The length 1
  // leaves out the string's terminator.
  ASSERT_EQ(registry.SetValue(open.back(), "Last", REG_SZ,
                              reinterpret_cast<const std::uint8_t*>(text.data()), 1),
            0);
  // Closing succeeds only for a handle that is still valid, so this checks all 64.
  for (RegKey key : open) EXPECT_EQ(registry.CloseKey(key), 0);
  EXPECT_EQ(RegReadValue(registry, kHkeyCurrentUser, kKey, "Last"), RegData{std::string("v")});

  RegKey run = 0;
  // Opened and closed without writing. The account running the test must be allowed to open this
  // machine-wide key with the access asked for.
  ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion",
                             0x3F, run),
            0);
  EXPECT_EQ(registry.CloseKey(run), 0);
}

}  // namespace
}  // namespace hidaway::win32
