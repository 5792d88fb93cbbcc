/*
 * Writes two reports into the debug message list, one on what the start-up configuration found and
 * one on missing files. SysReportSetup prints the globals that SysStartupConfig left behind and,
 * through ReportBgmSource, also stores the final source in gBgmMode. SysReportMissingFiles reads
 * gBgmMode, so it has to run second. Its lines go through MissingReport, which sets rules between
 * groups and remembers the kind of the last line for the closing rule.
 */
#include "life/reports.h"

#include "core/config/ini.h"
#include "core/config/settings.h"
#include "core/config/texts.h"
#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "graphics/cgtable.h"
#include "graphics/maskbank.h"
#include "graphics/mouse.h"
#include "life/setup.h"
#include "message/message.h"
#include "script/seen.h"
#include "sound/sound.h"

namespace {

constexpr int32_t kSysComBgm = 11;
constexpr int32_t kMaskEntries = 64;

void Line(const char* text, const char* detail = nullptr, int32_t alert = 0) {
  DbgMessage(text, detail, alert);
}
void ThinRule() { Line(kTxtThinRule, kTxtThinRule); }
void ThickRule(int32_t alert = 0) { Line(kTxtThickRule, kTxtThickRule, alert); }

// The same test by which DecideBgmChoice raises the level to 3, so report and decision agree on
// when the item counts.
bool BgmItemEnabled() { return gSysComConfigs[kSysComBgm].mode == 1; }
// A bonus CD state of 1 or 2, or the enabled item, is a reason to expect a choice. Without either,
// NoChoice stays silent and CountLine writes nothing for a count of 0.
bool ChoiceExpected() { return gBonusCdState != 0 || BgmItemEnabled(); }
void NoChoice() {
  if (ChoiceExpected()) Line(kTxtNoChoice);
}

// How many BGM entries of one source there are, or, where a choice is expected, that there are
// none and so no choice.
void CountLine(int32_t count, const char* countFormat, const char* none) {
  if (count > 0) {
    char text[256];
    FmtString(text, sizeof text, countFormat, count);
    Line(text);
  } else if (ChoiceExpected()) {
    Line(none);
    NoChoice();
  }
}

// Turns gBgmChoiceLevel into the mode, 1 for CD and 0 for sound files. Levels 0 and 1 force it;
// above them a bonus answer goes before the ini value, and the ini value before the mode already
// held.
void ReportBgmSource() {
  if (gBgmChoiceLevel == 3) Line(kTxtUserChoice, kTxtUserChoiceDetail);
  if (gBgmChoiceLevel == 0) {
    // For example 0 sound entries and 12 CD entries: the sound side has nothing to play, so the
    // mode becomes 1 although level 0 found no usable CD.
    if (gDsTrackEntries <= 0 && gCdTrackEntries > 0) {
      Line(kTxtBgmCd, kTxtCdOnlyDetail);
      gBgmMode = 1;
      return;
    }
    // gBgmMode still holds the earlier wish here, so it must be read before 0 is stored below; 1
    // means that CD was set and is now being replaced.
    if (gBgmMode == 1) {
      Line(kTxtBgmDsAuto, kTxtBgmDsAutoDetail);
    } else {
      Line(kTxtBgmDs, gCdTrackEntries <= 0 ? kTxtDsOnlyDetail : nullptr);
    }
    NoChoice();
    gBgmMode = 0;
  } else if (gBgmChoiceLevel == 1) {
    // Level 1 means that the CD can play while a sound file is missing, so CD is forced whatever
    // mode was set.
    if (gDsTrackEntries <= 0) {
      Line(kTxtBgmCd, kTxtCdOnlyDetail);
    } else {
      Line(kTxtBgmCdAuto, kTxtBgmCdAutoDetail);
    }
    NoChoice();
    gBgmMode = 1;
  } else if (gBgmBonusAsked) {
    if (gBgmBonusAnswer) {
      Line(kTxtBgmCd, kTxtBonusYesDetail);
    } else {
      Line(kTxtBgmDsNoStop, kTxtBonusNoDetail);
    }
    // The answer is 1 for yes and 0 for no, and so serves directly as the mode.
    gBgmMode = gBgmBonusAnswer;
  } else if (gBgmChoiceLevel == 2) {
    Line(gIniBgmMode == 1 ? kTxtBgmCd : kTxtBgmDs, kTxtBgmModeDetail);
    gBgmMode = gIniBgmMode;
  } else {
    // Level 3 without a bonus question: the mode already in gBgmMode stands and is only reported.
    Line(gBgmMode == 1 ? kTxtBgmCd : kTxtBgmDs,
         gBgmMode == 1 ? kTxtSavedCdDetail : kTxtSavedDsDetail);
  }
}

// The missing-file report's groups: a rule before a group's first line when an earlier group of
// the report wrote since the last rule, the group's line once, then one line per missing entry.
struct MissingReport {
  bool sinceRule = false;  // lines written since the last rule
  int32_t last = 0;        // 0 nothing since the report's rule, 1 lines of steps 1 or 3, 2 others
  // Set by a group's first line and cleared by Begin; while it is set, Open writes nothing.
  bool groupOpen = false;
  bool maskWrote = false;

