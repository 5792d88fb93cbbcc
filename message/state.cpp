/*
 * Windows are steered by flags in the runtime record: requests set showTarget, and MwSyncShowHide
 * compares it with shown, starts a transition for every window that differs and pushes process
 * 110. MwStepTransition then steps the fades frame by frame until all have ended and pops back to
 * the interrupted process. A page clear also runs in stages: clearMode schedules it,
 * MwRequestClear can hand the page to the backlog and marks it pending, and MwClearPage wipes it.
 * The inUse flag ties both halves together, as it tells whether a window holds a page.
 */
#include "message/state.h"

#include <algorithm>

#include "core/config/settings.h"
#include "core/services/math.h"
#include "core/window/pacing.h"
#include "graphics/grpcmd.h"
#include "message/cursor.h"
#include "message/draw.h"
#include "message/message.h"
#include "message/text.h"
#include "message/window.h"
#include "sound/koe.h"
#include "state/proc.h"

int32_t gMwHidden;
int32_t gMwDrawOrder[64] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                            32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                            48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

constexpr int32_t kHideFadeMs = 300;
constexpr int32_t kFullOpacity = 255;

MwRuntime& R(int32_t n) { return gMwRuntime[n]; }
MwState& S(int32_t n) { return gMwState[n]; }

// Must run before the caller sets inUse: a window already holding a page keeps the running text
// pass, and only a fresh one restarts it.
void ResetTextPass(int32_t n) {
  if (!R(n).inUse) {
    gMsgClickState = 0;
    gMsgTextState = kMsgTextSetUpPending;
  }
}

// Starts the wrapping frame animation of a cursor sprite at frame 0.
void StartAnimation(CursorSprite* c, int32_t cursor) {
  const CursorImage& img = gKeyCursors[cursor];
  // At least one frame, so that an image without a frame count still gets a last frame of 0 rather
  // than -1.
  const int32_t frames = std::max(img.frameCount, 1);
  c->cursor = cursor;
  c->obj.part = 0;
  TmrInit(&c->anim, frames, 1, 0, img.cycleMs, frames - 1, 0, kTmrWrap, kTmrClockGame);
}

void StepAnimation(CursorSprite* c) {
  if (!c->obj.shown) return;
  TmrStep(&c->anim);
  c->obj.part = c->anim.current;
}

const WakuBox* BoxOf(int32_t n, int32_t box) {
  const int32_t set = S(n).wakuSetNo;
  if (set < 0 || set >= kWakuSetCount) return nullptr;
  const WakuConfig& c = gWakuConfigs[set][MwCurWakuNo(n)];
  return box == 0 ? &c.moveBox : box == 1 ? &c.clearBox : box == 2 ? &c.msgBkBox : nullptr;
}

}  // namespace

void MwOpen(int32_t n) {
  if (!MwValid(n)) return;
  R(n).showTarget = R(n).open = 1;
  ResetTextPass(n);
  R(n).inUse = 1;
}

void MwClose(int32_t n) {
  if (!MwValid(n)) return;
  R(n).open = R(n).showTarget = R(n).inUse = 0;
}

// Unforced, this brings back only a window whose page is still held and not about to be cleared.
// Forced, it shows any valid window and marks it in use.
void MwShow(int32_t n, int32_t force) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  if (!force && !(r.inUse && !r.clearPending)) return;
  ResetTextPass(n);
  r.showTarget = r.open = r.inUse = 1;
}

void MwShowAll(int32_t force) {
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwShow(n, force);
}

// The reverse of MwShow's test: unforced, a window that still holds a page stays up. inUse is left
// alone, so after a forced hide an unforced MwShow can bring the same page back.
void MwHide(int32_t n, int32_t force) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  if (force || !r.inUse || r.clearPending) r.showTarget = r.open = 0;
}

void MwHideAll(int32_t force) {
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwHide(n, force);
}

// Only the target changes, as in a forced MwHide; the sprite itself follows once MwStartShowHide
// runs.
void MwHideNow(int32_t n) {
  if (MwValid(n)) R(n).showTarget = R(n).open = 0;
}

