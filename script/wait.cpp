/*
 * Decides when the script's waits are over and draws the fades around a load. A wait's handler
 * tests its clock, keys, movie or area, may leave an answer in gStore and then calls ProcEndWait;
 * the character wait and the fades pop themselves. Start and length come from a slot of gWaitTimes
 * filled when the wait was set up. The rest functions tell how long a wait can be left alone, so
 * their slots, clocks and conditions must agree with the handlers' tests.
 */
#include "script/wait.h"

#include <cstring>

#include "blit/compose.h"
#include "core/config/frame.h"
#include "core/services/fmt.h"
#include "core/services/math.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/frame.h"
#include "message/message.h"
#include "sound/movie.h"
#include "sound/sound.h"
#include "state/proc.h"
#include "state/saveblock.h"
#include "state/texts.h"
#include "state/var.h"

namespace {

// Kind k has run its length on a clock.
bool WaitPassed(int32_t k, int32_t clock) {
  // The length is compared as unsigned and must not be negative: -1 would count as 4294967295 and
  // the wait would hardly ever end.
  return ClockSince(gWaitTimes.start[k], clock) >= static_cast<uint32_t>(gWaitTimes.length[k]);
}
bool Released(int32_t record) { return gKeyState.records[record].released != 0; }
bool ReleaseLatched(int32_t record) { return gKeyState.records[record].releaseLatch != 0; }

void EndWithStore(int32_t value) {
  gStore = value;
  ProcEndWait(1);
}

void TimeWait(int32_t kind, int32_t clock) {
  if (WaitPassed(kind, clock)) ProcEndWait(1);
}

void TimeKeyWait(int32_t kind, int32_t clock) {
  // Time is tested first, so a key released on the frame the time runs out still gives 0 and not 1
  // or -1.
  if (WaitPassed(kind, clock))
    EndWithStore(0);
  else if (ReleaseLatched(kKeyDecide))
    EndWithStore(1);
  else if (ReleaseLatched(kKeyCancel))
    EndWithStore(-1);
}

void StoreMouse() {
  // The arguments are the kind and index of the variable for x, then of the one for y, in the
  // order opcodes 131 and 132 pass them.
  VarSet(gProc.args[0], gProc.args[1], gMouseX);
  VarSet(gProc.args[2], gProc.args[3], gMouseY);
}

bool ClickWait() {
  // Decide wins when both keys are released on the same frame.
  const bool decide = Released(kKeyDecide);
  if (!decide && !Released(kKeyCancel)) return false;
  StoreMouse();
  EndWithStore(decide ? 1 : -1);
  return true;
}

// The auto-mode reading time of the text printed since the last wait.
bool AutoTimeFired() {
  int32_t n = gMsgCharsSinceWait;
  // Short texts count as 7 characters: at 50 per character and a minimum of 500, 3 characters take
  // 7 * 50 + 500 = 850. With no characters only the minimum is left.
  if (n >= 1 && n <= 6) n = 7;
  const uint32_t read = static_cast<uint32_t>(n) * static_cast<uint32_t>(gMsgAutoCharTime) +
                        static_cast<uint32_t>(gMsgAutoMinTime);
  const uint32_t elapsed = ClockSince(gMsgAutoStart, gFrameClock);
  // Phase 1 lasts for one test. If the reading time is already over, the clock starts afresh and
  // phase 2 waits out the minimum time; otherwise phase 0 goes on counting from the old start.
  if (gMsgAutoPhase == 1) {
    if (elapsed >= read) {
      gMsgAutoStart = gFrameClock;
      gMsgAutoPhase = 2;
    } else {
      gMsgAutoPhase = 0;
    }
    return false;
  }
  if (gMsgAutoPhase == 2) return elapsed >= static_cast<uint32_t>(gMsgAutoMinTime);
  return elapsed >= read;
}

bool TextWaitEndsByItself() {
  const int32_t length = gWaitTimes.length[1];
  // A length of 0 or of 60000 and more never ends the wait by time. ProcTextWaitRestMs has the
  // same condition, and the two must change together.
  if (gPlaySettings.messageKeyWaitUse && gPlaySettings.messageKeyWaitTime && length >= 1 &&
      length <= 59999 && WaitPassed(1, gFrameClock))
    return true;
  // Auto mode holds back while a voice is active, and AutoTimeFired, which moves the phase on, is
  // not called until then.
  if (gMsgAutoMode && gSysComConfigs[13].mode == 1 && !gKoeActive && AutoTimeFired()) return true;
  return gMsgVoiceOnly && !gKoeActive;
}

// Draws a picture onto another with a brightness; the compositor clips to the destination.
void DrawBright(void* dst, int32_t dstWidth, int32_t dstHeight, const void* src, int32_t srcWidth,
                int32_t srcHeight, int32_t brightness) {
  BltCompose(BltParams{.dst = dst,
                       .dstWidth = dstWidth,
                       .dstHeight = dstHeight,
                       .src = src,
                       .srcWidth = srcWidth,
                       .srcHeight = srcHeight,
                       .brightness = brightness,
                       .opacity = 255});
}

// The painted buffer is always of the screen's size.
void DrawBankOnScreen(const GrpBank& bank, int32_t brightness) {
  DrawBright(gBackBuffer, gGrpScreenWidth, gGrpScreenHeight, bank.pixels.data, bank.width,
             bank.height, brightness);
}

// The fade bank's buffer while it holds the fade's black picture (the bank's own byte 3, colour
// bytes 0); null when it holds another.
const void* gFadeBlack;

// A looping movie remembered with the saved game starts again after the fade-in.
void ResumeMovie() {
  // The terminator is put into a copy, so a name that fills its whole field cannot be read past
  // its end and the saved block stays unchanged.
  MovResume movie = gSaveBlock.movResume;
  movie.name[sizeof movie.name - 1] = '\0';
  if (movie.loop == 1 && movie.name[0] != '\0')
    MovPlay(movie.name, movie.x1, movie.y1, movie.x2, movie.y2, 1);
}

int32_t RestOfKind(int32_t kind, int32_t clock) {
  return SysRestUntilEnd(gWaitTimes.start[kind], clock, gWaitTimes.length[kind]);
}

}  // namespace

