/*
 * Loads frame pictures on first use, cuts them into one-part sprites and draws window frames from
 * those sprites. WakuLoad is the way in for pictures: it reads a file, has WakuCutParts turn the
 * pixels into a DataLink, and records the part sizes by which WakuDraw later steps. WakuLayout
 * needs no picture; it works out from constant tables how many repeated pieces fit around a text
 * area, and those counts are what WakuDraw takes. The pictures live in gWakuImages by set and
 * number, while the cut depends on the set's type in gWakuType, so the type has to be settled
 * before the first load.
 */
#include "message/waku.h"

#include <algorithm>
#include <cstring>

#include "blit/compose.h"
#include "core/config/system.h"
#include "core/services/bytes.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "graphics/image.h"
#include "graphics/sprite.h"
#include "message/text.h"
#include "platform/plat_box.h"

WakuImage gWakuImages[kWakuSetCount][kWakuPerSet];
int32_t gWakuFixedWidth[kWakuSetCount];
int32_t gWakuFixedHeight[kWakuSetCount];

namespace {

struct PartRectangle {
  int32_t x, y, w, h;
};

// The twelve parts of each layout type: corners, repeated edge pieces and side pieces.
constexpr PartRectangle kParts[5][kWakuParts] = {
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 16},
     {0, 24, 8, 16},
     {0, 40, 8, 16},
     {104, 8, 8, 16},
     {104, 24, 8, 16},
     {104, 40, 8, 16},
     {0, 56, 48, 8},
     {48, 56, 16, 8},
     {64, 56, 48, 8}},
    {{0, 0, 48, 16},
     {48, 0, 16, 16},
     {64, 0, 48, 16},
     {0, 16, 16, 16},
     {0, 32, 16, 16},
     {0, 48, 16, 16},
     {96, 16, 16, 16},
     {96, 32, 16, 16},
     {96, 48, 16, 16},
     {0, 64, 48, 16},
     {48, 64, 16, 16},
     {64, 64, 48, 16}},
    {{0, 0, 72, 24},
     {72, 0, 24, 24},
     {96, 0, 72, 24},
     {0, 24, 16, 16},
     {0, 48, 16, 16},
     {0, 72, 16, 16},
     {152, 24, 16, 16},
     {152, 48, 16, 16},
     {152, 72, 16, 16},
     {0, 96, 72, 24},
     {72, 96, 24, 24},
     {96, 96, 72, 24}},
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 16},
     {0, 24, 8, 2},
     {0, 26, 8, 16},
     {104, 8, 8, 16},
     {104, 24, 8, 2},
     {104, 26, 8, 16},
     {0, 42, 48, 8},
     {48, 42, 16, 8},
     {64, 42, 48, 8}},
    {{0, 0, 48, 8},
     {48, 0, 16, 8},
     {64, 0, 48, 8},
     {0, 8, 8, 8},
     {0, 16, 8, 2},
     {0, 18, 8, 8},
     {104, 8, 8, 8},
     {104, 16, 8, 2},
     {104, 18, 8, 8},
     {0, 26, 48, 8},
     {48, 26, 16, 8},
     {64, 26, 48, 8}},
};

// Layout constants: the top row's fixed width M and piece width O, the sides' fixed height V and
// piece height R, the border widths L (= right) and heights T (= bottom).
struct LayoutConstants {
  int32_t m, o, v, r, l, t;
};
// These rows must agree with kParts. For type 0, M is the two top corners (48 + 48 = 96), O the
// width of part 1, V the fixed pieces down one side (8 + 16 + 16 + 8 = 48) and R the height of
// part 4.
constexpr LayoutConstants kLayout[5] = {{96, 16, 48, 16, 8, 8},
                                        {96, 16, 64, 16, 16, 16},
                                        {144, 24, 80, 16, 16, 24},
                                        {96, 16, 48, 2, 8, 8},
                                        {96, 16, 32, 2, 8, 8}};

constexpr int32_t kSpriteOverhead = kChrHeaderSize + kChrPartHeaderSize;  // 208

bool Valid(int32_t set, int32_t number) {
  return set >= 0 && set < kWakuSetCount && number >= 0 && number < kWakuPerSet;
}

// Resets the whole struct after the free, so that no kind or size outlives the pixels it
// described.
void FreeImage(GrpImage* image) {
  ImgFree(image);
  *image = GrpImage{};
}

