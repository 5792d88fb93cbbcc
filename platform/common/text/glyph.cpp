// Glyphs of the installed faces: fontconfig finds the face's file, FreeType renders 1-bit glyphs.
// The cell height is turned into FreeType's em size through the face's Windows ascent and descent
// (the OS/2 table), so a face is as high for a cell height as the game expects.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/common/text/font_library.h"
#include "platform/common/text/glyph_backend.h"
#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"

namespace {

// Creates fonts for a face name and cell height and hands out their glyphs as 1-bit bitmaps.
// PlatGlyphFontCreate picks the provider once, test boxes if installed and FreeType otherwise, and
// the font's boxes pointer steers every later call. For an installed face, InstalledCreate matches
// the file and scales the em, and InstalledGet then renders one code at a time. Each font is owned
// by the caller until PlatGlyphFontDelete.
constexpr int32_t kMaxCellHeight = 1024;

// The face's Windows ascent and descent in font units (the OS/2 table; the horizontal header
// when the face has none).
void WinMetrics(FT_Face face, int32_t* ascent, int32_t* descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks an absent OS/2 table with version 0xFFFF.
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
    return;
  }
  *ascent = face->ascender;
  *descent = -face->descender;
  // InstalledCreate divides by ascent plus descent, so a sum that is not positive is replaced by
  // the em height with no descent.
  if (*ascent + *descent <= 0) *ascent = face->units_per_EM, *descent = 0;
}

// The code point of a Shift-JIS code, or -1.
int32_t CodePoint(int32_t code) {
  if (code >= 0x20 && code <= 0x7E) return code;
  // Single-byte half-width katakana map in one run: 0xB1 becomes 0xFF61 + 0x10 = 0xFF71.
  if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);
  if (code < 0x100 || code > 0xFFFF) return -1;
  // A two-byte code goes through UTF-8 and is decoded by hand: 0x82A0 becomes E3 81 82, which
  // gives 0x3042.
  const char sjis[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
  std::string utf8;
  if (!TextSjisToUtf8(sjis, &utf8) || utf8.empty()) return -1;
  const auto* u = reinterpret_cast<const unsigned char*>(utf8.data());
  if (utf8.size() == 2) return (u[0] & 0x1F) << 6 | (u[1] & 0x3F);
  if (utf8.size() == 3) return (u[0] & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F);
  return utf8.size() == 1 ? u[0] : -1;
}

bool PixelSet(const FT_Bitmap& b, int32_t x, int32_t y) {
  const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
  // The leftmost pixel is the top bit: x = 10 reads bit 5 of byte 1.
  if (b.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] >> (7 - x % 8)) & 1;
  return row[x] >= 128;  // a grey bitmap (embedded in the face) is cut at half coverage
}

