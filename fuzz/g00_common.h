// Shared by the G00 targets: the image decoded every way a loader decodes it, with the type byte
// forced so each target stays on its own type.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/dispobj.h"
#include "graphics/g00.h"

inline int FuzzG00(const uint8_t* data, size_t size, uint8_t type) {
  if (size < 1 || size > (1 << 20)) return 0;
  static bool tables = (BltBuildTables(), true);
  (void)tables;
  std::vector<uint8_t> image(data, data + size);
  image[0] = type;
  const int32_t n = static_cast<int32_t>(size);
  int32_t t, w, h;
  // Pictures the size the decoders accept but too large to fill quickly are left out.
  if (G00ReadInfo(image.data(), n, &t, &w, &h) && int64_t{w} * h > (1 << 22)) return 0;
  MemBlock own{};
  if (G00DecodePixels(image.data(), n, &own.handle, &own.data, 0, "FUZZ"))
    MemFree(&own.handle, &own.data);
  // Into a caller's block smaller than the picture, as a bank decode with a wrong size would be.
  std::vector<uint8_t> small(64 * 4);
  MemBlock caller{reinterpret_cast<MemHandle>(1), small.data()};
  G00DecodePixels(image.data(), n, &caller.handle, &caller.data, int32_t(small.size()), "FUZZ");
  GrpImage picture{};
  G00DecodeImage(image.data(), n, &picture, "FUZZ");
  // A kind 2 picture is drawn as a display object would draw it, every slot.
  std::vector<uint8_t> target(64 * 48 * 4);
  gDrawTarget = DrawTarget{target.data(), 64, 48};
  gDrawClip = DirtyRect{0, 0, 63, 47};
  DispObj d;
  DispObjInit(&d, 0, -5, -5, 1, nullptr);
  for (int32_t part = 0; part < 4; ++part) {
    DispObjCalcRect(&picture, &d, part, 0, 0);
    DispObjDraw(&picture, &d, part & 1, part, 0, 0);
  }
  MemFree(&picture.data.handle, &picture.data.data);
  return 0;
}
