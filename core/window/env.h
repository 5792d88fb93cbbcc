// Small services wrapping one system facility each: the tick count, the registry, the input
// method, the clipboard, the picture description of 32-bit pictures, shortcuts and the 24-bit
// BMP writer.
#pragma once
#include <cstdint>
#include "core/config/settings.h"

constexpr int32_t kRegIntBufferSize = 256;

uint32_t SysGetTickCount(uint32_t* out);
int32_t RegKeyExists(const char* subKey);
// 0 on success, 1 on failure.
int32_t RegWriteDword(const char* subKey, const char* valueName, uint32_t value);
// Reads the value's data unconverted, at most size - 1 bytes, and always terminates the buffer
// (so a text value that fills it is cut, never left open). 0 on success, 1 on failure.
int32_t RegReadValue(const char* subKey, const char* valueName, char* buffer, int32_t size);
// The value's text as a decimal number; out is written only on success. 0 on success.
int32_t RegReadInt(const char* subKey, const char* valueName, int32_t* out);

void SysImeOpen();
void SysImeClose();
void SysImeEnable();
void SysImeDisable();
void WinCopyToClipboard(const char* text);

// The description of a 32-bit top-down picture (a BITMAPINFOHEADER's fields).
struct DibHeader {
  uint32_t size;  // 40
  int32_t width;
  int32_t height;  // negative: rows top-down
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t imageSize;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t colorsUsed;
  uint32_t colorsImportant;
};
static_assert(sizeof(DibHeader) == 40);
void WinSetDibHeader(DibHeader* header, int32_t width, int32_t height);
// A symbolic link, the host's kind of shortcut, gives its target's path and 1; any other path is
// copied as it is and 0 returned.
int32_t WinResolveShortcut(uint32_t window, const char* linkPath, char* outPath);
// Writes the picture (32-bit, top-down) as a 24-bit bottom-up BMP; 1 when the file was written.
int32_t FileSaveBmp(const uint8_t* pixels, int32_t width, int32_t height, const char* name,
                    int32_t base, int32_t kind);
