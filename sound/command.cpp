/*
 * Carries out one script command for sound or movies at each call of a handler. The handler picks
 * its case by gCmdOpcode, and the overload selects the signature that Args decodes into gCmdArgs;
 * Arg and Text read the values from there, so they count only after Args has run. Music, sound
 * effects and voice share the volume opcodes 11 to 14 through VolumeOps, while PCM has forms of
 * its own that name a line. A form that both plays and waits starts the sound first and then sets
 * the process that waits for it.
 */
#include "sound/command.h"

#include "core/services/sjis.h"
#include "sound/bgm.h"
#include "sound/koe.h"
#include "sound/movie.h"
#include "sound/pcm.h"
#include "sound/se.h"
#include "state/command.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/saveblock.h"

// There is one slot, so a second movie command given before the start process has run replaces the
// first request.
MovRequest gMovRequest;

namespace {

// Reads the arguments of a signature into gCmdArgs and moves the code on.
void Args(ScriptState* state, const char* signature) {
  // The signature has one character per argument, S for a text and $ for a number. Moving codePtr
  // is what steps over the arguments, so a form that returns without calling Args leaves the
  // pointer where it was.
  const uint8_t* next;
  ExprReadArgs(state->codePtr, &next, signature, gCmdArgs);
  state->codePtr = next;
}

// Both readers use the set left by the latest Args call, so the index must lie inside that
// signature.
int32_t Arg(int32_t i) { return gCmdArgs[i].value; }
const char* Text(int32_t i) { return ExprArgText(&gCmdArgs[i]); }

// 0 not playing, 1 playing, 2 fading out.
int32_t PlayState(int32_t playing, int32_t fading) { return !playing ? 0 : (fading ? 2 : 1); }

// The volume forms shared by the modules: op 11 reads, 12 sets (volume[, fade]), 13 and 14 go to
// 255 and 0 ([fade]). Returns false for another opcode.
bool VolumeOps(ScriptState* state, int32_t op, int32_t (*get)(), void (*set)(int32_t, int32_t)) {
  // The opcode is a parameter because the PCM module passes its 32 to 34 shifted down to 12 to 14.
  // An unlisted overload still returns true: the opcode itself is known, so the caller must not
  // flag it as unhandled.
  switch (op) {
    case 11:
      gStore = get();
      return true;
    case 12:
      if (gCmdOverload == 0 || gCmdOverload == 1) {
        Args(state, gCmdOverload == 0 ? "$" : "$$");
        set(Arg(0), gCmdOverload == 1 ? Arg(1) : 0);
      }
      return true;
    case 13:
    case 14:
      if (gCmdOverload == 0 || gCmdOverload == 1) {
        int32_t fade = 0;
        // Here overload 0 carries the fade and overload 1 has no arguments, the reverse of opcode
        // 12, where overload 1 is the longer form.
        if (gCmdOverload == 0) {
          Args(state, "$");
          fade = Arg(0);
        }
        set(op == 13 ? 255 : 0, fade);
      }
      return true;
    default:
      return false;
  }
}

// Module 20's play forms: name[, fade-in[, cross-fade]]. False for an unlisted overload.
bool ReadBgmPlay(ScriptState* state) {
  static const char* const kSignatures[] = {"S", "S$", "S$$"};
  // The overload indexes the table, so it is checked first; overload 2 reads S$$, a name and two
  // times.
  if (gCmdOverload < 0 || gCmdOverload > 2) return false;
  Args(state, kSignatures[gCmdOverload]);
  return true;
}

void BgmPlayForm(ScriptState* state, int32_t playCount, bool wait) {
  if (!ReadBgmPlay(state)) return;
  BgmPlay(Text(0), playCount, gCmdOverload >= 1 ? Arg(1) : 0, -1, gCmdOverload == 2 ? Arg(2) : 0);
  if (wait) ProcSet(ProcBgmWait, nullptr);
}

// Module 21's numbered play forms: name, line[, fade-in]; lines outside 0 to 15 do nothing.
void PcmPlayForm(ScriptState* state, int32_t playCount, bool wait) {
  if (gCmdOverload != 0 && gCmdOverload != 1) return;
  // The arguments are read before the line is checked, so a line out of range still moves the
  // script past them; neither the play nor the wait happens then.
  Args(state, gCmdOverload == 0 ? "S$" : "S$$");
  int32_t line = Arg(1);
  if (line < 0 || line >= kPcmLineCount) return;
  PcmPlay(line, Text(0), playCount, gCmdOverload == 1 ? Arg(2) : 0, 0);
  if (wait) ProcSet1(ProcPcmWait, line);
}

// Reads "$" n and runs the action for a line 0 to 15.
void PcmLineForm(ScriptState* state, void (*action)(int32_t)) {
  Args(state, "$");
  if (Arg(0) >= 0 && Arg(0) < kPcmLineCount) action(Arg(0));
}

void PcmSetAll(int32_t volume, int32_t fade) {
  for (int32_t n = 0; n < kPcmLineCount; ++n) PcmSetVolume(n, volume, fade);
}
// Fills the getter place in VolumeOps. Opcodes 32 to 34 become 12 to 14, so the reading case 11 is
// not reached with it.
int32_t PcmNoVolume() { return 0; }

void KoePlayForm(ScriptState* state) {
  if (gCmdOverload != 0 && gCmdOverload != 1) return;
  Args(state, gCmdOverload == 0 ? "$" : "$$");
  KoePlay(Arg(0), gCmdOverload == 1 ? Arg(1) : -1);
}

void MovPlayForm(ScriptState* state, int32_t loop, int32_t waitMode) {
  Args(state, "S$$$$");
  // The text is copied because the movie starts later, from the process, when gCmdArgs may hold
  // another command's arguments. The check that follows works on the copy, so it judges the name
  // as cut to the field's size, the one the process gets.
  StrCopyLimit(gMovRequest.name, Text(0), sizeof gMovRequest.name);
  // A movie name that leaves the movie folder is no movie.
  if (!SndNameIsConfined(gMovRequest.name)) gMovRequest.name[0] = '\0';
  gMovRequest.x1 = Arg(1);
  gMovRequest.y1 = Arg(2);
  gMovRequest.x2 = Arg(3);
  gMovRequest.y2 = Arg(4);
  gMovRequest.loop = loop;
  gMovRequest.waitMode = waitMode;
  ProcSet1(ProcMovieStart, 0);
}

}  // namespace

