// System, folder, save and start-up settings from Gameexe.ini: debug mode, the game's identity,
// the start scene, the data folders and packs, saving, automatic save points, the first values of
// the play settings and the player settings' initial values. Filled by IniSetDefaults and the
// Gameexe.ini scan at start-up; read-only afterwards.
#include "core/config/system.h"

#include "core/config/scan.h"
#include "core/services/sjis.h"

// These variables hold the system part of the configuration, and two steps fill them in a fixed
// order. IniSystemDefaults first gives each one a usable value. The key handlers at the end then
// overwrite single values as their keys turn up in the scan, so a key that is absent leaves its
// default standing. The handlers share the IniScan cursor and its text buffers, and they store a
// value only after it has been read.
int32_t gDebugMode;
int32_t gDebugLogCount;
int32_t gIniDebugGameEndWarning;
char gIniVersionStr[kIniVersionStrSize];
int32_t gSeenStart;
int32_t gSeenStartFromCommandLine;
int32_t gSeenMenu;
char gCaption[kIniCaptionSize];
int32_t gSubtitleOn;
char gRegName[kIniRegNameSize];
char gDiskMark[kIniDiskMarkSize];
int32_t gSeenInProgramFolder;

FoldNameConfig gFoldNames[kFoldCount];

int32_t gIniCddaDatSetupNeed;
int32_t gIniCddaBgmSetupNeed;
int32_t gIniCddaKoeSetupNeed;
int32_t gIniCddaMovSetupNeed;

int32_t gIniSaveUse;
int32_t gIniSaveFormat;
int32_t gSaveCount;
char gIniSaveTitle[kIniSaveTextSize];
char gIniSaveNoData[kIniSaveTextSize];

int32_t gIniSavePointMessage;
int32_t gIniSavePointSelCom;
int32_t gIniSavePointSeenTop;

int32_t gIniMouseMove;
int32_t gIniMouseDisp;
int32_t gIniMouseCursor;
int32_t gIniWaipWindowClose;
int32_t gIniGrpComWindowClose;
int32_t gIniCtrlUse;
int32_t gIniMessageKeyWaitUse;
int32_t gIniMessageKeyWaitTime;
int32_t gIniReturnCursorDisp;
int32_t gIniSelMouseSet;
int32_t gIniSelWindowClose;
int32_t gIniSelWindowClear;
int32_t gIniSelFlushUse;
int32_t gIniSelWaitUse;
int32_t gIniSelCursor;
int32_t gIniKeyWaitRCursor;
int32_t gIniKeyWaitPCursor;
int32_t gIniGraphicDispMode;
int32_t gIniInitSelPointUse;

int32_t gIniSelFlushCnt;
int32_t gIniSelWait;
int32_t gIniDefaultSelWindow;
int32_t gIniAltEnterUse;
int32_t gIniDemonstration;

int32_t gIniInitFontType;
int32_t gIniInitFontQuality;
int32_t gIniInitFontWeight;
int32_t gIniInitMessageSpeed;
int32_t gIniInitScreenMode;
int32_t gIniInitKoeMode;

char gIniSystemSaveLoadMessageStr[kIniConfirmTextSize];
char gIniSaveMessageTitleStr[kIniConfirmTextSize];
char gIniSaveMessageMessStr[kIniConfirmTextSize];
char gIniLoadMessageTitleStr[kIniConfirmTextSize];
char gIniLoadMessageMessStr[kIniConfirmTextSize];

namespace {

// The kinds' own names, which are also their default folders.
constexpr const char* kFoldKindNames[kFoldCount] = {"TXT", "DAT", "ANM", "ARD", "PDT", "G00",
                                                    "M00", "WAV", "BGM", "KOE", "MOV"};

// Builds each record from the kind's own name, so DAT gets folder "DAT" and pack "DAT.PAK". The
// names stand in FoldKind order, because the loop index serves both as the enum value and as the
// index into the name table.
void FoldNameDefaults() {
  for (int32_t k = 0; k < kFoldCount; ++k) {
    FoldNameConfig& f = gFoldNames[k];
    StrCopyLimit(f.folder, kFoldKindNames[k], kFoldNameSize);
    // The scene pack is the one whose name does not follow the kind's name.
    if (k == kFoldTxt) {
      StrCopyLimit(f.pack, "SEEN.TXT", kFoldNameSize);
    } else {
      StrCopyLimit(f.pack, kFoldKindNames[k], kFoldNameSize);
      // Offset 3 is right only because every kind name has exactly three characters: ".PAK" then
      // lands on the terminator of the name just copied. The limit shrinks by the same 3, so the
      // copy stays inside the field. A kind name of another length would need a computed offset.
      StrCopyLimit(f.pack + 3, ".PAK", kFoldNameSize - 3);
    }
    // TXT and KOE are the two kinds whose mode is read, and both start at 1.
    f.mode = (k == kFoldTxt || k == kFoldKoe) ? 1 : 0;
  }
}

}  // namespace

