// Choices: a SEL block of the script read into a message window, its items drawn, and process 50
// in which the player picks an item with the pointer or the arrow keys and confirms it with the
// decide key (or cancels, where the command allows it); optionally the chosen item flashes first
// (process 51). The chosen value goes to the store register and "選択結果" is logged.
#pragma once
#include <cstdint>

#include "state/saveblock.h"

struct ScriptState;

// Process codes of the choice and of its chosen item's flash.
constexpr int32_t ProcSelInput = 50;
constexpr int32_t ProcSelFlash = 51;

// The running choice; not part of the saved game. Clock fields hold game-clock readings, compared
// by signed differences so that a wrap of the clock changes nothing.
struct SelSession {
  int32_t cursorMode;     // ops 1 and 11: configured size, the choice cursor marks the highlight
  int32_t cancelAllowed;  // ops 10 and 11: the cancel key ends the choice with -1
  int32_t firstFrame;     // 1 until process 50 has run once
  uint32_t startTime;     // game clock when process 50 first ran
  int32_t mouseWarped;    // the pointer was moved to the first item
  int32_t inputSeen;      // arrow keys were used or the pointer left its start
  int32_t startMouseX, startMouseY;
  int32_t waitOver;       // the #SEL_WAIT time has passed
  int32_t inputAccepted;  // decide and cancel are honoured
  int32_t flashCount;     // toggles done by process 51
  uint32_t flashTime;     // game clock of the last toggle
  int32_t flashItem;      // the chosen item during the flash
  uint32_t repeatStepTime;
};
extern SelSession gSelSession;

constexpr uint32_t kSelRepeatMs = 30;  // arrow-key auto-repeat step
constexpr uint32_t kSelFlashMs = 50;   // one toggle of the flash

// Item states.
constexpr int32_t kSelSelectable = 0;
constexpr int32_t kSelShown = 1;
constexpr int32_t kSelEmptyRow = 3;

// Control module 2's opcodes.
constexpr int32_t kOpChoice = 0;               // sized to the items
constexpr int32_t kOpChoiceCursor = 1;         // configured size with the choice cursor
constexpr int32_t kOpChoiceCancel = 10;        // as 0, the cancel key allowed
constexpr int32_t kOpChoiceCursorCancel = 11;  // as 1, the cancel key allowed

// Control module 2: ops 0, 1, 10 and 11.
void SelCommand(ScriptContext* context, ScriptState* state);
// The save point a choice takes before it runs (state/command.h): every choice takes one, in the
// default choice window (ops 0 and 10) or the text's window (1 and 11) unless a bracket names one.
int32_t SelSavePointOf(int32_t opcode);
// Reads the block at the code pointer into the window and draws it; 1 when a choice is shown.
// The code pointer is left after the block's closing byte (or at the scene's end).
int32_t SelReadBlock(ScriptContext* context, ScriptState* state, int32_t keepSize);
// Reads one item from cursor; with store 1 fills item `index` of window n. Returns the item's
// state, or -1 when the item runs past the end of the scene.
int32_t SelReadItem(const uint8_t* cursor, const uint8_t** next, int32_t n, int32_t index,
                    int32_t* serial, int32_t* line, int32_t store);
// Processes 50 and 51, once per frame, for the choice's window.
void SelRunInput(int32_t n);
void SelRunFlash(int32_t n);
// The frame steps of processes 50 and 51 in the window of the script's last choice command: the
// choice's input unless one of the key-wait boxes takes the click, and the flash.
void SelStepInput();
void SelStepFlash();
// True while the choice takes the cancel key itself (ops 10 and 11): no right-click menu.
bool SelTakesCancel();