void BgmExecCommand(ScriptContext*, ScriptState* state) {
  // VolumeOps takes 11 to 14, so the switch has no cases for them; for another opcode it has read
  // nothing and the arguments are still untouched.
  if (VolumeOps(state, gCmdOpcode, BgmGetVolume, BgmSetVolume)) return;
  switch (gCmdOpcode) {
    case 0:
      return BgmPlayForm(state, 0, false);
    case 1:
      return BgmPlayForm(state, 1, true);
    case 2:
      return BgmPlayForm(state, 1, false);
    case 3:
      return ProcSet(ProcBgmWait, nullptr);
    case 4:
      // A fading tune counts as not playing here: during a fade this gives 0, where opcode 7 gives
      // 2.
      gStore = BgmIsPlaying() && !BgmIsFadingOut() ? 1 : 0;
      return;
    case 5:
    case 6:
      return BgmStop(0);
    case 7:
    case 107:
      gStore = PlayState(BgmIsPlaying(), BgmIsFadingOut());
      return;
    case 8:
      return BgmReplay();
    case 9:
      return BgmPause();
    case 10:
      return BgmResume();
    case 15:
      return BgmSetLoop(-1);
    case 16:
      return BgmSetLoop(0);
    case 105:
      Args(state, "$");
      return BgmStop(Arg(0));
    case 106:
      // Overload 0 starts the stop itself and waits only for a time above 0, since 0 leaves no
      // fade to wait for. Overload 1 has no time: it waits out a fade already running or stops at
      // once.
      if (gCmdOverload == 0) {
        Args(state, "$");
        BgmStop(Arg(0));
        if (Arg(0) > 0) ProcSet(ProcBgmFadeWait, nullptr);
      } else if (gCmdOverload == 1) {
        if (BgmIsFadingOut())
          ProcSet(ProcBgmFadeWait, nullptr);
        else
          BgmStop(0);
      }
      return;
    case 200:
      gStore = BgmGetPositionMs();
      return;
    default:
      gCmdUnhandled = 1;
  }
}

