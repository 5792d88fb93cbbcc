/*
 * Carries out the debug commands, whether they come from the menu or from a hot key.
 * DbgMenuCommand takes a menu id, tries it first as the item of a debug window and then as a fixed
 * command; the DbgKey functions each test the release of their own key and end in the same helpers
 * or dialogs. The switches are globals, so a change is followed by WinRunMenuChecks to bring the
 * menu in line, and DbgUpdateMenu sets marks and texts from those globals. Restarts leave through
 * the gDbgRestart hook, and the status text is put together from the script context, or from the
 * backlog page while one is browsed.
 */
#include "debug/menu.h"

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/env.h"
#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/banks.h"
#include "debug/editor.h"
#include "debug/flagini.h"
#include "debug/hooks.h"
#include "debug/readflags.h"
#include "debug/scene_select.h"
#include "debug/serialpdt.h"
#include "debug/status.h"
#include "debug/vareditor.h"
#include "debug/window.h"
#include "graphics/bank.h"
#include "message/backlog.h"
#include "message/text.h"
#include "platform/plat_box.h"
#include "script/seen.h"
#include "state/proc.h"
#include "state/saveblock.h"

// Raised by DbgKeyStepAdvance and cleared by DbgResetStep.
int32_t gDbgStepKey;

namespace {

// Texts in Shift-JIS; the comment beside each gives it in UTF-8.
constexpr char kTxtFromStart[] = "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7";  // 最初から
// The restart texts are format strings: the number of arguments given where they are used must
// match the fields here.
constexpr char kTxtFromStartScene[] =
    "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x81iSeen%04d\x81j";  // 最初から（Seen%04d）
constexpr char kTxtFromSelection[] =
    "\x91I\x91\xf0\x82\xa9\x82\xe7\x81iSeen%04d ^#Z%02d\x81j";  // 選択から（Seen%04d ^#Z%02d）
// ※フラグ情報やコール情報が不確定なので、正常に動作しません。
constexpr char kTxtSelectionWarning[] =
    "\x81\xa6\x83t\x83\x89\x83O\x8f\xee\x95\xf1\x82\xe2\x83R\x81[\x83\x8b\x8f\xee\x95\xf1\x82\xaa"
    "\x95s\x8am\x92\xe8\x82\xc8\x82\xcc\x82\xc5\x81\x41\x90\xb3\x8f\xed\x82\xc9\x93\xae\x8d\xec"
    "\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// すべてのデバッグウィンドウを閉じて、表示座標を初期化します。\n\nよろしいですか？
constexpr char kTxtResetQuestion[] =
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x66\x83o\x83\x62\x83O\x83\x45\x83\x42\x83\x93\x83h\x83"
    "\x45\x82\xf0\x95\xc2\x82\xb6\x82\xc4\x81\x41\x95\x5c\x8e\xa6\x8d\xc0\x95W\x82\xf0\x8f\x89\x8a"
    "\xfa\x89\xbb\x82\xb5\x82\xdc\x82\xb7\x81\x42\n\n\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82"
    "\xb7\x82\xa9\x81H";
constexpr char kTxtResetCaption[] =
    "\x83\x66\x83o\x83\x62\x83O\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xcc\x8f\x89\x8a\xfa\x89"
    "\xbb";  // デバッグウィンドウの初期化
// 最初からはじめます。\nよろしいですか？
constexpr char kTxtRestartQuestion[] =
    "\x8d\xc5\x8f\x89\x82\xa9\x82\xe7\x82\xcd\x82\xb6\x82\xdf\x82\xdc\x82\xb7\x81\x42\n\x82\xe6"
    "\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H";
constexpr char kTxtConfirm[] = "\x8am\x94\x46";  // 確認
constexpr char kTxtOpenWindows[] =
    "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x8aJ\x82\xad ( F9 )";  // ウィンドウを開く ( F9 )
constexpr char kTxtCloseWindows[] =
    "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xe9 ( F9 )";  // ウィンドウを閉じる
                                                                                     // ( F9 )
constexpr char kTxtNoMessage[] =
    "\x81\xe1\x83\x81\x83\x62\x83Z\x81[\x83W\x82\xc8\x82\xb5\x81\xe2";  // ≪メッセージなし≫
// This text and the backlog one below are filled by a single FmtString call in DbgFormatStatus, so
// both must keep the same fields in the same order. Only the fixed notice that a backlog page is
// being read differs.
constexpr char kTxtStatus[] =
    "%s \x81\x46 %s\r\nSeen%04d(%05d) CALL:%d GRP:%d MEMMAX:%dMB(%dKB) MEMNOW:%dMB(%dKB)\r\n"
    "CompailTime[%d/%d(%d:%d)] DebugTime[%d/%d(%d:%d)]\r\n%s\r\n";  // "%s ： %s..."
constexpr char kTxtStatusBacklog[] =
    "%s \x81\x46 %s\r\nSeen%04d(%05d) CALL:%d GRP:%d MEMMAX:%dMB(%dKB) MEMNOW:%dMB(%dKB)\r\n"
    "CompailTime[%d/%d(%d:%d)] DebugTime[%d/%d(%d:%d)] \x81\x9c\x83\x81\x83\x62\x83Z\x81[\x83W"
    "\x93\xc7\x82\xdd\x95\xd4\x82\xb5\x92\x86\x82\xc5\x82\xb7\r\n%s\r\n";  // "...
                                                                           // ●メッセージ読み返し中です"

// The status text holds the caption, the save title and a whole message: room for all of them.
constexpr int32_t kStatusSize = kLastMessageSize + 1024;

// The windows' menu commands, by slot.
int32_t SlotOfCommand(int32_t id) {
  // Returns the first slot whose menu command matches, or -1, which tells DbgMenuCommand to go on
  // to the fixed commands.
  for (int32_t k = 0; k < kDbgSlotsUsed; ++k)
    if (gDbgWindowSlots[k].menuCommand == id) return k;
  return -1;
}

// Any nonzero value becomes 0, and 0 becomes 1. The full redraw is asked for because the switch
// may change what is on the screen, and the menu marks are refreshed from the new value.
void Toggle(int32_t* value) {
  *value = *value ? 0 : 1;
  gFullRedraw = 1;
  WinRunMenuChecks();
}

// The filter is 0 for all objects, 1 for the base level, 2 for the upper levels and 3 for none.
// DbgUpdateMenu compares against the same four numbers, so a new value has to be added in both
// places.
void SetObjectFilter(int32_t value) {
  gDbgObjectFilter = value;
  gFullRedraw = 1;
  WinRunMenuChecks();
}

void Restart(int32_t scene, int32_t entry, const char* text, const char* detail, int32_t alert) {
  if (gDbgRestart) gDbgRestart(scene, entry, text, detail, alert);
}

// Asks for a scene and entry only when one of them is still -1; a dialog result other than 1 gives
// up the restart. Otherwise the earlier choice is used again without asking.
void RestartSelected() {
  if (gDbgSelectScene == -1 || gDbgSelectEntry == -1) {
    if (DbgSceneSelectDialog() != 1) return;
  }
  char text[64];
  // Scene 12 with entry 3 gives "Seen0012 ^#Z03" inside the text. The buffer is local, so the text
  // is valid only until the restart call returns.
  FmtString(text, sizeof text, kTxtFromSelection, gDbgSelectScene, gDbgSelectEntry);
  Restart(gDbgSelectScene, gDbgSelectEntry, text, kTxtSelectionWarning, 0);
}

// The handlers act when a key is let go, not while it is down, so holding a key does not repeat
// its command.
bool Released(int32_t record) { return gKeyState.records[record].released != 0; }
// Virtual keys have their records from kKeyVkBase on, while kKeyDecide is a record number itself
// and goes to Released directly.
bool VkReleased(int32_t vk) { return Released(kKeyVkBase + vk); }

// The scene and line the O and P keys speak of: the backlog page shown while it is browsed,
// else the current position. False when there is no browsed page to take them from.
bool BrowsedPage(int32_t* scene, int32_t* line, char* text, int32_t size) {
  // Returns before it touches the outputs, so callers fill scene and line with the current
  // position first and may ignore the result.
  if (gSaveBlock.proc.code != ProcBackBrowse) return false;
  *scene = gBackPageScene;
  *line = gBackPageLine;
  StrCopyLimit(text, gBackPageText, size);
  return true;
}

}  // namespace

