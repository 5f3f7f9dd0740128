// The titles list and the title dialog against the real hidaway.exe: the dialog is worked from
// outside as a user works it, and the list, the registry and the watch are read back.
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

constexpr const char* kNewEditClass = "HidawayNewEdit";
constexpr const char* kTargetClass = "HidawayTargetWindow";
// Controls of the title dialog.
constexpr int kTxtTitle = 202, kPreview = 204, kTxtIcon = 206, kCmdBrowse = 207, kCmdOk = 208,
              kCmdCancel = IDCANCEL;
constexpr const char* kMustEnterTitle = "You must enter a Title for Hidaway to work";
constexpr const char* kRemoveQuestion = "Are you sure Remove this Item ?";

// Stored as the program stores its own texts: no terminator.
bool Put(const std::string& name, const std::string& text) {
  return reg::WriteRaw(HKEY_CURRENT_USER, reg::kSettingsKey, name, REG_SZ, text);
}

// Settings of an earlier run, with a short response time so that ticks come quickly.
void Prepare(const std::vector<std::pair<std::string, std::string>>& titles) {
  ASSERT_TRUE(Put("AutoLoadAsked", "1"));
  ASSERT_TRUE(Put("RT", "300"));
  ASSERT_TRUE(Put("EOF", std::to_string(titles.size())));
  for (std::size_t k = 0; k < titles.size(); ++k) {
    ASSERT_TRUE(Put(" " + std::to_string(k), titles[k].first));
    ASSERT_TRUE(Put(std::to_string(k) + "I", titles[k].second));
  }
}

std::optional<std::string> Stored(const std::string& name) {
  return reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, name);
}

std::string SystemFile(const char* name) {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + name;
}

std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // Wide: across processes Wine hands the ANSI form back in UTF-16 all the same.
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
    if (length < 0) break;
    std::vector<wchar_t> wide(static_cast<std::size_t>(length) * 2 + 256, L'\0');
    const LRESULT got = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
    std::string text(static_cast<std::size_t>(got > 0 ? got : 0) * 4, '\0');
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(got > 0 ? got : 0),
                                          text.data(), static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0));
    items.push_back(text);
  }
  return items;
}

int Selected(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

// The control of that thread that has the keyboard focus.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// The title dialog, once it is shown with this caption.
HWND WaitForTitleDialog(const Hidaway& app, const std::string& caption) {
  HWND dialog = nullptr;
  WaitUntil([&] {
    dialog = FindTopLevelWindow(app.Id(), caption, kNewEditClass);
    return dialog != nullptr && IsWindowVisible(dialog);
  });
  return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

bool Closed(HWND dialog) {
  return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

// Types into a box as far as the program can tell: the box's text changes and it reports it.
void Type(HWND dialog, int box, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Selects a list entry as a click does: the list reports the new selection to its window.
void Select(const Hidaway& app, int index) {
  HWND list = app.Control(ids::kApplicationsList);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(app.MainWindow(), WM_COMMAND, MAKEWPARAM(ids::kApplicationsList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  WaitForIdle(app.MainWindow());
}

// Opens the main window's settings as Configure does, for a program that has titles.
void Configure(const Hidaway& app) {
  app.Command(ids::kConfigure);
  WaitUntil([&] { return IsWindowVisible(app.MainWindow()) != FALSE; });
  WaitForIdle(app.MainWindow());
}

bool Enabled(const Hidaway& app, int id) { return IsWindowEnabled(app.Control(id)) != FALSE; }

class Titles : public Scenario {};

TEST_F(Titles, ANewTitleFromAnEmptyStartIsListedWatchedAndStored) {
  StartOptions options;
  options.dismissNeedsTitle = true;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(ClickControl(app.Control(ids::kNew)));
  HWND dialog = WaitForTitleDialog(app, "New");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(app.MainWindow())) << "the dialog is modal";
  EXPECT_TRUE(IsCentredOnScreen(dialog));
  EXPECT_EQ(FocusOf(dialog), GetDlgItem(dialog, kTxtTitle));
  Type(dialog, kTxtTitle, "E2E Editor");
  SaveScreenshot("title_dialog_new");
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kCmdOk)));
  ASSERT_TRUE(Closed(dialog));

  HWND list = app.Control(ids::kApplicationsList);
  EXPECT_TRUE(WaitUntil([&] { return ListItems(list) == std::vector<std::string>{"E2E Editor"}; }));
  EXPECT_EQ(Selected(list), 0);
  EXPECT_TRUE(IsWindowEnabled(list));
  EXPECT_TRUE(Enabled(app, ids::kEdit));
  EXPECT_TRUE(Enabled(app, ids::kRemove));
  EXPECT_FALSE(Enabled(app, ids::kUp));
  EXPECT_FALSE(Enabled(app, ids::kDown));
  SaveScreenshot("main_window_one_title");

  // The watch takes it from its next tick.
  Process target = Process::Start(TargetWindowExePath(), "--minimised \"Untitled - E2E Editor\"");
  HWND editor = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    for (HWND w : TopLevelWindows(target.Id()))
      if (ClassNameOf(w) == kTargetClass) editor = w;
    return editor != nullptr;
  }));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(editor) && IsIconic(editor); }));

  // Save stores it: the title and an empty icon specification.
  app.Command(ids::kSave);
  EXPECT_TRUE(WaitUntil([&] { return Stored("EOF") == std::optional<std::string>("1"); }));
  EXPECT_EQ(Stored(" 0"), std::optional<std::string>("E2E Editor"));
  EXPECT_EQ(Stored("0I"), std::optional<std::string>(""));
  target.Terminate();
}

TEST_F(Titles, OkWithAnEmptyTitleIsRefusedAndTheDialogStaysWithTheFocusInTheTitleBox) {
  StartOptions options;
  options.dismissNeedsTitle = true;
  Hidaway app = StartHidaway(options);
  ASSERT_NE(app.MainWindow(), nullptr);
  ASSERT_TRUE(ClickControl(app.Control(ids::kNew)));
  HWND dialog = WaitForTitleDialog(app, "New");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kCmdOk)));
  const auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kMustEnterTitle);
  EXPECT_TRUE(HasButton(box->window, IDOK));
  EXPECT_EQ(GetWindow(box->window, GW_OWNER), dialog) << "the message belongs to the dialog";
  SaveScreenshot("title_dialog_empty_title");
  ASSERT_TRUE(ClickButton(box->window, IDOK));
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(dialog) == GetDlgItem(dialog, kTxtTitle); }));
  EXPECT_TRUE(IsWindowVisible(dialog));

  // Cancel leaves the list as it was.
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kCmdCancel)));
  ASSERT_TRUE(Closed(dialog));
  EXPECT_TRUE(ListItems(app.Control(ids::kApplicationsList)).empty());
  EXPECT_FALSE(IsWindowEnabled(app.Control(ids::kApplicationsList)));
}

}  // namespace
}  // namespace e2e