void PcmExecCommand(ScriptContext*, ScriptState* state) {
  switch (gCmdOpcode) {
    case 0:
      if (gCmdOverload == 0) {
        Args(state, "S");
        PcmPlay(kPcmGeneral, Text(0), 1, 0, 0);
      } else if (gCmdOverload == 1 || gCmdOverload == 2) {
        Args(state, gCmdOverload == 1 ? "S$" : "S$$");
        if (Arg(1) >= 0 && Arg(1) < kPcmLineCount)
          PcmPlay(Arg(1), Text(0), 1, gCmdOverload == 2 ? Arg(2) : 0, 0);
      }
      return;
    case 1:
      return PcmPlayForm(state, 1, true);
    case 2:
      return PcmPlayForm(state, 0, false);
    case 3:
      Args(state, "$");
      return ProcSet1(ProcPcmWait, Arg(0));
    case 4:
      Args(state, "$");
      gStore = PcmIsPlaying(Arg(0)) && !PcmIsFadingOut(Arg(0)) ? 1 : 0;
      return;
    case 5:
      if (gCmdOverload == 0) {
        PcmLineForm(state, [](int32_t n) { PcmStop(n, 0); });
      } else if (gCmdOverload == 1) {
        PcmStop(-3, 0);
      }
      return;
    case 6:
      return PcmLineForm(state, [](int32_t n) { PcmStop(n, 0); });
    case 7:
    case 107:
      Args(state, "$");
      gStore = PlayState(PcmIsPlaying(Arg(0)), PcmIsFadingOut(Arg(0)));
      return;
    case 8:
      return PcmLineForm(state, PcmReplay);
    case 9:
      return PcmLineForm(state, PcmPause);
    case 10:
      return PcmLineForm(state, PcmResume);
    case 11:
      Args(state, "$");
      gStore = PcmGetVolume(Arg(0));
      return;
    case 12:
      if (gCmdOverload == 0 || gCmdOverload == 1) {
        Args(state, gCmdOverload == 0 ? "$$" : "$$$");
        if (Arg(0) >= 0 && Arg(0) < kPcmLineCount)
          PcmSetVolume(Arg(0), Arg(1), gCmdOverload == 1 ? Arg(2) : 0);
      }
      return;
    case 13:
    case 14:
      if (gCmdOverload == 0 || gCmdOverload == 1) {
        Args(state, gCmdOverload == 0 ? "$" : "$$");
        if (Arg(0) >= 0 && Arg(0) < kPcmLineCount)
          PcmSetVolume(Arg(0), gCmdOpcode == 13 ? 255 : 0, gCmdOverload == 1 ? Arg(1) : 0);
      }
      return;
    case 15:
      return PcmLineForm(state, [](int32_t n) { PcmSetLoop(n, -1); });
    case 16:
      return PcmLineForm(state, [](int32_t n) { PcmSetLoop(n, 0); });
    case 20:
      return PcmStop(-3, 0);
    case 21:
      return PcmStop(-2, 0);
    case 22:
      return PcmStop(-1, 0);
    case 32:
    case 33:
    case 34:
      // The forms of 12 to 14 without a line, for all 16 lines.
      VolumeOps(state, gCmdOpcode - 20, PcmNoVolume, PcmSetAll);
      return;
    case 105:
      Args(state, "$$");
      if (Arg(0) >= 0 && Arg(0) < kPcmLineCount) PcmStop(Arg(0), Arg(1));
      return;
    case 106:
      // Unlike the music form, both overloads read a line. Overload 0 waits for a fade already
      // running on that line or stops it at once; overload 1 gives the fade time and waits only
      // when it is above 0.
      if (gCmdOverload == 0) {
        Args(state, "$");
        int32_t n = Arg(0);
        if (n < 0 || n >= kPcmLineCount) return;
        if (PcmIsFadingOut(n))
          ProcSet1(ProcPcmFadeWait, n);
        else
          PcmStop(n, 0);
      } else if (gCmdOverload == 1) {
        Args(state, "$$");
        int32_t n = Arg(0), fade = Arg(1);
        if (n < 0 || n >= kPcmLineCount) return;
        PcmStop(n, fade);
        if (fade > 0) ProcSet1(ProcPcmFadeWait, n);
      }
      return;
    default:
      gCmdUnhandled = 1;
  }
}

void SeExecCommand(ScriptContext*, ScriptState* state) {
  if (VolumeOps(state, gCmdOpcode, SeGetVolume, SeSetVolume)) return;
  if (gCmdOpcode != 0) {
    gCmdUnhandled = 1;
    return;
  }
  Args(state, "$");
  SePlay(Arg(0));
}

void KoeExecCommand(ScriptContext*, ScriptState* state) {
  if (VolumeOps(state, gCmdOpcode, KoeGetVolume, KoeSetVolume)) return;
  switch (gCmdOpcode) {
    case 0:
      return KoePlayForm(state);
    case 1:
      KoePlayForm(state);
      ProcSet(ProcKoeWait, nullptr);
      gMsgVoiceOnly = 0;
      return;
    case 3:
      ProcSet(ProcKoeWait, nullptr);
      gMsgVoiceOnly = 0;
      return;
    case 4:
      gStore = KoeIsPlaying();
      return;
    case 5:
      return KoeStop();
    default:
      gCmdUnhandled = 1;
  }
}

void MovExecCommand(ScriptContext*, ScriptState* state) {
  // Opcodes 0, 1 and 20 ask for a movie without a loop and differ in the wait mode, 0, 1 and 2;
  // opcode 2 loops and does not wait.
  switch (gCmdOpcode) {
    case 0:
      return MovPlayForm(state, 0, 0);
    case 1:
      return MovPlayForm(state, 0, 1);
    case 2:
      return MovPlayForm(state, 1, 0);
    case 20:
      return MovPlayForm(state, 0, 2);
    case 3:
      return ProcSet1(ProcMovieWait, 0);
    case 4:
      gStore = MovIsOpen();
      return;
    case 5:
      MovStop(0);
      return ProcSet(ProcRedraw, nullptr);
    case 21:
      ScriptFlushKeys(-2);
      return ProcSet1(ProcMovieWait, 1);
    default:
      gCmdUnhandled = 1;
  }
}
