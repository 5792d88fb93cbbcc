// The run state: the interpreter's loaded scene and the code position the commands read their
// blocks from, the halt a script error leaves, and the skip flags every floor above reads.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

struct SeenHeader;

constexpr int32_t kScriptHaltWhySize = 192;  // bytes of the halt's reason with the NUL

// The interpreter's run state (never saved).
struct ScriptState {
  int32_t halted;                    // 1 after a script error
  char haltWhy[kScriptHaltWhySize];  // why it halted, in English ("" when another line said it)
  // The halt's box was shown: outside debug mode the player's box, once a halt (desktop); in
  // debug mode the debugger's box, once until the next system initialisation.
  int32_t haltBoxShown;
  MemBlock scene;  // the loaded scene file image, tag "SEEN_DATA"
  const SeenHeader* header;
  const uint8_t* lineTable;  // the read-flag line table (4 x C bytes)
  uint8_t* codeBase;         // every code offset counts from here
  int32_t codeLength;        // L, checked against the image when the scene was loaded
  const uint8_t* codePtr;    // the next byte to execute; null = no valid position
  int32_t quoteMode;
  MemBlock pending;  // text printed before more code is read
  const char* pendingRead;
  // Code offset of the statement the text being typed began with: the first of a run of text
  // statements (a quote, a speaker block, a name code, characters, markers) or the command whose
  // text is pending (PRINT); -1 none. A save point taken while the text comes from a source the
  // saved game does not hold (quote mode, the pending text, a speaker name being typed) resumes
  // there, so the run loop reads that source again after a load.
  int32_t textStart;
  int32_t textRunOpen;   // 1 while the statements since textStart are all text statements
  int32_t choiceWindow;  // window of the last choice command
};

extern ScriptState gScriptState;

// The skip flags, recomputed every frame (never saved): the frame step sets gCtrlSkip, and the
// text output's skip step (MsgUpdateSkip, message/input.h) sets gMsgSkipping from it. A voice
// started while skipping is not played; particles and transitions end under Ctrl skip.
extern int32_t gMsgSkipping;  // any skip: text already read (gMsgReadSkip) or gCtrlSkip
extern int32_t gCtrlSkip;     // the Ctrl state when CTRL_USE is on

constexpr int32_t kScriptHaltLineSize = kScriptHaltWhySize + 64;

// Halts the script and keeps why (English, cut to fit), for the lines that later say what the
// game waits for; what is said of the halt itself is the caller's.
void ScriptHalt(ScriptState* state, const char* why);
// Reports a script error and halts the script: the debug log's text and detail (alert; none
// when text is null), and, in every mode, one English line on the error stream with the scene,
// the line and why.
void ScriptError(ScriptState* state, const char* text, const char* detail, const char* why);
// "scene S line L: the script stops: WHY", the line of a halt.
void ScriptHaltLine(const ScriptState* state, char* out, int32_t size);
// The error of a message-window number outside the windows: the number and the range said.
void ScriptErrorWindow(ScriptState* state, int32_t window);
