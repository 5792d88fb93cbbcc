/*
 * Moves the player's settings and the clocks between the live variables and gSysSave, and gSysSave
 * between memory and its file. Saving stamps the block, gathers the live values into its env part
 * and writes it whole. Loading checks size and tag, copies the bytes over gSysSave, undoes fields
 * that are out of range and then hands env to SysEnvApply, which tests its own. Start-up defaults
 * must be in place before a load, since a bad field falls back to them.
 */
#include "life/settings.h"

#include "core/config/setupinfo.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/window/env.h"
#include "core/window/pacing.h"
#include "core/window/runmode.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/window.h"
#include "graphics/font.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "sound/ds.h"

namespace {

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Both bounds are included. A restored volume of 300 with a start-up value of 255 becomes 255
// again, while 0 stays.
void Keep(int32_t* field, int32_t before, int32_t lo, int32_t hi) {
  if (!InRange(*field, lo, hi)) *field = before;
}

// A restored character field always ends inside its bytes.
void Terminate(char* text, int32_t size) {
  // The bytes come from a file and may have no end, so one is forced before StrCopyLimit reads
  // them. The detour through copy keeps source and destination apart; size must not exceed
  // kFilePathSize.
  text[size - 1] = '\0';
  char copy[kFilePathSize];
  StrCopyLimit(copy, text, size);
  StrCopyLimit(text, copy, size);
}

// Fields of the restored block that lie outside their range take the start-up value again.
void CheckRestored(SysSaveBlock* s, const SysSaveBlock& before) {
  for (int32_t i = 0; i < kSndVolumeSlots; ++i) Keep(&s->volumes[i], before.volumes[i], 0, 255);
  for (int32_t i = 0; i < 4; ++i) Keep(&s->mwUserAttr[i], before.mwUserAttr[i], 0, 255);
  // With 0x7FFFFFFF as the upper bound, only negative values are refused.
  Keep(&s->mwUserWakuNo, before.mwUserWakuNo, 0, 0x7FFFFFFF);
  Keep(&s->koeDuckVolume, before.koeDuckVolume, 0, 255);
  Keep(&s->koeMode, before.koeMode, 0, 2);
  Keep(&s->msgAutoMinTime, before.msgAutoMinTime, 0, 0x7FFFFFFF);
  Keep(&s->msgAutoCharTime, before.msgAutoCharTime, 0, 0x7FFFFFFF);
  // This list and the next are paired by position. A new switch needs its place at the same index
  // in both, or it would fall back to another field's value.
  int32_t* switches[] = {&s->koeDuckEnabled, &s->curMonoCursor, &s->mwNoAnim,     &s->saveConfirm,
                         &s->bgmMode,        &s->bgmEnabled,    &s->pcmEnabled,   &s->seEnabled,
                         &s->msgAutoMode,    &s->dbgRedrawMask, &s->dbgDebugFlag, &s->dbgStepMode,
                         &s->dbgAllHidden};
  const int32_t* old[] = {&before.koeDuckEnabled, &before.curMonoCursor, &before.mwNoAnim,
                          &before.saveConfirm,    &before.bgmMode,       &before.bgmEnabled,
                          &before.pcmEnabled,     &before.seEnabled,     &before.msgAutoMode,
                          &before.dbgRedrawMask,  &before.dbgDebugFlag,  &before.dbgStepMode,
                          &before.dbgAllHidden};
  for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i)
    Keep(switches[i], *old[i], 0, 1);
  // These flags are normalised instead of put back: a byte of 7 becomes 1.
  for (uint8_t& on : s->koeCharEnabled) on = on ? 1 : 0;
  Terminate(s->dbgOrgFolder, sizeof s->dbgOrgFolder);
  Terminate(s->dbgEditorPath, sizeof s->dbgEditorPath);
  Terminate(s->tag, sizeof s->tag);
}

// The output format codes are single format bits.
bool IsFormatCode(int32_t v) {
  // v & (v - 1) clears the lowest set bit, so 8 & 7 gives 0 and passes, while 12 & 11 gives 8 and
  // fails. Values refused here still get a chance with DsIsFormatCode.
  return (v > 0 && v <= 0x80000 && (v & (v - 1)) == 0) || DsIsFormatCode(v);
}

// Copies kFontFaceSize bytes whatever the text's length, so the source must be a buffer of at
// least that size. The end is forced in the local copy, as the source may lack one and is not to
// be changed.
void CopyFace(char* destination, const char* source) {
  char face[kFontFaceSize];
  MemCopy(face, source, kFontFaceSize);
  face[kFontFaceSize - 1] = '\0';
  StrCopyLimit(destination, face, kFontFaceSize);
}

}  // namespace

void SysSystemFileName(char* out, int32_t size) { FmtString(out, size, "%s.sav", gBaseName); }

// Starts from an empty record, so nothing from an earlier save remains in a field that is not set
// here.
void SysEnvStore(EnvSettings* record) {
  *record = EnvSettings{};
  record->priority = gPriority;
  record->cpuLoad = gCpuLoad;
  record->scrSaverSpeed = gScrSaverSpeed;
  record->sizeMode = gSizeMode;
  record->dsFormatCode = gDsFormatCode;
  record->msgSpeed = gMsgSpeed;
  CopyFace(record->fontUserFace, gFontUserFace);
  record->fontUserShadow = gFontUserShadow;
  record->fontUserQuality = gFontUserQuality;
  record->fontBold = gFontBold;
  record->gameClock = gGameClock;
  record->frameClock = gFrameClock;
  record->threadClock = gThreadClock.load();
  record->gamePrevClock = gGamePrevClock;
  record->framePrevClock = gFramePrevClock;
  record->clockSkip = gClockSkip;
  record->clockStarted = gClockStarted;
  record->clockMaxStep = gClockMaxStep;
  record->clockSlowDown = gClockSlowDown;
  record->clockSpeedUp = gClockSpeedUp;
}

