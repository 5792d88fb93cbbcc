/*
 * Lets the user look at and change the script's read flags, scene by scene. DbgReadFlagDialog
 * gathers the scenes that have flags, backs the flags up, runs the dialog and frees everything
 * after it. Selecting one scene lists its flags with check boxes; ticking a box goes through
 * SyncFlag to the read-flag state, while the buttons change many flags at once and then call
 * RefreshAll. The state shared by these steps is gRf, whose shownScene also serves as the guard
 * against notifications raised while the list is being filled.
 */
#include "debug/readflags.h"

#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "debug/editor.h"
#include "debug/tooldlg.h"
#include "resources/tool_dialog.h"
#include "script/readfile.h"
#include "state/readflag.h"

namespace {

constexpr int32_t kScenes = 1224;
constexpr int32_t kFlags = 1225;
constexpr int32_t kOpenFile = 1168;
constexpr int32_t kSetAll = 1249;
constexpr int32_t kClearAll = 1250;
constexpr int32_t kUndo = 1251;
constexpr int32_t kLineIn = 1001000;     // #IN
constexpr int32_t kLineOut = 1001001;    // #OUT
// Values below this are plain line numbers; this value and those above it mark labels, which
// ShowFlags tells apart by range.
constexpr int32_t kLineEntry = 1000000;  // + z for #Zzz

struct ReadFlagView {
  MemBlock scenes;  // "ARFSD_SEENBUF": int32 scene numbers with markers, ascending
  int32_t sceneCount;
  int32_t shownScene;  // -1 none
  int32_t shownRow;
  int32_t shownLines;  // entries of the shown scene's line table
  DbgToolFrame frame;
};
ReadFlagView gRf;

// Gives -1 for a row outside the list, which ValidScene turns down.
int32_t SceneAt(int32_t row) {
  if (row < 0 || row >= gRf.sceneCount) return -1;
  return static_cast<const int32_t*>(gRf.scenes.data)[row];
}

bool ValidScene(int32_t scene) { return scene >= 1 && scene < kSeenCount; }

// A filled star means all flags are set, as with 40 of 40; an outlined star means some are
// missing, so 39 of 40 and 0 of 40 look alike. The counts come from the entry as they stand, so
// setCount must be up to date before the call.
void SetSceneRow(PlatDialog d, int32_t item, int32_t scene) {
  const ReadFlagEntry& e = gReadFlags[scene];
  char text[64];
  FmtString(text, sizeof text,
            e.bitCount == 0            ? "\x81\x40 %03d" /* 　 %03d */
            : e.setCount == e.bitCount ? "\x81\x9a %03d" /* ★ %03d */
                                       : "\x81\x99 %03d" /* ☆ %03d */,
            scene);
  DlgListSetText(0, text, item, item, d, kScenes);
  FmtString(text, sizeof text, "%5d / %d", e.setCount, e.bitCount);
  DlgListSetText(1, text, item, item, d, kScenes);
}

void RefreshRows(PlatDialog d) {
  for (int32_t i = 0; i < gRf.sceneCount; ++i) SetSceneRow(d, i, SceneAt(i));
}

void ShowTotal(PlatDialog d) {
  int32_t set = 0, bits = 0;
  for (int32_t i = 0; i < gRf.sceneCount; ++i) {
    set += gReadFlags[SceneAt(i)].setCount;
    bits += gReadFlags[SceneAt(i)].bitCount;
  }
  char text[64];
  FmtString(text, sizeof text, "Total  ( %d  /  %d )", set, bits);
  PlatCtlSetText(d, kDbgStatusBar, text);
}

// The line-table value of a marker, or -1 when the table does not reach it.
int32_t LineOf(int32_t scene, int32_t marker) {
  const ReadFlagEntry& e = gReadFlags[scene];
  if (!e.lineTable.data || marker < 0 || marker >= gRf.shownLines) return -1;
  return static_cast<const int32_t*>(e.lineTable.data)[marker];
}

// Fills the flag list for one scene. shownScene stays -1 until the end, because inserting and
// checking rows can raise item-changed notifications, and SyncFlag would take a box not yet
// checked for a flag to be cleared.
void ShowFlags(PlatDialog d, int32_t item, int32_t scene) {
  gRf.shownScene = -1;
  DlgListClear(d, kFlags);
  if (!ValidScene(scene)) return;
  const ReadFlagEntry& e = gReadFlags[scene];
  // The bit count comes from the read-flag state and the table from the scene file; the rows
  // use only the part of the table that is there.
  gRf.shownLines = e.lineTable.data ? ReadGetSceneTable(nullptr, nullptr, scene) : 0;
  for (int32_t i = 0; i < e.bitCount; ++i) {
    char text[64];
    int32_t v = LineOf(scene, i);
    // A value of 345 at flag 12 reads "00012 (345)", 1000005 reads "(^#Z05)", and a flag the table
    // does not reach gives -1 and reads "(?)".
    if (v >= 0 && v < kLineEntry)
      FmtString(text, sizeof text, "%05d (%d)", i, v);
    else if (v >= kLineEntry && v - kLineEntry < 100)
      FmtString(text, sizeof text, "%05d (^#Z%02d)", i, v - kLineEntry);
    else if (v == kLineIn)
      FmtString(text, sizeof text, "%05d (^#IN)", i);
    else if (v == kLineOut)
      FmtString(text, sizeof text, "%05d (^#OUT)", i);
    else
      FmtString(text, sizeof text, "%05d (?)", i);
    int32_t row = DlgListInsertItem(0, text, i, i, d, kFlags);
    if (ReadTestFlag(scene, i) == 1) DlgListSetChecked(row, d, kFlags, 1);
  }
  gRf.shownScene = scene;
  gRf.shownRow = item;
}

// Carries a check box over to the flag. Notifications also come for changes other than the box, so
// nothing is done when box and flag already agree, or when ReadTestFlag gives 2, which is neither
// set nor clear.
void SyncFlag(PlatDialog d, int32_t item) {
  int32_t scene = gRf.shownScene;
  if (!ValidScene(scene)) return;
  int32_t checked = DlgListIsChecked(item, d, kFlags);
  int32_t set = ReadTestFlag(scene, item);
  if (set == 2 || checked == set) return;
  ReadFlagEntry& e = gReadFlags[scene];
  if (checked) {
    ReadSetFlag(scene, item);
    // The count is adjusted by hand to spare a full recount; this is right only because the flag
    // is known to have changed.
    ++e.setCount;
  } else {
    ReadClearFlag(scene, item);
    --e.setCount;
  }
  SetSceneRow(d, gRf.shownRow, scene);
  ShowTotal(d);
}

// After the buttons that change many flags: counts, rows, the shown list and the total again.
void RefreshAll(PlatDialog d) {
  ReadCountFlags();
  RefreshRows(d);
  // Scene and row are passed by value, so they survive ShowFlags setting shownScene to -1.
  if (gRf.shownScene >= 0) ShowFlags(d, gRf.shownRow, gRf.shownScene);
  ShowTotal(d);
}

void SetScenes(PlatDialog d, int32_t set) {
  // Works on every selected scene, not just the one whose flags are shown. Counts and rows are
  // stale until RefreshAll runs.
  for (int32_t i = DlgListFirstSelected(d, kScenes); i >= 0;
       i = PlatListViewNextWith(d, kScenes, i, kPlatLvSelected))
    set ? ReadSetScene(SceneAt(i)) : ReadClearScene(SceneAt(i));
}

void OpenSource(PlatDialog d) {
  if (!ValidScene(gRf.shownScene)) return;
  int32_t marker = DlgListFirstSelected(d, kFlags);
  int32_t line = marker >= 0 ? LineOf(gRf.shownScene, marker) : 1;
  if (line < 0) line = 1;
  char path[kFilePathSize];
  FmtString(path, sizeof path, "%s\\Seen%04d.org", gDbgOrgFolder, gRf.shownScene);
  EditerProc(gDbgEditorPath, path, line);
}

void Init(PlatDialog d) {
  gRf.shownScene = -1;
  static const DbgAnchorSpec kAnchors[] = {
      {kOpenFile, kDlgAnchorBottomWide}, {kDbgOk, kDlgAnchorBottomRight},
      {kUndo, kDlgAnchorBottomWide},     {kSetAll, kDlgAnchorBottomLeft},
      {kClearAll, kDlgAnchorBottomLeft}, {kScenes, kDlgAnchorLeftTall},
      {kFlags, kDlgAnchorStretch}};
  // The 7 is the number of entries in kAnchors and has to change with it.
  DbgToolInit(&gRf.frame, d, kAnchors, 7, true);
  DlgListSetStyle(d, kScenes, 0);
  DlgListAddColumn(0, "SeenNo", 60, d, kScenes);
  DlgListAddColumn(1, "FlagCnt", 90, d, kScenes);
  DlgListSetStyle(d, kFlags, 1);
  DlgListAddColumn(0, "FlagNo (Line)", 110, d, kFlags);
  // The rows and the total read setCount, so the flags are counted before either is shown.
  ReadCountFlags();
  for (int32_t i = 0; i < gRf.sceneCount; ++i) {
    char text[16];
    FmtString(text, sizeof text, "\x81\x40 %03d" /* 　 %03d */, SceneAt(i));
    // The rows are created first, with the plain text, because RefreshRows only sets texts in rows
    // that exist.
    DlgListInsertItem(0, text, i, i, d, kScenes);
  }
  RefreshRows(d);
  WinCenterWindow(d, 0, 0);
  ShowTotal(d);
}

}  // namespace

