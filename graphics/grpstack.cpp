#include "graphics/grpstack.h"

#include <algorithm>
#include <cstdlib>

#include "core/services/math.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/hooks.h"
#include "graphics/image.h"
#include "graphics/maskbank.h"
#include "graphics/object/spdt.h"
#include "graphics/texts.h"
#include "platform/plat_box.h"
#include "state/cmdargs.h"
#include "state/proc.h"

char gBgName[kCacheNameSize];

namespace {

bool Editable() {
  gBgName[0] = '\0';
  return !BankAnyPushed();
}

// The graphics-stack window of the debug tools follows each change of the stack.
void ShowRow(int32_t entry) {
  if (gGrpDbgHooks.stackShowRow) gGrpDbgHooks.stackShowRow(entry, 1);
}
void ClearRow(int32_t entry) {
  if (gGrpDbgHooks.stackClearRow) gGrpDbgHooks.stackClearRow(entry, 1);
}
void ClearRowsFrom(int32_t entry) {
  if (gGrpDbgHooks.stackClearFrom) gGrpDbgHooks.stackClearFrom(entry, 1);
}

void ClearNames(GrpStkEntry& e) {
  e.name[0] = '\0';
  e.name2[0] = '\0';
}

// Inclusive extent of a span given by two corners in any order.
int64_t Extent(int32_t a, int32_t b) { return std::abs(int64_t{a} - b) + 1; }

void CopySource(const GrpStkEntry& e, int32_t opacity, int32_t copyKind) {
  BankCopyRect(e.srcBank, e.sx1, e.sy1, e.sx2, e.sy2, e.dstBank, e.dx1, e.dy1, opacity, copyKind);
}

// The screen-size picture, or the picture's screen-size top-left area over a copy of the screen,
// into bank 1.
void LoadNext(const GrpStkEntry& e, int32_t whole, int32_t copyKind) {
  if (whole) {
    BankLoadImage(kBankNext, e.name);
    return;
  }
  BankDuplicate(kBankNext, kBankScreen, 1);
  BankLoadImageRect(kBankNext, e.name, 0, 0, gGrpScreenWidth - 1, gGrpScreenHeight - 1, 0, 0,
                    e.opacity, copyKind);
}

bool Unnamed(const GrpStkEntry& e) { return e.name[0] == '?'; }

void ReplayWaip(const GrpStkEntry& e) {
  if (e.whole) {
    BankCopyRect(e.src2Bank, e.s2x1, e.s2y1, e.s2x2, e.s2y2, e.dstBank, e.dx1, e.dy1, 255,
                 e.copyKind);
    return;
  }
  // The blend was made in the work bank over a copy of the screen's area.
  const int32_t x2 = MathSat32(e.dx1 + Extent(e.s2x1, e.s2x2) - 1);
  const int32_t y2 = MathSat32(e.dy1 + Extent(e.s2y1, e.s2y2) - 1);
  BankCopyRect(kBankScreen, e.dx1, e.dy1, x2, y2, e.srcBank, e.dx1, e.dy1, 255, 0);
  BankCopyRect(e.src2Bank, e.s2x1, e.s2y1, e.s2x2, e.s2y2, e.srcBank, e.dx1, e.dy1, e.opacity, 0);
  CopySource(e, 255, e.copyKind);
}

// BOXSHIFT's end state: the part of the second rectangle the picture pushed along stays moved by
// the size of the source rectangle.
void ReplayShift(const GrpStkEntry& e) {
  const int64_t w = Extent(e.sx1, e.sx2), h = Extent(e.sy1, e.sy2);
  const int64_t left = std::min(e.s2x1, e.s2x2), right = std::max(e.s2x1, e.s2x2);
  const int64_t top = std::min(e.s2y1, e.s2y2), bottom = std::max(e.s2y1, e.s2y2);
  const int64_t width = right - left + 1, height = bottom - top + 1;
  const int32_t bank = e.dstBank;
  auto move = [bank](int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x, int64_t y) {
    BankCopyRect(bank, MathSat32(x1), MathSat32(y1), MathSat32(x2), MathSat32(y2), bank,
                 MathSat32(x), MathSat32(y), 255, 0);
  };
  if (e.direction == 0) {
    if (h < height) move(left, top, right, bottom - h, left, top + h);
  } else if (e.direction == 1) {
    if (h < height) move(left, top + h, right, bottom, left, top);
  } else if (e.direction == 2) {
    if (w < width) move(left, top, right - w, bottom, left + w, top);
  } else if (w < width) {
    move(left + w, top, right, bottom, left, top);
  }
  CopySource(e, 255, 0);
}

BankMaskArgs MaskOf(const GrpStkEntry& e) {
  return BankMaskArgs{.bank = e.maskBank,
                      .invert = e.maskInvert,
                      .shift = e.maskShift,
                      .originX = e.maskOriginX,
                      .originY = e.maskOriginY,
                      .bias = e.maskBias};
}

void Paint(const GrpStkEntry& e) {
  BankPaintRect(BankPaintArgs{.x1 = e.dx1,
                              .y1 = e.dy1,
                              .x2 = e.dx2,
                              .y2 = e.dy2,
                              .bank = e.dstBank,
                              .red = e.red,
                              .green = e.green,
                              .blue = e.blue,
                              .alpha = e.opacity,
                              .pattern = MaskOf(e),
                              .kind = e.copyKind});
}

void ComposeMasked(const GrpStkEntry& e) {
  BankComposeRect(BankComposeArgs{.x1 = e.sx1,
                                  .y1 = e.sy1,
                                  .x2 = e.sx2,
                                  .y2 = e.sy2,
                                  .srcBank = e.srcBank,
                                  .x = e.dx1,
                                  .y = e.dy1,
                                  .dstBank = e.dstBank,
                                  .mask = MaskOf(e),
                                  .opacity = e.opacity,
                                  .copyKind = e.copyKind});
}

void Filter(const GrpStkEntry& e) {
  BankFilterRect(BankFilterArgs{.x1 = e.dx1,
                                .y1 = e.dy1,
                                .x2 = e.dx2,
                                .y2 = e.dy2,
                                .bank = e.dstBank,
                                .nega = e.nega,
                                .mono = e.mono,
                                .toneR = e.toneR,
                                .toneG = e.toneG,
                                .toneB = e.toneB,
                                .mask = MaskOf(e)});
}

void DrawText(const GrpStkEntry& e) {
  char text[2 * kCacheNameSize];
  StrCopyLimit(text, e.name, kCacheNameSize);
  StrCopyLimit(text + StrSize(text) - 1, e.name2, kCacheNameSize);
  BankDrawText(text, e.dstBank, e.dx1, e.dy1, e.textSize, e.red, e.green, e.blue, 255);
}

}  // namespace

