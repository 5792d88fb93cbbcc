// The wait processes the interpreter owns: the key wait after text, the character wait, the
// time and timer waits with and without a key that ends them early, the click and click-area
// waits, the movie wait and the fades of the whole screen.
#pragma once
#include <cstdint>

#include "state/proc.h"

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
// How long the wait process of the code stays as it is on its own (a frame-loop rest,
// core/window/pacing.h): until its time runs out, or until input for a key or click wait; 0 for
// a process that moves every frame (every one that is not a wait of this table).
int32_t ProcWaitRestMs(int32_t code);
