// The icon browser against the real hidaway.exe: opened from the title dialog's Browse and worked
// from outside as a user works it; what it hands back is read from the title dialog, the titles
// list and the registry.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

constexpr int kTxtTitle = 202, kTitlePreview = 204, kTxtIcon = 206, kCmdBrowse = 207, kTitleOk = 208;
constexpr const char* kFinderClass = "HidawayIconFinder";
constexpr const char* kFinderCaption = "Applications Icon";
// Controls of the icon browser.
constexpr int kDrive1 = 302, kParent = 303, kDir1 = 304, kFile1 = 305, kFrame = 306, kPicture = 307,
              kScroll = 308, kSelect = 309, kFilename = 311;

std::string SystemFolder() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

std::string LastStep(const std::string& folder) { return folder.substr(folder.find_last_of('\\') + 1); }

int IconCount(const std::string& file) {
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(
      ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), static_cast<UINT>(-1))));
}

std::string SystemMessage(DWORD error) {
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                 sizeof text, nullptr);
  std::string s = text;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

std::string ItemText(HWND list, LRESULT index, bool combo = false) {
  wchar_t wide[1024] = {};
  const LRESULT got = SendMessageW(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(wide));
  char text[2048] = {};
  WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(got > 0 ? got : 0), text, sizeof text, nullptr, nullptr);
  return text;
}

// The browser as a user sees it: its controls and what they show.
struct Browser {
  HWND window = nullptr;
  HWND Control(int id) const { return GetDlgItem(window, id); }
  std::string Name() const { return WindowText(Control(kFilename)); }
  std::string Caption() const { return WindowText(Control(kFrame)); }
  std::string Folder() const {
    const LRESULT at = SendMessageA(Control(kDir1), LB_GETCURSEL, 0, 0);
    return at < 0 ? "" : ItemText(Control(kDir1), at);
  }
  std::string Drive() const {
    const LRESULT at = SendMessageA(Control(kDrive1), CB_GETCURSEL, 0, 0);
    return at < 0 ? "" : ItemText(Control(kDrive1), at, true);
  }
  int Files() const { return static_cast<int>(SendMessageA(Control(kFile1), LB_GETCOUNT, 0, 0)); }
  bool Visible() const { return IsWindow(window) && IsWindowVisible(window); }
  // Types into the name box as far as the program can tell.
  void Type(const std::string& text) const {
    SendMessageA(Control(kFilename), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  void Enter(int id = kFilename) const { PostMessageA(Control(id), WM_KEYDOWN, VK_RETURN, 0x1C0001); }
  // A click on the scroll bar's right arrow.
  void StepRight() const {
    PostMessageA(window, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(Control(kScroll)));
  }
  bool CaptionIs(const std::string& caption) const {
    return WaitUntil([&] { return Caption() == caption; });
  }
};

void AltAnd(WORD vk) { Key(VK_MENU, false), Key(vk, false), Key(vk, true), Key(VK_MENU, true); }

Browser WaitForBrowser(const Hidaway& app) {
  Browser b;
  WaitUntil([&] {
    b.window = FindTopLevelWindow(app.Id(), kFinderCaption, kFinderClass);
    return b.window != nullptr && IsWindowVisible(b.window);
  });
  return b;
}

// Whether a picture box shows that icon on the screen.
bool Shows(HWND box, const std::string& file, int index) {
  RECT rect{};
  GetWindowRect(box, &rect);
  const auto expected = IconAsDrawn(file, index, rect.right - rect.left, rect.bottom - rect.top);
  if (expected.empty()) return false;
  return WaitUntil([&] {
    const std::vector<COLORREF> shown = ScreenPixels(rect);
    if (shown.size() != expected.size()) return false;
    std::size_t same = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) same += shown[i] == expected[i];
    return same * 100 >= shown.size() * 98;
  });
}

// The program with the title dialog open for a new title, and the browser opened from it.
class IconBrowser : public Scenario {
 protected:
  void Open() {
    StartOptions options;
    options.dismissNeedsTitle = true;
    app = StartHidaway(options);
    ASSERT_NE(app.MainWindow(), nullptr);
    ASSERT_TRUE(ClickControl(app.Control(ids::kNew)));
    titleDialog = WaitForTitleDialog(app, "New");
    ASSERT_NE(titleDialog, nullptr);
    SendMessageA(GetDlgItem(titleDialog, kTxtTitle), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("E2E Browsed"));
    Browse();
  }
  void Browse() {
    ASSERT_TRUE(ClickControl(GetDlgItem(titleDialog, kCmdBrowse)));
    browser = WaitForBrowser(app);
    ASSERT_TRUE(browser.Visible());
  }
  // Dismisses the message the browser shows with OK, and returns its text.
  std::string Message() {
    const auto box = WaitForMessageBox(app.Id());
    if (!box) return "(no message)";
    EXPECT_TRUE(ClickButton(box->window, IDOK));
    return box->text;
  }

