#pragma once
#include <optional>
#include <string>

#include "dialogs/icon_browser.h"
#include "platform/file_system.h"
#include "platform/icon_files.h"
#include "platform/icon_finder_view.h"
#include "platform/screen.h"
#include "platform/user.h"
#include "tray/icon_picture.h"

namespace hidaway {

namespace texts {
inline constexpr const char* kIconFinderCaption = "Applications Icon";
inline constexpr const char* kFilePattern = "*.exe;*.dll";
inline constexpr const char* kFileDoesNotExist = "File does not exist";
inline constexpr const char* kProposedIconFile = "Icon.ico";
inline constexpr const char* kIconNotSaved = "The icon could not be saved.";
}  // namespace texts

// The frame's caption: "&Icon: " with the position of the shown icon counted from 1, ":" and
// how many there are to step through; "&Icon: 0:0" for a file without icons.
std::string FrameCaption(int index, int maximum, bool withoutIcons);

// How the last use of the browser ended.
enum class FinderResult { kNone, kCancel, kChosen, kUnload };

// The icon browser IconFinder: walks drives and folders, steps through the icons of a program
// or library, and hands the chosen one back as an icon specification. Created on first use and
// afterwards only hidden, so it keeps its place; destroyed only when the program quits.
class IconFinder : public IconFinderEvents, public IconBrowser {
 public:
  // Indexes a specification can hold; the scroll bar never goes past it.
  static constexpr int kMaxIndex = 999;

  IconFinder(IconFinderView& view, FileSystem& files, IconFiles& icons, User& user,
             const Screen& screen);

  // Creates and centres the window on first use; it starts at the program's current folder.
  void EnsureLoaded();
  bool Loaded() const { return loaded_; }

  // What the title dialog sets before each show, in this order. A place that cannot be opened
  // leaves the browser where it was; the reason is told once, when the browser is shown.
  void SetDrive(const std::string& drive);
  void SetFolder(const std::string& folder);
  void SetFileName(const std::string& name);
  void SetInitialIndex(const std::string& text);

  // Shows the browser modally; returns once the user has chosen, cancelled or closed it.
  void ShowModal();
  // The title dialog's use in one call: sets the browser up, shows it, and answers with the
  // chosen specification, or nothing when the use ended otherwise.
  std::optional<std::string> Browse(const IconBrowserStart& start) override;
  FinderResult Result() const { return result_; }
  // The specification chosen in the last use (kChosen).
  const std::string& Chosen() const { return chosen_; }

  // The program quits: the only way the browser lets itself be destroyed.
  void Unload();

  // Whether the file can be opened for reading, or exists but is locked or protected. A folder,
  // a missing file or drive, and an invalid name are not files that exist.
  bool FileExists(const std::string& Path);
  // Moves the browser to a path typed into the name box.
  void ManualChange(const std::string& Too);

  const IconFinderModel& Model() const { return model_; }
  // The file the name box names in the shown folder.
  std::string CurrentFile() const;

  // IconFinderEvents
  void Drive1_Change(int index) override;
  void Dir1_Click(int index) override;
  void Dir1_DblClick(int index) override;
  void Dir1_KeyEnter() override;
  void cmdParent_Click() override;
  void File1_Click(int index) override;
  void File1_DblClick(int index) override;
  void File1_KeyEnter() override;
  void txb_Filename_Change(const std::string& text) override;
  void txb_Filename_KeyEnter() override;
  void HScroll1_Change(int value) override;
  void cmdOpen_Click() override;
  void cmdCancel_Click() override;
  void Form_QueryUnload() override;
  void Form_KeyUp(int keyCode, bool shift, bool ctrl, bool alt) override;
  void Label1_Click() override;
  void Lab_Filename_Click() override;
  void frm_Icon_Click() override;
  void Pic_Master_DblClick() override;

 private:
  void Render();
  void Tell(const std::string& text);
  void RefreshDrives();
  void SelectDriveOf(const std::string& folder);
  // Moves the lists to the drive's current folder, or to a folder; false with the reason when
  // it cannot be read, and the lists stay where they were.
  bool GoToDrive(const std::string& drive, std::string& error);
  bool GoToFolder(const std::string& folder, std::string& error);
  void ClickFile(int index);
  // Counts the icons of `file` and starts at its first one.
  void ShowFirstIconOf(const std::string& file);
  void ShowIcon(const std::string& file);
  void ScrollChanged();
  void Choose();

  IconFinderView& view_;
  FileSystem& files_;
  IconFiles& icons_;
  User& user_;
  const Screen& screen_;
  IconFinderModel model_;
  std::string folder_;  // Dir1's path, plain
  IconPicture picture_;
  bool withoutIcons_ = false;
  std::string initialIndex_;
  std::string pendingFailure_;  // why a place set before the show could not be opened
  FinderResult result_ = FinderResult::kNone;
  std::string chosen_;
  bool loaded_ = false;
  bool unloading_ = false;
};

}  // namespace hidaway