// The windows' own shown flags are not touched, so lifting the hiding gives back the same windows
// as before.
void MwSetHidden(int32_t hidden) {
  gMwHidden = hidden;
  MwTouchAll();
}

void MwTouchAll() {
  for (MwRuntime& r : gMwRuntime)
    if (r.obj.shown) ++r.obj.changeCounter;
}

int32_t MwAnyShown() {
  if (gMwHidden) return 0;
  for (const MwRuntime& r : gMwRuntime)
    if (r.obj.shown) return 1;
  return 0;
}

int32_t MwIsShowTarget(int32_t n) { return MwValid(n) ? R(n).showTarget : 0; }

void MwSetClearMode(int32_t n, int32_t full) {
  if (!MwValid(n)) return;
  if (full) {
    R(n).clearMode = kMwClearFull;
    // A full clear also drops the speaker's name, which MwClearPage would spare while speakerKeep
    // is set.
    R(n).speakerKeep = 0;
  } else {
    R(n).clearMode = kMwClearKeep;
  }
}

void MwSetFullClearAll() {
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwSetClearMode(n, 1);
}

void MwSetKeep(int32_t n) {
  if (MwValid(n)) S(n).keep = 1;
}

int32_t MwRequestClear(int32_t n, int32_t force, int32_t commit, int32_t now) {
  if (!MwValid(n)) return 0;
  MwRuntime& r = R(n);
  if (!force && r.clearMode == kMwClearNone) return 0;
  // The page goes to the backlog before anything is wiped, and not when a clear is already
  // pending, so repeated requests do not store it twice.
  if (commit && r.inUse && !r.clearPending) BackStorePage(1);
  const bool full = force || r.clearMode == kMwClearFull;
  if (now)
    MwClearPage(n, full ? 1 : 0);
  else
    r.clearPending = full ? kMwPendingFull : kMwPendingKeep;
  return 1;
}

void MwClearAll(int32_t force, int32_t now) {
  // One store covers all the windows, which is why the requests below pass commit as 0.
  if (MwAnyNeedsCommit()) BackStorePage(1);
  for (int32_t n = 0; n < kMwWindowCount; ++n) MwRequestClear(n, force, 0, now);
}

void MwClearAndHideAll(int32_t force) {
  MwClearAll(force, 0);
  MwHideAll(1);
}

void MwClearPage(int32_t n, int32_t full) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  gMsgClickState = 0;
  gMsgTextState = kMsgTextSetUpPending;
  // speakerKeep is read here and again for the name, so it may be reset only after both.
  MwFreeLiveLog(n, !full || r.speakerKeep);
  if (r.text.data != nullptr && r.inUse) {
    std::fill_n(static_cast<uint8_t*>(r.text.data), int64_t{r.bufWidth} * r.bufHeight * 4, 0);
    // The written area is remembered as the cleared rectangle before it is zeroed. If nothing was
    // written, an earlier cleared rectangle stays as it is.
    if (r.areaX2 > r.areaX1 && r.areaY2 > r.areaY1) {
      r.clearedX1 = r.areaX1, r.clearedY1 = r.areaY1;
      r.clearedX2 = r.areaX2, r.clearedY2 = r.areaY2;
      r.clearedValid = 1;
    }
    r.areaX1 = r.areaY1 = r.areaX2 = r.areaY2 = 0;
  }
  // Reset only after the buffer is wiped, since the wipe above depends on it.
  r.inUse = 0;
  r.nameLine = r.firstClass = r.pausedClass = 0;
  if (full) {
    r.savepointMark = 0;
    if (!r.speakerKeep) MwClearName(n);
    r.speakerKeep = 0;
  }
  MwApplyPendingFaces(n, full ? 0 : 1);
  MwHomeCursor(n);
  S(n).keep = 0;
  r.clearMode = kMwClearNone;
  r.clearPending = 0;
  r.newPageRequest = r.lineBreakRequest = 0;
  r.indentState = kMwIndentPageStart;
}