int32_t DbgRfProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  // Resizing is offered every message first; what it handles does not reach the switch.
  if (DbgToolResize(gRf.frame, msg)) return 1;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      Init(d);
      return 1;
    case PlatDlgMsgKind::Notify:
      if (msg.code != kPlatLvnItemChanged) return 1;
      // The flag list follows only a single selection. While several scenes are selected for the
      // buttons, it keeps the scene shown before.
      if (msg.id == kScenes && (static_cast<uint32_t>(msg.y) & kPlatLvSelected) &&
          DlgListCountSelected(d, kScenes) == 1)
        ShowFlags(d, msg.value, SceneAt(msg.value));
      if (msg.id == kFlags) SyncFlag(d, msg.value);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kSetAll || msg.id == kClearAll) SetScenes(d, msg.id == kSetAll);
      if (msg.id == kUndo) ReadRestoreFlags();
      // All three buttons change flags behind the lists, so the refresh comes after the change.
      if (msg.id == kSetAll || msg.id == kClearAll || msg.id == kUndo) RefreshAll(d);
      if (msg.id == kOpenFile) OpenSource(d);
      if (msg.id == kDbgOk) PlatDialogEnd(d, 1);
      return 1;
    // Handled without ending the dialog, which leaves OK as the way out.
    case PlatDlgMsgKind::Close:
      return 1;
    default:
      return 0;
  }
}

