/*
 * Works out at start-up where the game's files lie, which CD drives matter, how the BGM can be
 * played and what the player's settings begin with. SysStartupConfig runs the steps, and they pass
 * results on through globals, so their order counts: the ini comes before the registry, folders
 * are settled before files are looked for, and names and drives are known before the BGM choice is
 * decided. Several results, such as gBgmChoiceLevel and gSetupInfo, are read again by the reports.
 */
#include "life/setup.h"

#include <cstdio>

#include "core/config/ini.h"
#include "core/config/say.h"
#include "core/config/settings.h"
#include "core/config/texts.h"
#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/env.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/flagini.h"
#include "debug/window.h"
#include "graphics/cgtable.h"
#include "graphics/dispmap.h"
#include "graphics/font.h"
#include "graphics/init.h"
#include "life/startup.h"
#include "message/fontdialog.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_file.h"
#include "script/init.h"
#include "script/seen.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/sound.h"
#include "state/names.h"
#include "state/saveblock.h"

namespace {

constexpr char kBonusMark[] = "BonusCD.env";
constexpr int32_t kProbeBytes = 20480;
constexpr int32_t kSysComBgm = 11;  // the system-command item of the BGM choice
constexpr int32_t kSysComFont = 9;  // the item whose text titles the font dialog

// Folder kinds the #FOLDNAME entries replace, in the entries' order.
constexpr int32_t kFoldKinds[kFoldCount] = {kFileKindTxt, kFileKindDat, kFileKindAnm, kFileKindArd,
                                            kFileKindPdt, kFileKindG00, kFileKindM00, kFileKindWav,
                                            kFileKindBgm, kFileKindKoe, kFileKindMov};

// Gives 0 for A up to 25 for Z, and -1 when there is no CD-ROM drive; the lowest letter wins.
int32_t FirstCdRomDrive() {
  for (int32_t d = 0; d < 26; ++d)
    if (PlatDriveGetType(static_cast<char>('A' + d)) == PlatDriveType::CdRom) return d;
  return -1;
}

// The range is tested first, so the -1 for "no drive" is simply not a CD-ROM and no letter is made
// from it.
bool IsCdRom(int32_t drive) {
  return drive >= 0 && drive < 26 &&
         PlatDriveGetType(static_cast<char>('A' + drive)) == PlatDriveType::CdRom;
}

// FileExists answers 2 for a folder and 1 for a file, so here and in IsFile a name of the wrong
// sort counts as not there.
bool IsFolder(const char* name, int32_t base, int32_t kind) {
  return FileExists(name, base, kind) == 2;
}

bool IsFile(const char* name, int32_t base, int32_t kind) {
  return FileExists(name, base, kind) == 1;
}

void ReadRegistry(SetupInfo* s) {
  RegReadInt(s->keyPath, "DAT_EXIST", &s->datExist);
  RegReadInt(s->keyPath, "BGM_EXIST", &s->bgmExist);
  RegReadInt(s->keyPath, "KOE_EXIST", &s->koeExist);
  RegReadInt(s->keyPath, "MOV_EXIST", &s->movExist);
  RegReadValue(s->keyPath, "SAV_FOLDER", s->savFolder, kFilePathSize);
  RegReadValue(s->keyPath, "DAT_FOLDER", s->datFolder, kFilePathSize);
  RegReadValue(s->keyPath, "BGM_FOLDER", s->bgmFolder, kFilePathSize);
  RegReadValue(s->keyPath, "KOE_FOLDER", s->koeFolder, kFilePathSize);
  RegReadValue(s->keyPath, "MOV_FOLDER", s->movFolder, kFilePathSize);
  RegReadValue(s->keyPath, "CD_DRIVE", s->cdDrive, kFilePathSize);
  RegReadValue(s->keyPath, "DISK_MARK", s->diskMark, kFilePathSize);
  // RegReadInt returns 0 when it read the value. The flag keeps a stored 0 apart from a value that
  // is absent.
  s->volFadeFound = RegReadInt(s->keyPath, "CDDAVolFade", &s->volFade) == 0;
  s->deviceTypeFound = RegReadInt(s->keyPath, "CDDADeviceType", &s->deviceType) == 0;
  char* folders[5] = {s->savFolder, s->datFolder, s->bgmFolder, s->koeFolder, s->movFolder};
  // The case is changed before the cutting below, because StrCutSuffix compares bytes exactly.
  for (char* f : folders) StrChangeCase(f, 1);
  const int32_t kinds[3] = {kFoldBgm, kFoldKoe, kFoldMov};
  char* cut[3] = {s->bgmFolder, s->koeFolder, s->movFolder};
  for (int32_t i = 0; i < 3; ++i) {
    StrCutBackslash(cut[i]);
    StrCutSuffix(cut[i], gFoldNames[kinds[i]].folder);
  }
  for (char* f : folders) StrCutBackslash(f);
}

// Takes the registry's folders over as a set or not at all; the save folder decides for the
// others. When it is empty, the base folders stay as they are and folderAccepted stays unset.
void AcceptSetupFolder(SetupInfo* s) {
  if (!s->savFolder[0]) return;
  bool accepted = false;
  if (PlatPathGetKind(s->savFolder) == PlatPathKind::Folder) {
    // Outside debug mode it is enough that the folder exists. In debug mode a folder other than
    // the program's own needs a Yes, so that a developer's copy does not silently use an installed
    // game's files.
    if (!gDebugMode) {
      accepted = true;
    } else {
      char a[kFilePathSize], b[kFilePathSize];
      // Compared on copies, so the change of case stays out of the paths that are used and shown.
      StrCopyLimit(a, s->savFolder, kFilePathSize);
      StrCopyLimit(b, gBaseDirs[kFileBaseProgram], kFilePathSize);
      StrChangeCase(a, 1);
      StrChangeCase(b, 1);
      if (StrCompare(a, b) == 0) {
        accepted = true;
      } else {
        char text[2048];
        FmtString(text, sizeof text, kTxtSetupElsewhere, s->savFolder, gBaseDirs[kFileBaseProgram],
                  s->keyPath);
        accepted = PlatBoxShow(text, kTxtWarning, PlatBoxButtons::YesNo, PlatBoxIcon::Warning) ==
                   kPlatBoxYes;
      }
    }
  } else {
    char text[kFilePathSize + 128];
    FmtString(text, sizeof text, kTxtSetupMissing, s->savFolder);
    char form[kFilePathSize + 160];
    // The doubled percent sign leaves a %s in form. The key path is filled in here, and the
    // folder's place is left for ConfigSayFault.
    std::snprintf(form, sizeof form,
                  "the setup folder %%s that the registry key %s names (SAV_FOLDER) does not "
                  "exist: the game folder is used instead",
                  s->keyPath);
    ConfigSayFault(form, s->savFolder, text, kTxtWarning, PlatBoxIcon::Warning);
  }
  s->folderAccepted = accepted ? 1 : 0;
  if (!accepted) return;
  const struct {
    const char* folder;
    int32_t base;
  } bases[] = {{s->savFolder, kFileBaseSave},
               {s->datFolder, kFileBaseData},
               {s->bgmFolder, kFileBaseBgm},
               {s->koeFolder, kFileBaseVoice},
               {s->movFolder, kFileBaseMovie}};
  // A folder that the registry left empty keeps its base as it was.
  for (const auto& b : bases)
    if (b.folder[0]) StrCopyLimit(gBaseDirs[b.base], b.folder, kFilePathSize);
}

// Leaves state 1 for a mark found on a CD, 2 for one in the program folder in debug mode, and 0
// for neither. Even without a mark the first CD-ROM drive is taken as the game's drive; it is -1
// only when there is none.
void FindGameCd() {
  gDiscMarkState = 0;
  gGameCdDrive = -1;
  char mark[kFilePathSize];
  StrCopyLimit(mark, gSetupInfo.diskMark, kFilePathSize);
  FileSetExt(mark, "env", kFilePathSize);
  if (!gSetupInfo.diskMark[0]) {
    gGameCdDrive = FirstCdRomDrive();
  } else {
    if (SysNameIsPlain(mark)) {
      // Stops at the first drive that carries the mark: if D and E both do, the drive is 3.
      for (int32_t d = 0; d < 26 && gDiscMarkState == 0; ++d) {
        if (IsCdRom(d) && FileExistsOnDrive(d, mark)) {
          gDiscMarkState = 1;
          gGameCdDrive = d;
        }
      }
    }
    if (gDiscMarkState == 0) {
      gGameCdDrive = FirstCdRomDrive();
      if (gDebugMode && SysNameIsPlain(mark) && IsFile(mark, kFileBaseProgram, -1))
        gDiscMarkState = 2;
    }
  }
  gBonusCdState = 0;
  // The bonus mark is looked for only on the drive chosen above, so this has to follow that
  // search.
  if (gGameCdDrive != -1 && IsCdRom(gGameCdDrive) && FileExistsOnDrive(gGameCdDrive, kBonusMark))
    gBonusCdState = 1;
  if (gDebugMode && gBonusCdState == 0 && IsFile(kBonusMark, kFileBaseProgram, -1))
    gBonusCdState = 2;
}

// Compares the names of the CD and sound lists in both directions. If either list is empty, the
// three flags stay 0 and no entry is marked, so a reader must test the counts too before taking 0
// to mean that the names agree.
void CrossCheckNames() {
  gBgmSharedName = gBgmCdOnly = gBgmDsOnly = 0;
  if (gDsTrackEntries <= 0 || gCdTrackEntries <= 0) return;
  for (int32_t c = 0; c < gCdTrackEntries; ++c) {
    bool hit = false;
    for (int32_t d = 0; d < gDsTrackEntries && !hit; ++d)
      hit = StrCompare(gCdTracks[c].name, gDsTracks[d].name) == 0;
    if (hit) {
      gBgmSharedName = 1;
    } else {
      gBgmCdOnly = 1;
      gCdTracks[c].noFileEntry = 1;
    }
  }
  for (int32_t d = 0; d < gDsTrackEntries; ++d) {
    bool hit = false;
    for (int32_t c = 0; c < gCdTrackEntries && !hit; ++c)
      hit = StrCompare(gCdTracks[c].name, gDsTracks[d].name) == 0;
    if (!hit) {
      gBgmDsOnly = 1;
      gDsTracks[d].noCdEntry = 1;
    }
  }
}

void FindCdDaDrive() {
  gCdNeedMark = 1;
  gCdAudioTracks = 0;
  gCdDaDrive = -1;
  gCdTrackCount = 0;
  if (gCdTrackEntries > 0) {
    gCdTrackCount = CdCountAudioTracks(&gCdDaDrive);
    if (gCdDaDrive != -1 && gCdTrackCount > 0) {
      gCdAudioTracks = 1;
    } else if (gDebugMode) {
      // In debug mode a CD without the mark will do, so the count is repeated with the demand
      // lifted. gCdNeedMark then stays 0 after the search.
      gCdNeedMark = 0;
      gCdTrackCount = CdCountAudioTracks(&gCdDaDrive);
      if (gCdDaDrive != -1 && gCdTrackCount > 0) gCdAudioTracks = 1;
    }
  }
  gCdUseFoundDrive = 1;
  for (int32_t& f : gSetupInfo.onCd) f = 0;
  if (gCdDaDrive == -1) return;
  // Built as "D:" without a backslash, so only a base folder that is the drive's root matches, not
  // D:\GAME. This relies on ReadRegistry having cut the trailing backslash.
  char drive[3] = {static_cast<char>('A' + gCdDaDrive), ':', 0};
  const struct {
    int32_t kind, base, present;
  } kinds[] = {{kSetupSave, kFileBaseSave, gSetupInfo.saveFolderPresent},
               {kSetupData, kFileBaseData, gSetupInfo.dataFolderPresent},
               {kSetupBgm, kFileBaseBgm, gSetupInfo.bgmFolderPresent},
               {kSetupKoe, kFileBaseVoice, gSetupInfo.koeFolderPresent},
               {kSetupMov, kFileBaseMovie, gSetupInfo.movFolderPresent}};
  for (const auto& k : kinds)
    if (k.present && StrCompare(drive, gBaseDirs[k.base]) == 0) gSetupInfo.onCd[k.kind] = 1;
}

// Finds each entry's file and turns its positions from frames into bytes. The entry itself is
// overwritten, so a second run would multiply the positions again.
void CheckBgmFiles() {
  gBgmDsFileMissing = 0;
  for (int32_t i = 0; i < gDsTrackEntries; ++i) {
    DsTrackEntry& e = gDsTracks[i];
    char name[kFilePathSize];
    int32_t found = -1;
    const char* exts[3] = {"wav", "nwa", "mp3"};
    // The first ending that exists wins, in the order wav, nwa, mp3. A name with path parts is not
    // tried and counts as missing.
    for (int32_t x = 0; x < 3 && found < 0 && SysNameIsPlain(e.file); ++x) {
      StrCopyLimit(name, e.file, kFilePathSize);
      FileSetExt(name, exts[x], kFilePathSize);
      if (IsFile(name, kFileBaseBgm, kFileKindBgm)) found = x;
    }
    if (found < 0) {
      e.fileMissing = 1;
      gBgmDsFileMissing = 1;
    } else if (found < 2) {
      // Only wav (0) and nwa (1) get here; the positions of an mp3 stay as they are. A frame size
      // of 0 means that the probe failed, and also leaves them.
      int32_t frame = SysProbeWaveFrame(name, kFileBaseBgm, kFileKindBgm, found == 1);
      if (frame != 0) {
        e.start = SysFramesToBytes(e.start, frame);
        e.loop = SysFramesToBytes(e.loop, frame);
        e.end = SysFramesToBytes(e.end, frame);
      }
    }
  }
  // Lost means missing as a file and without a CD entry of the same name. It relies on the marks
  // that CrossCheckNames made earlier.
  gBgmDsLost = 0;
  for (int32_t i = 0; i < gDsTrackEntries; ++i)
    if (gDsTracks[i].fileMissing && gDsTracks[i].noCdEntry) gBgmDsLost = 1;
}

// Level 0 means that CD audio cannot stand in, 1 that it must because a sound file is missing, 2
// that the ini decides, and 3 that the menu item is on as well.
void DecideBgmChoice() {
  gBgmChoiceLevel = 0;
  if (gCdAudioTracks && gCdDaAllowed && (gBgmSharedName || gDsTrackEntries <= 0)) {
    gBgmChoiceLevel = 1;
    if (!gBgmDsFileMissing) {
      gBgmChoiceLevel = 2;
      if (gSysComConfigs[kSysComBgm].mode == 1) gBgmChoiceLevel = 3;
    }
  }
  gBgmBonusAsked = gBgmBonusAnswer = 0;
  // The shared name is demanded again, since level 2 or 3 is also reached with no sound entries,
  // where there would be nothing to choose between.
  if (gCdAudioTracks && gCdDaAllowed && gBgmSharedName && !gBgmDsFileMissing && gDiscMarkState &&
      gBonusCdState) {
    gBgmBonusAsked = 1;
    if (PlatBoxShow(kTxtBonusQuestion, kTxtBonusCaption, PlatBoxButtons::YesNo,
                    PlatBoxIcon::Question) == kPlatBoxYes) {
      gBgmBonusAnswer = 1;
      // InitPlayerSettings later copies gIniBgmMode into gBgmMode, so without this line a Yes
      // would be lost.
      gIniBgmMode = 1;
      gBgmMode = 1;
    }
  }
}

// One line on the error stream; the format takes one text.
void MakeSaveFolder() {
  if (!gIniSaveUse || gSetupInfo.saveFolderPresent) return;
  char path[kFilePathSize];
  FmtString(path, sizeof path, "%s\\%s", gBaseDirs[kFileBaseSave], gFolderNames[kFileKindSaveData]);
  FileCreateDirs(path);
  // Success is judged by looking for the folder again, not by a result of FileCreateDirs.
  if (IsFolder(nullptr, kFileBaseSave, kFileKindSaveData)) {
    gSetupInfo.saveFolderPresent = 2;
  } else {
    char text[128];
    std::snprintf(text, sizeof text, "cannot make the save folder %%s (%s)", PlatFileError());
    PlatErrorLineFile(text, path);
  }
}

// Gives the settings the values that SysLoadSystemFile falls back to, so it has to run before that
// file is read. It must also follow DecideBgmChoice, which can change gIniBgmMode.
void InitPlayerSettings() {
  const char* face = gIniInitFontType == 1 ? kTxtFontMincho : kTxtFontGothic;
  StrCopyLimit(gFontFace, face, kFontFaceSize);
  StrCopyLimit(gFontUserFace, face, kFontFaceSize);
  // 0 and 2 are kept and anything else becomes 1, so the result fits the 0 to 2 that SysEnvApply
  // accepts.
  gFontQuality = gFontUserQuality = gIniInitFontQuality == 0 ? 0 : gIniInitFontQuality == 2 ? 2 : 1;
  gFontBold = gIniInitFontWeight != 0 ? 1 : 0;
  FontSetDialogTitle(gSysComConfigs[kSysComFont].text);
  gMsgSpeed = gIniInitMessageSpeed;
  for (int32_t i = 0; i < 5; ++i) gMwUserAttr[i] = gIniWindowAttr[i];
  gKoeMode = gIniInitKoeMode;
  gDbgRedrawMask = gDbgObjectFilter = gDbgDebugFlag = gDbgStepMode = 0;
  gSysSave.windowLeft = gSysSave.windowTop = -1;
  gSysSave.dbgRestartScene = gSysSave.dbgRestartEntry = -1;
  gDbgOrgFolder[0] = gDbgEditorPath[0] = '\0';
  gBgmEnabled = gPcmEnabled = gSeEnabled = 1;
  gMsgAutoMode = 0;
  gMsgAutoMinTime = 500;
  gMsgAutoCharTime = 100;
  gCurMonoCursor = 0;
  gMwNoAnim = 0;
  gSaveConfirm = 1;
  gBgmMode = gIniBgmMode;
  DbgMessageInit();
  DbgResetLayouts();
  static constexpr int32_t kFormats[6] = {2, 8, 32, 128, 512, 2048};
  // The ini's number is an index: 3 gives 128. An index outside 0 to 5 leaves the format code
  // alone.
  if (gIniSoundDefault >= 0 && gIniSoundDefault < 6) gDsFormatCode = kFormats[gIniSoundDefault];
  for (int32_t& v : gSysSave.volumes) v = 255;
  for (int32_t i = 0; i < kKoeCharCount; ++i) gKoeCharEnabled[i] = gIniKoeOnOff[i];
  gKoeDuckEnabled = gIniBgmKoeFadeUse;
  gKoeDuckVolume = gIniBgmKoeFadeVol;
}

}  // namespace