  Hidaway app;
  HWND titleDialog = nullptr;
  Browser browser;
};

TEST_F(IconBrowser, ATypedLibraryIsCountedSteppedThroughSelectedShownAndStored) {
  Open();
  // A title without an icon: the Windows directory, with moricons.dll in the name box.
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_FALSE(IsWindowEnabled(titleDialog)) << "the browser is modal";
  EXPECT_TRUE(IsCentredOnScreen(browser.window));
  EXPECT_STRCASEEQ(browser.Folder().c_str(), LastStep(windows).c_str());
  EXPECT_EQ(browser.Name(), "moricons.dll");
  EXPECT_EQ(browser.Drive(), "c:");
  EXPECT_GT(browser.Files(), 0);

  // The full path of the system folder's shell32.dll, and Enter.
  const std::string shell32 = SystemFolder() + "\\shell32.dll";
  const int count = IconCount(shell32);
  ASSERT_GT(count, 3);
  browser.Type(shell32);
  browser.Enter();
  ASSERT_TRUE(browser.CaptionIs("&Icon: 1:" + std::to_string(count))) << browser.Caption();
  EXPECT_EQ(browser.Name(), "shell32.dll");
  EXPECT_STRCASEEQ(browser.Folder().c_str(), LastStep(SystemFolder()).c_str());
  EXPECT_TRUE(Shows(browser.Control(kPicture), shell32, 0));
  Screenshot("icon_browser_shell32");

  // Two steps right: the caption and the preview follow.
  browser.StepRight();
  browser.StepRight();
  ASSERT_TRUE(browser.CaptionIs("&Icon: 3:" + std::to_string(count))) << browser.Caption();
  EXPECT_TRUE(Shows(browser.Control(kPicture), shell32, 2));

  // Select hands back the specification with that index; the title dialog shows its icon.
  ASSERT_TRUE(ClickControl(browser.Control(kSelect)));
  ASSERT_TRUE(WaitUntil([&] { return !browser.Visible(); }));
  EXPECT_TRUE(IsWindow(browser.window)) << "hidden, kept for the next use";
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(titleDialog, kTxtIcon)) == shell32; }));
  EXPECT_TRUE(Shows(GetDlgItem(titleDialog, kTitlePreview), shell32, 2));

  // Ok in the title dialog and Save store it.
  ASSERT_TRUE(ClickControl(GetDlgItem(titleDialog, kTitleOk)));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(titleDialog); }));
  app.Command(ids::kSave);
  EXPECT_TRUE(WaitUntil([&] {
    return reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, "0I") == "002:" + shell32;
  })) << reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, "0I").value_or("(none)");
}

TEST_F(IconBrowser, TypedFoldersNamesThatAreNoFilesAndPlacesThatAreGone) {
  Open();
  // A folder with its "\": the lists go there, the name box empties, no icons.
  browser.Type(SystemFolder() + "\\");
  browser.Enter();
  ASSERT_TRUE(browser.CaptionIs("&Icon: 0:0")) << browser.Caption();
  EXPECT_EQ(browser.Name(), "");
  EXPECT_STRCASEEQ(browser.Folder().c_str(), LastStep(SystemFolder()).c_str());

  // A name that exists nowhere, and Select: the message, and the browser stays.
  browser.Type("nowhere-e2e.exe");
  ASSERT_TRUE(ClickControl(browser.Control(kSelect)));
  EXPECT_EQ(Message(), "File does not exist");
  EXPECT_TRUE(browser.Visible());

  // A folder and a drive that do not exist: the platform's reason, and the lists stay.
  browser.Type("C:\\no-such-folder-e2e\\x.exe");
  browser.Enter();
  EXPECT_EQ(Message(), SystemMessage(ERROR_PATH_NOT_FOUND));
  std::string missing;
  for (char d = 'Y'; d >= 'D' && missing.empty(); --d)
    if (!(GetLogicalDrives() & (1u << (d - 'A')))) missing = std::string(1, d) + ":\\x\\y.exe";
  browser.Type(missing);
  browser.Enter();
  EXPECT_FALSE(Message().empty());
  EXPECT_TRUE(browser.Visible());
  EXPECT_STRCASEEQ(browser.Folder().c_str(), LastStep(SystemFolder()).c_str());
  EXPECT_EQ(browser.Drive(), "c:");

  // And it still works.
  browser.Type("shell32.dll");
  browser.Enter();
  EXPECT_TRUE(browser.CaptionIs("&Icon: 1:" + std::to_string(IconCount(SystemFolder() + "\\shell32.dll"))))
      << browser.Caption();

  // "..." at a drive's root only clears the name box.
  browser.Type("C:\\");
  browser.Enter();
  // The lists pass through the drive's current folder on their way (messages run meanwhile); the
  // change is over when the caption says the root holds no icons.
  ASSERT_TRUE(browser.CaptionIs("&Icon: 0:0")) << browser.Caption();
  ASSERT_TRUE(WaitUntil([&] { return browser.Folder() == "C:\\"; })) << browser.Folder();
  browser.Type("abc");
  ASSERT_TRUE(ClickControl(browser.Control(kParent)));
  EXPECT_TRUE(WaitUntil([&] { return browser.Name().empty(); }));
  EXPECT_EQ(browser.Folder(), "C:\\");
  Screenshot("icon_browser_root");
}

