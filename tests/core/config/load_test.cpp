// One Gameexe.ini with keys of every group, written with comments, blanks and mixed line ends,
// read whole and checked field by field.
#include <string>

#include "tests/core/config/ini_fixture.h"

namespace {

// 夜の館 (the caption, Shift-JIS)
const char kCaption[] = "\x96\xE9\x82\xCC\x8A\xD9";

// Both tests below read this one configuration, so a value changed here has to be changed in their
// checks too. The comments and the loose blanks need Load, because Parse expects them to be
// stripped already.
GameexeWriter FullConfiguration() {
  // Bare line feeds matter to the second test, which puts a blank, a tab and a carriage return
  // before each of them.
  GameexeWriter w(IniLineEnd::kLf);
  w.Line("; a game's configuration")
      .Line("/* written by hand,")
      .Line("   over several lines */")
      .Text("#CAPTION", kCaption)
      .Line("#SEEN_START = 100   // the title scene")
      .Int("#SEEN_MENU", 90)
      .Int("#SAVE_CNT", 30)
      .Text("#SAVE_NODATA", "----")
      .FoldName("BGM", "MUSIC", 0, "MUSIC.PAK")
      .Int("#SEL_CURSOR", 2)
      .Int("#INIT_MESSAGE_SPEED", 4)
      .WindowKey(0, "MOJI_SIZE", {26})
      .WindowPos(0, 2, 16, 24)
      .Line("#WINDOW.000.KEYCUR_MOD=2:600,440")
      .WindowKey(1, "WAKU_SETNO", {3})
      .List("#WINDOW_ATTR", {0, 0, 64, 200, 1})
      .List("#COLOR_TABLE.001", {255, 128, 0})
      .Text("#E_MOJI.000", "EMOJI")
      .Line("#WAKU.003.TYPE=2")
      .Text("#WAKU.003.000.NAME", "WAKU03")
      .Line("#WAKU.003.000.CLEAR_BOX=1:4,4,12,12")
      .List("#MSGBK_WINDOW.SIZE", {400, 300})
      .Text("#CURSOR.001.NAME", "KEYCUR")
      .Int("#MOUSE_CURSOR.002.CONT", 4)
      .SysCom(0, 'U', "\x83Z\x81[\x83u")  // セーブ
      .SysComSub(2, 0, "slow")
      .Int("#SYSCOM_USE", 1)
      .Sel(true, 10, {0, 0, 640, 480, 0, 0, 1000, 2, 1, 0, 0, 0, 0, 0, 255, 1})
      .Text("#MASK.005", "MASK05")
      .List("#OBJECT.012", {3})
      .Shake(false, 0, {{4, 0, 30}, {-4, 0, 30}})
      .Shake(true, 1, {{64, 100}})
      .Text("#CGTABLE_FILENAME", "CGTABLE")
      .DsTrack(0, 441000, 44100, "bgm01", "bgm01")
      .CdTrack({2, 0, 0, 0}, {2, 4, 0, 0}, {2, 0, 10, 0}, "cd02")
      .Text("#SE.003", "SE003")
      .Int("#KOEFILE_MOD", 1)
      .KoeOnOff(1, false, "Mina")
      .Int("#BGM_KOEFADE_VOL", 100)
      .Var('A', "", 10, 5)
      .Var('Z', "8B", 3, 200)
      .VarString(7, "hello")
      .Name("AB", "Kei")
      .Int("#MEMORY", 1);
  return w;
}

}  // namespace

