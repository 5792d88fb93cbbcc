// The scene-select dialog: every scene that can be found (a single file or a scene pack entry)
// and the distinct entry points of the one selected. The choice is kept in the settings file
// (gDbgSelectScene, gDbgSelectEntry) so the next opening starts on it and the restart from the
// selection can use it again.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kDbgSsEntryMax = 100;

// 1 when a scene and entry were chosen (then stored in gDbgSelectScene and gDbgSelectEntry), 0
// for Cancel or when no scene exists.
int32_t DbgSceneSelectDialog();
int32_t DbgSsProc(const PlatDlgMsg& msg);
// The entry points a scene lists: 0, then each of #Z01..#Z99 whose code offset differs from
// entry 0's. A scene that cannot be read, is too short for its header (424 bytes) or is of another
// compile version lists none. Returns the count written into entries.
int32_t DbgSsReadEntries(int32_t scene, int32_t entries[kDbgSsEntryMax]);
