/*
 * Supplies movie services that do nothing: both state queries answer 0, and a captured frame comes
 * back as a null block with null pixels and size 0.
 */
#include "sound/absent.h"

int32_t gMovDevice = -1;

void MovInit() {}
void MovTerm() {}
void MovPoll(int32_t) {}

// What the interpreter reads and calls.
#include "script/command.h"
#include "script/proc.h"

int32_t gMovPlaying;

int32_t MovIsPlaying() { return 0; }
int32_t MovIsOpen() { return 0; }
void MovPlay(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MovStop(int32_t) {}
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t*, int32_t*, int32_t*, int32_t*,
                     int32_t* size) {
  *block = MemBlock{nullptr, nullptr};
  *pixels = nullptr;
  *size = 0;
}
