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
#include "graphics/maskbank.h"
#include "graphics/picturecmd.h"
#include "graphics/texts.h"
#include "graphics/timedfx.h"
#include "graphics/wipe/wipe.h"
#include "message/message.h"
#include "script/cmdargs.h"
#include "script/proc.h"

namespace {

constexpr int32_t kKanjiTextMax = 37;  // bytes of a KANJI text

bool ScriptBank(int32_t bank) { return bank >= 0 && bank < kGrpPushBankCount; }

void CloseWindows() {
  MwClearAll(0, 0);
  MwHideAll(1);
}

// Form G: before every drawing command.
void CloseForDrawing() {
  if (gGrpCloseWindows) CloseWindows();
}

// Form T: before a command that ends in a transition. Taking the screen makes what is displayed,
// windows and objects included, the old picture of the transition.
void CloseForTransition() {
  if (!gGrpTakeScreen) {
    if (gGrpCloseWindows || gWipeCloseWindows) CloseWindows();
    return;
  }
  GrpBank& screen = *BankUse(kBankScreen);
  if (gBackBuffer && screen.pixels.data && gBackBuffer != screen.pixels.data) {
    MemCopy(screen.pixels.data, gBackBuffer, screen.width * screen.height * 4);
    gScreenBankChanged = 1;
  }
  MwClearAll(1, 0);
  MwHideAll(1);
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
  GrpStkPush(BankEntry(10));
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
  GrpStkEntry e = BankEntry(15);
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
  GrpStkEntry e = BankEntry(16);
  e.dstBank = bank;
  GrpStkPush(e);
  BankRelease(bank);
}

void CopyBank(ScriptState* state) {
  GrpStkEntry e = BankEntry(17);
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
  GrpStkEntry e = GrpStkNewEntry(20);
  e.dstBank = ScriptArgInt(1);
  MaskBankLoad(e.dstBank, ScriptArgText(0));
  GrpStkSetName(e.name, ScriptArgText(0));
  GrpStkPush(e);
}

void MaskCopy(ScriptState* state) {
  ScriptReadCmdArgs(state, "$$");
  GrpStkEntry e = GrpStkNewEntry(21);
  e.dstBank = ScriptArgInt(0);
  e.srcBank = ScriptArgInt(1);
  MaskBankCopyAlpha(e.dstBank, e.srcBank);
  GrpStkPush(e);
}

void Kanji(ScriptState* state) {
  ScriptReadCmdArgs(state, "S$$$$$$$");
  GrpStkEntry e = GrpStkNewEntry(30);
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
  GrpStkEntry e = GrpStkNewEntry(31);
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
  GrpStkEntry e = GrpStkNewEntry(34);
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
  return (kind >= 50 && kind <= 58) || (kind >= 100 && kind <= 102) ||
         (kind >= 120 && kind <= 122) || (kind >= 140 && kind <= 142) || kind == 200 ||
         kind == 201 || kind == 220 || kind == 221 || kind == 240 || kind == 241 ||
         (kind >= 300 && kind <= 303) || (kind >= 320 && kind <= 323) ||
         (kind >= 340 && kind <= 343) || (kind >= 400 && kind <= 409);
}

using Handler = void (*)(ScriptContext*, ScriptState*);

// The drawing commands of the families: form G, then the family's handler.
Handler DrawingHandler(int32_t kind) {
  switch (kind) {
    case 50:
    case 51:
    case 70:
    case 71:
      return GrpCmdExpand;
    case 100:
    case 101:
    case 102:
    case 120:
    case 121:
    case 122:
    case 140:
    case 141:
    case 142:
      return GrpCmdCopy;
    case 200:
    case 201:
    case 220:
    case 221:
    case 240:
    case 241:
      return GrpCmdFill;
    case 400:
      return GrpCmdXchg;
    case 401:
    case 409:
      return GrpCmdStretch;
    case 402:
      return GrpCmdStretchMove;
    case 403:
      return GrpCmdFade;
    case 404:
      return GrpCmdDelayCopy;
    case 405:
      return GrpCmdFlash;
    case 406:
      return GrpCmdScroll;
    case 407:
      return GrpCmdShift;
    case 408:
      return GrpCmdSlide;
    default:
      return (kind >= 300 && kind <= 303) || (kind >= 320 && kind <= 323) ||
                     (kind >= 340 && kind <= 343)
                 ? GrpCmdFilter
                 : nullptr;
  }
}

}  // namespace

int32_t GrpCmdBaseKind(int32_t opcode) {
  return opcode >= 1000 && HasRectTwin(opcode - 1000) ? opcode - 1000 : opcode;
}

void GrpCmdGrp(ScriptContext* context, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  if (kind >= 1000) {
    gCmdUnhandled = 1;
    return;
  }
  switch (kind) {
    case 10:
      return Keep();
    case 11:
      return ReturnToKeep(state);
    case 15:
      return AllocBank(state);
    case 16:
      return FreeBank(state);
    case 17:
      return CopyBank(state);
    case 20:
      return ExpandMask(state);
    case 21:
      return MaskCopy(state);
    case 30:
      CloseForDrawing();
      return Kanji(state);
    case 31:
      CloseForDrawing();
      return ClearBank(state);
    case 32:
    case 33:
      CloseForDrawing();
      return Shake(state, kind - 32);
    case 34:
      CloseForDrawing();
      return PutPixel(state);
    case 52:
    case 53:
    case 54:
    case 56:
    case 72:
    case 73:
    case 74:
    case 76:
      GrpCmdLoadWipe(context, state);
      if (!gWipeSameBg && !gCmdUnhandled) CloseForTransition();
      return;
    case 55:
    case 57:
    case 58:
    case 75:
    case 77:
    case 78:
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
