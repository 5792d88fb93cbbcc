#include "graphics/filtercmd.h"

#include "graphics/bank.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/picturecmd.h"
#include "state/cmdargs.h"

namespace {

constexpr int32_t kMaskShiftFull = 8;
constexpr int32_t kFullLevel = 255;

// The argument layout of an overload: whether it names a rectangle, a level and a mask bank.
struct Layout {
  const char* signature;
  bool rect, level;
};

// What a kind filters: 0 negative, 1 grey, 2 tone R, G, B, 3 one tone for all three.
int32_t Effect(int32_t kind) { return kind % 10; }
bool Masked(int32_t kind) { return kind >= kGrpStkBoxMaskNega; }

// The overload's layout, null when the kind has no such overload.
const Layout* FilterLayout(int32_t kind, int32_t overload) {
  static const Layout kLevelPlain[] = {
      {"$", false, false}, {"$$", false, true}, {"$$$$$", true, false}, {"$$$$$$", true, true}};
  static const Layout kLevelMasked[] = {
      {"$$", false, false}, {"$$$", false, true}, {"$$$$$$", true, false}, {"$$$$$$$", true, true}};
  static const Layout kRgb[] = {{"$$$$", false, false}, {"$$$$$$$$", true, false}};
  static const Layout kRgbMasked[] = {{"$$$$$", false, false}, {"$$$$$$$$$", true, false}};
  static const Layout kDark[] = {{"$$", false, true}, {"$$$$$$", true, true}};
  static const Layout kDarkMasked[] = {{"$$$", false, true}, {"$$$$$$$", true, true}};
  const bool masked = Masked(kind);
  switch (Effect(kind)) {
    case 0:
    case 1:
      if (overload < 0 || overload > 3) return nullptr;
      return masked ? &kLevelMasked[overload] : &kLevelPlain[overload];
    case 2:
      if (overload < 0 || overload > 1) return nullptr;
      return masked ? &kRgbMasked[overload] : &kRgb[overload];
    default:
      if (overload < 0 || overload > 1) return nullptr;
      return masked ? &kDarkMasked[overload] : &kDark[overload];
  }
}

}  // namespace

void GrpCmdFilter(ScriptContext*, ScriptState* state) {
  const int32_t kind = GrpCmdBaseKind(gCmdOpcode);
  const Layout* l = FilterLayout(kind, gCmdOverload);
  GrpStkEntry e;
  int32_t at = GrpReadAreaArgs(state, l ? l->signature : nullptr, l && l->rect, &e);
  if (at < 0) return;
  const int32_t effect = Effect(kind);
  // The mask bank follows the bank for the negative and grey kinds, the colour for the others.
  if (Masked(kind) && effect <= 1) e.maskBank = ScriptArgInt(at++);
  if (effect == 0) e.nega = l->level ? ScriptArgInt(at++) : kFullLevel;
  if (effect == 1) e.mono = l->level ? ScriptArgInt(at++) : kFullLevel;
  if (effect == 2) {
    e.toneR = ScriptArgInt(at++);
    e.toneG = ScriptArgInt(at++);
    e.toneB = ScriptArgInt(at++);
  }
  if (effect == 3) e.toneR = e.toneG = e.toneB = ScriptArgInt(at++);
  if (Masked(kind) && effect >= 2) e.maskBank = ScriptArgInt(at++);
  e.maskInvert = kind >= kGrpStkBoxAntiMaskNega ? 1 : 0;
  e.maskShift = kMaskShiftFull;
  e.copyKind = effect <= 1 ? effect : 2;  // the filter marker
  if (e.dstBank < 0 || e.dstBank >= kGrpPushBankCount) return;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}
