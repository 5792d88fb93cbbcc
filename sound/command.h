// The script's sound and movie command modules: 20 BGM, 21 PCM, 22 sound effects, 23 voice and
// 26 movie. The dispatch calls a handler with the opcode and overload set; the handler reads its
// arguments, writes results to the store register, and sets gCmdUnhandled for an opcode it does
// not know. An overload a command does not list does nothing. No command blocks: the waiting
// forms set a wait process and return.
#pragma once
#include <cstdint>

struct ScriptContext;
struct ScriptState;

// The movie the movie command asks for, started by process 120.
struct MovRequest {
  char name[20];
  int32_t x1, y1, x2, y2;
  int32_t loop;
  int32_t waitMode;  // 0 none, 1 wait, 2 wait skippable by a click
};
extern MovRequest gMovRequest;

void BgmExecCommand(ScriptContext* context, ScriptState* state);
void PcmExecCommand(ScriptContext* context, ScriptState* state);
void SeExecCommand(ScriptContext* context, ScriptState* state);
void KoeExecCommand(ScriptContext* context, ScriptState* state);
void MovExecCommand(ScriptContext* context, ScriptState* state);
