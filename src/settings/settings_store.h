#pragma once
#include <string>

#include "platform/registry.h"

namespace hidaway::settings {

inline constexpr RegKey kRoot = kHkeyCurrentUser;
inline constexpr const char* kKey = "Software\\Orlanby\\Hidaway";
inline constexpr const char* kCount = "EOF";
inline constexpr const char* kResponseTime = "RT";
// Written once the start-with-Windows question has been asked, so that it is asked once in
// the life of the settings whatever the answer; saving leaves it alone.
inline constexpr const char* kAutoLoadAsked = "AutoLoadAsked";

// The current user's Run key, which every user may write. The machine's, where earlier versions
// wrote the value, still counts when it holds one, and turning the option off clears both.
inline constexpr RegKey kRunRoot = kHkeyCurrentUser;
inline constexpr RegKey kMachineRunRoot = kHkeyLocalMachine;
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Hidaway";

inline constexpr int kDefaultResponseTime = 3000;

// " 0", " 1", ... " 10": the blank is part of the name.
inline std::string TitleValueName(int index) {
  std::string name(1, ' ');
  name += std::to_string(index);
  return name;
}
// "0I", "1I", ... "10I".
inline std::string IconValueName(int index) {
  std::string name = std::to_string(index);
  name += 'I';
  return name;
}

// The command that starts the program with Windows: the full path in quotes, so that a path
// with blanks cannot start another program at log-on.
inline std::string RunCommand(const std::string& exePath) { return "\"" + exePath + "\""; }

}  // namespace hidaway::settings

namespace hidaway::texts {
inline constexpr const char* kAutoLoadQuestion = "Do you wish to Auto Load Hidaway on Startup?";
inline constexpr const char* kOutOfDate =
    "Youre System has an out of Date Registry Setting\rAnd has been updated";
inline constexpr const char* kAutoLoadNotChanged =
    "Hidaway could not change whether it starts with Windows. Changing it needs the right to "
    "change this computer's settings.";
}  // namespace hidaway::texts
