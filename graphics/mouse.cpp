/*
 * Builds custom pointer images from configured pictures and keeps the window's pointer in step
 * with the selected one. CurLoadMouse runs the build: it drops the old frames, loads the picture,
 * reads the hot spot, cuts the cells into frames and frees the picture. CurSelectMouse sets the
 * shared selection and restarts the shared counter, CurAnimMouse steps that counter, and
 * CurOnSetCursor turns selection, frame and mouse focus into the pointer shown. Loading comes
 * first, since selection looks at the built frames.
 */
#include "graphics/mouse.h"

#include <initializer_list>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "graphics/dispobj.h"
#include "graphics/image.h"
#include "graphics/wipe/mask_draw.h"
#include "state/saveblock.h"

MouseCursor gMouseCursors[kMouseCursorCount];
int32_t gMouseCursorNo = -1;
TimedCounter gMouseCursorAnim;
int32_t gMouseCursorFrame;

namespace {

constexpr int32_t kCellPixels = kMouseCell * kMouseCell;
constexpr int32_t kFirstCellX = 8, kFirstCellY = 8;
// The marker cell covers rows 48 to 79, below the frame strip's rows 8 to 39. A picture of 48 rows
// or fewer has no marker and gets the hot spot (0, 0).
constexpr int32_t kMarkerX = 8, kMarkerY = 48;

// A kImgParts picture holds a container of cuts rather than plain pixel rows, so it cannot be cut
// into cells.
bool HasPixels(const GrpImage* p) {
  return p && p->data.data && p->kind != kImgParts && p->width > 0 && p->height > 0;
}

// The 32 x 32 area at (x, y) of the picture, all four bytes; what lies outside it stays 0.
void CopyCell(const GrpImage* p, int32_t x, int32_t y, uint8_t* cell) {
  // The loops skip positions outside the picture, so this fill is what makes them transparent.
  MemFill(cell, kCellPixels * 4, 0);
  const uint8_t* src = static_cast<const uint8_t*>(p->data.data);
  for (int32_t row = 0; row < kMouseCell; ++row) {
    const int32_t sy = y + row;
    if (sy < 0 || sy >= p->height) continue;
    for (int32_t col = 0; col < kMouseCell; ++col) {
      const int32_t sx = x + col;
      if (sx < 0 || sx >= p->width) continue;
      MemCopy(cell + (row * kMouseCell + col) * 4,
              src + (static_cast<int64_t>(sy) * p->width + sx) * 4, 4);
    }
  }
}

void FreeFrames(MouseCursor* c) {
  for (auto& frame : c->frames)
    for (PlatCursor& h : frame) {
      // Zeroing the handle keeps a second call from destroying it again and marks the frame as
      // none.
      if (h) PlatCursorDestroy(h);
      h = 0;
    }
}

bool Selected() { return gMouseCursorNo >= 0 && gMouseCursorNo < kMouseCursorCount; }

}  // namespace

void CurFindHotspot(const GrpImage* picture, int32_t x, int32_t y, int32_t* hx, int32_t* hy) {
  *hx = *hy = 0;
  if (!HasPixels(picture)) return;
  MemBlock cell{};
  if (!MemAlloc(&cell.handle, &cell.data, kCellPixels * 4, "GRDAT_MW_MOUSECUR_HOTSPOTTMP")) return;
  uint8_t* px = static_cast<uint8_t*>(cell.data);
  CopyCell(picture, x, y, px);
  for (int32_t i = 0; i < kCellPixels; ++i) {
    // Alpha is not looked at, so the marker's background needs blue 0. Index 70 gives the hot spot
    // (6, 2).
    if (px[i * 4] != 0) {
      *hx = i % kMouseCell;
      *hy = i / kMouseCell;
      break;
    }
  }
  MemFree(&cell.handle, &cell.data);
}

// Overwrites the frame handles without destroying them, so the caller frees the old ones first, as
// CurLoadMouse does.
void CurMakeIcons(MouseCursor* cursor, int32_t x, int32_t y, int32_t hx, int32_t hy) {
  GrpImage* p = &cursor->picture;
  if (!HasPixels(p)) return;
  const uint8_t* first = static_cast<const uint8_t*>(p->data.data);
  const bool keyed = p->kind == kImgOpaque;
  // The top-left pixel is the key colour, copied out before the picture is changed in place.
  const uint8_t key[3] = {first[0], first[1], first[2]};
  if (keyed) ImgColorKeyToAlpha(p, key[0], key[1], key[2]);
  MemBlock cell{}, colour{}, mono{};
  // A failed allocation stops the chain and leaves the frames as they were; the loop at the end
  // frees the blocks that were obtained.
  if (MemAlloc(&cell.handle, &cell.data, kCellPixels * 4, "GRDAT_MW_MOUSECUR_TMP") &&
      MemAlloc(&colour.handle, &colour.data, kCellPixels * 4, "GRDAT_MW_MOUSECUR_MASKTMP") &&
      MemAlloc(&mono.handle, &mono.data, kCellPixels * 4, "GRDAT_MW_MOUSECUR_MONOTMP")) {
    uint8_t* px = static_cast<uint8_t*>(cell.data);
    uint8_t* c = static_cast<uint8_t*>(colour.data);
    uint8_t* m = static_cast<uint8_t*>(mono.data);
    for (int32_t k = 0; k < cursor->frameCount; ++k) {
      // Cell k starts at x + 32k. From x = 8, a picture 72 wide holds two cells, and a third frame
      // comes out fully transparent.
      CopyCell(p, x + kMouseCell * k, y, px);
      for (int32_t i = 0; i < kCellPixels; ++i) {
        uint8_t* s = px + i * 4;
        if (keyed && s[0] == key[0] && s[1] == key[1] && s[2] == key[2])
          s[0] = s[1] = s[2] = s[3] = 0;
        // Alpha becomes all or nothing: 127 turns into 0, 128 into 255.
        const bool opaque = s[3] >= 0x80;
        // The weights add up to 100, so the threshold is a brightness of 127. Pure green gives
        // 15045 and turns white, pure red 7650 and turns black.
        const bool white = 59 * s[1] + 30 * s[2] + 11 * s[0] >= 12700;
        for (int32_t b = 0; b < 3; ++b) {
          c[i * 4 + b] = opaque ? s[b] : 0;
          m[i * 4 + b] = opaque && white ? 255 : 0;
        }
        c[i * 4 + 3] = m[i * 4 + 3] = opaque ? 255 : 0;
      }
      cursor->frames[k][0] = PlatCursorCreate(c, kMouseCell, kMouseCell, hx, hy);
      cursor->frames[k][1] = PlatCursorCreate(m, kMouseCell, kMouseCell, hx, hy);
    }
  }
  for (MemBlock* b : {&cell, &colour, &mono})
    if (b->handle) MemFree(&b->handle, &b->data);
}

