// The icon files port against the system's own icon libraries.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/handles.h"
#include "win32/icon_files_adapter.h"

namespace hidaway::win32 {
namespace {

std::string SystemFile(const char* name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + name;
}

std::string TempFile(const char* name, const std::string& bytes) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  const std::string path = std::string(folder) + name;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return path;
}

class IconFilesAdapter : public ::testing::Test {
 protected:
  WindowsIconFiles files{GetModuleHandleA(nullptr)};
};

TEST_F(IconFilesAdapter, CountsExtractsAndDestroysRealIcons) {
  const std::string shell32 = SystemFile("shell32.dll");
  const int count = files.Count(shell32);
  ASSERT_GT(count, 1);

  const IconHandle first = files.Extract(shell32, 0);
  const IconHandle last = files.Extract(shell32, count - 1);
  ASSERT_GT(first, 1u);
  ASSERT_GT(last, 1u);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(ToHicon(first), &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);

  EXPECT_EQ(files.Extract(shell32, count), 0u) << "one past the last icon";
  files.Destroy(first);
  files.Destroy(last);
  EXPECT_FALSE(GetIconInfo(ToHicon(first), &info)) << "destroyed";
}

TEST_F(IconFilesAdapter, FilesWithoutIconsGiveNoIcon) {
  const std::string text = TempFile("hidaway-not-icons.txt", "plain text, no icons here");
  const std::string corrupt = TempFile("hidaway-corrupt.ico", std::string("\0\0\1\0\5\0garbage", 12));
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  const std::string cases[] = {text, corrupt, windows, SystemFile("no-such-file.dll"), ""};
  for (const std::string& path : cases) {
    const IconHandle icon = files.Extract(path, 0);
    EXPECT_LE(icon, 1u) << path;  // ExtractIconA: 0 for nothing, 1 for a file of another kind
    // A corrupt icon file may still announce icons in its header; only extraction tells.
    if (path != corrupt) EXPECT_EQ(files.Count(path), 0) << path;
  }
  EXPECT_EQ(files.Extract(SystemFile("shell32.dll"), -1), 0u) << "-1 would be the count";
  DeleteFileA(text.c_str());
  DeleteFileA(corrupt.c_str());
}

}  // namespace
}  // namespace hidaway::win32
