// The release as a user meets it: the x64 installer run silently, the program started from its
// Start menu shortcut, the uninstaller, an installation over a running Hidaway that has hidden a
// window, and the program unpacked from the portable zip.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hidaway";
constexpr const char* kVersion = "1.2.4";
constexpr const char* kEditor = "Untitled - Editor";
// An installer unpacks and writes its files; under a loaded Wine that takes a while.
constexpr Millis kSetupTimeout{120000};

std::string EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return value ? ToWindowsPath(value) : std::string();
}
bool HelpFileBuilt() { return !EnvPath("HIDAWAY_HELP_FILE").empty(); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Narrow(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

// The user's programs folder, where a per-user installation goes.
std::string UserProgramsFolder() {
  std::string folder;
  PWSTR path = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_UserProgramFiles, 0, nullptr, &path)) && path)
    folder = Narrow(path);
  CoTaskMemFree(path);
  if (folder.empty()) {
    char local[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local);
    folder = std::string(local) + "\\Programs";
  }
  return folder;
}
std::string InstallDir() { return UserProgramsFolder() + "\\Hidaway"; }
std::string AllUsersInstallDir() {
  char programs[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programs);
  return std::string(programs) + "\\Hidaway";
}
std::string StartMenuShortcut(int folder = CSIDL_PROGRAMS) {
  char programs[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, folder, nullptr, 0, programs);
  return std::string(programs) + "\\Hidaway.lnk";
}
std::string AllUsersStartMenuShortcut() { return StartMenuShortcut(CSIDL_COMMON_PROGRAMS); }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::optional<ULONGLONG> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// The program and, once the build makes it, its help file: what the zip and the installer carry.
std::vector<std::string> ProgramFiles() {
  std::vector<std::string> files{"hidaway.exe"};
  if (HelpFileBuilt()) files.push_back("Hidaway.chm");
  std::sort(files.begin(), files.end());
  return files;
}

// Where a shortcut points, read as the shell reads it.
std::string ShortcutTarget(const std::string& shortcut) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::string target;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      std::wstring wide(shortcut.begin(), shortcut.end());
      char path[MAX_PATH] = {};
      if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
          SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
        target = path;
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return target;
}

// Runs the built x64 installer silently and returns its exit code once it has ended. A user's
// ordinary start is not elevated; Wine, which has no user account control, starts everything
// elevated unless told otherwise.
std::optional<DWORD> RunSetup(Process::Rights rights = Process::Rights::kNotElevated) {
  Process setup = Process::Start(EnvPath("HIDAWAY_SETUP_EXE"), "/S", rights);
  if (!setup || !setup.WaitForExit(kSetupTimeout)) return std::nullopt;
  return setup.ExitCode();
}

// Processes that `parent` started and that still run, each as a handle to wait on.
std::vector<HANDLE> ChildrenOf(DWORD parent) {
  std::vector<HANDLE> children;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ParentProcessID != parent) continue;
    if (HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID)) children.push_back(child);
  }
  CloseHandle(snapshot);
  return children;
}

// Runs the installed uninstaller silently and waits until it has finished. The uninstaller hands
// over to a copy of itself outside the folder (so that it can delete itself) and ends; the work is
// done when that copy has ended.
bool RunUninstaller(const std::string& folder, Process::Rights rights = Process::Rights::kNotElevated) {
  Process uninstaller = Process::Start(folder + "\\uninstall.exe", "/S", rights);
  if (!uninstaller || !uninstaller.WaitForExit(kSetupTimeout)) return false;
  bool finished = true;
  for (HANDLE copy : ChildrenOf(uninstaller.Id())) {
    finished &= WaitForSingleObject(copy, static_cast<DWORD>(kSetupTimeout.count())) == WAIT_OBJECT_0;
    CloseHandle(copy);
  }
  return finished;
}

