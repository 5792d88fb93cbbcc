#include "graphics/wipe/wipe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/config/settings.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/keys.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/frame.h"
#include "graphics/grpstack.h"
#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "graphics/wipe/mask_draw.h"
#include "graphics/wipe/wipe_families.h"
#include "state/proc.h"
#include "state/runstate.h"

WipeParams gWipeParams;
WipeWork gWipeWork;
WipeIntArray gWipeIntArrays[kWipeIntArrayCount];
MaskBank gWipeMask;
int32_t gWipeSameBg;

namespace {

constexpr int32_t kWipeMinSide = 8;
constexpr int32_t kWipeTopLayer = 5;
// Longest duration taken: the timers add to it and take fractions of it in int32.
constexpr int32_t kWipeMaxDuration = 0x3FFFFFFF;

// ◆警告：未定義の表示番号です。(%d)
constexpr char kTxtUndefinedEffect[] =
    "\x81\x9f\x8c\x78\x8d\x90\x81\x46\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x95\x5c\x8e\xa6\x94\xd4\x8d"
    "\x86\x82\xc5\x82\xb7\x81\x42\x28\x25\x64\x29";
// すでに表示されている背景なのでワイプしませんでした。
constexpr char kTxtSameBackground[] =
    "\x82\xb7\x82\xc5\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x94\x77\x8c"
    "\x69\x82\xc8\x82\xcc\x82\xc5\x83\x8f\x83\x43\x83\x76\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81\x42";

// The size a bank has for the transition: its picture's, or the screen's for a bank that is
// empty (it gets a screen-size picture when first drawn) or outside the table.
void BankExtent(int32_t bank, int64_t* width, int64_t* height) {
  *width = gGrpScreenWidth;
  *height = gGrpScreenHeight;
  if (bank < 0 || bank >= kGrpBankCount || !gBankTable[bank].pixels.data) return;
  *width = gBankTable[bank].width;
  *height = gBankTable[bank].height;
}

// Cuts one axis of the source span [a, b] to the source extent and the destination start d to
// the destination extent, keeping the two aligned. False when nothing is left.
bool ClipAxis(int64_t* a, int64_t* b, int64_t* d, int64_t srcExtent, int64_t dstExtent) {
  if (*a < 0) *d -= *a, *a = 0;
  *b = std::min(*b, srcExtent - 1);
  if (*d < 0) *a -= *d, *d = 0;
  *b = std::min(*b, *a + (dstExtent - 1 - *d));
  return *a <= *b;
}

void EndSequence() {
  const WipeParams& p = gWipeParams;
  if (p.width > 0 && p.height > 0)
    BankCopyRect(p.srcBank, p.x1, p.y1, p.x2, p.y2, p.dstBank, p.destX, p.destY);
  WipeFreeWork();
  BankFree(kBankWipeOld);
  BankFree(kBankWipeNew);
  ObjHandOver();
  SpdtEndWipe();
  ProcPop();
  gFullRedraw = 1;
}

}  // namespace

SelConfig* WipeSelGet(int32_t n, SelConfig* record) {
  *record = gSelConfigs[n >= 0 && n < kSelCount ? n : 0];
  return record;
}

void WipeSelGetRect(int32_t n, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* destX,
                    int32_t* destY, int32_t* rate) {
  SelConfig c;
  WipeSelGet(n, &c);
  *x1 = c.x1;
  *y1 = c.y1;
  *x2 = c.x2;
  *y2 = c.y2;
  *destX = c.dx;
  *destY = c.dy;
  *rate = c.rate;
}

void WipeSetParams(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t srcBank, int32_t destX,
                   int32_t destY, int32_t dstBank, int32_t duration, int32_t effect, int32_t sub,
                   int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t layer) {
  // The rectangle is cut to the source bank and its landing place to the destination bank, so
  // everything sized from it (masks, strips, the final copy) stays within the pictures.
  int64_t sx1 = std::min(x1, x2), sx2 = std::max(x1, x2);
  int64_t sy1 = std::min(y1, y2), sy2 = std::max(y1, y2);
  int64_t dx = destX, dy = destY, sw, sh, dw, dh;
  BankExtent(srcBank, &sw, &sh);
  BankExtent(dstBank, &dw, &dh);
  if (!ClipAxis(&sx1, &sx2, &dx, sw, dw) || !ClipAxis(&sy1, &sy2, &dy, sh, dh))
    sx1 = sy1 = dx = dy = 0, sx2 = sy2 = -1;  // nothing left: an empty rectangle

  WipeParams& w = gWipeParams;
  w = WipeParams{};
  w.effect = effect;
  w.sub = sub;
  w.p1 = p1;
  w.p2 = p2;
  w.p3 = p3;
  w.p4 = p4;
  w.p5 = p5;
  w.duration = std::clamp(duration, 0, kWipeMaxDuration);
  w.layer = std::clamp(layer, 0, kWipeTopLayer);
  w.x1 = int32_t(sx1);
  w.y1 = int32_t(sy1);
  w.x2 = int32_t(sx2);
  w.y2 = int32_t(sy2);
  w.destX = int32_t(dx);
  w.destY = int32_t(dy);
  w.srcBank = srcBank;
  w.spanW = w.x2 - w.x1;
  w.spanH = w.y2 - w.y1;
  w.dstBank = dstBank;
  w.dx1 = w.destX;
  w.dy1 = w.destY;
  w.dx2 = w.destX + w.spanW;
  w.dy2 = w.destY + w.spanH;
  w.width = w.spanW + 1;
  w.height = w.spanH + 1;
  w.layerLimit = w.layer;
  w.time = w.duration;
  ProcSet(ProcWipeStart, nullptr);
}

