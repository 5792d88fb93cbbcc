// Window states: open, shown, faded in and out, hidden and closed; the page clear and its hand-over
// to the backlog; the frame-box hit test; the key-wait and choice cursor sprites; the stacking
// order of the 64 windows; the small queries of the text commands and the save points.
#pragma once
#include <cstdint>

// Process code of the windows' show and hide transition.
constexpr int32_t ProcMwShowHide = 110;

extern int32_t gMwHidden;         // the player has hidden every window
extern int32_t gMwDrawOrder[64];  // window numbers by stacking order, rebuilt each frame

void MwOpen(int32_t n);
void MwClose(int32_t n);
void MwShow(int32_t n, int32_t force);
void MwShowAll(int32_t force);
void MwHide(int32_t n, int32_t force);
void MwHideAll(int32_t force);
void MwHideNow(int32_t n);
void MwSetHidden(int32_t hidden);
void MwTouchAll();
int32_t MwAnyShown();
// 1 when the window is set to be shown.
int32_t MwIsShowTarget(int32_t n);

void MwSetClearMode(int32_t n, int32_t full);
void MwSetFullClearAll();
void MwSetKeep(int32_t n);
int32_t MwRequestClear(int32_t n, int32_t force, int32_t commit, int32_t now);
void MwClearAll(int32_t force, int32_t now);
// Every window cleared (forced or not) and hidden at once: what a drawing command does first.
void MwClearAndHideAll(int32_t force);
void MwClearPage(int32_t n, int32_t full);
void MwRunPendingClears(int32_t force);
int32_t MwAnyPendingClear();
void MwCancelPendingClear(int32_t n);
int32_t MwNeedsCommit(int32_t n);
int32_t MwAnyNeedsCommit();
int32_t MwClearScheduled(int32_t n);
int32_t MwIsHolding(int32_t n);
void MwMarkSavepoint(int32_t n);
int32_t MwBlocksSave(int32_t n, int32_t strict);
int32_t MwAnyBlocksSave(int32_t strict);
void MwRequestLineBreak(int32_t n);
void MwMarkWaited(int32_t n);
int32_t MwGetRCommandMod(int32_t n);
void MwSetNameLine(int32_t n, int32_t on);

// Frame boxes: 0 MOVE_BOX, 1 CLEAR_BOX, 2 MSGBK_BOX.
int32_t MwHitBox(int32_t n, int32_t x, int32_t y, int32_t box);
void MwResetBoxHover();

void MwShowKeyCursor(int32_t n, int32_t pause);
void MwHideKeyCursor();
void MwAnimKeyCursor();
// How long the key-wait cursor and the windows' show and hide fades stay as they are (a
// frame-loop rest, core/window/pacing.h); the cursor counts only while a key wait steps it.
int32_t MwRestMs(bool keyWait);
void MwStartSelCursor(int32_t n);
void MwHideSelCursor();
void MwAnimSelCursor();

void MwSetStackOrder(int32_t n, int32_t order);
void MwSortStack();

int32_t MwStartShowHide(int32_t n);
int32_t MwSyncShowHide(int32_t testOnly);
void MwStepShowHide(int32_t n);
void MwRunShowHide();
// The frame step of process 110: the windows laid out, then the transition.
void MwStepTransition();