TEST_F(IniTest, FullConfigurationIsReadFieldByField) {
  EXPECT_EQ(Load(FullConfiguration()), 1);
  // #MEMORY is the last key, so debug mode is still off while the others are read and a syntax
  // error among them would raise no box. The 1 returned by Load is what proves that the scan
  // reached the end.
  EXPECT_EQ(BoxCount(), 0);

  // System, folders, saving, play settings.
  EXPECT_STREQ(gCaption, kCaption);
  // This line has blanks around "=" and a comment after the number, and neither may reach the
  // value.
  EXPECT_EQ(gSeenStart, 100);
  EXPECT_EQ(gSeenMenu, 90);
  EXPECT_EQ(gSaveCount, 30);
  EXPECT_STREQ(gIniSaveNoData, "----");
  EXPECT_STREQ(gFoldNames[kFoldBgm].folder, "MUSIC");
  EXPECT_STREQ(gFoldNames[kFoldBgm].pack, "MUSIC.PAK");
  EXPECT_EQ(gFoldNames[kFoldBgm].mode, 0);
  EXPECT_EQ(gIniSelCursor, 2);
  EXPECT_EQ(gIniInitMessageSpeed, 4);
  EXPECT_EQ(gDebugMode, 1);

  // Message windows.
  EXPECT_EQ(gMwConfig[0].mojiSize, 26);
  EXPECT_EQ(gMwConfig[0].posX, 16);
  EXPECT_EQ(gMwConfig[0].posY, 24);
  // Origin 2 measures from the left and the bottom, so only posFromBottom is set.
  EXPECT_EQ(gMwConfig[0].posFromRight, 0);
  EXPECT_EQ(gMwConfig[0].posFromBottom, 1);
  // The number before the colon is the mode; the two after it are the position.
  EXPECT_EQ(gMwConfig[0].keyCurMod, 2);
  EXPECT_EQ(gMwConfig[0].keyCurX, 600);
  EXPECT_EQ(gMwConfig[0].keyCurY, 440);
  EXPECT_EQ(gMwConfig[1].wakuSetNo, 3);
  // Window 1 sets only its frame, so 28 is the size of a window without MOJI_SIZE, and the 26 of
  // window 0 has not spilled over.
  EXPECT_EQ(gMwConfig[1].mojiSize, 28);
  EXPECT_EQ(gIniWindowAttr[2], 64);
  EXPECT_EQ(gIniWindowAttr[3], 200);
  EXPECT_EQ(gIniWindowAttr[4], 1);
  EXPECT_EQ(gColorTable[1].r, 255);
  EXPECT_EQ(gColorTable[1].g, 128);
  EXPECT_EQ(gColorTable[1].b, 0);
  EXPECT_STREQ(gEmojiNames[0], "EMOJI");

  // Frames, panel, cursors, system commands.
  EXPECT_EQ(gWakuType[3], 2);
  EXPECT_STREQ(gWakuConfigs[3][0].name, "WAKU03");
  EXPECT_EQ(gWakuConfigs[3][0].clearBox.mode, 1);
  // The third number after the mode is stored as the width itself. Taken as a right edge it would
  // give 12 - 4 = 8.
  EXPECT_EQ(gWakuConfigs[3][0].clearBox.width, 12);
  EXPECT_EQ(gMsgBkWindowConfig.sizeW, 400);
  EXPECT_EQ(gMsgBkWindowConfig.sizeH, 300);
  EXPECT_STREQ(gCursorConfigs[1].name, "KEYCUR");
  EXPECT_EQ(gMouseCursorConfigs[2].cont, 4);
  EXPECT_EQ(gSysComConfigs[0].mode, 1);
  EXPECT_STREQ(gSysComConfigs[0].text, "\x83Z\x81[\x83u");
  EXPECT_STREQ(gSysComConfigs[2].subTexts[0], "slow");
  EXPECT_EQ(gIniSysComUse, 1);

  // Transitions, masks, objects, shakes.
  EXPECT_EQ(gSelConfigs[10].form, 1);
  // The key gives a size here, so the corner is 0 + 640 - 1 = 639, and likewise 479 below.
  EXPECT_EQ(gSelConfigs[10].x2, 639);
  EXPECT_EQ(gSelConfigs[10].y2, 479);
  EXPECT_EQ(gSelConfigs[10].duration, 1000);
  EXPECT_EQ(gSelConfigs[10].effect, 2);
  EXPECT_EQ(gSelConfigs[10].layerLimit, 1);
  EXPECT_STREQ(gMaskNames[5], "MASK05");
  EXPECT_EQ(gObjectLayers[12], 3);
  EXPECT_EQ(gShakeConfigs[0].count, 2);
  EXPECT_EQ(gShakeConfigs[0].steps[1].x, -4);
  EXPECT_EQ(gShakeZoomConfigs[1].steps[0].zoom, 64);
  EXPECT_STREQ(gIniCgTableFileName, "CGTABLE");

  // Sound.
  ASSERT_EQ(gDsTrackEntries, 1);
  EXPECT_EQ(gDsTracks[0].end, 441000);
  EXPECT_EQ(gDsTracks[0].loop, 44100);
  // The track name is written as "bgm01" and stored in capitals, while "Mina" below keeps its
  // case.
  EXPECT_STREQ(gDsTracks[0].name, "BGM01");
  ASSERT_EQ(gCdTrackEntries, 1);
  EXPECT_EQ(gCdTracks[0].end.minute, 4);
  EXPECT_STREQ(gSeNames[3], "SE003");
  EXPECT_EQ(gIniKoeFileMod, 1);
  EXPECT_STREQ(gKoeOnOffNames[1], "Mina");
  EXPECT_EQ(gIniKoeOnOff[1], 0);
  EXPECT_EQ(gIniBgmKoeFadeVol, 100);
  EXPECT_EQ(gSysComConfigs[kSysComKoeOnOff].mode, 0);  // never configured

  // Variables and names.
  EXPECT_EQ(gIniVarInit[IniVarBankIndex('A')][10], 5);
  // An 8B index counts bytes: index 3 is the top byte of element 0, hence the shift by 24. As a
  // 32-bit integer the result is negative, -939524096.
  EXPECT_EQ(gIniVarInit[IniVarBankIndex('Z')][0], 200 << 24);
  EXPECT_STREQ(IniStringGet(7), "hello");
  // Names run A to Z as 0 to 25, then AA is 26 and AB 27.
  EXPECT_STREQ(gNameDefaults[27], "Kei");
}

TEST_F(IniTest, FullConfigurationReadsTheSameWithCrLfAndExtraBlanks) {
  const GameexeWriter lf = FullConfiguration();
  std::string bytes;
  for (char c : lf.Bytes()) {
    // Going byte by byte is fine for the Shift-JIS texts, as no second byte of a character has the
    // value of a line feed.
    if (c == '\n') {
      bytes += " \t\r\n";
    } else {
      bytes += c;
    }
  }
  GameexeWriter w;
  w.Raw(bytes);
  EXPECT_EQ(Load(w), 1);
  // Three samples are enough here: a value after a colon, a place late in a long list, and the
  // last key before #MEMORY, which shows that the scan got that far.
  EXPECT_EQ(gMwConfig[0].keyCurY, 440);
  EXPECT_EQ(gSelConfigs[10].rate, 255);
  EXPECT_STREQ(gNameDefaults[27], "Kei");
}