void MwRunPendingClears(int32_t force) {
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    MwRuntime& r = R(n);
    // shown takes the target's value as soon as a transition starts, so a window still fading out
    // already counts as not shown here.
    if (r.clearPending == 0 || (!force && r.shown)) continue;
    MwClearPage(n, r.clearPending == kMwPendingFull ? 1 : 0);
  }
}

int32_t MwAnyPendingClear() {
  for (const MwRuntime& r : gMwRuntime)
    if (r.clearPending) return 1;
  return 0;
}

// clearMode is untouched, so a clear it schedules can be requested again.
void MwCancelPendingClear(int32_t n) {
  if (MwValid(n)) R(n).clearPending = 0;
}

int32_t MwNeedsCommit(int32_t n) {
  if (!MwValid(n)) return 0;
  return R(n).clearMode != kMwClearNone && R(n).inUse && !R(n).clearPending ? 1 : 0;
}

int32_t MwAnyNeedsCommit() {
  for (int32_t n = 0; n < kMwWindowCount; ++n)
    if (MwNeedsCommit(n)) return 1;
  return 0;
}

int32_t MwClearScheduled(int32_t n) {
  return MwValid(n) && (R(n).clearMode != kMwClearNone || S(n).keep) ? 1 : 0;
}

int32_t MwIsHolding(int32_t n) { return MwValid(n) && R(n).inUse && !R(n).clearPending ? 1 : 0; }

void MwMarkSavepoint(int32_t n) {
  if (MwValid(n)) R(n).savepointMark = 1;
}

// The mark lasts until a full clear; a keep clear leaves it set. With strict, a window whose clear
// is pending no longer blocks.
int32_t MwBlocksSave(int32_t n, int32_t strict) {
  if (!MwValid(n)) return 0;
  return R(n).savepointMark && !S(n).keep && (!strict || !R(n).clearPending) ? 1 : 0;
}

int32_t MwAnyBlocksSave(int32_t strict) {
  for (int32_t n = 0; n < kMwWindowCount; ++n)
    if (MwBlocksSave(n, strict)) return 1;
  return 0;
}

void MwRequestLineBreak(int32_t n) {
  if (MwValid(n)) R(n).lineBreakRequest = 1;
}

void MwMarkWaited(int32_t n) {
  if (MwValid(n)) R(n).waited = 1;
}

int32_t MwGetRCommandMod(int32_t n) { return MwValid(n) ? gMwConfig[n].rCommandMod : 0; }

// Switching on moves firstClass aside and restarts it: with firstClass 2, pausedClass becomes 2
// and firstClass 0. Switching off sets both to 0, so the saved value is not restored.
void MwSetNameLine(int32_t n, int32_t on) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  r.nameLine = on ? 1 : 0;
  r.pausedClass = on ? r.firstClass : 0;
  r.firstClass = 0;
}

int32_t MwHitBox(int32_t n, int32_t x, int32_t y, int32_t box) {
  if (!MwValid(n)) return 0;
  const WakuBox* b = BoxOf(n, box);
  if (b == nullptr || b->mode < 0 || b->mode > 3) return 0;
  const MwRuntime& r = R(n);
  // The mode picks the frame corner the offsets count from: 0 top left, 1 top right, 2 bottom
  // left, 3 bottom right. With frameX 100, frameW 600, x 10 and width 20, mode 1 gives left = 670,
  // and pointer columns 670 to 689 hit.
  const int64_t left = b->mode == 1 || b->mode == 3 ? int64_t{r.frameX} + r.frameW - b->x - b->width
                                                    : int64_t{r.frameX} + b->x;
  const int64_t top =
      b->mode >= 2 ? int64_t{r.frameY} + r.frameH - b->y - b->height : int64_t{r.frameY} + b->y;
  return x >= left && x < left + b->width && y >= top && y < top + b->height ? 1 : 0;
}

void MwResetBoxHover() {
  for (MwRuntime& r : gMwRuntime) r.hoverAny = r.hoverMove = r.hoverClear = r.hoverMsgBk = 0;
}

