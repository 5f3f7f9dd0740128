#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/icon_finder_view.h"

namespace hidaway::fakes {

// Drives, folders and files in memory. Paths are full and plain ("C:\A\B"); names compare
// without regard to letter case, as on Windows.
class FakeFileSystem : public FileSystem {
 public:
  static constexpr const char* kPathNotFound = "The system cannot find the path specified.";
  static constexpr const char* kNotReady = "The device is not ready.";

  FakeFileSystem();
  // Adds a folder with every folder above it.
  void AddFolder(const std::string& path);
  // Adds a file (and its folder); `denied` files exist but cannot be opened.
  void AddFile(const std::string& path, bool denied = false, bool hidden = false);

  std::vector<std::string> Drives() override;
  bool CurrentFolder(const std::string& drive, std::string& folder, std::string& error) override;
  bool List(const std::string& folder, FolderListing& listing, std::string& error) override;
  ReadProbe ProbeRead(const std::string& path) override;
  std::string SaveIcon(IconHandle icon, const std::string& path) override;

  std::vector<std::string> drives = {"C:", "D:"};
  std::set<std::string> notReady;                   // drives, as "D:"
  std::map<std::string, std::string> currentFolders;  // drive "C:" -> its current folder
  std::string programFolder = "C:\\";
  std::map<std::string, std::string> refused;       // folder -> why it cannot be read
  std::vector<std::string> listed;                  // every folder listed, in order
  std::map<std::string, IconHandle> savedIcons;     // path -> icon written there
  std::string saveError;                            // when set, every save fails with it

 private:
  struct Entry {
    std::string path;  // as added
    bool folder = false;
    bool denied = false;
    bool hidden = false;
  };
  std::map<std::string, Entry> entries_;  // by upper-cased path
};

// The icon browser's window. While it is shown modally, `user` acts in it through the events the
// real window would report.
class FakeIconFinderView : public IconFinderView {
 public:
  int WidthTwips() const override { return 5325; }
  int HeightTwips() const override { return 2940; }
  void MoveTwips(int l, int t) override { left = l, top = t, ++moves; }
  void Create(const IconFinderModel& m, IconFinderEvents& e) override;
  void Render(const IconFinderModel& m) override { shown = m; }
  void ShowModal() override;
  void Hide() override { visible = false; }
  void Destroy() override { exists = false, visible = false, events = nullptr, ++destroys; }
  void Focus(FinderControl control) override { focus = control; }
  std::optional<std::string> AskIconSavePath(const std::string& proposedName) override {
    proposals.push_back(proposedName);
    return savePath;
  }

  std::function<void(IconFinderEvents&)> user;
  IconFinderEvents* events = nullptr;
  IconFinderModel shown;        // what the controls show
  IconFinderModel shownOnOpen;  // what they showed when the browser appeared
  bool exists = false, visible = false;
  int creates = 0, moves = 0, modalShows = 0, destroys = 0;
  int left = -1, top = -1;
  std::optional<FinderControl> focus;
  std::optional<std::string> savePath;  // the Save As dialog's answer
  std::vector<std::string> proposals;   // the names it proposed
};

}  // namespace hidaway::fakes
