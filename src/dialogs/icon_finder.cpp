#include "dialogs/icon_finder.h"

#include <algorithm>

#include "dialogs/forms_shared.h"
#include "dialogs/browse_paths.h"
#include "dialogs/icon_spec.h"
#include "dialogs/wildcard.h"

namespace hidaway {

namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Names in the order a file list shows them: alphabetical, whatever the letter case.
void SortNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return Lower(a) < Lower(b);
  });
}

// A number typed as text: leading blanks, a sign, then digits up to the first other character;
// 0 when it does not begin with a number.
int ReadNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), 1000000L);
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string FrameCaption(int index, int maximum, bool withoutIcons) {
  if (withoutIcons) return "&Icon: 0:0";
  return "&Icon: " + std::to_string(index + 1) + ":" + std::to_string(maximum + 1);
}

IconFinder::IconFinder(IconFinderView& view, FileSystem& files, IconFiles& icons, User& user,
                       const Screen& screen)
    : view_(view), files_(files), icons_(icons), user_(user), screen_(screen) {}

void IconFinder::EnsureLoaded() {
  if (loaded_) return;
  model_ = IconFinderModel{};
  folder_.clear();
  picture_ = {};
  withoutIcons_ = false;
  unloading_ = false;
  RefreshDrives();
  std::string start, error;
  // Where it starts matters little: the title dialog moves it before every show.
  if (files_.CurrentFolder("", start, error)) GoToFolder(start, error);
  view_.Create(model_, *this);
  CenterForm(view_, screen_);
  loaded_ = true;
}

void IconFinder::SetDrive(const std::string& drive) {
  EnsureLoaded();
  // Only the letter counts, as in "c", "C:" or "C:\APPS"; anything else names no drive.
  if (!(drive.size() == 1 ? DriveLetterOf(drive + ":") : DriveLetterOf(drive))) return;
  std::string error;
  if (!GoToDrive(drive.substr(0, 1) + ":", error) && pendingFailure_.empty()) pendingFailure_ = error;
  Render();
}

void IconFinder::SetFolder(const std::string& folder) {
  EnsureLoaded();
  std::string error;
  if (!GoToFolder(folder, error) && pendingFailure_.empty()) pendingFailure_ = error;
  Render();
}

void IconFinder::SetFileName(const std::string& name) {
  EnsureLoaded();
  model_.fileName = name;
  Render();
}

void IconFinder::SetInitialIndex(const std::string& text) { initialIndex_ = text; }

void IconFinder::ShowModal() {
  EnsureLoaded();
  RefreshDrives();
  Render();
  result_ = FinderResult::kNone;
  chosen_.clear();
  if (!pendingFailure_.empty()) {
    const std::string why = pendingFailure_;
    pendingFailure_.clear();
    Tell(why);
  }

  // The first file whose name begins with the name box's text, read as a pattern.
  const std::string pattern = model_.fileName + "*";
  for (std::size_t i = 0; i < model_.files.size(); ++i) {
    if (WildcardMatch(model_.files[i], pattern)) {
      ClickFile(static_cast<int>(i));
      break;
    }
  }
  // The file may have fewer icons now than when the index was chosen.
  const int index = std::clamp(ReadNumber(initialIndex_), 0, model_.scrollMax);
  if (index != model_.scrollValue) {
    model_.scrollValue = index;
    ScrollChanged();
  }
  view_.Focus(FinderControl::kTxbFilename);
  Render();
  view_.ShowModal();
}

std::optional<std::string> IconFinder::Browse(const IconBrowserStart& start) {
  // A path without any folder part ("tool.exe") arrives as the folder; it is a file name, to be
  // looked for where the browser already is.
  const bool bareName = start.folder.find_first_of("\\:") == std::string::npos && !start.folder.empty();
  if (bareName) {
    SetFileName(start.folder);
  } else {
    SetDrive(start.drive);
    SetFolder(start.folder);
    SetFileName(start.fileName);
  }
  SetInitialIndex(std::to_string(start.index));
  ShowModal();
  if (result_ == FinderResult::kChosen) return chosen_;
  return std::nullopt;
}

void IconFinder::Unload() {
  if (!loaded_) return;
  unloading_ = true;
  result_ = FinderResult::kUnload;
  Form_QueryUnload();
}

bool IconFinder::FileExists(const std::string& Path) {
  const ReadProbe probe = files_.ProbeRead(Path);
  // Locked or protected files exist too; a folder is refused the same way, but is no file.
  return !probe.isFolder && (probe.opened || probe.denied);
}