// No installation left from an earlier scenario or test run.
void RemoveInstallation() {
  for (const std::string& folder : {InstallDir(), AllUsersInstallDir()}) {
    for (const char* file : {"hidaway.exe", "Hidaway.chm", "uninstall.exe"})
      DeleteFileA((folder + "\\" + file).c_str());
    RemoveDirectoryA(folder.c_str());
  }
  DeleteFileA(StartMenuShortcut().c_str());
  DeleteFileA(AllUsersStartMenuShortcut().c_str());
  reg::DeleteKeyTree(HKEY_CURRENT_USER, kUninstallKey);
  reg::DeleteKeyTree(HKEY_LOCAL_MACHINE, kUninstallKey);
  reg::DeleteValue(HKEY_CURRENT_USER, reg::kRunKey, reg::kRunValue);
}

// Quits the program as a user does: Exit in its tray menu, and Yes to the question.
bool ExitAsAUserDoes(Hidaway& app) {
  app.Command(ids::kActivationExit);
  auto question = WaitForMessageBox(app.Id());
  if (!question || question->text != kQuitQuestion) return false;
  return ClickButton(question->window, IDYES) && app.process().WaitForExit();
}

class Release : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    ASSERT_FALSE(EnvPath("HIDAWAY_SETUP_EXE").empty()) << "the test needs the built x64 installer";
    RemoveInstallation();
    ASSERT_FALSE(Exists(InstallDir()));
    ASSERT_FALSE(Exists(AllUsersInstallDir()));
  }
  void TearDown() override {
    RemoveInstallation();
    Scenario::TearDown();
  }
};

TEST_F(Release, SilentSetupInstallsForTheUserAndTheProgramStartsFromItsShortcut) {
  ASSERT_EQ(RunSetup(), 0u);

  const std::string folder = InstallDir();
  std::vector<std::string> installed = ProgramFiles();
  installed.push_back("uninstall.exe");
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(FilesIn(folder), installed);

  // Registered for this user, not for the machine, with what the list of programs shows.
  EXPECT_FALSE(reg::KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_EQ(reg::ReadString(HKEY_CURRENT_USER, kUninstallKey, "DisplayName"), "Hidaway");
  EXPECT_EQ(reg::ReadString(HKEY_CURRENT_USER, kUninstallKey, "DisplayVersion"), kVersion);
  EXPECT_EQ(Lower(reg::ReadString(HKEY_CURRENT_USER, kUninstallKey, "DisplayIcon").value_or("")),
            Lower("\"" + folder + "\\hidaway.exe\",0"));
  EXPECT_EQ(Lower(reg::ReadString(HKEY_CURRENT_USER, kUninstallKey, "UninstallString").value_or("")),
            Lower("\"" + folder + "\\uninstall.exe\""));
  ULONGLONG bytes = 0;
  for (const std::string& file : installed) bytes += FileSize(folder + "\\" + file).value_or(0);
  const DWORD kilobytes = reg::ReadDword(HKEY_CURRENT_USER, kUninstallKey, "EstimatedSize").value_or(0);
  EXPECT_GE(kilobytes + 1, bytes / 1024);
  EXPECT_LE(kilobytes, bytes / 1024 + 1);

  ASSERT_TRUE(Exists(StartMenuShortcut()));
  const std::string target = ShortcutTarget(StartMenuShortcut());
  EXPECT_EQ(Lower(target), Lower(folder + "\\hidaway.exe"));

  StartOptions options;
  options.exe = target;
  options.dismissNeedsTitle = true;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 1));
  EXPECT_TRUE(ExitAsAUserDoes(app));
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 0));
}

TEST_F(Release, SilentUninstallEndsHidawayRemovesFilesShortcutRunValuesAndRegistrationKeepsSettings) {
  ASSERT_EQ(RunSetup(), 0u);
  const std::string folder = InstallDir();
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, "EOF", "0", false));
  // Both places that start a program with Windows, one in the form older versions wrote.
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kRunKey, reg::kRunValue,
                               "\"" + folder + "\\hidaway.exe\"", false));
  ASSERT_TRUE(reg::WriteString(HKEY_LOCAL_MACHINE, reg::kRunKey, reg::kRunValue,
                               folder + "\\hidaway", false));
  // The installed program runs; the uninstaller ends it first, or it could not delete its file.
  StartOptions options;
  options.exe = folder + "\\hidaway.exe";
  options.dismissNeedsTitle = true;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);

  ASSERT_TRUE(RunUninstaller(folder));

  EXPECT_FALSE(app.Running());
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 0));

  EXPECT_FALSE(Exists(folder)) << "left: " << ::testing::PrintToString(FilesIn(folder));
  EXPECT_FALSE(Exists(StartMenuShortcut()));
  EXPECT_FALSE(reg::Read(HKEY_CURRENT_USER, reg::kRunKey, reg::kRunValue).has_value());
  EXPECT_FALSE(reg::Read(HKEY_LOCAL_MACHINE, reg::kRunKey, reg::kRunValue).has_value());
  EXPECT_FALSE(reg::KeyExists(HKEY_CURRENT_USER, kUninstallKey));
  // Asked whether to keep the settings, a silent uninstall keeps them.
  EXPECT_EQ(reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, "EOF"), "0");
}

