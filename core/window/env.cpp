#include "core/window/env.h"

#include "core/services/file.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "platform/plat_input.h"
#include "platform/plat_process.h"
#include "platform/plat_registry.h"
#include "platform/plat_sys.h"

uint32_t SysGetTickCount(uint32_t* out) {
  uint32_t t = PlatTickMs();
  if (out) *out = t;
  return t;
}

int32_t RegKeyExists(const char* subKey) {
  return subKey && *subKey && PlatRegKeyExists(subKey) ? 1 : 0;
}

int32_t RegWriteDword(const char* subKey, const char* valueName, uint32_t value) {
  if (!subKey || !*subKey || !valueName) return 1;
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return PlatRegSetValue(subKey, valueName, PlatRegType::Dword, bytes, 4) ? 0 : 1;
}

int32_t RegReadValue(const char* subKey, const char* valueName, char* buffer, int32_t size) {
  if (!subKey || !*subKey || !valueName || !buffer || size <= 0) return 1;
  PlatRegType type = PlatRegType::None;
  int32_t n = PlatRegGetValue(subKey, valueName, buffer, size - 1, &type);
  if (n < 0) return 1;
  buffer[n] = '\0';
  // A cut text must not end on the first byte of a two-byte character.
  for (int32_t i = 0; i < n && buffer[i];) {
    if (!StrIsLead(static_cast<uint8_t>(buffer[i]))) {
      ++i;
    } else if (i + 1 >= n || buffer[i + 1] == '\0') {
      buffer[i] = '\0';
    } else {
      i += 2;
    }
  }
  return 0;
}

int32_t RegReadInt(const char* subKey, const char* valueName, int32_t* out) {
  char text[kRegIntBufferSize];
  if (RegReadValue(subKey, valueName, text, kRegIntBufferSize) != 0) return 1;
  int32_t value = 0;
  if (StrParseInt(text, nullptr, &value) != 0) return 1;
  if (out) *out = value;
  return 0;
}

void SysImeOpen() { PlatImeSetOpen(true); }
void SysImeClose() { PlatImeSetOpen(false); }
void SysImeEnable() { PlatImeSetEnabled(true); }
void SysImeDisable() { PlatImeSetEnabled(false); }

void WinCopyToClipboard(const char* text) {
  if (!text || StrSize(text) < 2) return;
  PlatClipboardSetText(text);
}

void WinSetDibHeader(DibHeader* header, int32_t width, int32_t height) {
  *header = DibHeader{
      .size = 40,
      .width = width,
      .height = -height,
      .planes = 1,
      .bitCount = 32,
      .compression = 0,
      .imageSize = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4u,
      .xPelsPerMeter = 0,
      .yPelsPerMeter = 0,
      .colorsUsed = 0,
      .colorsImportant = 0,
  };
}

int32_t WinResolveShortcut(uint32_t, const char* linkPath, char* outPath) {
  if (!outPath) return 0;
  if (linkPath && PlatPathLinkTarget(linkPath, outPath, kFilePathSize)) return 1;
  StrCopyLimit(outPath, linkPath ? linkPath : "", kFilePathSize);
  return 0;
}

int32_t FileSaveBmp(const uint8_t* pixels, int32_t width, int32_t height, const char* name,
                    int32_t base, int32_t kind) {
  if (!pixels || !name || !*name || width <= 0 || height <= 0) return 0;
  const int64_t pad = width & 3;
  const int64_t row = 3 * static_cast<int64_t>(width) + pad;
  const int64_t total = row * height + 54;
  if (total > 0x7FFFFFF0) return 0;
  MemHandle handle = nullptr;
  uint8_t* data = nullptr;
  if (!MemAlloc(&handle, reinterpret_cast<void**>(&data), static_cast<int32_t>(total),
                "TRUE_SAVE_BMP"))
    return 0;
  auto put16 = [&](int32_t at, uint32_t v) {
    data[at] = static_cast<uint8_t>(v);
    data[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](int32_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  data[0] = 'B';
  data[1] = 'M';
  put32(2, static_cast<uint32_t>(total));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<uint32_t>(row * height));
  uint8_t* out = data + 54;
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint8_t* src = pixels + static_cast<int64_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, src += 4, out += 3) {
      out[0] = src[0];
      out[1] = src[1];
      out[2] = src[2];
    }
    out += pad;
  }
  char fileName[kFilePathSize];
  StrCopyLimit(fileName, name, kFilePathSize);
  FileSetExt(fileName, "bmp", kFilePathSize);
  const int32_t written = FileWrite(fileName, data, static_cast<int32_t>(total), base, kind);
  MemFree(&handle, reinterpret_cast<void**>(&data));
  return written;
}
