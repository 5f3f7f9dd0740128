// The tray icons' popups against the real hidaway.exe: right-clicks and double-clicks reach the
// program through the shell, the popups are the program's menu windows (class "#32768") driven
// with the keys a user presses, and what an entry did is read from the windows it acted on.
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {


// Registered titles (plain ASCII here) with their icons, and a short response time.
void Register(const std::vector<std::pair<std::string, std::string>>& titles,
              const std::string& responseTime = "300") {
  auto put = [](const std::string& name, const std::string& text) {
    return reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, name, text, false);
  };
  ASSERT_TRUE(put("EOF", std::to_string(titles.size())));
  ASSERT_TRUE(put("RT", responseTime));
  for (std::size_t k = 0; k < titles.size(); ++k) {
    ASSERT_TRUE(put(" " + std::to_string(k), titles[k].first));
    ASSERT_TRUE(put(std::to_string(k) + "I", titles[k].second));
  }
}

HWND TargetWindow(const Process& target) {
  auto windows = TargetWindows(target, 1);
  return windows.size() == 1 ? windows[0] : nullptr;
}

// Shown in its normal size: neither minimised nor maximised.
bool ShownNormal(HWND w) {
  return IsWindow(w) && IsWindowVisible(w) && !IsIconic(w) && !IsZoomed(w);
}
bool ActiveAndRestored(HWND w) { return ShownNormal(w) && GetForegroundWindow() == w; }

// A target program's way of stopping to answer, and of being woken again.
class TargetEvents {
 public:
  explicit TargetEvents(const Process& target)
      : stopped_(Open("Stopped", target.Id())), wake_(Open("Wake", target.Id())) {}
  ~TargetEvents() {
    Wake();
    CloseHandle(stopped_);
    CloseHandle(wake_);
  }
  TargetEvents(const TargetEvents&) = delete;
  TargetEvents& operator=(const TargetEvents&) = delete;

  bool Stopped() const { return WaitForSingleObject(stopped_, 0) == WAIT_OBJECT_0; }
  bool WaitStopped() const { return WaitUntil([&] { return Stopped(); }); }
  // Posts the request to stop answering (for that long, when given) to one of its windows and
  // waits until it has.
  bool Stop(HWND window, DWORD forMilliseconds = 0) {
    ResetEvent(wake_);
    PostMessageA(window, WM_APP + 1, forMilliseconds, 0);
    return WaitStopped();
  }
  void Wake() { SetEvent(wake_); }

 private:
  static HANDLE Open(const char* name, DWORD process) {
    const std::string full = std::string("HidawayTarget.") + name + "." + std::to_string(process);
    return CreateEventA(nullptr, TRUE, FALSE, full.c_str());
  }
  HANDLE stopped_;
  HANDLE wake_;
};

// --- the popups, as the user meets them ---------------------------------------------------------

struct Popup {
  HWND window = nullptr;
  RECT rect{};
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  explicit operator bool() const { return window != nullptr; }
};

HWND MenuWindow(DWORD process) {
  for (HWND w : TopLevelWindows(process, true))
    if (ClassNameOf(w) == "#32768") return w;
  return nullptr;
}

bool WaitForNoMenu(DWORD process) {
  return WaitUntil([&] { return MenuWindow(process) == nullptr; });
}

// Right button released over the icon: the popup it opens, once it is on screen at its size.
Popup RightClick(const Hidaway& app, HWND icon) {
  Popup popup;
  if (icon == nullptr) return popup;
  SendMouseToTrayIcon(icon, WM_RBUTTONDOWN);
  SendMouseToTrayIcon(icon, WM_RBUTTONUP);
  // Keys reach the menu only once its loop runs: the loop is what answers a message sent to
  // the menu window (the program sits in nothing else while the menu is up).
  WaitUntil([&] { return (popup.window = MenuWindow(app.Id())) != nullptr; });
  if (popup.window == nullptr || !WaitForIdle(popup.window) ||
      !GetWindowRect(popup.window, &popup.rect))
    popup.window = nullptr;
  return popup;
}

Popup RightClickOwnIcon(const Hidaway& app) {
  auto icon = FindTrayIcon(kAppTitle);
  return RightClick(app, icon ? icon->window : nullptr);
}

Popup RightClickIconOf(const Hidaway& app, const std::string& title) {
  auto icon = FindTrayIcon(title);
  return RightClick(app, icon ? icon->window : nullptr);
}

