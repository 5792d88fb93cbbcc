/*
 * Turns character codes into small pictures of levels and blends them into 32-bit images.
 * FontSelect settles face, size, shadow and quality and leaves them in the gFont globals, which
 * rendering and drawing read; FontDrawChar then takes a glyph from the kept set or has
 * FontGetGlyph render one. A smoothed glyph is rendered larger by the platform, thickened and
 * summed down to grey levels. Renders share three work blocks, so a glyph's levels must be used or
 * copied before the next render. FontInit clears the tables without freeing anything, so a second
 * call needs FontRelease first.
 */
#include "graphics/font.h"

#include <algorithm>

#include "blit/tables.h"
#include "core/services/bytes.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "platform/plat_font.h"
#include "platform/plat_glyph.h"
#include "platform/plat_sys.h"

// ＭＳ ゴシック
char gFontFace[kFontFaceSize] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
int32_t gFontSize = -1;
int32_t gFontShadow = 1, gFontQuality = 1, gFontBold = 1;
char gFontUserFace[kFontFaceSize] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
int32_t gFontUserShadow = 1, gFontUserQuality = 1;
int32_t gFontChanged;
FontCacheEntry gFontCache[kFontCacheCount];
int32_t gFontCurrent = -1;
int32_t gFontDescent;
FontKeepEntry gFontKeep[kFontKeepCodes][2];