// The range check comes before the table access, so kFoldCount or a negative kind yields an empty
// string and not a read outside the table.
const char* IniFoldKindName(int32_t kind) {
  return (kind >= 0 && kind < kFoldCount) ? kFoldKindNames[kind] : "";
}

// Has to run before the scan and before a start scene from the command line is stored: it resets
// both gSeenStart and the flag that protects it, so a later call would discard values already
// taken.
void IniSystemDefaults() {
  gDebugMode = 0;
  gDebugLogCount = 0;
  gIniDebugGameEndWarning = 1;
  StrCopyLimit(gIniVersionStr, "Ver 1.0", kIniVersionStrSize);
  gSeenStart = 1;
  gSeenStartFromCommandLine = 0;
  gSeenMenu = 1;
  StrCopyLimit(gCaption, "Marrowline", kIniCaptionSize);
  gSubtitleOn = 1;
  // The doubled backslash is a single character in the string. The name is appended to "Software\"
  // to form the registry path, so it can span more than one key level.
  StrCopyLimit(gRegName, "ZYV\\PRODUCT", kIniRegNameSize);
  StrCopyLimit(gDiskMark, "DISKMARK.ENV", kIniDiskMarkSize);
  gSeenInProgramFolder = 1;

  FoldNameDefaults();

  gIniCddaDatSetupNeed = 1;
  gIniCddaBgmSetupNeed = 1;
  gIniCddaKoeSetupNeed = 1;
  gIniCddaMovSetupNeed = 1;

  gIniSaveUse = 1;
  gIniSaveFormat = 0;
  gSaveCount = 16;
  StrCopyLimit(gIniSaveTitle, "", kIniSaveTextSize);
  // データがありません
  StrCopyLimit(gIniSaveNoData,
               "\x83"
               "f\x81[\x83^\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1",
               kIniSaveTextSize);

  gIniSavePointMessage = 1;
  gIniSavePointSelCom = 1;
  gIniSavePointSeenTop = 0;

  gIniMouseMove = 1;
  gIniMouseDisp = 1;
  gIniMouseCursor = 0;
  gIniWaipWindowClose = 1;
  gIniGrpComWindowClose = 1;
  gIniCtrlUse = 1;
  gIniMessageKeyWaitUse = 0;
  gIniMessageKeyWaitTime = 0;
  gIniReturnCursorDisp = 1;
  gIniSelMouseSet = 0;
  gIniSelWindowClose = 1;
  gIniSelWindowClear = 1;
  gIniSelFlushUse = 0;
  gIniSelWaitUse = 0;
  gIniSelCursor = 0;
  gIniKeyWaitRCursor = 0;
  gIniKeyWaitPCursor = 0;
  gIniGraphicDispMode = 0;
  gIniInitSelPointUse = 1;

  gIniSelFlushCnt = 0;
  gIniSelWait = 0;
  gIniDefaultSelWindow = 63;
  gIniAltEnterUse = 0;
  gIniDemonstration = 0;

  gIniInitFontType = 0;
  gIniInitFontQuality = 1;
  gIniInitFontWeight = 1;
  gIniInitMessageSpeed = 2;
  gIniInitScreenMode = 0;
  gIniInitKoeMode = 0;

  // セーブ／ロードの際、確認メッセージを表示する。
  StrCopyLimit(gIniSystemSaveLoadMessageStr,
               "\x83Z\x81[\x83u\x81^\x83\x8D\x81[\x83h\x82\xCC\x8D\xDB\x81"
               "A\x8Am\x94"
               "F\x83\x81\x83"
               "b\x83Z\x81[\x83W\x82\xF0\x95\\\x8E\xA6\x82\xB7\x82\xE9\x81"
               "B",
               kIniConfirmTextSize);
  // セーブ確認
  StrCopyLimit(gIniSaveMessageTitleStr,
               "\x83Z\x81[\x83u\x8Am\x94"
               "F",
               kIniConfirmTextSize);
  // セーブしてもよろしいですか？
  StrCopyLimit(
      gIniSaveMessageMessStr,
      "\x83Z\x81[\x83u\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7"
      "\x82\xA9\x81H",
      kIniConfirmTextSize);
  // ロード確認
  StrCopyLimit(gIniLoadMessageTitleStr,
               "\x83\x8D\x81[\x83h\x8Am\x94"
               "F",
               kIniConfirmTextSize);
  // ロードしてもよろしいですか？
  StrCopyLimit(
      gIniLoadMessageMessStr,
      "\x83\x8D\x81[\x83h\x82\xB5\x82\xC4\x82\xE0\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7"
      "\x82\xA9\x81H",
      kIniConfirmTextSize);
}

