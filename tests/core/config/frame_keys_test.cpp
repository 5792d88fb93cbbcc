// Window-frame, backlog-panel, cursor and system-command keys.
#include <string>

#include "tests/core/config/ini_fixture.h"

// Nothing is parsed here, so the values are those the fixture leaves. Most checks read the last
// entry of an array (set 63 with frame 7, cursor 31, mouse cursor 63), which shows that the
// defaults reach the end and not just entry 0.
TEST_F(IniTest, FrameDefaults) {
  const WakuConfig& w = gWakuConfigs[63][7];
  EXPECT_EQ(w.moveBox.mode, 0);
  EXPECT_EQ(w.clearBox.mode, 1);
  EXPECT_EQ(w.msgBkBox.mode, 3);
  EXPECT_EQ(w.msgBkBox.width, 16);
  EXPECT_EQ(w.msgBkBox.height, 8);
  EXPECT_EQ(gMsgBkWindowConfig.spareSizeW, 112);
  EXPECT_EQ(gMsgBkWindowConfig.rightBox.y, 72);
  EXPECT_EQ(gCursorConfigs[31].cont, 8);
  EXPECT_EQ(gCursorConfigs[31].speed, 1000);
  EXPECT_EQ(gCursorConfigs[31].height, 16);
  EXPECT_EQ(gMouseCursorConfigs[63].cont, 8);
  EXPECT_EQ(gSysComConfigs[0].mode, 0);
  for (int32_t v : gVolumeMenuLines) EXPECT_EQ(v, 1);
}

// One frame takes all its sub keys from a single run of text with no line breaks, so each value
// also has to end correctly where the next # begins.
TEST_F(IniTest, WakuFrameSubKeys) {
  EXPECT_EQ(Parse("#WAKU.001.002.AREA=1,2,3,4#WAKU.001.002.NAME=\"" + std::string(22, 'n') +
                  "\"#WAKU.001.002.BACK=\"BK\"#WAKU.001.002.MOVE_BOX=3:1,2,3,4#WAKU.001.002.CLEAR_"
                  "BOX=2:5,6,7,8"
                  "#WAKU.001.002.MSGBK_BOX=0:9"),
            1);
  const WakuConfig& w = gWakuConfigs[1][2];
  // AREA lists top, bottom, left, right: 1,2,3,4 puts 3 in areaLeft and 1 in areaTop.
  EXPECT_EQ(w.areaLeft, 3);
  EXPECT_EQ(w.areaRight, 4);
  EXPECT_EQ(w.areaTop, 1);
  EXPECT_EQ(w.areaBottom, 2);
  // A name that is too long is cut to 19 characters and is no error: 22 letters went in and Parse
  // still returned 1.
  EXPECT_EQ(std::string(w.name), std::string(19, 'n'));
  EXPECT_STREQ(w.back, "BK");
  EXPECT_EQ(w.moveBox.mode, 3);
  EXPECT_EQ(w.moveBox.height, 4);
  EXPECT_EQ(w.clearBox.x, 5);
  // The box had width 16 by default. Giving only x replaces the whole box, so the numbers left out
  // become 0 and do not keep their defaults.
  EXPECT_EQ(w.msgBkBox.x, 9);
  EXPECT_EQ(w.msgBkBox.width, 0);  // a short list leaves 0
}

// A TYPE value that is not accepted leaves 0 and lets the scan go on, unlike a set number out of
// range, which is a syntax error (WakuSet70 below).
TEST_F(IniTest, WakuTypeAndQuietEnd) {
  EXPECT_EQ(Parse("#WAKU.000.TYPE=9#WAKU.002.TYPE=5#WAKU.0034#SEEN_MENU=3"), 1);
  EXPECT_EQ(gWakuType[0], 0);
  EXPECT_EQ(gWakuType[2], 5);
  EXPECT_EQ(gSeenMenu, 3);  // no full stop after the set ends the key quietly
}

