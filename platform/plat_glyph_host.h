// What a test sets in place of the installed faces: a provider of box glyphs whose every size and
// origin is chosen, so the game's glyph work can be checked bit for bit. Game code does not use
// this.
#pragma once

#include <cstdint>

// One glyph of the provider. code -1 serves every code without an entry of its own; cellHeight 0
// serves every height without an entry of its own. rows, when given, holds height strings of
// width characters, '#' for a set pixel; without it the whole box is set. A glyph marked failing
// cannot be made.
struct PlatGlyphBox {
  int32_t code = 0;
  int32_t cellHeight = 0;
  int32_t width = 0, height = 0;
  int32_t originX = 0, originY = 0;
  int32_t advance = 0;
  const char* const* rows = nullptr;
  int32_t failing = 0;
};

// The faces the provider serves (Shift-JIS names; any other face gives no font), the descent of
// every cell height, and the glyphs. The record and what it points to must stay alive while used.
struct PlatGlyphBoxes {
  const char* const* faces;
  int32_t faceCount;
  int32_t descent;
  const PlatGlyphBox* glyphs;
  int32_t glyphCount;
};

// Null returns to the installed faces. Fonts made before the switch keep their provider.
void PlatHostUseGlyphBoxes(const PlatGlyphBoxes* boxes);
// Fonts made by the provider in use and not yet deleted, and glyph pictures asked of it since the
// switch (tests of the game's caches read them).
int32_t PlatHostGlyphFontsAlive();
int32_t PlatHostGlyphRequests();
