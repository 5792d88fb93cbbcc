/*
 * Checks how plays, stops and volume calls are turned into request records, and what is reported
 * when a sound's file cannot be found. The first tests work on local records; the later ones write
 * small sound files into a game folder, fill the global track and name tables, call the play
 * functions and then read the request sets, boxes, debug reports or stderr. Those globals are
 * shared by the calls within a test, so the order of the plays matters: many expectations depend
 * on what an earlier call left behind.
 */
#include "sound/request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "life/setup.h"
#include "platform/headless/box_host.h"
#include "sound/sound.h"
#include "sound/texts.h"
#include "tests/sound/sound_fixture.h"

namespace {

// Joins caption and text with a bar so one comparison covers both. A box that was never shown
// gives an empty string, which fails the comparison instead of reading through null.
std::string Box(int32_t i) {
  const PlatBoxRecord* r = PlatBoxLogGet(i);
  return r ? std::string(r->caption) + "|" + r->text : std::string();
}

std::string Sjis(const char* format, const char* name) {
  char text[400];
  FmtString(text, sizeof text, format, name);
  return text;
}

// Dots are refused only when they form a whole path part: "..a" and "a.." pass, "a/../b" does not.
// Both slashes separate parts, and a leading slash or a drive is refused too.
TEST(SndNames, ScriptNamesStayInsideTheirFolder) {
  const std::pair<const char*, int32_t> cases[] = {
      {"BGM01", 1},        {"sub\\se01", 1}, {"..", 0},  {"..\\SAVE\\x", 0},
      {"a\\..\\..\\b", 0}, {"\\x", 0},       {"/x", 0},  {"C:\\x", 0},
      {"a/../b", 0},       {"..a", 1},       {"a..", 1}, {"\x83\x5c..", 1},
      {"\x83\x5c\\..", 0}, {"", 1},
  };
  // "\x83\x5c" is one two-byte character whose second byte is a backslash.
  for (auto [name, ok] : cases) EXPECT_EQ(SndNameIsConfined(name), ok) << name;
  // Null is refused although the empty name in the table above is accepted.
  EXPECT_EQ(SndNameIsConfined(nullptr), 0);
}

TEST(SndRecords, RequestsKeepTheirFieldsAndTheirLastCopy) {
  SndRequestSet set;
  // Filling the set with a non-zero pattern first means the empty strings and the volume of 255
  // can only come from SndInitRequestSet.
  std::memset(&set, 0x5A, sizeof set);
  SndInitRequestSet(&set);
  EXPECT_EQ(set.volume, 255);
  EXPECT_EQ(set.current.fileName[0], '\0');
  EXPECT_EQ(set.paused.name[0], '\0');
  std::string longName(300, 'x');
  // The null archive is recorded as an empty string, and the 300-character file name is cut to 259
  // so that its terminator still fits.
  SndSetRequest(&set, "TITLE", nullptr, longName.c_str(), 6, 26, 0, 100, 200, 300, 3, 9);
  EXPECT_STREQ(set.current.name, "TITLE");
  EXPECT_STREQ(set.current.archive, "");
  EXPECT_EQ(std::strlen(set.current.fileName), 259u);
  EXPECT_EQ(set.current.requestKind, kSndKindWave);
  // This compares whole records byte by byte, so last has to match current in every field, not
  // just in its names.
  EXPECT_EQ(std::memcmp(&set.current, &set.last, sizeof set.current), 0);
  SndSetMp3Request(
      &set, "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0",
      nullptr, "M", 6, 26, 1, 1.5, 2.5, 3.5, 3, 1);
  // Ten two-byte characters do not fit 19 bytes: nine are kept, none is split.
  EXPECT_EQ(std::strlen(set.current.name), 18u);
  EXPECT_EQ(set.current.requestKind, kSndKindMp3);
  EXPECT_EQ(set.last.endSeconds, 3.5);
  // The paused record takes over the current request, here file "M", together with the position
  // passed in.
  SndStorePaused(&set, 4444);
  EXPECT_EQ(set.paused.pausedBytes, 4444);
  EXPECT_STREQ(set.paused.fileName, "M");
  // Clearing empties current only; last keeps "M", so the request can still be looked up after a
  // stop.
  SndClearRequest(&set);
  EXPECT_EQ(set.current.fileName[0], '\0');
  EXPECT_STREQ(set.last.fileName, "M");
  // Volumes are clamped to 0 to 255: 300 reads back as 255 and -5 as 0. The second call passes 100
  // as its last argument, and the new value is still readable at once.
  SndSetVolume(&set, 2, 300, 0);
  EXPECT_EQ(SndGetVolume(&set), 255);
  SndSetVolume(&set, 2, -5, 100);
  EXPECT_EQ(SndGetVolume(&set), 0);
}

TEST(SndRecords, SavedRequestsWithoutTerminatorsAreCut) {
  SndRequest r;
  // No field holds a zero byte after this, so the lengths below are bounded only by what
  // SndTerminateRequest writes at the end of each name.
  std::memset(&r, 'A', sizeof r);
  SndTerminateRequest(&r);
  EXPECT_EQ(std::strlen(r.name), 19u);
  EXPECT_EQ(std::strlen(r.archive), 19u);
  EXPECT_EQ(std::strlen(r.fileName), 259u);
}

using SoundRequestTest = SoundLogicTest;

TEST_F(SoundRequestTest, MissingFilesAreReportedInABoxAndStayRecorded) {
  // The name is given without an extension; the box adds the one that belongs to the kind of play,
  // "NONE.wav" here and "NONE.mp3" for SndPlayMp3 below.
  SndPlayWave(&gPcmRequests[0], 32, nullptr, nullptr, "NONE", 5, 27, nullptr, 1, 0, -1, -1, -1, 2,
              7);
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_EQ(Box(0), std::string(kTxtSndFileError) + "|" + Sjis(kTxtSndNotFound, "NONE.wav"));
  // The request stays recorded.
  EXPECT_STREQ(gPcmRequests[0].current.fileName, "NONE");
  EXPECT_EQ(gPcmRequests[0].current.extra, 7);
  SndPlayMp3(&gBgmRequests, 0, "T", nullptr, "NONE", 6, 26, 0, 0, -1.0, -1.0, -1.0, 3, 1);
  ASSERT_EQ(PlatBoxLogCount(), 2);
  EXPECT_EQ(Box(1), std::string(kTxtSndFileError) + "|" + Sjis(kTxtSndNotFound, "NONE.mp3"));
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindMp3);
}