// Fields are judged one by one, so a bad value costs only itself and the rest of the record still
// applies.
void SysEnvApply(const EnvSettings* r) {
  if (InRange(r->priority, 0, 1)) gPriority = r->priority;
  if (InRange(r->cpuLoad, 0, 12)) gCpuLoad = r->cpuLoad;
  if (InRange(r->scrSaverSpeed, 0, 4)) gScrSaverSpeed = r->scrSaverSpeed;
  if (InRange(r->sizeMode, -1, 6)) gSizeMode = r->sizeMode;
  if (IsFormatCode(r->dsFormatCode)) gDsFormatCode = r->dsFormatCode;
  if (InRange(r->msgSpeed, 0, 6)) gMsgSpeed = r->msgSpeed;
  // An empty face changes nothing. Otherwise the player's choice and the face in use are set
  // together, as are shadow and quality below, so that the two start out equal.
  if (r->fontUserFace[0]) {
    CopyFace(gFontUserFace, r->fontUserFace);
    CopyFace(gFontFace, r->fontUserFace);
  }
  gFontUserShadow = gFontShadow = r->fontUserShadow ? 1 : 0;
  if (InRange(r->fontUserQuality, 0, 2)) gFontUserQuality = gFontQuality = r->fontUserQuality;
  gFontBold = r->fontBold ? 1 : 0;
  gGameClock = r->gameClock;
  gFrameClock = r->frameClock;
  gThreadClock = r->threadClock;
  gGamePrevClock = r->gamePrevClock;
  gFramePrevClock = r->framePrevClock;
  gClockSkip = r->clockSkip;
  // The record was stored after frames had run, so it says the game clock had started; a run's
  // first frame still must not advance it (its time is the whole start-up).
  gClockStarted = 0;
  gClockMaxStep = r->clockMaxStep;
  if (InRange(r->clockSlowDown, -1, 3)) gClockSlowDown = r->clockSlowDown;
  if (InRange(r->clockSpeedUp, 0, 3)) gClockSpeedUp = r->clockSpeedUp;
}

int32_t SysSaveSystemFile() {
  char name[kFilePathSize];
  SysSystemFileName(name, sizeof name);
  if (gSetupInfo.iniRefused) {
    // Written from a run on the built-in settings, the file would keep their screen mode and
    // the rest over the next runs, once Gameexe.ini is mended: the last good run's file stays.
    if (!gSetupInfo.settingsKeptSaid) {
      // Remembered in gSetupInfo, so that further calls in this run return 1 without repeating the
      // line.
      gSetupInfo.settingsKeptSaid = 1;
      char path[kFilePathSize];
      // If no full path can be built, the message still names the file by its bare name.
      if (!FileMakePath(name, kFileBaseSave, kFileKindSaveData, path))
        StrCopyLimit(path, name, sizeof path);
      PlatErrorLineFile(
          "the settings file %s is left as it was: Gameexe.ini was not read, so the settings of "
          "this run are not kept",
          path);
    }
    return 1;
  }
  gSysSave.size = kSysSaveSize;
  gSysSave.version = kSysSaveVersion;
  SysGetLocalDateTime(&gSysSave.written);
  // Clears the whole field first, so no old bytes follow the tag into the file.
  MemFill(gSysSave.tag, kSysSaveTagSize, 0);
  StrCopy(gSysSave.tag, kSysSaveTag);
  SysEnvStore(&gSysSave.env);
  // Without a living window the block keeps the position it had, for instance the -1 from
  // InitPlayerSettings.
  if (gMainWnd && PlatWindowExists(gMainWnd)) {
    PlatRect r{};
    PlatWindowGetRect(gMainWnd, &r);
    gSysSave.windowLeft = r.left;
    gSysSave.windowTop = r.top;
  }
  DbgSaveLayouts();
  if (FileWriteReplace(name, &gSysSave, kSysSaveSize, kFileBaseSave, kFileKindSaveData)) return 1;
  FileWriteFailedLine("the settings file ", name, kFileBaseSave, kFileKindSaveData);
  return 0;
}

void SysLoadSystemFile() {
  char name[kFilePathSize];
  SysSystemFileName(name, sizeof name);
  MemHandle handle = nullptr;
  uint8_t* data = nullptr;
  int32_t size = FileRead(name, &handle, &data, "LOAD", kFileBaseSave, kFileKindSaveData);
  // The length is tested before the data is looked at as a block, so a short read never reaches
  // the fields. Of a longer file only the first kSysSaveSize bytes are used.
  if (size >= kSysSaveSize) {
    const SysSaveBlock* file = reinterpret_cast<const SysSaveBlock*>(data);
    if (file->size == kSysSaveSize &&
        StrCompareN(file->tag, kSysSaveTag, sizeof kSysSaveTag) == 0) {
      // Has to be taken before the copy below overwrites the start-up values that CheckRestored
      // puts back.
      const SysSaveBlock before = gSysSave;
      MemCopy(&gSysSave, data, kSysSaveSize);
      CheckRestored(&gSysSave, before);
      SysEnvApply(&gSysSave.env);
    }
  }
  // Also reached when the file was refused, so the buffer is freed either way.
  if (handle) MemFree(&handle, &data);
}