void DoubleClickIconOf(const std::string& title) {
  auto icon = FindTrayIcon(title);
  ASSERT_TRUE(icon.has_value()) << title;
  SendMouseToTrayIcon(icon->window, WM_LBUTTONDOWN);
  SendMouseToTrayIcon(icon->window, WM_LBUTTONUP);
  SendMouseToTrayIcon(icon->window, WM_LBUTTONDBLCLK);
  SendMouseToTrayIcon(icon->window, WM_LBUTTONUP);
}

// Keys, as the user presses them while the popup is up.
void Press(const Popup& popup, UINT key, int times = 1) {
  for (int i = 0; i < times; ++i) {
    PostMessageA(popup.window, WM_KEYDOWN, key, 1);
    PostMessageA(popup.window, WM_KEYUP, key, 0xC0000001);
  }
}
void Type(const Popup& popup, char accessKey) { PostMessageA(popup.window, WM_CHAR, accessKey, 1); }
// Closes the popup without choosing anything.
bool Dismiss(const Hidaway& app, const Popup& popup) {
  Press(popup, VK_ESCAPE);
  return WaitForNoMenu(app.Id());
}

Popup OpenOwnMenu(const Hidaway& app) {
  Popup popup = RightClickOwnIcon(app);
  EXPECT_TRUE(popup) << "the Activation popup";
  return popup;
}

Hidaway StartWatching() {
  Hidaway app = StartHidaway();
  EXPECT_NE(app.MainWindow(), nullptr);
  EXPECT_FALSE(app.OpenBox().has_value()) << "titles are registered: no message at start";
  EXPECT_TRUE(WaitForTrayIconCount(kAppTitle, 1));
  return app;
}

// What the notification area and the program hold, for a failure message: the icons by their
// tooltips, the program's receivers with whether the shell has an icon for each, and the icons
// left once the shell has dropped those of windows that are gone.
BOOL CALLBACK CollectReceiver(HWND child, LPARAM list) {
  if (ClassNameOf(child) == "HidawayReceiver") reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}
std::string DescribeTray(const Hidaway& app) {
  std::string out = "icons:";
  for (const TrayIconInfo& icon : TrayIcons()) out += " [" + icon.tooltip + "]";
  std::vector<HWND> receivers;
  EnumChildWindows(app.MainWindow(), CollectReceiver, reinterpret_cast<LPARAM>(&receivers));
  out += "; receivers:";
  for (HWND r : receivers) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = r;
    data.uID = 1;
    out += Shell_NotifyIconA(NIM_MODIFY, &data) ? " with-icon" : " without-icon";
  }
  SweepStaleTrayIcons();
  out += "; after the sweep:";
  for (const TrayIconInfo& icon : TrayIcons()) out += " [" + icon.tooltip + "]";
  return out;
}

class TrayMenus : public Scenario {};