namespace {

// Use counts stop at this value, so a font used for every line of text cannot overflow its
// counter.
constexpr int32_t kUseCountLimit = 100000;
constexpr int32_t kFullWidthSpace = 0x8140;
constexpr int32_t kReportedMax = 256;

// The faces tried, in this order, after the one asked for and the player's: ＭＳ ゴシック,
// ＭＳ 明朝, ＭＳ Ｐゴシック.
const char* const kFallbackFaces[] = {
    "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
    "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9",
    "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
};

MemBlock gTmp1, gTmp2, gTmp3;   // the raw glyph, the unpacked or reduced glyph, the spread glyph
char gKeepFace[kFontFaceSize];  // the face the kept glyphs were made with
int32_t gNoFontReported;

// Glyphs that could not be made, reported once each.
struct Reported {
  char face[kFontFaceSize];
  int32_t code;
};
Reported gReported[kReportedMax];
int32_t gReportedCount;

// Looks the code and face up in the list before writing a line, because a glyph that fails once
// would otherwise be reported again at each draw. The face comes from the current cache entry when
// there is one.
void ReportGlyphOnce(int32_t code) {
  const char* face = gFontCurrent >= 0 ? gFontCache[gFontCurrent].face : gFontFace;
  for (int32_t i = 0; i < gReportedCount; ++i)
    if (gReported[i].code == code && StrCompare(gReported[i].face, face) == 0) return;
  // With 256 pairs recorded, further failures go unreported rather than run past the table.
  if (gReportedCount >= kReportedMax) return;
  StrCopyLimit(gReported[gReportedCount].face, face, kFontFaceSize);
  gReported[gReportedCount++].code = code;
  char line[160];
  // get_font: フォントの取得に失敗しました。
  FmtString(line, sizeof line,
            "get_font: \x83\x74\x83\x48\x83\x93\x83\x67\x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8"
            "\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42 %s 0x%04x",
            face, code);
  PlatErrorLine(line);
}

// A work block of at least that many bytes (grown, never shrunk); null when memory runs out.
uint8_t* Work(MemBlock* b, int64_t bytes, const char* tag) {
  // The size is tested while still 64 bits wide, ahead of the narrowing to int32_t.
  if (bytes > kMemMaxBlock) return nullptr;
  const int32_t need = static_cast<int32_t>(bytes);
  if (b->data == nullptr) {
    // The first allocation is at least kFontTmp1Size bytes, so a small first glyph does not force
    // a reallocation for the next slightly larger one.
    if (!MemAlloc(&b->handle, &b->data, std::max(need, kFontTmp1Size), tag)) return nullptr;
  } else if (MemOsSize(b->handle) < need && !MemReAlloc(&b->handle, &b->data, need)) {
    return nullptr;
  }
  return static_cast<uint8_t*>(b->data);
}

// A character of size 24 is rendered at 47 for low quality and 94 for high. This is the height the
// font cache is keyed on, not the character size.
int32_t RenderHeight(int32_t size, int32_t quality) {
  if (quality == kFontQualityLow) return 2 * size - 1;
  if (quality == kFontQualityHigh) return 4 * size - 2;
  return size;
}

// A hit also counts as a use, which feeds the choice in FontCacheAdd. Since the key is the
// rendering height, size 47 plain and size 24 at low quality (2 * 24 - 1) share one entry.
int32_t FontCacheFind(const char* face, int32_t height, int32_t weight) {
  for (int32_t i = 0; i < kFontCacheCount; ++i) {
    FontCacheEntry& e = gFontCache[i];
    if (e.font != nullptr && e.height == height && e.width == 0 && e.weight == weight &&
        StrCompare(e.face, face) == 0) {
      if (e.useCount < kUseCountLimit) ++e.useCount;
      return i;
    }
  }
  return -1;
}

// The first free entry, else the least used one (the first of equals), emptied.
int32_t FontCacheAdd(PlatGlyphFont* font, const char* face, int32_t height, int32_t weight) {
  int32_t slot = -1;
  for (int32_t i = 0; i < kFontCacheCount && slot < 0; ++i)
    if (gFontCache[i].font == nullptr) slot = i;
  // The entry given up may be the current one; that holds because FontCreate sets gFontCurrent to
  // the returned slot straight afterwards.
  if (slot < 0) {
    slot = 0;
    for (int32_t i = 1; i < kFontCacheCount; ++i)
      if (gFontCache[i].useCount < gFontCache[slot].useCount) slot = i;
  }
  FontCacheEntry& e = gFontCache[slot];
  PlatGlyphFontDelete(e.font);
  // A new font starts at 0 uses, so in a full cache it is among the first to be replaced unless
  // FontCacheFind or FontSelect meets it again.
  e = FontCacheEntry{
      .height = height, .width = 0, .weight = weight, .face = {}, .font = font, .useCount = 0};
  StrCopyLimit(e.face, face, kFontFaceSize);
  return slot;
}

// Makes the font and makes it current: 0, or 1 when the face is not usable.
int32_t FontCreate(const char* face, int32_t size, int32_t shadow, int32_t quality,
                   int32_t weight) {
  const int32_t height = RenderHeight(size, quality);
  int32_t slot = FontCacheFind(face, height, weight);
  if (slot < 0) {
    if (!FontExists(face)) return 1;
    PlatGlyphFont* font = PlatGlyphFontCreate(face, height);
    if (font == nullptr) return 1;
    slot = FontCacheAdd(font, face, height, weight);
  }
  // The globals change only from here on, after the font is certain, so a failed face leaves the
  // previous selection intact while FontSelect tries the next candidate.
  gFontCurrent = slot;
  gFontDescent = PlatGlyphFontDescent(gFontCache[slot].font);
  gFontSize = size;
  gFontShadow = shadow;
  gFontQuality = quality;
  // The pointer test avoids copying gFontFace onto itself.
  if (face != gFontFace) StrCopyLimit(gFontFace, face, kFontFaceSize);
  return 0;
}

// The first face the platform offers, or null.
const char* FirstUsableFace(char* out) {
  // Emptied first, so that an enumeration that offers no face is recognised below and gives null.
  out[0] = '\0';
  PlatFontEnumFaces(
      [](const char* face, void* user) {
        StrCopyLimit(static_cast<char*>(user), face, kFontFaceSize);
        return false;
      },
      out);
  return out[0] != '\0' ? out : nullptr;
}

void FreeKept() {
  for (auto& code : gFontKeep)
    for (FontKeepEntry& e : code) {
      MemFree(&e.glyph.handle, &e.glyph.data);
      e = FontKeepEntry{};
    }
}

// The highest index is 0x83D6 - 0x8140 = 662, inside the 694 slots. Both smoothed qualities share
// slot 1, so they displace each other, while a plain glyph stays beside them.
FontKeepEntry* KeepSlot(int32_t code, int32_t size, int32_t quality) {
  if (code < kFontKeepFirst || code > kFontKeepLast || size < kFontKeepMinSize ||
      size > kFontKeepMaxSize)
    return nullptr;
  return &gFontKeep[code - kFontKeepFirst][quality == kFontQualityPlain ? 0 : 1];
}

// A slot is picked by code and kind of quality only, so size, exact quality and boldness must be
// compared before its glyph is used. The face is not compared: FontDrawChar empties the whole set
// when it changes.
const FontKeepEntry* FontFindKeep(int32_t code, int32_t size, int32_t quality, int32_t bold) {
  const FontKeepEntry* e = KeepSlot(code, size, quality);
  if (e == nullptr || e->glyph.data == nullptr || e->size != size || e->quality != quality ||
      e->bold != bold)
    return nullptr;
  return e;
}

void FontKeepGlyph(int32_t code, const FontGlyph& g) {
  FontKeepEntry* e = KeepSlot(code, gFontSize, gFontQuality);
  if (e == nullptr) return;
  if (e->glyph.data != nullptr && e->size == gFontSize && e->quality == gFontQuality &&
      e->bold == gFontBold)
    return;
  // The old glyph goes before the copy is attempted. If memory runs out the slot is simply empty,
  // and the character is rendered anew at its next draw.
  MemFree(&e->glyph.handle, &e->glyph.data);
  *e = FontKeepEntry{};
  // The levels are copied because g.levels points into a work block that the next render
  // overwrites.
  if (!MemAllocCopy(&e->glyph.handle, &e->glyph.data, g.levels, g.width * g.height, "FontKeep"))
    return;
  e->width = g.width;
  e->height = g.height;
  e->originX = g.originX;
  e->originY = g.originY;
  e->size = gFontSize;
  e->quality = static_cast<uint8_t>(gFontQuality);
  e->bold = static_cast<uint8_t>(gFontBold);
}

// Sums each n x n block of a w x h level picture (both multiples of n) into one level.
void Reduce(const uint8_t* in, int32_t w, int32_t h, int32_t n, uint8_t* out) {
  // With input pixels of 0 or 1 a sum is at most n * n, so 4 for n = 2 and 16 for n = 4. A 4 x 4
  // block with five set pixels becomes level 5.
  const int32_t ow = w / n;
  for (int32_t oy = 0; oy < h / n; ++oy)
    for (int32_t ox = 0; ox < ow; ++ox) {
      int32_t sum = 0;
      for (int32_t dy = 0; dy < n; ++dy)
        for (int32_t dx = 0; dx < n; ++dx) sum += in[(oy * n + dy) * w + ox * n + dx];
      out[oy * ow + ox] = static_cast<uint8_t>(sum);
    }
}

// Every set pixel sets an n x n block whose top-left corner it is (the padding holds the spill),
// a row of the block at a time.
void Spread(const uint8_t* in, int32_t w, int32_t h, int32_t n, uint8_t* out) {
  // The output must be a different buffer from the input, or pixels set here would be read as
  // glyph pixels and spread again.
  std::fill(out, out + w * h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (!in[y * w + x]) continue;
      // Cut at the right edge so a block does not wrap into the next row: with w = 20, n = 4 and x
      // = 18 the run is 2.
      const int32_t run = std::min(n, w - x);
      for (int32_t dy = 0; dy < n && y + dy < h; ++dy) std::fill_n(out + (y + dy) * w + x, run, 1);
    }
}

void PutHeader(uint8_t* block, int32_t w, int32_t h) {
  WriteU16(block, static_cast<uint32_t>(w));
  WriteU16(block + 2, static_cast<uint32_t>(h));
}

// Puts a glyph's levels into a 32-bit picture in one colour, clipped to the picture: at quality 0
// a set pixel is the colour, opaque; a full level likewise; a partial level is blended in.
// The corner is wide: a script's position plus the glyph's origin may lie past the int32 range.
void FontBlendGlyph(uint8_t* dst, int32_t width, int32_t height, const FontGlyph& g, int64_t gx,
                    int64_t gy, const FontColor& c, int32_t quality) {
  const int32_t full = quality == kFontQualityLow ? 4 : quality == kFontQualityHigh ? 16 : 1;
  // Alpha per level: at low quality levels 1 to 3 give 64, 128 and 192, at high quality 15 gives
  // 240. A full level would reach 256, which is why it is handled apart as 255.
  const int32_t step = quality == kFontQualityLow ? 64 : 16;
  // Clipping happens on the loop bounds, so a glyph wholly outside gives an empty loop. For gx =
  // -3 and a width of 10, x runs from 0 to 6 and reading starts at glyph column 3.
  const int64_t x0 = std::max<int64_t>(gx, 0), x1 = std::min<int64_t>(gx + g.width, width);
  const int64_t y0 = std::max<int64_t>(gy, 0), y1 = std::min<int64_t>(gy + g.height, height);
  for (int64_t y = y0; y < y1; ++y)
    for (int64_t x = x0; x < x1; ++x) {
      const int32_t k = g.levels[(y - gy) * g.width + (x - gx)];
      if (k == 0) continue;
      uint8_t* d = dst + (y * width + x) * 4;
      const int32_t s[3] = {c.b, c.g, c.r};
      // A pixel with alpha 0 has no colour worth mixing, so the glyph's colour is stored
      // unweighted with its own alpha.
      if (quality == kFontQualityPlain || k >= full || d[3] == 0) {
        const int32_t a = quality == kFontQualityPlain || k >= full ? 255 : k * step;
        d[0] = static_cast<uint8_t>(s[0]), d[1] = static_cast<uint8_t>(s[1]);
        d[2] = static_cast<uint8_t>(s[2]), d[3] = static_cast<uint8_t>(a);
        continue;
      }
      // The compositor's straight-alpha rule: alphas add up, colours are weighted by them.
      const int32_t a = k * step;
      const int32_t da = d[3];
      // Capped because the sum can pass a byte: 200 plus 128 gives 255, not 328. The result also
      // indexes gDivTable below.
      const int32_t na = std::min(255, da + a);
      for (int32_t i = 0; i < 3; ++i) {
        const int32_t p = gBlendTable[da][d[i]];
        d[i] = static_cast<uint8_t>(gDivTable[p + gBlendTable[a][s[i] - p]][na]);
      }
      d[3] = static_cast<uint8_t>(na);
    }
}

void DrawInto(uint8_t* picture, int32_t width, int32_t height, const FontGlyph& g, int64_t gx,
              int64_t gy, const FontColor* color, const FontColor* shadow) {
  if (picture == nullptr || color == nullptr) return;
  // The shadow is drawn first so that the character covers it where they overlap. It needs both a
  // colour from the caller and gFontShadow; a null main colour suppresses it too.
  if (shadow != nullptr && gFontShadow)
    FontBlendGlyph(picture, width, height, g, gx + 2, gy + 2, *shadow, gFontQuality);
  FontBlendGlyph(picture, width, height, g, gx, gy, *color, gFontQuality);
}

}  // namespace