bool GrpStkIsFill(int32_t kind) {
  switch (kind) {
    case kGrpStkBoxEmpty:
    case kGrpStkBoxFill:
    case kGrpStkBoxMaskEmpty:
    case kGrpStkBoxMaskFill:
    case kGrpStkBoxAntiMaskEmpty:
    case kGrpStkBoxAntiMaskFill:
      return true;
    default:
      return false;
  }
}

bool GrpStkIsFilter(int32_t kind) {
  return (kind >= kGrpStkBoxNega && kind <= kGrpStkBoxDark) ||
         (kind >= kGrpStkBoxMaskNega && kind <= kGrpStkBoxMaskDark) ||
         (kind >= kGrpStkBoxAntiMaskNega && kind <= kGrpStkBoxAntiMaskDark);
}

void GrpStkDrawEntry(const GrpStkEntry& e) {
  const int32_t kind = GrpCmdBaseKind(e.kind);
  if (kind == kGrpStkGcls || GrpStkIsFill(kind)) return Paint(e);
  if (GrpStkIsFilter(kind)) return Filter(e);
  switch (kind) {
    case kGrpStkNop:
    case kGrpStkBoxMaskCopyNameless:  // copies of these kinds draw nothing
    case kGrpStkBoxAntiMaskCopyNameless:
      return;
    case kGrpStkGrpKeep:
      return BankDuplicate(kBankKeep, kBankScreen, 1);
    case kGrpStkBankAlloc:
      return BankAlloc(e.dstBank, e.dx1, e.dy1);
    case kGrpStkBankFree:
      return BankRelease(e.dstBank);
    case kGrpStkBankBank:
      return BankCopyBank(e.srcBank, e.sx1, e.sy1, e.sx2, e.sy2, e.dstBank, e.whole);
    case kGrpStkPdtExpandMask:
      return MaskBankLoad(e.dstBank, e.name);
    case kGrpStkMaskBankCopy:
      return MaskBankCopyAlpha(e.dstBank, e.srcBank);
    case kGrpStkKanji:
      return DrawText(e);
    case kGrpStkPixelPut:
      return BankPutPixel(e.dstBank, e.dx1, e.dy1, e.red, e.green, e.blue, 255);
    case kGrpStkBoxPdtExpand:
    case kGrpStkPdtExpand:
      if (e.whole) return BankLoadImage(e.dstBank, e.name);
      return BankLoadImageRect(e.dstBank, e.name, e.sx1, e.sy1, e.sx2, e.sy2, e.dx1, e.dy1,
                               e.opacity, 0);
    case kGrpStkBoxPdtExpandChr:
    case kGrpStkPdtExpandChr:
      return BankLoadImageRect(e.dstBank, e.name, e.sx1, e.sy1, e.sx2, e.sy2, e.dx1, e.dy1,
                               e.opacity, 1);
    case kGrpStkBoxWaip:
    case kGrpStkWaip:
      return ReplayWaip(e);
    case kGrpStkBoxBg:
    case kGrpStkBoxGrp:
    case kGrpStkBg:
    case kGrpStkGrp:
      if (!Unnamed(e)) LoadNext(e, e.whole, 0);
      return CopySource(e, 255, e.copyKind);
    case kGrpStkBoxChr:
    case kGrpStkChr:
      if (!Unnamed(e)) LoadNext(e, 0, 1);
      return CopySource(e, 255, e.copyKind);
    case kGrpStkBoxBgChr:
    case kGrpStkBgChr:
      if (!Unnamed(e)) LoadNext(e, e.whole, 0);
      return;
    case kGrpStkBoxBgChrDc:
    case kGrpStkBoxBgChrKeep:
    case kGrpStkBgChrDc:
    case kGrpStkBgChrKeep:
      return BankDuplicate(kBankNext, e.srcBank, 1);
    case kGrpStkBoxCopy:
    case kGrpStkBoxCopyMask:
    case kGrpStkBoxCopyMaskBlend:
    case kGrpStkBoxMaskCopy:
    case kGrpStkBoxMaskCopyMask:
    case kGrpStkBoxAntiMaskCopy:
    case kGrpStkBoxAntiMaskCopyMask:
      return ComposeMasked(e);
    case kGrpStkBoxXchg:
      return BankSwapRect(e.sx1, e.sy1, e.sx2, e.sy2, e.srcBank, e.dx1, e.dy1, e.dstBank);
    case kGrpStkBoxStretch:
    case kGrpStkBoxStretchMove:
    case kGrpStkBoxStretchMask:
      return BankStretch(e.sx1, e.sy1, e.sx2, e.sy2, e.srcBank, e.dx1, e.dy1, e.dx2, e.dy2,
                         e.dstBank, e.opacity, e.copyKind);
    case kGrpStkBoxFade:
      return BankFillRect(kBankScreen, e.dx1, e.dy1, e.dx2, e.dy2, e.red, e.green, e.blue);
    case kGrpStkBoxScroll:
    case kGrpStkBoxSlide:
      return CopySource(e, 255, 0);
    case kGrpStkBoxShift:
      return ReplayShift(e);
    case kGrpStkSerialPdtAnm:
    case kGrpStkSerialPdtStretchAnm:
    case kGrpStkSerialPdtScroll:
      return SpdtReplayEntry(e.name, e.sx1, e.sy1, e.sx2, e.sy2, e.dstBank, e.dx1, e.dy1, e.dx2,
                             e.dy2, e.kind);
    default:
      PlatBoxShow(kTxtGrpUnknownKind, kTxtGrpStackCaption, PlatBoxButtons::Ok, PlatBoxIcon::None);
      return;
  }
}

