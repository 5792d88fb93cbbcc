/*
 * Holds the selection, mask, object layer, shake and CG table settings, and resets them all in one
 * call that takes the screen size.
 */
#include "core/config_graphics.h"

#include "core/mem.h"

SelConfig gSelConfigs[kSelCount];
char gMaskNames[kMaskCount][kGraphicNameSize];
int32_t gObjectLayers[kObjectCount];
ShakeConfig gShakeConfigs[kShakeCount];
ShakeZoomConfig gShakeZoomConfigs[kShakeCount];
char gIniCgTableFileName[kGraphicNameSize];

void IniGraphicsDefaults(int32_t screenWidth, int32_t screenHeight) {
  for (SelConfig& s : gSelConfigs) {
    s = SelConfig{};
    s.duration = 500;
    s.form = 1;
    s.x2 = screenWidth;  // the corners are (0, 0) and the full size, not size - 1
    s.y2 = screenHeight;
    // The same 255 that ReadSel stores for a rate outside 1 to 255.
    s.rate = 255;
  }
  MemFill(gMaskNames, sizeof(gMaskNames), 0);
  for (int32_t& l : gObjectLayers) l = 0;
  MemFill(gShakeConfigs, sizeof(gShakeConfigs), 0);
  MemFill(gShakeZoomConfigs, sizeof(gShakeZoomConfigs), 0);
  MemFill(gIniCgTableFileName, sizeof(gIniCgTableFileName), 0);
}
