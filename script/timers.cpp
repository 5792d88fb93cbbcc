/*
 * Runs the script's timers, which are stored start times, and its counters, which move from one
 * value to another over a given time. The opcodes of family B are shifted onto those of family A,
 * so one function serves both and the family picks the table row and the clock. A start made while
 * gFrameSync is 0 leaves a flag in a request table and sets the frame-sync process. Timer waits
 * are handed to wait.cpp through gWaitTimes.
 */
#include "script/timers.h"

#include "core/services/math.h"
#include "core/window/pacing.h"
#include "script/frame.h"
#include "script/wait.h"
#include "state/cmdargs.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"

namespace {

constexpr int32_t kFamilyA = 0;  // frame clock
constexpr int32_t kFamilyB = 1;  // game clock
constexpr int32_t kStillMode = 255;
// The family is added to this, so family A waits in slot 3 of gWaitTimes and family B in slot 4,
// the slots wait.cpp reads.
constexpr int32_t kWaitKindTimerA = 3;

// Guards counter numbers as well as timer numbers, so kScriptTimerCount must not be larger than
// the counter tables.
bool InTable(int32_t n) { return n >= 0 && n < kScriptTimerCount; }
int32_t ClockOf(int32_t family) { return family == kFamilyA ? gFrameClock : gGameClock; }
int32_t ClockKindOf(int32_t family) { return family == kFamilyA ? kTmrClockFrame : 0; }
TimedCounter& Counter(int32_t family, int32_t n) { return gSaveBlock.scriptCounters[family][n]; }

// Syncs the script with the next frame when it has run on since the last sync; 1 when it did.
bool SyncFrame() {
  if (gFrameSync) return false;
  ProcSet(ProcSyncFrame, nullptr);
  return true;
}

void StartTimer(int32_t family, int32_t n) {
  if (!InTable(n)) return;
  if (gFrameSync) {
    gSaveBlock.scriptTimers[family][n] = ClockOf(family);
    return;
  }
  // Only the request is left here; until it is applied, the table still holds the timer's previous
  // start.
  gTimerRequests[family][n] = 1;
  SyncFrame();
}

uint32_t Elapsed(int32_t family, int32_t n) {
  return ClockSince(gSaveBlock.scriptTimers[family][n], ClockOf(family));
}

// Timers 110-115 of family A, 120-125 of family B (op is the family-A opcode).
void TimerCommand(ScriptState* state, int32_t family, int32_t op) {
  const int32_t form = gCmdOverload;
  if (form != 0 && form != 1) return;
  switch (op) {
    case 110:
      // For 110 and 114, form 1 is the one without an argument and means timer 0; for 111 to 113
      // and 115 it is form 0 that leaves the number out.
      if (form == 0) ScriptReadCmdArgs(state, "N");
      StartTimer(family, form == 0 ? ScriptArgInt(0) : 0);
      return;
    case 111:
    case 112:
    case 113: {
      ScriptReadCmdArgs(state, form == 0 ? "$" : "$N");
      const int32_t n = form == 0 ? 0 : ScriptArgInt(1);
      if (!InTable(n)) return;
      const int32_t kind = kWaitKindTimerA + family;
      // The wait counts from the timer's start, not from now: with a timer that began 300 ms ago,
      // a wait of 1000 has 700 left.
      gWaitTimes.start[kind] = gSaveBlock.scriptTimers[family][n];
      gWaitTimes.length[kind] = ScriptArgMs(0);
      // 112 drops earlier key presses; 113 keeps them, so a release already latched can end the
      // wait at its first test.
      if (op == 112) ScriptFlushKeys(-2);
      if (op == 111)
        ProcSet(family == kFamilyA ? ProcWaitTimerA : ProcWaitTimerB, nullptr);
      else
        ProcSet(family == kFamilyA ? ProcWaitTimerAKey : ProcWaitTimerBKey, nullptr);
      return;
    }
    case 114: {
      if (form == 0) ScriptReadCmdArgs(state, "N");
      const int32_t n = form == 0 ? ScriptArgInt(0) : 0;
      gStore = InTable(n) ? static_cast<int32_t>(Elapsed(family, n)) : 0;
      return;
    }
    case 115: {
      ScriptReadCmdArgs(state, form == 0 ? "$" : "$N");
      const int32_t n = form == 0 ? 0 : ScriptArgInt(1);
      // The limit must be exceeded: with 500 asked and exactly 500 elapsed the answer is 0,
      // although a wait of 500 would already be over.
      gStore = InTable(n) && static_cast<uint32_t>(ScriptArgMs(0)) < Elapsed(family, n) ? 1 : 0;
      return;
    }
    default:
      return;
  }
}

// Sets a counter moving from one end to the other and, unless the script is in step with the
// frame, asks for it to be started again at the next frame.
void StartCounter(int32_t family, int32_t n, int32_t from, int32_t to, int32_t ms, int32_t mode) {
  if (!InTable(n)) return;
  // Subtracting as unsigned avoids signed overflow, which is undefined. From 100 to -50, d is -150
  // and the span 150.
  const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
  // abs of the most negative difference stays itself, as 32-bit arithmetic gives it.
  const int32_t span = d < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(d)) : d;
  TmrInit(&Counter(family, n), span, 1, from, ms < 0 ? 0 : ms, to, from, mode, ClockKindOf(family));
  // Unlike a timer, the counter has already been set up above; the request comes on top of that.
  if (!gFrameSync) gCounterRequests[family][n] = 1;
}

