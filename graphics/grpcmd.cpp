#include "graphics/grpcmd.h"

#include <algorithm>

#include "core/config/graphics.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/copycmd.h"
#include "graphics/draw.h"
#include "graphics/effectcmd.h"
#include "graphics/filtercmd.h"
#include "graphics/grpstack.h"
#include "graphics/hooks.h"
#include "graphics/maskbank.h"
#include "graphics/picturecmd.h"
#include "graphics/texts.h"
#include "graphics/timedfx.h"
#include "graphics/wipe/wipe.h"
#include "state/cmdargs.h"
#include "state/proc.h"

namespace {

constexpr int32_t kKanjiTextMax = 37;  // bytes of a KANJI text

// The module's opcodes that record no stack entry; the others are the kinds of their entries.
enum GrpCmdOp : int32_t {
  kOpReturnToKeep = 11,
  kOpShake = 32,      // the shake of a #SHAKE table (mode 0)
  kOpShakeZoom = 33,  // the shake of a #SHAKEZOOM table (mode 1)
  kOpBoxDelayCopy = 404,
  kOpBoxFlash = 405,
};

void CloseWindows(int32_t force) {
  if (gGrpMsgHooks.closeWindows) gGrpMsgHooks.closeWindows(force);
}

// Form G: before every drawing command.
void CloseForDrawing() {
  if (gGrpCloseWindows) CloseWindows(0);
}

// Form T: before a command that ends in a transition. Taking the screen makes what is displayed,
// windows and objects included, the old picture of the transition.
void CloseForTransition() {
  if (!gGrpTakeScreen) {
    if (gGrpCloseWindows || gWipeCloseWindows) CloseWindows(0);
    return;
  }
  GrpBank& screen = *BankUse(kBankScreen);
  if (gBackBuffer && screen.pixels.data && gBackBuffer != screen.pixels.data) {
    MemCopy(screen.pixels.data, gBackBuffer, screen.width * screen.height * 4);
    gScreenBankChanged = 1;
  }
  CloseWindows(1);
}

// Banks 15, 16 and 17 never take bank 0.
bool RefuseScreen(int32_t bank) {
  if (bank != kBankScreen) return false;
  DbgMessage(kTxtBankZeroRefused, kTxtBankZeroDetail, 1);
  return true;
}

// The bank commands' entries hold their own values only: no mask bank field of -1 and no
// opacity of 255, unlike the drawing commands' entries.
GrpStkEntry BankEntry(int32_t kind) {
  GrpStkEntry e{};
  e.kind = kind;
  return e;
}

void Keep() {
  BankDuplicate(kBankKeep, kBankScreen, 1);
  GrpStkPush(BankEntry(kGrpStkGrpKeep));
  gGrpKeepCount = GrpStkCount();
}

// Back to the screen GRPKEEP kept, through a transition of the preset; the stack returns to what
// it held then.
void ReturnToKeep(ScriptState* state) {
  ScriptReadCmdArgs(state, "$");
  CloseForTransition();
  if (gGrpKeepCount == -1) return;
  SelConfig sel;
  WipeSelGet(ScriptArgInt(0), &sel);
  BankDuplicate(kBankNext, kBankKeep, 1);
  WipeSetParams(0, 0, gGrpScreenWidth - 1, gGrpScreenHeight - 1, kBankNext, 0, 0, kBankScreen,
                sel.duration, sel.effect, sel.subKind, sel.p[0], sel.p[1], sel.p[2], sel.p[3],
                sel.p[4], sel.layerLimit);
  GrpStkTruncate(gGrpKeepCount);
}

void AllocBank(ScriptState* state) {
  ScriptReadCmdArgs(state, "$$$");
  const int32_t bank = ScriptArgInt(0);
  if (RefuseScreen(bank)) return;
  GrpStkEntry e = BankEntry(kGrpStkBankAlloc);
  e.dstBank = bank;
  e.dx1 = ScriptArgInt(1);
  e.dy1 = ScriptArgInt(2);
  GrpStkPush(e);
  BankAlloc(bank, e.dx1, e.dy1);
}

void FreeBank(ScriptState* state) {
  ScriptReadCmdArgs(state, "$");
  const int32_t bank = ScriptArgInt(0);
  if (RefuseScreen(bank)) return;
  GrpStkEntry e = BankEntry(kGrpStkBankFree);
  e.dstBank = bank;
  GrpStkPush(e);
  BankRelease(bank);
}

void CopyBank(ScriptState* state) {
  GrpStkEntry e = BankEntry(kGrpStkBankBank);
  if (gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "$$");
    e.srcBank = ScriptArgInt(0);
    e.dstBank = ScriptArgInt(1);
    e.whole = 1;
  } else if (gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "$$$$$$");
    e.sx1 = std::min(ScriptArgInt(0), ScriptArgInt(2));
    e.sy1 = std::min(ScriptArgInt(1), ScriptArgInt(3));
    e.sx2 = std::max(ScriptArgInt(0), ScriptArgInt(2));
    e.sy2 = std::max(ScriptArgInt(1), ScriptArgInt(3));
    e.srcBank = ScriptArgInt(4);
    e.dstBank = ScriptArgInt(5);
    e.dx1 = static_cast<int32_t>(std::min<int64_t>(int64_t{e.sx2} - e.sx1 + 1, INT32_MAX));
    e.dy1 = static_cast<int32_t>(std::min<int64_t>(int64_t{e.sy2} - e.sy1 + 1, INT32_MAX));
  } else {
    return;
  }
  if (RefuseScreen(e.dstBank)) return;
  GrpStkPush(e);
  BankCopyBank(e.srcBank, e.sx1, e.sy1, e.sx2, e.sy2, e.dstBank, e.whole);
}

