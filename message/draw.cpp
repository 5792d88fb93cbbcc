#include "message/draw.h"

#include <algorithm>

#include "blit/compose.h"
#include "core/config/settings.h"
#include "core/services/math.h"
#include "core/services/sjis.h"
#include "effect/filter.h"
#include "effect/paint.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/font.h"
#include "graphics/image.h"
#include "message/cursor.h"
#include "message/emoji.h"
#include "message/message.h"
#include "message/state.h"
#include "message/waku.h"
#include "message/window.h"
#include "state/proc.h"

namespace {

constexpr int32_t kMaxNameSide = 32767;
constexpr int32_t kMinNameSize = 4;
constexpr int32_t kMaxNameSize = 64;

MwRuntime& R(int32_t n) { return gMwRuntime[n]; }
MwState& S(int32_t n) { return gMwState[n]; }

FontColor Colour(int32_t index) {
  const ColorTableEntry& e = gColorTable[std::clamp(index, 0, kColorTableSize - 1)];
  return FontColor{e.r, e.g, e.b};
}

// Shadow and smoothing of the player's choice; none while skipping unless drawn in full style.
void SelectFont(int32_t size, int32_t full) {
  const bool plain = gMsgSkipping && !full;
  FontSelect(nullptr, size, plain ? 0 : gFontUserShadow, plain ? 0 : gFontUserQuality);
}

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Marks a character cell and grows the page's written area over it.
void MarkCell(int32_t n, int32_t size) {
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  DispMapMarkRect(r.originX + s.cursorX, r.originY + s.cursorY, r.originX + s.cursorX + size + 4,
                  r.originY + s.cursorY + size + 4);
  r.areaX1 = std::min(r.areaX1, s.cursorX);
  r.areaY1 = std::min(r.areaY1, s.cursorY);
  r.areaX2 = std::max(r.areaX2, s.cursorX + size + 4);
  r.areaY2 = std::max(r.areaY2, s.cursorY + size + 4);
}

// The name-window sizes of the configuration, held so no size is 0 or negative.
struct NameMetrics {
  int32_t size, rep, minChars, posX, posY;
};
NameMetrics Name(int32_t n) {
  const MwConfig& c = gMwConfig[n];
  const int32_t size = std::clamp(c.nameMojiSize, kMinNameSize, kMaxNameSize);
  return NameMetrics{size, std::clamp(c.nameMojiRep, -size + 1, kMaxNameSize),
                     std::clamp(c.nameMojiMin, 1, 256), std::clamp(c.nameMojiPosX, 0, 256),
                     std::clamp(c.nameMojiPosY, 0, 256)};
}

bool HasFrameSet(int32_t set) { return set >= 0 && set < kWakuSetCount; }

// The frame around a rectangle at (x, y) of a set, with the frame number in effect.
WakuGeometry FrameAround(int32_t n, int32_t set, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!HasFrameSet(set)) return WakuGeometry{0, 0, x, y, w, h, x, y, w, h};
  if (gWakuType[set] == kWakuTypeFixed) {
    const int32_t fw = gWakuFixedWidth[set] >= 0 ? gWakuFixedWidth[set] : w;
    const int32_t fh = gWakuFixedHeight[set] >= 0 ? gWakuFixedHeight[set] : h;
    return WakuGeometry{0, 0, x, y, fw, fh, x, y, fw, fh};
  }
  const WakuConfig& c = gWakuConfigs[set][MwCurWakuNo(n)];
  return WakuLayout(gWakuType[set], x, y, w, h, c.areaLeft, c.areaRight, c.areaTop, c.areaBottom);
}

int32_t DisplayState(int32_t n) {
  const MwRuntime& r = R(n);
  if (gProc.code == ProcBackBrowse || gProc.code == ProcBackDrag) return 2;
  if ((r.dragging || r.hoverAny) && gIniWindowBoxHitMode == 2) return 1;
  return 0;
}

void SetDrawn(DispObj* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  d->drawnX1 = x1, d->drawnY1 = y1, d->drawnX2 = x2, d->drawnY2 = y2;
}

// The union of a frame and a back rectangle.
void UnionRect(DispObj* d, int32_t fx, int32_t fy, int32_t fw, int32_t fh, int32_t bx, int32_t by,
               int32_t bw, int32_t bh) {
  SetDrawn(d, std::min(fx, bx), std::min(fy, by), std::max(fx + fw, bx + bw) - 1,
           std::max(fy + fh, by + bh) - 1);
}

void MarkEdges(const DispObj& d) {
  if (d.drawnX1 == -1 && d.drawnY1 == -1 && d.drawnX2 == -1 && d.drawnY2 == -1) return;
  DispMapMarkRect(d.drawnX1, d.drawnY1, d.drawnX2, d.drawnY1);
  DispMapMarkRect(d.drawnX1, d.drawnY2, d.drawnX2, d.drawnY2);
  DispMapMarkRect(d.drawnX1, d.drawnY1, d.drawnX1, d.drawnY2);
  DispMapMarkRect(d.drawnX2, d.drawnY1, d.drawnX2, d.drawnY2);
}