void MakeStill(int32_t family, int32_t n, int32_t value) {
  // The span and time are 0 and all the values handed over are the same number, so the counter has
  // nowhere to move.
  TmrInit(&Counter(family, n), 0, 0, value, 0, value, value, kStillMode, ClockKindOf(family));
}

// Steps a counter; 1 when it is still running afterwards.
bool StepCounter(int32_t family, int32_t n) {
  TmrStep(&Counter(family, n));
  return ScriptCounterRunning(family, n) != 0;
}

// Counters 500-514 and 600-610 of family A, 520-534 and 620-630 of family B (op is the family-A
// opcode).
void CounterCommand(ScriptState* state, int32_t family, int32_t op) {
  const int32_t form = gCmdOverload;
  switch (op) {
    case 500:
    case 501:
    case 502: {
      ScriptReadCmdArgs(state, "$$$$");
      const int32_t n = ScriptArgInt(0);
      if (!InTable(n)) return;
      // The opcode's last digit is the counter's mode: 500 gives 0, 501 gives 1 and 502 gives 2.
      StartCounter(family, n, ScriptArgInt(1), ScriptArgInt(2), ScriptArgInt(3), op - 500);
      SyncFrame();
      return;
    }
    case 510: {
      ScriptReadCmdArgs(state, "$");
      const int32_t n = ScriptArgInt(0);
      if (!InTable(n)) return;
      // Stepped before it is read, so that gStore gets the value for the present clock and not
      // that of an earlier step.
      TmrStep(&Counter(family, n));
      gStore = Counter(family, n).current;
      return;
    }
    case 511: {
      bool running = false;
      ScriptReadList(state, 1, "$@", 1, 0, [&](int32_t) {
        const int32_t n = ScriptArgInt(0);
        if (InTable(n) && StepCounter(family, n)) running = true;
      });
      gStore = running ? 1 : 0;
      return;
    }
    case 512: {
      bool running = false;
      // Stops at the first counter still running, and those after it are not stepped here; 511
      // steps each valid counter in its list.
      for (int32_t n = 0; n < kScriptCounterCount && !running; ++n)
        running = StepCounter(family, n);
      gStore = running ? 1 : 0;
      return;
    }
    case 513:
      if (form != 0 && form != 1) return;
      ScriptReadCmdArgs(state, form == 0 ? "$" : "$$");
      if (InTable(ScriptArgInt(0)))
        MakeStill(family, ScriptArgInt(0), form == 0 ? 0 : ScriptArgInt(1));
      return;
    case 514:
      if (form != 0 && form != 1) return;
      // Form 0 gives the whole family the value read here; form 1 reads nothing and sets 0.
      if (form == 0) ScriptReadCmdArgs(state, "$");
      for (int32_t n = 0; n < kScriptCounterCount; ++n)
        MakeStill(family, n, form == 0 ? ScriptArgInt(0) : 0);
      return;
    case 600:
    case 601:
    case 602:
      ScriptReadList(state, 1, "$$$$", 0, 0, [&](int32_t) {
        StartCounter(family, ScriptArgInt(0), ScriptArgInt(1), ScriptArgInt(2), ScriptArgInt(3),
                     op - 600);
      });
      // One sync after the whole list, so that its starts are requested together and fall on the
      // same frame.
      SyncFrame();
      return;
    case 610: {
      bool running = false;
      ScriptReadList(state, 1, "$%", 0, 0, [&](int32_t) {
        const int32_t n = ScriptArgInt(0);
        // Leaves only this entry: its variable stays as it was and the list goes on.
        if (!InTable(n)) return;
        if (StepCounter(family, n)) running = true;
        ScriptArgSetInt(1, Counter(family, n).current);
      });
      gStore = running ? 1 : 0;
      return;
    }
    default:
      return;
  }
}

}  // namespace

int32_t ScriptCmdTimers(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  if (op >= 110 && op <= 115) {
    TimerCommand(state, kFamilyA, op);
  } else if (op >= 120 && op <= 125) {
    // 120 to 125 become 110 to 115 here.
    TimerCommand(state, kFamilyB, op - 10);
  } else if ((op >= 500 && op <= 502) || (op >= 510 && op <= 514) || (op >= 600 && op <= 602) ||
             op == 610) {
    CounterCommand(state, kFamilyA, op);
  } else if ((op >= 520 && op <= 522) || (op >= 530 && op <= 534) || (op >= 620 && op <= 622) ||
             op == 630) {
    // 520 becomes 500, 534 becomes 514 and 630 becomes 610.
    CounterCommand(state, kFamilyB, op - 20);
  } else {
    return 0;
  }
  return 1;
}

int32_t ScriptCounterRunning(int32_t family, int32_t n) {
  const TimedCounter& c = Counter(family, n);
  // Only the low byte of the mode is compared. A counter in another mode counts as not running
  // even while its value differs from the target.
  return (c.mode & 0xFF) == kTmrOneShot && c.current != c.target ? 1 : 0;
}

void ScriptInitTimers() {
  for (int32_t family = kFamilyA; family <= kFamilyB; ++family) {
    for (int32_t n = 0; n < kScriptCounterCount; ++n) {
      gTimerRequests[family][n] = 0;
      gCounterRequests[family][n] = 0;
      MakeStill(family, n, kScriptCounterIdle);
    }
  }
}
