/*
 * Keeps the current process and a stack of process entries, both inside the save block, so a
 * snapshot of the game carries them. Setting replaces the current process and leaves the stack
 * alone; popping loads the top entry. A caller that wants to return to the running process calls
 * ProcPushCurrent before it sets the next one.
 */
#include "state/proc.h"

#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "state/saveblock.h"
#include "state/texts.h"

VoiceEndTimer gVoiceBgmRestore;
VoiceEndTimer gVoiceWaitEnd;
WaitTimes gWaitTimes;
int32_t gWaitEnded;

namespace {

uint8_t* gRememberedScreen;  // the buffer the window paints when no fade points it elsewhere

// Null leaves arguments 1 to 15 at their earlier values, while ProcSet1 and its siblings pass
// arrays with a zeroed tail and so overwrite all sixteen.
void SetArgs(int32_t* to, const int32_t* from) {
  if (from == nullptr) {
    to[0] = 0;
    return;
  }
  for (int32_t i = 0; i < kProcArgCount; ++i) to[i] = from[i];
}

}  // namespace

void ProcSet(int32_t code, const int32_t* args) {
  gProc.code = code;
  SetArgs(gProc.args, args);
  gProc.step = 0;
}

void ProcSet1(int32_t code, int32_t a0) {
  int32_t args[kProcArgCount] = {a0};
  ProcSet(code, args);
}

void ProcSet2(int32_t code, int32_t a0, int32_t a1) {
  int32_t args[kProcArgCount] = {a0, a1};
  ProcSet(code, args);
}

void ProcSet4(int32_t code, int32_t a0, int32_t a1, int32_t a2, int32_t a3) {
  int32_t args[kProcArgCount] = {a0, a1, a2, a3};
  ProcSet(code, args);
}

void ProcPush(int32_t code, const int32_t* args) {
  gProc.code = code;
  const int32_t depth = gProcStack.depth;
  // The depth is also the index of the next free entry: 31 fills the last one, and at 32 the entry
  // is dropped with a message.
  if (depth < 0 || depth >= kProcStackDepth) {
    char text[96];
    FmtString(text, sizeof text, kTxtProcOverflow, kProcStackDepth);
    DbgMessage(text, nullptr, 1);
    return;
  }
  gProcStack.codes[depth] = code;
  int32_t* slot = gProcStack.args[depth];
  if (args == nullptr) {
    slot[0] = 0;
  } else {
    for (int32_t i = 0; i < kProcArgCount; ++i) slot[i] = args[i];
  }
  gProcStack.depth = depth + 1;
}

void ProcPush1(int32_t code, int32_t a0) {
  int32_t args[kProcArgCount] = {a0};
  ProcPush(code, args);
}

void ProcPushCurrent() {
  int32_t args[kProcArgCount];
  for (int32_t i = 0; i < kProcArgCount; ++i) args[i] = gProc.args[i];
  ProcPush(gProc.code, args);
}

void ProcPop() {
  const int32_t depth = gProcStack.depth;
  // The depth may come from a saved game, so both ends are checked: 32 loads entry 31, while 0, -1
  // or 33 resets the stack.
  if (depth > 0 && depth <= kProcStackDepth) {
    gProcStack.depth = depth - 1;
    gProc.code = gProcStack.codes[depth - 1];
    for (int32_t i = 0; i < kProcArgCount; ++i) gProc.args[i] = gProcStack.args[depth - 1][i];
  } else {
    gProcStack.depth = 0;
    gProc.code = ProcScript;
    gProc.args[0] = 0;
  }
  gProc.step = 0;
}

void ProcReset() {
  gProcStack.depth = 0;
  ProcSet(ProcScript, nullptr);
}

void ProcSetScreenBuffer(uint8_t* pixels) {
  // Null keeps the remembered buffer; the screen image is used only while none is remembered.
  if (pixels != nullptr) gRememberedScreen = pixels;
  uint8_t* shown =
      gRememberedScreen != nullptr ? gRememberedScreen : static_cast<uint8_t*>(gScreenImage.data);
  gBackBuffer = shown;
}

void ProcForgetScreenBuffer(const void* pixels) {
  if (pixels != nullptr && pixels == gRememberedScreen) gRememberedScreen = nullptr;
}
