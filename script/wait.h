// The wait processes the interpreter owns: the key wait after text, the character wait, the
// time and timer waits with and without a key that ends them early, the click and click-area
// waits, the movie wait and the fades of the whole screen.
#pragma once
#include <cstdint>

#include "state/proc.h"

// The codes of the processes only the interpreter sets: the waits of its commands and the fade-in
// after a load or a return to a scene (the others are in state/proc.h).
constexpr int32_t ProcWaitTime = 12;
constexpr int32_t ProcWaitTimerA = 13;
constexpr int32_t ProcWaitTimerB = 14;
constexpr int32_t ProcWaitTimeKey = 15;
constexpr int32_t ProcWaitTimerAKey = 16;
constexpr int32_t ProcWaitTimerBKey = 17;
constexpr int32_t ProcWaitClick = 18;
constexpr int32_t ProcWaitClickTime = 19;
constexpr int32_t ProcWaitArea = 20;
constexpr int32_t ProcFadeIn = 70;

constexpr int32_t kFadeMs = 1000;
constexpr int32_t kFadeBank = 30;

void ProcRunTextWait();
void ProcRunCharWait();
void ProcRunWaitTime();
void ProcRunWaitTimerA();
void ProcRunWaitTimerB();
void ProcRunWaitTimeKey();
void ProcRunWaitTimerAKey();
void ProcRunWaitTimerBKey();
void ProcRunWaitClick();
void ProcRunWaitClickTime();
void ProcRunWaitArea();
void ProcRunMovieWait(int32_t skippable);
void ProcRunFadeIn();
void ProcRunFadeOut();
// How long each wait stays as it is on its own (a frame-loop rest, core/window/pacing.h): until
// its time runs out, or until input for a key or click wait (kRestUntilInput); 0 while it moves
// every frame.
int32_t ProcTextWaitRestMs();
int32_t ProcCharWaitRestMs();
int32_t ProcWaitTimeRestMs();    // 12 and 15
int32_t ProcWaitTimerARestMs();  // 13 and 16
int32_t ProcWaitTimerBRestMs();  // 14 and 17
int32_t ProcWaitClickTimeRestMs();
int32_t ProcWaitClickRestMs();  // 18 and 20, which only input ends
