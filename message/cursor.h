// Key-wait cursor sprites: the 32 cursor pictures #CURSOR.n, each holding its animation frames side
// by side and cut at start-up into one packed sprite per frame, and the two sprites shown on
// screen: the key-wait cursor and the choice cursor.
#pragma once
#include <cstdint>

#include "core/config/frame.h"
#include "core/services/math.h"
#include "graphics/dispobj.h"
#include "graphics/g00.h"

struct CursorImage {
  GrpImage image;  // after cutting, a DataLink of one sprite per frame ("QUV_CURSOR")
  int32_t frameCount;
  int32_t frameWidth, frameHeight;
  int32_t cycleMs;  // one full cycle of all frames
};
extern CursorImage gKeyCursors[kCursorCount];

struct CursorSprite {
  int32_t window;     // -1 none
  DispObj obj, prev;  // the part index is the frame shown
  TimedCounter anim;
  int32_t x, y;    // offset from the window's text origin
  int32_t pause;   // key cursor: 1 the pause cursor, 0 the page-end cursor
  int32_t cursor;  // the cursor picture shown
};
extern CursorSprite gKeyCursorSprite;
extern CursorSprite gSelCursorSprite;

// 2 when the picture is not named, else 1 present and 0 absent (the name copied out, 20 bytes).
int32_t CurCheckKeyFile(int32_t n, char* outName);
void CurLoadKey(int32_t n);
void CurFreeKey(int32_t n);
// Cuts cursor n's picture into frames from (x, y) on.
void CurCutFrames(int32_t n, int32_t x, int32_t y);
void MwInitCursorSprite(CursorSprite* sprite);