bool SameRect(const DispObj& a, const DispObj& b) {
  return a.drawnX1 == b.drawnX1 && a.drawnY1 == b.drawnY1 && a.drawnX2 == b.drawnX2 &&
         a.drawnY2 == b.drawnY2;
}

// The area argument of the effect calls over the composition target, clipped to the update
// rectangle.
EffArea TargetArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return DrawArea(x1, y1, x2, y2, gDrawClip);
}

void InvertBox(const DispObj& d) {
  if (d.drawnX1 == -1 && d.drawnX2 == -1) return;
  EffFilterBox(EffFilterParams{.area = TargetArea(d.drawnX1, d.drawnY1, d.drawnX2, d.drawnY2),
                               .steps = BltColorSteps{.nega = 255},
                               .alpha = 255});
}

// The back's colour as drawn this frame: paint or tone, with the display state's shift.
struct BackColour {
  bool drawn;
  bool paint;
  int32_t r, g, b, alpha;  // paint colour, or the tones
  int32_t raw[3];
  int32_t filter;
};

BackColour BackColourOf(int32_t n, int32_t state) {
  const MwState& s = S(n);
  BackColour c{};
  const int32_t* attr = s.attrMod == 0 ? gMwUserAttr : s.attrMod == 1 ? s.attr : nullptr;
  if (attr == nullptr) return c;
  c.drawn = true;
  c.filter = attr[4];
  c.paint = attr[4] == 1;
  // The values come from scripts as they are: the arithmetic is wide, the results held in range.
  c.alpha =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{attr[3]} * R(n).obj.opacity / 255, 0, 255));
  const int32_t shift = state == 1 ? 64 : state == 2 ? -50 : 0;
  int32_t* out[3] = {&c.r, &c.g, &c.b};
  for (int32_t i = 0; i < 3; ++i) {
    c.raw[i] = attr[i];
    const int64_t shifted = int64_t{attr[i]} + shift;
    *out[i] = c.paint ? static_cast<int32_t>(std::clamp<int64_t>(shifted, 0, 255))
                      : MathSat32(shifted - 255);
  }
  return c;
}

void FillBack(const BackColour& c, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  const EffArea area = TargetArea(x, y, x + w - 1, y + h - 1);
  if (c.paint) {
    EffPaintRect(
        EffPaintParams{.area = area, .red = c.r, .green = c.g, .blue = c.b, .alpha = c.alpha});
    return;
  }
  EffFilterRect(EffFilterParams{.area = area,
                                .steps = BltColorSteps{.toneR = c.r, .toneG = c.g, .toneB = c.b},
                                .alpha = c.alpha});
}

void CopyPixels(const MemBlock& block, int32_t width, int32_t height, int32_t x, int32_t y,
                int32_t opacity) {
  if (block.data == nullptr) return;
  BltParams p = DrawOnto(block.data, width, height, 0, 0, x, y, gDrawClip);
  p.useSrcAlpha = 1;
  p.opacity = opacity;
  BltCopy(BltCopyOf(p));
}

bool CursorHere(const CursorSprite& c, int32_t n) { return c.window == n; }

void PlaceCursor(CursorSprite* c, int32_t n) {
  const MwRuntime& r = R(n);
  c->obj.x = r.originX + c->x;
  c->obj.y = r.originY + c->y;
  if (c->cursor >= 0 && c->cursor < kCursorCount)
    DispObjCalcRect(&gKeyCursors[c->cursor].image, &c->obj, -1, 0, 0);
}

const SelItem* SelItemAt(const MwRuntime& r, int32_t i) {
  if (r.selList.data == nullptr || i < 0 || i >= r.selCount) return nullptr;
  return &static_cast<const SelItem*>(r.selList.data)[i];
}

void MarkSelRect(const MwRuntime& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DispMapMarkRect(r.originX + x1, r.originY + y1, r.originX + x2, r.originY + y2);
}

void PrepareSelCursor(int32_t n) {
  MwRuntime& r = R(n);
  CursorSprite& c = gSelCursorSprite;
  const int32_t cursor = gPlaySettings.selCursor;
  const SelItem* item = SelItemAt(r, r.selHighlight);
  c.obj.shown = item != nullptr && cursor >= 0 && cursor < kCursorCount;
  if (!c.obj.shown) return;
  c.cursor = cursor;
  const CursorImage& img = gKeyCursors[cursor];
  const int32_t h = item->y2 - item->y1 + 1;
  c.x = item->x1 + (img.frameWidth < h ? (h - img.frameWidth) / 2 : 0);
  c.y = item->y1 + (img.frameHeight < h ? (h - img.frameHeight) / 2 : 0);
  PlaceCursor(&c, n);
}

}  // namespace

