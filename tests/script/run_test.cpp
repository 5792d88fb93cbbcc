// The run loop: statement kinds, quote mode, read-flag markers, pending text, the watchdog and
// the errors that halt the script.
#include "core/services/fmt.h"
#include "platform/headless/box_host.h"
#include "script/frame.h"
#include "script/texts.h"
#include "state/names.h"
#include "state/readflag.h"
#include "state/snapshot.h"
#include "state/texts.h"
#include "tests/script/fixture.h"

namespace {

using RunLoopTest = ScriptTest;

TEST_F(RunLoopTest, TextIsPrintedUnitByUnitWithATextSavePointEach) {
  Load("#Z00:\ntext \"Hi\u3042\"\nend");
  Run();
  EXPECT_EQ(Printed(), "Hi\x82\xa0");  // あ as one two-byte unit
  EXPECT_EQ(MarkedWindows(), std::vector<int32_t>{0});
  EXPECT_EQ(gSnapshot.pointType, 3);
}

TEST_F(RunLoopTest, TheQuitFlagStopsAfterOneStatementAndTheNextCallGoesOn) {
  Load("#Z00:\ntext \"Hi\"\nend");
  gStopScript = 1;
  Run();
  EXPECT_EQ(Printed(), "");  // the line marker of line 2
  EXPECT_EQ(gScriptContext.line, 2);
  EXPECT_EQ(gScriptContext.offset, 5);
  Run();
  EXPECT_EQ(Printed(), "H");
  EXPECT_EQ(gScriptContext.offset, 6);
  Run();
  EXPECT_EQ(Printed(), "Hi");
}

TEST_F(RunLoopTest, QuoteModePrintsStatementBytesAsTextButKeepsLineMarkers) {
  Load("#Z00:\nquoted \"#$,@\"\nquote\nline 42\nquote\nend");
  Run();
  EXPECT_EQ(Printed(), "#$,@");
  EXPECT_EQ(gScriptContext.line, 42);
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(kTxtSceneEnded));
}

TEST_F(RunLoopTest, SeparatorsAndLineMarkersPrintNothing) {
  Load("#Z00:\nsep\nline 7\nsep\ntext \"x\"\nend");
  Run();
  EXPECT_EQ(Printed(), "x");
  EXPECT_EQ(gScriptContext.line, 7);
}

TEST_F(RunLoopTest, RunningIntoTheEndByteHaltsAndAHaltedScriptDoesNothing) {
  Load("#Z00:\ntext \"a\"");
  Run();
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(kTxtSceneEnded));
  const std::string before = Printed();
  gScriptContext.offset = 0;
  Run();
  EXPECT_EQ(Printed(), before);
}

TEST_F(RunLoopTest, ErrorsOfPositionWindowAndAssignment) {
  struct Case {
    const char* source;
    int32_t window;
    int32_t offset;
    int32_t scene;
    const char* report;
  };
  const Case cases[] = {
      {"#Z00:\ntext \"a\"", 64, 0, 1, kTxtBadWindow},
      {"#Z00:\ntext \"a\"", -1, 0, 1, kTxtBadWindow},
      {"#Z00:\ntext \"a\"", 0, 5000, 1, kTxtBadPosition},
      {"#Z00:\ntext \"a\"", 0, -1, 1, kTxtBadPosition},
      {"#Z00:\ntext \"a\"", 0, 0, 0, kTxtBadPosition},  // scene 0 loads but cannot run
      {"#Z00:\nset A[0] 5", 0, 0, 1, kTxtBadAssign},
      {"#Z00:\nset 5 = 5", 0, 0, 1, kTxtBadAssign},
      {"#Z00:\nset S[0] = 5", 0, 0, 1, kTxtBadAssign},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(c.source, c.scene);
    gScriptContext.window = c.window;
    gScriptContext.offset = c.offset;
    Run();
    EXPECT_TRUE(Halted()) << c.source;
    EXPECT_TRUE(Reported(c.report)) << c.source;
  }
}