// The system keys with sub-keys: #SEEN_, FOLDNAME. and #SAVE_.
void IniKeySeen(IniScan* s) {
  // Receives the number first, so a failed read leaves the global at its earlier value.
  int32_t v;
  if (IniTake(s, "START=")) {
    // "/SEEN" on the command line wins: the value is read but not stored.
    if (IniReadInt(s, &v) && !gSeenStartFromCommandLine) gSeenStart = v;
  } else if (IniTake(s, "MENU=")) {
    if (IniReadInt(s, &v)) gSeenMenu = v;
  }
}

// FOLDNAME.<kind>="folder"=mode:"pack"
void IniKeyFoldName(IniScan* s) {
  // Tries the names in enum order, so the index where the loop stops is the kind itself: "PDT"
  // stops at 4. The bound is tested first, which ends the loop at 11 when no name fits.
  int32_t kind = 0;
  while (kind < kFoldCount && !IniTake(s, IniFoldKindName(kind))) ++kind;
  if (kind == kFoldCount) {
    IniFailWants(s, s->cursor,
                 "a kind of data (TXT, DAT, ANM, ARD, PDT, G00, M00, WAV, BGM, KOE or MOV)");
    return;
  }
  // Held locally until the whole line has been read.
  int32_t mode;
  if (!IniExpect(s, "=\"")) return;
  if (!IniReadString(s)) return;
  StrCopyLimit(s->text2, s->text, kIniStringBufferSize);  // the folder, while the pack is read
  if (!IniExpect(s, "=")) return;
  if (!IniReadInt(s, &mode)) return;
  if (!IniExpect(s, ":\"")) return;
  if (!IniReadString(s)) return;

  // Nothing is stored before this point, so a line that breaks off halfway, for instance after the
  // folder, leaves the record unchanged. A second complete line for the same kind overwrites the
  // first.
  FoldNameConfig& f = gFoldNames[kind];
  // An empty folder or pack keeps the name already in the record, while the mode is replaced
  // regardless. With both strings empty and mode 1, DAT keeps "DAT" and "DAT.PAK" and only its
  // mode changes.
  if (s->text2[0]) StrCopyLimit(f.folder, s->text2, kFoldNameSize);
  f.mode = mode;
  if (s->text[0]) StrCopyLimit(f.pack, s->text, kFoldNameSize);
}

// Table-driven: each row ties the rest of the key to the variable it fills, so a new sub-key needs
// a row here and a matching count in the call below.
void IniKeySave(IniScan* s) {
  static const IniValueKey kValues[] = {
      {"USE=", &gIniSaveUse, 0, 1, kIniAny},
      {"FORMAT=", &gIniSaveFormat, 0, 1, IniClamp(0, 3)},
      // Below 0 gives one slot, 0 stays 0 (no slot), above 100 gives 100.
      {"CNT=",
       &gSaveCount,
       0,
       1,
       {IniRangeMode::kReplace, 0, kIniSaveCountMax, 1, kIniSaveCountMax}},
  };
  // The key texts include the opening quote, unlike the numeric ones, which end at the equals
  // sign.
  static const IniTextKey kTexts[] = {
      {"TITLE=\"", gIniSaveTitle, kIniSaveTextSize},
      {"NODATA=\"", gIniSaveNoData, kIniSaveTextSize},
  };
  // The counts 3 and 2 are written by hand and must equal the rows of their tables. The text keys
  // are tried only when no numeric key has taken the line.
  if (IniTryValueKeys(s, kValues, 3, nullptr)) return;
  IniTryTextKeys(s, kTexts, 2);
}