TEST_F(TrayMenus, TheActivationPopupListsTheHiddenWindowsBelowASeparatorAndRestoresTheOneChosen) {
  Register({{"editor", Shell32Icon(3)}});
  Process target = Process::Start(TargetWindowExePath(), "\"A - Editor\" \"B - Editor\"");
  const std::vector<HWND> windows = TargetWindows(target, 2);
  ASSERT_EQ(windows.size(), 2u);
  const HWND a = windows[0], b = windows[1];
  Hidaway app = StartWatching();

  // Nothing hidden: five entries. Up from the top wraps to the last one, Exit.
  Popup none = OpenOwnMenu(app);
  ASSERT_TRUE(none);
  Press(none, VK_DOWN);
  Press(none, VK_UP);
  Press(none, VK_RETURN);
  auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value()) << "Exit is the last entry";
  EXPECT_EQ(box->text, kQuitQuestion);
  ASSERT_TRUE(ClickButton(box->window, IDNO));

  ShowWindow(a, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return HiddenAndMinimised(a); }));
  ShowWindow(b, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return HiddenAndMinimised(b); }));
  ASSERT_TRUE(WaitForTrayIconCount("A - Editor", 1));
  ASSERT_TRUE(WaitForTrayIconCount("B - Editor", 1));

  // Two hidden: the separator and their titles, in the order they were hidden. The last but
  // one entry is a's.
  Popup two = OpenOwnMenu(app);
  ASSERT_TRUE(two);
  Screenshot("activation-two-hidden", two.window);
  EXPECT_GT(two.Height(), none.Height());
  Press(two, VK_END);
  Press(two, VK_UP);
  Press(two, VK_RETURN);
  EXPECT_TRUE(WaitForNoMenu(app.Id()));
  EXPECT_TRUE(WaitUntil([&] { return ActiveAndRestored(a); })) << "visible, not minimised, active";
  EXPECT_TRUE(WaitForTrayIconCount("A - Editor", 0)) << DescribeTray(app);
  EXPECT_TRUE(HiddenAndMinimised(b));

  // One entry less; one entry more than nothing, and a separator.
  Popup one = OpenOwnMenu(app);
  ASSERT_TRUE(one);
  const int entry = two.Height() - one.Height();
  EXPECT_GT(entry, 0);
  EXPECT_GT(one.Height() - none.Height(), entry) << "an entry and the separator";
  Press(one, VK_END);
  Press(one, VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return ActiveAndRestored(b); }));
  EXPECT_TRUE(WaitForTrayIconCount("B - Editor", 0));

  // The last one restored: the separator has gone with it.
  Popup again = OpenOwnMenu(app);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.Height(), none.Height());
  EXPECT_TRUE(Dismiss(app, again));

  // And the table starts afresh: a window hidden now brings back one entry and the separator.
  ShowWindow(b, SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return HiddenAndMinimised(b); }));
  Popup afresh = OpenOwnMenu(app);
  ASSERT_TRUE(afresh);
  EXPECT_EQ(afresh.Height(), one.Height());
  EXPECT_TRUE(Dismiss(app, afresh));
  EXPECT_TRUE(app.Running());
}

TEST_F(TrayMenus, TheOperationsPopupShowsFifteenCharactersOfTheTitleAndRestoresMaximizesOrCloses) {
  Register({{"www", Shell32Icon(2)}});
  // Titles of one wide letter: the popup is as wide as the longest entry, its first.
  const std::vector<int> lengths{6, 7, 15, 16, 40};
  std::string arguments = "--minimised";
  for (int n : lengths) arguments += " " + std::string(static_cast<std::size_t>(n), 'W');
  Process target = Process::Start(TargetWindowExePath(), arguments);
  std::vector<HWND> windows = TargetWindows(target, lengths.size());
  ASSERT_EQ(windows.size(), lengths.size());
  Hidaway app = StartWatching();
  std::vector<std::string> titles;
  for (int n : lengths) {
    titles.push_back(std::string(static_cast<std::size_t>(n), 'W'));
    ASSERT_TRUE(WaitForTrayIconCount(titles.back(), 1)) << n;
  }

  std::vector<int> widths;
  for (const std::string& title : titles) {
    Popup popup = RightClickIconOf(app, title);
    ASSERT_TRUE(popup) << title.size();
    Screenshot("operations-" + std::to_string(title.size()), popup.window);
    widths.push_back(popup.Width());
    EXPECT_TRUE(Dismiss(app, popup));
  }
  EXPECT_LT(widths[0], widths[1]) << "seven characters are shown whole";
  EXPECT_LT(widths[1], widths[2]);
  EXPECT_EQ(widths[2], widths[3]) << "the sixteenth character is cut";
  EXPECT_EQ(widths[2], widths[4]);
  for (HWND w : windows) EXPECT_TRUE(HiddenAndMinimised(w)) << "dismissed: nothing happened";

  // Restore.
  Popup restore = RightClickIconOf(app, titles[1]);
  ASSERT_TRUE(restore);
  Type(restore, 'r');
  EXPECT_TRUE(WaitUntil([&] { return ActiveAndRestored(windows[1]); }));
  EXPECT_TRUE(WaitForTrayIconCount(titles[1], 0));

  // Maximize.
  Popup maximize = RightClickIconOf(app, titles[2]);
  ASSERT_TRUE(maximize);
  Type(maximize, 'm');
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(windows[2]) && IsZoomed(windows[2]); }));
  EXPECT_TRUE(WaitForTrayIconCount(titles[2], 0));

  // Close: the window gets the close request (its program closes it) and its icon goes.
  Popup close = RightClickIconOf(app, titles[3]);
  ASSERT_TRUE(close);
  Type(close, 'c');
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(windows[3]); }));
  EXPECT_TRUE(WaitForTrayIconCount(titles[3], 0));

  // The default entry, by a double-click on the icon.
  DoubleClickIconOf(titles[4]);
  EXPECT_TRUE(WaitUntil([&] { return ActiveAndRestored(windows[4]); }));
  EXPECT_TRUE(WaitForTrayIconCount(titles[4], 0));

  EXPECT_TRUE(HiddenAndMinimised(windows[0]));
  EXPECT_EQ(CountTrayIcons(titles[0]), 1);
  EXPECT_TRUE(app.Running());
}