// Every sound a script names whose file is missing is said in one English line, naming the files
// looked for by their places on the host, in every mode (the debug log keeps its own texts).
TEST_F(SoundRequestTest, EverySoundWithoutItsFileIsNamedWithTheFilesLookedFor) {
  gDsTrackEntries = 1;
  // The entry maps the script's name FILEONLY to the file BGM02, so the expected line names the
  // track by the first and the paths by the second.
  gDsTracks[0] = DsTrackEntry{0, 0, 0, "BGM02", "FILEONLY", 0, 0};
  std::strcpy(gSeNames[2], "GONE");
  gIniKoeFileMod = 0;
  struct Case {
    // A plain function pointer takes only lambdas without captures, so each case sets its state
    // through globals.
    void (*play)();
    const char* said;  // {} stands for the game folder's real path
  };
  const Case cases[] = {
      {[] { BgmPlay("FILEONLY", 0, 0, -1, 0); },
       "the music track FILEONLY is missing: none of {}/BGM/BGM02.nwa, {}/BGM/BGM02.wav or "
       "{}/BGM/BGM02.mp3 is there"},
      {[] { BgmPlay("NOTUNE", 0, 0, -1, 0); },
       "the music track NOTUNE is missing: no #DSTRACK of Gameexe.ini names it"},
      {[] { PcmPlay(2, "NONE", 0, 0, 0); },
       "the sound NONE is missing: neither {}/WAV/NONE.nwa nor {}/WAV/NONE.wav is there"},
      {[] { SePlay(2); },
       "the sound effect 2 (GONE) is missing: neither {}/WAV/GONE.nwa nor {}/WAV/GONE.wav is "
       "there"},
      {[] {
         // With mode 1 only the archive is looked for. The number splits at 10000: 31234 is voice
         // 1234 of Z003.koe.
         gFoldNames[kFoldKoe].mode = 1;
         KoePlay(31234, -1);
       },
       "the voice 31234 is missing: {}/KOE/Z003.koe is not there or does not hold voice 1234"},
      {[] {
         // With mode 0 the loose files are tried as well, so the line names them before the
         // archive. Their name joins both parts of the number: 003 and 1234 give Z0031234.
         gFoldNames[kFoldKoe].mode = 0;
         KoePlay(31234, -1);
       },
       "the voice 31234 is missing: neither {}/KOE/003/Z0031234.nwa nor {}/KOE/003/Z0031234.wav "
       "is there, and {}/KOE/Z003.koe is not there or does not hold voice 1234"},
      {[] {
         // Without a request set the missing file is still reported, but the line says only "a
         // sound" and gives the name through the paths.
         SndPlayWave(nullptr, 32, nullptr, nullptr, "LOST", 5, 27, nullptr, 1, 0, -1, -1, -1, 2, 0);
       },
       "a sound is missing: neither {}/WAV/LOST.nwa nor {}/WAV/LOST.wav is there"},
  };
  // The reported paths are real ones, so links in the temporary folder's path must be resolved
  // before comparing.
  const std::string root = std::filesystem::canonical(root_).string();
  for (const Case& c : cases) {
    std::string said = c.said;
    // Fills in every {} of the line, up to three. The loop ends because the root path itself
    // contains no {}.
    for (size_t at; (at = said.find("{}")) != std::string::npos;) said.replace(at, 2, root);
    ::testing::internal::CaptureStderr();
    c.play();
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("marrowline: " + said + "\n"), std::string::npos) << out;
  }
}

