// System, folder, save and start-up keys: defaults, range rules, FOLDNAME. and the fix-up of
// #DEMONSTRATION=.
#include <cstdio>
#include <string>

#include "core/services/file.h"
#include "platform/plat_file.h"
#include "tests/core/config/ini_fixture.h"

// Checks the keys for system behaviour, data folders, saving and start-up against the globals they
// fill. Plain number keys run through one table-driven test, each row pairing a line of text with
// a global and the value it must end up with. Strings and FOLDNAME. lines have their own tests,
// and malformed text goes to the shared IniSyntaxErrorTest. The demonstration tests use Load on a
// whole file instead of Parse on a text, and the last test carries configured names on to the file
// functions.
struct IntKeyCase {
  const char* text;
  // Points at the global itself, so one test body can serve every key; it is read only after Parse
  // has run.
  int32_t* field;
  int32_t expected;
};

// GoogleTest finds this by the argument's type and prints the key text and the expected value for
// a case instead of its raw bytes.
void PrintTo(const IntKeyCase& c, std::ostream* os) { *os << c.text << " stores " << c.expected; }

class IniSystemIntTest : public IniTest, public ::testing::WithParamInterface<IntKeyCase> {};

TEST_P(IniSystemIntTest, StoresByTheKeysRangeRule) {
  // The result is 1 for values outside the range too: they are corrected or replaced, never
  // treated as a syntax error.
  EXPECT_EQ(Parse(GetParam().text), 1);
  EXPECT_EQ(*GetParam().field, GetParam().expected) << GetParam().text;
}

// Two kinds of range rule appear. Some keys move a value to the nearest limit: #SAVE_FORMAT=7
// gives 3, #SAVE_CNT=250 gives 100 and #SEL_WAIT=5000 gives 3000. Others swap a bad value for a
// fixed one: #SEL_CURSOR=32 gives -1, #INIT_MESSAGE_SPEED=7 gives 2 and #INIT_KOEMODE=3 gives 0.
// #SAVE_CNT= is uneven at the bottom, since -5 becomes 1 while 0 is kept. Rows just inside a
// limit, such as 31 and 6, pin where it lies.
INSTANTIATE_TEST_SUITE_P(
    Keys, IniSystemIntTest,
    ::testing::Values(IntKeyCase{"#MEMORY=1", &gDebugMode, 1},
                      IntKeyCase{"#DEBUG_MESSAGE_LOG=3", &gDebugLogCount, 3},
                      IntKeyCase{"#DEBUG_GAMEEND_WARNING=0", &gIniDebugGameEndWarning, 0},
                      IntKeyCase{"#SUBTITLE=0", &gSubtitleOn, 0},
                      IntKeyCase{"#CDDA_BGM_SETUP_NEED=0", &gIniCddaBgmSetupNeed, 0},
                      IntKeyCase{"#CDDA_MOV_SETUP_NEED=0", &gIniCddaMovSetupNeed, 0},
                      IntKeyCase{"#SAVE_USE=0", &gIniSaveUse, 0},
                      IntKeyCase{"#SAVE_FORMAT=7", &gIniSaveFormat, 3},
                      IntKeyCase{"#SAVE_FORMAT=-1", &gIniSaveFormat, 0},
                      IntKeyCase{"#SAVE_CNT=-5", &gSaveCount, 1},
                      IntKeyCase{"#SAVE_CNT=0", &gSaveCount, 0},
                      IntKeyCase{"#SAVE_CNT=250", &gSaveCount, 100},
                      IntKeyCase{"#SAVEPOINT_SEENTOP=1", &gIniSavePointSeenTop, 1},
                      IntKeyCase{"#MESSAGE_KEY_WAIT_TIME=-3", &gIniMessageKeyWaitTime, 0},
                      IntKeyCase{"#MESSAGE_KEY_WAIT_TIME=300", &gIniMessageKeyWaitTime, 300},
                      IntKeyCase{"#SEL_CURSOR=32", &gIniSelCursor, -1},
                      IntKeyCase{"#SEL_CURSOR=31", &gIniSelCursor, 31},
                      IntKeyCase{"#KEYWAIT_R_CURSOR=32", &gIniKeyWaitRCursor, 0},
                      IntKeyCase{"#KEYWAIT_P_CURSOR=-1", &gIniKeyWaitPCursor, 0},
                      IntKeyCase{"#KEYWAIT_P_CURSOR=5", &gIniKeyWaitPCursor, 5},
                      IntKeyCase{"#SEL_WAIT=-1", &gIniSelWait, 0},
                      IntKeyCase{"#SEL_WAIT=5000", &gIniSelWait, 3000},
                      IntKeyCase{"#SEL_WAIT_USE=1", &gIniSelWaitUse, 1},
                      IntKeyCase{"#SEL_FLUSH_CNT=4", &gIniSelFlushCnt, 4},
                      IntKeyCase{"#DEFAULT_SEL_WINDOW=64", &gIniDefaultSelWindow, 63},
                      IntKeyCase{"#DEFAULT_SEL_WINDOW=3", &gIniDefaultSelWindow, 3},
                      IntKeyCase{"#ALT_ENTER_USE=64", &gIniAltEnterUse, 0},
                      IntKeyCase{"#ALT_ENTER_USE=1", &gIniAltEnterUse, 1},
                      IntKeyCase{"#GRAPHIC_DISP_MODE=2", &gIniGraphicDispMode, 2},
                      IntKeyCase{"#INIT_SELPOINT_USE=0", &gIniInitSelPointUse, 0},
                      IntKeyCase{"#MOUSE_CURSOR=4", &gIniMouseCursor, 4},
                      IntKeyCase{"#CTRL_USE=0", &gIniCtrlUse, 0},
                      IntKeyCase{"#INIT_MESSAGE_SPEED=7", &gIniInitMessageSpeed, 2},
                      IntKeyCase{"#INIT_MESSAGE_SPEED=6", &gIniInitMessageSpeed, 6},
                      IntKeyCase{"#INIT_SCREENMODE=2", &gIniInitScreenMode, 0},
                      IntKeyCase{"#INIT_SCREENMODE=1", &gIniInitScreenMode, 1},
                      IntKeyCase{"#INIT_KOEMODE=3", &gIniInitKoeMode, 0},
                      IntKeyCase{"#INIT_KOEMODE=2", &gIniInitKoeMode, 2},
                      IntKeyCase{"#INIT_FONT_TYPE=1", &gIniInitFontType, 1},
                      IntKeyCase{"#INIT_FONT_QUALITY=2", &gIniInitFontQuality, 2},
                      IntKeyCase{"#INIT_FONT_WEIGHT=0", &gIniInitFontWeight, 0}));