void MwPutChar(int32_t n, int32_t code, int32_t half, int32_t full) {
  if (!MwValid(n) || R(n).text.data == nullptr) return;
  MwRuntime& r = R(n);
  MwState& s = S(n);
  const int32_t t = (r.lineAdvance - s.charSize) / 2;
  const int32_t v = t > 0 ? t - 1 : 0;
  SelectFont(s.charSize, full);
  const FontColor text = Colour(s.textColor), shadow = Colour(s.shadowColor);
  FontDrawChar(r.text.data, nullptr, r.bufWidth, r.bufHeight, code, s.cursorX, s.cursorY + v, &text,
               &shadow, nullptr, nullptr);
  MwLogChar(n, s.cursorX, s.cursorY + v, code, s.charSize, s.textColor, s.shadowColor, kMojiChar, 0,
            0);
  MarkCell(n, s.charSize);
  s.cursorX += half ? r.advance / 2 : r.advance;
}

void MwPutEmoji(int32_t n, int32_t number, int32_t full, int32_t tinted) {
  if (!MwValid(n) || R(n).text.data == nullptr) return;
  MwRuntime& r = R(n);
  MwState& s = S(n);
  const FontColor text = Colour(s.textColor), shadow = Colour(s.shadowColor);
  MsgDrawEmoji(r.text.data, r.bufWidth, r.bufHeight, s.cursorX, s.cursorY, number, s.charSize,
               r.lineAdvance, tinted ? &text : nullptr, !gMsgSkipping || full ? &shadow : nullptr);
  MwLogChar(n, s.cursorX, s.cursorY, 0, s.charSize, s.textColor, s.shadowColor,
            tinted ? kMojiEmojiTinted : kMojiEmoji, number, r.lineAdvance);
  MarkCell(n, s.charSize);
  s.cursorX += r.advance;
}

void MwLogChar(int32_t n, int32_t x, int32_t y, int32_t code, int32_t size, int32_t colour,
               int32_t shadow, int32_t kind, int32_t number, int32_t lineAdvance) {
  if (!MwValid(n)) return;
  BackPage& live = R(n).live;
  if (live.log.data == nullptr) {
    if (!MemAlloc(&live.log.handle, &live.log.data,
                  kMojiLogStep * static_cast<int32_t>(sizeof(MojiEntry)), "QUV_MOJI"))
      return;
    live.count = 0;
    live.capacity = kMojiLogStep;
    live.scene = gScriptContext.scene;
    live.line = gScriptContext.line;
  } else if (live.count >= live.capacity) {
    const int64_t bytes = (int64_t{live.capacity} + kMojiLogStep) * int64_t{sizeof(MojiEntry)};
    if (bytes > kMemMaxBlock ||
        !MemReAlloc(&live.log.handle, &live.log.data, static_cast<int32_t>(bytes)))
      return;
    live.capacity += kMojiLogStep;
  }
  static_cast<MojiEntry*>(live.log.data)[live.count++] =
      MojiEntry{Clamp16(x),
                Clamp16(y),
                static_cast<uint16_t>(code),
                static_cast<uint8_t>(std::clamp(size, 0, 255)),
                static_cast<uint8_t>(colour),
                static_cast<uint8_t>(shadow),
                static_cast<uint8_t>(kind),
                static_cast<uint8_t>(std::clamp(number, 0, 99)),
                static_cast<uint8_t>(std::clamp(lineAdvance, 0, 255))};
}

void MwSetLiveName(int32_t n, int32_t x, int32_t y, const char* name, int32_t size, int32_t colour,
                   int32_t shadow) {
  if (!MwValid(n)) return;
  BackPage& live = R(n).live;
  MemFree(&live.name.handle, &live.name.data);
  if (name == nullptr || name[0] == '\0') return;
  MemAllocCopy(&live.name.handle, &live.name.data, name, StrSize(name), "QUV_NAME");
  live.nameStyle = BackNameStyle{Clamp16(x), Clamp16(y), static_cast<uint8_t>(size),
                                 static_cast<uint8_t>(colour), static_cast<uint8_t>(shadow)};
}