// Effects 1, 5, 9, 13 and 17 share one group with slots 1, 5, 9 and 13, so the fifth play wraps
// round to slot 1. Groups turn independently: effect 2 then gets slot 2, the first of its own
// group.
TEST_F(SoundRequestTest, EffectsTakeTheChannelsOfTheirGroupInTurn) {
  struct Step {
    int32_t effect;
    int32_t slot;  // channel - 3
  };
  const Step steps[] = {{1, 1}, {5, 5}, {9, 9}, {13, 13}, {17, 1}, {2, 2}, {0, 0}, {4, 4}};
  for (const Step& s : steps) {
    // Must be read before the play, which moves the slot's old number to gSeLastNumbers. When
    // effect 17 takes slot 1, the last number there becomes 1.
    int32_t before = gSeNowNumbers[s.slot];
    SePlay(s.effect);
    EXPECT_EQ(gSeNowNumbers[s.slot], s.effect) << s.effect;
    EXPECT_EQ(gSeLastNumbers[s.slot], before) << s.effect;
  }
  // Switched off or out of range: nothing, and the rotation does not move.
  gSeEnabled = 0;
  SePlay(3);
  EXPECT_EQ(gSeRotation[3], 0);
  gSeEnabled = 1;
  SePlay(32);
  SePlay(-1);
  // Effects 0 and 4 moved this group twice; the refused 32 and -1 did not add to it.
  EXPECT_EQ(gSeRotation[0], 2);
  SndResetNowPlaying();
  EXPECT_EQ(gSeRotation[1], 0);
  EXPECT_EQ(gSeNowNumbers[1], -1);
}

TEST_F(SoundRequestTest, EffectsLoadResidentAndReportMissingFiles) {
  std::strcpy(gSeNames[0], "CURSOR");
  std::strcpy(gSeNames[1], "OK");
  std::strcpy(gSeNames[2], "GONE");
  std::strcpy(gSeNames[3], "..\\SAVE");
  NwaSpec nwa;
  nwa.samples.assign(600, 0);
  Put("WAV/CURSOR.NWA", NwaWrite(nwa).bytes);
  WavSpec wav;
  wav.data.assign(800, 3);
  Put("WAV/OK.WAV", WavWrite(wav));
  // This file lies just outside the wave folder, where "..\SAVE" would lead. Entry 3 staying empty
  // therefore shows that the name was refused, not that the file was absent.
  Put("SAVE.WAV", WavWrite(wav));
  SeLoadAll();
  EXPECT_EQ(gSeWaves[0].compressed, 1);
  EXPECT_EQ(gSeWaves[0].resident, 1);
  EXPECT_EQ(gSeWaves[0].length, 600);
  EXPECT_EQ(gSeWaves[1].dataBytes, 800);
  EXPECT_EQ(gSeWaves[2].dataBytes, 0);
  EXPECT_EQ(gSeWaves[3].dataBytes, 0);
  char name[kSeNameSize] = "";
  // The result is 1 when the file is there, 0 when a named file is missing, with the name copied
  // out, and 2 when there is nothing to check: an entry without a name or a number out of range.
  EXPECT_EQ(SeCheckFile(0, name), 1);
  EXPECT_EQ(SeCheckFile(4, name), 2);
  EXPECT_EQ(SeCheckFile(2, name), 0);
  EXPECT_STREQ(name, "GONE");
  EXPECT_EQ(SeCheckFile(40, name), 2);
}

