// The program's dialogs against the real hidaway.exe, taken in an order a user may well take them:
// tray commands while a dialog or a question is open, a dialog over another one, and what each
// leaves enabled when it closes.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

// Controls of the title dialog, the icon browser and Options.
constexpr int kTxtTitle = 202, kTxtIcon = 206, kCmdBrowse = 207, kTitleOk = 208;
constexpr const char* kFinderClass = "HidawayIconFinder";
constexpr const char* kFinderCaption = "Applications Icon";
constexpr int kFinderCancel = IDCANCEL, kFinderFilename = 311, kFinderSelect = 309, kFinderFrame = 306;
constexpr const char* kOptionsClass = "HidawayOptions";
constexpr int kChkAuto = 101, kOptionsCancel = IDCANCEL;
constexpr const char* kRemoveQuestion = "Are you sure Remove this Item ?";

bool Put(const std::string& name, const std::string& text) {
  return reg::WriteRaw(HKEY_CURRENT_USER, reg::kSettingsKey, name, REG_SZ, text);
}
std::optional<std::string> Stored(const std::string& name) {
  return reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, name);
}

// An earlier run's settings: these titles, each with an icon of shell32.dll.
void Prepare(const std::vector<std::string>& titles) {
  ASSERT_TRUE(Put("AutoLoadAsked", "1"));
  ASSERT_TRUE(Put("RT", "3000"));
  ASSERT_TRUE(Put("EOF", std::to_string(titles.size())));
  for (std::size_t k = 0; k < titles.size(); ++k) {
    ASSERT_TRUE(Put(" " + std::to_string(k), titles[k]));
    ASSERT_TRUE(Put(std::to_string(k) + "I", Shell32Icon(static_cast<int>(k))));
  }
}

void Configure(const Hidaway& app) {
  app.Command(ids::kConfigure);
  WaitUntil([&] { return IsWindowVisible(app.MainWindow()) != FALSE; });
  WaitForIdle(app.MainWindow());
}

void Select(const Hidaway& app, int index) {
  HWND list = app.Control(ids::kApplicationsList);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(app.MainWindow(), WM_COMMAND, MAKEWPARAM(ids::kApplicationsList, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  WaitForIdle(app.MainWindow());
}

bool Closed(HWND dialog) {
  return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

HWND WaitForBrowser(const Hidaway& app) {
  HWND browser = nullptr;
  WaitUntil([&] {
    browser = FindTopLevelWindow(app.Id(), kFinderCaption, kFinderClass);
    return browser != nullptr && IsWindowVisible(browser);
  });
  return browser != nullptr && IsWindowVisible(browser) ? browser : nullptr;
}

HWND WaitForOptions(const Hidaway& app) {
  HWND dialog = nullptr;
  WaitUntil([&] {
    dialog = FindTopLevelWindow(app.Id(), "Options", kOptionsClass);
    return dialog != nullptr && IsWindowVisible(dialog);
  });
  if (dialog) WaitForIdle(dialog);
  return dialog;
}

// A tray command, chosen while something of the program's is open, brings `front` to the front and
// opens nothing else: no About box, no question, no second dialog.
void ExpectBroughtToFront(const Hidaway& app, const OtherProgramWindow& elsewhere, HWND front,
                          const std::vector<std::pair<const char*, int>>& commands) {
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(elsewhere.Activate());
    ASSERT_TRUE(WaitForIdle(app.MainWindow()));
    app.Command(command);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == front; }))
        << "the foreground window is " << WindowText(GetForegroundWindow());
    ASSERT_TRUE(WaitForIdle(app.MainWindow()));
    EXPECT_EQ(FindTopLevelWindow(app.Id(), kAboutCaption, "HidawayAbout"), nullptr);
    const auto box = FindMessageBox(app.Id());
    EXPECT_TRUE(!box || box->window == front) << box->text;
    EXPECT_FALSE(IsWindowEnabled(app.MainWindow()));
    EXPECT_TRUE(app.Running());
  }
}

// The program's visible windows, for a failure to say what the user would see.
std::string Windows(const Hidaway& app) {
  std::string out;
  for (HWND w : TopLevelWindows(app.Id(), true))
    out += "[" + ClassNameOf(w) + " \"" + WindowText(w) + "\"" + (IsWindowEnabled(w) ? "" : " disabled") +
           (ClassNameOf(w) == "#32770" ? ": " + MessageBoxText(w) : "") + "] ";
  return out;
}

class Dialogs : public Scenario {};

TEST_F(Dialogs, TrayCommandsWhileTheTitleDialogIsOpenBringItToTheFrontAndItsOkChangesOnlyItsEntry) {
  Prepare({"E2E One", "E2E Two", "E2E Three"});
  Hidaway app = StartHidaway();
  ASSERT_NE(app.MainWindow(), nullptr);
  OtherProgramWindow elsewhere("E2E Elsewhere");
  Configure(app);
  Select(app, 1);
  ASSERT_TRUE(ClickControl(app.Control(ids::kEdit)));
  HWND dialog = WaitForTitleDialog(app, "Edit");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(app.MainWindow()));

  ExpectBroughtToFront(app, elsewhere, dialog,
                       {{"Configure", ids::kConfigure},
                        {"About", ids::kActivationAbout},
                        {"Help > About", ids::kAbout},
                        {"Options", ids::kOptions},
                        {"Exit", ids::kActivationExit}});
  // The main window takes no click under the dialog; a click that reaches its Remove button all the
  // same (posted to it) asks nothing while Edit runs.
  ClickControl(app.Control(ids::kRemove));
  EXPECT_FALSE(WaitForMessageBox(app.Id(), Millis(1000)).has_value());

  SendMessageA(GetDlgItem(dialog, kTxtTitle), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("E2E Two edited"));
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kTitleOk)));
  ASSERT_TRUE(Closed(dialog));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
  const std::vector<std::string> expected{"E2E One", "E2E Two edited", "E2E Three"};
  EXPECT_TRUE(WaitUntil([&] { return ListItems(app.Control(ids::kApplicationsList)) == expected; }));
  app.Command(ids::kSave);
  EXPECT_TRUE(WaitUntil([&] { return Stored(" 1") == std::optional<std::string>("E2E Two edited"); }));
  EXPECT_EQ(Stored(" 0"), std::optional<std::string>("E2E One"));
  EXPECT_EQ(Stored(" 2"), std::optional<std::string>("E2E Three"));
  EXPECT_EQ(Stored("1I"), Shell32Icon(1));
}