  // Leaves sinceRule alone, so a group without entries does not swallow the rule that the next
  // written group needs.
  void Begin() { groupOpen = false; }
  void Write(const char* text, const char* detail, int32_t alert, int32_t kind) {
    Line(text, detail, alert);
    sinceRule = true;
    last = kind;
  }
  // The first line of a group.
  void Open(const char* group, const char* detail, int32_t kind) {
    if (groupOpen) return;
    if (sinceRule) {
      ThinRule();
      sinceRule = false;
    }
    Write(group, detail, 0, kind);
    groupOpen = true;
  }
  // Callers pass the group's heading with every entry. Open drops it after the first, and a group
  // with nothing missing leaves no trace.
  void Entry(const char* group, const char* line, int32_t kind) {
    Open(group, nullptr, kind);
    Write(line, nullptr, 0, kind);
  }
};

}  // namespace

void SysReportSetup() {
  char text[1024];
  FmtString(text, sizeof text, gSetupInfo.keyFound ? kTxtSetupFound : kTxtSetupNone, gRegName);
  Line(text);
  if (gGameCdDrive == -1) {
    Line(kTxtNoCdDrive);
  } else {
    // Drives are numbered from 0, so drive 3 gives 'D'.
    FmtString(text, sizeof text, kTxtCdDrive, 'A' + gGameCdDrive);
    Line(text);
  }
  const char* mark = gSetupInfo.diskMark;
  if (gDiscMarkState == 1) {
    FmtString(text, sizeof text, kTxtMarkOnCd, mark);
    Line(text, kTxtMarkOnCdDetail);
  } else if (gDiscMarkState == 2) {
    FmtString(text, sizeof text, kTxtMarkInFolder, mark);
    Line(text, kTxtDebugOnlyDetail);
  } else if (!mark[0]) {
    Line(kTxtMarkUnknown, kTxtMarkUnknownDetail);
  } else {
    FmtString(text, sizeof text, kTxtMarkMissing, mark);
    Line(text, kTxtMarkMissingDetail);
  }
  if (gBonusCdState == 1) {
    Line(kTxtBonusOnCd);
  } else if (gBonusCdState == 2) {
    Line(kTxtBonusInFolder, kTxtDebugOnlyDetail);
  } else {
    Line(kTxtBonusNone, kTxtBonusNoneDetail);
  }
  if (gSaveCdDrive != -1) {
    FmtString(text, sizeof text, kTxtSaveOnCd, 'A' + gSaveCdDrive);
    Line(text);
  }
  // MakeSaveFolder sets 2 when it made the folder in this run; 1 means that the folder was there
  // before.
  if (gSetupInfo.saveFolderPresent == 2) Line(kTxtSaveFolderMade);
  ThinRule();

  if (gCdTrackEntries > 0) {
    if (gCdAudioTracks) {
      char detail[128];
      FmtString(text, sizeof text, kTxtCddaDrive, 'A' + gCdDaDrive);
      FmtString(detail, sizeof detail, kTxtCddaTracks, gCdTrackCount);
      Line(text, detail);
    } else {
      Line(kTxtCddaNoDrive, kTxtCddaNoDriveDetail);
      NoChoice();
    }
  }
  CountLine(gDsTrackEntries, kTxtDsCount, kTxtDsNone);
  if (gBgmDsFileMissing) {
    Line(kTxtDsFileMissing);
    NoChoice();
  }
  CountLine(gCdTrackEntries, kTxtCdCount, kTxtCdNone);
  if (gDsTrackEntries > 0 && gCdTrackEntries > 0) {
    // With A and B on the CD side and B and C on the sound side, B is shared, A sets gBgmCdOnly
    // and C sets gBgmDsOnly, so both lines below appear.
    if (!gBgmCdOnly && !gBgmDsOnly) {
      Line(kTxtAllSame);
    } else if (gBgmSharedName) {
      if (gBgmCdOnly) Line(kTxtCdOnly, kTxtCdGameDetail);
      if (gBgmDsOnly) Line(kTxtDsOnly);
    } else {
      Line(kTxtAllDifferent, kTxtCdGameDetail);
    }
  }
  if (!gCdDaAllowed) {
    Line(kTxtSetupNeedMissing, kTxtSetupNeedDetail);
    NoChoice();
  } else {
    Line(kTxtSetupNeedDone, kTxtSetupNeedDetail);
  }
  // The no-choice line is written directly here, because NoChoice would keep silent when the item
  // is off and there is no bonus CD.
  if (gBgmSharedName && !BgmItemEnabled()) {
    Line(kTxtItemOff, kTxtItemOffDetail);
    Line(kTxtNoChoice);
  } else if (!gBgmSharedName) {
    if (gBonusCdState != 0) {
      Line(kTxtBonusNoShared);
      Line(kTxtNoChoice);
    }
    if (BgmItemEnabled()) {
      Line(kTxtItemOnNoShared);
      Line(kTxtNoChoice);
    }
  }
  ThinRule();
  ReportBgmSource();

  // Keeps the pack line and the scene lines under one rule, and leaves the rule out when there are
  // neither.
  bool ruled = false;
  if (gSeenPackPlace) {
    ThinRule();
    ruled = true;
    FmtString(text, sizeof text, kTxtPackInFolder, gFoldNames[kFoldTxt].pack);
    Line(text, kTxtSeenInFolderDetail);
  }
  for (int32_t scene = 0; scene < kSeenCount; ++scene) {
    if (gSeenWhere[scene] != 2) continue;
    if (!ruled) ThinRule();
    ruled = true;
    FmtString(text, sizeof text, kTxtSeenInFolder, scene);
    Line(text, kTxtSeenInFolderDetail);
  }
  ThickRule();
}

