// The system keys with sub-keys: #SEEN_, FOLDNAME. and #SAVE_.
#include "core/ini_scan.h"
#include "core/sjis.h"

void IniKeySeen(IniScan* s) {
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
  int32_t kind = 0;
  while (kind < kFoldCount && !IniTake(s, IniFoldKindName(kind))) ++kind;
  if (kind == kFoldCount) {
    IniFail(s);
    return;
  }
  int32_t mode;
  if (!IniExpect(s, "=\"")) return;
  if (!IniReadString(s)) return;
  StrCopyLimit(s->text2, s->text, kIniStringBufferSize);  // the folder, while the pack is read
  if (!IniExpect(s, "=")) return;
  if (!IniReadInt(s, &mode)) return;
  if (!IniExpect(s, ":\"")) return;
  if (!IniReadString(s)) return;

  FoldNameConfig& f = gFoldNames[kind];
  if (s->text2[0]) StrCopyLimit(f.folder, s->text2, kFoldNameSize);
  f.mode = mode;
  if (s->text[0]) StrCopyLimit(f.pack, s->text, kFoldNameSize);
}

void IniKeySave(IniScan* s) {
  static const IniValueKey kValues[] = {
      {"USE=", &gIniSaveUse, 0, 1, kIniAny},
      {"FORMAT=", &gIniSaveFormat, 0, 1, IniClamp(0, 3)},
      // Below 0 gives one slot, 0 stays 0 (no slot), above 100 gives 100.
      {"CNT=", &gSaveCount, 0, 1, {IniRangeMode::kReplace, 0, kIniSaveCountMax, 1, kIniSaveCountMax}},
  };
  static const IniTextKey kTexts[] = {
      {"TITLE=\"", gIniSaveTitle, kIniSaveTextSize},
      {"NODATA=\"", gIniSaveNoData, kIniSaveTextSize},
  };
  if (IniTryValueKeys(s, kValues, 3, nullptr)) return;
  IniTryTextKeys(s, kTexts, 2);
}