TEST_F(IniTest, SystemDefaults) {
  EXPECT_EQ(gDebugMode, 0);
  EXPECT_EQ(gIniDebugGameEndWarning, 1);
  EXPECT_STREQ(gIniVersionStr, "Ver 1.0");
  EXPECT_EQ(gSeenStart, 1);
  EXPECT_EQ(gSeenMenu, 1);
  EXPECT_STREQ(gCaption, "Marrowline");
  EXPECT_STREQ(gRegName, "ZYV\\PRODUCT");
  EXPECT_STREQ(gDiskMark, "DISKMARK.ENV");
  EXPECT_EQ(gSeenInProgramFolder, 1);
  EXPECT_EQ(gSaveCount, 16);
  EXPECT_STREQ(
      gIniSaveNoData,
      "\x83"
      "f\x81[\x83^\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1");  // データがありません
  EXPECT_EQ(gIniDefaultSelWindow, 63);
  EXPECT_EQ(gIniInitMessageSpeed, 2);
  EXPECT_STREQ(gIniSaveMessageTitleStr,
               "\x83Z\x81[\x83u\x8Am\x94"
               "F");  // セーブ確認
  EXPECT_STREQ(gIniLoadMessageTitleStr,
               "\x83\x8D\x81[\x83h\x8Am\x94"
               "F");  // ロード確認
  // The order must follow the kFold indices and the length must equal kFoldCount, because the loop
  // uses one index for both tables.
  const char* folders[] = {"TXT", "DAT", "ANM", "ARD", "PDT", "G00",
                           "M00", "WAV", "BGM", "KOE", "MOV"};
  for (int32_t k = 0; k < kFoldCount; ++k) {
    EXPECT_STREQ(gFoldNames[k].folder, folders[k]);
    // Mode 1 is the default for TXT and KOE alone; the other kinds start with 0.
    EXPECT_EQ(gFoldNames[k].mode, (k == kFoldTxt || k == kFoldKoe) ? 1 : 0);
    // The pack name is the folder name plus .PAK, for example BGM.PAK, except for TXT. The
    // temporary string lives until the comparison is done, so its pointer is still valid there.
    EXPECT_STREQ(gFoldNames[k].pack,
                 k == kFoldTxt ? "SEEN.TXT" : (std::string(folders[k]) + ".PAK").c_str());
  }
}

