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

// Every halt says once, in every mode, in English on the error stream, where and why; the end
// line of a headless run repeats why. A second call of the halted script says nothing more.
TEST_F(RunLoopTest, AHaltSaysWhereAndWhyOnceInOneLine) {
  struct Case {
    const char* source;
    int32_t window;
    int32_t offset;
    const char* said;
  };
  const Case cases[] = {
      {"#Z00:\nline 3\nset A[0] =", 0, 0,
       "scene 1 line 3: the script stops: the assignment is cut short: no value can be read after "
       "its operator"},
      {"#Z00:\nline 4\ncmd 1 33 73 0 \"SKY\", 1\nend", 0, 0,
       "scene 1 line 4: the script stops: a number stands alone where a statement begins (are the "
       "arguments of the command before it in their brackets?)"},
      {"#Z00:\nline 4\nset A[0] 5", 0, 0,
       "line 4: the script stops: no assignment operator (=, +=, ...) follows the variable"},
      {"#Z00:\nset S[0] = 5", 0, 0, "an assignment sets a number variable, not a string variable"},
      {"#Z00:\nline 5\ncmd 1 99 7 0\nend", 0, 0,
       "scene 1 line 5: the script stops: no command module has the command of type 1, module 99, "
       "opcode 7"},
      {"#Z00:\nline 6\nset G[0] = 1", 0, 0,
       "scene 1 line 6: the script stops: the scene runs off its end (no jump or end of the game "
       "before it)"},
      {"#Z00:\ntext \"a\"", 0, 5000,
       "scene 1 line 0: the script stops: the code position lies outside the scene's code"},
      {"#Z00:\ntext \"a\"", 64, 0,
       "the script stops: the message window 64 does not exist (the windows are 0 to 63)"},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(c.source);
    gScriptContext.window = c.window;
    gScriptContext.offset = c.offset;
    ::testing::internal::CaptureStderr();
    for (int32_t frame = 0; frame < 3; ++frame) Run();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Halted()) << c.source;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    const size_t first = said.find("the script stops");
    EXPECT_EQ(said.find("the script stops", first + 1), std::string::npos) << said;
    gProc.code = ProcScript;
    const char* wait = ProcInputWait();
    ASSERT_NE(wait, nullptr) << c.source;
    EXPECT_NE(std::string(wait).find(std::string("the script stopped: ") + gScriptState.haltWhy),
              std::string::npos)
        << wait;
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
  gScriptState.haltBoxShown = 0;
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

// The code offset of the first occurrence of the bytes in the loaded scene's code.
int32_t CodeOffset(const std::string& bytes) {
  const std::string code(reinterpret_cast<const char*>(gScriptState.codeBase),
                         static_cast<size_t>(gScriptState.codeLength));
  const size_t at = code.find(bytes);
  EXPECT_NE(at, std::string::npos) << "the code holds no " << bytes;
  return static_cast<int32_t>(at);
}

// Every unit of text asks for a save point; with every page unmarked each one is taken, and the
// snapshot resumes where the run loop can type the same text again: a unit of a quoted run, of a
// speaker name being typed, of a name's or PRINT's pending text resumes at the statement that
// text began with (resuming inside a quoted run would read its rest as statements, and behind a
// name or PRINT would lose its text), a unit read from the code outside quotes at itself. The
// line markers stand where the code position lies while a name or a pending text is typed.
TEST_F(RunLoopTest, ASavePointWhileTextIsTypedResumesWhereTheLoopTypesItAgain) {
  const std::string kQuoteHi = "\"Hi";
  const std::string kSpeaker = "\x81\x79";   // 【
  const std::string kNameCode = "\x81\x96";  // ＊
  const std::string kPrint("#\x01\x0a\x64\x00", 5);
  struct Case {
    const char* what;
    const char* source;
    std::vector<std::string> resumes;  // where the snapshots resume, in order: code bytes there
  } cases[] = {
      {"a quoted run", "quoted \"Hi\"\ntext \"\u3042\"", {kQuoteHi, "\x82\xa0"}},
      {"a speaker name typed", "text \"\u3010Ken\u3011\"\nline 5\ntext \"!\"", {kSpeaker, "!"}},
      {"a name code's name", "text \"\uff0a\uff21\"\nline 5\ntext \"!\"", {kNameCode, "!"}},
      {"PRINT's text", "cmd 1 10 100 0 (S[3])\nline 5\ntext \"!\"", {kPrint, "!"}},
      {"text outside quotes", "text \"\u3042\u3044\"", {"\x82\xa0", "\x82\xa2"}},
  };
  for (const Case& c : cases) {
    StartOver();
    NameSet(0, "Ken");
    VarSetStr(3, "ab");
    Load(std::string("#Z00:\n") + c.source + "\nend");
    std::vector<int32_t> resumes;
    for (int32_t i = 0; i < 40 && !Halted(); ++i) {
      for (MwRuntime& r : gMwRuntime) r.savepointMark = 0;
      gSnapshotValid = 0;
      gStopScript = 1;  // one statement a call
      Run();
      if (gSnapshotValid && (resumes.empty() || resumes.back() != gSnapshot.context.offset))
        resumes.push_back(gSnapshot.context.offset);
    }
    gStopScript = 0;
    std::vector<int32_t> want;
    for (const std::string& bytes : c.resumes) want.push_back(CodeOffset(bytes));
    EXPECT_EQ(resumes, want) << c.what;
    EXPECT_TRUE(Reported(kTxtSceneEnded)) << c.what << ": the text was not all typed";
  }
}

TEST_F(RunLoopTest, ALineBreakRequestStartsANewLine) {
  Load("#Z00:\ntext \"a\"\nend");
  gMwRuntime[0].lineBreakRequest = 1;
  Run();
  EXPECT_EQ(Printed(), "\na");
  EXPECT_EQ(gMwRuntime[0].lineBreakRequest, 0);
}

}  // namespace