void ExpandMask(ScriptState* state) {
  ScriptReadCmdArgs(state, "S$");
  GrpStkEntry e = GrpStkNewEntry(kGrpStkPdtExpandMask);
  e.dstBank = ScriptArgInt(1);
  MaskBankLoad(e.dstBank, ScriptArgText(0));
  GrpStkSetName(e.name, ScriptArgText(0));
  GrpStkPush(e);
}

void MaskCopy(ScriptState* state) {
  ScriptReadCmdArgs(state, "$$");
  GrpStkEntry e = GrpStkNewEntry(kGrpStkMaskBankCopy);
  e.dstBank = ScriptArgInt(0);
  e.srcBank = ScriptArgInt(1);
  MaskBankCopyAlpha(e.dstBank, e.srcBank);
  GrpStkPush(e);
}

void Kanji(ScriptState* state) {
  ScriptReadCmdArgs(state, "S$$$$$$$");
  GrpStkEntry e = GrpStkNewEntry(kGrpStkKanji);
  e.dstBank = ScriptArgInt(3);
  if (!ScriptBank(e.dstBank)) return;
  // The text is taken by bytes: a two-byte character cut at the end is not drawn.
  const char* arg = ScriptArgText(0) ? ScriptArgText(0) : "";
  const int32_t length = std::min(StrSize(arg) - 1, kKanjiTextMax);
  if (length <= 0) return;
  char text[kKanjiTextMax + 1];
  StrCopyBytes(text, arg, length);
  text[length] = '\0';
  e.dx1 = ScriptArgInt(1);
  e.dy1 = ScriptArgInt(2);
  e.textSize = ScriptArgInt(4);
  e.red = ScriptArgInt(5);
  e.green = ScriptArgInt(6);
  e.blue = ScriptArgInt(7);
  BankDrawText(text, e.dstBank, e.dx1, e.dy1, e.textSize, e.red, e.green, e.blue, 255);
  // The text's first 19 bytes go into the first name and the rest into the second, also where
  // that cuts a two-byte character: the replay joins the two byte for byte.
  const int32_t first = std::min(length, kCacheNameSize - 1);
  StrCopyBytes(e.name, text, first);
  e.name[first] = '\0';
  StrCopyBytes(e.name2, text + first, length - first);
  e.name2[length - first] = '\0';
  GrpStkPush(e);
}

void ClearBank(ScriptState* state) {
  ScriptReadCmdArgs(state, "$$$$");
  GrpStkEntry e = GrpStkNewEntry(kGrpStkGcls);
  e.dstBank = ScriptArgInt(0);
  if (!ScriptBank(e.dstBank)) return;
  BankRect(e.dstBank, &e.dx1, &e.dy1, &e.dx2, &e.dy2, nullptr, nullptr);
  e.red = ScriptArgInt(1);
  e.green = ScriptArgInt(2);
  e.blue = ScriptArgInt(3);
  e.copyKind = 1;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}

void Shake(ScriptState* state, int32_t mode) {
  ScriptReadCmdArgs(state, "$");
  gShakeState = GrpShakeState{.mode = mode,
                              .table = std::clamp(ScriptArgInt(0), 0, kShakeCount - 1),
                              .step = 0,
                              .start = gGameClock};
  ProcSet(ProcGrpShake, nullptr);
}

void PutPixel(ScriptState* state) {
  ScriptReadCmdArgs(state, "$$$$$$");
  GrpStkEntry e = GrpStkNewEntry(kGrpStkPixelPut);
  e.dstBank = ScriptArgInt(2);
  if (!ScriptBank(e.dstBank)) return;
  e.dx1 = ScriptArgInt(0);
  e.dy1 = ScriptArgInt(1);
  e.red = ScriptArgInt(3);
  e.green = ScriptArgInt(4);
  e.blue = ScriptArgInt(5);
  BankPutPixel(e.dstBank, e.dx1, e.dy1, e.red, e.green, e.blue, 255);
  GrpStkPush(e);
}

