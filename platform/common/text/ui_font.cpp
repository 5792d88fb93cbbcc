// Faces through fontconfig, text through FreeType.
#include "platform/common/text/ui_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/common/text/font_library.h"
#include "platform/common/text/text.h"

// Finds, caches, measures and draws the faces for text the platform paints itself. UiFontGet turns
// a Shift-JIS face name into a family through UiFaceFamily, has FontMatchFile find a file for it
// and opens that with FreeType; the result stays in gFonts, which keeps ownership, and callers
// hold a plain pointer. UiFontTextWidth and UiFontDraw step through text with the same
// NextCodePoint and the same rounding of advances. The font work runs under FontLibraryLock, which
// UiFontReleaseAll expects its caller to hold; after that call the pointers handed out are dead.
struct UiFont {
  FT_Face face;
  int32_t ascent;
  int32_t height;
};

namespace {

// The Windows face names the game asks for, and the installed faces that stand for them.
struct Alias {
  const char* sjis;
  const char* family;
};
constexpr Alias kAliases[] = {
    {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", "IPAGothic"},  // ＭＳ ゴシック
    {"\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e",
     "IPAPGothic"},                                                  // ＭＳ Ｐゴシック
    {"\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", "IPAMincho"},           // ＭＳ 明朝
    {"\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9", "IPAPMincho"},  // ＭＳ Ｐ明朝
};

// Keyed by family, clamped pixel size and the cell flag. A null value records a face that could
// not be opened, so that it is not tried again.
std::map<std::tuple<std::string, int32_t, bool>, std::unique_ptr<UiFont>> gFonts;

// The families fontconfig knows that cover Japanese with outlines, in its order.
std::vector<std::string> JapaneseFamilies() {
  std::vector<std::string> out;
  if (!FontconfigReady()) return out;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    // The string belongs to the set, so it is copied before the set is destroyed.
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
      out.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcLangSetDestroy(langs);
  FcPatternDestroy(pattern);
  // std::unique drops only neighbouring repeats, so the sort must come first; it also leaves the
  // list in byte order.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool Installed(const std::string& family, const std::vector<std::string>& families) {
  return std::find(families.begin(), families.end(), family) != families.end();
}

// The next code point of UTF-8 text (a broken byte counts as itself).
char32_t NextCodePoint(const std::string& s, size_t* i) {
  unsigned char c = static_cast<unsigned char>(s[(*i)++]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // Keeps the payload bits of the first byte; the loop adds six from each further one. E3 81 82
  // gives 3, then 0xC1, then 0x3042.
  char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
  for (int k = 0; k < extra && *i < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[(*i)++]) & 0x3F);
  return cp;
}

}  // namespace

bool UiFaceFamily(const char* sjisFace, std::string* family) {
  const char* face = sjisFace ? sjisFace : "";
  for (const Alias& a : kAliases)
    if (std::strcmp(face, a.sjis) == 0) {
      *family = a.family;
      return true;
    }
  return TextSjisToUtf8(face, family);
}

std::vector<std::string> UiJapaneseFaces(bool all) {
  std::lock_guard lock(FontLibraryLock());
  std::vector<std::string> families = JapaneseFamilies();
  std::vector<std::string> out;
  for (const Alias& a : kAliases)
    if (Installed(a.family, families)) out.push_back(TextSjisToUtf8Lossy(a.sjis));
  if (!all) return out;
  for (const std::string& f : families) {
    bool aliased = std::any_of(std::begin(kAliases), std::end(kAliases),
                               [&f](const Alias& a) { return f == a.family; });
    if (!aliased) out.push_back(f);
  }
  return out;
}

UiFont* UiFontGet(const char* sjisFace, int32_t pixels, bool cell) {
  std::string family;
  if (!UiFaceFamily(sjisFace, &family)) family.clear();
  // Clamped before the key is made, so sizes 300 and 256 share one entry.
  pixels = std::clamp(pixels, 4, 256);
  std::lock_guard lock(FontLibraryLock());
  auto key = std::make_tuple(family, pixels, cell);
  auto it = gFonts.find(key);
  if (it != gFonts.end()) return it->second.get();
  FT_Library library = FontFreeType();
  std::string file;
  int index = 0;
  FT_Face face = nullptr;
  if (!library || !FontMatchFile(family, &file, &index) ||
      FT_New_Face(library, file.c_str(), index, &face) != 0) {
    gFonts[key] = nullptr;
    return nullptr;
  }
  // FreeType takes these sizes in 1/64 pixel, so 12 pixels are passed as 768; the zero width
  // follows the height.
  FT_Size_RequestRec request{cell ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL, 0,
                             pixels * 64, 0, 0};
  if (FT_Request_Size(face, &request) != 0) {
    FT_Done_Face(face);
    gFonts[key] = nullptr;
    return nullptr;
  }
  auto font = std::make_unique<UiFont>();
  font->face = face;
  // Rounded up to whole pixels from 1/64 units: an ascender of 700 gives 11, and a descender of
  // -150 adds 3 to the height.
  font->ascent = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
  font->height = font->ascent + static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);
  UiFont* raw = font.get();
  gFonts[key] = std::move(font);
  return raw;
}