namespace {

// The name window's size for a name, clamped to a picture's sides; false (0 x 0) for an empty
// name or a size beyond a block.
bool NameWinSize(int32_t n, const char* name, int32_t* width, int32_t* height) {
  *width = *height = 0;
  const int32_t length = MsgDisplayLength(name);
  if (length < 1) return false;
  const NameMetrics m = Name(n);
  const int64_t chars = std::max((int64_t{length} + 1) / 2, int64_t{m.minChars});
  const int64_t w = chars * (m.size + m.rep) + 2 * m.posX - m.rep;
  const int64_t h = m.size + 2 * m.posY;
  *width = static_cast<int32_t>(std::clamp<int64_t>(w, 1, kMaxNameSide));
  *height = static_cast<int32_t>(std::clamp<int64_t>(h, 1, kMaxNameSide));
  if (int64_t{*width} * *height * 4 <= kMemMaxBlock) return true;
  *width = *height = 0;
  return false;
}

// Frees the window's name picture; a picture given up is a change of its display object.
void FreeNameWin(MwRuntime& r) {
  if (r.nameWin.data != nullptr) ++r.nameObj.changeCounter;
  MemFree(&r.nameWin.handle, &r.nameWin.data);
  r.nameWinWidth = r.nameWinHeight = 0;
}

}  // namespace

void MwAllocNameWin(int32_t n, const char* name) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  FreeNameWin(r);
  int32_t w, h;
  if (!NameWinSize(n, name, &w, &h)) return;
  if (!MemAlloc(&r.nameWin.handle, &r.nameWin.data, w * h * 4, "QUV_NAMEWIN")) {
    r.nameWin = MemBlock{};
    return;
  }
  r.nameWinWidth = w;
  r.nameWinHeight = h;
  ++r.nameObj.changeCounter;
}

void MwDrawName(int32_t n, const char* name, int32_t full) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  const MwConfig& c = gMwConfig[n];
  if (r.nameWin.data == nullptr || name == nullptr) {
    MwSetLiveName(n, 0, 0, nullptr, 0, 0, 0);
    return;
  }
  const NameMetrics m = Name(n);
  const int32_t a = m.size + m.rep;
  MwSetLiveName(n, m.posX, m.posY, name, m.size, s.textColor, s.shadowColor);
  const int32_t f = MsgDisplayLength(name) * (a / 2);
  const int32_t free = r.nameWinWidth - 2 * m.posX - f;
  int32_t x = m.posX;
  if (c.nameCentering == 1 && free >= 0)
    x = std::max(m.posX + free / 2 - 2, 0);
  else if (c.nameCentering != 0 && free >= 0)
    x = m.posX + free;
  SelectFont(m.size, full);
  const FontColor text = Colour(s.textColor), shadow = Colour(s.shadowColor);
  const bool withShadow = !gMsgSkipping || full;
  for (const char* p = name; *p != '\0';) {
    MsgEmojiCode e{};
    if (MsgParseEmojiCode(p, &e)) {
      MsgDrawEmoji(r.nameWin.data, r.nameWinWidth, r.nameWinHeight, x, m.posY, e.number, m.size,
                   m.size, e.tinted ? &text : nullptr, withShadow ? &shadow : nullptr);
      x += a;
      p += kEmojiCodeSize;
      continue;
    }
    const auto b = static_cast<uint8_t>(*p);
    if (StrIsLead(b) && p[1] != '\0') {
      FontDrawChar(r.nameWin.data, nullptr, r.nameWinWidth, r.nameWinHeight,
                   b << 8 | static_cast<uint8_t>(p[1]), x, m.posY, &text, &shadow, nullptr,
                   nullptr);
      x += a;
      p += 2;
    } else {
      FontDrawChar(r.nameWin.data, nullptr, r.nameWinWidth, r.nameWinHeight, b, x, m.posY, &text,
                   &shadow, nullptr, nullptr);
      x += a / 2;
      p += 1;
    }
  }
  ++r.nameObj.changeCounter;
}

void MwInitNameWin(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  FreeNameWin(r);
  // The frame around the shortest name (あ), measured without making its picture; the display
  // object counts the change a picture made and given up would have been.
  int32_t w, h;
  if (NameWinSize(n, "\x82\xa0", &w, &h)) ++r.nameObj.changeCounter;
  const int32_t set = gMwConfig[n].nameWakuSetNo;
  const WakuGeometry g = FrameAround(n, set, 0, 0, w, h);
  r.nameMinW = g.frameW;
  r.nameMinH = g.frameH;
}

void MwCalcNameWin(int32_t n) {
  if (!MwValid(n) || R(n).nameWin.data == nullptr) return;
  MwRuntime& r = R(n);
  const MwConfig& c = gMwConfig[n];
  const int32_t set = c.nameWakuSetNo;
  const WakuGeometry g = FrameAround(n, set, 0, 0, r.nameWinWidth, r.nameWinHeight);
  int32_t dx = r.frameX + c.namePosX - g.frameX;
  const int32_t dy = r.frameY + c.namePosY - g.frameH - g.frameY;
  const bool fixed = HasFrameSet(set) && gWakuType[set] == kWakuTypeFixed;
  if (c.nameWakuDir && !fixed && g.frameW > r.nameMinW) dx -= g.frameW - r.nameMinW;
  r.namePixX = dx, r.namePixY = dy;
  r.nameEdgeX = g.countX, r.nameEdgeY = g.countY;
  r.nameFrameX = g.frameX + dx, r.nameFrameY = g.frameY + dy;
  r.nameFrameW = g.frameW, r.nameFrameH = g.frameH;
  r.nameBackX = g.backX + dx, r.nameBackY = g.backY + dy;
  r.nameBackW = g.backW, r.nameBackH = g.backH;
}