void StrCutSuffix(char* text, const char* suffix) {
  if (!text || !suffix || !*suffix) return;
  const int32_t n = StrSize(text) - 1;
  const int32_t m = StrSize(suffix) - 1;
  if (n < m) return;
  // The suffix must start where a character starts and right after a separator.
  int32_t i = 0;
  while (i < n - m) i += StrIsLead(static_cast<uint8_t>(text[i])) && text[i + 1] ? 2 : 1;
  // The walk goes by whole characters, so if it steps past n - m, the suffix would begin inside a
  // two-byte character and the text stays.
  if (i != n - m || MemCompare(text + i, suffix, m) != 0) return;
  if (i > 0 && text[i - 1] != '\\') return;
  if (i > 1 && StrIsLead(static_cast<uint8_t>(text[i - 2]))) {
    // The "\" before the suffix may be a two-byte character's second byte.
    int32_t j = 0;
    while (j < i - 1) j += StrIsLead(static_cast<uint8_t>(text[j])) && text[j + 1] ? 2 : 1;
    if (j != i - 1) return;
  }
  text[i] = '\0';
}

// Removes one trailing backslash at most. The walk remembers where the last character starts, so a
// two-byte character whose second byte equals a backslash is left whole.
void StrCutBackslash(char* text) {
  if (!text || !*text) return;
  int32_t last = -1;
  for (int32_t i = 0; text[i];) {
    last = i;
    i += StrIsLead(static_cast<uint8_t>(text[i])) && text[i + 1] ? 2 : 1;
  }
  if (last >= 0 && text[last] == '\\' && text[last + 1] == '\0') text[last] = '\0';
}

