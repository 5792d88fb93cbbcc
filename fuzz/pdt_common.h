// Shared by the PDT targets: the magic forced so each target stays on its format, the first two
// bytes a caller's block capacity; decoded to pixels and to levels, into own and caller's blocks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/pdt.h"

inline int FuzzPdt(const uint8_t* data, size_t size, const char* magic) {
  if (size < 2 || size > (1 << 20)) return 0;
  static bool tables = (BltBuildTables(), true);
  (void)tables;
  std::vector<uint8_t> image(data + 2, data + size);
  if (image.size() >= 6) std::memcpy(image.data(), magic, 6);
  const int32_t n = static_cast<int32_t>(image.size());
  const int32_t capacity = data[0] | data[1] << 8;
  int32_t w, h, mask;
  PdtReadInfo(image.data(), n, &w, &h, &mask);
  // Pictures the size the decoders accept but too large to fill quickly are left out.
  if (int64_t{w} * h > (1 << 22)) return 0;
  MemBlock own{};
  if (PdtDecode(image.data(), n, &own.handle, &own.data, 0, &w, &h, &mask))
    MemFree(&own.handle, &own.data);
  own = MemBlock{};
  if (PdtDecodeMask(image.data(), n, &own.handle, &own.data, 0, &w, &h, &mask))
    MemFree(&own.handle, &own.data);
  std::vector<uint8_t> small(capacity);
  MemBlock caller{reinterpret_cast<MemHandle>(1), small.data()};
  PdtDecode(image.data(), n, &caller.handle, &caller.data, capacity, &w, &h, &mask);
  PdtDecodeMask(image.data(), n, &caller.handle, &caller.data, capacity, &w, &h, &mask);
  return 0;
}
