#include "message/syscom.h"

#include <vector>

#include "core/config/frame.h"
#include "core/config/setupinfo.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "graphics/bank.h"
#include "message/hooks.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "resources/menu.h"
#include "sound/bgm.h"
#include "sound/ds.h"
#include "sound/request.h"
#include "sound/se.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "state/snapshot.h"
#include "state/texts.h"

namespace {

// （破損）: the mark of a slot whose file is damaged
constexpr char kTxtSlotDamaged[] = "\x81i\x94j\x91\xb9\x81j";
// キャンセル
constexpr char kTxtCancel[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8b";
// システム
constexpr char kTxtSystemPage[] =
    "\x83V\x83X\x83"
    "e\x83\x80";
// メニューに戻る（Seen%04d）
constexpr char kTxtMenuReturn[] =
    "\x83\x81\x83j\x83\x85\x81[\x82\xc9\x96\xdf\x82\xe9\x81iSeen%04d\x81j";
// ■ＥＲＲ：メニューに戻る
constexpr char kTxtErrMenuReturn[] =
    "\x81\xa1\x82"
    "d\x82q\x82q\x81"
    "F\x83\x81\x83j\x83\x85\x81[\x82\xc9\x96\xdf\x82\xe9";
// 未定義
constexpr char kTxtUndefined[] = "\x96\xa2\x92\xe8\x8b`";
constexpr char kTxtSysComDebug[] = "SYSCOM_DEBUG";

// The sound formats of item 7's sub-items 0..5.
constexpr int32_t kFormats[6] = {2, 8, 32, 128, 512, 2048};
constexpr int32_t kSpeedCount = 7;
constexpr int32_t kKoeModeCount = 3;
constexpr int32_t kBgmModeCount = 2;
constexpr int32_t kPages = 2;

// One page of the menu as a flat template list, with its separator state: the popup (page 0)
// and the "システム" page (page 1). The texts stay in a pool that outlives the template.
struct Page {
  std::vector<PlatMenuTemplate> entries;
  bool empty = true;
  bool sepPending = false;
};

// The menus are built anew each time they open, so an item checked now is the one that carries
// a check box, and the others show none, as on Windows.
uint32_t WithCheckBox(uint32_t flags) {
  return flags & PlatMenuChecked ? flags | PlatMenuCheckable : flags;
}

struct Builder {
  Page pages[kPages];
  bool pageOne = false;    // #SYSCOM_MOD 1: the page exists
  int32_t pageOneAt = -1;  // where page 1 stands among the popup's entries
  std::vector<std::vector<char>> pool;

  const char* Keep(const char* text) {
    pool.emplace_back(text, text + StrSize(text));
    return pool.back().data();
  }
  void Add(int32_t page, PlatMenuEntry entry, int32_t id, const char* text, uint32_t flags) {
    pages[page].entries.push_back(
        PlatMenuTemplate{entry, id, text ? Keep(text) : nullptr, WithCheckBox(flags)});
  }
};

Builder* gBuild;

int32_t LiveMode(int32_t item) { return gPlaySettings.syscomModes[item]; }

bool HasSubItems(int32_t item) {
  for (const char* s : gSysComConfigs[item].subTexts)
    if (s[0] != '\0') return true;
  return false;
}

// Page 1 exists only with #SYSCOM_MOD 1; its items otherwise go to the popup.
int32_t PageOf(int32_t wanted) { return wanted == 1 && gBuild->pageOne ? 1 : 0; }

void SysComMenuBreak(int32_t page) {
  if (!gBuild->pages[page].empty) gBuild->pages[page].sepPending = true;
}

void SysComMenuPrep(int32_t page) {
  Page& p = gBuild->pages[page];
  if (p.sepPending) p.entries.push_back(PlatMenuTemplate{PlatMenuEntry::Separator, 0, nullptr, 0});
  p.sepPending = false;
  p.empty = false;
}

// check: >= 0 the sub-item check - 1 (an item without sub-items: checked when not 0), -1 greyed,
// -2 checked, other negatives nothing.
void SysComAddItem(int32_t wantedPage, int32_t item, int32_t check, int32_t separatorAfter) {
  const int32_t mode = LiveMode(item);
  if (mode == 0) return;
  if (mode == 2) check = -1;
  const int32_t page = PageOf(wantedPage);
  if (check < -2) return;
  SysComMenuPrep(page);
  const SysComConfig& c = gSysComConfigs[item];
  if (check >= 0 && HasSubItems(item)) {
    gBuild->Add(page, PlatMenuEntry::Popup, 0, c.text, 0);
    for (int32_t i = 0; i < kSysComSubCount; ++i) {
      if (c.subTexts[i][0] == '\0') continue;
      gBuild->Add(page, PlatMenuEntry::Item, item * 256 + i + 1, c.subTexts[i],
                  check - 1 == i ? PlatMenuChecked : 0);
      if (i == separatorAfter) gBuild->Add(page, PlatMenuEntry::Separator, 0, nullptr, 0);
    }
    gBuild->Add(page, PlatMenuEntry::End, 0, nullptr, 0);
  } else if (check >= 0) {
    gBuild->Add(page, PlatMenuEntry::Item, item * 256 + 1, c.text,
                check != 0 ? PlatMenuChecked : 0);
  } else {
    gBuild->Add(page, PlatMenuEntry::Item, item * 256 + 1, c.text,
                check == -1 ? PlatMenuGrayed : PlatMenuChecked);
  }
}

// One slot's entry in a save or load menu: its label (the slot's date and title, or the no-data
// text) and its flags (the newest slot checked, an empty or damaged slot greyed when loading).
uint32_t SlotEntry(char (&label)[kSysComLabelSize], int32_t slot, int32_t newest, bool forLoad) {
  uint32_t flags = slot == newest ? PlatMenuChecked : 0;
  if (gSaveSlots[slot].valid) {
    SysComSlotLabel(label, sizeof label, slot);
    if (forLoad && gSaveSlots[slot].damaged) flags |= PlatMenuGrayed;
  } else {
    StrCopyLimit(label, gIniSaveNoData, sizeof label);
    if (forLoad) flags |= PlatMenuGrayed;
  }
  return WithCheckBox(flags);
}

// The save or load submenu: one entry per slot, then the cancel entry; the newest slot checked.
void AddSlotItem(int32_t item, int32_t firstId, int32_t newest, bool greyed, bool forLoad) {
  if (LiveMode(item) == 0) return;
  SysComMenuPrep(0);
  const SysComConfig& c = gSysComConfigs[item];
  if (greyed || LiveMode(item) == 2) {
    gBuild->Add(0, PlatMenuEntry::Item, item * 256 + 1, c.text, PlatMenuGrayed);
    return;
  }
  gBuild->Add(0, PlatMenuEntry::Popup, 0, c.text, 0);
  const int32_t count = SysComSlotCount();
  for (int32_t slot = 0; slot < count; ++slot) {
    char label[kSysComLabelSize];
    const uint32_t flags = SlotEntry(label, slot, newest, forLoad);
    gBuild->Add(0, PlatMenuEntry::Item, firstId + slot, label, flags);
  }
  gBuild->Add(0, PlatMenuEntry::Item, firstId + count, kTxtCancel, 0);
  gBuild->Add(0, PlatMenuEntry::End, 0, nullptr, 0);
}

// A save time the labels can show: the fields they print within a calendar's and a clock's
// ranges. A header's time is the file's to say, and may be anything.
bool ShownTime(const SysDateTime& t) {
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= 31 && t.hour <= 23 && t.minute <= 59;
}

int32_t FormatIndex() {
  for (int32_t i = 0; i < 6; ++i)
    if (kFormats[i] == gDsFormatCode) return i;
  return -1;
}

void BuildItems() {
  SysComAddItem(0, kSysComSkip, SysComItemGreyed(kSysComSkip) ? -1 : (gMsgSkipMode == 1 ? 1 : 0),
                -1);
  SysComAddItem(0, kSysComHide, SysComItemGreyed(kSysComHide) ? -1 : 0, -1);
  SysComMenuBreak(0);
  if (gIniSaveUse) {
    const int32_t newest = MsgScanSlots();
    AddSlotItem(kSysComSave, kSysComSaveId, newest, !gSnapshotValid, false);
    AddSlotItem(kSysComLoad, kSysComLoadId, newest, false, true);
  }
  SysComAddItem(0, kSysComPrevChoice, gChoiceSnapshotPresent ? 0 : -1, -1);
  SysComMenuBreak(0);
  if (gBuild->pageOne) {
    SysComMenuPrep(0);
    gBuild->pageOneAt = static_cast<int32_t>(gBuild->pages[0].entries.size());
  }
  auto pageBreak = [] {
    if (gBuild->pageOne) SysComMenuBreak(1);
  };
  SysComAddItem(1, kSysComScreen, gSizeMode == 0 ? 1 : 2, -1);
  pageBreak();
  bool anyLine = false;
  for (int32_t on : gVolumeMenuLines) anyLine = anyLine || on != 0;
  if (anyLine) SysComAddItem(1, kSysComVolume, 0, -1);
  if (gBgmChoiceLevel == 3) SysComAddItem(1, kSysComBgmSource, gBgmMode + 1, -1);
  SysComAddItem(1, kSysComKoeMode, gKoeMode + 1, -1);
  SysComAddItem(1, kSysComVoices, gIniKoeOnOffMenuMod == 0 ? 0 : gKoeCharEnabled[0] ? 1 : 2, -1);
  SysComAddItem(1, kSysComDuck, 0, -1);
  SysComAddItem(1, kSysComFormat, FormatIndex() + 1, -1);
  pageBreak();
  SysComAddItem(1, kSysComWindowBack, 0, -1);
  SysComAddItem(1, kSysComWaku, gMwUserWakuNo + 1, -1);
  pageBreak();
  SysComAddItem(1, kSysComFontItem, 0, -1);
  SysComAddItem(1, kSysComSpeed, gMsgSpeed + 1, 4);
  SysComAddItem(1, kSysComMessages, 0, -1);
  pageBreak();
  SysComAddItem(1, kSysComSystem, 0, -1);
  SysComAddItem(1, kSysComVersion, 0, -1);
  SysComMenuBreak(0);
  SysComAddItem(0, kSysComMenuScene, 0, -1);
  SysComAddItem(0, kSysComExit, 0, -1);
  SysComAddItem(0, kSysComNone, 0, -1);
}

// Fades out and starts the load of a slot (or the choice snapshot).
void StartLoad(int32_t slot, int32_t se) {
  EditDestroyAll();
  SndStopAll();
  SePlay(se);
  ProcPush1(ProcLoadSlot, slot);
  DispResetShake();
  ProcSet(ProcFadeOut, nullptr);
}

void ReturnToMenuScene() {
  if (!MsgSceneFound(gSeenMenu)) {
    DbgMessage(kTxtErrMenuReturn, kTxtLoadFailed, 1);
    return;
  }
  char text[64];
  FmtString(text, sizeof text, kTxtMenuReturn, gSeenMenu);
  DbgMessage(text, "", 0);
  EditDestroyAll();
  SndStopAll();
  SePlay(6);
  ProcPush1(ProcReturnScene, gSeenMenu);
  DispResetShake();
  ProcSet(ProcFadeOut, nullptr);
}

// A looping BGM that is requested starts again (from its start).
void RestartLoopingBgm() {
  const SndRequest& r = gBgmRequests.current;
  if (r.fileName[0] != '\0' && r.playCount == 0) {
    BgmStopAll();
    BgmPlay(r.name, 0, 0, -1, 0);
  }
}

void RunItem(int32_t item, int32_t sub) {
  switch (item) {
    case kSysComSpeed:
      if (sub < kSpeedCount) gMsgSpeed = sub;
      return;
    case kSysComWindowBack:
      OptBackDialog();
      gFullRedraw = 1;
      return;
    case kSysComVolume:
      return OptVolumeDialog();
    case kSysComScreen:
      // Sub-item 0 is the command of size mode 0 (full screen), 1 that of the 640 x 480 window.
      if (sub <= 1)
        PlatPostMessage(gMainWnd, PlatMsgKind::Command, sub == 0 ? kCmdFullScreen : kCmdWindow640);
      return;
    case kSysComSystem:
      return OptSystemDialog();
    case kSysComFormat:
      if (sub < 6) DsSetFormat(kFormats[sub]);
      return;
    case kSysComKoeMode:
      if (sub < kKoeModeCount) gKoeMode = sub;
      return;
    case kSysComFontItem:
      PlatPostMessage(gMainWnd, PlatMsgKind::Command, kCmdFont);
      return;
    case kSysComDuck:
      return OptDuckDialog();
    case kSysComBgmSource:
      if (sub < kBgmModeCount && sub != gBgmMode) {
        gBgmMode = sub;
        RestartLoopingBgm();
      }
      return;
    case kSysComWaku:
      gMwUserWakuNo = sub;
      gFullRedraw = 1;
      return;
    case kSysComMessages:
      return OptAutoDialog();
    case kSysComPrevChoice:
      if (sub == 1) StartLoad(kSaveChoiceSlot, 7);
      return;
    case kSysComVoices:
      if (gIniKoeOnOffMenuMod == 0)
        OptVoiceDialog();
      else
        gKoeCharEnabled[0] = sub == 0 ? 1 : 0;
      return;
    case kSysComVersion:
      PlatBoxShow(gIniVersionStr, gSysComConfigs[kSysComVersion].text, PlatBoxButtons::Ok,
                  PlatBoxIcon::None);
      return;
    case kSysComSkip:
      gMsgSkipMode = gMsgSkipMode == 1 ? 0 : 1;
      BackShowPage(gBackView, 0, 0);
      return;
    case kSysComMenuScene:
      if (sub == 1) ReturnToMenuScene();
      return;
    case kSysComExit:
      if (sub == 1) PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
      return;
    case kSysComNone:
      return;
    case kSysComHide:
      gMwHideRequest = 1;
      return;
    default:
      PlatBoxShow(kTxtUndefined, kTxtSysComDebug, PlatBoxButtons::Ok, PlatBoxIcon::None);
      return;
  }
}

// The pointer's screen position (the window's centre when it is unknown).
void PointerPos(int32_t* x, int32_t* y) {
  if (PlatCursorGetPos(x, y)) return;
  int32_t w = 0, h = 0;
  PlatWindowGetClientSize(gMainWnd, &w, &h);
  *x = w / 2;
  *y = h / 2;
  PlatWindowClientToScreen(gMainWnd, x, y);
}

}  // namespace

bool SysComItemGreyed(int32_t item) {
  if (item == kSysComSkip) return !(gMsgTextRead && !gMsgSkipBlocked && gPlaySettings.ctrlUse);
  if (item == kSysComHide) return gProc.code != ProcTextWait && gProc.code != ProcSelInput;
  return false;
}

int32_t SysComSlotCount() {
  return gSaveCount < 1 ? 1 : gSaveCount > kSaveSlotCount ? kSaveSlotCount : gSaveCount;
}

void SysComSlotLabel(char* out, int32_t size, int32_t slot) {
  if (size <= 0) return;
  out[0] = '\0';
  if (slot < 0 || slot >= kSaveSlotCount) return;
  const SaveSlotInfo& s = gSaveSlots[slot];
  const SysDateTime& t = s.time;
  // Formats 0 and 1 show the month, day and time, the others the year too; 1 and 3 the title.
  const bool withYear = gIniSaveFormat != 0 && gIniSaveFormat != 1;
  const bool withTitle = gIniSaveFormat == 1 || gIniSaveFormat == 3;
  char date[32];
  if (!ShownTime(t))
    StrCopyLimit(date, withYear ? "----/--/--(--:--)" : "--/--(--:--)", sizeof date);
  else if (withYear)
    FmtString(date, sizeof date, "%04d/%02d/%02d(%02d:%02d)", t.year, t.month, t.day, t.hour,
              t.minute);
  else
    FmtString(date, sizeof date, "%02d/%02d(%02d:%02d)", t.month, t.day, t.hour, t.minute);
  char title[sizeof s.title];
  StrCopyLimit(title, s.title, sizeof title);  // a header's title need not be terminated
  FmtString(out, size, withTitle ? "%s%s %s" : "%s%s", date, s.damaged ? kTxtSlotDamaged : "",
            title);
}

PlatMenu SysComBuildMenu() {
  Builder b;
  b.pageOne = gIniSysComMod == 1;
  gBuild = &b;
  BuildItems();
  gBuild = nullptr;
  std::vector<PlatMenuTemplate> all = b.pages[0].entries;
  if (b.pageOne && !b.pages[1].entries.empty()) {
    std::vector<PlatMenuTemplate> page;
    page.push_back(PlatMenuTemplate{PlatMenuEntry::Popup, 0, kTxtSystemPage, 0});
    page.insert(page.end(), b.pages[1].entries.begin(), b.pages[1].entries.end());
    page.push_back(PlatMenuTemplate{PlatMenuEntry::End, 0, nullptr, 0});
    all.insert(all.begin() + b.pageOneAt, page.begin(), page.end());
  }
  // An empty popup still opens (and its closing click is still kept from the game).
  static const PlatMenuTemplate kNothing{};
  return PlatMenuCreate(all.empty() ? &kNothing : all.data(), static_cast<int32_t>(all.size()));
}

void SysComRunCommand(int32_t c) {
  if (c <= 0) return;
  const int32_t count = SysComSlotCount();
  if (c >= kSysComLoadId) {
    const int32_t slot = c - kSysComLoadId;
    if (slot >= count) return;
    const int32_t r = MsgLoadSlot(slot, 1, 1);
    if (r == 1) {
      StartLoad(slot, 5);
    } else if (r == 0) {
      DbgMessage(kTxtErrLoad, kTxtLoadFailed, 1);
      MsgReportRefused(slot);
    }
    return;
  }
  if (c >= kSysComSaveId) {
    const int32_t slot = c - kSysComSaveId;
    if (slot < count) MsgWriteSlot(slot, 1, 1);
    return;
  }
  RunItem((c - 1) / 256, (c - 1) % 256);
}

void SysComRunMenu() {
  WinShowCursor(1);
  const PlatMenu menu = SysComBuildMenu();
  int32_t x = 0, y = 0;
  PointerPos(&x, &y);
  const int32_t id = menu ? PlatMenuTrackPopup(gMainWnd, menu, x, y) : 0;
  if (menu) PlatMenuDestroy(menu);
  SysComRunCommand(id);
  // The click that closed the menu is not seen by the game.
  gKeyState.reset = 1;
  WinShowCursor(gPlaySettings.mouseDisp);
}

int32_t SysComPickSlot(int32_t forLoad) {
  WinShowCursor(1);
  const int32_t newest = MsgScanSlots();
  const int32_t count = SysComSlotCount();
  std::vector<PlatMenuTemplate> items;
  std::vector<std::vector<char>> labels(count);
  for (int32_t slot = 0; slot < count; ++slot) {
    char label[kSysComLabelSize];
    const uint32_t flags = SlotEntry(label, slot, newest, forLoad != 0);
    labels[slot].assign(label, label + StrSize(label));
    items.push_back(PlatMenuTemplate{PlatMenuEntry::Item, slot + 1, labels[slot].data(), flags});
  }
  items.push_back(PlatMenuTemplate{PlatMenuEntry::Item, count + 1, kTxtCancel, 0});
  const PlatMenu menu = PlatMenuCreate(items.data(), static_cast<int32_t>(items.size()));
  int32_t x = 0, y = 0;
  PointerPos(&x, &y);
  const int32_t id = menu ? PlatMenuTrackPopup(gMainWnd, menu, x, y) : 0;
  if (menu) PlatMenuDestroy(menu);
  WinShowCursor(gPlaySettings.mouseDisp);
  return id >= 1 && id <= count ? id - 1 : -1;
}
