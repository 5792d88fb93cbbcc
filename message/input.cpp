#include "message/input.h"

#include "core/config/window.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "message/backlog.h"
#include "message/panel.h"
#include "message/select.h"
#include "message/state.h"
#include "message/text.h"
#include "message/window.h"
#include "state/names.h"
#include "state/proc.h"

int32_t gMsgReadSkip;
int32_t gMsgNoWait;
int32_t gMwBoxHover;
int32_t gSysComBlocked;
int32_t gMsgSkipMode;
int32_t gSkipCancelArmed;
int32_t gMsgSpeed = 2;
int32_t gMwHideRequest;
int32_t gMsgContinueRequest;
int32_t gMsgCharsSinceWait;
int32_t gMsgAutoPhase;
int32_t gMsgAutoStart;
int32_t gBackView;
int32_t gBackFastPaging;
int32_t gBackOutsidePress;

namespace {

const KeyRecord& Key(int32_t k) { return gKeyState.records[k]; }
bool Pressed(int32_t k) { return Key(k).pressed != 0; }
bool Released(int32_t k) { return Key(k).released != 0; }
bool Repeating(int32_t k) { return Key(k).state == kKeyRepeating && Key(k).down != 0; }

// The keys that end skip mode and leave a hidden window state.
constexpr int32_t kStopKeys[] = {kKeyDecide, kKeyCancel, kKeySpace, kKeyPageUp, kKeyPageDown};

bool AnyPressed(const int32_t* keys, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (Pressed(keys[i])) return true;
  return false;
}
bool AnyReleased(const int32_t* keys, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (Released(keys[i])) return true;
  return false;
}

// Hover flags of one box of an open window whose own switch is on; 1 on a hit.
int32_t HoverBox(int32_t n, int32_t box, int32_t* flag) {
  const int32_t hit = MwHitBox(n, gMouseX, gMouseY, box);
  gMwRuntime[n].hoverAny |= hit;
  *flag = hit;
  gMwBoxHover |= hit;
  return hit;
}

void ShowView() { BackShowPage(gBackView, 1, 1); }

// Older (+1) or newer (-1) page when there is one; 1 when the page turned.
bool TurnPage(int32_t direction, bool repeating) {
  if (direction > 0 && gBackView >= gBackCount) return false;
  if (direction < 0 && gBackView <= 0) return false;
  gBackView += direction;
  if (repeating) gBackFastPaging = 1;
  ShowView();
  return true;
}

void LeaveBacklog() {
  ProcPop();
  gBackView = 0;
  BackShowPage(0, 1, 0);
  ScriptFlushKeys(-2);
  ++gBackPanelChanges;
  gSysComBlocked = 1;
  MwResetSelPressAll();
}

}  // namespace

void MsgTrackClick() {
  if (Pressed(kKeyDecide) && gMsgClickState == 0) gMsgClickState = 1;
  if (Released(kKeyDecide) && gMsgClickState == 1) gMsgClickState = 2;
}

void MsgCancelSkip() {
  if (!gMsgSkipMode) {
    gSkipCancelArmed = 0;
    return;
  }
  if (AnyPressed(kStopKeys, 5)) gSkipCancelArmed = 1;
  if (gSkipCancelArmed && AnyReleased(kStopKeys, 5)) {
    gMsgSkipMode = 0;
    gSkipCancelArmed = 0;
    BackShowPage(gBackView, 0, 0);  // the text returns to its full style
  }
}

void MsgUpdateSkip() {
  gMsgReadSkip =
      gPlaySettings.ctrlUse == 1 && !gMsgSkipBlocked && gMsgSkipMode && gMsgTextRead ? 1 : 0;
  gMsgSkipping = gCtrlSkip || gMsgReadSkip ? 1 : 0;
  gMsgNoWait = gCtrlSkip || gMsgReadSkip || gMsgClickState == 2 || gMsgInstantText == 1 ||
                       gMsgSpeed == 5 || gMsgSpeed == 6
                   ? 1
                   : 0;
}

void MsgSetSkipClock() {
  if (gProc.code == ProcSelInput) return;
  if (gMsgReadSkip) gClockSpeedUp = 2;
  if (gCtrlSkip) gClockSpeedUp = 3;
}

int32_t MwCheckMoveBox() {
  if (!gPlaySettings.windowMoveUse) return 0;
  for (int32_t n = 0; n < kMwWindowCount; ++n)
    if (gMwState[n].moveUse && gMwRuntime[n].open) HoverBox(n, 0, &gMwRuntime[n].hoverMove);
  if (!Pressed(kKeyLeftButton)) return 0;
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwRuntime& r = gMwRuntime[n];
    if (!r.hoverMove) continue;
    r.dragMouseX = gMouseX;
    r.dragMouseY = gMouseY;
    r.dragWinX = gMwState[n].x;
    r.dragWinY = gMwState[n].y;
    r.dragging = 1;
    MwSetStackOrder(n, kMwWindowCount - 1);
    ++r.obj.changeCounter;
    ProcPushCurrent();
    ProcSet(ProcMwMove, nullptr);
    return 1;
  }
  return 0;
}

