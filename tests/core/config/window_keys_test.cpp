// Message-window keys: #WINDOW.n sub-keys with their groups and rules, #WINDOW_, the colour
// table and the picture characters.
#include <string>

#include "tests/core/config/ini_fixture.h"

// The checks look at window 63 and face 7, the last of their arrays, so a default loop that ends
// too early fails here.
TEST_F(IniTest, WindowDefaults) {
  const MwConfig& c = gMwConfig[63];
  EXPECT_EQ(c.mojiSize, 28);
  EXPECT_EQ(c.mojiRepX, -1);
  EXPECT_EQ(c.mojiCntX, 1);
  EXPECT_EQ(c.mojiMinX, 8);
  EXPECT_EQ(c.mojiMaxY, 20);
  EXPECT_EQ(c.mojiPosRight, 8);
  EXPECT_EQ(c.shadowColor, 255);
  EXPECT_EQ(c.nameMojiSize, 24);
  EXPECT_EQ(c.nameMojiPosY, 4);
  EXPECT_EQ(c.nameWakuSetNo, -1);
  EXPECT_EQ(c.anmTime, 500);
  EXPECT_EQ(c.novelBackRight, 639);
  EXPECT_EQ(c.novelBackBottom, 479);
  EXPECT_EQ(c.attrB, 150);
  EXPECT_EQ(c.attrAlpha, 255);
  EXPECT_EQ(c.posX, 8);
  EXPECT_EQ(c.msgBkBackup, 1);
  EXPECT_EQ(c.faces[7].backlog, 1);
  EXPECT_EQ(c.faces[7].x, 0);
  EXPECT_EQ(gIniWindowBoxHitMode, 1);
  // The default red value equals the table index; the colour table test below relies on this for
  // entries 0 and 255.
  EXPECT_EQ(gColorTable[10].r, 10);
  EXPECT_EQ(gColorTable[10].a, 255);
  EXPECT_EQ(gIniEmojiKinsoku, 1);
}

// The pointer to member lets one test body check whichever int32_t setting a case names. A key
// that fills several fields appears once for each field checked.
struct WindowCase {
  const char* text;
  int32_t MwConfig::*field;
  int32_t expected;
};

// The suite has no name generator, so GoogleTest only numbers its cases; this text tells which key
// failed.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.text << " stores " << c.expected; }

class IniWindowTest : public IniTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(IniWindowTest, StoresTheSubKey) {
  // The index may have leading zeros: 002 is window 2.
  EXPECT_EQ(Parse(std::string("#WINDOW.002.") + GetParam().text), 1) << GetParam().text;
  EXPECT_EQ(gMwConfig[2].*GetParam().field, GetParam().expected) << GetParam().text;
  // Neither neighbour is written, so windows 1 and 3 must still hold equal values. A new value
  // that landed in one of them would set them apart.
  EXPECT_EQ(gMwConfig[1].*GetParam().field,
            MwConfig(gMwConfig[3]).*GetParam().field);  // others untouched
}

