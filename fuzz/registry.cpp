// Fuzz target for the registry text the headless runner seeds the store from, and the reads the
// start-up makes of what it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/window/env.h"
#include "platform/common/files/registry_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  PlatRegClear();
  int32_t bad = 0;
  PlatRegLoadText(text.c_str(), &bad);
  char buffer[260];
  int32_t value = 0;
  for (const char* name : {"SAV_FOLDER", "DAT_EXIST", "DISK_MARK", "CDDAVolFade"}) {
    RegReadValue("Software\\ZYV\\PRODUCT", name, buffer, sizeof buffer);
    RegReadInt("Software\\ZYV\\PRODUCT", name, &value);
  }
  return 0;
}