// An unknown sub key is passed over in this group: OTHER=1 does not stop the scan, and SEEN_MENU
// after it is still read. Under WAKU or CURSOR an unknown sub key is an error.
TEST_F(IniTest, BacklogPanelKeys) {
  EXPECT_EQ(Parse("#MSGBK_WINDOW.NAME=\"PANEL\"#MSGBK_WINDOW.POS=5,6#MSGBK_WINDOW.KAGE_POS=2,3"
                  "#MSGBK_WINDOW.RIGHT_SIZE=7,8#MSGBK_WINDOW.LEFT_BOX=4,4,20,20#MSGBK_WINDOW.OTHER="
                  "1#SEEN_MENU=2"),
            1);
  const MsgBkWindowConfig& b = gMsgBkWindowConfig;
  EXPECT_STREQ(b.name, "PANEL");
  EXPECT_EQ(b.posX, 5);
  EXPECT_EQ(b.posY, 6);
  EXPECT_EQ(b.kagePosY, 3);
  EXPECT_EQ(b.rightSizeH, 8);
  // LEFT_BOX is a bare list of four numbers with no mode and colon before it, so the mode stays 0
  // and the first number is x.
  EXPECT_EQ(b.leftBox.mode, 0);
  EXPECT_EQ(b.leftBox.x, 4);
  EXPECT_EQ(b.leftBox.height, 20);
  EXPECT_EQ(gSeenMenu, 2);
}

// Values outside the bounds are pulled to the nearest one without an error: width 100 becomes 64,
// CONT 40 and 33 become 32, and SPEED -5 becomes 0. Values inside, such as height 10 and SPEED
// 250, stay as written. Set 63 is the highest a mouse cursor may have, while text cursors end at
// 31.
TEST_F(IniTest, CursorKeysAndTheirBounds) {
  EXPECT_EQ(
      Parse("#CURSOR.000.SIZE=100,10#CURSOR.000.CONT=40#CURSOR.000.SPEED=-5#CURSOR.000.NAME=\"CUR\""
            "#MOUSE_CURSOR.063.CONT=33#MOUSE_CURSOR.063.SPEED=250#MOUSE_CURSOR.063.NAME=\"M\""),
      1);
  EXPECT_EQ(gCursorConfigs[0].width, 64);
  EXPECT_EQ(gCursorConfigs[0].height, 10);
  EXPECT_EQ(gCursorConfigs[0].cont, 32);
  EXPECT_EQ(gCursorConfigs[0].speed, 0);
  EXPECT_STREQ(gCursorConfigs[0].name, "CUR");
  EXPECT_EQ(gMouseCursorConfigs[63].cont, 32);
  EXPECT_EQ(gMouseCursorConfigs[63].speed, 250);
  EXPECT_STREQ(gMouseCursorConfigs[63].name, "M");
}

