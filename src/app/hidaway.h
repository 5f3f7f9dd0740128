#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop.h"
#include "platform/forms.h"
#include "platform/icon_files.h"
#include "platform/notification_area.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "platform/user.h"
#include "tray/tray_icon.h"
#include "watch/hidden_ledger.h"
#include "watch/hidden_window_table.h"
#include "watch/title_matcher.h"
#include "watch/window_snapshot.h"
#include "dialogs/options.h"
#include "platform/locale.h"
#include "platform/options_view.h"
#include "platform/program_file.h"
#include "platform/tray_menu_view.h"
#include "platform/documents.h"
#include "platform/new_edit_view.h"
#include "dialogs/new_edit.h"
#include "settings/titles_list.h"
#include "dialogs/icon_finder.h"
#include "platform/file_system.h"
#include "platform/icon_finder_view.h"
#include "platform/about_view.h"
#include "platform/random.h"

namespace hidaway {

// Everything the program talks to. All references outlive the controller.
struct Ports {
  NotificationArea& shell;
  const Screen& screen;
  User& user;
  Timer& timer;  // Timer1, the watch timer
  Clock& clock;
  Desktop& desktop;
  Registry& registry;
  IconFiles& icons;
  MainWindow& window;
  ProgramFile& program;      // the exe, for the start-with-Windows value
  Locale& locale;            // the decimal separator of the Options label
  OptionsView& optionsView;  // frmOptions
  TrayMenuView& trayMenus;   // the popups of the tray icons
  Documents& documents;      // the help file
  NewEditView& newEditView;  // frmNewEdit, the title dialog
  SystemFolders& folders;    // the Windows directory, where Browse starts without an icon
  FileSystem& files;                  // the drives and folders the icon browser walks
  IconFinderView& iconFinderView;     // IconFinder, the icon browser
  AboutView& aboutView;      // frmAbout
  RandomSource& random;      // the About box's games
};

// The texts the main window shows, in one place.
namespace texts {
inline constexpr const char* kAppTitle = "Hidaway";
inline constexpr const char* kNeedsTitle =
    "Hidaway needs at least one Program Title to allow Minimizing to the System Tray";
inline constexpr const char* kQuitQuestion = "Are you sure wish to Quit?";
inline constexpr const char* kFatalError =
    "Hidaway has met an error it cannot recover from and will close. Every window it had "
    "hidden has been shown again.";
}  // namespace texts

class TrayMenus;
class WindowCommands;

// One element of the per-slot control arrays, the receiver window PicHook1(n) or the
// Activation entry Lineer(n), as it was made for one hidden window.
struct SlotControl {
  enum class Kind { kReceiver, kEntry };
  Kind kind;
  int slot;
  WindowHandle window;

  static SlotControl PicHook1(int n, WindowHandle w) { return {Kind::kReceiver, n, w}; }
  static SlotControl Lineer(int n, WindowHandle w) { return {Kind::kEntry, n, w}; }
};

// Why the main window is asked to close. kInstaller: the installer or uninstaller is about to
// replace or remove the program's files, and asks it to quit as a confirmed Exit would.
enum class CloseCause { kUser, kProgram, kSessionEnd, kTaskManager, kInstaller };

// Centres a form on the screen, keeping its size.
void CenterForm(Form& form, const Screen& screen);

class HelpCommand;

// The main window's controller: owns all shared state of the run.
class Hidaway {
 public:
  explicit Hidaway(const Ports& ports);
  ~Hidaway();
  Hidaway(const Hidaway&) = delete;
  Hidaway& operator=(const Hidaway&) = delete;

  // --- start-up and shutdown ---------------------------------------------------------------
  // The start-up sequence, once the single-instance test has passed.
  void Load();
  // "&Ok": save, and send the window back to the tray.
  void CmdClose_Click();
  // The window was minimised (by any means).
  void Minimised();
  // Exit in the Activation popup and E&xit in the File menu.
  void Exit_Click();
  // A close request. Returns false when the close is cancelled; otherwise the program has
  // been ended through MainWindow::EndProgram.
  bool QueryClose(CloseCause cause);
  // The shell (re)started: it has forgotten every icon.
  void TaskbarCreated();
  // The last resort when an error has escaped a handler: shows every hidden window again,
  // removes the icons, says so and ends the program. Never throws.
  void Fatal(const std::string& what) noexcept;
  // The program is ending: no handler should run any more.
  bool Ending() const { return ending_; }
  // Swaps the main window's icon and the own tray icon between Got and NotGot.
  void ShowPicture(AppPicture picture);
  // "&Configure": shows the main window and lists the program on the task bar again.
  void mnuPopupMenuFormVisible_Click();
  // A mouse event on the program's own tray icon, as its receiver reports it (x in twips).
  void PicHook0_MouseMove(float x);
  // A mouse event on the tray icon of the hidden window in slot `slot`.
  void PicHook1_MouseMove(int slot, float x);
  // Both "&About" entries, the Activation popup's and the Help menu's.
  void About_Click();
  // The popups of the tray icons and the commands they give.
  TrayMenus& Menus() { return *trayMenus_; }
  // Help > "&Help" and F1.
  void mnuRHelp_Click();
  // The help viewer's window as the Help command last found it; 0 when it never did.
  WindowHandle HelpWindowHandle() const { return helpWindowHandle_; }
  // Whether the program has been ended (no handler may act any more).
  bool Ended() const { return ended_; }