void FontInit() {
  gFontSize = -1;
  gFontShadow = gFontUserShadow = gFontQuality = gFontUserQuality = gFontBold = 1;
  gFontCurrent = -1;
  gFontDescent = 0;
  gKeepFace[0] = '\0';
  gNoFontReported = 0;
  gReportedCount = 0;
  for (FontCacheEntry& e : gFontCache) e = FontCacheEntry{};
  for (auto& code : gFontKeep)
    for (FontKeepEntry& e : code) e = FontKeepEntry{};
  // The results are not checked here, since Work allocates a block that has no data when it is
  // first needed.
  MemAlloc(&gTmp1.handle, &gTmp1.data, kFontTmp1Size, "FONT_TMP1_BUF");
  MemAlloc(&gTmp2.handle, &gTmp2.data, kFontTmp2Size, "FONT_TMP2_BUF");
  MemAlloc(&gTmp3.handle, &gTmp3.data, kFontTmp2Size, "FONT_TMP3_BUF");
}

void FontRelease() {
  for (MemBlock* b : {&gTmp1, &gTmp2, &gTmp3}) MemFree(&b->handle, &b->data);
  FreeKept();
  for (FontCacheEntry& e : gFontCache) {
    PlatGlyphFontDelete(e.font);
    e = FontCacheEntry{};
  }
  gFontCurrent = -1;
}