// The missing-file report of debug mode: "●FileErr：枠のファイルが見つかりません。".
void ReportMissing(int32_t set, int32_t number, const char* key, const char* name) {
  char detail[96];
  // 　#WAKU.%03d.%03d.NAME="name"
  FmtString(detail, sizeof detail, "\x81\x40#WAKU.%03d.%03d.%s=\"%s\"", set, number, key, name);
  DbgMessage(
      "\x81\x9c"
      "FileErr\x81\x46\x98\x67\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa"
      "\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42",
      detail, 1);
}

// Loads one of the two pictures after the existence check; 1 when a tested file was absent.
int32_t LoadChecked(int32_t set, int32_t number, const char* key, const char* name, int32_t exists,
                    GrpImage* into) {
  WakuImage& w = gWakuImages[set][number];
  // Debug mode never tries to load an absent file. The report comes while missing is still 0, so
  // it appears once although WakuDraw calls WakuLoad on each draw.
  if (gDebugMode && exists != 1) {
    if (!w.missing) ReportMissing(set, number, key, name);
    return 1;
  }
  // Outside debug mode an absent file is still tried until missing is set; after that a load needs
  // the check to have found the file.
  if (!w.missing || exists == 1) ImgLoad(into, name);
  return exists == 1 ? 0 : 1;
}

// The parts' sizes from the sprites' full sizes (at most 256 parts).
void ReadPartSizes(const GrpImage& picture, int32_t* widths, int32_t* heights) {
  for (int32_t k = 0; k < 256; ++k) {
    int32_t size = 0;
    // A fresh, zeroed info for each slot keeps one slot's size from carrying over to the next.
    ChrSpriteInfo info{};
    const uint8_t* blob = ImgSpriteSlot(&picture, k, &size);
    ChrReadInfo(blob, size, &info);
    widths[k] = info.fullWidth;
    heights[k] = info.fullHeight;
  }
}

// Cuts a loaded picture into part sprites.
void WakuCutParts(GrpImage* picture, int32_t type) {
  // A picture that is already parts is left alone: its data is then a DataLink and no longer
  // pixels.
  if (picture->data.data == nullptr || picture->kind == kImgParts) return;
  WakuColorKey(picture);
  GrpImage link{};
  // The fixed type has no pieces to repeat, so the whole picture becomes the single sprite in slot
  // 0. The corners passed are inclusive, hence width - 1 and height - 1.
  if (type == kWakuTypeFixed) {
    MemBlock sprite{};
    int32_t size = 0;
    if (!ImgMakeSprite(picture->data.data, picture->width, picture->height, 0, 0,
                       picture->width - 1, picture->height - 1, 0, 0, &sprite.handle, &sprite.data,
                       &size))
      return;
    MemDataLinkAdd(&link.data.handle, &link.data.data, 1, sprite.data, size);
    MemFree(&sprite.handle, &sprite.data);
  } else {
    // A type outside the table takes the nearest row (7 is cut as 4). WakuLayout clamps in the
    // same way, so cut and layout stay in step.
    const int32_t t = std::clamp(type, 0, 4);
    for (int32_t k = 0; k < kWakuParts; ++k) {
      const PartRectangle& p = kParts[t][k];
      // The slot index has to equal the part number, because WakuDraw picks its sprites by that
      // number; a part that fails therefore still takes up a slot.
      WakuAddPartSprite(&link, kWakuParts, *picture, p.x, p.y, p.w, p.h, "GRDAT_MW_WAKU_TMP");
    }
  }
  WakuTakeLink(picture, &link, "QUV_WAKU");
}

}  // namespace

void WakuColorKey(GrpImage* picture) {
  if (picture->kind != kImgOpaque || picture->data.data == nullptr || picture->width < 1 ||
      picture->height < 1)
    return;
  // The size test above ensures that a first pixel exists to be read here.
  const auto* px = static_cast<const uint8_t*>(picture->data.data);
  ImgColorKeyToAlpha(picture, px[0], px[1], px[2]);
  // The new kind also makes a second call do nothing, so the key is applied once per picture.
  picture->kind = kImgAlpha;
}