void WipeInitWork() {
  ImgClearHandle(&gWipeMask);
  for (WipeIntArray& a : gWipeIntArrays) a = WipeIntArray{};
}

void WipeFreeWork() {
  MaskFreeRecord(&gWipeMask);
  for (int32_t slot = 0; slot < kWipeIntArrayCount; ++slot) WipeIntArrayFree(slot);
}

void WipeIntArrayAlloc(int32_t slot, int32_t count) {
  if (slot < 0 || slot >= kWipeIntArrayCount) return;
  WipeIntArray& a = gWipeIntArrays[slot];
  WipeIntArrayFree(slot);
  if (count <= 0 || int64_t{count} * 4 > kMemMaxBlock) return;
  if (MemAlloc(&a.handle, &a.data, count * 4, "WAIP_INT_PAR")) a.count = count;
}

void WipeIntArrayFree(int32_t slot) {
  if (slot < 0 || slot >= kWipeIntArrayCount) return;
  WipeIntArray& a = gWipeIntArrays[slot];
  MemFree(&a.handle, &a.data);
  a.count = 0;
}

void WipeSoftEdge(int32_t s) {
  // Edges wider than the whole level range or narrower than one step do not exist: the shift
  // stays within 0..8.
  WipeWork& w = gWipeWork;
  w.maskShift = 8 - std::clamp(s, 0, 8);
  w.maskStart = -(255 << w.maskShift);
  w.maskTarget = 255;
  w.maskSpan = 256 - w.maskStart;
}

void WipeStart() {
  ProcSet(ProcWipePrepare, nullptr);
  BankEnsureSize(kBankWipeOld, gGrpScreenWidth, gGrpScreenHeight, kGrpBankCount);
  BankEnsureSize(kBankWipeNew, gGrpScreenWidth, gGrpScreenHeight, kGrpBankCount);
  WipeWork& w = gWipeWork;
  w = WipeWork{};
  w.level = 255;
  w.maskLevel = 255;
  gFullRedraw = 1;
  WipeParams& p = gWipeParams;
  if (gWipeSameBg) {
    p.done = 1;
    // The name field need not end within itself: read no further than the field.
    char field[sizeof gBgName + 1] = {};
    std::memcpy(field, gBgName, sizeof gBgName);
    char name[sizeof gBgName];
    StrCopyLimit(name, field, sizeof name);
    char text[64];
    FmtString(text, sizeof text, "BG(%s)", static_cast<const char*>(name));
    DbgMessage(text, kTxtSameBackground, 0);
    gWipeSameBg = 0;
    return;
  }
  if (p.width < kWipeMinSide || p.height < kWipeMinSide || gMwNoAnim == 1 ||
      (gCtrlSkip != 0 && gShiftDown)) {
    p.done = 1;
    return;
  }
  p.done = 0;
  if (WipeFamilyOf(p.effect) == kWipeUndefined) {
    char text[96];
    FmtString(text, sizeof text, kTxtUndefinedEffect, p.effect);
    DbgMessage(text, nullptr, 1);
  }
  WipePrepareFamily();
}

void WipeStartTimers() {
  ProcSet(ProcWipeRun, nullptr);
  if (!gWipeParams.done) WipeStartFamilyTimers();
}

void WipeAdvance() {
  if (!gWipeParams.done && gWipeParams.effect != 1) WipeAdvanceFamily();
}

void WipeCheckEnd() {
  if (gWipeParams.done) {
    EndSequence();
    return;
  }
  if (WipeFamilyEnded()) gWipeParams.done = 1;
}

void WipeStepStart() {
  GrpComposeFrame(1);
  WipeStart();
}

void WipeStepPrepare() {
  GrpComposeFrame(1);
  ProcSet(ProcWipeArm, gProc.args);
}

void WipeStepRun() {
  WipeAdvance();
  GrpComposeFrame(1);
  WipeCheckEnd();
}
