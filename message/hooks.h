// What the message windows ask of the rooms above them. The program's life fills these in where a
// program starts (life/hooks.cpp); an empty one is skipped, and one that answers gives the answer
// written beside it.
#pragma once
#include <cstdint>

// The interpreter's save slots and scenes: the system-command menu and the script's slot picker
// list the slots, save and load them and return to the menu scene (the interpreter owns the slot
// files, the snapshot they store and the scenes; the menu is the player's way to reach them).
struct MsgScriptHooks {
  int32_t (*scanSlots)();  // every slot's header read into gSaveSlots; the newest slot (empty: -1)
  // 1 when the slot was written (empty: 0, nothing written).
  int32_t (*writeSlot)(int32_t slot, int32_t playSe, int32_t confirm);
  // 1 the slot is valid (and loaded unless testOnly), 0 missing or refused, 2 declined (empty: 0).
  int32_t (*loadSlot)(int32_t slot, int32_t testOnly, int32_t confirm);
  void (*reportRefused)(int32_t slot);   // a load refused for a damaged slot is said so
  int32_t (*sceneFound)(int32_t scene);  // 1 when the scene can be loaded (empty: 0)
};
inline MsgScriptHooks gMsgScriptHooks;

inline int32_t MsgScanSlots() {
  return gMsgScriptHooks.scanSlots ? gMsgScriptHooks.scanSlots() : -1;
}
inline int32_t MsgWriteSlot(int32_t slot, int32_t playSe, int32_t confirm) {
  return gMsgScriptHooks.writeSlot ? gMsgScriptHooks.writeSlot(slot, playSe, confirm) : 0;
}
inline int32_t MsgLoadSlot(int32_t slot, int32_t testOnly, int32_t confirm) {
  return gMsgScriptHooks.loadSlot ? gMsgScriptHooks.loadSlot(slot, testOnly, confirm) : 0;
}
inline void MsgReportRefused(int32_t slot) {
  if (gMsgScriptHooks.reportRefused) gMsgScriptHooks.reportRefused(slot);
}
inline int32_t MsgSceneFound(int32_t scene) {
  return gMsgScriptHooks.sceneFound ? gMsgScriptHooks.sceneFound(scene) : 0;
}
