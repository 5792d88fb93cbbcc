/*
 * Carries out the script's save and load commands, chosen by opcode. Slot queries rescan the save
 * files and answer through gStore, some also filling variables the script passed. Saving writes
 * the last snapshot, for some opcodes after taking a new save point. Loading tests the slot first,
 * then hands over to processes that fade out and load, so the running game is not replaced inside
 * the command. Opcodes without a case set gCmdUnhandled.
 */
#include "script/savecmd.h"

#include "core/config/system.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "message/message.h"
#include "script/save_texts.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "sound/sound.h"
#include "state/command.h"
#include "state/proc.h"
#include "state/snapshot.h"
#include "state/texts.h"
#include "state/var.h"

namespace {

constexpr int32_t kSeLoad = 5;

// Reads the command's arguments and steps the code over them.
void ReadArgs(ScriptState* state, const char* signature) {
  const uint8_t* next = state->codePtr;
  ExprReadArgs(state->codePtr, &next, signature, gCmdArgs);
  state->codePtr = next;
}

bool SaveSlotInRange(int32_t slot) { return slot >= 0 && slot < gSaveCount; }

// The fields of a slot's time, in the order of the queries.
int32_t TimeField(const SysDateTime& t, int32_t field) {
  // Indexed by opcode minus 1400, so 1405 gives field 5, the minute.
  const uint16_t fields[8] = {t.year, t.month,  t.day,    t.dayOfWeek,
                              t.hour, t.minute, t.second, t.ms};
  return fields[field];
}

// 1 when the slot (0..99, whatever the save count) is valid after a fresh scan.
const SaveSlotInfo* ScanSlot(int32_t slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return nullptr;
  SaveScanSlots();
  // A damaged slot counts as valid here too, since the scan still takes its title and time from
  // the header.
  return gSaveSlots[slot].valid ? &gSaveSlots[slot] : nullptr;
}

void Query(ScriptState* state, int32_t op) {
  static const char* const kSignatures[] = {"$",     "$",     "$",         "$",         "$",
                                            "$",     "$",     "$",         "$&",        "$",
                                            "$%%%%", "$%%%%", "$%%%%%%%%", "$%%%%%%%%&"};
  const int32_t q = op - 1400;
  ReadArgs(state, kSignatures[q]);
  // Stays 0 for a slot out of range or without a save, and the script's variables are then left
  // untouched.
  gStore = 0;
  const SaveSlotInfo* info = ScanSlot(gCmdArgs[0].value);
  if (info) {
    if (q <= 7) {
      gStore = TimeField(info->time, q);
    } else if (q == 8 || q == 9) {
      gStore = 1;
      if (q == 8) VarSetStr(gCmdArgs[1].index, info->title);
    } else {
      // 1410 fills year to day of week (fields 0 to 3), 1411 hour to millisecond (4 to 7), 1412
      // and 1413 all eight.
      const int32_t first = q == 11 ? 4 : 0;
      const int32_t count = q == 10 || q == 11 ? 4 : 8;
      for (int32_t i = 0; i < count; ++i)
        VarSet(gCmdArgs[1 + i].kind, gCmdArgs[1 + i].index, TimeField(info->time, first + i));
      if (q == 13) VarSetStr(gCmdArgs[9].index, info->title);
      gStore = 1;
    }
  }
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

// Expects a slot already tested. Sounds are stopped before the load sound starts, or it would be
// cut off too.
void StartLoad(int32_t slot, bool sound) {
  EditDestroyAll();
  SndStopAll();
  if (sound) SePlay(kSeLoad);
  ProcPush1(ProcLoadSlot, slot);
  DispResetShake();
  ProcSet(ProcFadeOut, nullptr);
}

// Tests the slot and starts its load; the failure line names the command.
void LoadChecked(int32_t slot, int32_t confirm, bool sound, const char* failure) {
  // Test only: the slot is read and checked but replaces nothing. A result of 2 means the player
  // declined, which gets no message.
  const int32_t r = SaveLoadSlot(slot, 1, confirm);
  if (r == 1) {
    StartLoad(slot, sound);
  } else if (r == 0) {
    DbgMessage(failure, kTxtLoadFailed, 1);
    SaveReportRefused(slot);
  }
}

}  // namespace

void ScriptCmdSystemSave(ScriptContext* context, ScriptState* state) {
  const int32_t op = gCmdOpcode;
  // The hundreds digit picks the variant: 3105 gives 105 / 100 = 1, so no confirmation, and its
  // base 3005 selects the shared case.
  const int32_t confirm = op % 1000 / 100 == 0 ? 1 : 0;
  const int32_t base = op >= 3100 && op < 3200 ? op - 100 : op;
  if (op >= 1400 && op <= 1413) return Query(state, op);
  if (op == 1420) {
    gStore = gSaveCount;
    return;
  }
  // 3002 and 3003 never ask for confirmation, so they have no 31xx form.
  if (op == 3102 || op == 3103) {
    gCmdUnhandled = 1;
    return;
  }
  switch (base) {
    case 3000: {
      const int32_t slot = SysComPickSlot(0);
      gStore = SaveSlotInRange(slot) && SaveWriteSlot(slot, 1, confirm) ? slot : -1;
      return;
    }
    case 3001: {
      const int32_t slot = SysComPickSlot(1);
      if (!SaveSlotInRange(slot)) {
        gStore = -1;
        return;
      }
      const int32_t r = SaveLoadSlot(slot, 1, confirm);
      if (r == 1) {
        StartLoad(slot, true);
        gStore = slot;
      } else if (r == 0) {
        DbgMessage(kTxtErrSelLoad, kTxtLoadFailed, 1);
        SaveReportRefused(slot);
        gStore = -1;
      }
      return;
    }
    case 3002: {
      const int32_t slot = SysComPickSlot(0);
      gStore = SaveSlotInRange(slot) ? slot : -1;
      return;
    }
    case 3003: {
      const int32_t slot = SysComPickSlot(1);
      gStore = SaveSlotInRange(slot) && SaveLoadSlot(slot, 1, 0) == 1 ? slot : -1;
      return;
    }
    case 3004:
    case 3005:
    case 3006:
    case 3007: {
      ReadArgs(state, "$");
      const int32_t slot = gCmdArgs[0].value;
      // The argument is read first, so the point resumes behind this command; otherwise a load
      // would run the save again. 3006 and 3007 write the snapshot already held.
      if (base <= 3005) SaveSetPoint(context, state, -1, kSavePointDataSave);
      if (SaveSlotInRange(slot)) SaveWriteSlot(slot, base == 3004 || base == 3006, confirm);
      return;
    }
    case 3008:
    case 3009: {
      ReadArgs(state, "$");
      const int32_t slot = gCmdArgs[0].value;
      if (SaveSlotInRange(slot))
        LoadChecked(slot, confirm, base == 3008,
                    base == 3008 ? kTxtErrDataLoadSe : kTxtErrDataLoad);
      return;
    }
    case 3500:
      if (op == 3500) return SaveSetPoint(context, state, -1, kSavePointCommand);
      break;
    case 3501:
      if (op == 3501) {
        gAutoSavePoints = 1;
        return;
      }
      break;
    case 3502:
      if (op == 3502) {
        gAutoSavePoints = 0;
        return;
      }
      break;
    case 3503:
      if (op == 3503) {
        // SaveWriteSlot writes nothing until the next save point makes the snapshot valid again.
        gSnapshotValid = 0;
        return;
      }
      break;
    default:
      break;
  }
  gCmdUnhandled = 1;
}