TEST_F(TrayMenus, CloseOfAWindowThatAsksAndIsCancelledOrWhoseProgramHangsStillReleasesItsSlot) {
  Register({{"editor", Shell32Icon(3)}});
  Process asks = Process::Start(TargetWindowExePath(), "--minimised --confirm-close \"Asks - Editor\"");
  Process hangs = Process::Start(TargetWindowExePath(), "--minimised --hang-on-close \"Hangs - Editor\"");
  const HWND asking = TargetWindow(asks);
  const HWND hanging = TargetWindow(hangs);
  ASSERT_NE(asking, nullptr);
  ASSERT_NE(hanging, nullptr);
  TargetEvents hung(hangs);
  Hidaway app = StartWatching();
  ASSERT_TRUE(WaitForTrayIconCount("Asks - Editor", 1));
  ASSERT_TRUE(WaitForTrayIconCount("Hangs - Editor", 1));

  // The program asks its user, who says No: the window stays on screen, restored.
  Popup popup = RightClickIconOf(app, "Asks - Editor");
  ASSERT_TRUE(popup);
  Type(popup, 'c');
  auto question = WaitForMessageBox(asks.Id(), kTimeout, "Confirm");
  ASSERT_TRUE(question.has_value());
  ASSERT_TRUE(ClickButton(question->window, IDNO));
  EXPECT_TRUE(WaitForTrayIconCount("Asks - Editor", 0));
  EXPECT_TRUE(WaitForIdle(app.MainWindow()));
  EXPECT_TRUE(ShownNormal(asking));

  // The program stops answering when asked to close: Hidaway gives up on it, while it is still
  // stopped, releases its slot and goes on working. While Hidaway waits it still answers
  // messages sent to it, but a posted command runs only once it is back in its own loop.
  popup = RightClickIconOf(app, "Hangs - Editor");
  ASSERT_TRUE(popup);
  Type(popup, 'c');
  ASSERT_TRUE(hung.WaitStopped());
  EXPECT_TRUE(WaitForTrayIconCount("Hangs - Editor", 0));
  app.Command(ids::kAbout);
  HWND about = WaitForAboutBox(app.Id());
  ASSERT_NE(about, nullptr) << "Hidaway came back from the close request";
  EXPECT_TRUE(hung.Stopped()) << "on its own, while the program was still stopped";
  ASSERT_TRUE(ClickButton(about, IDOK));
  Popup menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(Dismiss(app, menu));
  EXPECT_TRUE(hung.Stopped());

  hung.Wake();
  EXPECT_TRUE(hangs.WaitForExit()) << "the close request it got is carried out once it answers";
  EXPECT_TRUE(app.Running());
}

TEST_F(TrayMenus, AProgramThatStoppedAnsweringHoldsUpNeitherTheWatchNorTheMenusNorQuitting) {
  Register({{"editor", Shell32Icon(3)}});
  Process frozen = Process::Start(TargetWindowExePath(), "--minimised \"Frozen - Editor\"");
  const HWND stuck = TargetWindow(frozen);
  ASSERT_NE(stuck, nullptr);
  TargetEvents events(frozen);
  ASSERT_TRUE(events.Stop(stuck));

  Hidaway app = StartWatching();
  // Its hide waits for its program; the icon does not.
  EXPECT_TRUE(WaitForTrayIconCount("Frozen - Editor", 1));
  EXPECT_TRUE(ShownAndMinimised(stuck));

  Process other = Process::Start(TargetWindowExePath(), "--minimised \"Other - Editor\"");
  const HWND fine = TargetWindow(other);
  EXPECT_TRUE(WaitUntil([&] { return HiddenAndMinimised(fine); })) << "other windows are hidden";
  Popup menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(Dismiss(app, menu));
  EXPECT_TRUE(events.Stopped());

  // Answering again, it is hidden at last.
  events.Wake();
  EXPECT_TRUE(WaitUntil([&] { return HiddenAndMinimised(stuck); }));

  // Stopped again, it does not keep Hidaway from quitting; it is shown again once it answers.
  ASSERT_TRUE(events.Stop(stuck));
  menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Type(menu, 'x');
  auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kQuitQuestion);
  ASSERT_TRUE(ClickButton(box->window, IDYES));
  EXPECT_TRUE(app.process().WaitForExit());
  EXPECT_TRUE(WaitUntil([&] { return ShownAndMinimised(fine); }));
  EXPECT_TRUE(events.Stopped());
  events.Wake();
  EXPECT_TRUE(WaitUntil([&] { return ShownAndMinimised(stuck); }));
}