// The key wait after text ends by itself when its time runs out; the auto mode's reading time
// and a wait for the voice are left to the frame-by-frame tests.
int32_t ProcTextWaitRestMs() {
  // In these states the wait can end without input or a known end time, so it has to be tested
  // frame by frame.
  if (gMsgSkipping || gMsgAutoMode || gMsgVoiceOnly) return 0;
  const int32_t length = gWaitTimes.length[1];
  if (gPlaySettings.messageKeyWaitUse && gPlaySettings.messageKeyWaitTime && length >= 1 &&
      length <= 59999)
    return RestOfKind(1, gFrameClock);
  return kRestUntilInput;
}

int32_t ProcCharWaitRestMs() { return gMsgSkipping ? 0 : RestOfKind(1, gFrameClock); }
// Slot and clock must be the pair the matching ProcRun function tests; with another pair the rest
// could last beyond the end of the wait.
int32_t ProcWaitTimeRestMs() { return RestOfKind(0, gGameClock); }
int32_t ProcWaitTimerARestMs() { return RestOfKind(3, gFrameClock); }
int32_t ProcWaitTimerBRestMs() { return RestOfKind(4, gGameClock); }
int32_t ProcWaitClickTimeRestMs() { return RestOfKind(2, gGameClock); }
int32_t ProcWaitClickRestMs() { return kRestUntilInput; }

void ProcRunTextWait() {
  // Holds the wait open against every ending below, including the time limit and skipping.
  if (gMwBoxHover) return;
  if (!TextWaitEndsByItself() && !Released(kKeyDecide) && !gMsgSkipping) return;
  MwHideKeyCursor();
  if (gProc.args[0] == 1) KoeStop();
  ProcEndWait(1);
}

void ProcRunCharWait() {
  if (WaitPassed(1, gFrameClock) || gMsgSkipping) ProcPop();
}

void ProcRunWaitTime() { TimeWait(0, gGameClock); }
void ProcRunWaitTimerA() { TimeWait(3, gFrameClock); }
void ProcRunWaitTimerB() { TimeWait(4, gGameClock); }
void ProcRunWaitTimeKey() { TimeKeyWait(0, gGameClock); }
void ProcRunWaitTimerAKey() { TimeKeyWait(3, gFrameClock); }
void ProcRunWaitTimerBKey() { TimeKeyWait(4, gGameClock); }

void ProcRunWaitClick() { ClickWait(); }

void ProcRunWaitClickTime() {
  if (WaitPassed(2, gGameClock)) {
    // A time-out stores the mouse position too, so the script's variables are set whichever way
    // the wait ends; the answer 0 tells it from a click.
    StoreMouse();
    EndWithStore(0);
    return;
  }
  ClickWait();
}

