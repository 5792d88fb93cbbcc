/*
 * Runs one script command for each call of SpdtCmd: the opcode picks a case, the arguments are
 * read from the script, and the work goes to the player and cache functions. Setting a player up
 * keeps a fixed order: stop it, load and record its frames, hand over geometry and frame count,
 * then start the wait if asked. Setup and AddFrames still read the list for a player they cannot
 * use.
 */
#include "graphics/object/spdtcmd.h"

#include "graphics/object/objcmd.h"
#include "graphics/object/spdt.h"
#include "state/cmdargs.h"
#include "state/proc.h"

namespace {

constexpr int32_t kItemFirst = 8;  // the records list items are read into

enum LoadType { kLoadExpanded = 0, kLoadKept = 1, kLoadWhenDrawn = 2 };

// Types 0 and 1 load now and may share a slot that already has the name; type 2 loads nothing. A
// failed load also leaves slot -1, so the frame then carries just its name.
void SetFrameFile(int32_t player, int32_t frame, int32_t load, const char* name, int32_t wait) {
  int32_t slot = -1;
  if (load == kLoadExpanded) slot = SpdtLoad(-1, name, kSpdtExpanded, 1);
  if (load == kLoadKept) slot = SpdtLoad(-1, name, kSpdtKept, 1);
  // The frame takes the name as the lookup left it: as the slot holds it.
  SpdtSetFrame(player, frame, slot, slot >= 0 ? gSpdtNames[slot].name : name, wait);
}

// Reads the list of gCmdCount frame items; each(i, name, wait). Frames past the player's 64 are
// read and left: nothing is loaded for them.
template <class Each>
void ReadFrames(ScriptState* state, Each each) {
  ScriptReadList(state, 0, "S$", 0, kItemFirst, [&](int32_t i) {
    each(i, ScriptArgText(kItemFirst), ScriptArgInt(kItemFirst + 1));
  });
}

void Setup(ScriptState* state) {
  const int32_t op = gCmdOpcode;
  // Example: 2114 gives T 2, H 1, K 1, U 4, so bank 0, stretched frames, load type 1 and rule 1,
  // which waits for the end.
  const int32_t t = op / 1000, h = op / 100 % 10, k = op / 10 % 10, u = op % 10;
  // U = 9 would name load type 3, which is none.
  if (t < 2 || t > 3 || h < 1 || h > 3 || k > 2 || u > 8) {
    gCmdUnhandled = 1;
    return;
  }
  const int32_t bank = t - 2, load = u / 3, rule = u % 3;
  // Modes run from 1 to 6, a pair for each K: the odd one for rules 0 and 1, the even one for rule
  // 2.
  const int32_t mode = (rule == 2 ? 2 : 1) + 2 * k;
  // H 1 starts running, H 2 is paused and hidden with no draw asked for, and H 3 is paused but
  // shown.
  const int32_t paused = h == 1 ? 0 : 1, hidden = h == 2 ? 1 : 0, draw = h == 2 ? 0 : 1;
  ScriptReadCmdArgs(state, k == 0 ? "$$$@" : k == 1 ? "$$$$$@" : "$$$$$S$$$$$");
  const int32_t player = ScriptArgInt(0);
  const int32_t x1 = ScriptArgInt(1), y1 = ScriptArgInt(2);
  const int32_t x2 = k == 0 ? 0 : ScriptArgInt(3), y2 = k == 0 ? 0 : ScriptArgInt(4);
  const bool valid = player >= 0 && player < kSpdtPlayerCount;
  if (k == 2) {
    if (!valid) return;
    SpdtStop(player);
    SetFrameFile(player, 0, load, ScriptArgText(5), ScriptArgInt(10));
    SpdtSetup(player, bank, mode, paused, hidden, draw, x1, y1, x2, y2, ScriptArgInt(6),
              ScriptArgInt(7), ScriptArgInt(8), ScriptArgInt(9), 1, 0, ScriptArgInt(10));
  } else {
    if (valid) SpdtStop(player);
    ReadFrames(state, [&](int32_t i, const char* name, int32_t wait) {
      if (valid && i < kSpdtFrameMax) SetFrameFile(player, i, load, name, wait);
    });
    if (!valid) return;
    SpdtSetup(player, bank, mode, paused, hidden, draw, x1, y1, x2, y2, 0, 0, 0, 0, gCmdCount, 0,
              0);
  }
  if (rule == 1 && gSpdtPlayers[player].mode != 0) ProcSet1(ProcSpdtWait, player);
}

void AddFrames(ScriptState* state, int32_t load) {
  ScriptReadCmdArgs(state, "$@");
  const int32_t player = ScriptArgInt(0);
  const bool valid = player >= 0 && player < kSpdtPlayerCount;
  const SpdtPlayer* p = valid ? &gSpdtPlayers[player] : nullptr;
  // Frames can be appended only to a hidden player in modes 1 to 4, as H 2 leaves it; scroll modes
  // 5 and 6 take a single picture.
  const bool open = p && p->mode >= 1 && p->mode <= 4 && p->hidden;
  const int32_t first = open ? p->count : 0;
  ReadFrames(state, [&](int32_t i, const char* name, int32_t wait) {
    // With 62 frames present, items 0 and 1 become frames 62 and 63; later items are read but not
    // loaded.
    if (open && first + i < kSpdtFrameMax) SetFrameFile(player, first + i, load, name, wait);
  });
  if (open) SpdtSetCount(player, first + gCmdCount);
}

int32_t Player(ScriptState* state) {
  ScriptReadCmdArgs(state, "$");
  return ScriptArgInt(0);
}

}  // namespace

void SpdtCmd(ScriptContext*, ScriptState* state) {
  switch (gCmdOpcode) {
    case 2000:
      if (gCmdOverload == 0) {
        SpdtStop(Player(state));
      } else if (gCmdOverload == 1) {
        ScriptReadCmdArgs(state, "$$");
        SpdtFinish(ScriptArgInt(0), ScriptArgInt(1));
      } else {
        ObjCmdNoArguments(state);  // the other overloads do nothing
      }
      return;
    case 2001:
      ProcSet1(ProcSpdtWait, Player(state));
      return;
    case 2002:
      gStore = SpdtIsPlaying(Player(state));
      return;
    case 2003:
      SpdtSetPause(Player(state), 1);
      return;
    case 2004:
      SpdtSetPause(Player(state), 0);
      return;
    case 2020:
      for (int32_t i = 0; i < kSpdtPlayerCount; ++i) SpdtStop(i);
      return;
    case 2021:
      ProcSet1(ProcSpdtWait, -1);
      return;
    case 2022:
      gStore = SpdtAnyPlaying();
      return;
    case 2023:
      SpdtSetPauseAll(1);
      return;
    case 2024:
      SpdtSetPauseAll(0);
      return;
    case 2050:
      SpdtMarkTransient(Player(state));
      return;
    case 2051:
    case 2052:
    case 2053:
      AddFrames(state, gCmdOpcode - 2051);
      return;
    default:
      // An unlisted opcode from 2000 to 2099 has H 0, so Setup marks it unhandled.
      Setup(state);
      return;
  }
}
