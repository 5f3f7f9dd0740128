#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/icon_files.h"
#include "tray/icon_picture.h"

namespace hidaway {

// An application's icon as text: three digits of icon index, ":", then the file's path, e.g.
// "012:C:\APPS\TOOL.EXE". The empty text means no icon.
struct IconSpec {
  static constexpr int kMaxIndex = 999;  // what three digits can hold

  int index = 0;
  std::string path;
};

// Reads a specification by position: characters 1 to 3 are the index (0 when they do not
// begin with a number), character 4 is passed over, the rest is the path. Paths keep their
// own colons.
IconSpec ReadIconSpec(std::string_view spec);

// Writes index and path as a specification; nothing for an index that three digits cannot
// hold, which would be misread later.
std::optional<std::string> WriteIconSpec(int index, std::string_view path);

// The icon a specification names, as a picture owning it; an empty picture when the text is
// empty or names no icon (no such file, no icon at that index, not an icon-holding file).
IconPicture LoadIconOfSpec(IconFiles& files, std::string_view spec);

// How many icons the file holds.
int CountIcons(IconFiles& files, const std::string& path);

}  // namespace hidaway