// Accepts a name without separators, colon, wildcards or "..", so that a name from the ini or
// registry cannot lead out of the folder it is joined to. Null gives 0, an empty name 1. Two-byte
// characters are skipped as pairs, so their second byte is not taken for a separator.
int32_t SysNameIsPlain(const char* name) {
  if (!name) return 0;
  for (int32_t i = 0; name[i];) {
    const uint8_t c = static_cast<uint8_t>(name[i]);
    if (StrIsLead(c) && name[i + 1]) {
      i += 2;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') return 0;
    if (c == '.' && name[i + 1] == '.') return 0;
    ++i;
  }
  return 1;
}

int32_t SysProbeWaveFrame(const char* name, int32_t base, int32_t kind, int32_t isNwa) {
  char path[kFilePathSize];
  if (!FileMakePath(name, base, kind, path)) return 0;
  // The sound channels read the header as they will when the music plays; channel 0 is free
  // this early and is closed again at once, also when the file could not be loaded.
  const int32_t opened = DsOpenWave(0, path, 0, kProbeBytes, 0, isNwa);
  // Returns before the stop below, since no channel was opened.
  if (opened == kDsNoChannel) return 0;
  int32_t channels = 0, bits = 0, rate = 0;
  // Channels times bytes per sample: 16-bit stereo gives 2 * (16 / 8) = 4. A file that did not
  // load or has no readable format gives 0.
  int32_t frame =
      opened >= 0 && DsGetFormat(0, &channels, &bits, &rate) ? channels * (bits / 8) : 0;
  DsStopChannelLocked(0);
  if (frame == 0) {
    // The positions then stay in sample frames, which plays the track from the wrong places.
    PlatErrorLineFile(
        "cannot read the sound format of the BGM file %s: its positions stay in sample frames",
        path);
  }
  return frame;
}

// 44100 frames of 4 bytes become 176400. Negative values and those from kBgmPositionLimit up pass
// through unchanged. The product is formed in 64 bits, and one that does not fit, such as
// 600000000 * 4, gives the value back as it was.
int32_t SysFramesToBytes(int32_t value, int32_t frameBytes) {
  if (value < 0 || value >= kBgmPositionLimit) return value;
  const int64_t bytes = static_cast<int64_t>(value) * frameBytes;
  return bytes <= 0x7FFFFFFF ? static_cast<int32_t>(bytes) : value;
}

void SysFindSeenPack() {
  gSeenPackPlace = 0;
  const char* pack = gFoldNames[kFoldTxt].pack;
  if (gSeenInProgramFolder && SysNameIsPlain(pack) && IsFile(pack, kFileBaseProgram, -1))
    gSeenPackPlace = 1;
}

void SysStartupConfig() {
  GrpInitScreenSize();
  ScriptInitKeyMap();
  DispMapAlloc();
  gMwUserWakuNo = 0;
  // The defaults go in before the ini is read, so that what it does not mention still has a value.
  IniSetDefaults(gCommandLine);
  const int32_t iniRead = IniLoad(gMainWnd, "gameexe.ini");
  DbgFlagIniLoad();
  gMemTracking = gDebugMode ? 1 : 0;

  // The block is cleared only now, so the ini's result waits in iniRead until it can be stored.
  // iniRefused later makes SysSaveSystemFile leave the old file alone.
  gSetupInfo = SetupInfo{};
  SetupInfo& s = gSetupInfo;
  s.iniRefused = iniRead ? 0 : 1;
  if (gRegName[0]) FmtString(s.keyPath, kFilePathSize, "Software\\%s", gRegName);
  s.keyFound = RegKeyExists(s.keyPath);
  // Needs the ini loaded, because the suffixes it cuts come from gFoldNames.
  if (s.keyFound) ReadRegistry(&s);
  AcceptSetupFolder(&s);
  // Has to come before the folder checks below, which look for these names. A name with path parts
  // is passed over and the kind keeps the name it had.
  for (int32_t k = 0; k < kFoldCount; ++k) {
    const char* folder = gFoldNames[k].folder;
    if (SysNameIsPlain(folder))
      StrCopyLimit(gFolderNames[kFoldKinds[k]], folder, kFileKindNameSize);
  }

  // A mark from the registry goes before gDiskMark. It must be settled before CdSetMarkFile and
  // FindGameCd use it.
  if (!s.diskMark[0]) StrCopyLimit(s.diskMark, gDiskMark, kFilePathSize);
  CdSetMarkFile(s.diskMark);
  CdSetVolumeMethod(s.deviceType);
  // The value is turned round: 0 passes 1 and anything else passes 0.
  CdSetVolumeFades(s.volFade == 0 ? 1 : 0);
  FindGameCd();

  s.saveFolderPresent = IsFolder(nullptr, kFileBaseSave, kFileKindSaveData) ? 1 : 0;
  s.dataFolderPresent = 1;
  s.bgmFolderPresent = IsFolder(nullptr, kFileBaseBgm, kFileKindBgm) ? 1 : 0;
  s.koeFolderPresent = IsFolder(nullptr, kFileBaseVoice, kFileKindKoe) ? 1 : 0;
  s.movFolderPresent = IsFolder(nullptr, kFileBaseMovie, kFileKindMov) ? 1 : 0;

  // Fixed order: FindCdDaDrive reads the folder flags set above, CheckBgmFiles the marks from
  // CrossCheckNames, and DecideBgmChoice the results of all three.
  CrossCheckNames();
  FindCdDaDrive();
  gCdDaAllowed = 1;
  const struct {
    int32_t need, kind;
  } needs[] = {{gIniCddaDatSetupNeed, kSetupData},
               {gIniCddaBgmSetupNeed, kSetupBgm},
               {gIniCddaKoeSetupNeed, kSetupKoe},
               {gIniCddaMovSetupNeed, kSetupMov}};
  // A part that the ini wants set up but that still lies on the audio CD's drive rules CD music
  // out. One such part is enough.
  for (const auto& n : needs)
    if (n.need && s.onCd[n.kind]) gCdDaAllowed = 0;
  CheckBgmFiles();
  DecideBgmChoice();

  gSaveCdDrive = -1;
  const char* save = gBaseDirs[kFileBaseSave];
  if (save[0] && save[1] == ':') {
    // Raises a small letter by subtracting 32, so 'd' (100) becomes 'D' (68) and drive 3.
    const char letter =
        save[0] >= 'a' && save[0] <= 'z' ? static_cast<char>(save[0] - 32) : save[0];
    if (letter >= 'A' && letter <= 'Z' && IsCdRom(letter - 'A')) gSaveCdDrive = letter - 'A';
  }

  SysFindSeenPack();
  SeenScanFiles();
  if (!SeenAnyFound()) {
    SeenReportNoneFound(PlatErrorLineFile);
    // A debug run goes on without scenes. Otherwise the flag is set, and the next step then makes
    // no save folder for a game that cannot be played.
    s.nothingToPlay = gDebugMode ? 0 : 1;
  }
  if (!s.nothingToPlay) MakeSaveFolder();
  InitPlayerSettings();

  SeLoadAll();
  SndInitRequestSet(&gSaveBlock.seRequests);
  // Here and for the two tables below, the initialisation goes before the load, so that the loaded
  // entries are not wiped.
  KoeSyncInit();
  KoeSyncLoad();
  CgInitTable();
  CgLoadTable();
  MsgInitEmoji();
  MsgLoadEmoji();
  if (gDebugMode) DbgMessageNameLog();

  ScriptInitStart();
  SaveInitTitle();
  WinUpdateCaption();
}