TEST_F(RunLoopTest, AnUnhandledCommandHaltsWithItsCode) {
  Load("#Z00:\ncmd 1 7 42 0\nend");
  Run();
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(kTxtUnhandled, "Code = 001 : 007 : 00042"));
}

TEST_F(RunLoopTest, UnknownModulesAndTypesAreUnhandled) {
  const char* sources[] = {"cmd 1 5 0 0", "cmd 1 9 3 0", "cmd 1 12 0 0", "cmd 1 19 0 0",
                           "cmd 0 4 0 0", "cmd 2 1 0 0", "cmd 1 254 1 0"};
  for (const char* s : sources) {
    StartOver();
    Load(std::string("#Z00:\n") + s + "\nend");
    Run();
    EXPECT_TRUE(Reported(kTxtUnhandled)) << s;
  }
}

TEST_F(RunLoopTest, TheNoOpOfModule254RunsOn) {
  Load("#Z00:\ncmd 1 254 0 0\ntext \"k\"\nend");
  Run();
  EXPECT_EQ(Printed(), "k");
  EXPECT_FALSE(Reported(kTxtUnhandled));
}

TEST_F(RunLoopTest, ReadFlagMarkersWithoutATableChangeNothing) {
  Load("#Z00:\nflag\ntext \"r\"\nend");
  gMsgSkipMode = 1;
  gMsgTextRead = 5;
  Run();
  EXPECT_EQ(Printed(), "r");
  EXPECT_EQ(gMsgSkipMode, 1);
  EXPECT_EQ(gMsgTextRead, 5);
}

TEST_F(RunLoopTest, AnUnreadMarkerStopsSkippingAndMarksItselfRead) {
  ReadFlagEntry& flags = gReadFlags[1];
  flags.bitCount = flags.byteCount = 1;
  ASSERT_TRUE(MemAlloc(&flags.bits.handle, &flags.bits.data, 1, "QUV_READ_FLAG"));
  Load("#Z00:\nflag\ntext \"r\"\nend");
  gMsgSkipMode = 1;
  gMsgTextRead = 1;
  Run();
  EXPECT_EQ(gMsgSkipMode, 0);
  EXPECT_EQ(gMsgTextRead, 0);
  EXPECT_EQ(ReadTestFlag(1, 0), 1);
  // The same marker reached again finds it read.
  gScriptState.halted = 0;
  gScriptContext.offset = 0;
  gMsgSkipMode = 1;
  Run();
  EXPECT_EQ(gMsgSkipMode, 1);
  EXPECT_EQ(gMsgTextRead, 1);
  ReadFreeFlags();
}

TEST_F(RunLoopTest, APendingTransitionHoldsTheCharacterUntilItEnds) {
  Load("#Z00:\ntext \"ab\"\nend");
  SupportMwTransitionPending(3, 1);
  Run();
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(gScriptContext.offset, 5);  // after the line marker
  SupportMwTransitionPending(3, 0);
  Run();
  EXPECT_EQ(Printed(), "ab");
}

TEST_F(RunLoopTest, NameCodesPrintTheNameThroughThePendingText) {
  NameSet(0, "Ken");
  NameSet(26 + 1, "Bo");  // ＊ＡＢ
  Load("#Z00:\ntext \"\uff0a\uff21/\uff0a\uff21\uff22.\"\nend");
  Run();
  EXPECT_EQ(Printed(), "Ken/Bo.");
}

TEST_F(RunLoopTest, AWatchdogYieldsALongLoopAtItsTenThousandthStatementAfterASecond) {
  Load("#Z00:\nloop:\nset A[0] += 1\ngoto @loop");
  static uint32_t reads;
  reads = 0;
  gScriptTick = [] { return reads++ == 0 ? 0u : 1000u; };  // a second has passed after the start
  Run();
  gScriptTick = PlatTickMs;
  EXPECT_EQ(gProc.code, ProcYield);
  // 10000 statements: 2500 assignments and 2500 jumps, each after the line marker of its line.
  EXPECT_EQ(Var(0, 0), 2500);
  EXPECT_FALSE(Halted());
  // Process 0 pops back to the script, which goes on where it stopped: at the label, the
  // assignment's line marker, then the assignment.
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  gStopScript = 1;
  Run();
  EXPECT_EQ(Var(0, 0), 2500);
  Run();
  gScriptTick = PlatTickMs;
  EXPECT_EQ(Var(0, 0), 2501);
}

