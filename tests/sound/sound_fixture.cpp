/*
 * Gives sound tests their ground: files written under a temporary game folder and, for logic
 * tests, the players' globals put into one known state. SetUp prepares the folder before it resets
 * the players, and TearDown undoes both in the opposite order, so a test may put files and start
 * sounds in between. Reports are looked up through the shared support helpers.
 */
#include "tests/sound/sound_fixture.h"

#include <cstring>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/trace.h"
#include "life/setup.h"
#include "sound/sound.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "tests/support/debug_reports.h"

void SoundFileTest::Put(const std::string& rel, const SoundBytes& bytes) const {
  // Built from a range, the string keeps zero bytes that a C string would end at.
  PutHost(rel, std::string(bytes.begin(), bytes.end()));
}

std::string SoundFileTest::GamePath(const std::string& rel) {
  std::string path = "C:\\GAME\\" + rel;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

void SoundLogicTest::SetUp() {
  // Blocks left by earlier tests are freed while the memory table still knows them.
  DbgMessageFree();
  SoundFileTest::SetUp();
  std::memset(&gSaveBlock, 0, sizeof gSaveBlock);
  SndInitRequestSet(&gBgmRequests);
  for (int32_t n = 0; n < kPcmLineCount; ++n) SndInitRequestSet(&gPcmRequests[n]);
  SndInitRequestSet(&gSeRequests);
  SndInitRequestSet(&gKoeRequests);
  SndResetNowPlaying();
  gBgmChannel = 0;
  ProcReset();
  gDebugMode = 1;
  gDebugLogCount = 0;
  DbgMessageInit();
  gBgmEnabled = gPcmEnabled = gSeEnabled = 1;
  gBgmMode = 0;
  gKoeMode = 0;
  gKoeDuckEnabled = 1;
  gKoeDuckVolume = 140;
  for (int32_t i = 0; i < 4; ++i) gSndCategoryVolume[i] = 255;
  // memset counts bytes, so the element count serves as the size only while an entry is one byte
  // wide.
  std::memset(gKoeCharEnabled, 1, kKoeCharCount);
  gFoldNames[kFoldKoe].mode = 1;
  gIniKoeFileMod = 2;
  gDsTrackEntries = 0;
  gCdTrackEntries = 0;
  std::memset(gSeNames, 0, sizeof gSeNames);
  gCdDaAllowed = 1;
  gCdAudioTracks = 0;
  gSysComConfigs[kSndSysComDucking].mode = 1;
  gIniBgmKoeFadeTime[0] = 1000;
  gIniBgmKoeFadeTime[1] = 3000;
  gIniBgmKoeFadeTime[2] = 15000;
  gMsgSkipping = 0;
  gMsgVoiceOnly = 0;
}

void SoundLogicTest::TearDown() {
  // Playing stops before the effects and voices are freed, and the game folder goes last.
  SndStopAll();
  SeFreeAll();
  KoeSyncFree();
  DbgMessageFree();
  gDebugMode = 0;
  SoundFileTest::TearDown();
}

bool SoundLogicTest::Reported(const char* text, const char* detail) {
  return SupportReported(text, detail);
}

std::string SoundLogicTest::ReportDetail(const char* text) { return SupportReportDetail(text); }
