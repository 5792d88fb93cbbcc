/*
 * Loads the configured key-cursor pictures, cuts them into animation frames and resets the
 * on-screen cursor sprites. CurLoadKey fills gKeyCursors from gCursorConfigs and hands over to
 * CurCutFrames, which replaces the side-by-side picture with its linked frames. CurFreeKey gives
 * the picture up again.
 */
#include "message/cursor.h"

#include <algorithm>

#include "core/config/system.h"
#include "core/services/sjis.h"
#include "graphics/image.h"
#include "message/waku.h"

CursorImage gKeyCursors[kCursorCount];
CursorSprite gKeyCursorSprite;
CursorSprite gSelCursorSprite;

namespace {

constexpr int32_t kMaxFrames = 32;
constexpr int32_t kMaxSide = 64;

bool Valid(int32_t n) { return n >= 0 && n < kCursorCount; }

}  // namespace

int32_t CurCheckKeyFile(int32_t n, char* outName) {
  if (!Valid(n) || gCursorConfigs[n].name[0] == '\0') return 2;
  if (ImgFileExists(gCursorConfigs[n].name)) return 1;
  // The name is written on this path alone; outName must hold kFrameNameSize bytes.
  StrCopyLimit(outName, gCursorConfigs[n].name, kFrameNameSize);
  return 0;
}

void CurLoadKey(int32_t n) {
  if (!Valid(n)) return;
  CursorImage& c = gKeyCursors[n];
  const CursorConfig& cfg = gCursorConfigs[n];
  // Reset without freeing, so an earlier picture has to go through CurFreeKey first.
  c = CursorImage{};
  if (cfg.name[0] == '\0' || (gDebugMode && !ImgFileExists(cfg.name))) return;
  ImgLoad(&c.image, cfg.name);
  if (c.image.data.data == nullptr) return;
  // A count or size of 0 or less would make no frame: each is at least 1.
  c.frameCount = std::clamp(cfg.cont, 1, kMaxFrames);
  c.frameWidth = std::clamp(cfg.width, 1, kMaxSide);
  c.frameHeight = std::clamp(cfg.height, 1, kMaxSide);
  c.cycleMs = std::max(cfg.speed, 0);
  // Comes last because the cut reads the frame count and sizes set above.
  CurCutFrames(n, 0, 0);
}

void CurFreeKey(int32_t n) {
  if (!Valid(n)) return;
  ImgFree(&gKeyCursors[n].image);
  gKeyCursors[n].image = GrpImage{};
}

void CurCutFrames(int32_t n, int32_t x, int32_t y) {
  if (!Valid(n)) return;
  CursorImage& c = gKeyCursors[n];
  if (c.image.data.data == nullptr || c.image.kind == kImgParts) return;
  WakuColorKey(&c.image);
  GrpImage link{};
  // Frame k starts at x + k * frameWidth: with 16-pixel frames from x 0, frame 3 starts at 48.
  for (int32_t k = 0; k < c.frameCount; ++k)
    WakuAddPartSprite(&link, c.frameCount, c.image, x + k * c.frameWidth, y, c.frameWidth,
                      c.frameHeight, "GRDAT_MW_CURSOR_TMP");
  WakuTakeLink(&c.image, &link, "QUV_CURSOR");
}

void MwInitCursorSprite(CursorSprite* sprite) {
  *sprite = CursorSprite{};
  // With -1 the sprite matches no window, so the drawing code passes it over.
  sprite->window = -1;
  DispObjInit(&sprite->obj, 0, 0, 0, 0, nullptr);
  DispObjInit(&sprite->prev, 0, 0, 0, 0, nullptr);
}