TEST_F(Dialogs, TrayCommandsWhileOptionsOrAQuestionIsOpenBringThatToTheFront) {
  Prepare({"E2E One", "E2E Two"});
  Hidaway app = StartHidaway();
  ASSERT_NE(app.MainWindow(), nullptr);
  OtherProgramWindow elsewhere("E2E Elsewhere");
  Configure(app);

  app.Command(ids::kOptions);
  HWND options = WaitForOptions(app);
  ASSERT_NE(options, nullptr);
  ClickControl(FindControl(options, kChkAuto));
  ExpectBroughtToFront(app, elsewhere, options,
                       {{"About", ids::kActivationAbout}, {"Configure", ids::kConfigure}, {"Exit", ids::kActivationExit}});
  ASSERT_TRUE(ClickControl(FindControl(options, kOptionsCancel)));
  ASSERT_TRUE(Closed(options));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
  EXPECT_FALSE(reg::ReadString(HKEY_CURRENT_USER, reg::kRunKey, reg::kRunValue).has_value())
      << "Cancel keeps the settings as they were";

  // Remove's question counts as open too.
  Select(app, 0);
  ASSERT_TRUE(ClickControl(app.Control(ids::kRemove)));
  auto question = WaitForMessageBox(app.Id());
  ASSERT_TRUE(question.has_value());
  EXPECT_EQ(question->text, kRemoveQuestion);
  ExpectBroughtToFront(app, elsewhere, question->window,
                       {{"About", ids::kActivationAbout}, {"Exit", ids::kActivationExit}});
  ASSERT_TRUE(ClickButton(question->window, IDNO));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
  EXPECT_EQ(ListItems(app.Control(ids::kApplicationsList)), (std::vector<std::string>{"E2E One", "E2E Two"}));

  // With nothing open, About opens its box again.
  app.Command(ids::kActivationAbout);
  HWND about = WaitForAboutBox(app.Id());
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(IsWindowEnabled(app.MainWindow()));
  ASSERT_TRUE(ClickButton(about, IDOK));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
}

TEST_F(Dialogs, TheBrowserOverTheTitleDialogGivesBackOnlyWhatItTookAndTwoClicksOnBrowseOpenItOnce) {
  Prepare({"E2E One"});
  Hidaway app = StartHidaway();
  ASSERT_NE(app.MainWindow(), nullptr);
  Configure(app);
  ASSERT_TRUE(ClickControl(app.Control(ids::kNew)));
  HWND dialog = WaitForTitleDialog(app, "New");
  ASSERT_NE(dialog, nullptr);
  SendMessageA(GetDlgItem(dialog, kTxtTitle), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("E2E Browsed"));

  // Cancelled: the title dialog is enabled again, the main window stays disabled under it.
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kCmdBrowse)));
  HWND browser = WaitForBrowser(app);
  ASSERT_NE(browser, nullptr);
  EXPECT_FALSE(IsWindowEnabled(dialog));
  ASSERT_TRUE(ClickControl(GetDlgItem(browser, kFinderCancel)));
  ASSERT_TRUE(Closed(browser));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(dialog) != FALSE; }));
  EXPECT_FALSE(IsWindowEnabled(app.MainWindow()));

  // Two clicks in a row: one browser, and Select ends it for good.
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kCmdBrowse)));
  ClickControl(GetDlgItem(dialog, kCmdBrowse));
  browser = WaitForBrowser(app);
  ASSERT_NE(browser, nullptr);
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, MAX_PATH);
  const std::string shell32 = std::string(system) + "\\shell32.dll";
  SendMessageA(GetDlgItem(browser, kFinderFilename), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shell32.c_str()));
  PostMessageA(GetDlgItem(browser, kFinderFilename), WM_KEYDOWN, VK_RETURN, 0x1C0001);
  ASSERT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(browser, kFinderFrame)).rfind("&Icon: 1:", 0) == 0; }))
      << WindowText(GetDlgItem(browser, kFinderFrame));
  // The browser has gone to the file's folder.
  ASSERT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(browser, kFinderFilename)) == "shell32.dll"; }));
  ASSERT_TRUE(ClickControl(GetDlgItem(browser, kFinderSelect)));
  ASSERT_TRUE(Closed(browser)) << Windows(app);
  EXPECT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(dialog, kTxtIcon)) == shell32; }));
  // Nothing opens it again: the title dialog gets its turn back and keeps the icon.
  EXPECT_FALSE(WaitUntil([&] { return IsWindowVisible(browser) != FALSE; }, Millis(1500)))
      << "the browser opened a second time";
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kTxtIcon)), shell32);
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kTitleOk)));
  ASSERT_TRUE(Closed(dialog));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(app.MainWindow()) != FALSE; }));
  app.Command(ids::kSave);
  EXPECT_TRUE(WaitUntil([&] { return Stored("1I") == std::optional<std::string>("000:" + shell32); }))
      << Stored("1I").value_or("(none)");
}

}  // namespace
}  // namespace e2e
