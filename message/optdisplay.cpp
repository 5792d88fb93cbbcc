#include "message/optdisplay.h"

#include "blit/compose.h"
#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/dialog.h"
#include "core/window/env.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "effect/filter.h"
#include "effect/paint.h"
#include "graphics/bank.h"
#include "message/optsound.h"
#include "message/syscom.h"
#include "resources/dialog.h"
#include "resources/menu.h"

OptNameRow gOptNameRows[kOptNameRows];

namespace {

constexpr int32_t kBox = 1400;  // 1400..1403
constexpr int32_t kSlider = 1107;
constexpr int32_t kUse = 1258;
constexpr int32_t kNoUse = 1259;
constexpr int32_t kDefaults = 1301;
constexpr int32_t kCharLabel = 1501;  // 1502 minimum, 1503 ten characters
constexpr int32_t kPreview = 1182;
constexpr int32_t kNote = 1300;
constexpr int32_t kLabelSize = 64;

// ０．%!02d 秒
constexpr char kTxtCharTime[] =
    "\x82O\x81"
    "D%!02d \x95"
    "b";
// %!d．%!d 秒
constexpr char kTxtMinTime[] =
    "%!d\x81"
    "D%!d \x95"
    "b";
// %!d．%!02d 秒
constexpr char kTxtTenTime[] =
    "%!d\x81"
    "D%!02d \x95"
    "b";
// ※全角で最大%!d文字まで入力できます。
constexpr char kTxtNameNote[] =
    "\x81\xa6\x91S\x8ap\x82\xc5\x8d\xc5\x91\xe5%!d\x95\xb6\x8e\x9a\x82\xdc\x82\xc5\x93\xfc\x97\xcd"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb7\x81"
    "B";

// ---- System dialog.
void SystemInit(PlatDialog d) {
  PlatCtlSetText(d, kBox + 3, gIniSystemSaveLoadMessageStr);
  DlgSetCheck(d, kBox, gCurMonoCursor);
  DlgSetCheck(d, kBox + 1, gMwNoAnim);
  DlgSetCheck(d, kBox + 2, gPriority == 0);
  DlgSetCheck(d, kBox + 3, gSaveConfirm);
}

void SystemOk(PlatDialog d) {
  gCurMonoCursor = PlatCtlGetCheck(d, kBox);
  gMwNoAnim = PlatCtlGetCheck(d, kBox + 1);
  PlatPostMessage(gMainWnd, PlatMsgKind::Command,
                  PlatCtlGetCheck(d, kBox + 2) ? kCmdPriorityCoexist : kCmdPriorityTop);
  gSaveConfirm = PlatCtlGetCheck(d, kBox + 3);
}

// ---- Message dialog: slider values in units of 10 ms and 100 ms.
int32_t gAutoChar, gAutoMin, gAutoUse;

void ShowTimes(PlatDialog d) {
  char texts[3][kLabelSize];
  OptAutoTimeTexts(gAutoChar, gAutoMin, texts[0], texts[1], texts[2], kLabelSize);
  for (int32_t i = 0; i < 3; ++i) PlatCtlSetText(d, kCharLabel + i, texts[i]);
}

void AutoUse(PlatDialog d, int32_t use) {
  gAutoUse = use;
  PlatCtlEnable(d, kSlider, use != 0);
  PlatCtlEnable(d, kSlider + 1, use != 0);
}

void AutoInit(PlatDialog d) {
  gAutoChar = gMsgAutoCharTime / 10;
  gAutoMin = gMsgAutoMinTime / 100;
  gAutoChar = gAutoChar < 0 ? 0 : gAutoChar > 50 ? 50 : gAutoChar;
  gAutoMin = gAutoMin < 0 ? 0 : gAutoMin > 100 ? 100 : gAutoMin;
  DlgSetCheck(d, gMsgAutoMode ? kUse : kNoUse, 1);
  AutoUse(d, gMsgAutoMode ? 1 : 0);
  PlatCtlSetRange(d, kSlider, 0, 50);
  PlatCtlSetTickFreq(d, kSlider, 5);
  PlatCtlSetPos(d, kSlider, gAutoChar);
  PlatCtlSetRange(d, kSlider + 1, 0, 100);
  PlatCtlSetTickFreq(d, kSlider + 1, 10);
  PlatCtlSetPos(d, kSlider + 1, gAutoMin);
  ShowTimes(d);
}

// ---- Window-background dialog: edits the live settings.
MemBlock gPreview;
int32_t gPreviewW, gPreviewH;

void BackPreview(PlatDialog d) {
  if (!gPreview.data) return;
  uint8_t* px = static_cast<uint8_t*>(gPreview.data);
  const GrpBank& screen = gBankTable[kBankScreen];
  if (screen.pixels.data && screen.width > 0 && screen.height > 0) {
    BltParams p;
    p.dst = px;
    p.dstWidth = gPreviewW;
    p.dstHeight = gPreviewH;
    p.src = screen.pixels.data;
    p.srcWidth = screen.width;
    p.srcHeight = screen.height;
    BltCompose(p);
  } else {
    MemFill(px, gPreviewW * gPreviewH * 4, 0);
  }
  EffArea area;
  area.dst = px;
  area.width = gPreviewW;
  area.height = gPreviewH;
  area.x2 = gPreviewW - 1;
  area.y2 = gPreviewH - 1;
  if (gMwUserAttr[4] == 1) {
    EffPaintParams p;
    p.area = area;
    p.red = gMwUserAttr[0];
    p.green = gMwUserAttr[1];
    p.blue = gMwUserAttr[2];
    p.alpha = gMwUserAttr[3];
    EffPaintRect(p);
  } else {
    EffFilterParams p;
    p.area = area;
    p.steps.toneR = gMwUserAttr[0] - 255;
    p.steps.toneG = gMwUserAttr[1] - 255;
    p.steps.toneB = gMwUserAttr[2] - 255;
    p.alpha = gMwUserAttr[3];
    EffFilterRect(p);
  }
  const PlatImage image{px, gPreviewW, gPreviewH, gPreviewW * 4};
  PlatDialogPaintImage(d, kPreview, image, 0, 0, gPreviewW, gPreviewH, 1, 1, gPreviewW, gPreviewH);
}

void BackSetControls(PlatDialog d) {
  for (int32_t i = 0; i < 4; ++i) PlatCtlSetPos(d, kSlider + i, gMwUserAttr[i]);
  DlgSetCheck(d, kBox, gMwUserAttr[4] == 1);
}

void BackInit(PlatDialog d) {
  const PlatRect r = OptCtlRect(d, kPreview);
  gPreviewW = r.right - r.left - 2;
  gPreviewH = r.bottom - r.top - 2;
  if (gPreviewW > 0 && gPreviewH > 0)
    MemAlloc(&gPreview.handle, &gPreview.data, gPreviewW * gPreviewH * 4,
             "QUV_WINDOWBACK_STATUS_TMP");
  for (int32_t i = 0; i < 4; ++i) {
    PlatCtlSetRange(d, kSlider + i, 0, 255);
    PlatCtlSetTickFreq(d, kSlider + i, 16);
  }
  BackSetControls(d);
  BackPreview(d);
}

void BackFreePreview() {
  if (gPreview.handle) MemFree(&gPreview.handle, &gPreview.data);
  gPreview = MemBlock{};
}

// ---- Name dialog. Control ids by row: label, before, edit, arrow.
constexpr int32_t kNameIds[kOptNameRows][4] = {
    {1270, 1268, 1269, 1292}, {1273, 1272, 1271, 1293}, {1276, 1275, 1274, 1294},
    {1279, 1278, 1277, 1295}, {1282, 1281, 1280, 1296}, {1285, 1284, 1283, 1297},
    {1288, 1287, 1286, 1298}, {1291, 1290, 1289, 1299}, {1303, 1333, 1301, 1304},
    {1307, 1334, 1305, 1308}, {1311, 1335, 1309, 1312}, {1315, 1336, 1313, 1316},
    {1319, 1337, 1317, 1320}, {1323, 1338, 1321, 1324}, {1327, 1339, 1325, 1328},
    {1331, 1340, 1329, 1332}};
int32_t gNameShown;
int32_t gNameLimit;

// What the player may type into a name field: the bytes the limit's full-width characters take,
// which is what the game keeps of a name, and never more than a row holds.
int32_t NameFieldBytes() {
  const int64_t bytes = int64_t{gNameLimit} * 2;
  return bytes < 1 ? 1 : bytes > kOptNameSize - 1 ? kOptNameSize - 1 : static_cast<int32_t>(bytes);
}

void NameInit(PlatDialog d) {
  for (int32_t row = 0; row < kOptNameRows; ++row) {
    const OptNameRow& r = gOptNameRows[row];
    const int32_t* ids = kNameIds[row];
    PlatCtlSetText(d, ids[0], r.label);
    char before[kOptNameSize + 1];
    FmtString(before, sizeof before, " %s", r.defaultName);
    PlatCtlSetText(d, ids[1], before);
    PlatCtlSetText(d, ids[2], r.newName);
    PlatCtlSetTextLimit(d, ids[2], NameFieldBytes());
    if (row >= gNameShown)
      for (int32_t k = 0; k < 4; ++k) PlatCtlShow(d, ids[k], false);
  }
  char note[kLabelSize];
  FmtString(note, sizeof note, kTxtNameNote, gNameLimit);
  PlatCtlSetText(d, kNote, note);
  const int32_t last = gNameShown > 0 ? gNameShown - 1 : 0;
  const int32_t dy =
      OptCtlRect(d, kNameIds[kOptNameRows - 1][0]).top - OptCtlRect(d, kNameIds[last][0]).top;
  static constexpr int32_t kBelow[] = {kOptOk, kNote};
  OptShrinkBelow(d, kBelow, 2, dy);
  PlatRect c{};
  PlatDialogGetClientRect(d, &c);
  const PlatRect ok = OptCtlRect(d, kOptOk);
  const int32_t w = ok.right - ok.left;
  PlatCtlMove(d, kOptOk, (c.right - c.left - w) / 2, ok.top, w, ok.bottom - ok.top);
}

void NameOk(PlatDialog d) {
  for (int32_t row = 0; row < kOptNameRows; ++row)
    PlatCtlGetText(d, kNameIds[row][2], gOptNameRows[row].newName, kOptNameSize);
}

}  // namespace

