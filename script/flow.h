// Control module 1 (jumps, conditional jumps, jump tables, subroutine calls within a scene,
// JUMP / FARCALL / FARRETURN between scenes) and the CALL stack. A return point is kept with the
// 32 code bytes found there, so that it can be found again in a recompiled scene.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kCallKindDummy = -1;
constexpr int32_t kCallKindGosub = 0;
constexpr int32_t kCallKindFarcall = 1;
constexpr int32_t kFixOffsetRange = 511;

void ScriptCmdFlow(ScriptContext* context, ScriptState* state);

void CallInitStack(CallStack* stack);
void CallClearStack(CallStack* stack);
int32_t CallPushFrame(CallStack* stack, int32_t scene, int32_t offset, const uint8_t* sample,
                      int32_t line, int32_t kind, int32_t targetScene, int32_t targetOffset);
int32_t CallPopFrame(CallStack* stack, int32_t* scene, int32_t* offset, uint8_t* sample,
                     int32_t* line, int32_t kind);
void CallPushDummy(CallStack* stack, int32_t scene, int32_t offset, const uint8_t* sample,
                   int32_t line, int32_t n);
void CallPopFrames(CallStack* stack, int32_t n);
void CallTruncate(int32_t n);
int32_t CallGetDepth();
int32_t CallJump(ScriptContext* context, ScriptState* state, int32_t kind, int32_t scene,
                 int32_t offset);
int32_t CallReturn(ScriptContext* context, ScriptState* state, int32_t kind);

// The 32 code bytes at offset (bytes past the code's end read as 0).
void ScriptCopySample(const uint8_t* codeBase, int32_t codeLength, int32_t offset, uint8_t* sample);
// Zeroes the four bytes behind every 0x40 and 0x0A: read-flag and line numbers change when a
// scene is recompiled, the rest of the code does not.
void ScriptMaskSample(uint8_t* sample);
void ScriptCopyMasked(uint8_t* destination, const uint8_t* source);
// Looks for the sample within 511 bytes of *offset and corrects the offset; 1 when found.
int32_t ScriptFixOffset(const uint8_t* codeBase, int32_t codeLength, int32_t* offset,
                        const uint8_t* sample);