int32_t FontExists(const char* face) { return face && PlatFontFaceExists(face) ? 1 : 0; }

int32_t FontSelect(const char* face, int32_t size, int32_t shadow, int32_t quality) {
  char asked[kFontFaceSize];
  // A local copy limited like the stored faces, so that long names are cut alike before they are
  // compared.
  StrCopyLimit(asked, face ? face : gFontFace, kFontFaceSize);
  if (size == -1) size = gFontSize;
  // Before the first selection gFontSize is -1, so a kept size becomes 4. The clamped size can
  // then never equal -1, and the shortcut below cannot be taken too early.
  size = std::clamp(size, kFontMinSize, kFontMaxSize);
  if (shadow == -1) shadow = gFontShadow;
  if (quality == -1) quality = gFontQuality;
  if (quality < kFontQualityPlain || quality > kFontQualityHigh) quality = kFontQualityPlain;
  if (size == gFontSize && shadow == gFontShadow && quality == gFontQuality &&
      StrCompare(asked, gFontFace) == 0) {
    if (gFontCurrent < 0) return -1;
    if (gFontCache[gFontCurrent].useCount < kUseCountLimit) ++gFontCache[gFontCurrent].useCount;
    return gFontCurrent;
  }
  // The 0 returned here is not a slot number, whereas the shortcut above returns one. Callers can
  // only rely on -1 meaning that there is no font.
  if (FontCreate(asked, size, shadow, quality, kFontWeightNormal) == 0) return 0;
  // The face cannot be had: the player's face, the standard faces and the first usable face are
  // tried in turn, with the player's shadow and smoothing.
  char first[kFontFaceSize];
  const char* candidates[] = {gFontUserFace, kFallbackFaces[0], kFallbackFaces[1],
                              kFallbackFaces[2], FirstUsableFace(first)};
  for (const char* candidate : candidates)
    if (candidate &&
        FontCreate(candidate, size, gFontUserShadow, gFontUserQuality, kFontWeightNormal) == 0)
      return 0;
  gFontCurrent = -1;
  // Reported once until FontInit resets the flag, as a selection may be repeated for each piece of
  // text.
  if (!gNoFontReported) {
    gNoFontReported = 1;
    char line[96];
    FmtString(line, sizeof line, "no usable font for the game's text (asked for %s)", asked);
    PlatErrorLine(line);
  }
  return -1;
}

