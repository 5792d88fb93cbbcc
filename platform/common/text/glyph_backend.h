// The two providers behind plat_glyph.h: the installed faces (FreeType, glyph.cpp) and the box
// glyphs a test chooses (glyph_boxes.cpp).
#pragma once

#include <cstdint>

#include "platform/plat_glyph.h"
#include "platform/plat_glyph_host.h"

struct FT_FaceRec_;

struct PlatGlyphFont {
  const PlatGlyphBoxes* boxes;  // the test provider's glyphs, or null for an installed face
  FT_FaceRec_* face;
  int32_t cellHeight;
  int32_t descent;
};

// The provider a test installed, null for the installed faces.
const PlatGlyphBoxes* GlyphBoxesInUse();
// The box provider's side of the calls: a font for a face it serves (null otherwise) and a glyph.
PlatGlyphFont* GlyphBoxesCreate(const PlatGlyphBoxes* boxes, const char* sjisFace,
                                int32_t cellHeight);
int32_t GlyphBoxesGet(const PlatGlyphFont* font, int32_t code, PlatGlyphMetrics* metrics,
                      uint8_t* buffer, int32_t size);
void GlyphBoxesCountRequest();
void GlyphBoxesCountFont(int32_t delta);