void OptAutoTimeTexts(int32_t charTime, int32_t minTime, char* charText, char* minText,
                      char* tenText, int32_t size) {
  FmtString(charText, size, kTxtCharTime, charTime);
  FmtString(minText, size, kTxtMinTime, minTime / 10, minTime % 10);
  const int32_t v = (charTime + minTime) * 10;
  FmtString(tenText, size, kTxtTenTime, v / 100, v % 100);
}

int32_t OptSystemProc(const PlatDlgMsg& msg) {
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      SystemInit(msg.dialog);
      WinCenterWindow(msg.dialog, 0, 0);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kOptOk) {
        SystemOk(msg.dialog);
        PlatDialogEnd(msg.dialog, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

int32_t OptAutoProc(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      AutoInit(d);
      WinCenterWindow(d, 0, 0);
      return 1;
    case PlatDlgMsgKind::Scroll:
      if (msg.id == kSlider) gAutoChar = PlatCtlGetPos(d, kSlider);
      if (msg.id == kSlider + 1) gAutoMin = PlatCtlGetPos(d, kSlider + 1);
      ShowTimes(d);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kUse) AutoUse(d, 1);
      if (msg.id == kNoUse) AutoUse(d, 0);
      if (msg.id == kDefaults) {
        gAutoChar = 10;
        gAutoMin = 5;
        PlatCtlSetPos(d, kSlider, gAutoChar);
        PlatCtlSetPos(d, kSlider + 1, gAutoMin);
        DlgSetCheck(d, kNoUse, 1);
        DlgSetCheck(d, kUse, 0);
        AutoUse(d, 0);
        ShowTimes(d);
      }
      if (msg.id == kOptOk) {
        gMsgAutoMode = gAutoUse;
        gMsgAutoCharTime = gAutoChar * 10;
        gMsgAutoMinTime = gAutoMin * 100;
        PlatDialogEnd(d, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

int32_t OptBackProc(const PlatDlgMsg& msg) {
  const PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      BackInit(d);
      WinCenterWindow(d, 0, 0);
      return 1;
    case PlatDlgMsgKind::Scroll:
      if (msg.id >= kSlider && msg.id < kSlider + 4)
        gMwUserAttr[msg.id - kSlider] = PlatCtlGetPos(d, msg.id);
      BackPreview(d);
      return 1;
    case PlatDlgMsgKind::Paint:
      BackPreview(d);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kBox) gMwUserAttr[4] = PlatCtlGetCheck(d, kBox);
      if (msg.id == kDefaults) {
        for (int32_t i = 0; i < 5; ++i) gMwUserAttr[i] = gIniWindowAttr[i];
        BackSetControls(d);
      }
      if (msg.id == kBox || msg.id == kDefaults) BackPreview(d);
      if (msg.id == kOptOk) {
        BackFreePreview();
        PlatDialogEnd(d, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

int32_t OptNameProc(const PlatDlgMsg& msg) {
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      NameInit(msg.dialog);
      WinCenterWindow(msg.dialog, 0, 0);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kOptOk) {
        NameOk(msg.dialog);
        PlatDialogEnd(msg.dialog, kOptOk);
      }
      return 1;
    default:
      return 0;
  }
}

void OptSystemDialog() {
  OptRunDialog(kResDlgSystem, OptSystemProc, gSysComConfigs[kSysComSystem].text);
}

void OptAutoDialog() {
  OptRunDialog(kResDlgMessage, OptAutoProc, gSysComConfigs[kSysComMessages].text);
}

void OptBackDialog() {
  OptRunDialog(kResDlgWindowBack, OptBackProc, gSysComConfigs[kSysComWindowBack].text);
  BackFreePreview();  // a dialog ended without its OK
}

void OptSetNameRow(int32_t row, const char* label, const char* defaultName) {
  if (row < 0 || row >= kOptNameRows) return;
  OptNameRow& r = gOptNameRows[row];
  StrCopyLimit(r.label, label ? label : "", sizeof r.label);
  StrCopyLimit(r.defaultName, defaultName ? defaultName : "", sizeof r.defaultName);
  StrCopyLimit(r.newName, r.defaultName, sizeof r.newName);
}

void OptGetNameRow(int32_t row, char* out, int32_t size) {
  if (row < 0 || row >= kOptNameRows || !out || size <= 0) return;
  StrCopyLimit(out, gOptNameRows[row].newName, size);
}

void OptNameDialog(int32_t rows, int32_t limit) {
  gNameShown = rows < 0 ? 0 : rows > kOptNameRows ? kOptNameRows : rows;
  gNameLimit = limit;
  SysImeEnable();
  SysImeOpen();
  OptRunDialog(kResDlgNames, OptNameProc, nullptr);
  SysImeClose();
  SysImeDisable();
}
