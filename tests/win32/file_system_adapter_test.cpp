// The file-system port against the real file system: listings, current folders, the read probe
// behind FileExists, and icon files written and read back through the icon functions.
#include <windows.h>
#include <shellapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "win32/file_system_adapter.h"
#include "win32/handles.h"
#include "win32/icon_files_adapter.h"

namespace hidaway::win32 {
namespace {

using ::testing::AnyOf;
using ::testing::Contains;
using ::testing::Eq;
using ::testing::UnorderedElementsAre;

std::string TempFolder(const char* name) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + name;
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

void Write(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

std::string SystemFile(const char* name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + name;
}

class FileSystemAdapter : public ::testing::Test {
 protected:
  WindowsFileSystem files;
};

TEST_F(FileSystemAdapter, DrivesAndCurrentFolders) {
  EXPECT_THAT(files.Drives(), Contains(Eq("C:")));
  std::string folder, error;
  ASSERT_TRUE(files.CurrentFolder("", folder, error)) << error;
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_EQ(folder, current);
  ASSERT_TRUE(files.CurrentFolder("c:", folder, error)) << error;
  EXPECT_EQ(folder.substr(0, 3), "C:\\");
  EXPECT_FALSE(files.CurrentFolder("1:", folder, error));
  EXPECT_EQ(error, DescribeError(ERROR_INVALID_DRIVE));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.back(), '\n');
}

TEST_F(FileSystemAdapter, ListsFoldersAndTheFilesAFileListShows) {
  const std::string folder = TempFolder("hidaway-list");
  CreateDirectoryA((folder + "\\Sub").c_str(), nullptr);
  CreateDirectoryA((folder + "\\Empty").c_str(), nullptr);
  Write(folder + "\\a.exe", "MZ");
  Write(folder + "\\B.DLL", "MZ");
  Write(folder + "\\notes.txt", "x");
  Write(folder + "\\secret.exe", "MZ");
  SetFileAttributesA((folder + "\\secret.exe").c_str(), FILE_ATTRIBUTE_HIDDEN);

  FolderListing listing;
  std::string error;
  ASSERT_TRUE(files.List(folder, listing, error)) << error;
  EXPECT_THAT(listing.folders, UnorderedElementsAre("Sub", "Empty"));
  EXPECT_THAT(listing.files, UnorderedElementsAre("a.exe", "B.DLL", "notes.txt"));
  ASSERT_TRUE(files.List(folder + "\\Empty\\", listing, error)) << error;
  EXPECT_TRUE(listing.folders.empty());
  EXPECT_TRUE(listing.files.empty());

  // Failures carry the platform's own description.
  EXPECT_FALSE(files.List(folder + "\\nowhere", listing, error));
  EXPECT_THAT(error, AnyOf(DescribeError(ERROR_PATH_NOT_FOUND), DescribeError(ERROR_FILE_NOT_FOUND)));
  EXPECT_FALSE(files.List(folder + "\\a.exe", listing, error)) << "a file is no folder";
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(files.List("C:\\a<b>|c", listing, error));
  EXPECT_FALSE(error.empty());
  std::string missing;
  for (char d = 'Z'; d >= 'D' && missing.empty(); --d)
    if (!(GetLogicalDrives() & (1u << (d - 'A')))) missing = std::string(1, d) + ":\\";
  ASSERT_FALSE(missing.empty());
  EXPECT_FALSE(files.List(missing, listing, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(FileSystemAdapter, TheReadProbeTellsFilesLockedFilesFoldersAndNothingApart) {
  const std::string folder = TempFolder("hidaway-probe");
  const std::string file = folder + "\\plain.exe";
  const std::string locked = folder + "\\locked.exe";
  Write(file, "MZ");
  Write(locked, "MZ");
  HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);

  const auto probe = [&](const std::string& path) {
    const ReadProbe p = files.ProbeRead(path);
    return std::string(p.opened ? "opened" : "") + (p.denied ? "denied" : "") + (p.isFolder ? "folder" : "");
  };
  EXPECT_EQ(probe(file), "opened");
  EXPECT_EQ(probe(locked), "denied");
  EXPECT_THAT(probe(folder), AnyOf("folder", "deniedfolder"));
  EXPECT_THAT(probe(folder + "\\"), AnyOf("folder", "deniedfolder"));
  EXPECT_EQ(probe(folder + "\\nothere.exe"), "");
  EXPECT_EQ(probe(""), "");
  EXPECT_EQ(probe(folder + "\\*.exe"), "");
  CloseHandle(lock);
  EXPECT_EQ(probe(locked), "opened");
  // The probe leaves nothing open behind it.
  EXPECT_TRUE(DeleteFileA(file.c_str()));
}

TEST_F(FileSystemAdapter, SavesAnIconFileThatTheIconFunctionsReadBack) {
  WindowsIconFiles icons(GetModuleHandleA(nullptr));
  const std::string folder = TempFolder("hidaway-save");
  const std::string path = folder + "\\Icon.ico";
  Write(path, "an older file of that name");
  const IconHandle icon = icons.Extract(SystemFile("shell32.dll"), 3);
  ASSERT_GT(icon, 1u);
  ASSERT_EQ(files.SaveIcon(icon, path), "");

  EXPECT_EQ(icons.Count(path), 1);
  const IconHandle back = icons.Extract(path, 0);
  ASSERT_GT(back, 1u);
  ICONINFO original{}, copy{};
  ASSERT_TRUE(GetIconInfo(ToHicon(icon), &original));
  ASSERT_TRUE(GetIconInfo(ToHicon(back), &copy));
  BITMAP a{}, b{};
  GetObjectA(original.hbmMask, sizeof a, &a);
  GetObjectA(copy.hbmMask, sizeof b, &b);
  EXPECT_EQ(a.bmWidth, b.bmWidth);
  for (HBITMAP bm : {original.hbmColor, original.hbmMask, copy.hbmColor, copy.hbmMask})
    if (bm) DeleteObject(bm);
  HANDLE loaded = LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
  EXPECT_NE(loaded, nullptr);
  if (loaded) DestroyIcon(static_cast<HICON>(loaded));
  icons.Destroy(back);

  // A folder that is not there, and no icon at all: the reason comes back, nothing is written.
  EXPECT_THAT(files.SaveIcon(icon, folder + "\\nowhere\\Icon.ico"),
              AnyOf(DescribeError(ERROR_PATH_NOT_FOUND), DescribeError(ERROR_FILE_NOT_FOUND)));
  EXPECT_FALSE(files.SaveIcon(0, folder + "\\none.ico").empty());
  EXPECT_EQ(GetFileAttributesA((folder + "\\none.ico").c_str()), INVALID_FILE_ATTRIBUTES);
  icons.Destroy(icon);
}

}  // namespace
}  // namespace hidaway::win32
