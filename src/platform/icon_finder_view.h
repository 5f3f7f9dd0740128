#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/types.h"

namespace hidaway {

// One line of the folder list: the folders from the root down to the shown one, opened, then
// the shown folder's own folders.
struct FolderEntry {
  std::string text;  // the root as a path, every other folder by its name
  std::string path;  // the folder it opens
  int depth = 0;     // 0 for the root
  bool open = false; // on the way to the shown folder, or the shown folder itself

  bool operator==(const FolderEntry&) const = default;
};

// What the icon browser's controls show; the view draws it and decides nothing.
struct IconFinderModel {
  std::vector<std::string> drives;  // Drive1, e.g. "c:"
  int drive = -1;                   // its selection
  std::vector<FolderEntry> folders; // Dir1
  int folderHighlight = -1;
  std::vector<std::string> files;   // File1
  int fileSelected = -1;
  std::string fileName;             // txb_Filename
  std::string frameCaption = "&Icon: 1:1";  // frm_Icon
  int scrollMax = 0;                // HScroll1, from 0
  int scrollValue = 0;
  IconHandle preview = 0;           // Pic_Master; 0 shows nothing

  bool operator==(const IconFinderModel&) const = default;
};

// Controls that can take the focus on request.
enum class FinderControl { kDrive1, kDir1, kFile1, kHScroll1, kTxbFilename };

// What the user does in the icon browser, as the view reports it.
class IconFinderEvents {
 public:
  virtual ~IconFinderEvents() = default;
  virtual void Drive1_Change(int index) = 0;
  virtual void Dir1_Click(int index) = 0;     // the highlight moved
  virtual void Dir1_DblClick(int index) = 0;  // opens that entry
  virtual void Dir1_KeyEnter() = 0;           // opens the highlighted entry
  virtual void cmdParent_Click() = 0;
  virtual void File1_Click(int index) = 0;
  virtual void File1_DblClick(int index) = 0;
  virtual void File1_KeyEnter() = 0;
  virtual void txb_Filename_Change(const std::string& text) = 0;
  virtual void txb_Filename_KeyEnter() = 0;
  virtual void HScroll1_Change(int value) = 0;
  virtual void cmdOpen_Click() = 0;
  virtual void cmdCancel_Click() = 0;  // also Escape
  virtual void Form_QueryUnload() = 0; // the close box, or any other request to destroy it
  // A key was released anywhere in the browser; `keyCode` is the virtual-key code.
  virtual void Form_KeyUp(int keyCode, bool shift, bool ctrl, bool alt) = 0;
  virtual void Label1_Click() = 0;
  virtual void Lab_Filename_Click() = 0;
  virtual void frm_Icon_Click() = 0;
  virtual void Pic_Master_DblClick() = 0;
};

// The icon browser's window.
class IconFinderView : public Form {
 public:
  // Makes the window, hidden, showing `model`; the user's actions go to `events` from then on.
  virtual void Create(const IconFinderModel& model, IconFinderEvents& events) = 0;
  virtual void Render(const IconFinderModel& model) = 0;
  // Shows the window modally over the active window; returns once it is hidden or destroyed.
  virtual void ShowModal() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void Focus(FinderControl control) = 0;
  // The standard Save As dialog for icon files, proposing `proposedName`; it asks itself before
  // an existing file is replaced. Nothing when the user cancels.
  virtual std::optional<std::string> AskIconSavePath(const std::string& proposedName) = 0;
};

}  // namespace hidaway
