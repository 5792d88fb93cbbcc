// Shift-JIS (the CP932 table, with its NEC and IBM extensions) to UTF-8 and back, for what
// crosses to the host: file names, window captions, box texts.
#pragma once

#include <cstdint>

// Each writes a NUL-terminated text into out (size bytes) and returns its length without the
// NUL, or -1 when the input has no form in the other encoding or the result does not fit (out
// then holds the empty text when size > 0).
int32_t PlatSjisToUtf8(const char* sjis, char* out, int32_t size);
int32_t PlatUtf8ToSjis(const char* utf8, char* out, int32_t size);

// For display only: bytes with no form become "?", and a result that does not fit is cut at a
// whole character. Returns the length written without the NUL.
int32_t PlatSjisToUtf8Lossy(const char* sjis, char* out, int32_t size);