void UiFontReleaseAll() {
  // UiFont has no destructor for its FT_Face, so the face is closed here before the map frees the
  // struct; null entries have none.
  for (auto& [key, font] : gFonts)
    if (font) FT_Done_Face(font->face);
  gFonts.clear();
}

int32_t UiFontHeight(const UiFont* font) { return font ? font->height : 0; }

int32_t UiFontTextWidth(UiFont* font, const std::string& utf8) {
  if (!font) return 0;
  std::lock_guard lock(FontLibraryLock());
  int32_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, &i);
    if (FT_Load_Char(font->face, cp, FT_LOAD_DEFAULT) == 0)
      width += static_cast<int32_t>((font->face->glyph->advance.x + 32) >> 6);
  }
  return width;
}

void UiFontDraw(UiFont* font, uint8_t* bgra, int32_t width, int32_t height, int32_t x, int32_t y,
                const std::string& utf8, uint32_t rgb, const PlatRect& clip) {
  if (!font || !bgra) return;
  std::lock_guard lock(FontLibraryLock());
  // Cutting clip to the picture keeps px and py inside the buffer below.
  PlatRect c{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, width),
             std::min(clip.bottom, height)};
  // Blue first, the byte order of the picture: 0x112233 becomes 33, 22, 11.
  const uint8_t colour[3] = {static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb >> 16)};
  int32_t pen = x;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, &i);
    // A glyph that cannot be loaded is skipped without moving the pen, just as UiFontTextWidth
    // adds nothing for it.
    if (FT_Load_Char(font->face, cp, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot g = font->face->glyph;
    const FT_Bitmap& b = g->bitmap;
    // FreeType's bitmap_top counts upwards from the baseline: with y 10, ascent 11 and bitmap_top
    // 9 the first row is 12.
    int32_t gx = pen + g->bitmap_left, gy = y + font->ascent - g->bitmap_top;
    for (int32_t row = 0; row < static_cast<int32_t>(b.rows); ++row) {
      int32_t py = gy + row;
      if (py < c.top || py >= c.bottom) continue;
      for (int32_t col = 0; col < static_cast<int32_t>(b.width); ++col) {
        int32_t px = gx + col;
        if (px < c.left || px >= c.right) continue;
        uint32_t a = b.buffer[row * b.pitch + col];
        uint8_t* d = bgra + (static_cast<size_t>(py) * width + px) * 4;
        // Alpha is left as it was. A channel of 100 moving to 200 at coverage 128 becomes 150.
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>(d[k] + ((colour[k] - d[k]) * static_cast<int32_t>(a)) / 255);
      }
    }
    pen += static_cast<int32_t>((g->advance.x + 32) >> 6);
  }
}