// The added 1 means the figure is never 0. For 1048576 bytes this gives 1048576 / 1024 + 1 = 1025
// kilobytes, and DbgMegabytes makes 1025 / 1024 + 1 = 2 of that.
int32_t DbgKilobytes(uint32_t bytes) { return static_cast<int32_t>(bytes / 1024 + 1); }
int32_t DbgMegabytes(uint32_t bytes) { return DbgKilobytes(bytes) / 1024 + 1; }

void DbgResetStep() {
  gDbgStepKey = 0;
  // The pending key is dropped in either case, but the caption is rewritten only if step mode was
  // really on.
  if (!gDbgStepMode) return;
  gDbgStepMode = 0;
  WinUpdateCaption();
}

void DbgMenuCommand(int32_t id) {
  if (!gDbgMenuPresent) return;
  // The windows' ids are held in the slot table and not in the switch below, so the table is
  // searched first. A slot whose id equals a fixed command would hide that command.
  const int32_t slot = SlotOfCommand(id);
  if (slot >= 0) {
    DbgToggleWindow(slot);
    WinRunMenuChecks();
    return;
  }
  switch (id) {
    case kDbgCmdRestart: {
      char text[64];
      FmtString(text, sizeof text, kTxtFromStartScene, gSeenStart);
      Restart(gSeenStart, 0, text, nullptr, 0);
      return;
    }
    case kDbgCmdRestartSelected:
      RestartSelected();
      return;
    case kDbgCmdSceneSelect:
      // RestartSelected reads the choice from gDbgSelectScene and gDbgSelectEntry, and does not
      // open the dialog again unless one of them is still -1.
      if (DbgSceneSelectDialog() == 1) RestartSelected();
      return;
    case kDbgCmdDebugFlag:
      Toggle(&gDbgDebugFlag);
      return;
    case kDbgCmdStepMode:
      Toggle(&gDbgStepMode);
      return;
    case kDbgCmdRedrawMask:
      Toggle(&gDbgRedrawMask);
      return;
    case kDbgCmdObjectsAll:
      SetObjectFilter(0);
      return;
    case kDbgCmdObjectsBase:
      SetObjectFilter(1);
      return;
    case kDbgCmdObjectsUpper:
      SetObjectFilter(2);
      return;
    case kDbgCmdObjectsNone:
      SetObjectFilter(3);
      return;
    case kDbgCmdShowAll:
      // DbgToggleWindow would close a window that is already open, so only the closed ones are
      // toggled.
      for (int32_t k = 0; k < kDbgSlotCount; ++k)
        if (!DbgIsWindowOpen(k)) DbgToggleWindow(k);
      WinRunMenuChecks();
      return;
    case kDbgCmdToggleWindows:
      DbgKeyToggleWindowsNow();
      return;
    case kDbgCmdResetWindows:
      // The windows are closed before the layouts are reset, so no open window is left at an old
      // position. Any answer but Yes changes nothing.
      if (PlatBoxShow(kTxtResetQuestion, kTxtResetCaption, PlatBoxButtons::YesNo,
                      PlatBoxIcon::Question) == kPlatBoxYes) {
        DbgCloseAllWindows();
        DbgResetLayouts();
        WinRunMenuChecks();
      }
      return;
    case kDbgCmdFlags:
      DbgFlagDialog();
      return;
    case kDbgCmdReadFlags:
      DbgReadFlagDialog();
      return;
    case kDbgCmdBanks:
      DbgBankDialog();
      return;
    case kDbgCmdMsgWindows:
      DbgMsgWindowDialog();
      return;
    case kDbgCmdSerialPdt:
      DbgSerialPdtDialog();
      return;
    case kDbgCmdRegistry:
      DbgRegistryDialog();
      return;
    case kDbgCmdBgm:
      DbgBgmDialog();
      return;
    case kDbgCmdSettings:
      DbgSettingsDialog();
      // The marks are refreshed after the dialog, as its settings may include values the menu
      // shows.
      WinRunMenuChecks();
      return;
    default:
      return;
  }
}