int32_t WakuAddPartSprite(GrpImage* link, int32_t slots, const GrpImage& picture, int32_t x,
                          int32_t y, int32_t width, int32_t height, const char* tmpTag) {
  // The size is formed in 64 bits because 65535 x 65535 x 4 does not fit in 32. A 48 x 8 part
  // takes 48 * 8 * 4 + 208 = 1744 bytes.
  const int64_t bytes = int64_t{width} * height * 4 + kSpriteOverhead;
  MemBlock tmp{};
  // The sides stop at 0xFFFF because the part header stores them in 16 bits.
  if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF || bytes > kMemMaxBlock ||
      !MemAlloc(&tmp.handle, &tmp.data, static_cast<int32_t>(bytes), tmpTag)) {
    // The slot stays empty: a part that cannot be made draws nothing.
    return MemDataLinkAdd(&link->data.handle, &link->data.data, slots, nullptr, 0);
  }
  auto* b = static_cast<uint8_t*>(tmp.data);
  b[0] = 1;
  WriteU16(b + 2, 1);
  WriteI32(b + 12, width);
  WriteI32(b + 16, height);
  WriteI32(b + 28, width);
  WriteI32(b + 32, height);
  uint8_t* part = b + kChrHeaderSize;
  part[4] = kChrPartBlended;
  WriteU16(part + 6, width);
  WriteU16(part + 8, height);
  // The pixels go straight behind the two headers. The rectangle's corner (x, y) lands at the
  // sprite's own origin, so each part is stored without its place in the source picture.
  BltCompose(BltParams{.dst = b + kSpriteOverhead,
                       .dstWidth = width,
                       .dstHeight = height,
                       .src = picture.data.data,
                       .srcWidth = picture.width,
                       .srcHeight = picture.height,
                       .srcX = x,
                       .srcY = y,
                       .opacity = 255,
                       .mode = 0});
  const int32_t r = MemDataLinkAdd(&link->data.handle, &link->data.data, slots, tmp.data,
                                   static_cast<int32_t>(bytes));
  // The temporary block is released whether or not the append succeeded; the caller learns the
  // outcome from r.
  MemFree(&tmp.handle, &tmp.data);
  return r;
}

void WakuTakeLink(GrpImage* picture, GrpImage* link, const char* tag) {
  // Without a link the picture keeps its pixels and kind, so a failed cut does not lose the loaded
  // image.
  if (link->data.data == nullptr) return;
  // The old pixels must go before data is overwritten, or their handle would be lost. The link is
  // emptied at the end so that the block has one owner.
  FreeImage(picture);
  picture->data = link->data;
  picture->kind = kImgParts;
  MemCheckUpdate(picture->data.handle, MemOsSize(picture->data.handle), tag);
  *link = GrpImage{};
}

// Forgets the pictures without freeing them, so loaded ones must go through WakuFree first.
// Clearing missing lets absent files be tried and reported again.
void WakuClear(int32_t set, int32_t number) {
  if (!Valid(set, number)) return;
  WakuImage& w = gWakuImages[set][number];
  w.name = GrpImage{};
  w.back = GrpImage{};
  w.missing = 0;
}

// Leaves missing as it is: a file already reported absent is not reported again by the next
// WakuLoad.
void WakuFree(int32_t set, int32_t number) {
  if (!Valid(set, number)) return;
  FreeImage(&gWakuImages[set][number].name);
  FreeImage(&gWakuImages[set][number].back);
}

int32_t WakuCheckFile(int32_t set, int32_t number, char* outName) {
  if (!Valid(set, number) || gWakuConfigs[set][number].name[0] == '\0') return 2;
  if (ImgFileExists(gWakuConfigs[set][number].name)) return 1;
  StrCopyLimit(outName, gWakuConfigs[set][number].name, kFrameNameSize);
  return 0;
}

int32_t WakuCheckBackFile(int32_t set, int32_t number, char* outName) {
  if (!Valid(set, number) || gWakuConfigs[set][number].back[0] == '\0' ||
      gWakuType[set] != kWakuTypeFixed)
    return 2;
  if (ImgFileExists(gWakuConfigs[set][number].back)) return 1;
  StrCopyLimit(outName, gWakuConfigs[set][number].back, kFrameNameSize);
  return 0;
}