void IconFinder::ManualChange(const std::string& Too) {
  // A double-click on a file keeps selecting after a typed path: nothing to mark here.
  // A path that cannot be followed leaves the lists where the user was, not half way there.
  const std::string folderBefore = folder_;
  const IconFinderModel before = model_;
  const auto fail = [&](const std::string& why) {
    folder_ = folderBefore;
    model_.drive = before.drive;
    model_.folders = before.folders;
    model_.folderHighlight = before.folderHighlight;
    model_.files = before.files;
    model_.fileSelected = before.fileSelected;
    Render();
    Tell(why);
  };
  std::string error;
  if (Too.size() >= 2 && Too[1] == ':' && !GoToDrive(Too.substr(0, 2), error)) return fail(error);
  const std::string parts = SplitFolderFile(Too);
  const std::size_t bar = parts.find('|');
  if (!GoToFolder(parts.substr(0, bar), error)) return fail(error);
  model_.fileName = parts.substr(bar + 1);
  Render();
  user_.DoEvents();
  // The file the lists moved to: for a full path it is the typed file itself, and for a path
  // typed relative to the shown folder it is the file that Select would return.
  ShowFirstIconOf(CurrentFile());
}

std::string IconFinder::CurrentFile() const { return JoinFolderFile(folder_, model_.fileName); }

// --- events ----------------------------------------------------------------------------------

void IconFinder::Drive1_Change(int index) {
  if (index < 0 || index >= static_cast<int>(model_.drives.size())) return;
  std::string error;
  if (!GoToDrive(model_.drives[index], error)) Tell(error);
  Render();
}

void IconFinder::Dir1_Click(int index) {
  if (index >= 0 && index < static_cast<int>(model_.folders.size())) model_.folderHighlight = index;
}

void IconFinder::Dir1_DblClick(int index) {
  if (index < 0 || index >= static_cast<int>(model_.folders.size())) return;
  std::string error;
  if (!GoToFolder(model_.folders[index].path, error)) Tell(error);
  Render();
}

void IconFinder::Dir1_KeyEnter() { Dir1_DblClick(model_.folderHighlight); }

void IconFinder::cmdParent_Click() {
  const std::string parent = ParentOf(folder_);
  std::string error;
  if (parent != folder_ && !GoToFolder(parent, error)) Tell(error);
  model_.fileName.clear();
  Render();
}

void IconFinder::File1_Click(int index) {
  if (index < 0 || index >= static_cast<int>(model_.files.size())) return;
  ClickFile(index);
}

void IconFinder::File1_DblClick(int index) {
  if (index < 0 || index >= static_cast<int>(model_.files.size())) return;
  // Whatever was typed since, the file double-clicked is the one chosen.
  if (model_.fileSelected != index || model_.fileName != model_.files[index]) ClickFile(index);
  Choose();
}

void IconFinder::File1_KeyEnter() { Choose(); }

void IconFinder::txb_Filename_Change(const std::string& text) { model_.fileName = text; }

void IconFinder::txb_Filename_KeyEnter() {
  const std::string file = CurrentFile();
  if (FileExists(file))
    ShowFirstIconOf(file);
  else
    ManualChange(model_.fileName);
}

void IconFinder::HScroll1_Change(int value) {
  model_.scrollValue = std::clamp(value, 0, model_.scrollMax);
  ScrollChanged();
}

void IconFinder::cmdOpen_Click() { Choose(); }

void IconFinder::cmdCancel_Click() {
  result_ = FinderResult::kCancel;
  view_.Hide();
}

void IconFinder::Form_QueryUnload() {
  const bool destroy = unloading_;
  result_ = FinderResult::kCancel;
  view_.Hide();
  if (!destroy) return;  // closed by the user: kept, hidden, for the next use
  picture_ = {};
  model_.preview = 0;
  loaded_ = false;
  view_.Destroy();
}

void IconFinder::Form_KeyUp(int keyCode, bool shift, bool ctrl, bool alt) {
  if (!alt || shift || ctrl) return;
  switch (keyCode) {
    case 'N': view_.Focus(FinderControl::kTxbFilename); break;
    case 'L': view_.Focus(FinderControl::kDrive1); break;
    case 'I': view_.Focus(FinderControl::kHScroll1); break;
    default: break;
  }
}

void IconFinder::Label1_Click() { view_.Focus(FinderControl::kDrive1); }

void IconFinder::Lab_Filename_Click() { view_.Focus(FinderControl::kTxbFilename); }

void IconFinder::frm_Icon_Click() { view_.Focus(FinderControl::kHScroll1); }

void IconFinder::Pic_Master_DblClick() {
  if (picture_.Empty()) return;
  const auto path = view_.AskIconSavePath(texts::kProposedIconFile);
  if (!path) return;
  const std::string error = files_.SaveIcon(picture_.Handle(), *path);
  if (!error.empty()) Tell(std::string(texts::kIconNotSaved) + "\n\n" + error);
}