// Bad values are treated in different ways, depending on the key. Some are raised or lowered to a
// limit: MOJI_CNT=0 becomes 1, a MOJI_POS of -2 becomes 0, one of 2147483647 becomes 32767 and
// WAKU_SETNO=-5 becomes -1. Others leave the default alone: ANM_TIME accepts 10000, but 20000 and
// -1 keep 500, and NAME_WAKU_SETNO=64 keeps -1. WAKU_NO=-3 is stored as it is. In MOJI_POS the
// second number is the bottom and the fourth the right.
INSTANTIATE_TEST_SUITE_P(
    SubKeys, IniWindowTest,
    ::testing::Values(WindowCase{"MOJI_SIZE=30", &MwConfig::mojiSize, 30},
                      WindowCase{"MOJI_REP=2,3", &MwConfig::mojiRepY, 3},
                      WindowCase{"MOJI_CNT=0,5", &MwConfig::mojiCntX, 1},
                      WindowCase{"MOJI_CNT=0,5", &MwConfig::mojiCntY, 5},
                      WindowCase{"MOJI_MIN=-2,0", &MwConfig::mojiMinY, 1},
                      WindowCase{"MOJI_MAX=30,4", &MwConfig::mojiMaxX, 30},
                      WindowCase{"MOJI_POS=1,-2,3,4", &MwConfig::mojiPosBottom, 0},
                      WindowCase{"MOJI_POS=1,-2,3,4", &MwConfig::mojiPosRight, 4},
                      WindowCase{"MOJI_POS=8,8,8,2147483647", &MwConfig::mojiPosRight, 32767},
                      WindowCase{"NAME_MOD=1", &MwConfig::nameMod, 1},
                      WindowCase{"NAME_CENTERING=2", &MwConfig::nameCentering, 2},
                      WindowCase{"NAME_POS=5,6", &MwConfig::namePosY, 6},
                      WindowCase{"NAME_MOJI_SIZE=20", &MwConfig::nameMojiSize, 20},
                      WindowCase{"NAME_MOJI_REP=2", &MwConfig::nameMojiRep, 2},
                      WindowCase{"NAME_MOJI_POS=-1,3", &MwConfig::nameMojiPosX, 0},
                      WindowCase{"NAME_MOJI_MIN=0", &MwConfig::nameMojiMin, 1},
                      WindowCase{"NAME_WAKU_DIR=1", &MwConfig::nameWakuDir, 1},
                      WindowCase{"NAME_WAKU_SETNO=64", &MwConfig::nameWakuSetNo, -1},
                      WindowCase{"NAME_WAKU_SETNO=12", &MwConfig::nameWakuSetNo, 12},
                      WindowCase{"KEYCUR_MOD=2:30,40", &MwConfig::keyCurMod, 2},
                      WindowCase{"KEYCUR_MOD=2:30,40", &MwConfig::keyCurY, 40},
                      WindowCase{"ANM_MOD=1", &MwConfig::anmMod, 1},
                      WindowCase{"ANM_TIME=20000", &MwConfig::anmTime, 500},
                      WindowCase{"ANM_TIME=10000", &MwConfig::anmTime, 10000},
                      WindowCase{"ANM_TIME=-1", &MwConfig::anmTime, 500},
                      WindowCase{"WAKU_SETNO=64", &MwConfig::wakuSetNo, 0},
                      WindowCase{"WAKU_SETNO=-5", &MwConfig::wakuSetNo, -1},
                      WindowCase{"WAKU_SETNO=9", &MwConfig::wakuSetNo, 9},
                      WindowCase{"WAKU_NO=8", &MwConfig::wakuNo, 0},
                      WindowCase{"WAKU_NO=-3", &MwConfig::wakuNo, -3},
                      WindowCase{"WAKU_MOD=1", &MwConfig::wakuMod, 1},
                      WindowCase{"NOVELBACK=1,2,3,4", &MwConfig::novelBackBottom, 4},
                      WindowCase{"ATTR=1,2,3,4,5", &MwConfig::attrFilter, 5},
                      WindowCase{"ATTR_MOD=2", &MwConfig::attrMod, 2},
                      WindowCase{"MOVE_USE=0", &MwConfig::moveUse, 0},
                      WindowCase{"CLEAR_USE=0", &MwConfig::clearUse, 0},
                      WindowCase{"MSGBK_USE=0", &MwConfig::msgBkUse, 0},
                      WindowCase{"MSGBK_BACKUP=0", &MwConfig::msgBkBackup, 0},
                      WindowCase{"MESSAGE_MOD=3", &MwConfig::messageMod, 3},
                      WindowCase{"SELCOM_USE=1", &MwConfig::selComUse, 1},
                      WindowCase{"R_COMMAND_MOD=1", &MwConfig::rCommandMod, 1}));