void WakuLoad(int32_t set, int32_t number) {
  if (!Valid(set, number)) return;
  WakuImage& w = gWakuImages[set][number];
  const WakuConfig& c = gWakuConfigs[set][number];
  // This also ends the call for the back picture, which is looked for only in a pass that still
  // needs the name picture.
  if (w.name.data.data != nullptr || c.name[0] == '\0') return;
  char name[kFrameNameSize];
  int32_t absent =
      LoadChecked(set, number, "NAME", c.name, WakuCheckFile(set, number, name), &w.name);
  if (w.name.data.data != nullptr) {
    WakuCutParts(&w.name, gWakuType[set]);
    ReadPartSizes(w.name, w.partWidths, w.partHeights);
    // A newly loaded frame makes the text output do its set-up pass before the next character.
    gMsgTextState = kMsgTextSetUpPending;
  }
  if (gWakuType[set] == kWakuTypeFixed && c.back[0] != '\0' && w.back.data.data == nullptr) {
    absent |=
        LoadChecked(set, number, "BACK", c.back, WakuCheckBackFile(set, number, name), &w.back);
    WakuCutParts(&w.back, kWakuTypeFixed);
  }
  // Set only after both pictures were handled, so that an absent name file does not silence the
  // report for an absent back file in the same pass.
  if (absent) w.missing = 1;
}

// The first usable picture of a fixed-type set gives the size, and later ones in the set are
// compared with it.
void WakuCheckFixedSize() {
  for (int32_t set = 0; set < kWakuSetCount; ++set) {
    if (gWakuType[set] != kWakuTypeFixed) continue;
    gWakuFixedWidth[set] = gWakuFixedHeight[set] = -1;
    for (int32_t number = 0; number < kWakuPerSet; ++number) {
      const char* name = gWakuConfigs[set][number].name;
      if (name[0] == '\0' || (gDebugMode && !ImgFileExists(name))) continue;
      int32_t kind = 0, width = 0, height = 0;
      ImgReadFileInfo(name, &kind, &width, &height);
      // Testing the width for -1 is enough, because width and height are recorded together.
      if (gWakuFixedWidth[set] != -1 &&
          (width != gWakuFixedWidth[set] || height != gWakuFixedHeight[set])) {
        // サイズ固定のウィンドウ枠は同じサイズにして下さい。 / サイズ固定のウィンドウ枠エラー
        PlatBoxShow(
            "\x83\x54\x83\x43\x83\x59\x8c\xc5\x92\xe8\x82\xcc\x83\x45\x83\x42\x83\x93"
            "\x83\x68\x83\x45\x98\x67\x82\xcd\x93\xaf\x82\xb6\x83\x54\x83\x43\x83\x59\x82"
            "\xc9\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",
            "\x83\x54\x83\x43\x83\x59\x8c\xc5\x92\xe8\x82\xcc\x83\x45\x83\x42\x83\x93\x83"
            "\x68\x83\x45\x98\x67\x83\x47\x83\x89\x81\x5b",
            PlatBoxButtons::Ok, PlatBoxIcon::None);
        // One box per set: the rest of this set is skipped, the size recorded so far stays, and
        // the next set is checked.
        break;
      }
      gWakuFixedWidth[set] = width;
      gWakuFixedHeight[set] = height;
    }
  }
}

// Grows the frame in whole pieces until it encloses the area, then centres it. Type 0 with a 200 x
// 50 area at (100, 100) and no back reach: countX 8 and countY 2 give a frame of 224 x 80 at (88,
// 85) and a back of 208 x 64 at (96, 93).
WakuGeometry WakuLayout(int32_t type, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t c, int32_t d, int32_t a, int32_t b) {
  const LayoutConstants& k = kLayout[std::clamp(type, 0, 4)];
  WakuGeometry g{};
  // The border width, left and right together, that the back does not cover; a larger reach c or d
  // makes it smaller.
  const int64_t gx = 2 * k.l - d - c;
  // The lower bound of M + O keeps at least one repeated piece, however small the area is.
  const int64_t w0 = std::max<int64_t>(width + gx, k.m + k.o);
  // Rounds up, so the frame is never narrower than needed: (216 - 96 + 15) / 16 = 8 pieces.
  g.countX = static_cast<int32_t>((w0 - k.m + k.o - 1) / k.o);
  g.frameW = k.m + g.countX * k.o;
  const int64_t gy = 2 * k.t - b - a;
  const int64_t h0 = std::max<int64_t>(height + gy, k.v + k.r);
  g.countY = static_cast<int32_t>((h0 - k.v + k.r - 1) / k.r);
  g.frameH = k.v + g.countY * k.r;
  g.frameX = x - ((g.frameW - width) >> 1);
  g.frameY = y - ((g.frameH - height) >> 1);
  g.backX = g.frameX + k.l - c;
  g.backY = g.frameY + k.t - a;
  g.backW = static_cast<int32_t>(g.frameW - gx);
  g.backH = static_cast<int32_t>(g.frameH - gy);
  return g;
}