int32_t FontGetGlyph(int32_t code, FontGlyph* glyph) {
  if (gFontCurrent < 0) return 0;
  PlatGlyphFont* font = gFontCache[gFontCurrent].font;
  PlatGlyphMetrics m{};
  // Asked twice: with no buffer for the byte count, then with one for the bits. A negative count
  // or a different count the second time is a failure.
  const int32_t bytes = PlatGlyphGet(font, code, &m, nullptr, 0);
  uint8_t* raw = bytes >= 0 ? Work(&gTmp1, bytes, "FONT_TMP1_BUF") : nullptr;
  if (raw == nullptr || PlatGlyphGet(font, code, &m, raw, bytes) != bytes) {
    ReportGlyphOnce(code);
    return 0;
  }
  const int32_t quality = gFontQuality;
  const bool smooth = quality != kFontQualityPlain;
  // Smoothing pads to a multiple of 4, so that both 2 and 4 divide it, plus 4 more to hold what
  // Spread adds on the right and below. A width of 13 becomes 13 + 4 + 3 = 20.
  const int32_t w = m.width + (smooth ? 4 + ((-m.width) & 3) : 0);
  const int32_t h = m.height + (smooth ? 4 + ((-m.height) & 3) : 0);
  const int64_t pixels = static_cast<int64_t>(w) * h;
  uint8_t* unpacked = Work(&gTmp2, pixels + 4, "FONT_TMP2_BUF");
  uint8_t* spread = smooth ? Work(&gTmp3, pixels + 4, "FONT_TMP3_BUF") : unpacked;
  if (unpacked == nullptr || spread == nullptr || w > 0xFFFF || h > 0xFFFF) {
    ReportGlyphOnce(code);
    return 0;
  }
  // The levels follow the 4 bytes PutHeader fills with two 16-bit sizes, which is why sizes above
  // 0xFFFF are refused above.
  uint8_t* levels = unpacked + 4;
  std::fill(levels, levels + pixels, 0);
  // Both spaces stay blank whatever bits the platform delivered, but keep their metrics.
  if (code != ' ' && code != kFullWidthSpace) {
    const int32_t pitch = PlatGlyphPitch(m.width);
    // Bits run from the left, highest first: x = 10 is bit 5 of the row's second byte.
    for (int32_t y = 0; y < m.height; ++y)
      for (int32_t x = 0; x < m.width; ++x)
        levels[y * w + x] = (raw[y * pitch + x / 8] >> (7 - x % 8)) & 1;
  }
  // The descent is added while both values are at rendering height, so one shift below scales them
  // together.
  int32_t originX = m.originX, originY = m.originY + gFontDescent;
  int32_t outW = w, outH = h;
  if (smooth) {
    const int32_t n = quality == kFontQualityLow ? 2 : 4;
    // High quality without bold spreads by 1, a plain copy, which gives thinner strokes; low
    // quality thickens regardless of gFontBold.
    const int32_t spreadBy = quality == kFontQualityLow || gFontBold ? n : 1;
    Spread(levels, w, h, spreadBy, spread + 4);
    // The reduced picture overwrites the unpacked one, which is no longer needed once it has been
    // spread.
    Reduce(spread + 4, w, h, n, levels);
    outW = w / n, outH = h / n;
    // The shift rounds down for negative origins too: -3 becomes -2 at low quality, where a
    // division would give -1.
    originX >>= n == 2 ? 1 : 2;
    originY >>= n == 2 ? 1 : 2;
  }
  PutHeader(unpacked, outW, outH);
  *glyph = FontGlyph{
      .levels = levels, .width = outW, .height = outH, .originX = originX, .originY = originY};
  return 1;
}