void SysReportMissingFiles() {
  MissingReport r;
  char text[512];
  char name[kFilePathSize];
  if (gCdTrackEntries > 0 && !gCdAudioTracks) {
    r.Begin();
    r.Open(kTxtCddaNoDrive, kTxtCddaNoDriveDetail, 1);
  }
  // When CD audio is not allowed, ReportBgmSource leaves mode 1 only where there are CD entries
  // and no sound entries.
  if (!gCdDaAllowed && (gBgmMode == 1 || gBgmCdOnly)) {
    r.Begin();
    r.Open(kTxtSetupOnCdda, gBgmMode == 1 ? kTxtSetupOnCddaBgmDetail : kTxtSetupOnCddaOnlyDetail,
           2);
  }
  const bool cdUsable = gCdAudioTracks && gCdDaAllowed;
  // With a usable CD, only a missing sound file without a CD entry of the same name is lost.
  // Without one, every missing sound file is listed.
  if (!cdUsable || gBgmDsLost) {
    r.Begin();
    for (int32_t i = 0; i < gDsTrackEntries; ++i) {
      const DsTrackEntry& e = gDsTracks[i];
      if (!e.fileMissing || (cdUsable && !e.noCdEntry)) continue;
      r.Open(cdUsable ? kTxtBgmLost : kTxtBgmMissing, kTxtBgmNotPlayedDetail, 1);
      FmtString(text, sizeof text, kTxtBgmEntry, e.file, e.name);
      r.Write(text, nullptr, 0, 1);
    }
  }
  auto check = [&](const char* group, const char* format, int32_t count, auto test) {
    r.Begin();
    for (int32_t n = 0; n < count; ++n) {
      // The buffer is shared by all the checks, so it is emptied first; otherwise a test that
      // fills in no name would show the previous entry's.
      name[0] = '\0';
      if (test(n, name) != 0) continue;
      FmtString(text, sizeof text, format, n, name);
      r.Entry(group, text, 2);
    }
  };
  check(kTxtMissMouse, kTxtMissMouseEntry, 64, CurCheckMouseFile);
  check(kTxtMissKey, kTxtMissKeyEntry, 32, CurCheckKeyFile);
  check(kTxtMissEmoji, kTxtMissEmojiEntry, 8, MsgCheckEmojiFile);
  auto single = [&](const char* group, const char* format, int32_t (*test)(char*)) {
    r.Begin();
    name[0] = '\0';
    if (test(name) != 0) return;
    FmtString(text, sizeof text, format, name);
    r.Entry(group, text, 2);
  };
  single(kTxtMissKoeSync, kTxtMissKoeSyncEntry, KoeSyncCheckFile);
  single(kTxtMissCg, kTxtMissCgEntry, CgCheckFile);
  single(kTxtMissPanel, kTxtMissPanelEntry, BackCheckPanelFile);
  // Names and back files of the 64 sets by 8 numbers share one group, so the heading appears once.
  r.Begin();
  for (int32_t set = 0; set < 64; ++set) {
    for (int32_t n = 0; n < 8; ++n) {
      name[0] = '\0';
      if (WakuCheckFile(set, n, name) == 0) {
        FmtString(text, sizeof text, kTxtMissWakuName, set, n, name);
        r.Entry(kTxtMissWaku, text, 2);
      }
      name[0] = '\0';
      if (WakuCheckBackFile(set, n, name) == 0) {
        FmtString(text, sizeof text, kTxtMissWakuBack, set, n, name);
        r.Entry(kTxtMissWaku, text, 2);
      }
    }
  }
  check(kTxtMissSe, kTxtMissSeEntry, 32, SeCheckFile);
  r.Begin();
  for (int32_t n = 0; n < kMaskEntries; ++n) {
    name[0] = '\0';
    if (MaskCheckFile(gMaskNames[n], name) != 0) continue;
    FmtString(text, sizeof text, kTxtMissMaskEntry, n, name);
    r.Entry(kTxtMissMask, text, 2);
    r.maskWrote = true;
  }
  // The last line's kind decides. A CD setup line of kind 2 followed by BGM entries of kind 1
  // closes with alert 0, and a report without lines gets no rule.
  if (r.maskWrote || r.last == 2) {
    ThickRule(1);
  } else if (r.last == 1) {
    ThickRule(0);
  }
}
