#include "blit/compose.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "blit/loop.h"
#include "blit/walk.h"
#include "core/services/math.h"

BltState gBltState;

namespace {

// The drawn area of one call: first source and destination pixels (logical rows) and its size.
struct BltArea {
  int64_t srcCol, srcRow, dstCol, dstRow, width, height;
};

// Clips and places the source on the destination (the shared steps of BltCompose and BltCopy).
// Returns false when no pixel is left. Arithmetic is 64-bit so script-sized coordinates cannot
// overflow.
bool BltPlace(int32_t dstWidth, int32_t dstHeight, int32_t srcWidth, int32_t srcHeight,
              int32_t srcX, int32_t srcY, int32_t x, int32_t y, int32_t clipX0, int32_t clipY0,
              int32_t clipX1, int32_t clipY1, BltArea* area) {
  MathRectNormalize(dstWidth, dstHeight, &clipX0, &clipY0, &clipX1, &clipY1);
  const int64_t dx = int64_t(x) - srcX, dy = int64_t(y) - srcY;
  if (dx > clipX1 || dy > clipY1) return false;
  BltArea a;
  // Where source pixel (0, 0) lands left of or above the destination, the source is cut instead.
  a.srcCol = dx < 0 ? -dx : 0;
  a.width = dx < 0 ? srcWidth + dx : srcWidth;
  a.dstCol = dx < 0 ? 0 : dx;
  a.srcRow = dy < 0 ? -dy : 0;
  a.height = dy < 0 ? srcHeight + dy : srcHeight;
  a.dstRow = dy < 0 ? 0 : dy;
  if (a.width < 1 || a.height < 1) return false;
  if (clipX0 > a.dstCol) {
    const int64_t cut = clipX0 - a.dstCol;
    a.srcCol += cut;
    a.dstCol += cut;
    a.width -= cut;
  }
  if (clipY0 > a.dstRow) {
    const int64_t cut = clipY0 - a.dstRow;
    a.srcRow += cut;
    a.dstRow += cut;
    a.height -= cut;
  }
  if (clipX1 < a.dstCol || clipY1 < a.dstRow) return false;
  a.width = std::min<int64_t>(a.width, clipX1 - a.dstCol + 1);
  a.height = std::min<int64_t>(a.height, clipY1 - a.dstRow + 1);
  if (a.width < 1 || a.height < 1) return false;
  *area = a;
  return true;
}

// Addresses and row steps of the area into gBltState.
void BltSetAddresses(uint8_t* dst, int32_t dstWidth, int32_t dstHeight, const uint8_t* src,
                     int32_t srcWidth, bool bottomUp, const BltArea& a) {
  BltState& st = gBltState;
  st.cols = int32_t(a.width);
  st.rows = int32_t(a.height);
  st.src = src + (a.srcRow * srcWidth + a.srcCol) * 4;
  st.srcStep = (ptrdiff_t(srcWidth) - a.width) * 4;
  const int64_t storedRow = bottomUp ? dstHeight - 1 - a.dstRow : a.dstRow;
  st.dst = dst + (storedRow * dstWidth + a.dstCol) * 4;
  st.dstStep =
      bottomUp ? -(ptrdiff_t(dstWidth) + a.width) * 4 : (ptrdiff_t(dstWidth) - a.width) * 4;
}

// Whether every folded tone is -255 or 255: the tone step then gives its target (0 or 255) for any
// colour, so nothing of the source's colour is left.
bool WholeTones(const int32_t tone[3]) {
  return std::abs(tone[0]) == 255 && std::abs(tone[1]) == 255 && std::abs(tone[2]) == 255;
}

void BltSetOpacity(int32_t opacity) {
  gBltState.opacity = opacity & 0xFF;
  gBltState.opacityRow = gBlendTable[gBltState.opacity];
}

}  // namespace