void MwCalcFrame(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  const WakuGeometry g = FrameAround(n, s.wakuSetNo, s.x, s.y, r.width, r.height);
  r.edgeCountX = g.countX, r.edgeCountY = g.countY;
  r.frameX = g.frameX, r.frameY = g.frameY, r.frameW = g.frameW, r.frameH = g.frameH;
  r.backX = g.backX, r.backY = g.backY, r.backW = g.backW, r.backH = g.backH;
}

int32_t MwCurWakuNo(int32_t n) {
  if (!MwValid(n)) return 0;
  const int32_t v = S(n).wakuMod == 1 ? S(n).wakuNo : gMwUserWakuNo;
  return v >= 0 && v < kWakuPerSet ? v : 0;
}

void MwInitFace(int32_t n, int32_t slot) {
  if (!MwValid(n) || slot < 0 || slot >= kMwFaceSlots) return;
  MwFaceSlot& f = S(n).faces[slot];
  const MwFaceConfig& c = gMwConfig[n].faces[slot];
  f = MwFaceSlot{.name = {},
                 .part = 0,
                 .x = MwHoldPos(c.x),
                 .y = MwHoldPos(c.y),
                 .layer = c.layer,
                 .keep = c.keep,
                 .backlog = c.backlog};
  MwFace& face = R(n).faces[slot];
  face.image = GrpImage{};
  DispObjInit(&face.obj, 0, 0, 0, 0, nullptr);
  DispObjInit(&face.prev, 0, 0, 0, 0, nullptr);
  face.x = face.y = face.removePending = 0;
  R(n).pendingFaces[slot][0] = '\0';
  R(n).pendingSet[slot] = 0;
}

void MwFreeFace(int32_t n, int32_t slot) {
  if (!MwValid(n) || slot < 0 || slot >= kMwFaceSlots) return;
  GrpImage& image = R(n).faces[slot].image;
  ImgFree(&image);
  image = GrpImage{};
}

void MwSetFace(int32_t n, int32_t slot, const char* name, int32_t force, int32_t refresh) {
  if (!MwValid(n) || slot < 0 || slot >= kMwFaceSlots) return;
  MwRuntime& r = R(n);
  MwFaceSlot& f = S(n).faces[slot];
  MwFace& face = r.faces[slot];
  if (!force && MwClearScheduled(n)) {
    StrCopyLimit(r.pendingFaces[slot], name ? name : "", kMwFaceNameSize);
    r.pendingSet[slot] = 1;
    return;
  }
  if (name == nullptr) {
    MwFreeFace(n, slot);
    f.name[0] = '\0';
  } else {
    // The caller's text stays as it is: the name is upper-cased in a copy.
    char upper[kMwFaceNameSize];
    StrCopyLimit(upper, name, kMwFaceNameSize);
    StrChangeCase(upper, 1);
    StrChangeCase(f.name, 1);
    if (face.image.data.data == nullptr || StrCompare(upper, f.name) != 0) {
      MwFreeFace(n, slot);
      f.name[0] = '\0';
      if (upper[0] != '\0') ImgLoad(&face.image, upper);
      StrCopyLimit(f.name, upper, kMwFaceNameSize);
    }
  }
  if (refresh) MwCopyFacesToLive(n);
  ++face.obj.changeCounter;
}

void MwApplyPendingFaces(int32_t n, int32_t all) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  for (int32_t k = 0; k < kMwFaceSlots; ++k) {
    const bool pending = r.pendingSet[k] != 0;
    const bool removal = pending && r.pendingFaces[k][0] == '\0';
    if (all || (S(n).faces[k].keep && !removal)) {
      if (pending) MwSetFace(n, k, removal ? nullptr : r.pendingFaces[k], 1, 0);
    } else if (pending && !removal) {
      MwSetFace(n, k, r.pendingFaces[k], 1, 0);
    } else {
      MwSetFace(n, k, nullptr, 1, 0);
    }
    r.pendingFaces[k][0] = '\0';
    r.pendingSet[k] = 0;
    r.faces[k].removePending = 0;
  }
  MwCopyFacesToLive(n);
}

