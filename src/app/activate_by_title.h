#pragma once
#include <string>

#include "platform/desktop.h"

namespace hidaway {

// Titles of other programs' windows are read into a buffer of this many characters.
inline constexpr int kWindowTitleBuffer = 256;

// Makes the top-level window whose title equals `text` the active foreground window, leaving it
// minimised or maximised as it is. Without an equal title, a window whose title begins with
// `text` is taken. False when there is no such window or it could not be activated.
bool ActivateByTitle(Desktop& desktop, const std::string& text);

}  // namespace hidaway
