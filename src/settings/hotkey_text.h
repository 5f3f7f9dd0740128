#pragma once
#include <optional>
#include <string>

#include "platform/hotkeys.h"

namespace hidaway {

// The hotkey as the settings store it: modifiers and a key joined by "+", as "Ctrl+Alt+H"; the
// modifiers Ctrl, Alt and Shift, the keys A-Z, 0-9, F1-F11 and F13-F24. At least one modifier:
// a key alone would be taken from every program. Empty: no hotkey.
std::string HotkeyText(const Hotkey& hotkey);
// Reads such a text, in any case and order of modifiers; empty reads as no hotkey. Nothing for a
// text that names no such combination.
std::optional<Hotkey> ParseHotkey(const std::string& text);
// Whether the combination may be the program's hotkey.
bool IsValidHotkey(const Hotkey& hotkey);

}  // namespace hidaway