// The letters map to modes: N gives 0, U gives 1 and G gives 2.
TEST_F(IniTest, SysComEntriesAndSubItems) {
  GameexeWriter w;
  w.SysCom(5, 'U', "Text speed")
      .SysCom(6, 'G', "Grey")
      .SysCom(7, 'N', "Hidden")
      .SysComSub(5, 9, "fast");
  // Entry 40 and sub item 10 are beyond what is stored. They are dropped and Parse still returns
  // 1, so these numbers are not range-checked as errors the way WAKU and CURSOR numbers are.
  w.SysCom(40, 'U', "dropped").SysComSub(3, 10, "dropped").Line("#SYSCOM.20.SE=0#SYSCOM.99.BGM=0");
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(gSysComConfigs[5].mode, 1);
  EXPECT_STREQ(gSysComConfigs[5].text, "Text speed");
  EXPECT_EQ(gSysComConfigs[6].mode, 2);
  EXPECT_EQ(gSysComConfigs[7].mode, 0);
  EXPECT_STREQ(gSysComConfigs[5].subTexts[9], "fast");
  // Sub item 10 must not end up in the last checked slot, 9, of its entry.
  EXPECT_STREQ(gSysComConfigs[3].subTexts[9], "");
  // The volume lines are not kept per entry: SE under 20 and BGM under 99 each switch off one
  // shared line, and KOE, which no key named, keeps its default of 1.
  EXPECT_EQ(gVolumeMenuLines[kVolumeLineSe], 0);
  EXPECT_EQ(gVolumeMenuLines[kVolumeLineBgm], 0);
  EXPECT_EQ(gVolumeMenuLines[kVolumeLineKoe], 1);
  // SYSCOM_USE and SYSCOM_MOD begin like SYSCOM but have to be read as keys of their own. The text
  // of 50 letters is cut to 39.
  EXPECT_EQ(Parse("#SYSCOM.001=U:\"" + std::string(50, 't') + "\"#SYSCOM_USE=1#SYSCOM_MOD=1"), 1);
  EXPECT_EQ(std::string(gSysComConfigs[1].text), std::string(39, 't'));
  EXPECT_EQ(gIniSysComUse, 1);
  EXPECT_EQ(gIniSysComMod, 1);
}

// Each case gives a name, the faulty text and the exact message expected. The message repeats the
// key as far as it was understood and then, where something else was expected, the rest of the
// text: #WAKU.001.002NAME="A" is accepted up to 002 and faulted at NAME. A change to the wording
// or to the order of the checks therefore shows up here.
INSTANTIATE_TEST_SUITE_P(
    Frame, IniSyntaxErrorTest,
    ::testing::Values(SyntaxErrorCase{"WakuSet70", "#WAKU.070.TYPE=1",
                                      "#WAKU.070: the number 70 is out of range (0 to 63)"},
                      SyntaxErrorCase{"WakuSet64", "#WAKU.064.000.NAME=\"A\"",
                                      "#WAKU.064: the number 64 is out of range (0 to 63)"},
                      SyntaxErrorCase{"WakuFrame8", "#WAKU.001.008.NAME=\"A\"",
                                      "#WAKU.001.008: the number 8 is out of range (0 to 7)"},
                      SyntaxErrorCase{"WakuFrameWithoutFullStop", "#WAKU.001.002NAME=\"A\"",
                                      "#WAKU.001.002 must go on with \".\", not NAME=\"A\""},
                      SyntaxErrorCase{"WakuFrameNotANumber", "#WAKU.001.X",
                                      "#WAKU.001. must go on with a number, not X"},
                      SyntaxErrorCase{"WakuUnknownSubKey", "#WAKU.001.002.COLOR=1",
                                      "#WAKU.001.002.COLOR is not a setting"},
                      SyntaxErrorCase{"WakuBoxWithoutColon", "#WAKU.001.002.MOVE_BOX=1,2,3,4",
                                      "#WAKU.001.002.MOVE_BOX takes a mode, a colon and a list of "
                                      "numbers (0:1,2), not 1,2,3,4"},
                      SyntaxErrorCase{"Cursor32", "#CURSOR.032.CONT=3",
                                      "#CURSOR.032: the number 32 is out of range (0 to 31)"},
                      SyntaxErrorCase{"CursorWithoutFullStop", "#CURSOR.001CONT=3",
                                      "#CURSOR.001 must go on with \".\", not CONT=3"},
                      SyntaxErrorCase{"CursorUnknownSubKey", "#CURSOR.001.FRAMES=3",
                                      "#CURSOR.001.FRAMES is not a setting"},
                      SyntaxErrorCase{"MouseCursor64", "#MOUSE_CURSOR.064.CONT=3",
                                      "#MOUSE_CURSOR.064: the number 64 is out of range (0 to 63)"},
                      SyntaxErrorCase{"MouseCursorHasNoSize", "#MOUSE_CURSOR.001.SIZE=3,3",
                                      "#MOUSE_CURSOR.001.SIZE is not a setting"},
                      SyntaxErrorCase{"SysComUnknownLetter", "#SYSCOM.005=X:\"t\"",
                                      "#SYSCOM.005 takes N, U or G (hidden, shown or greyed), a "
                                      "colon and a text in quotes, not X:\"t\""},
                      SyntaxErrorCase{"SysComLetterOfAnotherWord", "#SYSCOM.000=Y:\"Save\"",
                                      "#SYSCOM.000 takes N, U or G (hidden, shown or greyed), a "
                                      "colon and a text in quotes, not Y:\"Save\""},
                      SyntaxErrorCase{
                          "SysComWithoutColon", "#SYSCOM.005=U\"t\"",
                          "#SYSCOM.005=U must go on with \":\" and a text in quotes, not \"t\""},
                      SyntaxErrorCase{"SysComOpenText", "#SYSCOM.005=U:\"t",
                                      "#SYSCOM.005=U takes a text closed by a quote, not t"},
                      SyntaxErrorCase{"SysComNeitherEqualsNorFullStop", "#SYSCOM.005U:\"t\"",
                                      "#SYSCOM.005 must go on with \".\", not U:\"t\""},
                      SyntaxErrorCase{"SysComSubWithoutQuote", "#SYSCOM.005.1=t",
                                      "#SYSCOM.005.1 takes a text in quotes, not t"}),
    SyntaxCaseName);