// --- steps -----------------------------------------------------------------------------------

void IconFinder::Render() {
  if (loaded_) view_.Render(model_);
}

void IconFinder::Tell(const std::string& text) {
  user_.MessageBox(text, texts::kAppTitle, kMbOk | kMbIconExclamation);
}

void IconFinder::RefreshDrives() {
  model_.drives.clear();
  for (const std::string& drive : files_.Drives()) model_.drives.push_back(Lower(drive));
  model_.drive = -1;
  SelectDriveOf(folder_);
}

void IconFinder::SelectDriveOf(const std::string& folder) {
  const auto letter = DriveLetterOf(folder);
  if (!letter) return;
  const std::string drive = Lower(std::string(1, *letter) + ":");
  for (std::size_t i = 0; i < model_.drives.size(); ++i)
    if (model_.drives[i] == drive) model_.drive = static_cast<int>(i);
}

bool IconFinder::GoToDrive(const std::string& drive, std::string& error) {
  user_.DoEvents();
  std::string folder;
  if (files_.CurrentFolder(drive, folder, error) && GoToFolder(folder, error)) return true;
  // The drive list goes back to where the lists still are.
  SelectDriveOf(folder_);
  return false;
}

bool IconFinder::GoToFolder(const std::string& folder, std::string& error) {
  std::string driveError;
  const auto target = ResolveFolder(folder_, folder, [&](char letter) -> std::optional<std::string> {
    std::string current;
    if (files_.CurrentFolder(std::string(1, letter) + ":", current, driveError)) return current;
    return std::nullopt;
  });
  if (!target) {
    if (!driveError.empty()) {
      error = driveError;
      return false;
    }
    return true;  // nothing shown yet and nothing named: nothing to move to
  }
  FolderListing listing;
  if (!files_.List(*target, listing, error)) return false;

  folder_ = *target;
  model_.folders.clear();
  const std::string root = RootOf(folder_);
  std::string path = root;
  if (!root.empty()) model_.folders.push_back({root, root, 0, true});
  for (const std::string& step : StepsOf(folder_)) {
    path = path.empty() ? step : JoinFolderFile(path, step);
    model_.folders.push_back({step, path, static_cast<int>(model_.folders.size()), true});
  }
  model_.folderHighlight = static_cast<int>(model_.folders.size()) - 1;
  const int depth = static_cast<int>(model_.folders.size());
  SortNames(listing.folders);
  for (const std::string& name : listing.folders)
    model_.folders.push_back({name, JoinFolderFile(folder_, name), depth, false});

  model_.files.clear();
  for (const std::string& name : listing.files)
    if (MatchesFilePattern(name, texts::kFilePattern)) model_.files.push_back(name);
  SortNames(model_.files);
  model_.fileSelected = -1;
  SelectDriveOf(folder_);
  Render();
  user_.DoEvents();
  return true;
}

void IconFinder::ClickFile(int index) {
  model_.fileSelected = index;
  model_.fileName = model_.files[static_cast<std::size_t>(index)];
  ShowFirstIconOf(CurrentFile());
}

void IconFinder::ShowFirstIconOf(const std::string& file) {
  picture_ = {};
  model_.preview = 0;
  model_.scrollValue = 0;
  const int count = CountIcons(icons_, file);
  withoutIcons_ = count <= 0;
  model_.scrollMax = withoutIcons_ ? 0 : std::min(count - 1, kMaxIndex);
  model_.frameCaption = FrameCaption(0, model_.scrollMax, withoutIcons_);
  ShowIcon(file);
}

void IconFinder::ShowIcon(const std::string& file) {
  picture_ = {};
  if (const auto spec = WriteIconSpec(model_.scrollValue, file)) picture_ = LoadIconOfSpec(icons_, *spec);
  model_.preview = picture_.Handle();
  Render();
}

void IconFinder::ScrollChanged() {
  if (!withoutIcons_) model_.frameCaption = FrameCaption(model_.scrollValue, model_.scrollMax, false);
  ShowIcon(CurrentFile());
}

void IconFinder::Choose() {
  const std::string file = CurrentFile();
  const auto spec = WriteIconSpec(model_.scrollValue, file);
  if (!spec || !FileExists(file)) {
    user_.MessageBox(texts::kFileDoesNotExist, texts::kAppTitle, kMbOk | kMbIconExclamation);
    return;
  }
  result_ = FinderResult::kChosen;
  chosen_ = *spec;
  view_.Hide();
}

}  // namespace hidaway