// How often the window has been hidden while it was shown, as the target program counts it.
std::uintptr_t HidesOf(HWND w) { return reinterpret_cast<std::uintptr_t>(GetPropA(w, "HidawayTarget.Hides")); }

TEST_F(TrayMenus, AWindowWhoseProgramIsBusyForAMomentEndsMaximisedOrRestoredWithNoHideInBetween) {
  Register({{"busy", Shell32Icon(4)}});  // ticks every 300 ms
  Process target = Process::Start(TargetWindowExePath(), "--minimised \"Busy - Editor\"");
  const HWND w = TargetWindow(target);
  ASSERT_NE(w, nullptr);
  TargetEvents events(target);
  Hidaway app = StartWatching();
  struct Case {
    char entry;
    const char* name;
    bool (*ended)(HWND);
  };
  // Restore first: a window maximised before it was minimised is restored maximised.
  const Case cases[] = {
      {'r', "Restore", [](HWND h) { return ShownNormal(h); }},
      {'m', "Maximize", [](HWND h) { return IsWindowVisible(h) && IsZoomed(h) && !IsIconic(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WaitUntil([&] { return HiddenAndMinimised(w); }));
    ASSERT_TRUE(WaitForTrayIconCount("Busy - Editor", 1));
    const std::uintptr_t hides = HidesOf(w);
    // Busy for longer than several ticks, from just before the command.
    ASSERT_TRUE(events.Stop(w, 1500));
    Popup popup = RightClickIconOf(app, "Busy - Editor");
    ASSERT_TRUE(popup);
    Type(popup, c.entry);
    ASSERT_TRUE(WaitForNoMenu(app.Id()));
    EXPECT_TRUE(WaitUntil([&] { return !events.Stopped() && c.ended(w); }));
    EXPECT_TRUE(WaitForTrayIconCount("Busy - Editor", 0));
    // Several ticks later it is still as the command left it, and no hide ever reached it.
    EXPECT_FALSE(WaitUntil([&] { return !c.ended(w) || HidesOf(w) != hides; }, Millis(1500)));
    EXPECT_EQ(HidesOf(w), hides);
    ShowWindow(w, SW_MINIMIZE);
  }
  EXPECT_TRUE(app.Running());
}

// --- the hotkey ----------------------------------------------------------------------------------

// The window of another program the user is working in: the keyboard's input goes to it, and
// the hotkey is taken from it on the way (Wine looks for hotkeys only in input that has a window
// to go to).
class WorkingIn {
 public:
  WorkingIn() : program_(Process::Start(TargetWindowExePath(), "\"E2E Working\"")) {
    const auto windows = TargetWindows(program_, 1);
    window_ = windows.empty() ? nullptr : windows[0];
  }
  bool Activate() const {
    SetForegroundWindow(window_);
    return WaitUntil([&] { return GetForegroundWindow() == window_; });
  }

 private:
  Process program_;
  HWND window_ = nullptr;
};

// A combination pressed and released on the keyboard, as the user's fingers do it, in the window
// the user works in.
void Chord(const WorkingIn& working, std::initializer_list<WORD> keys) {
  EXPECT_TRUE(working.Activate());
  for (WORD k : keys) Key(k, false);
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Key(*it, true);
}

// The popup the hotkey opened, once its loop answers.
Popup MenuOpened(const Hidaway& app, Millis timeout = kTimeout) {
  Popup popup;
  WaitUntil([&] { return (popup.window = MenuWindow(app.Id())) != nullptr; }, timeout);
  if (popup.window == nullptr || !WaitForIdle(popup.window) ||
      !GetWindowRect(popup.window, &popup.rect))
    popup.window = nullptr;
  return popup;
}

constexpr const char* kOptionsClass = "HidawayOptions";
constexpr int kHotkeyField = 106, kNoHotkey = 107, kOptionsOk = 104;

// Options, with this combination set in its hotkey field (as the field reports a key the user
// pressed in it), then Ok.
void SetHotkeyInOptions(const Hidaway& app, WORD vk, BYTE fieldFlags) {
  app.Command(ids::kOptions);
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    dialog = FindTopLevelWindow(app.Id(), "Options", kOptionsClass);
    return dialog && IsWindowVisible(dialog);
  }));
  HWND field = GetDlgItem(dialog, kHotkeyField);
  ASSERT_NE(field, nullptr);
  if (vk == 0) {
    ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kNoHotkey)));
  } else {
    SendMessageA(field, HKM_SETHOTKEY, MAKEWORD(vk, fieldFlags), 0);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kHotkeyField, EN_CHANGE), reinterpret_cast<LPARAM>(field));
  }
  ASSERT_TRUE(WaitForIdle(dialog));
  ASSERT_TRUE(ClickControl(GetDlgItem(dialog, kOptionsOk)));
}