void MwReloadFaces() {
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    for (int32_t k = 0; k < kMwFaceSlots; ++k) {
      char name[kMwFaceNameSize];
      StrCopyLimit(name, S(n).faces[k].name, kMwFaceNameSize);
      if (name[0] != '\0') MwSetFace(n, k, name, 1, 0);
    }
    MwCopyFacesToLive(n);
  }
}

void MwCopyFacesToLive(int32_t n) {
  if (!MwValid(n)) return;
  std::copy(S(n).faces, S(n).faces + kMwFaceSlots, R(n).live.faces);
}

void MwDrawFaces(int32_t n, int32_t layer) {
  if (!MwValid(n)) return;
  for (int32_t k = 0; k < kMwFaceSlots; ++k)
    if (S(n).faces[k].layer == layer)
      DispObjDraw(&R(n).faces[k].image, &R(n).faces[k].obj, 0, -1, 0, 0);
}

namespace {

// While a window is dragged in the outline mode (move mode 0) only its outline moves: the frame
// and name rectangles are marked where they were and where they are now.
bool DraggedAsOutline(const MwRuntime& r) { return r.dragging == 2 && gIniWindowMoveMode == 0; }

void PrepareOutline(MwRuntime& r) {
  SetDrawn(&r.obj, r.frameX, r.frameY, r.frameX + r.frameW - 1, r.frameY + r.frameH - 1);
  SetDrawn(&r.nameObj, r.nameFrameX, r.nameFrameY, r.nameFrameX + r.nameFrameW - 1,
           r.nameFrameY + r.nameFrameH - 1);
  for (auto [now, before] : {std::pair{&r.obj, &r.objPrev}, std::pair{&r.nameObj, &r.nameObjPrev}})
    if (!SameRect(*now, *before)) {
      MarkEdges(*before);
      MarkEdges(*now);
    }
}

// The window lights while it is dragged or under the mouse (where the hit mode lights it); the
// name window and the faces follow the window's visibility, opacity, light and changes, and the
// faces stand where the state places them within the frame.
void FollowWindow(int32_t n) {
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  r.obj.brightness = (r.dragging || r.hoverAny) && gIniWindowBoxHitMode != 0 ? 64 : 0;
  const bool changed = r.obj.changeCounter != r.objPrev.changeCounter;
  auto follow = [&](DispObj* d) {
    d->shown = r.obj.shown;
    d->opacity = r.obj.opacity;
    d->brightness = r.obj.brightness;
    if (changed) ++d->changeCounter;
  };
  follow(&r.nameObj);
  for (int32_t k = 0; k < kMwFaceSlots; ++k) {
    DispObj& d = r.faces[k].obj;
    follow(&d);
    d.part = s.faces[k].part;
    d.x = r.frameX + s.faces[k].x;
    d.y = r.frameY + s.faces[k].y;
  }
}

// Where the window, its name window and its faces draw: the frame and back together (the novel
// mode's back rectangle without a frame set), the name's frame and back.
void PrepareAreas(int32_t n) {
  MwRuntime& r = R(n);
  const MwConfig& c = gMwConfig[n];
  if (!HasFrameSet(S(n).wakuSetNo))
    SetDrawn(&r.obj, c.novelBackLeft, c.novelBackTop, c.novelBackRight, c.novelBackBottom);
  else
    UnionRect(&r.obj, r.frameX, r.frameY, r.frameW, r.frameH, r.backX, r.backY, r.backW, r.backH);
  if (r.nameWin.data != nullptr)
    UnionRect(&r.nameObj, r.nameFrameX, r.nameFrameY, r.nameFrameW, r.nameFrameH, r.nameBackX,
              r.nameBackY, r.nameBackW, r.nameBackH);
  for (MwFace& face : r.faces) DispObjCalcRect(&face.image, &face.obj, -1, 0, 0);
}

// The key-wait cursor follows its window while the text waits for a key.
void PrepareKeyCursor(int32_t n) {
  if (CursorHere(gKeyCursorSprite, n) && gProc.code == ProcTextWait)
    PlaceCursor(&gKeyCursorSprite, n);
}

// A choice whose highlight moved is marked where it was and where it is, the choice cursor is
// placed on the highlight while the player chooses, and the place of a remembered choice is
// marked once.
void PrepareChoices(int32_t n) {
  MwRuntime& r = R(n);
  if (r.selList.data != nullptr) {
    if (r.selHighlight != r.selDrawn) {
      for (int32_t i : {r.selDrawn, r.selHighlight})
        if (const SelItem* item = SelItemAt(r, i))
          MarkSelRect(r, item->x1, item->y1, item->x2, item->y2);
      r.selDrawn = r.selHighlight;
    }
    if (CursorHere(gSelCursorSprite, n) && gProc.code == ProcSelInput) PrepareSelCursor(n);
  }
  if (r.selRememberValid) {
    if (r.selHighlight != -1)
      MarkSelRect(r, r.selRememberX1, r.selRememberY1, r.selRememberX2, r.selRememberY2);
    r.selRememberValid = 0;
  }
}

// Every part that changed since the last frame is marked, and so is the text area cleared since.
void MarkChangedParts(int32_t n) {
  MwRuntime& r = R(n);
  DispObjMarkChanged(&r.obj, &r.objPrev, nullptr, nullptr);
  DispObjMarkChanged(&r.nameObj, &r.nameObjPrev, nullptr, nullptr);
  for (MwFace& face : r.faces) DispObjMarkChanged(&face.obj, &face.prev, nullptr, nullptr);
  for (CursorSprite* cs : {&gKeyCursorSprite, &gSelCursorSprite})
    if (CursorHere(*cs, n)) DispObjMarkChanged(&cs->obj, &cs->prev, nullptr, nullptr);
  if (r.clearedValid) {
    DispMapMarkRect(r.originX + r.clearedX1, r.originY + r.clearedY1, r.originX + r.clearedX2,
                    r.originY + r.clearedY2);
    r.clearedValid = 0;
  }
}

}  // namespace