TEST_F(IniTest, SystemStrings) {
  // The settings follow each other without line ends, the closing quote being enough to part them.
  // A backslash in a value is an ordinary character: A\B is stored as those three bytes.
  EXPECT_EQ(Parse("#VERSION_STR=\"Ver 2\"#REGNAME=\"A\\B\"#DISKMARK=\"M.ENV\"#SAVE_TITLE=\"t\""
                  "#SAVE_NODATA=\"--\"#SAVEMESSAGE_MESS_STR=\"ok?\""),
            1);
  EXPECT_STREQ(gIniVersionStr, "Ver 2");
  EXPECT_STREQ(gRegName, "A\\B");
  EXPECT_STREQ(gDiskMark, "M.ENV");
  EXPECT_STREQ(gIniSaveTitle, "t");
  EXPECT_STREQ(gIniSaveNoData, "--");
  EXPECT_STREQ(gIniSaveMessageMessStr, "ok?");
  // A confirmation text holds at most 254 bytes.
  EXPECT_EQ(Parse("#LOADMESSAGE_MESS_STR=\"" + std::string(300, 'q') + "\""), 1);
  EXPECT_EQ(std::string(gIniLoadMessageMessStr), std::string(254, 'q'));
}

TEST_F(IniTest, FoldNameSetsFolderModeAndPack) {
  // Each entry gives a folder, a mode and a pack name. The second and third start without a number
  // sign, so FOLDNAME. is recognised with or without it.
  EXPECT_EQ(Parse("#FOLDNAME.TXT=\"SCN\"=2:\"MYSEEN.TXT\"FOLDNAME.BGM=\"\"=1:\"MUSIC.PAK\""
                  "FOLDNAME.KOE=\"VOICE\"=0:\"\""),
            1);
  EXPECT_STREQ(gFoldNames[kFoldTxt].folder, "SCN");
  EXPECT_EQ(gFoldNames[kFoldTxt].mode, 2);
  EXPECT_STREQ(gFoldNames[kFoldTxt].pack, "MYSEEN.TXT");
  EXPECT_STREQ(gFoldNames[kFoldBgm].folder, "BGM");  // an empty folder keeps the field
  EXPECT_EQ(gFoldNames[kFoldBgm].mode, 1);
  EXPECT_STREQ(gFoldNames[kFoldBgm].pack, "MUSIC.PAK");
  // The folder changes although the pack beside it is empty: each of the two texts is judged by
  // itself.
  EXPECT_STREQ(gFoldNames[kFoldKoe].folder, "VOICE");
  EXPECT_STREQ(gFoldNames[kFoldKoe].pack, "KOE.PAK");  // an empty pack too
  EXPECT_EQ(Parse("FOLDNAME.DAT=\"" + std::string(30, 'D') + "\"=0:\"P\""), 1);
  // A folder name of 30 bytes is cut to 19 and is no error.
  EXPECT_EQ(std::string(gFoldNames[kFoldDat].folder), std::string(19, 'D'));
}

TEST_F(IniTest, FoldNameKeepsAnEscapingNameAsText) {
  // The name is stored as written; the file layer refuses ".." when a path is made of it.
  EXPECT_EQ(Parse("FOLDNAME.G00=\"..\\..\\ETC\"=0:\"G.PAK\""), 1);
  EXPECT_STREQ(gFoldNames[kFoldG00].folder, "..\\..\\ETC");
}

// The expected messages show how far each line was read: a fault in the pack name is reported
// after FOLDNAME.TXT="A"=0, one in the mode after FOLDNAME.TXT="A". A fraction such as 0.5 is
// refused, not cut to 0, which would quietly switch the setting off. The prefix System keeps these
// cases apart from other instantiations of the same suite.
INSTANTIATE_TEST_SUITE_P(
    System, IniSyntaxErrorTest,
    ::testing::Values(
        SyntaxErrorCase{"FoldNameUnknownKind", "FOLDNAME.XYZ=\"A\"=0:\"B\"",
                        "FOLDNAME. must go on with a kind of data (TXT, DAT, ANM, ARD, PDT, G00, "
                        "M00, WAV, BGM, KOE or MOV), not XYZ=\"A\"=0:\"B\""},
        SyntaxErrorCase{"FoldNameNoQuote", "FOLDNAME.TXT=A\"=0:\"B\"",
                        "FOLDNAME.TXT takes a text in quotes, not A\"=0:\"B\""},
        SyntaxErrorCase{"FoldNameNoSecondEquals", "FOLDNAME.TXT=\"A\"0:\"B\"",
                        "FOLDNAME.TXT=\"A\" must go on with \"=\", not 0:\"B\""},
        SyntaxErrorCase{
            "FoldNameNoColon", "FOLDNAME.TXT=\"A\"=0\"B\"",
            "FOLDNAME.TXT=\"A\"=0 must go on with \":\" and a text in quotes, not \"B\""},
        SyntaxErrorCase{"FoldNameNoMode", "FOLDNAME.TXT=\"A\"=:\"B\"",
                        "FOLDNAME.TXT=\"A\" takes a number, not :\"B\""},
        SyntaxErrorCase{"FoldNameOpenPack", "FOLDNAME.TXT=\"A\"=0:\"B",
                        "FOLDNAME.TXT=\"A\"=0 takes a text closed by a quote, not B"},
        SyntaxErrorCase{"SeenStartNoNumber", "#SEEN_START=x", "#SEEN_START takes a number, not x"},
        SyntaxErrorCase{"SaveTitleOpen", "#SAVE_TITLE=\"abc",
                        "#SAVE_TITLE takes a text closed by a quote, not abc"},
        SyntaxErrorCase{"IntKeyFraction", "#SUBTITLE=0.5",
                        "#SUBTITLE takes a whole number, not 0.5"},
        SyntaxErrorCase{"IntKeyNoNumber", "#SUBTITLE=on", "#SUBTITLE takes a number, not on"}),
    SyntaxCaseName);

