#include "win32/font_faces.h"

namespace hidaway::win32 {

bool HasFace(HFONT font, const wchar_t* face) {
  wchar_t actual[LF_FACESIZE] = {};
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GetTextFaceW(dc, LF_FACESIZE, actual);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return lstrcmpiW(actual, face) == 0;
}

bool HasGlyphs(HFONT font, const std::wstring& text) {
  if (font == nullptr) return false;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  std::wstring indices(text.size(), L'\0');
  const DWORD done = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                      reinterpret_cast<WORD*>(indices.data()),
                                      GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  if (done == GDI_ERROR) return false;
  for (wchar_t index : indices)
    if (static_cast<WORD>(index) == 0xFFFF) return false;
  return true;
}

}  // namespace hidaway::win32