GrpStkEntry GrpStkNewEntry(int32_t kind) {
  GrpStkEntry e{};
  e.kind = kind;
  e.maskBank = -1;
  e.opacity = 255;
  return e;
}

void GrpStkSetName(char* field, const char* name) {
  StrCopyLimit(field, name ? name : "", kCacheNameSize);
}

void GrpStkInit() {
  gBgName[0] = '\0';
  BankDropSaved();
  gGrpStackCount = 0;
  for (int32_t i = 0; i < kGrpStackSize; ++i) ClearNames(gGrpStack[i]);
  DbgMessage(kTxtGrpStackInit, nullptr, 0);
  MaskFreeBanks();
  BankFreeScriptBanks();
  ClearRowsFrom(0);
}

void GrpStkPush(const GrpStkEntry& entry) {
  if (!Editable() || gGrpStackCount < 0 || gGrpStackCount >= kGrpStackSize) return;
  gGrpStack[gGrpStackCount] = entry;
  ShowRow(gGrpStackCount);
  ++gGrpStackCount;
}

void GrpStkPushEmpty(int32_t n) {
  if (!Editable()) return;
  for (; n > 0 && gGrpStackCount >= 0 && gGrpStackCount < kGrpStackSize; --n) {
    GrpStkEntry& e = gGrpStack[gGrpStackCount];
    e.kind = kGrpStkNop;
    ClearNames(e);
    ShowRow(gGrpStackCount);
    ++gGrpStackCount;
  }
}

