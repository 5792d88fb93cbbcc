// Music, sound-effect and voice keys.
#include <string>

#include "tests/core/config/ini_fixture.h"

// Feeds settings text about music tracks, CD tracks, sound effects and voices to the parser and
// checks the globals it fills. Track lines are appended, so their tests check the entry count
// before the entries, while the sound-effect and voice-switch keys carry their own index. Parse
// gives 1 when the text is read through, even if single entries were dropped, and 0 when a syntax
// error stops it. Malformed lines that must stop the reader go as data to the shared
// IniSyntaxErrorTest.
TEST_F(IniTest, SoundDefaults) {
  EXPECT_EQ(gDsTrackEntries, 0);
  EXPECT_EQ(gCdTrackEntries, 0);
  EXPECT_EQ(gIniKoeFileMod, 2);
  EXPECT_EQ(gIniKoeWaitTime, 500);
  EXPECT_EQ(gIniBgmKoeFadeUse, 1);
  EXPECT_EQ(gIniBgmKoeFadeVol, 140);
  EXPECT_EQ(gIniBgmKoeFadeTime[0], 1000);
  EXPECT_EQ(gIniBgmKoeFadeTime[1], 3000);
  EXPECT_EQ(gIniBgmKoeFadeTime[2], 15000);
  EXPECT_EQ(gIniKoeOnOff[63], 1);
  EXPECT_STREQ(gKoeOnOffNames[0], "");
}

TEST_F(IniTest, DsTrackStoresUpperCasedNamesInFileOrder) {
  GameexeWriter w;
  w.DsTrack(0, 100, 50, "bgm01", "title")
      .DsTrack(1, 2, 3, "b\x83\x76x", "n2");  // ブ stays as written
  EXPECT_EQ(Parse(w.Bytes()), 1);
  // An ASSERT, so that a wrong count ends the test before entries that were not filled are read.
  ASSERT_EQ(gDsTrackEntries, 2);
  EXPECT_EQ(gDsTracks[0].start, 0);
  EXPECT_EQ(gDsTracks[0].end, 100);
  EXPECT_EQ(gDsTracks[0].loop, 50);
  EXPECT_STREQ(gDsTracks[0].file, "BGM01");
  EXPECT_STREQ(gDsTracks[0].name, "TITLE");
  // The second byte of the two-byte character is 0x76, which alone is the letter v. Upper-casing
  // byte by byte would make it 0x56 and so another character; only the single-byte b and x may
  // change.
  EXPECT_STREQ(gDsTracks[1].file, "B\x83\x76X");
  EXPECT_EQ(gDsTracks[1].fileMissing, 0);
}

TEST_F(IniTest, DsTrackWithMissingPartsEndsQuietly) {
  // The first entry lacks its name, the second its loop number, the third the equals sign after
  // the numbers. None is stored and none stops the reader, as the #SEEN_MENU= behind them shows.
  // The last three settings also share one line, so a setting needs no line end before it.
  EXPECT_EQ(
      Parse("#DSTRACK=0-100-50=\"file\"\r\n#DSTRACK=0-100=\"f\"=\"n\"#DSTRACK=0-100-50\"f\"=\"n\""
            "#SEEN_MENU=3"),
      1);
  EXPECT_EQ(gDsTrackEntries, 0);
  EXPECT_EQ(gSeenMenu, 3);
}

TEST_F(IniTest, DsTrack129thLineIsDropped) {
  GameexeWriter w;
  // Runs from f0 to f128, one more than the table's 128 entries. F127 in the last slot shows that
  // the extra line did not overwrite it.
  for (int32_t i = 0; i < 129; ++i) w.DsTrack(i, i, i, "f" + std::to_string(i), "n");
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(gDsTrackEntries, 128);
  EXPECT_STREQ(gDsTracks[127].file, "F127");
}

TEST_F(IniTest, DsTrackNamesAreCut) {
  GameexeWriter w;
  w.DsTrack(0, 1, 2, std::string(30, 'a'), std::string(25, 'b'));
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(std::string(gDsTracks[0].file), std::string(19, 'A'));
  EXPECT_EQ(std::string(gDsTracks[0].name), std::string(19, 'B'));
}