void DbgRfFillScenes() {
  // Overwrites the old block's handle without freeing it, so DbgRfClose must have run since the
  // last call.
  gRf = ReadFlagView{};
  int32_t count = 0;
  for (int32_t s = 1; s < kSeenCount; ++s)
    if (gReadFlags[s].bitCount != 0) ++count;
  // The first pass counted the scenes, so the block holds exactly count numbers of 4 bytes. If
  // there are none or the allocation fails, sceneCount stays 0 and the dialog shows empty lists.
  if (count > 0 && MemAlloc(&gRf.scenes.handle, &gRf.scenes.data, count * 4, "ARFSD_SEENBUF"))
    for (int32_t s = 1; s < kSeenCount && gRf.sceneCount < count; ++s)
      if (gReadFlags[s].bitCount != 0) static_cast<int32_t*>(gRf.scenes.data)[gRf.sceneCount++] = s;
  ReadLoadOffsets();
  // Taken before the dialog opens, so the undo button goes back to the flags as they were then,
  // however many changes were made since.
  ReadBackupFlags();
}

void DbgRfClose() {
  ReadFreeBackup();
  ReadFreeOffsets();
  MemFree(&gRf.scenes.handle, &gRf.scenes.data);
  gRf.sceneCount = 0;
}

void DbgReadFlagDialog() {
  // The backup and the scene list must outlive the modal run, so they are released only after it
  // returns.
  DbgRfFillScenes();
  DbgToolRun(kResDlgDbgReadFlags, DbgRfProc);
  DbgRfClose();
}
