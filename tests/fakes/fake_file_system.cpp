/*
 * Answers drive, folder and file queries from one flat map keyed by upper-cased full path, so
 * lookups ignore letter case. No tree is stored: List finds a folder's children by comparing the
 * parent key of each entry with the folder's own key. The constructor seeds the drive roots, and
 * AddFile goes through AddFolder first so that the file's folder exists. The icon finder window is
 * scripted: Create supplies the events that ShowModal hands to the user callback before it
 * returns.
 */
#include "fakes/fake_file_system.h"

#include <algorithm>

namespace hidaway::fakes {

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// "C:\A\B" and "C:\A\B\" are the same folder; "C:\" stays a root.
std::string Key(const std::string& path) {
  std::string key = Upper(path);
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  return key;
}

// "C:\A\B" gives "C:\A", and "C:\A" gives "C:\". A root is its own parent, so List must skip the
// folder itself.
std::string ParentKey(const std::string& key) {
  const std::size_t at = key.find_last_of('\\');
  if (at == std::string::npos) return "";
  if (at == 2) return key.substr(0, 3);  // "C:\"
  return key.substr(0, at);
}

std::string NameOf(const std::string& path) {
  const std::size_t at = path.find_last_of('\\');
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

FakeFileSystem::FakeFileSystem() {
  for (const std::string& drive : drives) AddFolder(drive + "\\");
}

void FakeFileSystem::AddFolder(const std::string& path) {
  std::string key = Key(path);
  if (key.size() < 3) return;
  std::string original = path;
  while (original.size() > 3 && original.back() == '\\') original.pop_back();
  // Climbs until it meets a stored entry: "C:\A\B" on a bare drive stores "C:\A\B" and "C:\A",
  // then stops at "C:\".
  while (!key.empty() && !entries_.contains(key)) {
    entries_[key] = Entry{original, true};
    if (key.size() <= 3) break;
    key = ParentKey(key);
    original = original.substr(0, original.find_last_of('\\'));
    // Cutting "C:\A" at its backslash leaves "C:", so the root gets its backslash back.
    if (original.size() == 2) original += '\\';
  }
}

void FakeFileSystem::AddFile(const std::string& path, bool denied, bool hidden) {
  AddFolder(path.substr(0, path.find_last_of('\\') == 2 ? 3 : path.find_last_of('\\')));
  entries_[Key(path)] = Entry{path, false, denied, hidden};
}

std::vector<std::string> FakeFileSystem::Drives() { return drives; }

bool FakeFileSystem::CurrentFolder(const std::string& drive, std::string& folder,
                                   std::string& error) {
  if (drive.empty()) {
    folder = programFolder;
    return true;
  }
  if (drive.size() != 2 || drive[1] != ':') {
    error = "The system cannot find the drive specified.";
    return false;
  }
  const auto it = currentFolders.find(Upper(drive));
  folder = it == currentFolders.end() ? Upper(drive) + "\\" : it->second;
  return true;
}

bool FakeFileSystem::List(const std::string& folder, FolderListing& listing, std::string& error) {
  listed.push_back(folder);
  const std::string key = Key(folder);
  // The lookups use the normalized key, so entries in notReady and refused must be upper case, and
  // refused folders carry no trailing backslash except at a root.
  if (notReady.contains(key.substr(0, 2))) {
    error = kNotReady;
    return false;
  }
  if (const auto why = refused.find(key); why != refused.end()) {
    error = why->second;
    return false;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.folder) {
    error = kPathNotFound;
    return false;
  }
  // Every failure returns before this point and leaves the caller's listing untouched.
  listing = {};
  for (const auto& [childKey, entry] : entries_) {
    if (childKey == key || ParentKey(childKey) != key) continue;
    if (entry.folder)
      listing.folders.push_back(NameOf(entry.path));
    else if (!entry.hidden)
      listing.files.push_back(NameOf(entry.path));
  }
  return true;
}

ReadProbe FakeFileSystem::ProbeRead(const std::string& path) {
  const auto it = entries_.find(Upper(path));
  if (it == entries_.end()) return {};
  // As on Windows, opening a folder for reading is refused.
  if (it->second.folder) return {false, true, true};
  return {!it->second.denied, it->second.denied, false};
}

std::string FakeFileSystem::SaveIcon(IconHandle icon, const std::string& path) {
  if (!saveError.empty()) return saveError;
  savedIcons[path] = icon;
  return "";
}

void FakeIconFinderView::Create(const IconFinderModel& m, IconFinderEvents& e) {
  events = &e;
  shown = m;
  exists = true;
  visible = false;
  ++creates;
}

void FakeIconFinderView::ShowModal() {
  ++modalShows;
  visible = true;
  // Copied before the user acts, because a Render during the callback replaces shown.
  shownOnOpen = shown;
  if (user && events) user(*events);
}

}  // namespace hidaway::fakes