TEST_F(IniTest, CdTrackStoresThreeTimes) {
  GameexeWriter w;
  // The three groups are start, end and loop, each as track, minute, second and frame.
  w.CdTrack({2, 0, 0, 0}, {2, 3, 10, 5}, {2, 0, 30, 0}, "cd02");
  EXPECT_EQ(Parse(w.Bytes()), 1);
  ASSERT_EQ(gCdTrackEntries, 1);
  EXPECT_EQ(gCdTracks[0].start.track, 2);
  EXPECT_EQ(gCdTracks[0].end.minute, 3);
  EXPECT_EQ(gCdTracks[0].end.second, 10);
  EXPECT_EQ(gCdTracks[0].end.frame, 5);
  EXPECT_EQ(gCdTracks[0].loop.second, 30);
  EXPECT_STREQ(gCdTracks[0].name, "CD02");
}

// A time no disc can hold drops its own entry, with a line naming the file and the line; the
// settings after it are read.
TEST_F(IniTest, ACdTrackTimeOutsideADiscDropsThatEntryOnly) {
  // Each case breaks one limit: track 100 is above 99, the minute is far too large, second 60 is
  // above 59, frame 75 is above 74 (a CD second has 75 frames), and track -1 is below the first.
  // The bad time moves between start, end and loop, so all three must be checked.
  const std::string cases[] = {
      "#CDTRACK=100:0:0:0-100:1:0:0-100:0:0:0=\"n\"",
      "#CDTRACK=2:99999999:0:0-0:0:0:0-0:0:0:0=\"n\"",
      "#CDTRACK=2:0:0:0-2:0:60:0-0:0:0:0=\"n\"",
      "#CDTRACK=2:0:0:0-2:0:0:0-2:0:0:75=\"n\"",
      "#CDTRACK=-1:0:0:0-2:0:0:0-2:0:0:0=\"n\"",
  };
  for (const std::string& entry : cases) {
    StartOver();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Parse("#CDTRACK=1:0:0:0-1:2:0:0-1:0:0:0=\"a\"\r\n" + entry +
                    "\r\n#CDTRACK=3:0:0:0-3:1:0:0-3:0:0:0=\"b\"\r\n#SEEN_MENU=3"),
              1)
        << entry;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gCdTrackEntries, 2) << entry;
    EXPECT_STREQ(gCdTracks[1].name, "B") << entry;
    EXPECT_EQ(gSeenMenu, 3) << entry;
    EXPECT_NE(err.find("gameexe.ini:2: a #CDTRACK= time outside a disc"), std::string::npos)
        << entry << err;
    EXPECT_EQ(BoxCount(), 0) << entry;
  }
  // The tracks of a long list past the disc's 99 are dropped one by one.
  StartOver();
  GameexeWriter w;
  // Tracks 100 to 129 are refused for their number, which leaves 99 of the 129 entries.
  for (int32_t i = 1; i <= 129; ++i) w.CdTrack({i, 0, 0, 0}, {i, 1, 0, 0}, {i, 0, 0, 0}, "t");
  w.Int("#SUBTITLE", 0);
  // Set to 1 beforehand, so that the 0 afterwards can only come from the #SUBTITLE= line behind
  // all the dropped tracks.
  gSubtitleOn = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Parse(w.Bytes()), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gCdTrackEntries, 99);
  EXPECT_EQ(gSubtitleOn, 0);
}

TEST_F(IniTest, SeNamesAndVoiceSettings) {
  // Effect names keep their letter case, unlike track names, and are cut to 19 bytes. Number 40 is
  // skipped without an error, and the settings after it still count.
  EXPECT_EQ(
      Parse("#SE.000=\"click\"#SE.031=\"" + std::string(25, 's') +
            "\"#SE.40=\"dropped\"#KOEFILE_MOD=0"
            "#KOEWAIT_TIME=250#BGM_KOEFADE_USE=0#BGM_KOEFADE_VOL=300#SOUND_DEFAULT=5#BGM_MODE=1"
            "#KOESYNC_FILENAME=\"LIP.DAT\""),
      1);
  EXPECT_STREQ(gSeNames[0], "click");
  EXPECT_EQ(std::string(gSeNames[31]), std::string(19, 's'));
  EXPECT_EQ(gIniKoeFileMod, 0);
  EXPECT_EQ(gIniKoeWaitTime, 250);
  EXPECT_EQ(gIniBgmKoeFadeUse, 0);
  // The volume is held to 0 to 255: 300 becomes 255 here, and -1 becomes 0 below.
  EXPECT_EQ(gIniBgmKoeFadeVol, 255);
  EXPECT_EQ(gIniSoundDefault, 5);
  EXPECT_EQ(gIniBgmMode, 1);
  EXPECT_STREQ(gIniKoeSyncFileName, "LIP.DAT");
  EXPECT_EQ(Parse("#BGM_KOEFADE_VOL=-1"), 1);
  EXPECT_EQ(gIniBgmKoeFadeVol, 0);
}

