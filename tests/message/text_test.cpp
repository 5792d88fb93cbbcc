// Text output: the set-up pass, the typing pace at each speed on the game clock, line breaks with
// the line-start rule and the hanging indent, page ends and their key wait, speaker names, name
// codes, picture-character codes, ###PRINT and the echo.
#include <cstring>
#include <string>

#include "core/services/pak.h"
#include "core/window/pacing.h"
#include "script/frame.h"
#include "sound/koe.h"
#include "state/names.h"
#include "state/texts.h"
#include "state/var.h"
#include "tests/message/mw_fixture.h"

namespace {

using TextTest = MwTest;

// Window 0 as a page of the given columns and rows of 8-pixel characters.
void Page(int32_t columns, int32_t rows) {
  MwTest::Configure(0, [&](MwConfig& c) {
    c.mojiSize = 8, c.mojiRepX = c.mojiRepY = 0;
    c.mojiCntX = columns, c.mojiCntY = rows;
  });
}

const MojiEntry* Log(int32_t n) {
  return static_cast<const MojiEntry*>(gMwRuntime[n].live.log.data);
}

TEST_F(TextTest, EachSpeedPacesCharactersOnTheGameClock) {
  struct Case {
    int32_t speed;
    const char* text;
    const char* printed;
    int32_t process, wait;
  } cases[] = {
      {0, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0", ProcCharWait, 70},
      {1, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0", ProcCharWait, 50},
      {2, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0", ProcCharWait, 30},
      {3, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0", ProcCharWait, 20},
      {4, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0", ProcRedraw, 0},  // one frame
      {5, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0\x82\xa2", ProcScript, 0},
      {6, "\xe3\x81\x82\xe3\x81\x84", "\x82\xa0\x82\xa2", ProcScript, 0},
      {2, "ab", "a", ProcCharWait, 15},  // a single byte takes half
  };
  for (const Case& c : cases) {
    StartOver();
    Load(std::string("#Z00:\ntext \"") + c.text + "\"\nend");
    gMsgNoWait = 0;
    gMsgSpeed = c.speed;
    gGameClock = 1000;
    gFrameClock = 5000;
    gMsgTextState = kMsgTextSetUp;  // the timing starts now
    Run();
    EXPECT_EQ(Printed(), c.printed) << c.speed;
    EXPECT_EQ(gProc.code, c.process) << c.speed;
    if (c.process == ProcCharWait) {
      EXPECT_EQ(gWaitTimes.start[1], 5000) << c.speed;
      EXPECT_EQ(gWaitTimes.length[1], c.wait) << c.speed;
    }
  }
}

TEST_F(TextTest, LateCharactersCatchUpAlsoAcrossTheClocksWrap) {
  for (uint32_t now : {1000u, 50u}) {  // 50: the timing started before the wrap
    StartOver();
    Load("#Z00:\ntext \"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\xe3\x81\x8a\"\nend");
    gMsgNoWait = 0;
    gMsgSpeed = 2;
    gGameClock = static_cast<int32_t>(now);
    gMwRuntime[0].timingStart = now - 100;
    Run();
    // 30 ms a character, 100 ms late: four in this run, then a wait of 20 ms.
    EXPECT_EQ(Printed(), "\x82\xa0\x82\xa2\x82\xa4\x82\xa6") << now;
    EXPECT_EQ(gProc.code, ProcCharWait) << now;
    EXPECT_EQ(gWaitTimes.length[1], 20) << now;
    EXPECT_EQ(gMwRuntime[0].timingStart, now + 20) << now;
  }
}

TEST_F(TextTest, AWindowNotYetInUseFirstSelectsItsFontForOneFrame) {
  Load("#Z00:\ntext \"ab\"\nend");
  gMwRuntime[0].inUse = 0;
  gMsgTextState = kMsgTextPrinting;
  Run();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(gProc.code, ProcTextYield);
  EXPECT_EQ(gMsgTextState, kMsgTextSetUp);
  EXPECT_EQ(gFontSize, 8);
  ProcPop();
  Run();
  EXPECT_EQ(Printed(), "ab");
  EXPECT_EQ(gMsgTextState, kMsgTextPrinting);
}

TEST_F(TextTest, TheColumnAfterTheLastTakesOnlyACharacterThatMayNotBeginALine) {
  struct Case {
    const char* text;
    const char* printed;
  } cases[] = {
      {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x80\x82", "\x82\xa0\x82\xa2\x82\xa4\x81\x42"},
      {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88", "\x82\xa0\x82\xa2\x82\xa4\n\x82\xa6"},
  };
  for (const Case& c : cases) {
    StartOver();
    Page(3, 2);
    Load(std::string("#Z00:\ntext \"") + c.text + "\"\nend");
    Run();
    EXPECT_EQ(Printed(), c.printed);
  }
}

TEST_F(TextTest, TextOpenedByABracketHangsUnderTheCharacterAfterIt) {
  Page(3, 3);
  Load(
      "#Z00:\ntext \"\xe3\x80\x8c\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88\"\nend");  // 「あいうえ
  Run();
  const MojiEntry* log = Log(0);
  ASSERT_EQ(gMwRuntime[0].live.count, 6);  // with the line break, logged in debug mode
  EXPECT_EQ(log[0].x, 0);
  EXPECT_EQ(log[1].x, 8);
  EXPECT_EQ(log[2].x, 16);
  EXPECT_EQ(log[3].kind, kMojiLineBreak);
  EXPECT_EQ(log[4].x, 8);  // う under あ
  EXPECT_EQ(log[4].y, 8);
  EXPECT_EQ(log[5].x, 16);
}

TEST_F(TextTest, AFullPageWaitsForTheKeyAndTheCharacterComesAgain) {
  Page(3, 2);
  Load("#Z00:\ntext \"abcdefghijklmn\"\nend");
  gPlaySettings.keywaitRCursor = 0;
  Run();
  // Two lines of six half-width characters; the thirteenth ends the page.
  EXPECT_EQ(Printed(), "abcdef\nghijkl");
  EXPECT_EQ(gProc.code, ProcTextWait);
  EXPECT_EQ(gProc.args[0], 0);
  EXPECT_EQ(gMwRuntime[0].clearMode, kMwClearKeep);
  EXPECT_EQ(gKeyCursorSprite.window, 0);
  EXPECT_EQ(gKeyCursorSprite.pause, 0);
  EXPECT_EQ(gScriptContext.offset, 5 + 12);  // after the line marker; "m" is not consumed
}

TEST_F(TextTest, APageEndAfterAClickWaitDoesNotWaitAgain) {
  Page(3, 2);
  Load("#Z00:\ntext \"abc\"\nend");
  // A click wait came after the last character of a full page.
  gMwState[0].cursorX = 24;
  gMwState[0].cursorY = 8;
  gMwRuntime[0].waited = 1;
  Run();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gMwRuntime[0].waited, 0);
  // The save point before the character again schedules the keep clear, which the frame runner
  // carries out; then the text goes on from the top of the page.
  EXPECT_EQ(gMwRuntime[0].clearPending, kMwPendingKeep);
  ProcRunFrame();
  EXPECT_EQ(gMwRuntime[0].clearPending, 0);
  EXPECT_EQ(gMwState[0].cursorX, 0);
  EXPECT_EQ(gMwState[0].cursorY, 0);
}

TEST_F(TextTest, SpeakerNamesAreTypedIntoTheText) {
  struct Case {
    const char* what;
    const char* text;
    const char* printed;
    int32_t lineStart;
  } cases[] = {
      // ケン then あ: one advance after the name, where later lines start.
      {"no bracket", "\xe3\x80\x90\xe3\x82\xb1\xe3\x83\xb3\xe3\x80\x91\xe3\x81\x82",
       "\x83\x50\x83\x93\x82\xa0", 24},
      // ケン then 「あ: the bracket follows directly, lines start after it.
      {"bracket", "\xe3\x80\x90\xe3\x82\xb1\xe3\x83\xb3\xe3\x80\x91\xe3\x80\x8c\xe3\x81\x82",
       "\x83\x50\x83\x93\x81\x75\x82\xa0", 24},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(std::string("#Z00:\ntext \"") + c.text + "\"\nend");
    Run();
    EXPECT_EQ(Printed(), c.printed) << c.what;
    EXPECT_EQ(gMwState[0].lineStartX, c.lineStart) << c.what;
  }
}

TEST_F(TextTest, BrokenAndOverlongSpeakerNamesAreReported) {
  // 40 full-width characters: 31 are kept.
  std::string forty;
  for (int32_t i = 0; i < 40; ++i) forty += "\xe3\x81\x82";
  Load("#Z00:\ntext \"\xe3\x80\x90" + forty + "\xe3\x80\x91\"\nend");
  gMwConfig[0].nameMod = 2;  // not shown: only read
  Run();
  EXPECT_EQ(std::strlen(static_cast<const char*>(gMwRuntime[0].speaker.data)), 62u);
  EXPECT_TRUE(Reported("\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xbc\x91\x4f",
                       "\x83\x56\x83\x58\x83\x65\x83\x80\x82\xcc\x8f\x88\x97\x9d\x83\x6f\x83\x62"
                       "\x83\x74\x83\x40\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42"
                       "\x81\x69\x91\x53\x8a\x70\x82\x52\x82\x51\x95\xb6\x8e\x9a\x81\x6a"));
  // No closing bracket before the end of the code.
  StartOver();
  Load("#Z00:\ntext \"\xe3\x80\x90\xe3\x81\x82\"\nend");
  Run();
  EXPECT_TRUE(Reported("\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x96\xbc\x91\x4f",
                       "\x81\x79 \x81\x7a\x82\xcc\x91\xce\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7"
                       "\x81\x42"));
}

TEST_F(TextTest, NameCodesPickTheNameOrOneOfItsCharacters) {
  NameSet(0, "\x83\x50\x83\x93");  // ケン
  NameSet(52, "Bo");
  struct Case {
    const char* code;
    const char* printed;
  } cases[] = {
      {"\xef\xbc\x8a\xef\xbc\xa1.", "\x83\x50\x83\x93."},      // ＊Ａ
      {"\xef\xbc\x8a\xef\xbc\xa1\xef\xbc\x91.", "\x83\x93."},  // ＊Ａ１: the second
      {"\xef\xbc\x8a\xef\xbc\xa1\xef\xbc\x93.", "."},          // ＊Ａ３: beyond the name
      {"\xef\xbc\x8a\xef\xbc\xa2\xef\xbc\xa1.", "Bo."},        // ＊ＢＡ is name 52
      {"\xef\xbc\x8a\xef\xbd\x81", "\x81\x96\x82\x81"},        // ＊ａ is no code
  };
  for (const Case& c : cases) {
    StartOver();
    NameSet(0, "\x83\x50\x83\x93");
    NameSet(52, "Bo");
    Load(std::string("#Z00:\ntext \"") + c.code + "\"\nend");
    Run();
    EXPECT_EQ(Printed(), c.printed) << c.printed;
  }
}

TEST_F(TextTest, PictureCharacterCodesAreOneUnitAndOtherCodesAreText) {
  // ＃Ｂ０５ then ＃Ｃ０５
  Load(
      "#Z00:\ntext \"\xef\xbc\x83\xef\xbc\xa2\xef\xbc\x90\xef\xbc\x95\xef\xbc\x83\xef\xbc\xa3"
      "\xef\xbc\x90\xef\xbc\x95\"\nend");
  Run();
  const MojiEntry* log = Log(0);
  ASSERT_EQ(gMwRuntime[0].live.count, 5);
  EXPECT_EQ(log[0].kind, kMojiEmojiTinted);
  EXPECT_EQ(log[0].emoji, 5);
  EXPECT_EQ(log[0].lineAdvance, 8);
  for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(log[i].kind, kMojiChar);
  EXPECT_EQ(log[1].code, 0x8194);  // ＃
  EXPECT_EQ(log[2].code, 0x8262);  // Ｃ
  // All four codes of the picture character reach the echo.
  EXPECT_EQ(Printed().substr(0, 8), "\x81\x94\x82\x61\x82\x4f\x82\x54");
}

TEST_F(TextTest, VoiceOnlyTextIsSkippedAndABadWindowHalts) {
  Load("#Z00:\ntext \"ab\"\nend");
  gMsgVoiceOnly = 1;
  Run();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(gMwRuntime[0].live.count, 0);
  gMsgVoiceOnly = 0;
  StartOver();
  Load("#Z00:\ntext \"ab\"\nend");
  ScriptSetCodePtr(&gScriptContext, &gScriptState);
  gScriptContext.window = 70;
  MsgPrintChar(&gScriptContext, &gScriptState, 1);
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(kTxtBadWindow));
}

TEST_F(TextTest, DialogueSeparationStartsANewLineWhenTheOpeningChanges) {
  for (const auto& [text, newLine] :
       {std::pair{"\xe3\x81\x82", true}, std::pair{"\xe3\x80\x8c", false}}) {  // あ, 「
    StartOver();
    gMwState[0].messageMod = 1;
    gMwRuntime[0].nameLine = 1;
    gMwRuntime[0].pausedClass = 2;  // the text before the pause opened with 「
    Load(std::string("#Z00:\ntext \"") + text + "\"\nend");
    Run();
    EXPECT_EQ(Printed()[0] == '\n', newLine) << newLine;
  }
}

// The bytes of an argument list as the script's reader sees them.
std::string ArgBytes(const std::string& tokens) {
  SceneAsmOutput out;
  EXPECT_TRUE(SceneAssemble(".noend\nset " + tokens, &out)) << out.error;
  std::vector<uint8_t> code(out.image.begin() + 436, out.image.end());
  PackXorScramble(code.data(), static_cast<int32_t>(code.size()));
  return std::string(code.begin(), code.end());
}

std::string Expanded(const std::string& text) {
  MemHandle handle = nullptr;
  char* data = nullptr;
  if (!MsgExpandText(&handle, &data, text.c_str())) return "(none)";
  std::string s = data;
  MemFree(&handle, &data);
  return s;
}

TEST_F(TextTest, PrintCodesExpandVariablesToABoundedDepthInsideTheText) {
  // References without zero bytes (a literal or bank A's kind code would end the text): the
  // store register and B[store].
  const std::string number = "###PRINT" + ArgBytes("(store)");
  const std::string text = "###PRINT" + ArgBytes("(S[B[store]])");
  gStore = 5;
  VarSet(1, 5, 1);  // B[5] = 1: S[1]
  VarSetStr(1, "in");
  NameSet(0, "Ken");
  EXPECT_EQ(Expanded("n=" + number + "."), "n=5.");
  EXPECT_EQ(Expanded("<" + text + ">\x81\x96\x82\x60"), "<in>Ken");  // ＊Ａ
  // Malformed: no closing bracket, a literal cut at its zero byte, not a variable: copied.
  const std::string open = number.substr(0, number.size() - 1);
  EXPECT_EQ(Expanded(open), open);
  EXPECT_EQ(Expanded("###PRINT(5)"), "###PRINT(5)");
  EXPECT_EQ(Expanded("###print(x)"), "###print(x)");
  EXPECT_EQ(Expanded(""), "(none)");
  // A variable that names itself stops after eight levels.
  VarSetStr(1, ("x" + text).c_str());
  const std::string deep = Expanded(text);
  EXPECT_EQ(deep.substr(0, 9), "xxxxxxxxx");
  EXPECT_EQ(deep.size(), 9 + text.size());
}

TEST_F(TextTest, TheEchoStopsGrowingAt2045Bytes) {
  gLastMessageLen = 1;
  for (int32_t i = 0; i < 1100; ++i) MsgEchoAppend(0x82A0);
  EXPECT_EQ(gLastMessageLen - 1, 2044);  // a two-byte character would pass 2045
  MsgEchoAppend('a');
  EXPECT_EQ(gLastMessageLen - 1, 2045);
  MsgEchoAppend('b');
  EXPECT_EQ(gLastMessageLen - 1, 2045);
  EXPECT_EQ(gLastMessage[2045], '\0');
}

}  // namespace
