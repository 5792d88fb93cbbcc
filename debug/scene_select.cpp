/*
 * Lets the user pick a scene and one of its entry points from two lists. The opening function
 * gathers the scene numbers into gSs and runs the dialog; its procedure fills the lists from gSs
 * and puts the choice back there before it ends. The remembered choice in the settings is read
 * before the dialog and written only after a result of 1, so a cancel leaves it alone. As the
 * whole state is one global, a second dialog can't run inside the first.
 */
#include "debug/scene_select.h"

#include "core/config/settings.h"
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "debug/tooldlg.h"
#include "resources/tool_dialog.h"
#include "script/seen.h"

namespace {

constexpr int32_t kScenes = 1224;
constexpr int32_t kEntries = 1225;
constexpr int32_t kCancel = 4;
constexpr int32_t kHeaderRead = 24 + 4 * kSeenEntryCount;  // through the last entry offset

// The dialog's state while it runs.
struct SceneSelect {
  MemBlock scenes;  // "SEEN_STATUS": int32 scene numbers, ascending
  int32_t sceneCount;
  int32_t entries[kDbgSsEntryMax];
  int32_t entryCount;
  int32_t rememberedRow;  // the remembered scene's row in the scene list
  int32_t preselect;      // the entry to select, -1 none
  int32_t chosenScene, chosenEntry;
  DbgToolFrame frame;
};
SceneSelect gSs;

// Gives -1 for a row outside the list, a negative one included, so callers may pass a list
// selection unchecked.
int32_t SceneAt(int32_t row) {
  if (row < 0 || row >= gSs.sceneCount) return -1;
  return static_cast<const int32_t*>(gSs.scenes.data)[row];
}

// Rebuilds the entry list and keeps gSs.entries in step with its rows, which End needs to turn a
// row back into an entry number.
void ShowEntries(PlatDialog d, int32_t scene) {
  PlatListReset(d, kEntries);
  gSs.entryCount = DbgSsReadEntries(scene, gSs.entries);
  int32_t row = -1;
  for (int32_t i = 0; i < gSs.entryCount; ++i) {
    char text[16];
    FmtString(text, sizeof text, "^#Z%02d", gSs.entries[i]);
    PlatListAdd(d, kEntries, text);
    if (gSs.entries[i] == gSs.preselect) row = i;
  }
  // With entries 0, 3, 7 and a preselect of 7 the row is 2. When the wanted entry is absent the
  // preselect is dropped, so scenes shown later start on their first row.
  if (row < 0) gSs.preselect = -1;
  PlatListSetSel(d, kEntries, row < 0 ? 0 : row);
}

void Init(PlatDialog d) {
  static const DbgAnchorSpec kAnchors[] = {{kDbgOk, kDlgAnchorBottomRight},
                                           {kScenes, kDlgAnchorLeftTall},
                                           {kEntries, kDlgAnchorStretch}};
  DbgToolInit(&gSs.frame, d, kAnchors, 3, true);
  for (int32_t i = 0; i < gSs.sceneCount; ++i) {
    char text[16];
    FmtString(text, sizeof text, "Seen%04d", SceneAt(i));
    PlatListAdd(d, kScenes, text);
  }
  ShowEntries(d, SceneAt(gSs.rememberedRow));
  PlatListSetSel(d, kScenes, gSs.rememberedRow);
  WinCenterWindow(d, 0, 0);
}

// Confirming with no scene selected ends with 0, just as Cancel does. A scene whose entry list is
// empty can still be confirmed and gives entry 0.
void End(PlatDialog d, int32_t ok) {
  int32_t row = PlatListGetSel(d, kScenes);
  int32_t result = 0;
  if (row >= 0) {
    gSs.chosenScene = SceneAt(row);
    int32_t entry = PlatListGetSel(d, kEntries);
    gSs.chosenEntry = entry >= 0 && entry < gSs.entryCount ? gSs.entries[entry] : 0;
    result = ok;
  }
  PlatDialogEnd(d, result);
}

}  // namespace

