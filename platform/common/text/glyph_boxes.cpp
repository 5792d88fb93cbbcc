// Box glyphs for tests: every size, origin and pixel is what the test chose.
#include <cstring>

#include "platform/common/text/glyph_backend.h"

namespace {

// Serves glyphs from a table a test supplies, in the same bitmap layout and with the same return
// values as the installed faces. PlatHostUseGlyphBoxes sets the table, GlyphBoxesCreate ties a
// font to it, and GlyphBoxesGet looks up an entry and draws it. The table is kept by pointer, here
// and in each font, so it must outlive both uses. Two counters let a test check for fonts left
// alive and for glyphs requested.
const PlatGlyphBoxes* gBoxes = nullptr;
int32_t gFontsAlive = 0;
int32_t gRequests = 0;

// The entry for the code at the font's height: the most specific of the four kinds of entry.
const PlatGlyphBox* Find(const PlatGlyphBoxes* boxes, int32_t code, int32_t cellHeight) {
  const PlatGlyphBox* best = nullptr;
  int32_t bestRank = -1;
  for (int32_t i = 0; i < boxes->glyphCount; ++i) {
    const PlatGlyphBox& g = boxes->glyphs[i];
    if ((g.code != code && g.code != -1) || (g.cellHeight != cellHeight && g.cellHeight != 0))
      continue;
    // A matching code outweighs a matching height: code with any height ranks 2, any code with the
    // exact height ranks 1, both exact rank 3. On a tie the earlier entry stays.
    const int32_t rank = (g.code == code ? 2 : 0) + (g.cellHeight == cellHeight ? 1 : 0);
    if (rank > bestRank) best = &g, bestRank = rank;
  }
  return best;
}

}  // namespace

void PlatHostUseGlyphBoxes(const PlatGlyphBoxes* boxes) {
  gBoxes = boxes;
  // Only the requests start again; fonts still alive remain counted.
  gRequests = 0;
}
int32_t PlatHostGlyphFontsAlive() { return gFontsAlive; }
int32_t PlatHostGlyphRequests() { return gRequests; }

const PlatGlyphBoxes* GlyphBoxesInUse() { return gBoxes; }
void GlyphBoxesCountRequest() { ++gRequests; }
void GlyphBoxesCountFont(int32_t delta) { gFontsAlive += delta; }

PlatGlyphFont* GlyphBoxesCreate(const PlatGlyphBoxes* boxes, const char* sjisFace,
                                int32_t cellHeight) {
  for (int32_t i = 0; i < boxes->faceCount; ++i)
    if (std::strcmp(boxes->faces[i], sjisFace) == 0)
      return new PlatGlyphFont{boxes, nullptr, cellHeight, boxes->descent};
  return nullptr;
}

int32_t GlyphBoxesGet(const PlatGlyphFont* font, int32_t code, PlatGlyphMetrics* metrics,
                      uint8_t* buffer, int32_t size) {
  const PlatGlyphBox* g = Find(font->boxes, code, font->cellHeight);
  // The metrics stay untouched on failure.
  if (g == nullptr || g->failing || g->width < 1 || g->height < 1) return -1;
  const int32_t pitch = PlatGlyphPitch(g->width);
  const int32_t bytes = pitch * g->height;
  *metrics = PlatGlyphMetrics{.width = g->width,
                              .height = g->height,
                              .originX = g->originX,
                              .originY = g->originY,
                              .advance = g->advance};
  if (buffer == nullptr || size < bytes) return bytes;
  std::memset(buffer, 0, bytes);
  for (int32_t y = 0; y < g->height; ++y)
    for (int32_t x = 0; x < g->width; ++x) {
      // Without rows the box is solid. Otherwise only '#' sets a pixel, and a row shorter than the
      // width is clear beyond its end: "#.#" at width 5 gives the byte 0xA0.
      const bool set = g->rows == nullptr ||
                       (static_cast<int32_t>(std::strlen(g->rows[y])) > x && g->rows[y][x] == '#');
      if (set) buffer[y * pitch + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  return bytes;
}
