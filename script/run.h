// The run loop: executes the statements of the loaded scene from the context's resume offset
// until a command sets another process, a window transition is pending, the watchdog yields or
// the script halts on an error. Called once per frame by the handler of process 3.
#pragma once
#include <cstdint>
#include "core/services/mem.h"
#include "state/saveblock.h"

struct SeenHeader;

constexpr int32_t kScriptWindowCount = 64;
constexpr int32_t kScriptWatchdogStatements = 10000;
constexpr uint32_t kScriptWatchdogMs = 1000;
// A call also yields after this many statements whatever the clock says: on a clock that does not
// move within a frame (the headless virtual clock) the second would never pass.
constexpr int32_t kScriptWatchdogCap = 1000000;

// The interpreter's run state (never saved).
struct ScriptState {
  int32_t halted;  // 1 after a script error
  MemBlock scene;  // the loaded scene file image, tag "SEEN_DATA"
  const SeenHeader* header;
  const uint8_t* lineTable;  // the read-flag line table (4 x C bytes)
  uint8_t* codeBase;         // every code offset counts from here
  int32_t codeLength;        // L, checked against the image when the scene was loaded
  const uint8_t* codePtr;    // the next byte to execute; null = no valid position
  int32_t quoteMode;
  MemBlock pending;  // text printed before more code is read
  const char* pendingRead;
  int32_t choiceWindow;  // window of the last choice command
};

extern ScriptState gScriptState;
extern int32_t gStopScript;          // the game is quitting
extern int32_t gScriptHaltBoxShown;  // the debug-mode halt box was shown since SysInit
// The millisecond tick the watchdog reads (the platform tick; a test may count statements).
extern uint32_t (*gScriptTick)();

void ScriptRun(ScriptContext* context, ScriptState* state);
void ProcRunScript();
// Reports a script error (alert) and halts the script.
void ScriptError(ScriptState* state, const char* text, const char* detail = nullptr);