  // The main window was activated: shown, or active again after one of the program's own
  // windows (a dialog, a message box) was closed or left for it.
  void Form_Activate();

  const MainWindowModel& Model() const { return model_; }
  clsTrayIcon& OwnTrayIcon() { return *ownTrayIcon_; }
  AppPicture Picture() const { return picture_; }

  // --- settings (src/settings/) -------------------------------------------------------------
  void LoadRegEdit();
  void SaveRegEdit();
  // The response time in milliseconds: the value of the hidden scroll bar TimeScroll.
  int ResponseTime() const { return timeScroll_; }
  const std::vector<std::string>& IconSpecifications() const { return IconSpecs; }
  // The icon browser that the title dialog's Browse opens.
  IconFinder& Finder() { return *iconFinder_; }
  // File > "&Options" (menu command 2004).
  void mnuOptions_Click();
  // The hidden check box chkAuto: whether the program starts with Windows. Setting a new
  // value writes or deletes the start-with-Windows value, unless the settings are loading.
  bool AutoLoad() const { return chkAuto_; }
  void SetChkAuto(bool checked);
  // The hidden scroll bar TimeScroll: a value outside 1..10000 is refused; a new value
  // becomes the watch timer's interval at once.
  void SetTimeScroll(int value);

  // --- the titles list (src/settings/titles_list) -------------------------------------------
  void cmdNew_Click();
  void cmdEdit_Click();
  void ApplicationsList_DblClick() { cmdEdit_Click(); }
  void ApplicationsList_Click(int index) { titlesList_.ApplicationsList_Click(index); }
  void cmdRemove_Click() { titlesList_.cmdRemove_Click(); }
  void cmdUp_Click() { titlesList_.cmdUp_Click(); }
  void cmdDown_Click() { titlesList_.cmdDown_Click(); }
  void mnu_Save_Click() { SaveRegEdit(); }
  void mnuUndo_Click() { titlesList_.mnuUndo_Click(); }
  void NoAppFocus() { titlesList_.NoAppFocus(); }
  // The title dialog, made on first use and kept.
  frmNewEdit& NewEditForm();

  // --- the watch (src/watch/) ---------------------------------------------------------------
  // Shows every window in the ledger again, still minimised, and empties the ledger; slots are
  // not released.
  void RestoreAll();
  // Start-up: shows again every window that an earlier run hid and never gave back, if it still
  // belongs to the process that owned it then and is still hidden; then empties the ledger.
  void RecoverHiddenWindows();
  // Removes the tray icons of every hidden window (the program is ending).
  void RemoveAllSlotIcons();
  // Adds the tray icons of the hidden windows again after the shell restarted.
  void ShowAllSlotIconsAgain();

  // Hides the window into the next slot, with its Activation entry and its tray icon (the
  // icon of the registered title at `titleIndex`). False when the slot's receiver window
  // could not be made; the window is hidden and slotted all the same.
  bool HideToSlot(WindowHandle handle, const std::string& title, int titleIndex);
  // Forgets occupied slot n; the caller has shown the window again as it chose.
  void ReleaseSlot(int n);
  // Releases the slot of this window (its key, tray icon, receiver and Activation entry) and
  // resets the table when no slot is left occupied. Does nothing while already running.
  void RemoveFromMaster(WindowHandle handle);
  // File "&Refresh" and Activation "&Refresh": forgets every slot and ticks at once. Windows
  // that still match stay hidden for that tick to take again.
  void RefreshAll();
  // Gives the window hidden in slot MenuID its receiver and its tray icon, showing the icon
  // of registered title IconValue with Title as tooltip. False when the receiver could not
  // be made.
  bool IconInTray(int IconValue, const std::string& Title, int MenuID);
  // One tick of the watch timer Timer1.
  void Timer1_Timer();
  // Activation "&Suspend": toggles the suspended state (the entry's check mark).
  void mnuSuspend_Click();
  bool Suspended() const { return suspended_; }
  // Set while a tray command lets pending messages run: a tick then stops its first pass at
  // the first window that is no longer minimised, leaving it to the command.
  void SetWatchBusy(bool busy) { watchBusy_ = busy; }
  bool WatchBusy() const { return watchBusy_; }
  // A tray command has asked for the window to come back (restored, maximised or closed): the
  // watch leaves it alone until it is seen no longer minimised, or gone, or kInFlightMs have
  // passed for a program that never answers. Its requests are in flight meanwhile: the window
  // is still minimised for a moment after its slot is released.
  static constexpr int kInFlightMs = 10000;
  void LeaveAlone(WindowHandle handle);
  bool InFlight(WindowHandle handle) const { return inFlight_.count(handle) != 0; }
  bool RemoveBusy() const { return removeBusy_; }

