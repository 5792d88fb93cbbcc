// Glyphs of the game's text: a face at a cell height (the ascent and the descent together, the
// height the game asks for) and the 1-bit picture of one character named by its Shift-JIS code.
// The game makes its smoothing itself, by asking for glyphs two or four times as high and
// reducing them, so only 1-bit pictures are offered. Main thread only.
#pragma once

#include <cstdint>

struct PlatGlyphFont;

// The face (a Windows face name the game knows or an installed family, Shift-JIS) at a cell
// height of 1..1024 pixels; null when the face cannot be loaded. A face that is not installed
// may be served by the nearest installed one: ask PlatFontFaceExists first.
PlatGlyphFont* PlatGlyphFontCreate(const char* sjisFace, int32_t cellHeight);
void PlatGlyphFontDelete(PlatGlyphFont* font);
// The part of the cell below the baseline, in pixels (0 for a null font).
int32_t PlatGlyphFontDescent(const PlatGlyphFont* font);

struct PlatGlyphMetrics {
  int32_t width, height;  // the black box, at least 1 x 1 (a blank one for a space)
  int32_t originX;        // left edge of the box from the pen position
  int32_t originY;        // top edge of the box above the baseline
  int32_t advance;        // where the pen goes next
};

// The picture of one character: code is one byte (0x20..0x7E, 0xA1..0xDF half-width katakana) or
// lead x 256 + trail. Rows run top-down, one bit a pixel with the leftmost in the high bit, each
// row padded to a multiple of 4 bytes. Returns the picture's size in bytes and fills metrics;
// writes the picture only when buffer is not null and size holds it. -1 when the character has
// no glyph that can be made (metrics are then left alone).
int32_t PlatGlyphGet(PlatGlyphFont* font, int32_t code, PlatGlyphMetrics* metrics, uint8_t* buffer,
                     int32_t size);
// Bytes of one row of a picture of that width.
inline int32_t PlatGlyphPitch(int32_t width) { return ((width + 31) / 32) * 4; }