// Returns 0 without touching the menu when there is no debug menu, and 1 after an update.
int32_t DbgUpdateMenu() {
  if (!gDbgMenuPresent) return 0;
  const PlatMenu menu = PlatWindowGetMenu(gMainWnd);
  // The four items test one value against 0 to 3, so they work as a radio group with at most one
  // of them marked.
  WinCheckMenuIfEqual(menu, kDbgCmdObjectsAll, 0, gDbgObjectFilter);
  WinCheckMenuIfEqual(menu, kDbgCmdObjectsBase, 1, gDbgObjectFilter);
  WinCheckMenuIfEqual(menu, kDbgCmdObjectsUpper, 2, gDbgObjectFilter);
  WinCheckMenuIfEqual(menu, kDbgCmdObjectsNone, 3, gDbgObjectFilter);
  WinCheckMenuItem(menu, kDbgCmdDebugFlag, gDbgDebugFlag);
  WinCheckMenuItem(menu, kDbgCmdStepMode, gDbgStepMode);
  WinCheckMenuItem(menu, kDbgCmdRedrawMask, gDbgRedrawMask);
  // A flag window with a null title keeps the text its item already has.
  for (int32_t n = 0; n < kFlagWindowCount; ++n)
    if (const char* title = DbgFlagWindowTitle(n))
      PlatMenuSetText(menu, kDbgCmdFlagWindow0 + n, title);
  // The item names what F9 would do next: open while the windows are hidden, close otherwise.
  PlatMenuSetText(menu, kDbgCmdToggleWindows, gDbgAllHidden ? kTxtOpenWindows : kTxtCloseWindows);
  for (int32_t k = 0; k < kDbgSlotsChecked; ++k)
    WinCheckMenuItem(menu, gDbgWindowSlots[k].menuCommand, DbgIsWindowOpen(k));
  return 1;
}

