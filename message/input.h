// The player's input around text output: the skip flags (skip mode over text already read, Ctrl
// skip), the no-wait flag, the click that completes a page, the game-clock boost while skipping,
// skip mode cancelled by input, the three frame boxes of a message window (MOVE_BOX drags the
// window, CLEAR_BOX hides every window, MSGBK_BOX opens the backlog) with processes 100 and 101,
// and the backlog's browsing processes 102 and 103. The frame step calls the per-frame functions
// in a fixed order; the text wait and the choice input call the box checks.
#pragma once
#include <cstdint>

#include "state/runstate.h"
#include "state/saveblock.h"

// Process codes of the window drag and the hidden windows (the backlog's, 102 and 103, are in
// state/proc.h: the frame composition below the windows reads them).
constexpr int32_t ProcMwMove = 100;
constexpr int32_t ProcMwHidden = 101;

// Recomputed every frame, with the skip flags the floors below read too (gMsgSkipping, gCtrlSkip:
// state/runstate.h).
extern int32_t gMsgReadSkip;    // text already read is being skipped
extern int32_t gMsgNoWait;      // characters are printed without waiting
extern int32_t gMwBoxHover;     // the pointer is over a frame box or the backlog panel
extern int32_t gSysComBlocked;  // the right-click menu is not opened this frame

// Kept across frames.
extern int32_t gMsgSkipMode;  // skip mode (the system menu or the script), not saved
inline int32_t& gMsgSkipBlocked = gSaveBlock.msgSkipLock;  // skipping forbidden
extern int32_t gSkipCancelArmed;     // input pressed while skipping: its release ends skip mode
extern int32_t gMsgSpeed;            // message speed 0..6
extern int32_t gMwHideRequest;       // the system menu asks the key wait to hide the windows
extern int32_t gMsgContinueRequest;  // single-step continuation request of debug mode

// The text wait's auto-mode counter: characters since the last wait, the phase and its start.
extern int32_t gMsgCharsSinceWait;
extern int32_t gMsgAutoPhase;
extern int32_t gMsgAutoStart;

// Backlog browsing.
extern int32_t gBackView;          // page shown, 0 = the live page
extern int32_t gBackFastPaging;    // pages are turned by auto-repeat: drawn plain
extern int32_t gBackOutsidePress;  // decide was pressed over none of the panel's boxes

void MsgTrackClick();
void MsgCancelSkip();
void MsgUpdateSkip();
void MsgSetSkipClock();

// Key-wait box checks: 1 when one started a process (the wait does not run this frame).
int32_t MwCheckMoveBox();
int32_t MwCheckClearBox();
int32_t BackCheckEnter();
// The three boxes of a key wait or a choice, tried in this order; true when one took the click.
bool MwBoxTakesClick();

// Process bodies: 100 window drag, 101 windows hidden, 102 backlog, 103 backlog panel drag.
void MwRunMoveWait();
void MwRunHiddenWait();
void BackRunBrowse();
void BackRunPanelDrag();
// The frame steps of processes 102 and 103: the process body, then the panel's hover and drag.
void BackStepBrowse();
void BackStepDrag();
