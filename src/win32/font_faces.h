#pragma once
// What the system really gives for a font request: where a face is missing, it quietly picks
// another one, which may lack the characters the request was made for.
#include <windows.h>

#include <string>

namespace hidaway::win32 {

// Whether the font really is the face asked for, not a stand-in the system picked.
bool HasFace(HFONT font, const wchar_t* face);
// Whether the font has a glyph of its own for every character of the text.
bool HasGlyphs(HFONT font, const std::wstring& text);

}  // namespace hidaway::win32