std::optional<std::string> StoredHotkey() {
  return reg::ReadString(HKEY_CURRENT_USER, reg::kSettingsKey, "Hotkey");
}

TEST_F(TrayMenus, TheHotkeyOpensTheActivationPopupWithTheHiddenWindowsListed) {
  Register({{"editor", Shell32Icon(3)}});
  ASSERT_TRUE(reg::WriteString(HKEY_CURRENT_USER, reg::kSettingsKey, "Hotkey", "Ctrl+Alt+H", false));
  Process target = Process::Start(TargetWindowExePath(), "--minimised \"A - Editor\" \"B - Editor\"");
  const std::vector<HWND> windows = TargetWindows(target, 2);
  ASSERT_EQ(windows.size(), 2u);
  Hidaway app = StartWatching();
  for (HWND w : windows) ASSERT_TRUE(WaitUntil([&] { return HiddenAndMinimised(w); }));
  ASSERT_TRUE(WaitForTrayIconCount("B - Editor", 1));
  // Held by the program: nobody else may have it.
  const BOOL free = RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_ALT, 'H');
  if (free) UnregisterHotKey(nullptr, 9);
  EXPECT_FALSE(free) << "the program did not register its hotkey";
  // The popup as the own icon opens it, for its size: five entries, a separator and two windows.
  Popup byMouse = OpenOwnMenu(app);
  ASSERT_TRUE(byMouse);
  ASSERT_TRUE(Dismiss(app, byMouse));

  // Real key presses, in another program's window.
  WorkingIn working;
  Chord(working, {VK_CONTROL, VK_MENU, 'H'});
  Popup popup = MenuOpened(app);
  ASSERT_TRUE(popup) << "the hotkey opened no popup";
  Screenshot("activation-from-the-hotkey", popup.window);
  EXPECT_EQ(popup.Height(), byMouse.Height()) << "the same entries, both hidden windows among them";
  // Under Wine the popup of a program that is not in the foreground takes no keys (Windows hands
  // the foreground to the program whose hotkey was pressed; Wine does not): it is closed as a
  // click elsewhere would close it.
  PostMessageA(app.MainWindow(), WM_CANCELMODE, 0, 0);
  EXPECT_TRUE(WaitForNoMenu(app.Id()));
  for (HWND w : windows) EXPECT_TRUE(HiddenAndMinimised(w));
  EXPECT_TRUE(app.Running());
}