// The mode is the number before the colon in POS; the two flags are what it must set.
struct PosCase {
  int32_t mode;
  int32_t fromRight;
  int32_t fromBottom;
};

void PrintTo(const PosCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class IniWindowPosTest : public IniTest, public ::testing::WithParamInterface<PosCase> {};

TEST_P(IniWindowPosTest, ModeChoosesTheEdges) {
  GameexeWriter w(IniLineEnd::kLf);
  w.WindowPos(0, GetParam().mode, 10, 20);
  EXPECT_EQ(Parse(w.Bytes()), 1);
  // The position is stored as given whatever the mode, so code that uses it has to look at the two
  // flags as well.
  EXPECT_EQ(gMwConfig[0].posX, 10);
  EXPECT_EQ(gMwConfig[0].posY, 20);
  EXPECT_EQ(gMwConfig[0].posFromRight, GetParam().fromRight);
  EXPECT_EQ(gMwConfig[0].posFromBottom, GetParam().fromBottom);
}

// Mode 1 sets only the right flag, mode 2 only the bottom flag and mode 3 both. The values 7 and
// -1 are no error and act like 3.
INSTANTIATE_TEST_SUITE_P(Modes, IniWindowPosTest,
                         ::testing::Values(PosCase{0, 0, 0}, PosCase{1, 1, 0}, PosCase{2, 0, 1},
                                           PosCase{3, 1, 1}, PosCase{7, 1, 1}, PosCase{-1, 1, 1}));

TEST_F(IniTest, WindowFaceFillsItsSlot) {
  // The list starts with x; layer, keep and backlog are its third, fourth and fifth numbers.
  EXPECT_EQ(Parse("#WINDOW.004.FACE.3=1,2,3,4,0#WINDOW.004.FACE.5=9"), 1);
  const MwFaceConfig& f = gMwConfig[4].faces[3];
  EXPECT_EQ(f.x, 1);
  EXPECT_EQ(f.layer, 3);
  EXPECT_EQ(f.keep, 4);
  EXPECT_EQ(f.backlog, 0);
  EXPECT_EQ(gMwConfig[4].faces[5].x, 9);
  // Backlog is 1 by default, so the 0 shows that numbers missing from the list are stored as 0 and
  // do not keep their defaults.
  EXPECT_EQ(gMwConfig[4].faces[5].backlog, 0);  // a short list leaves 0
}

TEST_F(IniTest, WindowGroupsWithUnknownSubKeysEndQuietly) {
  // Unknown names that start with MOJI_ or NAME_ are skipped and the next key is still read, which
  // SEEN_MENU proves. Unknown names in the ANM_, WAKU_ and KEYCUR_ groups are syntax errors, as
  // the cases further down show.
  EXPECT_EQ(Parse("#WINDOW.000.MOJI_COLOR=5#WINDOW.000.NAME_OTHER=3#SEEN_MENU=2"), 1);
  EXPECT_EQ(gSeenMenu, 2);
}

// The notice's box carries the line that says the reading stopped, under its own text.
TEST_F(IniTest, KeyCurWithoutItsPositionShowsTheNoticeEvenOutsideDebugMode) {
  ::testing::internal::CaptureStderr();
  // The capture must already be running here, because the line is written to stderr during the
  // parse.
  EXPECT_EQ(Parse("#WINDOW.000.KEYCUR_MOD=2#SEEN_MENU=2"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The reading stopped at the bad key, so the SEEN_MENU after it never replaced the default of 1.
  EXPECT_EQ(gSeenMenu, 1);
  ASSERT_EQ(BoxCount(), 1);
  // The literal is split after \x8F because the next byte is the letter C, which is also a hex
  // digit and would otherwise be taken into the escape.
  EXPECT_EQ(BoxCaption(0),
            "\x8F"
            "C\x90\xB3\x8Cx\x8D\x90");  // 修正警告
  EXPECT_NE(BoxText(0).find("WINDOW.000.KEYCUR_MOD=0:0,0"), std::string::npos);
  // With a start position of 0, rfind can only match at the very beginning, so this tests a
  // prefix.
  EXPECT_EQ(BoxText(0).rfind("Gameexe.ini \x82\xCC", 0), 0u);
  const std::string line = LineSaying(
      said,
      "gameexe.ini:1: #WINDOW.000.KEYCUR_MOD takes a mode, a colon and the cursor's place (0:0,0), "
      "not 2, and the settings after this line are not read\n");
  // The notice's own text is what stands before the blank line and the stderr line. If the box
  // lacked them, find would return npos and this would be the whole text.
  const std::string own = BoxText(0).substr(0, BoxText(0).find("\n\n" + line));
  EXPECT_EQ(own.rfind("Gameexe.ini \x82\xCC", 0), 0u);
  ExpectBoxCarries(0, own, line);
}

TEST_F(IniTest, NameModeOneWithoutAFrameBecomesTwo) {
  GameexeWriter w;
  // NAME_MOD comes first on purpose: window 5 still has frame set 0 when it is read, so the change
  // to 2 has to take the later WAKU_SETNO into account.
  w.WindowKey(5, "NAME_MOD", {1}).WindowKey(5, "WAKU_SETNO", {-1}).WindowKey(6, "NAME_MOD", {1});
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gMwConfig[5].nameMod, 2);
  EXPECT_EQ(gMwConfig[6].nameMod, 1);  // window 6 keeps frame set 0
}

// A window, face or picture character number outside its range is an error here, unlike a variable
// or colour table index, which is dropped. The message gives the number without its leading zeros,
// 64 for 064. FACE.1,2,3 reads 1 as the face number and then misses the "=".
INSTANTIATE_TEST_SUITE_P(
    Window, IniSyntaxErrorTest,
    ::testing::Values(
        SyntaxErrorCase{"WindowIndex64", "#WINDOW.064.MOJI_SIZE=20",
                        "#WINDOW.064: the number 64 is out of range (0 to 63)"},
        SyntaxErrorCase{"WindowIndexNegative", "#WINDOW.-1.MOJI_SIZE=20",
                        "#WINDOW.-1: the number -1 is out of range (0 to 63)"},
        SyntaxErrorCase{"WindowWithoutFullStop", "#WINDOW.003MOJI_SIZE=20",
                        "#WINDOW.003 must go on with \".\", not MOJI_SIZE=20"},
        SyntaxErrorCase{"WindowUnknownSubKey", "#WINDOW.000.COLOR=1",
                        "#WINDOW.000.COLOR is not a setting"},
        SyntaxErrorCase{
            "WindowPosWithoutColon", "#WINDOW.000.POS=1,2",
            "#WINDOW.000.POS takes a mode, a colon and a list of numbers (0:1,2), not 1,2"},
        SyntaxErrorCase{"WindowAnmUnknown", "#WINDOW.000.ANM_SPEED=3",
                        "#WINDOW.000.ANM_SPEED is not a setting"},
        SyntaxErrorCase{"WindowWakuUnknown", "#WINDOW.000.WAKU_TYPE=3",
                        "#WINDOW.000.WAKU_TYPE is not a setting"},
        SyntaxErrorCase{"WindowKeyCurWithoutMod", "#WINDOW.000.KEYCUR_POS=1:2,3",
                        "#WINDOW.000.KEYCUR_POS is not a setting"},
        SyntaxErrorCase{"WindowFaceIndex8", "#WINDOW.000.FACE.8=1,2,3,4,5",
                        "#WINDOW.000.FACE.8: the number 8 is out of range (0 to 7)"},
        SyntaxErrorCase{"WindowFaceWithoutEquals", "#WINDOW.000.FACE.1,2,3",
                        "#WINDOW.000.FACE.1 must go on with \"=\", not ,2,3"},
        SyntaxErrorCase{"WindowValueUnreadable", "#WINDOW.000.MOJI_SIZE=big",
                        "#WINDOW.000.MOJI_SIZE takes a number, not big"},
        SyntaxErrorCase{"WindowValueFraction", "#WINDOW.000.MOJI_SIZE=25.5",
                        "#WINDOW.000.MOJI_SIZE takes a whole number, not 25.5"},
        SyntaxErrorCase{"WindowListFraction", "#WINDOW.000.MOJI_CNT=24.3",
                        "#WINDOW.000.MOJI_CNT takes whole numbers, not 24.3"},
        SyntaxErrorCase{"EmojiIndex8", "#E_MOJI.8=\"A\"",
                        "#E_MOJI.8: the number 8 is out of range (0 to 7)"},
        SyntaxErrorCase{"EmojiWithoutQuote", "#E_MOJI.1=A",
                        "#E_MOJI.1 takes a text in quotes, not A"},
        SyntaxErrorCase{"ColorTableWithoutEquals", "#COLOR_TABLE.1,2,3,4",
                        "#COLOR_TABLE.1 must go on with \"=\", not ,2,3,4"}),
    SyntaxCaseName);

TEST_F(IniTest, WindowSharedSettings) {
  // The unknown WINDOW_OTHER is skipped without an error, and WINDOW_CLEAR_USE stands after it to
  // show that reading goes on.
  EXPECT_EQ(
      Parse("#WINDOW_ATTR=1,2,3,4,5#WINDOW_MOVE_USE=0#WINDOW_MSGBK_BACKUP=0#WINDOW_BOX_HIT_MODE=2"
            "#WINDOW_MOVE_MODE=0#WINDOW_OTHER=1#WINDOW_CLEAR_USE=0"),
      1);
  EXPECT_EQ(gIniWindowAttr[0], 1);
  EXPECT_EQ(gIniWindowAttr[4], 5);
  EXPECT_EQ(gIniWindowMoveUse, 0);
  EXPECT_EQ(gIniWindowMsgBkBackup, 0);
  EXPECT_EQ(gIniWindowBoxHitMode, 2);
  EXPECT_EQ(gIniWindowMoveMode, 0);
  EXPECT_EQ(gIniWindowClearUse, 0);
  // This key is not in the text, so it keeps its default although WINDOW_MSGBK_BACKUP begins the
  // same way.
  EXPECT_EQ(gIniWindowMsgBkUse, 1);
}

TEST_F(IniTest, ColorTableTakesLowBytes) {
  // Only the low byte of a colour is kept: 300 - 256 = 44. The fourth number is ignored, so alpha
  // stays 255. The indexes 256 and -1 are dropped and the parse still succeeds.
  EXPECT_EQ(Parse("#COLOR_TABLE.010=300,20,30,7#COLOR_TABLE.256=1,2,3#COLOR_TABLE.-1=1,2,3"), 1);
  EXPECT_EQ(gColorTable[10].r, 44);
  EXPECT_EQ(gColorTable[10].g, 20);
  EXPECT_EQ(gColorTable[10].b, 30);
  EXPECT_EQ(gColorTable[10].a, 255);
  EXPECT_EQ(gColorTable[255].r, 255);  // 256 changes nothing
  // Had -1 been moved to the nearest entry, red would be 1 here; had it wrapped round, entry 255
  // would have changed.
  EXPECT_EQ(gColorTable[0].r, 0);
}

TEST_F(IniTest, EmojiNamesAreCut) {
  // The name is cut to 19 bytes, which with the ending zero makes 20. E_MOJI_KINSOKU shares its
  // beginning with E_MOJI.n and must still be told apart from it.
  EXPECT_EQ(Parse("#E_MOJI.007=\"" + std::string(25, 'e') + "\"#E_MOJI_KINSOKU=0"), 1);
  EXPECT_EQ(std::string(gEmojiNames[7]), std::string(19, 'e'));
  EXPECT_EQ(gIniEmojiKinsoku, 0);
}