void ProcRunWaitArea() {
  if (!Released(kKeyDecide)) return;
  // A code below 0 is reported as 0. Cancel does not end this wait.
  const int32_t code = gAreaCode < 0 ? 0 : gAreaCode;
  char detail[32];
  FmtString(detail, sizeof detail, "= %d", code);
  DbgMessage(kTxtAreaResult, detail, 0);
  EndWithStore(code);
}

void ProcRunMovieWait(int32_t skippable) {
  // A movie that has finished ends the wait without touching gStore; only a key that stops it
  // leaves 1 or -1 there.
  if (!MovIsPlaying()) {
    ProcEndWait(1);
    return;
  }
  if (!skippable) return;
  if (Released(kKeyDecide)) {
    gStore = 1;
  } else if (Released(kKeyCancel)) {
    gStore = -1;
  } else {
    return;
  }
  MovStop(0);
  ProcEndWait(1);
}

void ProcRunFadeOut() {
  GrpBank& bank = gBankTable[0];
  switch (gProc.step) {
    case 0:
      // With no picture or no buffer there is nothing to darken: step 2 pops the process on its
      // next turn.
      if (bank.pixels.data == nullptr || gBackBuffer == nullptr) {
        gProc.step = 2;
        return;
      }
      DrawBankOnScreen(bank, 0);
      gWindowDirty = 1;
      DispMapFullScreen();
      gProc.startTime = gGameClock;
      gProc.step = 1;
      return;
    case 1: {
      // Runs from 0 down to -255 over kFadeMs, so it is near -127 halfway through.
      const int32_t brightness = MathLerpTime(gProc.startTime, gGameClock, kFadeMs, 0, -255);
      ProcSetScreenBuffer(nullptr);
      gDrawMode = 0;
      if (bank.pixels.data != nullptr && gBackBuffer != nullptr) DrawBankOnScreen(bank, brightness);
      gWindowDirty = 1;
      DispMapFullScreen();
      // Tested after drawing, so the frame that reaches kFadeMs is still drawn before the process
      // is popped.
      if (ClockSince(gProc.startTime, gGameClock) >= static_cast<uint32_t>(kFadeMs)) gProc.step = 2;
      return;
    }
    default:
      ProcPop();
      return;
  }
}

void ProcRunFadeIn() {
  GrpBank& fade = gBankTable[kFadeBank];
  switch (gProc.step) {
    case 0:
    case 1: {
      // The clock starts with the first black frame, not when the process was set, so time spent
      // before that does not shorten the fade.
      if (gProc.step == 0) gProc.startTime = gGameClock;
      // The screen is composed anew on each frame of the fade, and the darkened copy is then made
      // from it.
      GrpComposeFrame(1);
      const int32_t brightness =
          gProc.step == 0 ? -255 : MathLerpTime(gProc.startTime, gGameClock, kFadeMs, -255, 0);
      // A new bank is all zero, which is its own picture at brightness -255.
      if (gProc.step == 0)
        gFadeBlack = BankEnsureSize(kFadeBank, gGrpScreenWidth, gGrpScreenHeight, 32)
                         ? fade.pixels.data
                         : nullptr;
      if (fade.pixels.data != nullptr && gBackBuffer != nullptr) {
        // At brightness -255 every colour byte becomes 0 and byte 3 stays, whatever the screen
        // holds: a bank already black is left as it is.
        if (brightness != -255 || gFadeBlack != fade.pixels.data)
          DrawBright(fade.pixels.data, fade.width, fade.height, gBackBuffer, gGrpScreenWidth,
                     gGrpScreenHeight, brightness);
        // Only a picture drawn at -255 is remembered as black; a brighter one clears the mark, so
        // that the next fade draws its black again.
        gFadeBlack = brightness == -255 ? fade.pixels.data : nullptr;
        // The darkened copy takes the place of the back buffer, so the composed picture itself is
        // not darkened.
        gBackBuffer = static_cast<uint8_t*>(fade.pixels.data);
      }
      DispMapFullScreen();
      if (gProc.step == 0)
        gProc.step = 1;
      else if (ClockSince(gProc.startTime, gGameClock) >= static_cast<uint32_t>(kFadeMs))
        gProc.step = 2;
      return;
    }
    default:
      // The next load's fade takes the same room again.
      BankFreeKeepRoom(kFadeBank);
      DispMapFullScreen();
      EditRestoreAll();
      ResumeMovie();
      ProcPop();
      return;
  }
}