void GrpStkPop(int32_t n) {
  if (!Editable()) return;
  for (; n > 0 && gGrpStackCount > 0; --n) {
    --gGrpStackCount;
    ClearNames(gGrpStack[gGrpStackCount]);
    ClearRow(gGrpStackCount);
  }
}

void GrpStkTruncate(int32_t n) {
  if (!Editable()) return;
  // The entries let go keep their bytes, names included; only a pop clears names.
  n = std::clamp(n, 0, gGrpStackCount);
  gGrpStackCount = n;
  ClearRowsFrom(n);
}

int32_t GrpStkCount() { return gGrpStackCount; }

int32_t GrpStkCoversScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y,
                           int32_t opacity) {
  if (opacity >= 1 && opacity <= 254) return 0;
  if (x > 0 || y > 0) return 0;
  return x + Extent(x1, x2) >= gGrpScreenWidth && y + Extent(y1, y2) >= gGrpScreenHeight ? 1 : 0;
}

void GrpStkReplay() {
  gGrpStackCount = std::clamp(gGrpStackCount, 0, kGrpStackSize);
  for (int32_t i = 0; i < gGrpStackCount; ++i) {
    GrpStkEntry& e = gGrpStack[i];
    e.name[kCacheNameSize - 1] = '\0';
    e.name2[kCacheNameSize - 1] = '\0';
    GrpStkDrawEntry(e);
  }
}

void GrpCmdStack(ScriptContext*, ScriptState* state) {
  const int32_t overload = gCmdOverload;
  // Ops 1 and 2 take a count, or 1 without one.
  auto count = [&](auto edit) {
    if (overload == 0) {
      ScriptReadCmdArgs(state, "$");
      edit(ScriptArgInt(0));
    } else if (overload == 1) {
      edit(1);
    }
  };
  auto bank = [&] {
    ScriptReadCmdArgs(state, "$");
    return ScriptArgInt(0);
  };
  switch (gCmdOpcode) {
    case 0:
      return GrpStkInit();
    case 1:
      return count(GrpStkPushEmpty);
    case 2:
      return count(GrpStkPop);
    case 3:
      gStore = GrpStkCount();
      return;
    case 4:
      return GrpStkTruncate(bank());
    case 10:
      return BankPush(bank(), 0);
    case 11:
      if (overload == 0) BankPushAll(0, bank());
      if (overload == 1) BankPushAll(0, -1);
      return;
    case 12:
      return BankPush(bank(), 1);
    case 13:
      return BankPushAll(1, -1);
    case 14:
      BankPop(bank());
      return;
    case 15:
      return BankPopAll();
    case 16:
      BankRecover(bank());
      return;
    case 17:
      return BankRecoverAll();
    case 20:
    case 21:
    case 22:
      gGrpRefreshMode = gCmdOpcode - 20;
      return;
    case 30: {
      ScriptReadCmdArgs(state, "$%%");
      const int32_t n = ScriptArgInt(0);
      const bool known = n >= 0 && n < kGrpBankCount && gBankTable[n].pixels.handle;
      ScriptArgSetInt(1, known ? gBankTable[n].width : 0);
      ScriptArgSetInt(2, known ? gBankTable[n].height : 0);
      return;
    }
    case 31: {
      ScriptReadCmdArgs(state, "$$$%%%");
      int32_t blue, green, red;
      BankGetPixel(ScriptArgInt(2), ScriptArgInt(0), ScriptArgInt(1), &blue, &green, &red);
      ScriptArgSetInt(3, blue);
      ScriptArgSetInt(4, green);
      ScriptArgSetInt(5, red);
      return;
    }
    case 40:
      gGrpTakeScreen = 1;
      return;
    default:
      gCmdUnhandled = 1;
      return;
  }
}

void GrpCmdRefresh(ScriptContext*, ScriptState*) {
  if (gCmdOpcode == 0) {
    ProcSet(ProcRedraw, nullptr);
    return;
  }
  gCmdUnhandled = 1;
}
