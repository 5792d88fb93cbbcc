// Faces and text for what the platform draws itself (dialog pictures, the dialog units of a
// template's font) and the list of usable Japanese faces: fontconfig finds the faces, FreeType
// draws them. The Windows face names the game uses stand for the IPA faces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_window.h"

struct UiFont;

// The fontconfig family a game face name stands for: one of the Windows names, or the name
// itself (converted to UTF-8). False for a name with no UTF-8 form.
bool UiFaceFamily(const char* sjisFace, std::string* family);
// The Windows names whose faces are installed, then (with all) every other installed family
// that covers Japanese, in UTF-8, without repeats.
std::vector<std::string> UiJapaneseFaces(bool all);

// A face at a pixel size (the em square, or with cell the ascent plus descent), kept for the
// life of the process; null when it cannot be had (the nearest installed face stands in for a
// missing one).
UiFont* UiFontGet(const char* sjisFace, int32_t pixels, bool cell = false);
// Frees every face UiFontGet made (at the end of the process); the caller holds the font
// library's lock (font_library.h).
void UiFontReleaseAll();
// Ascent plus descent in pixels.
int32_t UiFontHeight(const UiFont* font);
int32_t UiFontTextWidth(UiFont* font, const std::string& utf8);
// Draws UTF-8 text into a BGRA picture with its top at y, blended by coverage, clipped to clip.
void UiFontDraw(UiFont* font, uint8_t* bgra, int32_t width, int32_t height, int32_t x, int32_t y,
                const std::string& utf8, uint32_t rgb, const PlatRect& clip);