void CurLoadMouse(int32_t n) {
  if (n < 0 || n >= kMouseCursorCount) return;
  MouseCursor& c = gMouseCursors[n];
  FreeFrames(&c);
  ImgClearHandle(&c.picture);
  const MouseCursorConfig& cfg = gMouseCursorConfigs[n];
  if (cfg.name[0] == '\0') return;
  if (gDebugMode && CurCheckMouseFile(n, nullptr) != 1) return;
  ImgLoad(&c.picture, cfg.name);
  if (!c.picture.data.data) return;
  // Held to 1..32, the size of the frames array: 0 becomes 1 and 40 becomes 32.
  c.frameCount = cfg.cont < 1 ? 1 : cfg.cont > kMouseFrames ? kMouseFrames : cfg.cont;
  c.cycleTime = cfg.speed < 0 ? 0 : cfg.speed;
  int32_t hx = 0, hy = 0;
  // The hot spot is read before CurMakeIcons, which may key the picture's pixels.
  CurFindHotspot(&c.picture, kMarkerX, kMarkerY, &hx, &hy);
  CurMakeIcons(&c, kFirstCellX, kFirstCellY, hx, hy);
  ImgFree(&c.picture);
}

void CurLoadMice() {
  for (int32_t n = 0; n < kMouseCursorCount; ++n) CurLoadMouse(n);
}

void CurFreeMice() {
  for (MouseCursor& c : gMouseCursors) FreeFrames(&c);
  gMouseCursorNo = -1;
}

int32_t CurCheckMouseFile(int32_t n, char* outName) {
  if (n < 0 || n >= kMouseCursorCount) return 2;
  const char* name = gMouseCursorConfigs[n].name;
  if (name[0] == '\0') return 2;
  if (ImgFileExists(name)) return 1;
  // outName needs room for kFrameNameSize bytes.
  if (outName) StrCopyLimit(outName, name, kFrameNameSize);
  return 0;
}

void CurSelectMouse(int32_t n) {
  if (n < 0) {
    gMouseCursorNo = -1;
    return;
  }
  if (n >= kMouseCursorCount || !gMouseCursors[n].frames[0][0]) n = 0;
  gMouseCursorNo = n;
  const MouseCursor& c = gMouseCursors[n];
  // Cursor 0 is also the fallback when it was never built; its frame count of 0 would make the
  // last frame -1.
  const int32_t frames = c.frameCount < 1 ? 1 : c.frameCount;
  TmrInit(&gMouseCursorAnim, frames, 1, 0, c.cycleTime, frames - 1, 0, kTmrWrap, kTmrClockThread);
  gMouseCursorFrame = 0;
}

void CurAnimMouse() {
  if (!Selected()) return;
  TmrStep(&gMouseCursorAnim);
  const int32_t frame = gMouseCursorAnim.current;
  // Without a frame change the pointer is not touched, so a newly selected cursor appears at the
  // next CurOnSetCursor call.
  if (frame == gMouseCursorFrame) return;
  gMouseCursorFrame = frame;
  CurOnSetCursor();
}

int32_t CurMouseRestMs() {
  return Selected() ? TmrMsToNextStep(&gMouseCursorAnim) : kRestUntilInput;
}

void CurOnSetCursor() {
  if (gMouseFocus == 3) return;
  PlatCursor want = 0;  // the arrow
  if (gMouseFocus == 0 && Selected()) {
    const int32_t f =
        gMouseCursorFrame >= 0 && gMouseCursorFrame < kMouseFrames ? gMouseCursorFrame : 0;
    want = gMouseCursors[gMouseCursorNo].frames[f][gCurMonoCursor ? 1 : 0];
    if (!want) return;  // a frame without a picture keeps the pointer as it is
  }
  if (want != PlatCursorGetImage()) PlatCursorSetImage(want);
}