void MwShowKeyCursor(int32_t n, int32_t pause) {
  if (!MwValid(n)) return;
  const int32_t c = pause ? gPlaySettings.keywaitPCursor : gPlaySettings.keywaitRCursor;
  if (c < 0 || c >= kCursorCount) return;
  CursorSprite& k = gKeyCursorSprite;
  const MwRuntime& r = R(n);
  const MwState& s = S(n);
  k.window = n;
  k.pause = pause ? 1 : 0;
  StartAnimation(&k, c);
  // In voice-only mode the sprite is still set up and placed, but not shown by this call.
  if (!gMsgVoiceOnly) {
    k.obj.shown = 1;
    ++k.obj.changeCounter;
  }
  int32_t x = s.cursorX, y = s.cursorY;
  // Mode 0 puts the cursor just right of the last row of the text grid, mode 2 at the configured
  // point, and other modes at the current text position.
  if (r.keyCurMod == 0) {
    x = r.columns * r.advance;
    y = (r.rows - 1) * r.lineAdvance;
  } else if (r.keyCurMod == 2) {
    x = r.keyCurX;
    y = r.keyCurY;
  }
  const CursorImage& img = gKeyCursors[c];
  if (r.keyCurMod != 2) {
    // Centres the image across a character cell and rests it on the cell's bottom edge. In mode 0,
    // size 24 with a 16 x 16 image adds 4 to x and 8 to y. A larger image is not shifted on that
    // axis.
    if (r.cfgSize >= img.frameWidth) x += (r.cfgSize - img.frameWidth) / 2;
    if (r.cfgSize >= img.frameHeight)
      y += (r.keyCurMod == 0 ? r.cfgSize : s.charSize) - img.frameHeight;
  }
  k.x = x;
  k.y = y;
}

void MwHideKeyCursor() { gKeyCursorSprite.obj.shown = 0; }
void MwAnimKeyCursor() { StepAnimation(&gKeyCursorSprite); }

int32_t MwRestMs(bool keyWait) {
  // A running fade needs every frame, so no rest is possible.
  for (const MwRuntime& r : gMwRuntime)
    if (r.fadeCode != kMwFadeNone) return 0;
  if (!keyWait || !gKeyCursorSprite.obj.shown) return kRestUntilInput;
  return TmrMsToNextStep(&gKeyCursorSprite.anim);
}

void MwStartSelCursor(int32_t n) {
  const int32_t c = gPlaySettings.selCursor;
  if (!MwValid(n) || c < 0 || c >= kCursorCount) return;
  gSelCursorSprite.window = n;
  // Left hidden, so MwAnimSelCursor does nothing until the sprite is shown.
  gSelCursorSprite.obj.shown = 0;
  StartAnimation(&gSelCursorSprite, c);
}

void MwHideSelCursor() { gSelCursorSprite.obj.shown = 0; }
void MwAnimSelCursor() { StepAnimation(&gSelCursorSprite); }

void MwSetStackOrder(int32_t n, int32_t order) {
  if (!MwValid(n) || order < 0 || order >= kMwWindowCount) return;
  const int32_t old = S(n).stackOrder;
  if (order == old) return;
  // Moves the window to its new place and closes the gap, keeping the orders distinct if they were
  // so before. Moving order 3 to 1 turns the old 1 and 2 into 2 and 3; moving 1 to 3 turns the old
  // 2 and 3 into 1 and 2.
  for (MwState& s : gSaveBlock.mwState) {
    if (order < old && s.stackOrder >= order && s.stackOrder < old) ++s.stackOrder;
    if (order > old && s.stackOrder > old && s.stackOrder <= order) --s.stackOrder;
  }
  S(n).stackOrder = order;
  ++R(n).obj.changeCounter;
}

void MwSortStack() {
  for (int32_t i = 0; i < kMwWindowCount; ++i) gMwDrawOrder[i] = i;
  // Stable, so windows of equal order stay sorted by number.
  std::stable_sort(gMwDrawOrder, gMwDrawOrder + kMwWindowCount,
                   [](int32_t a, int32_t b) { return S(a).stackOrder < S(b).stackOrder; });
}

