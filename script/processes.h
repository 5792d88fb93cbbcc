// The processes the frame runner runs, one row per process code with what a frame does for it:
// its step, the composition after it, what the frame's shared work leaves out for it and, for a
// wait, how long it stays as it is by itself. The subsystems' processes stand below the
// interpreter, so the program's life fills the rows in where a program starts (LifeInstall,
// life/install.h), as it fills the table of command modules; the frame runner names no other room's
// process. A code without a row is a process without a handler.
#pragma once
#include <cstdint>

#include "state/proc.h"
#include "state/saveblock.h"

constexpr int32_t kProcRowCount = 64;

// A row's compose: after the step the frame is composed (GrpComposeFrame) with force 0 or 1, or
// not at all (the default), where the step composes what it needs itself.
constexpr int32_t kProcNoCompose = -1;

// A row's flags: what the frame does around the step, and what its shared work leaves out.
enum : uint32_t {
  kProcNoSharedWork = 1u << 0,    // the frame goes from the voice timers straight to the step
  kProcLaidOut = 1u << 1,         // the message windows are laid out before and after the step
  kProcBacklogColours = 1u << 2,  // a redraw of the page after a font change or the end of a
                                  // skip takes the backlog's colours
  kProcKeepsSkip = 1u << 3,       // a key does not cancel skipping
  kProcOwnsArrowKeys = 1u << 4,   // the arrow keys do not move the pointer
  kProcRunsShowHide = 1u << 5,    // the windows' pending clears and show/hide changes wait
  kProcNoSysCom = 1u << 6,        // the right-click menu stays closed
};

struct ScriptProcess {
  int32_t code = 0;
  void (*step)() = nullptr;  // the process's part of the frame
  int32_t compose = kProcNoCompose;
  uint32_t flags = 0;
  // How long the process stays as it is by itself (script/frame.h, ProcRestMs); null for one that
  // moves every frame.
  int32_t (*restMs)() = nullptr;
  // What it waits for when only input can end its wait (English, for the error stream; frame.h,
  // ProcInputWait): while restMs says kRestUntilInput, or always when it has no restMs.
  const char* inputWait = nullptr;
  // True in a frame in which the process takes the cancel key itself: no right-click menu.
  bool (*takesCancel)() = nullptr;
};

extern ScriptProcess gScriptProcesses[kProcRowCount];

// The row of a process code, nullptr for a code without one.
const ScriptProcess* ScriptFindProcess(int32_t code);
// The flags of a code's row, 0 for a code without one.
uint32_t ScriptProcessFlags(int32_t code);

// Steps that hand the process's first argument, or its first two, to a handler of them.
template <void (*Handler)(int32_t)>
void ProcStepWithArg() {
  Handler(gProc.args[0]);
}
template <void (*Handler)(int32_t, int32_t)>
void ProcStepWithArgs() {
  Handler(gProc.args[0], gProc.args[1]);
}
