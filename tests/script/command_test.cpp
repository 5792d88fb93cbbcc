// Command headers, argument forms and lists, and the save points taken before commands.
#include "script/texts.h"
#include "state/expr.h"
#include "state/snapshot.h"
#include "tests/script/fixture.h"

namespace {

using ArgTest = CodeTest;
using CommandTest = ScriptTest;

TEST_F(ArgTest, EveryArgumentForm) {
  VarSet(1, 4, 99);  // B[4]
  VarSetStr(7, "str");
  SetCode("(1 + 2, 5 ,, B[4], S[7], \"q\\x22\", bare:AB_9?\u3042 , S[3], store)");
  // The quoted text stops at its first quote: \x22 is a quote byte, so the text is "q".
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "$N%&S", gCmdArgs);
  EXPECT_EQ(gCmdArgs[0].value, 3);
  EXPECT_EQ(gCmdArgs[1].value, 5);  // two separators before it
  EXPECT_EQ(gCmdArgs[2].value, 99);
  EXPECT_EQ(gCmdArgs[2].kind, 1);
  EXPECT_EQ(gCmdArgs[2].index, 4);
  EXPECT_EQ(gCmdArgs[3].kind, 18);
  EXPECT_EQ(gCmdArgs[3].index, 7);
  EXPECT_STREQ(ExprArgText(&gCmdArgs[3]), "str");
  EXPECT_STREQ(ExprArgText(&gCmdArgs[4]), "q");
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

TEST_F(ArgTest, BareRunsAndStringVariablesAsS) {
  VarSetStr(2, "two");
  SetCode("(bare:AB_9?\u3042, S[2], S[5])");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "SSS", gCmdArgs);
  EXPECT_STREQ(ExprArgText(&gCmdArgs[0]), "AB_9?\x82\xa0");
  EXPECT_STREQ(ExprArgText(&gCmdArgs[1]), "two");
  EXPECT_EQ(gCmdArgs[2].string.data, nullptr);  // empty S: no block
  EXPECT_EQ(next, End());
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

TEST_F(ArgTest, ABareRunAtTheClosingByteIsEmpty) {
  SetCode("()");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "S", gCmdArgs);
  EXPECT_STREQ(ExprArgText(&gCmdArgs[0]), "");
  EXPECT_EQ(next, End());
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

TEST_F(ArgTest, AnUnreadableExpressionReadsZeroAndStaysPut) {
  SetCode("(S[0], 4)");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "$", gCmdArgs);
  EXPECT_EQ(gCmdArgs[0].value, 0);
  // The closing byte is stepped over whatever it is: here the S operand's first byte.
  EXPECT_EQ(next, Begin() + 2);
}

TEST_F(ArgTest, AQuotedTextWithoutItsEndStopsAtTheEndOfTheCode) {
  SetCode("(byte:0x22 byte:0x41 byte:0x82");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "S", gCmdArgs);
  EXPECT_STREQ(ExprArgText(&gCmdArgs[0]), "A");  // the lone lead byte at the end is not taken
  ExprFreeArgs(gCmdArgs, kCmdArgCount);
}

TEST_F(ArgTest, VariadicRestAndMoreArgs) {
  SetCode("(A[1], 10, 20, 30)");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "%@", gCmdArgs);
  EXPECT_EQ(gCmdArgs[0].kind, 0);
  EXPECT_EQ(gCmdArgs[0].index, 1);
  EXPECT_EQ(*next, 0x24);  // the first item, separators skipped
  int32_t sum = 0;
  for (int32_t i = 0; i < 3; ++i) {
    ExprReadMoreArgs(next, &next, "$@", &gCmdArgs[1]);
    sum += gCmdArgs[1].value;
  }
  EXPECT_EQ(sum, 60);
  EXPECT_EQ(*next, ')');
}

TEST_F(ArgTest, NoReaderWritesPastTheEightyRecords) {
  std::string list = "(", signature;
  for (int32_t i = 0; i < 90; ++i) {
    list += std::to_string(i) + ",";
    signature += "$";
  }
  SetCode(list + ")");
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, signature.c_str(), gCmdArgs);
  EXPECT_EQ(gCmdArgs[79].value, 79);
}

TEST_F(ArgTest, ARecordOfTheCallersOwnTakesOneArgument) {
  SetCode("(1, 2, 3)");
  ScriptArg local[2] = {};
  local[1].value = 77;  // the record behind it is not the reader's to fill
  const uint8_t* next;
  ExprReadArgs(Begin(), &next, "$$$", &local[0]);
  EXPECT_EQ(local[0].value, 1);
  EXPECT_EQ(local[1].value, 77);
}