// Sets up one piece for each situation: TITLE is in both the file and the CD table, FILEONLY only
// in the file table and CDONLY only in the CD table. Only BGM01 gets a file on disk.
class BgmChoiceTest : public SoundLogicTest {
 protected:
  void SetUp() override {
    SoundLogicTest::SetUp();
    gDsTrackEntries = 2;
    gDsTracks[0] = DsTrackEntry{400, 800, 1600, "BGM01", "TITLE", 0, 0};
    gDsTracks[1] = DsTrackEntry{0, 0, 0, "BGM02", "FILEONLY", 0, 0};
    gCdTrackEntries = 2;
    gCdTracks[0] = CdTrackEntry{{2, 0, 0, 0}, {2, 0, 1, 0}, {0, 0, 0, 0}, "TITLE", 0};
    gCdTracks[1] = CdTrackEntry{{3, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, "CDONLY", 0};
    NwaSpec nwa;
    nwa.samples.assign(2000, 0);
    Put("BGM/BGM01.NWA", NwaWrite(nwa).bytes);
  }
};

TEST_F(BgmChoiceTest, TheBgmModeChoosesTheSource) {
  // Mode 0 prefers the file and mode 1 the CD, and both fall back to the other table. "title"
  // finds TITLE, so case is ignored, while the request keeps the spelling that was passed.
  struct Case {
    int32_t mode;
    const char* name;
    int32_t onCd;
    const char* fileName;  // of the recorded request
    // True when no table knows the name. FILEONLY is false although BGM02 has no file, because
    // that is a different report.
    bool reportedMissing;
  };
  const Case cases[] = {
      {0, "title", 0, "BGM01", false},    {1, "TITLE", 1, "", false},
      {2, "TITLE", 0, "BGM01", false},    {0, "CDONLY", 1, "", false},
      {1, "FILEONLY", 0, "BGM02", false}, {0, "NOWHERE", 0, "", true},
      {1, "NOWHERE", 1, "", true},        {2, "NOWHERE", 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.name);
    // Requests and reports are reset for each case; otherwise a file name or a report left by the
    // previous one could satisfy the checks.
    SndInitRequestSet(&gBgmRequests);
    DbgMessageFree();
    DbgMessageInit();
    gBgmMode = c.mode;
    BgmPlay(c.name, 0, 0, -1, 0);
    EXPECT_EQ(gBgmOnCd, c.onCd);
    EXPECT_STREQ(gBgmRequests.current.fileName, c.fileName);
    char report[64];
    FmtString(report, sizeof report, kTxtBgmFileErr, c.name);
    EXPECT_EQ(Reported(report, kTxtBgmNoName), c.reportedMissing);
    if (!c.reportedMissing) {
      EXPECT_STREQ(gBgmRequests.current.name, c.name);
      EXPECT_EQ(gBgmRequests.current.category, kSndCategoryBgm);
    }
    EXPECT_STREQ(gBgmNowName, c.name);
  }
}

TEST_F(BgmChoiceTest, AFileEntryTakesItsSectionAndRecordsWhatWasFound) {
  BgmPlay("TITLE", 0, 0, -1, 0);
  // This refers to the live record, so the checks through it have to come before the next BgmPlay
  // overwrites it.
  const SndRequest& r = gBgmRequests.current;
  EXPECT_EQ(r.startBytes, 400);
  EXPECT_EQ(r.loopBytes, 800);
  EXPECT_EQ(r.endBytes, 1600);
  EXPECT_EQ(r.base, 6);
  EXPECT_EQ(r.kind, 26);
  // A start of 1000 replaces the table's 400, whereas the -1 above kept it.
  BgmPlay("TITLE", 1, 0, 1000, 0);
  EXPECT_EQ(gBgmRequests.current.startBytes, 1000);
  EXPECT_EQ(gBgmRequests.current.playCount, 1);
  // A file that is missing is reported and recorded (as MP3) so that it can start later.
  BgmPlay("FILEONLY", 0, 0, -1, 0);
  // The literal is split because a hex escape takes in every hex digit that follows, and the F
  // after each split would become part of it.
  EXPECT_TRUE(
      Reported("\x81\x9c"
               "FileErr\x81"
               "FMPLAY(FILEONLY)",
               Sjis(kTxtSndFileMissing, "BGM02").c_str()));
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindMp3);
  EXPECT_STREQ(gBgmRequests.current.fileName, "BGM02");
  // With the BGM switched off the request of the file found is recorded.
  gBgmEnabled = 0;
  Put("BGM/BGM02.MP3", SoundBytes(100, 0));
  BgmPlay("FILEONLY", 0, 0, -1, 0);
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindMp3);
  BgmPlay("TITLE", 0, 0, -1, 0);
  // The kind follows the file that was found: the NWA of TITLE is recorded as a wave, the MP3 of
  // BGM02 as MP3.
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindWave);
  EXPECT_EQ(gBgmRequests.current.loopBytes, 800);
}