TEST_F(IniTest, DemonstrationSwitchesOffSavingWhateverTheOrder) {
  for (const char* text :
       {"#DEMONSTRATION=1\r\n#SAVE_USE=1\r\n", "#SAVE_USE=1\r\n#DEMONSTRATION=1\r\n"}) {
    // Puts the defaults back before each order, so the second round cannot pass on zeros left by
    // the first.
    IniSetDefaults(nullptr);
    GameexeWriter w;
    // These are switched on explicitly after the demonstration key, so the zeros below show that
    // demonstration mode wins over values the file asks for, not merely over defaults.
    w.Raw(text).Int("#INIT_SCREENMODE", 1).Int("#SYSCOM_USE", 1).Int("#ALT_ENTER_USE", 1);
    EXPECT_EQ(Load(w), 1);
    EXPECT_EQ(gIniSaveUse, 0);
    EXPECT_EQ(gIniInitScreenMode, 0);
    EXPECT_EQ(gIniSysComUse, 0);
    EXPECT_EQ(gIniAltEnterUse, 0);
    EXPECT_EQ(gIniCtrlUse, 0);
    EXPECT_EQ(gIniMouseMove, 0);
    EXPECT_EQ(gIniMouseDisp, 0);
  }
}

TEST_F(IniTest, DemonstrationOutsideItsRangeIsDropped) {
  GameexeWriter w;
  // The value 64 lies just past the range. It must not be moved to the nearest limit, because any
  // demonstration value left in force could switch saving off; the key stays 0 and saving stays
  // on.
  w.Int("#DEMONSTRATION", 64);
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gIniDemonstration, 0);
  EXPECT_EQ(gIniSaveUse, 1);
}

TEST_F(IniTest, ConfiguredNamesNeverOpenFilesOutsideTheGameFolder) {
  // A file that exists next to the game folder on the host.
  IniGameFolder folder;
  // Appending to the folder's own path gives a file beside the folder, not in it.
  const std::string outside = folder.HostPath() + "-outside.txt";
  folder.Write("inside.txt", "in");
  std::FILE* f = std::fopen(outside.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("out", f);
  std::fclose(f);
  const std::string leaf = outside.substr(outside.find_last_of('/') + 1);

  // Seen from the game folder, one step up and then the bare file name leads to exactly the file
  // just written.
  const std::string escape = "..\\" + leaf;
  // Three shapes of name are configured: a step to the parent folder, a path with a drive letter,
  // and a wildcard.
  EXPECT_EQ(Parse("#SE.000=\"" + escape + "\"#MASK.000=\"C:\\" + leaf + "\"#E_MOJI.000=\"*.txt\""),
            1);
  // The stored name is cut to leave room for the closing NUL.
  EXPECT_EQ(std::string(gSeNames[0]), escape.substr(0, kSeNameSize - 1));  // kept as text

  // The counter-check: a file inside the folder is found, so the zeros below are not caused by a
  // lookup that finds nothing at all.
  EXPECT_EQ(FileExists("inside.txt", kFileBaseProgram, -1), 1);
  // Uses the full escape string and not gSeNames[0], since a cut name might no longer match the
  // real file and its failure would then prove nothing.
  for (const char* name : std::initializer_list<const char*>{
           escape.c_str(), gMaskNames[0], gEmojiNames[0], "..\\..\\etc\\passwd"}) {
    EXPECT_EQ(FileExists(name, kFileBaseProgram, -1), 0) << name;
    MemHandle handle = nullptr;
    void* data = nullptr;
    EXPECT_EQ(FileRead(name, &handle, &data, "TEST", kFileBaseProgram, -1), -1) << name;
    // A failed read leaves the handle null, so there is no buffer to free here.
    EXPECT_EQ(handle, nullptr);
  }
  // The file lies outside the temporary game folder, so the test deletes it by itself.
  std::remove(outside.c_str());
}