void MwPrepareDraw(int32_t n) {
  if (!MwValid(n) || R(n).text.data == nullptr) return;
  MwRuntime& r = R(n);
  if (DraggedAsOutline(r)) {
    PrepareOutline(r);
    return;
  }
  // A drag begun since the last frame is under way from this one.
  if (r.dragging == 1) r.dragging = 2;
  FollowWindow(n);
  if (r.obj.shown && r.obj.opacity > 0) {
    PrepareAreas(n);
    PrepareKeyCursor(n);
    PrepareChoices(n);
  }
  MarkChangedParts(n);
}

namespace {

// How a window draws this frame. A drag hides parts by the move mode: mode 0 shows an inverted
// outline alone, mode 1 the frame without back or faces, mode 2 everything but the letters.
struct WindowLook {
  bool partsShown;  // faces and backs
  bool framed;      // frames, else their inverted outlines
  bool lettersShown;
  int32_t state;   // as DisplayState gives it
  int32_t number;  // the frame number in effect
  bool hasSet, fixed;
  BackColour back;
  bool hasName;
  int32_t nameSet;
  bool nameSetValid;
};

WindowLook LookOf(int32_t n) {
  const MwRuntime& r = R(n);
  const int32_t set = S(n).wakuSetNo;
  const bool dragged = r.dragging != 0;
  WindowLook look{};
  look.partsShown = !(dragged && gIniWindowMoveMode < 2);
  look.framed = !(dragged && gIniWindowMoveMode < 1);
  look.lettersShown = !(dragged && gIniWindowMoveMode < 3);
  look.state = DisplayState(n);
  look.number = MwCurWakuNo(n);
  look.hasSet = HasFrameSet(set);
  look.fixed = look.hasSet && gWakuType[set] == kWakuTypeFixed;
  look.back = look.partsShown ? BackColourOf(n, look.state) : BackColour{};
  look.hasName = r.nameWin.data != nullptr;
  look.nameSet = gMwConfig[n].nameWakuSetNo;
  look.nameSetValid = HasFrameSet(look.nameSet);
  return look;
}

// The window's back: a fixed frame's own back picture, the novel mode's back rectangle without a
// frame set, else the back inside the frame.
void DrawBack(int32_t n, const WindowLook& look) {
  const BackColour& b = look.back;
  if (!b.drawn) return;
  MwRuntime& r = R(n);
  const MwState& s = S(n);
  const MwConfig& c = gMwConfig[n];
  if (look.fixed)
    WakuDrawBack(s.wakuSetNo, look.number, &r.obj, r.frameX, r.frameY, b.raw[0], b.raw[1], b.raw[2],
                 b.alpha, b.filter, look.state);
  else if (!look.hasSet)
    FillBack(b, c.novelBackLeft, c.novelBackTop, c.novelBackRight - c.novelBackLeft + 1,
             c.novelBackBottom - c.novelBackTop + 1);
  else
    FillBack(b, r.backX, r.backY, r.backW, r.backH);
}

void DrawFrame(int32_t n, const WindowLook& look) {
  MwRuntime& r = R(n);
  if (!look.framed)
    InvertBox(r.obj);
  else if (look.hasSet && look.number < kWakuPerSet)
    WakuDraw(S(n).wakuSetNo, look.number, &r.obj, r.frameX, r.frameY, r.frameW, r.frameH,
             r.edgeCountX, r.edgeCountY);
}

// The name window's back in the window's colour: a fixed name frame's back picture, else the
// name's back where the window has a frame set. A window of a fixed frame whose name has no frame
// set draws no name back.
void DrawNameBack(int32_t n, const WindowLook& look) {
  const BackColour& b = look.back;
  if (!look.hasName || !b.drawn || (look.fixed && !look.nameSetValid)) return;
  MwRuntime& r = R(n);
  if (look.nameSetValid && gWakuType[look.nameSet] == kWakuTypeFixed)
    WakuDrawBack(look.nameSet, look.number, &r.nameObj, r.nameFrameX, r.nameFrameY, b.raw[0],
                 b.raw[1], b.raw[2], b.alpha, b.filter, look.state);
  else if (look.hasSet)
    FillBack(b, r.nameBackX, r.nameBackY, r.nameBackW, r.nameBackH);
}

void DrawNameFrame(int32_t n, const WindowLook& look) {
  if (!look.hasName) return;
  MwRuntime& r = R(n);
  if (look.framed && look.nameSetValid)
    WakuDraw(look.nameSet, look.number, &r.nameObj, r.nameFrameX, r.nameFrameY, r.nameFrameW,
             r.nameFrameH, r.nameEdgeX, r.nameEdgeY);
  else if (!look.framed)
    InvertBox(r.nameObj);
}

// The key-wait cursor, where the player shows it, while the text waits for a key.
void DrawKeyCursor(int32_t n) {
  const CursorSprite& key = gKeyCursorSprite;
  if (gPlaySettings.returnCursorDisp && CursorHere(key, n) && gProc.code == ProcTextWait &&
      key.cursor >= 0 && key.cursor < kCursorCount)
    DispObjDraw(&gKeyCursors[key.cursor].image, &key.obj, 0, -1, 0, 0);
}

// The letters of the text and of the name; a window without a frame set that is being shown or
// hidden draws only its name's.
void DrawLetters(int32_t n, const WindowLook& look) {
  const MwRuntime& r = R(n);
  if (!(gProc.code == ProcMwShowHide && !look.hasSet))
    CopyPixels(r.text, r.bufWidth, r.bufHeight, r.originX, r.originY, r.obj.opacity);
  if (look.hasName)
    CopyPixels(r.nameWin, r.nameWinWidth, r.nameWinHeight, r.namePixX, r.namePixY - 1,
               r.obj.opacity);
}

// While the player chooses (or the choice flashes), the highlighted choice that can be taken: the
// choice cursor on it where the cursor mode has a cursor picture, else the choice inverted.
void DrawChoiceHighlight(int32_t n) {
  if (gProc.code != ProcSelInput && gProc.code != ProcSelFlash) return;
  const MwRuntime& r = R(n);
  const SelItem* item = SelItemAt(r, r.selHighlight);
  if (item == nullptr || item->state != 0) return;
  const CursorSprite& sel = gSelCursorSprite;
  if (gSelSession.cursorMode && sel.cursor >= 0 && sel.cursor < kCursorCount &&
      gKeyCursors[sel.cursor].image.data.data != nullptr) {
    if (CursorHere(sel, n)) DispObjDraw(&gKeyCursors[sel.cursor].image, &sel.obj, 0, -1, 0, 0);
    return;
  }
  EffFilterRect(EffFilterParams{.area = TargetArea(r.originX + item->x1, r.originY + item->y1,
                                                   r.originX + item->x2, r.originY + item->y2),
                                .steps = BltColorSteps{.nega = 255},
                                .alpha = 255});
}

}  // namespace

