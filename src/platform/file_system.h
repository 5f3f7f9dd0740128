#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

namespace hidaway {

// What one folder holds, by name.
struct FolderListing {
  std::vector<std::string> folders;  // without "." and ".."
  std::vector<std::string> files;    // the files a file list shows: neither hidden nor system
};

// What happened when a file was opened for reading and closed again at once.
struct ReadProbe {
  bool opened = false;
  bool denied = false;    // refused: no right to read it, or locked by someone else
  bool isFolder = false;  // the path names a folder
};

// The drives, folders and files the icon browser walks. Failures come back with the platform's
// own description of them, as a user would be shown it.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The drives there are, as "C:", in letter order.
  virtual std::vector<std::string> Drives() = 0;
  // The folder the system keeps as the current one of `drive` ("C:"), or the program's current
  // folder when `drive` is empty. False, with the reason, when there is none.
  virtual bool CurrentFolder(const std::string& drive, std::string& folder, std::string& error) = 0;
  // Reads a folder. False, with the reason, when it cannot be read (no such folder, a drive
  // that is not ready, a name that is no valid path, no right to read it).
  virtual bool List(const std::string& folder, FolderListing& listing, std::string& error) = 0;
  virtual ReadProbe ProbeRead(const std::string& path) = 0;
  // Writes the icon as an icon file at `path`, replacing a file of that name. Empty on success,
  // else the reason.
  virtual std::string SaveIcon(IconHandle icon, const std::string& path) = 0;
};

}  // namespace hidaway
