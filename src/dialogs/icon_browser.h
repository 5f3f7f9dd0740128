#pragma once
#include <optional>
#include <string>

namespace hidaway {

// Where the icon browser starts, as the title dialog's Browse sets it up from the current
// icon specification: the drive list's drive ("C:"), the folder list's folder ("C:\WINDOWS\"),
// the file-name box's text ("moricons.dll") and the index of the icon to show first, counted
// from 0. Any of them may name something that does not exist (a drive not present, a folder
// gone, an empty file name, an index the file does not hold); the browser still opens and
// stays usable.
struct IconBrowserStart {
  std::string drive;
  std::string folder;
  std::string fileName;
  int index = 0;

  bool operator==(const IconBrowserStart&) const = default;
};

// The icon browser as the title dialog uses it: shown modally over the title dialog, it
// answers with the chosen icon specification ("012:C:\APPS\TOOL.EXE"), or with nothing when
// the user cancelled it (Cancel, Escape, the close box).
class IconBrowser {
 public:
  virtual ~IconBrowser() = default;
  virtual std::optional<std::string> Browse(const IconBrowserStart& start) = 0;
};

}  // namespace hidaway
