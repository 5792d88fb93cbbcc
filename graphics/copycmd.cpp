/*
 * Turns a copy or paint command of the script into one GrpStkEntry, draws it and records it. The
 * base kind of gCmdOpcode and the number in gCmdOverload choose a Layout, whose flags tell which
 * optional arguments follow the fixed ones. The handler reads them in signature order through a
 * running index, derives the copy kind and mask inversion from the kind, and checks the banks. The
 * same entry goes first to GrpStkDrawEntry and then to GrpStkPush, so the record matches what was
 * drawn.
 */
#include "graphics/copycmd.h"

#include "graphics/bank.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/picturecmd.h"
#include "state/cmdargs.h"

namespace {

// The neutral shift: in draw.cpp, Compose turns 8 into a mask shift of 0, and BankMaskLevel then
// returns the bias unchanged.
constexpr int32_t kMaskShiftFull = 8;

// The argument layout of an overload: whether it names a rectangle, a mask bank, the mask's
// origin, shift and bias, and an opacity.
struct Layout {
  // One $ per argument. The length must agree with the flags: a copy has 2 arguments, or 8 with a
  // rectangle, plus 1 for mask, 4 for maskPlace and 1 for op, so the longest form has 14.
  const char* signature;
  bool rect, mask, maskPlace, op;
};

// Reads an explicit rectangle (converted for RECT twins) from gCmdArgs[0..3].
void ReadRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  *x1 = ScriptArgInt(0);
  *y1 = ScriptArgInt(1);
  *x2 = ScriptArgInt(2);
  *y2 = ScriptArgInt(3);
  GrpRectFromSize(x1, y1, x2, y2);
}

// The overload's layout, null when the kind has no such overload.
const Layout* CopyLayout(int32_t kind, int32_t overload) {
  // The overload number is the index into these tables, so the order of the rows is part of the
  // script interface.
  static const Layout kPlain[] = {{"$$", false, false, false, false},
                                  {"$$$", false, false, false, true},
                                  {"$$$$$$$$", true, false, false, false},
                                  {"$$$$$$$$$", true, false, false, true}};
  // No row here has an opacity argument, so overload 1 means the rectangle form, not the opacity
  // form it means in kPlain.
  static const Layout kBlend[] = {{"$$", false, false, false, false},
                                  {"$$$$$$$$", true, false, false, false}};
  static const Layout kMasked[] = {
      {"$$$", false, true, false, false},         {"$$$$", false, true, false, true},
      {"$$$$$$$$$", true, true, false, false},    {"$$$$$$$$$$", true, true, false, true},
      {"$$$$$$$$$$$$$", true, true, true, false}, {"$$$$$$$$$$$$$$", true, true, true, true}};
  if (overload < 0) return nullptr;
  switch (kind) {
    case kGrpStkBoxCopy:
    case kGrpStkBoxCopyMask:
      return overload < 4 ? &kPlain[overload] : nullptr;
    case kGrpStkBoxCopyMaskBlend:
      return overload < 2 ? &kBlend[overload] : nullptr;
    case kGrpStkBoxMaskCopy:
    case kGrpStkBoxMaskCopyMask:
    case kGrpStkBoxAntiMaskCopy:
    case kGrpStkBoxAntiMaskCopyMask:
      return overload < 6 ? &kMasked[overload] : nullptr;
    default:
      return nullptr;
  }
  return nullptr;
}

// The copy kind a copy records: 2 for COPYMASKBLEND, 1 for the COPYMASK forms, 0 for the others.
int32_t CopyKindOf(int32_t kind) {
  switch (kind) {
    case kGrpStkBoxCopyMaskBlend:
      return 2;
    case kGrpStkBoxCopyMask:
    case kGrpStkBoxMaskCopyMask:
    case kGrpStkBoxAntiMaskCopyMask:
      return 1;
    default:
      return 0;
  }
}