TEST_F(TrayMenus, OptionsSetsTheHotkeyAtOnceNoneStopsItAndOneThatAnotherProgramHoldsIsRefused) {
  Register({{"editor", Shell32Icon(3)}});
  Hidaway app = StartWatching();
  WorkingIn working;
  // Ctrl+Alt+J, chosen in Options: it works at once and is stored.
  SetHotkeyInOptions(app, 'J', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_TRUE(WaitUntil([] { return StoredHotkey() == std::optional<std::string>("Ctrl+Alt+J"); }));
  Chord(working, {VK_CONTROL, VK_MENU, 'J'});
  Popup popup = MenuOpened(app);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(Dismiss(app, popup));

  // Ctrl+Alt+K instead: the old one opens nothing any more.
  SetHotkeyInOptions(app, 'K', HOTKEYF_CONTROL | HOTKEYF_ALT);
  EXPECT_TRUE(WaitUntil([] { return StoredHotkey() == std::optional<std::string>("Ctrl+Alt+K"); }));
  Chord(working, {VK_CONTROL, VK_MENU, 'J'});
  EXPECT_FALSE(MenuOpened(app, Millis(1500))) << "the old hotkey still opens the popup";
  Chord(working, {VK_CONTROL, VK_MENU, 'K'});
  popup = MenuOpened(app);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(Dismiss(app, popup));

  // Another program holds Ctrl+Alt+L: refused, said, and Ctrl+Alt+K still works.
  ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, 'L'));
  SetHotkeyInOptions(app, 'L', HOTKEYF_CONTROL | HOTKEYF_ALT);
  auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text,
            "The hotkey Ctrl+Alt+L could not be registered: another program already uses it.\n"
            "Hidaway keeps Ctrl+Alt+K.");
  ASSERT_TRUE(ClickButton(box->window, IDOK));
  UnregisterHotKey(nullptr, 7);
  EXPECT_EQ(StoredHotkey(), std::optional<std::string>("Ctrl+Alt+K"));
  Chord(working, {VK_CONTROL, VK_MENU, 'K'});
  popup = MenuOpened(app);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(Dismiss(app, popup));

  // None: no hotkey at all.
  SetHotkeyInOptions(app, 0, 0);
  EXPECT_TRUE(WaitUntil([] { return StoredHotkey() == std::optional<std::string>(""); }));
  Chord(working, {VK_CONTROL, VK_MENU, 'K'});
  EXPECT_FALSE(MenuOpened(app, Millis(1500))) << "None left a hotkey";
  EXPECT_TRUE(app.Running());
}

TEST_F(TrayMenus, SuspendRefreshAboutAndExitFromThePopupDoWhatTheMainMenuDoes) {
  Register({{"editor", Shell32Icon(3)}});
  Process target = Process::Start(TargetWindowExePath(), "\"A - Editor\" \"B - Editor\"");
  const std::vector<HWND> windows = TargetWindows(target, 2);
  ASSERT_EQ(windows.size(), 2u);
  Hidaway app = StartWatching();

  // Suspend: nothing is hidden while it is checked (ten response times pass).
  Popup menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Type(menu, 's');
  ASSERT_TRUE(WaitForNoMenu(app.Id()));
  ShowWindow(windows[0], SW_MINIMIZE);
  EXPECT_FALSE(WaitUntil([&] { return HiddenAndMinimised(windows[0]); }, Millis(3000)));
  EXPECT_TRUE(ShownAndMinimised(windows[0]));
  // Chosen again, the watch resumes.
  menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Screenshot("activation-suspended", menu.window);
  Type(menu, 's');
  EXPECT_TRUE(WaitUntil([&] { return HiddenAndMinimised(windows[0]); }));
  ASSERT_TRUE(WaitForTrayIconCount("A - Editor", 1));

  // Refresh: the slot is forgotten and taken again with a new icon.
  const HWND iconBefore = FindTrayIcon("A - Editor")->window;
  menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Type(menu, 'r');
  EXPECT_TRUE(WaitUntil([&] {
    auto icon = FindTrayIcon("A - Editor");
    return icon && icon->window != iconBefore;
  }));
  EXPECT_TRUE(HiddenAndMinimised(windows[0]));

  // About, from the popup and from the Help menu: one box.
  menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Type(menu, 'a');
  HWND about = WaitForAboutBox(app.Id());
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(WindowText(FindControl(about, ids::kAboutVersion)), "Version 1.2.4");
  ASSERT_TRUE(ClickButton(about, IDOK));
  app.Command(ids::kAbout);
  about = WaitForAboutBox(app.Id());
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(WindowText(FindControl(about, ids::kAboutVersion)), "Version 1.2.4");
  ASSERT_TRUE(ClickButton(about, IDOK));

  // Exit, answered Yes: the hidden window is shown again, still minimised.
  menu = OpenOwnMenu(app);
  ASSERT_TRUE(menu);
  Type(menu, 'x');
  auto box = WaitForMessageBox(app.Id());
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, kQuitQuestion);
  ASSERT_TRUE(ClickButton(box->window, IDYES));
  EXPECT_TRUE(app.process().WaitForExit());
  EXPECT_TRUE(WaitUntil([&] { return ShownAndMinimised(windows[0]); }));
  EXPECT_TRUE(ShownNormal(windows[1]));
}

}  // namespace
}  // namespace e2e
