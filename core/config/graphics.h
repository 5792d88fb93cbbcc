// Screen-transition, mask, object and shake settings from Gameexe.ini: 256 transition presets
// (#SEL. and #SELR.), 64 mask files, the layer of each of the 256 graphic objects, 32 shake and
// 32 shake-zoom tables and the CG table's file name.
#pragma once
#include <cstdint>

constexpr int32_t kSelCount = 256;
constexpr int32_t kMaskCount = 64;
constexpr int32_t kObjectCount = 256;
constexpr int32_t kShakeCount = 32;
constexpr int32_t kShakeStepMax = 32;
constexpr int32_t kGraphicNameSize = 20;

// One screen-transition preset.
struct SelConfig {
  int32_t effect;
  int32_t subKind;
  int32_t p[5];
  int32_t duration;        // ms, at least 0
  int32_t layerLimit;      // 0..5
  int32_t form;            // 0 from #SEL., 1 from #SELR. or the defaults
  int32_t x1, y1, x2, y2;  // source rectangle, inclusive corners
  int32_t dx, dy;          // destination
  int32_t rate;            // 1..255
};
static_assert(sizeof(SelConfig) == 17 * 4);

struct ShakeStep {
  int32_t x;
  int32_t y;
  int32_t time;  // ms the step lasts
};

struct ShakeConfig {
  int32_t count;  // 0..32
  ShakeStep steps[kShakeStepMax];
};
static_assert(sizeof(ShakeConfig) == 4 + 32 * 12);

struct ShakeZoomStep {
  int32_t zoom;
  int32_t time;
};

struct ShakeZoomConfig {
  int32_t count;  // 0..32
  ShakeZoomStep steps[kShakeStepMax];
};
static_assert(sizeof(ShakeZoomConfig) == 4 + 32 * 8);

extern SelConfig gSelConfigs[kSelCount];
extern char gMaskNames[kMaskCount][kGraphicNameSize];
extern int32_t gObjectLayers[kObjectCount];
extern ShakeConfig gShakeConfigs[kShakeCount];
extern ShakeZoomConfig gShakeZoomConfigs[kShakeCount];
extern char gIniCgTableFileName[kGraphicNameSize];  // #CGTABLE_FILENAME=

// Gives every field above its default; the preset rectangle default is the given screen size.
void IniGraphicsDefaults(int32_t screenWidth, int32_t screenHeight);
