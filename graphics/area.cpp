/*
 * Loads a click-area map and turns the mouse position into an area code and a cursor number.
 * AreaLoad unpacks the file and passes the block to TakeMap, which points gAreaMap into it, so
 * those pointers live just as long as the block. The name and the switch sit in the save block,
 * from which AreaReload can load the map again.
 */
#include "graphics/area.h"

#include "core/services/file.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/mouse.h"

AreaMap gAreaMap;
int32_t gAreaCode = kAreaNoMap, gAreaCursor = kAreaNoMap;
int32_t gAreaPrevCode = kAreaNoMap, gAreaPrevCursor = kAreaNoMap;

namespace {

void FreeMap() {
  void* data = gAreaMap.block.data;
  MemFree(&gAreaMap.block.handle, &data);
  gAreaMap = AreaMap{};
}

// Copies the bytes out because reading them through an int32_t pointer would break the aliasing
// rules.
int32_t ReadInt(const uint8_t* p) {
  int32_t v;
  MemCopy(&v, p, sizeof v);
  return v;
}

// Takes the unpacked block as the map when its size holds every cell its header names.
bool TakeMap(MemBlock block, int32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(block.data);
  if (size < kArdCellOffset) return false;
  const int32_t w = ReadInt(bytes + kArdWidthOffset), h = ReadInt(bytes + kArdHeightOffset);
  // The product is taken in 64 bits, so huge sides cannot wrap past the test. A 320 x 240 map
  // needs 288 + 76800 = 77088 bytes.
  if (w <= 0 || h <= 0 || kArdCellOffset + int64_t{w} * h > size) return false;
  gAreaMap = AreaMap{.block = block,
                     .cursors = bytes + kArdCursorOffset,
                     .cells = bytes + kArdCellOffset,
                     .width = w,
                     .height = h};
  return true;
}

// The previous values are set too, so the next cursor number read from a map (0..255) counts as a
// change and is selected.
void SetBoth(int32_t code) { gAreaCode = gAreaCursor = gAreaPrevCode = gAreaPrevCursor = code; }

}  // namespace

void AreaReset() {
  gAreaName[0] = '\0';
  FreeMap();
  SetBoth(kAreaOutside);
}

void AreaFree() {
  if (gAreaMap.block.handle) {
    CurSelectMouse(gScriptMouseCursor);
    FreeMap();
  }
  AreaReset();
}

void AreaLoad(const char* name) {
  if (!name || name[0] == '\0') return;
  // The script frees the old map first; one still loaded is not kept behind the new one.
  FreeMap();
  char file[kFilePathSize];
  StrCopyLimit(file, name, sizeof file);
  FileSetExt(file, "ard");
  MemBlock image{};
  const int32_t size =
      PakReadFile(nullptr, file, &image.handle, &image.data, kFileBaseData, kFileKindArd);
  gAreaSwitch = 1;
  if (size <= 0 || !image.data) {
    MemFree(&image.handle, &image.data);
    return;
  }
  MemBlock map{};
  const int32_t unpacked = PackDecompress(image.data, size, &map.handle, &map.data);
  if (map.data) {
    MemCheckAdd(map.handle, unpacked, "QuvArea");
    if (TakeMap(map, unpacked)) {
      // The name is recorded only once the map is taken; a failed load leaves the saved name as it
      // was.
      StrCopyLimit(gAreaName, name, kCacheNameSize);
    } else {
      MemFree(&map.handle, &map.data);
    }
  }
  MemFree(&image.handle, &image.data);
}

void AreaReload() {
  gAreaName[kCacheNameSize - 1] = '\0';
  if (gAreaName[0] == '\0') return;
  // AreaLoad turns the switch on, so the saved setting is put back afterwards.
  const int32_t saved = gAreaSwitch;
  char name[kCacheNameSize];
  StrCopyLimit(name, gAreaName, sizeof name);
  AreaLoad(name);
  gAreaSwitch = saved;
}

void AreaHitTest() {
  if (!gAreaMap.block.handle) {
    SetBoth(kAreaNoMap);
    return;
  }
  if (!gAreaSwitch) {
    SetBoth(kAreaOff);
    return;
  }
  int32_t code = kAreaOutside, cursor = kAreaOutside;
  if (gMouseFocus == 0) {
    // The shift keeps -1 negative, where a division by 2 would give cell 0. Mouse (101, 51) is
    // cell (50, 25), at index 25 * 320 + 50 = 8050 in a map 320 wide.
    const int32_t x = gMouseX >> 1, y = gMouseY >> 1;
    if (x < 0 || y < 0 || x >= gAreaMap.width || y >= gAreaMap.height) {
      cursor = gScriptMouseCursor;
    } else {
      code = gAreaMap.cells[int64_t{y} * gAreaMap.width + x];
      cursor = gAreaMap.cursors[code];
    }
  }
  gAreaCode = code;
  gAreaCursor = cursor;
  if (cursor != gAreaPrevCursor) CurSelectMouse(cursor);
  gAreaPrevCode = code;
  gAreaPrevCursor = cursor;
}
