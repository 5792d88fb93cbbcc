// The faces the player can choose for the game's text: the installed ones that cover Japanese.
// Names are Shift-JIS. The Windows face names the game knows ("ＭＳ ゴシック", "ＭＳ Ｐゴシック",
// "ＭＳ 明朝", "ＭＳ Ｐ明朝") stand for the installed IPA faces and come first; the desktop adds
// every other installed Japanese face, while headless offers the Windows names alone, so that a
// headless run chooses the same way on every machine.
#pragma once

#include <cstdint>

// Calls each with every face in order until it returns false; returns the number of faces
// reported. A face whose name has no Shift-JIS form, or is longer than 31 bytes, or starts with
// "@", is left out.
int32_t PlatFontEnumFaces(bool (*each)(const char* sjisFace, void* user), void* user);
// True when the face is one of those.
bool PlatFontFaceExists(const char* sjisFace);