void DbgFormatStatus(char* out, int32_t size) {
  uint32_t current = 0, peak = 0;
  MemGetUsage(&current, &peak);
  SysDateTime now{};
  SysGetLocalDateTime(&now);
  int32_t scene = gScriptContext.scene, line = gScriptContext.line;
  // Static to keep a whole message off the stack. The buffer is shared by all calls, so the
  // function must not run twice at once.
  static char message[kLastMessageSize];
  const bool browsed = BrowsedPage(&scene, &line, message, sizeof message);
  // An empty message, browsed or current, is replaced below by the fixed "no message" text, so the
  // last line is never blank.
  if (!browsed) StrCopyLimit(message, gLastMessage, sizeof message);
  const char* text = message[0] ? message : kTxtNoMessage;
  // One byte more than the saved field, so a title that fills the field still has room for the
  // NUL.
  char title[sizeof gSaveBlock.title + 1];
  StrCopyLimit(title, gSaveBlock.title, sizeof title);
  const SysDateTime& t = gSeenFileTime;
  // The first date is the time of the scene file, the second the moment the status was asked for.
  // Peak memory comes before current memory, each as megabytes and then kilobytes.
  FmtString(out, size, browsed ? kTxtStatusBacklog : kTxtStatus, gCaption, title, scene, line,
            gScriptContext.calls.count, gGrpStackCount, DbgMegabytes(peak), DbgKilobytes(peak),
            DbgMegabytes(current), DbgKilobytes(current), t.month, t.day, t.hour, t.minute,
            now.month, now.day, now.hour, now.minute, text);
}

void DbgKeyCopyStatus() {
  if (!VkReleased(PlatVkLetterA + ('P' - 'A'))) return;
  static char text[kStatusSize];
  DbgFormatStatus(text, sizeof text);
  WinCopyToClipboard(text);
}

void DbgKeyEditSource() {
  if (!VkReleased(PlatVkLetterA + ('O' - 'A'))) return;
  int32_t scene = gScriptContext.scene, line = gScriptContext.line;
  // BrowsedPage copies the page text in any case; only scene and line are wanted here, so it is
  // cut to these 4 bytes.
  char unused[4];
  BrowsedPage(&scene, &line, unused, sizeof unused);
  char path[kFilePathSize];
  // Scene 12 opens Seen0012.org in the configured folder.
  FmtString(path, sizeof path, "%s\\Seen%04d.org", gDbgOrgFolder, scene);
  EditerProc(gDbgEditorPath, path, line);
}

void DbgKeyStepAdvance() {
  // Any one of the decide key, A or Ctrl is enough. Nothing is lowered here, so a raised flag
  // stays up until other code clears it.
  if (Released(kKeyDecide) || VkReleased(PlatVkLetterA) || VkReleased(PlatVkCtrl)) gDbgStepKey = 1;
}

void DbgKeyRestart() {
  if (!VkReleased(PlatVkF1)) return;
  // Unlike the menu's restart, the key asks first, since F1 is easily hit by mistake.
  if (PlatBoxShow(kTxtRestartQuestion, kTxtConfirm, PlatBoxButtons::YesNo, PlatBoxIcon::Question) ==
      kPlatBoxYes)
    Restart(gSeenStart, 0, kTxtFromStart, nullptr, 0);
}

void DbgKeyToggleDebug() {
  // Function keys are counted on from F1, so + 1 is F2 and the + 8 further down is F9.
  if (VkReleased(PlatVkF1 + 1)) Toggle(&gDbgDebugFlag);
}

void DbgKeyToggleStep() {
  if (VkReleased(PlatVkF1 + 2)) Toggle(&gDbgStepMode);
}

void DbgKeyToggleRedrawMask() {
  if (VkReleased(PlatVkF1 + 3)) Toggle(&gDbgRedrawMask);
}

void DbgKeyFlagDialog() {
  if (VkReleased(PlatVkF1 + 4)) DbgFlagDialog();
}

void DbgKeyReadFlagDialog() {
  if (VkReleased(PlatVkF1 + 5)) DbgReadFlagDialog();
}

void DbgKeyBankDialog() {
  if (VkReleased(PlatVkF1 + 6)) DbgBankDialog();
}

void DbgKeyToggleWindows() {
  if (VkReleased(PlatVkF1 + 8)) DbgKeyToggleWindowsNow();
}

void DbgKeyToggleWindowsNow() {
  // gDbgAllHidden alone decides the direction, not which windows are open. It is changed before
  // the menu refresh, because DbgUpdateMenu picks the item's text from it.
  if (gDbgAllHidden) {
    DbgReopenWindows();
    gDbgAllHidden = 0;
  } else {
    DbgCloseAllWindows();
    gDbgAllHidden = 1;
  }
  WinRunMenuChecks();
}
