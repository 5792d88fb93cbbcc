// Window frames: a frame picture cut into twelve parts (four corners, four repeated edge pieces
// and four side pieces) laid out around a text area, or for the size-fixed type 5 one picture of
// fixed size with an optional back picture. 64 frame sets of 8 frame numbers; pictures load on
// first use and a missing one is reported once.
#pragma once
#include <cstdint>

#include "core/config/frame.h"
#include "graphics/dispobj.h"
#include "graphics/g00.h"

constexpr int32_t kWakuParts = 12;
constexpr int32_t kWakuTypeFixed = 5;

struct WakuImage {
  GrpImage name;  // after cutting, a DataLink of one-part sprites ("QUV_WAKU")
  GrpImage back;  // type 5 only
  int32_t partWidths[256];
  int32_t partHeights[256];
  int32_t missing;  // a missing file was met: not tried again until WakuClear
};
extern WakuImage gWakuImages[kWakuSetCount][kWakuPerSet];
extern int32_t gWakuFixedWidth[kWakuSetCount];  // type 5: the recorded size, -1 none yet
extern int32_t gWakuFixedHeight[kWakuSetCount];

// The ten layout values of a frame around a text area.
struct WakuGeometry {
  int32_t countX, countY;
  int32_t frameX, frameY, frameW, frameH;
  int32_t backX, backY, backW, backH;
};

void WakuClear(int32_t set, int32_t number);
void WakuFree(int32_t set, int32_t number);
void WakuLoad(int32_t set, int32_t number);
void WakuCheckFixedSize();
// 2 when the key is empty (BACK: also when the set is not of type 5), else 1 present and 0
// absent (the name is then copied out, 20 bytes).
int32_t WakuCheckFile(int32_t set, int32_t number, char* outName);
int32_t WakuCheckBackFile(int32_t set, int32_t number, char* outName);
// Types 0..4 around (x, y, width, height) with the back reaching AREA c, d (left, right) and a, b
// (top, bottom) into the border.
WakuGeometry WakuLayout(int32_t type, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t c, int32_t d, int32_t a, int32_t b);
void WakuDraw(int32_t set, int32_t number, const DispObj* obj, int32_t x, int32_t y, int32_t width,
              int32_t height, int32_t countX, int32_t countY);
void WakuDrawBack(int32_t set, int32_t number, const DispObj* obj, int32_t x, int32_t y,
                  int32_t red, int32_t green, int32_t blue, int32_t alpha, int32_t filter,
                  int32_t displayState);

// Appends to a DataLink of `slots` slots a one-part sprite holding a plain copy of the picture's
// rectangle (x, y, width, height) drawn blended; parts outside the picture stay transparent.
int32_t WakuAddPartSprite(GrpImage* link, int32_t slots, const GrpImage& picture, int32_t x,
                          int32_t y, int32_t width, int32_t height, const char* tmpTag);
// Replaces a picture's pixels by the DataLink built from them (kind 2, retagged).
void WakuTakeLink(GrpImage* picture, GrpImage* link, const char* tag);
// An opaque picture takes the colour of its top-left pixel as transparent.
void WakuColorKey(GrpImage* picture);