TEST_F(Release, SetupRunElevatedInstallsForAllUsersAndItsUninstallerRemovesThatInstallation) {
  ASSERT_EQ(RunSetup(Process::Rights::kInherited), 0u);
  const std::string folder = AllUsersInstallDir();
  EXPECT_TRUE(Exists(folder + "\\hidaway.exe"));
  EXPECT_FALSE(Exists(InstallDir()));
  EXPECT_EQ(Lower(ShortcutTarget(AllUsersStartMenuShortcut())), Lower(folder + "\\hidaway.exe"));
  EXPECT_FALSE(Exists(StartMenuShortcut()));
  EXPECT_EQ(reg::ReadString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), kVersion);
  EXPECT_FALSE(reg::KeyExists(HKEY_CURRENT_USER, kUninstallKey));

  ASSERT_TRUE(RunUninstaller(folder, Process::Rights::kInherited));
  EXPECT_FALSE(Exists(folder));
  EXPECT_FALSE(Exists(AllUsersStartMenuShortcut()));
  EXPECT_FALSE(reg::KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

TEST_F(Release, SetupOverARunningHidawayEndsItAndShowsItsHiddenWindowBeforeReplacingIt) {
  ASSERT_EQ(RunSetup(), 0u);
  const std::string exe = InstallDir() + "\\hidaway.exe";
  const std::optional<ULONGLONG> shipped = FileSize(exe);
  ASSERT_TRUE(shipped.has_value());
  // The copy that runs is made longer, so that the installer's copy is told from it. A program
  // file that is running cannot be replaced, so a replaced file shows that Hidaway had ended.
  {
    HANDLE file = CreateFileA(exe.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char tail[64] = {};
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, tail, sizeof tail, &written, nullptr));
    CloseHandle(file);
  }
  ASSERT_EQ(FileSize(exe), *shipped + 64);

  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, "EOF", "1", false));
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, "RT", "300", false));
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, " 0", "editor", false));
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, "0I",
                               std::string("003:") + system + "\\shell32.dll", false));
  StartOptions options;
  options.exe = exe;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);

  Process target = Process::Start(TargetWindowExePath(), std::string("--minimised \"") + kEditor + "\"");
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (window = FindTopLevelWindow(target.Id(), kEditor)) != nullptr; }));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(window) && IsIconic(window); }))
      << "the minimised window was not hidden";
  ASSERT_TRUE(WaitForTrayIconCount(kEditor, 1));

  ASSERT_EQ(RunSetup(), 0u);

  EXPECT_FALSE(app.Running());
  EXPECT_EQ(FileSize(exe), shipped) << "the running copy was not replaced";
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(IsIconic(window)) << "shown again as it was: minimised";
  EXPECT_TRUE(WaitForTrayIconCount(kEditor, 0));
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 0));
}

TEST_F(Release, PortableZipHoldsExactlyTheProgramAndItsHelpAndTheProgramStarts) {
  const std::string unpacked = EnvPath("HIDAWAY_PORTABLE_DIR");
  ASSERT_FALSE(unpacked.empty()) << "the test needs the unpacked x64 zip";
  EXPECT_EQ(FilesIn(unpacked), ProgramFiles());

  StartOptions options;
  options.exe = unpacked + "\\hidaway.exe";
  options.dismissNeedsTitle = true;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 1));
  EXPECT_TRUE(ExitAsAUserDoes(app));
}

}  // namespace
}  // namespace e2e
