// Fonts and the glyph cache: the font in use, the eight fonts made last, the glyphs rendered as
// 1-bit pictures and reduced to grey levels for smoothing, the kept glyphs of the common
// full-width codes, and the drawing of one character into 32-bit pictures in one colour with an
// optional drop shadow. Main thread only.
#pragma once
#include <cstdint>

#include "core/config/settings.h"
#include "core/services/mem.h"

struct PlatGlyphFont;

constexpr int32_t kFontCacheCount = 8;
constexpr int32_t kFontKeepFirst = 0x8140;  // the kept codes: full-width punctuation to katakana
constexpr int32_t kFontKeepLast = 0x83D6;
constexpr int32_t kFontKeepCodes = 694;  // slots from 0x8140 on (codes past 0x83D6 are not kept)
constexpr int32_t kFontKeepMinSize = 16;
constexpr int32_t kFontKeepMaxSize = 48;
constexpr int32_t kFontMinSize = 4;
constexpr int32_t kFontMaxSize = 64;
constexpr int32_t kFontWeightNormal = 400;
constexpr int32_t kFontTmp1Size = 10240;  // the raw 1-bit glyph
constexpr int32_t kFontTmp2Size =
    67588;  // 4-byte header (uint16 width, height) and a level a pixel

// Smoothing: 0 plain, 1 from a glyph twice as high (levels 0..4), 2 four times (levels 0..16).
constexpr int32_t kFontQualityPlain = 0;
constexpr int32_t kFontQualityLow = 1;
constexpr int32_t kFontQualityHigh = 2;

// The font in use and the player's choice of it (kept in the settings file).
extern char gFontFace[kFontFaceSize];
extern int32_t gFontSize;  // character size in pixels, -1 before the first selection
extern int32_t gFontShadow, gFontQuality, gFontBold;
extern char gFontUserFace[kFontFaceSize];
extern int32_t gFontUserShadow, gFontUserQuality;
// Set by the font dialog when the player changed the font; the frame pacing clears it.
extern int32_t gFontChanged;

struct FontCacheEntry {
  int32_t height;  // the rendering height
  int32_t width;   // always 0
  int32_t weight;
  char face[kFontFaceSize];
  PlatGlyphFont* font;  // null: the entry is free
  int32_t useCount;
};
extern FontCacheEntry gFontCache[kFontCacheCount];
extern int32_t gFontCurrent;  // index of the current font's entry, -1 none
extern int32_t gFontDescent;  // of the current font, at its rendering height

// A rendered glyph as levels: quality 0 stores 0 or 1, quality 1 0..4, quality 2 0..16.
struct FontKeepEntry {
  MemBlock glyph;  // "FontKeep", width x height levels
  int32_t width, height;
  int32_t originX, originY;
  int32_t size;
  uint8_t quality;
  uint8_t bold;
};
// Entry 0 of a code serves quality 0, entry 1 qualities 1 and 2.
extern FontKeepEntry gFontKeep[kFontKeepCodes][2];

// A colour given as red, green, blue; a null colour means "none".
struct FontColor {
  uint8_t r, g, b;
};

void FontInit();
void FontRelease();
// Makes the font current (null face: the one in use; -1 keeps a value); the size is held to
// 4..64. Answers the current entry when nothing changed, 0 when a font was made current, -1 when
// no usable face could be had (nothing is drawn then).
int32_t FontSelect(const char* face, int32_t size, int32_t shadow, int32_t quality);
// 1 when the face is one of the usable faces.
int32_t FontExists(const char* face);
// Draws one character into one or two 32-bit pictures of the same size (either may be null) with
// its top-left cell corner at x, y; 0 when the glyph cannot be rendered.
int32_t FontDrawChar(void* pictureA, void* pictureB, int32_t width, int32_t height, int32_t code,
                     int32_t x, int32_t y, const FontColor* colorA, const FontColor* shadowA,
                     const FontColor* colorB, const FontColor* shadowB);
// The text a script draws into a bank: the current face at a size, without shadow, smoothed, and
// each character in one colour.
void FontSelectBankText(int32_t size);
void FontDrawBankGlyph(void* pixels, int32_t width, int32_t height, int32_t code, int32_t x,
                       int32_t y, uint8_t red, uint8_t green, uint8_t blue);

// What FontDrawChar draws from: the glyph of a code in the current font and quality, reduced, as
// one level a pixel with its origin from the cell's left edge and above the cell's bottom edge.
struct FontGlyph {
  const uint8_t* levels;
  int32_t width, height;
  int32_t originX, originY;
};
// Renders into the work blocks (valid until the next call); 0 when it cannot be made.
int32_t FontGetGlyph(int32_t code, FontGlyph* glyph);