TEST_F(IconBrowser, TheCloseBoxActsAsCancelAndTheNextBrowseStartsFromTheTitleDialog) {
  Open();
  // Alt with I, L and N moves the focus to the scroll bar, the drive list and the name box.
  EXPECT_TRUE(WaitUntil([&] {
    SetForegroundWindow(browser.window);
    return GetForegroundWindow() == browser.window;
  }));
  for (const auto& [key, id] : {std::pair{'I', kScroll}, {'L', kDrive1}, {'N', kFilename}}) {
    AltAnd(static_cast<WORD>(key));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(browser.window) == browser.Control(id); })) << key;
  }

  browser.Type(SystemFolder() + "\\shell32.dll");
  browser.Enter();
  ASSERT_TRUE(WaitUntil([&] { return browser.Name() == "shell32.dll"; }));
  PostMessageA(browser.window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !browser.Visible(); }));
  EXPECT_TRUE(IsWindow(browser.window)) << "hidden, not destroyed";
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(titleDialog) != FALSE; }));
  EXPECT_EQ(WindowText(GetDlgItem(titleDialog, kTxtIcon)), "") << "the title dialog saw Cancel";

  Browse();
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  EXPECT_TRUE(WaitUntil([&] { return browser.Name() == "moricons.dll"; })) << browser.Name();
  EXPECT_STRCASEEQ(browser.Folder().c_str(), LastStep(windows).c_str());

  // The title dialog's own close box destroys it; the browser it opened is kept all the same.
  ASSERT_TRUE(ClickControl(browser.Control(IDCANCEL)));
  ASSERT_TRUE(WaitUntil([&] { return !browser.Visible(); }));
  const HWND kept = browser.window;
  PostMessageA(titleDialog, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(titleDialog); }));
  EXPECT_TRUE(IsWindow(kept));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
  ASSERT_TRUE(ClickControl(app.Control(ids::kNew)));
  titleDialog = WaitForTitleDialog(app, "New");
  ASSERT_NE(titleDialog, nullptr);
  Browse();
  EXPECT_EQ(browser.window, kept);
}

TEST_F(IconBrowser, ADoubleClickOnThePreviewSavesItAsAnIconFile) {
  Open();
  const std::string shell32 = SystemFolder() + "\\shell32.dll";
  browser.Type(shell32);
  browser.Enter();
  ASSERT_TRUE(browser.CaptionIs("&Icon: 1:" + std::to_string(IconCount(shell32))));
  browser.StepRight();
  ASSERT_TRUE(browser.CaptionIs("&Icon: 2:" + std::to_string(IconCount(shell32))));

  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string saved = std::string(temp) + "hidaway-e2e-Icon.ico";
  DeleteFileA(saved.c_str());
  const auto saveAs = [&] {
    PostMessageA(browser.Control(kPicture), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    const auto dialog = WaitForMessageBox(app.Id(), kTimeout, "Save As");
    if (!dialog) return false;
    // The file name box: an edit of its own, or the edit inside the name combo box.
    HWND name = GetDlgItem(dialog->window, 0x480);
    for (HWND box = GetDlgItem(dialog->window, 0x47C); name == nullptr && box != nullptr;) {
      name = FindWindowExA(box, nullptr, "Edit", nullptr);
      box = FindWindowExA(box, nullptr, "ComboBox", nullptr);
    }
    if (name == nullptr) return false;
    EXPECT_EQ(WindowText(name), "Icon.ico") << "the proposed name";
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageA(dialog->window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog->window, IDOK)));
    return true;
  };
  ASSERT_TRUE(saveAs());
  ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesA(saved.c_str()) != INVALID_FILE_ATTRIBUTES; }));
  ASSERT_TRUE(WaitForNoMessageBox(app.Id(), kTimeout, "Save As"));
  EXPECT_GE(IconCount(saved), 1);
  HICON back = ExtractIconA(GetModuleHandleA(nullptr), saved.c_str(), 0);
  EXPECT_GT(reinterpret_cast<std::uintptr_t>(back), 1u);
  if (reinterpret_cast<std::uintptr_t>(back) > 1) DestroyIcon(back);

  // Saving over it again asks first; No keeps the file as it is.
  HANDLE old = CreateFileA(saved.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
  ASSERT_NE(old, INVALID_HANDLE_VALUE);
  CloseHandle(old);
  ASSERT_TRUE(saveAs());
  HWND question = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : TopLevelWindows(app.Id(), true))
      if (ClassNameOf(w) == "#32770" && HasButton(w, IDNO)) question = w;
    return question != nullptr;
  })) << "no question before the file is replaced";
  EXPECT_TRUE(ClickButton(question, IDNO));
  // The dialog stays for another name; the user cancels it.
  for (HWND w : TopLevelWindows(app.Id(), true))
    if (ClassNameOf(w) == "#32770" && WindowText(w) == "Save As")
      PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForNoMessageBox(app.Id(), kTimeout, "Save As"));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(saved.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 0u) << "replaced without the user's yes";
  EXPECT_TRUE(browser.Visible());
  DeleteFileA(saved.c_str());
}

}  // namespace
}  // namespace e2e