TEST_F(ArgTest, TestArgsTellArgumentKindsApart) {
  struct Case {
    const char* tokens;
    const char* signature;
    int32_t result;
  };
  const Case cases[] = {
      {"(S[1])", "&", 0},     {"(A[1])", "&", 1},     {"(5)", "&", 1},
      {"(A[1], 5)", "%N", 0}, {"(5, A[1])", "%N", 1}, {"(5, A[1])", "N%", 0},
      {"(A[1] + 2)", "$", 0}, {"((1))", "$", 1},      {"(\"x\", 1)", "SN", 0},
      {"(1, 2)", "N&@", 2},   {"(1)", "N@&", 0},
  };
  for (const Case& c : cases) {
    SetCode(c.tokens);
    EXPECT_EQ(ExprTestArgs(Begin(), c.signature), c.result) << c.tokens << " " << c.signature;
  }
}

TEST_F(CommandTest, AChoiceWindowInBracketsIsReadAndSkipped) {
  struct Case {
    const char* command;
    int32_t window;
  };
  gIniDefaultSelWindow = 63;
  const Case cases[] = {
      {"cmd 0 2 0 0 (5)", 5}, {"cmd 0 2 10 0 (2 + 2)", 4}, {"cmd 0 2 0 0", 63},
      {"cmd 0 2 10 0", 63},   {"cmd 0 2 1 0", 9},          {"cmd 0 2 11 0", 9},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(std::string("#Z00:\n") + c.command + "\nend");
    gScriptContext.window = 9;
    Run();
    EXPECT_EQ(gScriptState.choiceWindow, c.window) << c.command;
    EXPECT_EQ(MarkedWindows(), std::vector<int32_t>{c.window}) << c.command;
    EXPECT_EQ(gSnapshot.pointType, 2);
  }
}

TEST_F(CommandTest, AChoiceInNoWindowTakesNoSavePointAndTheScriptGoesOn) {
  for (const char* command : {"cmd 0 2 0 0 (64)", "cmd 0 2 11 0 (-1)", "cmd 0 2 1 0 (99)"}) {
    StartOver();
    Load(std::string("#Z00:\n") + command + "\nbytes 7b\ntext \"A\"\nline 3\nbytes 7d\n" +
         "set A[0] = store\nend");
    Run();
    EXPECT_EQ(Var(0, 0), -2) << command;              // the script went on behind the block
    EXPECT_TRUE(MarkedWindows().empty()) << command;  // no save point
    EXPECT_EQ(gProc.code, ProcScript) << command;     // no choice waits
  }
}

TEST_F(CommandTest, PrintAndTheClickWaitsRetryWhileAWindowTransitionIsPending) {
  const char* commands[] = {"cmd 1 10 100 1 (A[0])", "cmd 0 3 15 0",  "cmd 0 3 17 0",
                            "cmd 0 3 205 0",         "cmd 0 3 206 0", "cmd 0 3 210 0"};
  for (const char* command : commands) {
    StartOver();
    Load(std::string("#Z00:\n") + command + "\nsep\nend");
    gScriptState.choiceWindow = 6;
    VarSet(0, 0, 7);
    SupportMwTransitionPending(3, 1);
    Run();
    EXPECT_FALSE(Halted()) << command;
    // Not executed: its header is not passed, only the line marker before it.
    EXPECT_EQ(gScriptContext.offset, 5) << command;
    SupportMwTransitionPending(3, 0);
    Run();
    // The command ran this time: PRINT printed its number, a wait waits for the key.
    const bool print = command[4] == '1';
    if (print) {
      EXPECT_EQ(Printed(), "7");  // printed before the separator
    } else {
      EXPECT_EQ(gProc.code, ProcTextWait) << command;
      EXPECT_EQ(gSnapshot.pointType, 5) << command;
    }
    EXPECT_EQ(MarkedWindows(), std::vector<int32_t>{print ? 0 : 6}) << command;
  }
}

TEST_F(CommandTest, OnlyAHandledSoundGraphicsOrObjectCommandEndsTheTextPass) {
  struct Case {
    const char* command;
    bool handled;
  };
  const Case cases[] = {
      {"cmd 1 20 4 0", true},   // a BGM query
      {"cmd 1 25 0 0", false},  // no module 25
      {"cmd 1 65 0 0", false},  // a gap among the object modules
      {"cmd 1 119 0 0", false},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(std::string("#Z00:\n") + c.command + "\nend");
    gMsgClickState = 3;
    gMsgTextState = kMsgTextPrinting;
    Run();
    EXPECT_EQ(gMsgClickState, c.handled ? 0 : 3) << c.command;
    EXPECT_EQ(gMsgTextState, c.handled ? kMsgTextSetUpPending : kMsgTextPrinting) << c.command;
    EXPECT_EQ(gCmdUnhandled, c.handled ? 0 : 1) << c.command;
  }
}

TEST_F(CommandTest, TheHeaderIsDecodedWithASignedCount) {
  Load("#Z00:\ncmd 1 30 0x1234 7 count=-2\nend");
  Run();
  EXPECT_EQ(gCmdType, 1);
  EXPECT_EQ(gCmdModule, 30);
  EXPECT_EQ(gCmdOpcode, 0x1234);
  EXPECT_EQ(gCmdCount, -2);
  EXPECT_EQ(gCmdOverload, 7);
}

}  // namespace
