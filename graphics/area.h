// The click-area map: the screen divided into numbered areas at 2 x 2 pixels, read from an ARD
// file (one PACK block: the width and height in cells at 8 and 12, a cursor number per area code
// at 32, then the cells' area codes at 288, rows top-down). Every frame the hit test finds the
// area under the mouse and switches the mouse cursor when its number changes. The map's name and
// the switch are saved with the game. Main thread only.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "state/saveblock.h"

constexpr int32_t kArdWidthOffset = 8;
constexpr int32_t kArdHeightOffset = 12;
constexpr int32_t kArdCursorOffset = 32;
constexpr int32_t kArdCellOffset = 288;

// Area codes besides 0..255.
constexpr int32_t kAreaOutside = -1;  // the mouse is outside the map or not over the game
constexpr int32_t kAreaOff = -2;      // hit testing is switched off
constexpr int32_t kAreaNoMap = -3;

struct AreaMap {
  MemBlock block;  // the unpacked map, tag "QuvArea"; null: no map
  const uint8_t* cursors;
  const uint8_t* cells;
  int32_t width, height;  // in cells
};
extern AreaMap gAreaMap;
extern int32_t gAreaCode, gAreaCursor;  // found this frame
extern int32_t gAreaPrevCode, gAreaPrevCursor;
inline int32_t& gAreaSwitch = gSaveBlock.area.areaSwitch;
inline char* const gAreaName = gSaveBlock.area.name;
// The cursor used outside the map (set by the script).
inline int32_t& gScriptMouseCursor = gSaveBlock.play.mouseCursor;

void AreaReset();
void AreaFree();
// Loads the map of the name ("ard" in the area-map folder). The switch goes on even when no map
// could be read. A map already loaded is freed first.
void AreaLoad(const char* name);
void AreaReload();
void AreaHitTest();