int32_t FontDrawChar(void* pictureA, void* pictureB, int32_t width, int32_t height, int32_t code,
                     int32_t x, int32_t y, const FontColor* colorA, const FontColor* shadowA,
                     const FontColor* colorB, const FontColor* shadowB) {
  // Kept glyphs carry no face of their own, so the set is emptied before the lookup whenever the
  // face has changed.
  if (StrCompare(gFontFace, gKeepFace) != 0) {
    FreeKept();
    StrCopyLimit(gKeepFace, gFontFace, kFontFaceSize);
  }
  FontGlyph g{};
  if (const FontKeepEntry* e = FontFindKeep(code, gFontSize, gFontQuality, gFontBold)) {
    g = FontGlyph{.levels = static_cast<const uint8_t*>(e->glyph.data),
                  .width = e->width,
                  .height = e->height,
                  .originX = e->originX,
                  .originY = e->originY};
  } else {
    if (!FontGetGlyph(code, &g)) return 0;
    // Keeping may fail or not apply to this code; g still points at the work block, so drawing
    // goes on either way.
    FontKeepGlyph(code, g);
  }
  // Tested after the glyph was obtained, so the answer tells whether it can be rendered even for
  // an empty picture.
  if (width <= 0 || height <= 0) return 1;
  // The glyph's top is measured up from the cell's bottom edge: y = 100, size 24 and originY 20
  // put it at 104.
  const int64_t gx = int64_t{x} + g.originX, gy = int64_t{y} + gFontSize - g.originY;
  DrawInto(static_cast<uint8_t*>(pictureA), width, height, g, gx, gy, colorA, shadowA);
  DrawInto(static_cast<uint8_t*>(pictureB), width, height, g, gx, gy, colorB, shadowB);
  return 1;
}

// This changes the shared selection, so later text keeps the size, the missing shadow and the high
// quality until FontSelect is called again.
void FontSelectBankText(int32_t size) { FontSelect(nullptr, size, 0, 2); }

void FontDrawBankGlyph(void* pixels, int32_t width, int32_t height, int32_t code, int32_t x,
                       int32_t y, uint8_t red, uint8_t green, uint8_t blue) {
  const FontColor color{red, green, blue};
  FontDrawChar(pixels, nullptr, width, height, code, x, y, &color, nullptr, nullptr, nullptr);
}