  // What the Activation popup shows below its fixed entries: the separator Lineer(0), and
  // one entry Lineer(n) per hidden window in slot order.
  bool ActivationSeparatorVisible() const { return !table_.Empty(); }
  std::vector<ActivationEntry> ActivationEntries() const { return table_.Entries(); }
  const HiddenWindowTable& HiddenWindows() const { return table_; }
  // Every window hidden and not shown again since, slotted or not.
  const HiddenLedger& Ledger() const { return ledger_; }
  // Slot n's tray icon; null when slot n holds no window.
  clsTrayIcon* TrayIcons(int n);
  // Whether that element is still there for its window: its slot still holds that window and
  // the element has not been unloaded.
  bool ControlExists(const SlotControl& control) const;
  // Unloads the element. Unloading the Activation entry releases the slot with it (its icon
  // and receiver too), without resetting an emptied table: RemoveFromMaster does that.
  void Unload(const SlotControl& control);
  // Test seam and settings hook: the registered titles with their icon specifications.
  void SetRegisteredTitles(std::vector<std::string> titles, std::vector<std::string> specs);

 private:
  void Render();
  void EndProgram();
  // While one of the program's dialogs or boxes is open, a command that would open another window
  // over it brings that one to the front instead: true when it did.
  bool DialogInFront();
  void CloseHelpWindow();

  Ports ports_;
  MainWindowModel model_;  // ApplicationsList lives in model_.titles
  std::unique_ptr<clsTrayIcon> ownTrayIcon_;
  AppPicture picture_ = AppPicture::kNotGot;
  std::unique_ptr<WindowCommands> windowCommands_;
  std::unique_ptr<TrayMenus> trayMenus_;
  bool ended_ = false;

  // --- help (src/dialogs/) ------------------------------------------------------------------
  WindowHandle helpWindowHandle_ = 0;
  std::unique_ptr<HelpCommand> help_;  // made on first use

  // --- settings state (src/settings/) -------------------------------------------------------
  std::vector<std::string> IconSpecs;
  int timeScroll_ = 1;
  bool responseTimeLoaded_ = false;  // a load has set the response time once
  bool chkAuto_ = false;
  enum class ChkAutoTag { kNone, kUpdate } chkAutoTag_ = ChkAutoTag::kNone;
  std::unique_ptr<frmOptions> frmOptions_;  // made on first use, kept
  bool optionsRunning_ = false;
  bool autoLoadAsked_ = false;  // the start-with-Windows question was asked in this run
  std::unique_ptr<frmNewEdit> frmNewEdit_;  // made on first use, kept
  TitlesListEditor titlesList_;
  std::unique_ptr<IconFinder> iconFinder_;  // its window is made on first use, kept until quit
  // The browser that the title dialog's Browse opens.
  IconBrowser* IconBrowserForTitles() { return iconFinder_.get(); }
  void chkAuto_Click();
  void TimeScroll_Change();
  bool StartWithWindowsStored();
  void WriteStartWithWindows();

  // --- watch state (src/watch/) -------------------------------------------------------------
  // Failures of the watch tick's second pass, shown as the number in its message.
  enum WatchFailure : int { kNoReceiver = 1 };
  void WatchFailed(int number);
  // Shows a forgotten hidden window again when the next tick would not take it back.
  void ShowIfNotTakenBack(WindowHandle handle);
  // Shows again, as the first pass would, every window of the ledger that holds no slot: after
  // a whole tick, or while the watch is suspended, nothing else would ever take it back.
  void ShowForgotten();
  // Shows a window of the ledger, still minimised and not activated, unless it is shown already
  // or its handle now belongs to another process. True when it was shown.
  bool ShowIfStillOurs(const LedgerEntry& entry);
  void DropSlot(std::unique_ptr<HiddenSlot> slot, bool letEventsRun);

  HiddenWindowTable table_;
  HiddenLedger ledger_{ports_.registry};
  TitleMatcher matcher_;
  WindowSnapshot snapshot_;
  // Forgets the windows of inFlight_ that have come back, gone, or waited long enough.
  void LandInFlight();
  std::unordered_map<WindowHandle, std::int64_t> inFlight_;  // window -> latest moment to wait
  bool suspended_ = false;  // mnuSuspend's check mark
  bool watchBusy_ = false;
  bool removeBusy_ = false;
  bool refreshBusy_ = false;
  bool refreshAgain_ = false;  // a refresh was asked for while one ran
  bool tickBusy_ = false;
  bool ending_ = false;
  bool fatal_ = false;
};

}  // namespace hidaway