// A fill's fixed arguments are the bank and three colour values, or four corners more with a
// rectangle. The masked rows add one argument for the mask bank, and no fill form places the mask.
const Layout* FillLayout(int32_t kind, int32_t overload) {
  static const Layout kPlain[] = {{"$$$$", false, false, false, false},
                                  {"$$$$$", false, false, false, true},
                                  {"$$$$$$$$", true, false, false, false},
                                  {"$$$$$$$$$", true, false, false, true}};
  static const Layout kMasked[] = {{"$$$$$", false, true, false, false},
                                   {"$$$$$$", false, true, false, true},
                                   {"$$$$$$$$$", true, true, false, false},
                                   {"$$$$$$$$$$", true, true, false, true}};
  if (overload < 0 || overload > 3) return nullptr;
  if (kind == kGrpStkBoxEmpty || kind == kGrpStkBoxFill) return &kPlain[overload];
  return GrpStkIsFill(kind) ? &kMasked[overload] : nullptr;
}

}  // namespace

void GrpCmdCopy(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  // The nameless copies have no argument forms and draw nothing.
  if (kind == kGrpStkBoxMaskCopyNameless || kind == kGrpStkBoxAntiMaskCopyNameless) return;
  const Layout* l = CopyLayout(kind, gCmdOverload);
  if (!l) {
    gCmdUnhandled = 1;
    return;
  }
  // The arguments must be read before the ScriptArgInt calls below, which fetch them by position.
  ScriptReadCmdArgs(state, l->signature);
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  int32_t at = 0;
  if (l->rect) {
    ReadRect(&e.sx1, &e.sy1, &e.sx2, &e.sy2);
    e.srcBank = ScriptArgInt(4);
    e.dx1 = ScriptArgInt(5);
    e.dy1 = ScriptArgInt(6);
    e.dstBank = ScriptArgInt(7);
    at = 8;
  } else {
    e.srcBank = ScriptArgInt(0);
    e.dstBank = ScriptArgInt(1);
    // Without a rectangle the bank's own area is copied; the call fills the source corners and the
    // destination corner alike.
    BankRect(e.srcBank, &e.sx1, &e.sy1, &e.sx2, &e.sy2, &e.dx1, &e.dy1);
    at = 2;
  }
  // Set before the placement arguments, so that an overload with maskPlace overwrites it and the
  // others keep the neutral value.
  e.maskShift = kMaskShiftFull;
  if (l->mask) e.maskBank = ScriptArgInt(at++);
  if (l->maskPlace) {
    e.maskOriginX = ScriptArgInt(at++);
    e.maskOriginY = ScriptArgInt(at++);
    e.maskShift = ScriptArgInt(at++);
    e.maskBias = ScriptArgInt(at++);
  }
  if (l->op) e.opacity = ScriptArgInt(at);
  e.copyKind = CopyKindOf(kind);
  // Relies on the order of the kind constants: of the kinds that get here, the inverted-mask ones
  // must be numbered from kGrpStkBoxAntiMaskCopy upward.
  e.maskInvert = kind >= kGrpStkBoxAntiMaskCopy ? 1 : 0;
  // A command naming an unusable bank is neither drawn nor recorded.
  if (!ScriptBank(e.srcBank) || !ScriptBank(e.dstBank)) return;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}

void GrpCmdFill(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  const Layout* l = FillLayout(kind, gCmdOverload);
  GrpStkEntry e;
  // With no layout the signature is null, and the result must then be negative, since l is
  // dereferenced further down. Otherwise it is the index of the first colour argument.
  int32_t at = GrpReadAreaArgs(state, l ? l->signature : nullptr, l && l->rect, &e);
  if (at < 0) return;
  e.red = ScriptArgInt(at++);
  e.green = ScriptArgInt(at++);
  e.blue = ScriptArgInt(at++);
  if (l->mask) e.maskBank = ScriptArgInt(at++);
  if (l->op) e.opacity = ScriptArgInt(at);
  e.maskShift = kMaskShiftFull;
  e.maskInvert = kind >= kGrpStkBoxAntiMaskEmpty ? 1 : 0;
  // Depends on each EMPTY kind having an even number and each FILL kind an odd one.
  e.copyKind = kind % 2;  // 0 outline (EMPTY), 1 filled (FILL)
  if (!ScriptBank(e.dstBank)) return;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}