void MwDraw(int32_t n) {
  if (!MwValid(n) || gMwHidden) return;
  const MwRuntime& r = R(n);
  if (!r.obj.shown || r.obj.opacity == 0) return;
  const WindowLook look = LookOf(n);
  if (look.partsShown) MwDrawFaces(n, 1);
  DrawBack(n, look);
  DrawFrame(n, look);
  DrawNameBack(n, look);
  if (look.partsShown) MwDrawFaces(n, 0);
  DrawNameFrame(n, look);
  DrawKeyCursor(n);
  if (look.lettersShown) DrawLetters(n, look);
  DrawChoiceHighlight(n);
}

void MwCommitDraw(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  DispObjCommit(&r.objPrev, &r.obj, nullptr, nullptr);
  DispObjCommit(&r.nameObjPrev, &r.nameObj, nullptr, nullptr);
  for (MwFace& face : r.faces) DispObjCommit(&face.prev, &face.obj, nullptr, nullptr);
  for (CursorSprite* c : {&gKeyCursorSprite, &gSelCursorSprite})
    if (CursorHere(*c, n)) DispObjCommit(&c->prev, &c->obj, nullptr, nullptr);
}

void MwPrepareDrawAll() {
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwPrepareDraw(w);
  BackPrepPanel();
}

void MwDrawAll() {
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwDraw(gMwDrawOrder[w]);
  BackDrawPanel();
}

void MwCommitDrawAll() {
  for (int32_t w = 0; w < kMwWindowCount; ++w) MwCommitDraw(w);
  BackCommitPanel();
}
