/*
 * Runs SysStartupConfig against made-up registries, discs, Gameexe.ini files and game folders,
 * then checks the globals it settles: base folders, disc drives, the BGM source and the track
 * table. A case first arranges the outside world and the ini writer, then the ini is written, and
 * then start-up runs; answers to message boxes must be queued before that call, because the boxes
 * open inside it. Other tests cover the rescaling of BGM positions from sample frames to bytes,
 * and the path helpers. Start-up state is global, so the table test starts over before each case.
 */
#include <functional>

#include "core/config/texts.h"
#include "sound/ds.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/save_records.h"
#include "tests/support/sound_writers.h"

namespace {

using SetupTest = GameTest;

// Section heading put before the values of every registry text loaded here; the missing-folder
// message names the same key.
constexpr char kKey[] = "[Software\\ZYV\\PRODUCT]\n";

// The defaults describe a start-up with nothing installed, so a case lists only the fields in
// which it differs.
struct Expect {
  int32_t keyFound = 0;
  int32_t accepted = 0;
  const char* saveBase = "C:\\GAME";
  const char* bgmBase = "C:\\GAME";
  int32_t discState = 0;
  // Drives are numbered from A as 0, so D is 3, E is 4 and Q is 16; -1 means none was found.
  int32_t gameCd = -1;
  int32_t bonus = 0;
  int32_t cdDaDrive = -1;
  int32_t audio = 0;
  int32_t allowed = 1;
  int32_t level = 0;
  // No case in the table overrides this 2; the test with #SAVE_USE 0 expects 0 instead.
  int32_t savePresent = 2;
  int32_t boxes = 0;
  int32_t bgmMode = 0;
};

// `arrange` runs before the ini file is written, so what it adds to the writer still reaches
// start-up.
struct Case {
  const char* what;
  std::function<void(SetupTest*, GameexeWriter*)> arrange;
  Expect expect;
};

TEST_F(SetupTest, StartUpSettlesFoldersDrivesAndTheBgmSource) {
  const Case cases[] = {
      {"nothing installed", [](SetupTest*, GameexeWriter*) {}, {}},
      {"setup folder accepted",
       [](SetupTest* t, GameexeWriter*) {
         // Creating a file in it is what makes the folder INST/BGM exist.
         t->Put("INST/BGM/x", "");
         // Lower case and closing backslashes are accepted: the save folder becomes C:\GAME\INST,
         // and the BGM folder loses its last component, BGM, so it ends as C:\GAME\INST too.
         PlatRegLoadText((std::string(kKey) +
                          "SAV_FOLDER=\"c:\\game\\inst\\\"\nBGM_FOLDER=\"c:\\game\\inst\\bgm\\\"\n")
                             .c_str(),
                         nullptr);
       },
       {.keyFound = 1, .accepted = 1, .saveBase = "C:\\GAME\\INST", .bgmBase = "C:\\GAME\\INST"}},
      {"setup folder missing",
       [](SetupTest*, GameexeWriter*) {
         // The folder does not exist, so one box appears and both base folders stay at C:\GAME,
         // although the key itself counts as found.
         PlatRegLoadText((std::string(kKey) + "SAV_FOLDER=\"C:\\NOWHERE\"\n").c_str(), nullptr);
       },
       {.keyFound = 1, .boxes = 1}},
      {"setup elsewhere in debug mode, declined",
       [](SetupTest* t, GameexeWriter* w) {
         t->Put("INST/x", "");
         w->Int("#MEMORY", 1);
         PlatRegLoadText((std::string(kKey) + "SAV_FOLDER=\"C:\\GAME\\INST\"\n").c_str(), nullptr);
         // In debug mode a set-up folder other than the game's own is asked about even though it
         // exists; No keeps C:\GAME.
         PlatBoxQueueAnswer(kPlatBoxNo);
       },
       {.keyFound = 1, .boxes = 1}},
      {"mark on the second optical drive, bonus disc",
       [](SetupTest* t, GameexeWriter*) {
         // D is an optical drive without the mark, so the search must go on to E, which gives
         // drive 4. The registry says GAME.DAT while the disc carries GAME.ENV, and that still
         // counts as the mark.
         t->Disc('D', {}, 0);
         t->Disc('E', {"GAME.ENV", "BonusCD.env"}, 0);
         PlatRegLoadText((std::string(kKey) + "DISK_MARK=\"GAME.DAT\"\n").c_str(), nullptr);
       },
       {.keyFound = 1, .discState = 1, .gameCd = 4, .bonus = 1}},
      {"mark nowhere, in the program folder while debugging",
       [](SetupTest* t, GameexeWriter* w) {
         t->Disc('D', {}, 0);
         t->Disc('E', {}, 0);
         // Neither disc has the mark, but in debug mode a copy in the program folder will do. That
         // is reported as state 2 rather than 1, with D, the first optical drive, as the game
         // drive.
         t->Put("DISKMARK.env", "");
         w->Int("#MEMORY", 1);
       },
       {.discState = 2, .gameCd = 3}},
      {"audio disc with CD registrations only, BGM item enabled",
       [](SetupTest* t, GameexeWriter* w) {
         t->Disc('Q', {"DISKMARK.env"}, 10);
         w->CdTrack({2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, "OP");
         w->SysCom(11, 'U', "BGM");
       },
       {.discState = 1, .gameCd = 16, .cdDaDrive = 16, .audio = 1, .level = 3, .bgmMode = 0}},
      {"data needing set-up on the audio disc",
       [](SetupTest* t, GameexeWriter* w) {
         t->Disc('Q', {"DISKMARK.env"}, 10);
         // Made through the host folder behind drive Q, so that the BGM folder named in the
         // registry exists.
         std::filesystem::create_directories(t->root_ / "disc_Q" / "BGM");
         t->Put("INST/x", "");
         PlatRegLoadText(
             (std::string(kKey) + "SAV_FOLDER=\"C:\\GAME\\INST\"\nBGM_FOLDER=\"Q:\\BGM\\\"\n")
                 .c_str(),
             nullptr);
         w->CdTrack({2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, "OP");
         // With this set, CD audio is not allowed and the choice level is 0, although the disc has
         // audio tracks and a CD track is registered.
         w->Int("#CDDA_BGM_SETUP_NEED", 1);
       },
       {.keyFound = 1,
        .accepted = 1,
        .saveBase = "C:\\GAME\\INST",
        .bgmBase = "Q:",
        .discState = 1,
        .gameCd = 16,
        .cdDaDrive = 16,
        .audio = 1,
        .allowed = 0,
        .level = 0}},
      {"shared names and a bonus disc: the player is asked",
       [](SetupTest* t, GameexeWriter* w) {
         t->Disc('Q', {"DISKMARK.env", "BonusCD.env"}, 4);
         t->Put("BGM/OP.mp3", "");
         // The same name, OP, is registered as a sound file and as a CD track, so both sources
         // could play it. Start-up then asks, and the queued Yes gives BGM mode 1.
         w->DsTrack(0, 0, 0, "OP", "OP");
         w->CdTrack({2, 0, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, "OP");
         PlatBoxQueueAnswer(kPlatBoxYes);
       },
       {.discState = 1,
        .gameCd = 16,
        .bonus = 1,
        .cdDaDrive = 16,
        .audio = 1,
        .level = 2,
        .boxes = 1,
        .bgmMode = 1}},
  };
  for (const Case& c : cases) {
    // Registry, discs, queued answers and globals of one case would otherwise leak into the next.
    StartOver();
    // A game: the scene pack is there (a folder without any scene holds no game, and gets no
    // save folder).
    Put("TXT/SEEN.TXT", "");
    GameexeWriter w;
    c.arrange(this, &w);
    WriteIni(w);
    SysStartupConfig();
    const Expect& e = c.expect;
    EXPECT_EQ(gSetupInfo.keyFound, e.keyFound) << c.what;
    EXPECT_EQ(gSetupInfo.folderAccepted, e.accepted) << c.what;
    EXPECT_STREQ(gBaseDirs[kFileBaseSave], e.saveBase) << c.what;
    EXPECT_STREQ(gBaseDirs[kFileBaseBgm], e.bgmBase) << c.what;
    EXPECT_EQ(gDiscMarkState, e.discState) << c.what;
    EXPECT_EQ(gGameCdDrive, e.gameCd) << c.what;
    EXPECT_EQ(gBonusCdState, e.bonus) << c.what;
    EXPECT_EQ(gCdDaDrive, e.cdDaDrive) << c.what;
    EXPECT_EQ(gCdAudioTracks, e.audio) << c.what;
    EXPECT_EQ(gCdDaAllowed, e.allowed) << c.what;
    EXPECT_EQ(gBgmChoiceLevel, e.level) << c.what;
    EXPECT_EQ(gSetupInfo.saveFolderPresent, e.savePresent) << c.what;
    EXPECT_EQ(PlatBoxLogCount(), e.boxes) << c.what;
    EXPECT_EQ(gBgmMode, e.bgmMode) << c.what;
  }
}

// The box keeps its Japanese text and carries the English line the error stream gives.
TEST_F(SetupTest, TheMissingSetupFolderBoxNamesIt) {
  PlatRegLoadText((std::string(kKey) + "SAV_FOLDER=\"C:\\NOWHERE\"\n").c_str(), nullptr);
  WriteIni(GameexeWriter());
  ::testing::internal::CaptureStderr();
  SysStartupConfig();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string line =
      "the setup folder C:\\NOWHERE that the registry key Software\\ZYV\\PRODUCT names "
      "(SAV_FOLDER) does not exist: the game folder is used instead";
  // The error stream adds the program's prefix and a newline; the box below carries the same line
  // without them, after a blank line.
  EXPECT_NE(said.find("marrowline: " + line + "\n"), std::string::npos) << said;
  char text[512];
  // The expected text is formatted from the program's own string, so the test does not hold a
  // second copy of the Japanese wording.
  std::snprintf(text, sizeof text, kTxtSetupMissing, "C:\\NOWHERE");
  EXPECT_EQ(Box(0), std::string(kTxtWarning) + "|" + text + "\n\n" + line);
}

// Builds the smallest WAV the tests need: a 12-byte RIFF header, a 16-byte fmt body and an empty
// data chunk. The RIFF size, byte rate and block align are not written, so the frame size has to
// follow from channels and bits.
std::string Wav(int channels, int bits, bool padFirst = false) {
  ByteImage f(12);
  f.PutBytes(0, "RIFF").PutBytes(8, "WAVE");
  size_t at = 12;
  if (padFirst) {
    // A length of 3 takes 8 header bytes plus 4 with padding, which moves the fmt chunk from
    // offset 12 to 24. A reader that skipped just 3 bytes would miss it.
    f.PutBytes(at, "LIST").Put32(at + 4, 3);
    at += 8 + 4;  // odd chunks are padded to even
  }
  f.PutBytes(at, "fmt ").Put32(at + 4, 16).Put16(at + 8, 1).Put16(at + 10, channels);
  f.Put32(at + 12, 44100).Put16(at + 22, bits);
  f.PutBytes(at + 24, "data").Put32(at + 28, 0);
  return f.Bytes();
}

// Positions are multiplied by the bytes of one sample frame, channels times bits / 8. STEREO has
// 4, so 10 becomes 40 and 89999999 becomes 359999996, while its loop of 90000000 stays as it is.
// MONO doubles its positions but keeps the end of -1, and PADDED has one byte per frame, so
// nothing changes.
TEST_F(SetupTest, BgmPositionsBecomeBytesOfTheFormatTheSoundChannelFinds) {
  Put("BGM/STEREO.WAV", Wav(2, 16));
  Put("BGM/PADDED.wav", Wav(1, 8, true));
  NwaSpec mono;
  mono.channels = 1;
  mono.samples.assign(1000, 0);
  const SoundBytes nwa = NwaWrite(mono).bytes;
  Put("BGM/MONO.nwa", std::string(nwa.begin(), nwa.end()));
  Put("BGM/BARE.nwa", ByteImage(44).Put16(0, 1).Put16(2, 16).Bytes());  // no blocks
  Put("BGM/WIDE.wav", Wav(8, 32));
  Put("BGM/ONLY.mp3", "");
  GameexeWriter w;
  w.DsTrack(10, 89999999, 90000000, "STEREO", "A")
      .DsTrack(10, 20, 30, "PADDED", "B")
      .DsTrack(10, -1, 30, "MONO", "C")
      .DsTrack(10, 20, 30, "BARE", "H")
      .DsTrack(89999999, 100, 0, "WIDE", "D")
      .DsTrack(10, 20, 30, "ONLY", "E")
      .DsTrack(10, 20, 30, "GONE", "F")
      .DsTrack(10, 20, 30, "..\\STEREO", "G");
  WriteIni(w);
  struct Row {
    // `missing` is set for GONE, which has no file, and for ..\STEREO, which is not a plain name,
    // with or without a device.
    int32_t start, end, loop, missing;
  };
  // Files the channel cannot load keep their positions in sample frames, as does every file
  // when there is no sound device.
  const Row withDevice[] = {
      {40, 359999996, 90000000, 0}, {10, 20, 30, 0}, {20, -1, 60, 0}, {10, 20, 30, 0},
      {89999999, 100, 0, 0},        {10, 20, 30, 0}, {10, 20, 30, 1}, {10, 20, 30, 1}};
  const Row withoutDevice[] = {
      {10, 89999999, 90000000, 0}, {10, 20, 30, 0}, {10, -1, 30, 0}, {10, 20, 30, 0},
      {89999999, 100, 0, 0},       {10, 20, 30, 0}, {10, 20, 30, 1}, {10, 20, 30, 1}};
  // The order matters: the first pass closes the device with DsTerm, and the second pass relies on
  // there being none.
  for (bool device : {true, false}) {
    SCOPED_TRACE(device ? "device" : "no device");
    if (device) {
      DsInit();
      ASSERT_EQ(gDsDevice.load(), 1);
    }
    testing::internal::CaptureStderr();
    SysStartupConfig();
    const std::string errors = testing::internal::GetCapturedStderr();
    // A file the channel cannot read is named; one it reads, or any without a device, is not.
    EXPECT_EQ(errors.find("BARE.nwa: its positions stay") != std::string::npos, device);
    EXPECT_EQ(errors.find("STEREO"), std::string::npos);
    EXPECT_EQ(errors.find("PADDED"), std::string::npos);
    if (device) {
      EXPECT_EQ(DsIsActive(0), 0);  // the probe's channel is closed again
      EXPECT_EQ(gDsChannels[0].source, nullptr);
      DsTerm();
    }
    const Row* rows = device ? withDevice : withoutDevice;
    ASSERT_EQ(gDsTrackEntries, 8);
    for (int32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(gDsTracks[i].start, rows[i].start) << i;
      EXPECT_EQ(gDsTracks[i].end, rows[i].end) << i;
      EXPECT_EQ(gDsTracks[i].loop, rows[i].loop) << i;
      EXPECT_EQ(gDsTracks[i].fileMissing, rows[i].missing) << i;
    }
    // Two of the eight files are missing, and that sets the flag for the whole table.
    EXPECT_EQ(gBgmDsFileMissing, 1);
    // Gives back the strings this start-up read from the ini before the next pass reads them
    // again.
    IniFreeStrings();
  }
}

// The suffix goes only when it is a whole path component in the same case, so D:\MYBGM and
// D:\GAME\bgm stay as they are. A byte 0x5C that is the second half of a Shift-JIS character is
// not a backslash, and neither helper may cut it.
TEST_F(SetupTest, PathTrimmingWorksOnWholeCharactersAndComponents) {
  struct Case {
    const char* text;
    const char* suffix;
    const char* cut;
    const char* trimmed;
  } cases[] = {
      {"D:\\GAME\\BGM", "BGM", "D:\\GAME\\", "D:\\GAME"},
      {"D:\\MYBGM", "BGM", "D:\\MYBGM", "D:\\MYBGM"},
      {"D:\\GAME\\bgm", "BGM", "D:\\GAME\\bgm", "D:\\GAME\\bgm"},
      {"D:\\\x83\x5c", "\x5c", "D:\\\x83\x5c", "D:\\\x83\x5c"},  // ソ ends in 0x5C
      {"BGM", "BGM", "", ""},
      {"", "BGM", "", ""},
  };
  for (const Case& c : cases) {
    char text[64];
    std::strcpy(text, c.text);
    StrCutSuffix(text, c.suffix);
    EXPECT_STREQ(text, c.cut) << c.text;
    // Works on the result of the first cut: D:\GAME\BGM became D:\GAME\, and now loses the
    // backslash as well.
    StrCutBackslash(text);
    EXPECT_STREQ(text, c.trimmed) << c.text;
  }
  EXPECT_EQ(SysNameIsPlain("BGM01"), 1);
  // Separators, a drive colon, the parent folder and wildcards each disqualify a name, so a track
  // name cannot lead out of the BGM folder.
  for (const char* bad : {"A\\B", "A/B", "..", "C:X", "*.WAV", "A?"})
    EXPECT_EQ(SysNameIsPlain(bad), 0) << bad;
}

TEST_F(SetupTest, AFolderNotMadeStaysAbsentAndSaveUseOffMakesNone) {
  WriteIni(GameexeWriter().Int("#SAVE_USE", 0));
  SysStartupConfig();
  EXPECT_EQ(gSetupInfo.saveFolderPresent, 0);
  EXPECT_FALSE(Exists("SAVEDATA"));
}

}  // namespace