int32_t MwStartShowHide(int32_t n) {
  if (!MwValid(n)) return 0;
  MwRuntime& r = R(n);
  if (r.shown == r.showTarget) return 0;
  const int32_t kind = gMwNoAnim || gGrpTakeScreen ? -1 : S(n).anmMod;
  const bool fade = kind == 1 && !gMsgSkipping;
  if (r.showTarget) {
    r.obj.shown = 1;
    r.obj.opacity = kFullOpacity;
    // Even a change without a fade gets a code, so that MwStepShowHide completes it and process
    // 110 has something to end on.
    r.fadeCode = kMwFadeShowNow;
    if (fade) {
      r.obj.opacity = 0;
      TmrInit(&r.fade, 256, 1, 0, gMwConfig[n].anmTime, kFullOpacity, 0, kTmrOneShot,
              kTmrClockGame);
      r.fadeCode = kMwFadeIn;
    }
  } else {
    r.obj.shown = 0;
    r.obj.opacity = kFullOpacity;
    r.fadeCode = kMwFadeHideNow;
    if (fade) {
      // The sprite has to stay visible while it fades out; MwStepShowHide hides it at the end.
      r.obj.shown = 1;
      TmrInit(&r.fade, 256, 1, kFullOpacity, kHideFadeMs, 0, kFullOpacity, kTmrOneShot,
              kTmrClockGame);
      r.fadeCode = kMwFadeOut;
    }
  }
  ++r.obj.changeCounter;
  // Set at the start of the transition, not its end, so a further call does not restart the fade.
  // If the target flips meanwhile, the next call starts the opposite transition from its own full
  // or zero opacity.
  r.shown = r.showTarget;
  return 1;
}

int32_t MwSyncShowHide(int32_t testOnly) {
  // The test alone (asked before every statement and character) stops at the first window due.
  if (testOnly) {
    for (const MwRuntime& r : gMwRuntime)
      if (r.shown != r.showTarget) return 1;
    return MwAnyPendingClear();
  }
  int32_t due = 0;
  // Every window is started, without stopping at the first, so that their fades run together.
  for (int32_t n = 0; n < kMwWindowCount; ++n) due |= MwStartShowHide(n);
  if (!due) return MwAnyPendingClear();
  // The current process is saved first, so that the ProcPop in MwRunShowHide returns to it.
  ProcPushCurrent();
  ProcSet(ProcMwShowHide, nullptr);
  return 1;
}

void MwStepShowHide(int32_t n) {
  if (!MwValid(n)) return;
  MwRuntime& r = R(n);
  // Read before fadeCode is reset below, as it decides whether the sprite ends up visible.
  const bool showing = r.fadeCode == kMwFadeShowNow || r.fadeCode == kMwFadeIn;
  bool done = r.fadeCode == kMwFadeShowNow || r.fadeCode == kMwFadeHideNow;
  if (r.fadeCode == kMwFadeIn || r.fadeCode == kMwFadeOut) {
    const int32_t result = TmrStep(&r.fade);
    // Clamped before the narrowing, where 256 would otherwise wrap to 0.
    r.obj.opacity = static_cast<uint8_t>(std::clamp(r.fade.current, 0, kFullOpacity));
    done = result == kTmrAtTarget || result == kTmrFinished;
  }
  if (!done) return;
  r.fadeCode = kMwFadeNone;
  r.obj.opacity = kFullOpacity;
  r.obj.shown = showing ? 1 : 0;
}

void MwRunShowHide() {
  bool running = false;
  for (int32_t n = 0; n < kMwWindowCount; ++n) {
    if (R(n).fadeCode == kMwFadeNone) continue;
    MwStepShowHide(n);
    running = running || R(n).fadeCode != kMwFadeNone;
  }
  // The process ends only when the slowest window is done. With no fade running it pops at once,
  // so this must run only as the current process.
  if (running) return;
  gMsgClickState = 0;
  gMsgTextState = kMsgTextSetUpPending;
  ProcPop();
}

void MwStepTransition() {
  MwLayoutAll();
  MwRunShowHide();
}