TEST_F(RunLoopTest, AClockThatStandsStillStillLetsALoopYield) {
  Load("#Z00:\nloop:\nset A[0] += 1\ngoto @loop");
  gScriptTick = [] { return 5u; };
  Run();
  gScriptTick = PlatTickMs;
  EXPECT_EQ(gProc.code, ProcYield);
  EXPECT_EQ(Var(0, 0), kScriptWatchdogCap / 4);  // four statements a turn, with the markers
}

TEST_F(RunLoopTest, TheHaltBoxComesOnceUntilTheNextInitialisation) {
  PlatBoxLogClear();
  gScriptHaltBoxShown = 0;
  Load("#Z00:\nend");
  Run();
  gScriptState.halted = 0;
  gScriptContext.offset = 0;
  Run();
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->text, kTxtHaltBox);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, kTxtHaltCaption);
}

TEST_F(RunLoopTest, AFullGraphicsStackIsNotedOnceUntilItShrinks) {
  char text[96];
  FmtString(text, sizeof text, kTxtGrpStackOver, 128);
  Load("#Z00:\ntext \"abc\"\nend");
  // One entry below the limit: nothing is noted, and a stack that fills up is noted again.
  gGrpStackCount = 127;
  Run();
  EXPECT_FALSE(Reported(text, kTxtGrpStackDetail));
  gGrpStackCount = 128;
  gScriptState.halted = 0;
  gScriptContext.offset = 0;
  Run();
  EXPECT_TRUE(Reported(text, kTxtGrpStackDetail));
  int32_t notes = 0;
  for (int32_t i = 0; i < gDbgMessages.count; ++i)
    notes += std::strcmp(gDbgMessages.entries[i].text, text) == 0 ? 1 : 0;
  EXPECT_EQ(notes, 1);
  gGrpStackCount = 0;
}

TEST_F(RunLoopTest, ASpeakerNameIsTypedBeforeTheCode) {
  Load("#Z00:\ntext \"!\"\nend");
  MwRuntime& r = gMwRuntime[0];
  const char name[] = "Ken\x82\xa0";
  ASSERT_TRUE(MemAllocCopy(&r.speaker.handle, &r.speaker.data, name, sizeof name, "QUV_NAME"));
  r.speakerPos = 0;
  Run();
  EXPECT_EQ(Printed(), "Ken\x82\xa0!");
  EXPECT_EQ(r.speakerPos, -1);
  // The text after a typed name starts one advance after it: three half and one full advance,
  // then the indent.
  EXPECT_EQ(gMwState[0].lineStartX, 3 * 4 + 8 + 8);
  EXPECT_EQ(gMwState[0].cursorX, 3 * 4 + 8 + 8 + 4);
  // A name shown in a name window is not typed.
  StartOver();
  Load("#Z00:\ntext \"!\"\nend");
  ASSERT_TRUE(MemAllocCopy(&r.speaker.handle, &r.speaker.data, "Ken", 4, "QUV_NAME"));
  r.speakerPos = 0;
  gMwConfig[0].nameMod = 1;
  gMwState[0].wakuSetNo = 2;
  Run();
  EXPECT_EQ(Printed(), "!");
  EXPECT_EQ(r.speakerKeep, 1);
  EXPECT_NE(r.nameWin.data, nullptr);
  EXPECT_EQ(gMwState[0].cursorX, 4);  // no indent after a name in the name window
}

TEST_F(RunLoopTest, ALineBreakRequestStartsANewLine) {
  Load("#Z00:\ntext \"a\"\nend");
  gMwRuntime[0].lineBreakRequest = 1;
  Run();
  EXPECT_EQ(Printed(), "\na");
  EXPECT_EQ(gMwRuntime[0].lineBreakRequest, 0);
}

}  // namespace
