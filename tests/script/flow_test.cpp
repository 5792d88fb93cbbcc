// Control module 1 within a scene, the CALL stack and the correction of return points.
#include "script/flow.h"
#include "core/services/bytes.h"
#include "core/services/fmt.h"
#include "script/texts.h"
#include "tests/script/fixture.h"

namespace {

using FlowTest = ScriptTest;

// Runs a scene until it halts at its end byte and returns what it printed.
std::string Trace(const std::string& body) {
  SceneAsmOutput out;
  EXPECT_TRUE(SceneAssemble("#Z00:\n" + body + "\nend", &out)) << out.error;
  MemBlock block{nullptr, nullptr};
  MemAllocCopy(&block.handle, &block.data, out.image.data(), static_cast<int32_t>(out.image.size()),
               "SEEN_DATA");
  SeenFree(&gScriptContext, &gScriptState);
  EXPECT_TRUE(SeenLoadImage(&gScriptContext, &gScriptState, 1, block,
                            static_cast<int32_t>(out.image.size())));
  ScriptSetEntry(&gScriptContext, &gScriptState, 1, 0);
  ScriptRun(&gScriptContext, &gScriptState);
  return SupportPrinted();
}

TEST_F(FlowTest, JumpsWithinAScene) {
  struct Case {
    const char* body;
    const char* printed;
  };
  const Case cases[] = {
      {"goto @a\ntext \"x\"\na:\ntext \"a\"", "a"},
      {"set A[0] = 1\ngoto_if (A[0] == 1) @a\ntext \"x\"\na:\ntext \"a\"", "a"},
      {"goto_if (A[0] == 1) @a\ntext \"x\"\na:\ntext \"a\"", "xa"},
      {"goto_unless (A[0] == 1) @a\ntext \"x\"\na:\ntext \"a\"", "a"},
      {"goto_if (A[0] == 0 && A[1] == 0) @a\ntext \"x\"\na:\ntext \"a\"", "a"},
      {"goto_if (S[0] == 1) @a\ntext \"x\"\na:\ntext \"a\"",
       "xa"},  // an unreadable condition is false
      {"goto_on (1) @a @b @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "bc"},
      {"goto_on (7) @a @b @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "c"},
      {"goto_on (-3) @a @b @c\ntext \"x\"\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "abc"},
      {"goto_case (2) (1) @a (2) @b () @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "bc"},
      {"goto_case (5) (1) @a (2) @b () @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "c"},
      // Brackets nested in conditions, selectors and case values.
      {"set A[0] = 1\ngoto_if ((A[0] < 3)) @a\ntext \"x\"\na:\ntext \"a\"", "a"},
      {"goto_if (1 + (2) < 3) @a\ntext \"x\"\na:\ntext \"a\"", "xa"},
      {"goto_unless ((A[(0)] == 0) && (A[1] == 0)) @a\ntext \"x\"\na:\ntext \"a\"", "xa"},
      {"goto_on ((1) + (1)) @a @b @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"", "c"},
      {"goto_case ((2)) ((1)) @a ((1) + (1)) @b () @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext "
       "\"c\"",
       "bc"},
      // A later case is not evaluated once one matched: the unreadable one is never reached.
      {"goto_case (1) (1) @a (S[0]) @b () @c\na:\ntext \"a\"\nb:\ntext \"b\"\nc:\ntext \"c\"",
       "abc"},
  };
  for (const Case& c : cases) {
    StartOver();
    EXPECT_EQ(Trace(c.body), c.printed) << c.body;
    EXPECT_TRUE(Reported(kTxtSceneEnded)) << c.body;
  }
}

TEST_F(FlowTest, SubroutinesReturnBehindTheirCall) {
  struct Case {
    const char* body;
    const char* printed;
  };
  const Case cases[] = {
      {"gosub @s\ntext \"b\"\ngoto @e\ns:\ntext \"s\"\nreturn\ne:", "sb"},
      {"gosub_if (1 == 1) @s\ntext \"b\"\ngoto @e\ns:\ntext \"s\"\nreturn\ne:", "sb"},
      {"gosub_unless (1 == 1) @s\ntext \"b\"\ngoto @e\ns:\ntext \"s\"\nreturn\ne:", "b"},
      {"gosub_on (1) @x @s\ntext \"b\"\ngoto @e\nx:\ntext \"x\"\nreturn\ns:\ntext "
       "\"s\"\nreturn\ne:",
       "sb"},
      {"gosub_on (2) @x @s\ntext \"b\"\ngoto @e\nx:\ntext \"x\"\nreturn\ns:\ntext "
       "\"s\"\nreturn\ne:",
       "b"},
      {"gosub_on (-1) @x @s\ntext \"b\"\ngoto @e\nx:\ntext \"x\"\nreturn\ns:\ntext "
       "\"s\"\nreturn\ne:",
       "b"},
      // GOSUB_CASE skips a matching case whose offset is 0 and takes the next match.
      {"gosub_case (3) (3) i32:0 (3) @s () @x\ntext \"b\"\ngoto @e\nx:\ntext "
       "\"x\"\nreturn\ns:\ntext \"s\"\n"
       "return\ne:",
       "sb"},
      {"gosub_case (4) (3) @s () @x\ntext \"b\"\ngoto @e\nx:\ntext \"x\"\nreturn\ns:\ntext "
       "\"s\"\nreturn\ne:",
       "xb"},
  };
  for (const Case& c : cases) {
    StartOver();
    EXPECT_EQ(Trace(c.body), c.printed) << c.body;
    EXPECT_EQ(gScriptContext.calls.count, 0) << c.body;
  }
}

TEST_F(FlowTest, AJumpOutsideTheCodeHalts) {
  EXPECT_EQ(Trace("goto i32:100000\ntext \"x\""), "");
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(Reported(kTxtBadPosition));
  StartOver();
  EXPECT_EQ(Trace("gosub i32:-4\ntext \"x\""), "");
  EXPECT_TRUE(Reported(kTxtBadPosition));
}

TEST_F(FlowTest, ReturnWithoutACallHalts) {
  EXPECT_EQ(Trace("return\ntext \"x\""), "");
  EXPECT_TRUE(Reported(kTxtErrReturn, kTxtNoGosub));
  EXPECT_TRUE(Halted());
  StartOver();
  Trace("farreturn\ntext \"x\"");
  EXPECT_TRUE(Reported(kTxtErrFarreturn, kTxtNoFarcall));
}

TEST_F(FlowTest, AReturnOntoAFarcallFrameHaltsAndDropsTheFrame) {
  const uint8_t sample[kCodeSampleSize] = {};
  CallPushFrame(&gScriptContext.calls, 1, 0, sample, 0, kCallKindFarcall, 2, 0);
  Trace("return");
  EXPECT_TRUE(Reported(kTxtErrReturn, kTxtReturnFarcall));
  EXPECT_EQ(gScriptContext.calls.count, 0);
  StartOver();
  CallPushFrame(&gScriptContext.calls, 1, 0, sample, 0, kCallKindGosub, 1, 0);
  Trace("farreturn");
  EXPECT_TRUE(Reported(kTxtErrFarreturn, kTxtFarreturnGosub));
}

TEST_F(FlowTest, AReturnOntoADummyFrameGoesToWhereTheDummyWasPushed) {
  // Scene: text a at 0, then text b; a dummy frame points at "b".
  Load("#Z00:\nreturn\ntext \"a\"\nb:\ntext \"b\"\nend");
  uint8_t sample[kCodeSampleSize];
  const int32_t b = 5 + 8 + 5 + 1;  // the RETURN header, then "a", each after its line marker
  ScriptCopySample(gScriptState.codeBase, gScriptState.codeLength, b, sample);
  CallPushDummy(&gScriptContext.calls, 1, b, sample, 0, 1);
  Run();
  EXPECT_EQ(Printed(), "b");
  EXPECT_TRUE(Reported(kTxtDummyReturn, kTxtDummyDetail));
}

TEST_F(FlowTest, TheCallStackOverflowsAfter256FramesButStillJumps) {
  gAutoSavePoints = 0;  // 257 text save points would push the report out of the ring
  // 257 nested calls, each printing one letter on the way back.
  Load(
      "#Z00:\nset A[0] = 0\ngosub @s\ntext \"e\"\nend\ns:\nset A[0] += 1\ngoto_if (A[0] > 256) "
      "@r\ngosub @s\n"
      "r:\ntext \"r\"\nreturn");
  Run();
  char overflow[96];
  FmtString(overflow, sizeof overflow, kTxtCallOverflow, 256);
  EXPECT_TRUE(Reported(overflow));
  // The 257th call kept no frame, so its RETURN took the frame of the 256th: the chain comes
  // back one level short, 256 "r" and then the main line.
  EXPECT_EQ(Var(0, 0), 257);
  EXPECT_EQ(Printed(), std::string(256, 'r') + "e");
  EXPECT_FALSE(Reported(kTxtErrReturn));
}

TEST_F(FlowTest, TruncateAndPopFramesStayInsideTheStack) {
  const uint8_t sample[kCodeSampleSize] = {};
  CallPushDummy(&gScriptContext.calls, 1, 0, sample, 0, 300);
  EXPECT_EQ(CallGetDepth(), 256);
  CallTruncate(1000);
  EXPECT_EQ(CallGetDepth(), 256);
  CallTruncate(10);
  EXPECT_EQ(CallGetDepth(), 10);
  CallPopFrames(&gScriptContext.calls, 50);
  EXPECT_EQ(CallGetDepth(), 0);
  CallTruncate(-5);
  EXPECT_EQ(CallGetDepth(), 0);
}

TEST_F(FlowTest, MaskingSkipsTheNumbersOfLineAndFlagMarkers) {
  uint8_t s[kCodeSampleSize] = {1, 0x0A, 9, 9, 9, 9, 2, 0x40, 7, 7, 7, 7, 3};
  s[28] = 0x40;
  s[29] = 5;
  s[30] = 5;
  s[31] = 5;
  ScriptMaskSample(s);
  const uint8_t want[13] = {1, 0x0A, 0, 0, 0, 0, 2, 0x40, 0, 0, 0, 0, 3};
  EXPECT_EQ(std::memcmp(s, want, sizeof want), 0);
  EXPECT_EQ(s[29] | s[30] | s[31], 0);
}

class FixOffsetTest : public ScriptTest {
 protected:
  static std::vector<uint8_t> Code(const std::string& body) {
    SceneAsmOutput out;
    EXPECT_TRUE(SceneAssemble(".noend\n" + body, &out)) << out.error;
    std::vector<uint8_t> code(out.image.begin() + 436 + 4 * ReadI32(&out.image[8]),
                              out.image.end());
    PackXorScramble(code.data(), static_cast<int32_t>(code.size()));
    return code;
  }
};

TEST_F(FixOffsetTest, AReturnPointIsFoundAgainInARecompiledScene) {
  const std::string tail = "text \"return point: the rest of the scene goes on here\"\nend";
  const std::vector<uint8_t> before = Code("line 1\ntext \"0123\"\nline 2\nflag\n" + tail);
  // Recompiled: 10 more bytes of text in front, other line and flag numbers.
  const std::vector<uint8_t> after =
      Code("line 11\ntext \"0123456789ABCD\"\nline 12\nflag 12\n" + tail);
  const int32_t at = 5 + 4;  // behind "line 1" and "0123": the line marker of line 2
  uint8_t sample[kCodeSampleSize];
  ScriptCopySample(before.data(), static_cast<int32_t>(before.size()), at, sample);
  int32_t offset = at;
  ASSERT_EQ(ScriptFixOffset(after.data(), static_cast<int32_t>(after.size()), &offset, sample), 1);
  EXPECT_EQ(offset, at + 10);
  EXPECT_TRUE(Reported(
      "\x81\x9f\x8c\x78\x8d\x90\x81\x46\x83\x56\x81\x5b\x83\x93\x83\x41\x83\x68\x83\x8c\x83\x58"
      "\x8f\x43\x90\xb3(10 byte)",
      kTxtAddrFixedDetail));
}

TEST_F(FixOffsetTest, SearchLimitsAndShortCode) {
  const std::vector<uint8_t> code = Code("text \"abcdefghij\"\nend");
  uint8_t sample[kCodeSampleSize];
  // A point in the last 32 bytes and a code shorter than 32 bytes are found.
  ScriptCopySample(code.data(), static_cast<int32_t>(code.size()), 4, sample);
  int32_t offset = 4;
  EXPECT_EQ(ScriptFixOffset(code.data(), static_cast<int32_t>(code.size()), &offset, sample), 1);
  EXPECT_EQ(offset, 4);
  // Nothing like it: the error.
  uint8_t other[kCodeSampleSize];
  std::memset(other, 0x77, sizeof other);
  EXPECT_EQ(ScriptFixOffset(code.data(), static_cast<int32_t>(code.size()), &offset, other), 0);
  EXPECT_TRUE(Reported(kTxtAddr));
  EXPECT_EQ(ScriptFixOffset(nullptr, 0, &offset, other), 0);
  EXPECT_TRUE(Reported(kTxtAddrNull));
  // Farther away than 511 bytes: not found.
  std::string pad(600, 'p');
  const std::vector<uint8_t> far = Code("text \"" + pad + "\"\ntext \"abcdefghij\"\nend");
  offset = 4;
  EXPECT_EQ(ScriptFixOffset(far.data(), static_cast<int32_t>(far.size()), &offset, sample), 0);
  // A huge saved offset fails without reading outside the code.
  offset = 0x7FFFFF00;
  EXPECT_EQ(ScriptFixOffset(code.data(), static_cast<int32_t>(code.size()), &offset, sample), 0);
}

}  // namespace
