// Fuzz target for the Gameexe.ini reader: any bytes are stripped and, when accepted, scanned with
// every key family; the raw bytes are also scanned as if already stripped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/config/ini.h"
#include "platform/headless/box_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int32_t n = static_cast<int32_t>(size);

  IniSetDefaults(nullptr);
  MemHandle handle = nullptr;
  char* text = nullptr;
  int32_t strippedSize = 0;
  int32_t line = 0;
  if (IniStripText(data, n, &handle, &text, &strippedSize, &line) == IniStripResult::kOk) {
    IniParseKeys(text, 0, "gameexe.ini");
    MemFree(&handle, &text);
  }
  IniFreeStrings();

  // The scan on the raw bytes, NUL-terminated at their end.
  std::vector<char> raw(data, data + size);
  raw.push_back(0);
  IniSetDefaults(reinterpret_cast<const char*>(raw.data()));
  IniParseKeys(raw.data(), 0, "gameexe.ini");
  IniFreeStrings();
  PlatBoxLogClear();
  return 0;
}