TEST_F(BgmChoiceTest, StopsClearOrKeepTheRequest) {
  BgmPlay("TITLE", 0, 0, -1, 0);
  // BgmStopAll leaves the request in place, while BgmStop empties current and keeps the piece only
  // in last.
  BgmStopAll();
  EXPECT_STREQ(gBgmRequests.current.name, "TITLE");
  BgmStop(0);
  EXPECT_STREQ(gBgmRequests.current.name, "");
  EXPECT_STREQ(gBgmRequests.last.name, "TITLE");
}

TEST_F(BgmChoiceTest, CdPiecesNeedTheCdAllowed) {
  gBgmMode = 1;
  gCdDaAllowed = 0;
  BgmPlay("CDONLY", 0, 0, -1, 0);
  // A CD piece that may not play is reported, yet its request is recorded like that of a missing
  // file.
  EXPECT_TRUE(Reported("MPLAY(CDONLY)", kTxtBgmCdSetup));
  EXPECT_STREQ(gBgmRequests.current.name, "CDONLY");
}

TEST_F(BgmChoiceTest, DuckingIsRememberedAndEveryNewPieceStartsUnducked) {
  // The ducking volume is clamped to 255 as well, which is also the unducked value that BgmPlay
  // restores.
  BgmSetDucking(300, 0);
  EXPECT_EQ(gBgmDuckVolume, 255);
  BgmSetDucking(100, 500);
  EXPECT_EQ(gBgmDuckVolume, 100);
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_EQ(gBgmDuckVolume, 255);
}

TEST_F(SoundRequestTest, PcmLinesRecordTheirRequests) {
  WavSpec wav;
  wav.data.assign(400, 0);
  Put("WAV/HIT.WAV", WavWrite(wav));
  PcmPlay(3, "HIT", 0, 0, 12);
  EXPECT_STREQ(gPcmRequests[3].current.fileName, "HIT");
  EXPECT_EQ(gPcmRequests[3].current.extra, 12);
  EXPECT_EQ(gPcmRequests[3].current.category, kSndCategoryPcm);
  EXPECT_STREQ(gPcmNowNames[3], "HIT");
  // Switched off: recorded all the same. Missing: reported and recorded.
  gPcmEnabled = 0;
  PcmPlay(4, "HIT", 1, 0, 0);
  EXPECT_STREQ(gPcmRequests[4].current.fileName, "HIT");
  gPcmEnabled = 1;
  PcmPlay(5, "NONE", 0, 0, 0);
  EXPECT_TRUE(Reported(kTxtPcmFileErr, Sjis(kTxtSndFileMissing, "NONE").c_str()));
  EXPECT_STREQ(gPcmRequests[5].current.fileName, "NONE");
  // A name that leaves the wave folder is no file.
  Put("HIT.WAV", WavWrite(wav));
  // HIT.WAV now exists one level above the wave folder, so the missing report comes from the name
  // and not from the disk.
  PcmPlay(6, "..\\HIT", 0, 0, 0);
  EXPECT_TRUE(Reported(kTxtPcmFileErr, Sjis(kTxtSndFileMissing, "..\\HIT").c_str()));
  // Lines outside 0 to 15 and the general play leave no request.
  PcmPlay(16, "HIT", 0, 0, 0);
  PcmPlay(-1, "HIT", 0, 0, 0);
  for (int32_t n = 7; n < kPcmLineCount; ++n) EXPECT_STREQ(gPcmRequests[n].current.fileName, "");
  PcmStop(-2, 0);
  EXPECT_STREQ(gPcmRequests[3].current.fileName, "");
  EXPECT_STREQ(gPcmRequests[3].last.fileName, "HIT");
}

}  // namespace