int32_t DbgSsReadEntries(int32_t scene, int32_t entries[kDbgSsEntryMax]) {
  char path[kFilePathSize];
  int32_t where = SeenGetPath(scene, path);
  MemBlock image{};
  int32_t size = -1;
  if (where == 1) {
    size = FileRead(path, &image.handle, &image.data, "SEEN_DATA", -1, -1);
  } else if (where == 2) {
    const SeenPackEntry* e = SeenGetPackEntry(scene);
    if (e && e->offset >= 0 && e->size > 0) {
      size =
          FileReadPart(path, &image.handle, &image.data, "SEEN_DATA", e->offset, e->size, -1, -1);
      // Caps the size at the pack entry's own length, so bytes beyond this scene can't satisfy the
      // header test below.
      if (size > e->size) size = e->size;
    }
  }
  int32_t count = 0;
  const uint8_t* p = static_cast<const uint8_t*>(image.data);
  if (p && size >= kHeaderRead && ReadI32(p + 4) == kSeenVersion) {
    entries[count++] = 0;
    // For code offsets 500, 500, 820, 500 in entries 0 to 3 only 0 and 2 are listed. The
    // comparison is with entry 0 alone, so two entries sharing some other offset both appear.
    for (int32_t z = 1; z < kSeenEntryCount; ++z)
      if (ReadI32(p + 24 + 4 * z) != ReadI32(p + 24)) entries[count++] = z;
  }
  MemFree(&image.handle, &image.data);
  return count;
}

int32_t DbgSsProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  if (DbgToolResize(gSs.frame, msg)) return 1;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      Init(d);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kScenes && msg.code == kPlatSelChange) {
        int32_t row = PlatListGetSel(d, kScenes);
        // The remembered entry belongs to the remembered scene, so moving to another row forgets
        // it.
        if (row != gSs.rememberedRow) gSs.preselect = -1;
        ShowEntries(d, SceneAt(row));
      } else if (msg.id == kDbgOk || msg.id == kCancel) {
        End(d, msg.id == kDbgOk);
      }
      return 1;
    case PlatDlgMsgKind::Close:
      return 1;  // the close box does nothing
    default:
      return 0;
  }
}

int32_t DbgSceneSelectDialog() {
  int32_t count = 0;
  for (int32_t s = 1; s < kSeenCount; ++s) {
    int32_t where = SeenGetPath(s, nullptr);
    if (where == 1 || where == 2) ++count;
  }
  if (count == 0) return 0;
  // The reset has to come before the allocation, because it also clears the block's handle and
  // pointer.
  gSs = SceneSelect{};
  if (!MemAlloc(&gSs.scenes.handle, &gSs.scenes.data, count * 4, "SEEN_STATUS")) return 0;
  int32_t* scenes = static_cast<int32_t*>(gSs.scenes.data);
  gSs.rememberedRow = -1;
  // The second pass stops at the count of the first, so it can't write past the block even if more
  // scenes are found now.
  for (int32_t s = 1; s < kSeenCount && gSs.sceneCount < count; ++s) {
    int32_t where = SeenGetPath(s, nullptr);
    if (where != 1 && where != 2) continue;
    if (s == gDbgSelectScene) gSs.rememberedRow = gSs.sceneCount;
    scenes[gSs.sceneCount++] = s;
  }
  gSs.preselect = gDbgSelectEntry;
  // The remembered scene is gone, so its entry number would mean nothing for the first scene,
  // which is selected instead.
  if (gSs.rememberedRow < 0) {
    gSs.rememberedRow = 0;
    gSs.preselect = -1;
  }
  int32_t result = DbgToolRun(kResDlgDbgSceneSelect, DbgSsProc);
  MemFree(&gSs.scenes.handle, &gSs.scenes.data);
  if (result != 1) return 0;
  gDbgSelectScene = gSs.chosenScene;
  gDbgSelectEntry = gSs.chosenEntry;
  return 1;
}