void BltCompose(BltParams p) {
  const BltMaskLimits lim = BltLimitMask(p.maskShift, p.maskLevel);
  // A mask without pixels cannot be tiled; it counts as absent.
  if (p.maskWidth < 1 || p.maskHeight < 1) p.mask = nullptr;
  const uint32_t mode = uint32_t(p.mode);
  const int32_t opacity = p.opacity & 0xFF;
  if (!p.dst || !p.src || opacity == 0 || mode > 3) return;
  if (p.mask && lim.level == lim.lowEnd) return;

  BltArea a;
  if (!BltPlace(p.dstWidth, p.dstHeight, p.srcWidth, p.srcHeight, p.srcX, p.srcY, p.x, p.y,
                p.clipX0, p.clipY0, p.clipX1, p.clipY1, &a))
    return;

  int32_t tone[3] = {p.toneR, p.toneG, p.toneB};
  const bool anyTone = BltFoldTones(tone, p.brightness, mode == 2);
  const bool maskOn = p.mask && lim.level != 255;
  uint32_t index = (p.useSrcAlpha ? kBltSrcAlpha : 0) | (opacity != 255 ? kBltOpacity : 0) |
                   ((p.tintLevel & 0xFF) ? kBltTint : 0) | (anyTone ? kBltTone : 0) |
                   ((p.mono & 0xFF) ? kBltMono : 0) | ((p.nega & 0xFF) ? kBltNega : 0) |
                   (maskOn ? kBltMask : 0);
  if (mode == 3) {
    // Alpha compose takes only the tint and source alpha.
    if (index & ~(kBltSrcAlpha | kBltTint)) return;
    index = ((index & kBltTint) ? 1 : 0) + ((index & kBltSrcAlpha) ? 2 : 0);
  }

  BltState& st = gBltState;
  BltSetAddresses(static_cast<uint8_t*>(p.dst), p.dstWidth, p.dstHeight,
                  static_cast<const uint8_t*>(p.src), p.srcWidth, p.bottomUp != 0, a);
  BltPrepareChain(&st.chain, p.mono, p.nega, p.tintR, p.tintG, p.tintB, p.tintLevel, tone);
  BltSetOpacity(opacity);
  st.mask = nullptr;
  if (p.mask) {
    // Phases follow logical rows, before any bottom-up flip.
    const int32_t rowPhase = BltPhase(a.dstRow - p.maskOriginY, p.maskHeight);
    st.mask = p.mask;
    st.maskEnd = p.mask + ptrdiff_t(p.maskWidth) * p.maskHeight;
    st.maskWidth = p.maskWidth;
    st.maskCol0 = BltPhase(a.dstCol - p.maskOriginX, p.maskWidth);
    st.maskRow = p.mask + ptrdiff_t(rowPhase) * p.maskWidth;
    BltPrepareMaskValues(st.maskValue, p.maskInvert, lim.shift, lim.level);
  }
  if (mode == 0 && !(index & (kBltSrcAlpha | kBltOpacity | kBltMask)) && WholeTones(tone)) {
    // Fully covered pixels of blend mode 0 take the colour the chain gives, which is the tones'
    // targets whatever the source, and keep byte 3 (a fade to black or white).
    const int32_t* t = st.chain.toneTarget;
    BltFillColourRows(st, uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16);
    return;
  }
  if (mode == 3)
    BltComposeLoopMember(index)();
  else
    BltLoopMember(mode, index)();
}

void BltCopy(BltCopyParams p) {
  const int32_t opacity = p.opacity & 0xFF;
  if (!p.dst || !p.src || opacity == 0) return;
  BltArea a;
  if (!BltPlace(p.dstWidth, p.dstHeight, p.srcWidth, p.srcHeight, p.srcX, p.srcY, p.x, p.y,
                p.clipX0, p.clipY0, p.clipX1, p.clipY1, &a))
    return;
  BltSetAddresses(static_cast<uint8_t*>(p.dst), p.dstWidth, p.dstHeight,
                  static_cast<const uint8_t*>(p.src), p.srcWidth, false, a);
  BltSetOpacity(opacity);
  BltLoopMember(0, (p.useSrcAlpha ? kBltSrcAlpha : 0) | (opacity != 255 ? kBltOpacity : 0))();
}

BltCopyParams BltCopyOf(const BltParams& p) {
  return BltCopyParams{.dst = p.dst,
                       .dstWidth = p.dstWidth,
                       .dstHeight = p.dstHeight,
                       .src = p.src,
                       .srcWidth = p.srcWidth,
                       .srcHeight = p.srcHeight,
                       .srcX = p.srcX,
                       .srcY = p.srcY,
                       .useSrcAlpha = p.useSrcAlpha,
                       .x = p.x,
                       .y = p.y,
                       .clipX0 = p.clipX0,
                       .clipY0 = p.clipY0,
                       .clipX1 = p.clipX1,
                       .clipY1 = p.clipY1,
                       .opacity = p.opacity};
}

void BltSwapRect(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                 void* src, int32_t srcWidth, int32_t srcHeight, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2) {
  if (!dst || !src || dstWidth < 1 || dstHeight < 1 || srcWidth < 1 || srcHeight < 1) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 >= srcWidth || x2 < 0 || y1 >= srcHeight || y2 < 0) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, srcWidth - 1);
  y2 = std::min(y2, srcHeight - 1);
  const int64_t w = int64_t(x2) - x1 + 1, h = int64_t(y2) - y1 + 1;
  int64_t dx1 = dstX, dy1 = dstY, dx2 = dstX + w - 1, dy2 = dstY + h - 1;
  if (dx1 >= dstWidth || dx2 < 0 || dy1 >= dstHeight || dy2 < 0) return;
  // The two corners are clamped independently: a destination cut on its left or top edge does not
  // move the source corner.
  dx1 = std::max<int64_t>(dx1, 0);
  dy1 = std::max<int64_t>(dy1, 0);
  dx2 = std::min<int64_t>(dx2, dstWidth - 1);
  dy2 = std::min<int64_t>(dy2, dstHeight - 1);
  const int64_t cols = std::min(dx2 - dx1 + 1, w), rows = std::min(dy2 - dy1 + 1, h);
  uint8_t* d = static_cast<uint8_t*>(dst);
  uint8_t* s = static_cast<uint8_t*>(src);
  for (int64_t r = 0; r < rows; ++r) {
    uint8_t* dr = d + ((dy1 + r) * dstWidth + dx1) * 4;
    uint8_t* sr = s + ((y1 + r) * int64_t(srcWidth) + x1) * 4;
    for (int64_t c = 0; c < cols * 4; c += 4) {
      uint32_t a, b;
      std::memcpy(&a, dr + c, 4);
      std::memcpy(&b, sr + c, 4);
      std::memcpy(dr + c, &b, 4);
      std::memcpy(sr + c, &a, 4);
    }
  }
}