int32_t MwCheckClearBox() {
  if (!MwAnyShown()) return 0;
  bool hide = false;
  if (gPlaySettings.windowClearUse) {
    for (int32_t n = 0; n < kMwWindowCount; ++n) {
      MwRuntime& r = gMwRuntime[n];
      if (!gMwState[n].clearUse || !r.open) continue;
      if (HoverBox(n, 1, &r.hoverClear) && Released(kKeyLeftButton)) hide = true;
    }
  }
  if (!hide && !Released(kKeySpace) && !gMwHideRequest) return 0;
  gMwHideRequest = 0;
  MwSetHidden(1);
  ProcPushCurrent();
  ProcSet(ProcMwHidden, nullptr);
  return 1;
}

int32_t BackCheckEnter() {
  if (!gPlaySettings.windowMsgbkUse) return 0;
  const bool pageUp = Repeating(kKeyPageUp) || Released(kKeyPageUp) || gWheelForward > 0;
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwRuntime& r = gMwRuntime[n];
    if (gMwState[n].msgBkUse && r.open) HoverBox(n, 2, &r.hoverMsgBk);
    const bool fromBox = r.hoverMsgBk && Released(kKeyLeftButton);
    if (!fromBox && !pageUp) continue;
    // With no page to show a trigger does nothing.
    if (gBackView >= gBackCount) continue;
    gBackPanelShown = fromBox ? 1 : 0;
    gBackOutsidePress = 0;
    gMsgSkipMode = 0;
    gBackFastPaging = Repeating(kKeyPageUp) ? 1 : 0;
    BackStorePage(0);
    ++gBackView;
    ShowView();
    ProcPushCurrent();
    ProcSet(ProcBackBrowse, nullptr);
    ++gBackPanelChanges;
    return 1;
  }
  return 0;
}

bool MwBoxTakesClick() { return MwCheckMoveBox() || MwCheckClearBox() || BackCheckEnter(); }

void MwRunMoveWait() {
  if (Key(kKeyLeftButton).down) return;  // the window follows the pointer in MwLayout
  ScriptFlushKeys(-2);
  ProcPop();
  MwResetSelPressAll();
}

void MwRunHiddenWait() {
  if (!AnyReleased(kStopKeys, 5)) return;
  MwSetHidden(0);
  ScriptFlushKeys(-2);
  ProcPop();
  MwResetSelPressAll();
  gSysComBlocked = 1;  // the release does not also open the system menu
}

void BackRunBrowse() {
  const int32_t prevFast = gBackFastPaging;
  gBackFastPaging = 0;
  const bool overLeft = gBackPanelHover[kBackPanelLeft] != 0;
  const bool overRight = gBackPanelHover[kBackPanelRight] != 0;
  const bool overMove = gBackPanelHover[kBackPanelMove] != 0;
  const bool overBox = overLeft || overRight || overMove;
  bool exitTests = false;
  if (Pressed(kKeyDecide)) {
    gBackOutsidePress = overBox ? 0 : 1;
    exitTests = !overBox;
  }
  if (!exitTests) {
    const bool decideTurn = Pressed(kKeyDecide) || Repeating(kKeyDecide);
    if (overLeft) {
      if (decideTurn && TurnPage(1, Repeating(kKeyDecide))) return;
    } else if (overRight) {
      if (decideTurn && TurnPage(-1, Repeating(kKeyDecide))) return;
    } else if (overMove) {
      if (Pressed(kKeyDecide)) {
        ProcPushCurrent();
        ProcSet(ProcBackDrag, nullptr);
        gBackDrag = BackDragStart{gMouseX, gMouseY, gBackPanelPos[0], gBackPanelPos[1]};
      }
    } else {
      exitTests = true;
    }
  }
  if (exitTests) {
    if ((gBackOutsidePress && Released(kKeyDecide)) || Released(kKeyCancel) ||
        Released(kKeySpace)) {
      LeaveBacklog();
      return;
    }
  }
  if (Pressed(kKeyPageUp) || Repeating(kKeyPageUp) || gWheelForward > 0) {
    if (TurnPage(1, Repeating(kKeyPageUp))) return;
  } else if (Pressed(kKeyPageDown) || Repeating(kKeyPageDown) || gWheelBackward > 0) {
    if (TurnPage(-1, Repeating(kKeyPageDown))) return;
  }
  if (prevFast) ShowView();  // the page again in full quality
}

void BackRunPanelDrag() {
  if (Key(kKeyLeftButton).down) return;  // the panel follows the pointer in BackRunPanelMouse
  ScriptFlushKeys(-2);
  ProcPop();
  gBackOutsidePress = 0;
}

void BackStepBrowse() {
  BackRunBrowse();
  BackRunPanelMouse();
}

void BackStepDrag() {
  BackRunPanelDrag();
  BackRunPanelMouse();
}