// Returns the bytes the bitmap needs, or -1 when the code has no code point or cannot be rendered.
// The metrics are filled even when the buffer is null or too small, so a caller can ask for the
// size first.
int32_t InstalledGet(const PlatGlyphFont* font, int32_t code, PlatGlyphMetrics* metrics,
                     uint8_t* buffer, int32_t size) {
  const int32_t cp = CodePoint(code);
  if (cp < 0) return -1;
  FT_Face face = font->face;
  if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return -1;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& b = slot->bitmap;
  if (b.pixel_mode != FT_PIXEL_MODE_MONO && b.pixel_mode != FT_PIXEL_MODE_GRAY) return -1;
  // A glyph without pixels, such as a space, is reported as one clear pixel and keeps its advance,
  // rounded from 26.6 to whole pixels like the others (500 becomes 8).
  const bool blank = b.width == 0 || b.rows == 0;
  const int32_t width = blank ? 1 : static_cast<int32_t>(b.width);
  const int32_t height = blank ? 1 : static_cast<int32_t>(b.rows);
  const int32_t pitch = PlatGlyphPitch(width);
  const int32_t bytes = pitch * height;
  *metrics = PlatGlyphMetrics{.width = width,
                              .height = height,
                              .originX = blank ? 0 : slot->bitmap_left,
                              .originY = blank ? 0 : slot->bitmap_top,
                              .advance = static_cast<int32_t>((slot->advance.x + 32) >> 6)};
  if (buffer == nullptr || size < bytes) return bytes;
  // The loop only sets bits, so the buffer has to start clear.
  std::memset(buffer, 0, bytes);
  if (blank) return bytes;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (PixelSet(b, x, y)) buffer[y * pitch + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return bytes;
}

PlatGlyphFont* InstalledCreate(const char* sjisFace, int32_t cellHeight) {
  std::string family, file;
  int index = 0;
  if (!UiFaceFamily(sjisFace, &family) || family.empty()) return nullptr;
  // Held to the end of the function, because the shared library, the matching and the making or
  // freeing of a face all require it.
  std::lock_guard hold(FontLibraryLock());
  FT_Library library = FontFreeType();
  FT_Face face = nullptr;
  if (!library || !FontMatchFile(family, &file, &index) ||
      FT_New_Face(library, file.c_str(), index, &face) != 0)
    return nullptr;
  int32_t ascent, descent;
  WinMetrics(face, &ascent, &descent);
  // The em size that makes the Windows ascent plus descent one cell, in 26.6 pixels.
  const int64_t em64 =
      (static_cast<int64_t>(cellHeight) * 64 * face->units_per_EM + (ascent + descent) / 2) /
      (ascent + descent);
  // At 72 dpi a point is a pixel, so em64 is in 64ths of a pixel. For a cell of 16, an em of 1000,
  // ascent 1000 and descent 200, it is 853, about 13.3 pixels.
  if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, std::max<int64_t>(em64, 1), 72, 72) != 0) {
    // No PlatGlyphFont owns the face yet, so it is freed here.
    FT_Done_Face(face);
    return nullptr;
  }
  // The descent scaled to the cell and rounded: 200 of 1200 units in a cell of 16 gives 3.
  const int32_t cellDescent = static_cast<int32_t>(
      (static_cast<int64_t>(descent) * cellHeight + (ascent + descent) / 2) / (ascent + descent));
  return new PlatGlyphFont{nullptr, face, cellHeight, cellDescent};
}

}  // namespace

PlatGlyphFont* PlatGlyphFontCreate(const char* sjisFace, int32_t cellHeight) {
  if (sjisFace == nullptr || cellHeight < 1 || cellHeight > kMaxCellHeight) return nullptr;
  const PlatGlyphBoxes* boxes = GlyphBoxesInUse();
  // With test boxes in use, a face they do not serve gives null; there is no fallback to the
  // installed faces.
  PlatGlyphFont* font =
      boxes ? GlyphBoxesCreate(boxes, sjisFace, cellHeight) : InstalledCreate(sjisFace, cellHeight);
  if (font && font->boxes) GlyphBoxesCountFont(1);
  return font;
}

void PlatGlyphFontDelete(PlatGlyphFont* font) {
  if (font == nullptr) return;
  if (font->boxes) GlyphBoxesCountFont(-1);
  if (font->face) {
    // Freeing a face changes the shared FreeType library, hence the lock.
    std::lock_guard hold(FontLibraryLock());
    FT_Done_Face(font->face);
  }
  delete font;
}

int32_t PlatGlyphFontDescent(const PlatGlyphFont* font) { return font ? font->descent : 0; }

int32_t PlatGlyphGet(PlatGlyphFont* font, int32_t code, PlatGlyphMetrics* metrics, uint8_t* buffer,
                     int32_t size) {
  if (font == nullptr || metrics == nullptr) return -1;
  // Goes by the font and not by GlyphBoxesInUse, so a font keeps its provider when the test
  // changes it. Only calls with a buffer count as requests, not size queries.
  if (!font->boxes) return InstalledGet(font, code, metrics, buffer, size);
  if (buffer) GlyphBoxesCountRequest();
  return GlyphBoxesGet(font, code, metrics, buffer, size);
}