// No KOEONOFF_MENU_MOD is written, so mode 0 applies. Entry 15 was set to shown, but with no
// KOEONOFF name it ends hidden. Sub texts 0 and 1 are emptied, while 2 is left alone.
TEST_F(IniTest, KoeOnOffMenuModeZeroHidesEntry15WithoutNames) {
  GameexeWriter w;
  w.SysCom(15, 'U', "Voices")
      .SysComSub(15, 0, "on")
      .SysComSub(15, 1, "off")
      .SysComSub(15, 2, "kept");
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gSysComConfigs[15].mode, 0);
  EXPECT_STREQ(gSysComConfigs[15].subTexts[0], "");
  EXPECT_STREQ(gSysComConfigs[15].subTexts[1], "");
  EXPECT_STREQ(gSysComConfigs[15].subTexts[2], "kept");
}

// One name is enough to keep the entry shown, yet sub text 0 is still emptied: in mode 0 the
// clearing does not depend on names.
TEST_F(IniTest, KoeOnOffMenuModeZeroWithANameKeepsEntry15) {
  GameexeWriter w;
  w.SysCom(15, 'U', "Voices").SysComSub(15, 0, "on").KoeOnOff(3, true, "Ann");
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gSysComConfigs[15].mode, 1);
  EXPECT_STREQ(gSysComConfigs[15].subTexts[0], "");
}

// With mode 1 the entry stays shown and keeps its sub texts, even though no name is given.
TEST_F(IniTest, KoeOnOffMenuModeOneKeepsTheSubMenu) {
  GameexeWriter w;
  w.Int("#KOEONOFF_MENU_MOD", 1)
      .SysCom(15, 'U', "Voices")
      .SysComSub(15, 0, "on")
      .SysComSub(15, 1, "off");
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gSysComConfigs[15].mode, 1);
  EXPECT_STREQ(gSysComConfigs[15].subTexts[1], "off");
}

// The valid #DEMONSTRATION line stands before the faulty one, so it has been read by the time
// SAVE_CNT fails on x. Load reports the failure with 0, and gIniSaveUse must be 0 all the same.
TEST_F(IniTest, FixUpsRunAfterAFailedScanToo) {
  GameexeWriter w;
  w.Int("#DEMONSTRATION", 1).Line("#SAVE_CNT=x");
  EXPECT_EQ(Load(w), 0);
  EXPECT_EQ(gIniSaveUse, 0);
}
