// Processes: every wait of the game is a process with a per-frame handler; the script itself is
// process 3. Commands never block: they set or push a process and return, and the handler pops
// back when its condition is met. The current process and its stack are saved with the game;
// the frame runner (script/frame.h) runs each through the interpreter's table of processes
// (script/processes.h).
#pragma once
#include <cstdint>

// Process codes. A code is declared with the room that owns its process (the interpreter's
// waits in script/wait.h, the choice in message/select.h, the transitions in
// graphics/wipe/wipe.h, ...); the ones here are those a room below the owner sets or reads: the
// stack's own (an empty stack pops to the script, 3), the redraw (4) that message, graphics and
// sound set, the text output's waits and yields, the system-command menu's load, return and
// fade-out, the backlog's two processes (the frame composition, below the windows, never shows
// bank 0 as it is in them) and the movie's start and wait that sound's movie command sets. Codes
// are saved with the game: every code keeps its number wherever it is declared.
constexpr int32_t ProcYield = 0;
constexpr int32_t ProcSyncFrame = 1;
constexpr int32_t ProcTextYield = 2;
constexpr int32_t ProcScript = 3;
constexpr int32_t ProcRedraw = 4;
constexpr int32_t ProcTextWait = 10;
constexpr int32_t ProcCharWait = 11;
constexpr int32_t ProcLoadSlot = 60;
constexpr int32_t ProcReturnScene = 61;
constexpr int32_t ProcFadeOut = 71;
constexpr int32_t ProcBackBrowse = 102;
constexpr int32_t ProcBackDrag = 103;
constexpr int32_t ProcMovieStart = 120;
constexpr int32_t ProcMovieWait = 2008;

constexpr int32_t kProcArgCount = 16;
constexpr int32_t kProcStackDepth = 32;

// The current process (saved with the game).
struct ProcState {
  int32_t code;
  int32_t args[kProcArgCount];
  int32_t step;       // the handler's sub-state; 0 after every set, push or pop
  int32_t startTime;  // a clock reading the fades keep
};
static_assert(sizeof(ProcState) == 76);

// The PROC stack (saved with the game): depth, then codes and argument sets as parallel arrays.
struct ProcStack {
  int32_t depth;
  int32_t codes[kProcStackDepth];
  int32_t args[kProcStackDepth][kProcArgCount];
};
static_assert(sizeof(ProcStack) == 4 + 32 * 4 + 32 * 64);

// The two voice-end timers of the frame runner: starting a voice resets the voice-end wait to
// state 0, and a voice that lowers the music the un-ducking timer too.
struct VoiceEndTimer {
  int32_t state;  // 0 record the clock, 1 waiting, 2 done
  int32_t start;
};
extern VoiceEndTimer gVoiceBgmRestore;
extern VoiceEndTimer gVoiceWaitEnd;

constexpr int32_t kWaitKindCount = 5;

// Start times and lengths (ms) of the five wait kinds; compared as unsigned differences.
struct WaitTimes {
  int32_t start[kWaitKindCount];
  int32_t length[kWaitKindCount];
};
extern WaitTimes gWaitTimes;
extern int32_t gWaitEnded;  // a wait ended in this frame (keeps the right-click menu closed)

// Milliseconds from a clock reading to now; clocks wrap, so the difference is unsigned.
inline uint32_t ClockSince(int32_t start, int32_t now) {
  return static_cast<uint32_t>(now) - static_cast<uint32_t>(start);
}

// Replace the current process; args null sets only args[0] := 0.
void ProcSet(int32_t code, const int32_t* args);
void ProcSet1(int32_t code, int32_t a0);
void ProcSet2(int32_t code, int32_t a0, int32_t a1);
void ProcSet4(int32_t code, int32_t a0, int32_t a1, int32_t a2, int32_t a3);
// Push an entry and make its code current (the code is set even when the stack is full).
void ProcPush(int32_t code, const int32_t* args);
void ProcPush1(int32_t code, int32_t a0);
// Push the current process so that the next pop comes back to it.
void ProcPushCurrent();
// Take the top entry back; an empty stack gives the script (process 3).
void ProcPop();
// Empty stack and process 3 (system initialisation).
void ProcReset();
// Point the painted screen at a buffer (null: back to the remembered screen buffer).
void ProcSetScreenBuffer(uint8_t* pixels);
// Called before a picture is freed: when it is the remembered screen buffer, the next frame
// falls back to the screen image instead of painting freed pixels.
void ProcForgetScreenBuffer(const void* pixels);