TEST_F(IniTest, KoeOnOffNamesAndSwitches) {
  GameexeWriter w;
  // The position in the key picks the slot, so 5 may come before 0. Sixteen bytes is the longest
  // name taken; a seventeenth is a syntax error, not a cut.
  w.KoeOnOff(5, false, std::string(16, 'k')).KoeOnOff(0, true, "\x88\xA4");  // 愛
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(std::string(gKoeOnOffNames[5]), std::string(16, 'k'));
  EXPECT_EQ(gIniKoeOnOff[5], 0);
  EXPECT_STREQ(gKoeOnOffNames[0], "\x88\xA4");
  EXPECT_EQ(gIniKoeOnOff[0], 1);
}

// Each case holds a test name, the text and the expected message, which quotes the key as far as
// it was understood and then the rest. Position 64 is an error here, whereas an effect number past
// its table is only dropped.
INSTANTIATE_TEST_SUITE_P(
    Sound, IniSyntaxErrorTest,
    ::testing::Values(
        SyntaxErrorCase{"DsTrackNumberUnreadable", "#DSTRACK=0-x-5=\"f\"=\"n\"",
                        "#DSTRACK takes start-end-loop, the file and the name in quotes "
                        "(0-0-0=\"F\"=\"N\"), not 0-x-5=\"f\"=\"n\""},
        SyntaxErrorCase{"DsTrackOpenName", "#DSTRACK=0-1-5=\"f\"=\"n",
                        "#DSTRACK=0-1-5=\"f\" takes a text closed by a quote, not n"},
        SyntaxErrorCase{"CdTrackTimeOfThreeNumbers", "#CDTRACK=1:0:0-1:2:0:0-1:0:0:0=\"n\"",
                        "#CDTRACK takes three times track:minute:second:frame joined by hyphens, "
                        "an equals sign and a name in quotes, not 1:0:0-1:2:0:0-1:0:0:0=\"n\""},
        SyntaxErrorCase{"CdTrackWithoutHyphen", "#CDTRACK=1:0:0:0+1:2:0:0-1:0:0:0=\"n\"",
                        "#CDTRACK takes three times track:minute:second:frame joined by hyphens, "
                        "an equals sign and a name in quotes, not 1:0:0:0+1:2:0:0-1:0:0:0=\"n\""},
        SyntaxErrorCase{"CdTrackWithoutName", "#CDTRACK=1:0:0:0-1:2:0:0-1:0:0:0",
                        "#CDTRACK takes three times track:minute:second:frame joined by hyphens, "
                        "an equals sign and a name in quotes, not 1:0:0:0-1:2:0:0-1:0:0:0"},
        SyntaxErrorCase{"SeWithoutQuote", "#SE.001=click",
                        "#SE.001 takes a text in quotes, not click"},
        SyntaxErrorCase{"KoeOnOffName17Bytes", "#KOEONOFF.005.ON=\"12345678901234567\"",
                        "#KOEONOFF.005.ON takes a name of at most 16 bytes and its closing quote, "
                        "not 12345678901234567\""},
        SyntaxErrorCase{"KoeOnOffWithoutFullStop", "#KOEONOFF.005ON=\"a\"",
                        "#KOEONOFF.005 must go on with \".\", not ON=\"a\""},
        SyntaxErrorCase{"KoeOnOffOtherWord", "#KOEONOFF.005.YES=\"a\"",
                        "#KOEONOFF.005.YES is not a setting"},
        SyntaxErrorCase{"KoeOnOffPosition64", "#KOEONOFF.064.ON=\"a\"",
                        "#KOEONOFF.064: the number 64 is out of range (0 to 63)"},
        SyntaxErrorCase{"KoeOnOffWithoutQuote", "#KOEONOFF.005.ON=a",
                        "#KOEONOFF.005.ON takes a text in quotes, not a"}),
    SyntaxCaseName);

TEST_F(IniTest, KoeOnOffTooLongNameStoresNothing) {
  // The second key fails on its name, and neither the name nor the OFF switch reaches slot 5. The
  // values of the first key stay, so a failed parse does not undo what came before.
  EXPECT_EQ(Parse("#KOEONOFF.005.ON=\"Ann\"#KOEONOFF.005.OFF=\"12345678901234567\""), 0);
  EXPECT_STREQ(gKoeOnOffNames[5], "Ann");
  EXPECT_EQ(gIniKoeOnOff[5], 1);
}