bool HasRectTwin(int32_t kind) {
  return (kind >= kGrpStkBoxPdtExpand && kind <= kGrpStkBoxBgChrKeep) ||
         (kind >= kGrpStkBoxCopy && kind <= kGrpStkBoxCopyMaskBlend) ||
         (kind >= kGrpStkBoxMaskCopy && kind <= kGrpStkBoxMaskCopyNameless) ||
         (kind >= kGrpStkBoxAntiMaskCopy && kind <= kGrpStkBoxAntiMaskCopyNameless) ||
         GrpStkIsFill(kind) || GrpStkIsFilter(kind) ||
         (kind >= kGrpStkBoxXchg && kind <= kGrpStkBoxStretchMask);
}

using Handler = void (*)(ScriptContext*, ScriptState*);

// The drawing commands of the families: form G, then the family's handler.
Handler DrawingHandler(int32_t kind) {
  if (GrpStkIsFill(kind)) return GrpCmdFill;
  if (GrpStkIsFilter(kind)) return GrpCmdFilter;
  switch (kind) {
    case kGrpStkBoxPdtExpand:
    case kGrpStkBoxPdtExpandChr:
    case kGrpStkPdtExpand:
    case kGrpStkPdtExpandChr:
      return GrpCmdExpand;
    case kGrpStkBoxCopy:
    case kGrpStkBoxCopyMask:
    case kGrpStkBoxCopyMaskBlend:
    case kGrpStkBoxMaskCopy:
    case kGrpStkBoxMaskCopyMask:
    case kGrpStkBoxMaskCopyNameless:
    case kGrpStkBoxAntiMaskCopy:
    case kGrpStkBoxAntiMaskCopyMask:
    case kGrpStkBoxAntiMaskCopyNameless:
      return GrpCmdCopy;
    case kGrpStkBoxXchg:
      return GrpCmdXchg;
    case kGrpStkBoxStretch:
    case kGrpStkBoxStretchMask:
      return GrpCmdStretch;
    case kGrpStkBoxStretchMove:
      return GrpCmdStretchMove;
    case kGrpStkBoxFade:
      return GrpCmdFade;
    case kOpBoxDelayCopy:
      return GrpCmdDelayCopy;
    case kOpBoxFlash:
      return GrpCmdFlash;
    case kGrpStkBoxScroll:
      return GrpCmdScroll;
    case kGrpStkBoxShift:
      return GrpCmdShift;
    case kGrpStkBoxSlide:
      return GrpCmdSlide;
    default:
      return nullptr;
  }
}

}  // namespace

int32_t GrpCmdBaseKind(int32_t opcode) {
  return opcode >= kGrpStkRect && HasRectTwin(opcode - kGrpStkRect) ? opcode - kGrpStkRect : opcode;
}

void GrpCmdGrp(ScriptContext* context, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  if (kind >= kGrpStkRect) {
    gCmdUnhandled = 1;
    return;
  }
  switch (kind) {
    case kGrpStkGrpKeep:
      return Keep();
    case kOpReturnToKeep:
      return ReturnToKeep(state);
    case kGrpStkBankAlloc:
      return AllocBank(state);
    case kGrpStkBankFree:
      return FreeBank(state);
    case kGrpStkBankBank:
      return CopyBank(state);
    case kGrpStkPdtExpandMask:
      return ExpandMask(state);
    case kGrpStkMaskBankCopy:
      return MaskCopy(state);
    case kGrpStkKanji:
      CloseForDrawing();
      return Kanji(state);
    case kGrpStkGcls:
      CloseForDrawing();
      return ClearBank(state);
    case kOpShake:
    case kOpShakeZoom:
      CloseForDrawing();
      return Shake(state, kind - kOpShake);
    case kGrpStkPixelPut:
      CloseForDrawing();
      return PutPixel(state);
    case kGrpStkBoxWaip:
    case kGrpStkBoxBg:
    case kGrpStkBoxChr:
    case kGrpStkBoxGrp:
    case kGrpStkWaip:
    case kGrpStkBg:
    case kGrpStkChr:
    case kGrpStkGrp:
      GrpCmdLoadWipe(context, state);
      if (!gWipeSameBg && !gCmdUnhandled) CloseForTransition();
      return;
    case kGrpStkBoxBgChr:
    case kGrpStkBoxBgChrDc:
    case kGrpStkBoxBgChrKeep:
    case kGrpStkBgChr:
    case kGrpStkBgChrDc:
    case kGrpStkBgChrKeep:
      CloseForTransition();
      return GrpCmdLoadMulti(context, state);
    default:
      break;
  }
  if (Handler handler = DrawingHandler(kind)) {
    CloseForDrawing();
    handler(context, state);
    return;
  }
  gCmdUnhandled = 1;
}