void WakuDraw(int32_t set, int32_t number, const DispObj* obj, int32_t x, int32_t y, int32_t width,
              int32_t height, int32_t countX, int32_t countY) {
  if (!Valid(set, number)) return;
  WakuLoad(set, number);
  const WakuImage& w = gWakuImages[set][number];
  if (w.name.data.data == nullptr) return;
  // The parts take the object's settings; their positions are the layout's.
  DispObj d = *obj;
  // The object's own position is dropped, because the parts are placed by absolute coordinates and
  // would otherwise be shifted twice.
  d.x = d.y = 0;
  // The fixed type ignores width, height and both counts.
  if (gWakuType[set] == kWakuTypeFixed) {
    DispObjDraw(&w.name, &d, 0, 0, x, y);
    return;
  }
  const int32_t* pw = w.partWidths;
  const int32_t* ph = w.partHeights;
  auto draw = [&](int32_t part, int32_t px, int32_t py) {
    DispObjDraw(&w.name, &d, 0, part, px, py);
  };
  // The repeated pieces are drawn at most as often as the geometry can ask for.
  countX = std::clamp(countX, 0, 4096);
  countY = std::clamp(countY, 0, 4096);
  // The top row advances by the recorded widths: for type 0 with countX 8 it covers 48 + 8 * 16 +
  // 48 = 224 pixels, the frameW that WakuLayout gives.
  int32_t px = x;
  draw(0, px, y);
  px += pw[0];
  for (int32_t i = 0; i < countX; ++i, px += pw[1]) draw(1, px, y);
  draw(2, px, y);
  int32_t py = y + ph[0];
  draw(3, x, py);
  py += ph[3];
  for (int32_t i = 0; i < countY; ++i, py += ph[4]) draw(4, x, py);
  draw(5, x, py);
  // The right side is placed from the given width and not from where the top row ended, so width
  // and countX must belong to the same layout.
  const int32_t rx = x + width - pw[6];
  py = y + ph[0];
  draw(6, rx, py);
  py += ph[6];
  for (int32_t i = 0; i < countY; ++i, py += ph[7]) draw(7, rx, py);
  draw(8, rx, py);
  // The bottom row starts where the right side ended; the left side's running height is not used
  // for it.
  py += ph[8];
  px = x;
  draw(9, px, py);
  px += pw[9];
  for (int32_t i = 0; i < countX; ++i, px += pw[10]) draw(10, px, py);
  draw(11, px, py);
}

void WakuDrawBack(int32_t set, int32_t number, const DispObj* obj, int32_t x, int32_t y,
                  int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t filter,
                  int32_t displayState) {
  if (!Valid(set, number)) return;
  if (gWakuImages[set][number].back.data.data == nullptr) WakuLoad(set, number);
  const GrpImage& back = gWakuImages[set][number].back;
  if (back.data.data == nullptr) return;
  // State 1 brightens and state 2 darkens the colour. Red 220 in state 1 becomes 284 and is held
  // at 255; red 30 in state 2 becomes -20 and is held at 0.
  const int32_t shift = displayState == 1 ? 64 : displayState == 2 ? -50 : 0;
  DispObj d = *obj;
  d.x = d.y = 0;
  d.toneR = std::clamp(red + shift, 0, 255);
  d.toneG = std::clamp(green + shift, 0, 255);
  d.toneB = std::clamp(blue + shift, 0, 255);
  d.brightness = 0;
  d.opacity = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  // Filter 1 alone keeps the object's own nega and blend mode.
  if (filter != 1) {
    d.nega = 255;
    d.blendMode = 2;
  }
  DispObjDraw(&back, &d, 0, 0, x, y);
}
