// Save points: which kinds are taken, refused or reported, and what the snapshot holds.
#include "graphics/bank.h"
#include "state/snapshot.h"
#include "tests/script/fixture.h"

namespace {

// Starts each test with the three ini switches on, an empty graphics stack and no bank pushed, so
// a refusal comes from what the test itself changes. Take then asks SaveSetPoint for one kind and
// reads the answer from gSnapshotValid.
class SavePointTest : public ScriptTest {
 public:
  void SetUp() override {
    ScriptTest::SetUp();
    gIniSavePointMessage = gIniSavePointSelCom = gIniSavePointSeenTop = 1;
    gGrpStackCount = 0;
    for (GrpBank& b : gBankTable) b.pushed = 0;
  }
  void TearDown() override {
    // The bank table is global, so a bank a test leaves pushed has to be cleared here or it would
    // refuse save points in later tests.
    for (GrpBank& b : gBankTable) b.pushed = 0;
    ScriptTest::TearDown();
  }
  // Each point is asked for on pages no save point has shown yet (a page marked at an earlier
  // point refuses the automatic ones).
  bool Take(int32_t type, int32_t window = 0) {
    for (MwRuntime& r : gMwRuntime) r.savepointMark = 0;
    // Cleared first so that a 1 afterwards can only come from this call, not from a point taken
    // earlier.
    gSnapshotValid = 0;
    SaveSetPoint(&gScriptContext, &gScriptState, window, type);
    return gSnapshotValid == 1;
  }
};

TEST_F(SavePointTest, KindsAreTakenOrRefusedByTheirSwitches) {
  struct Case {
    const char* what;
    const char* source;  // "" for no scene loaded
    int32_t autoPoints;
    // Indexed by kind, 0 to 6. Kinds 0 and 1 are taken in every row; 2 to 6 need a loaded scene
    // and automatic points on.
    bool taken[7];
  } cases[] = {
      {"scene loaded", "#Z00:\nend", 1, {1, 1, 1, 1, 1, 1, 1}},
      {"no scene", "", 1, {1, 1, 0, 0, 0, 0, 0}},
      {"automatic points off", "#Z00:\nend", 0, {1, 1, 0, 0, 0, 0, 0}},
      {"the scene turns its kinds off", ".savepoints 2 2 2\n#Z00:\nend", 1, {1, 1, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    StartOver();
    if (*c.source) Load(c.source);
    gAutoSavePoints = c.autoPoints;
    for (int32_t type = 0; type < 7; ++type)
      EXPECT_EQ(Take(type), c.taken[type]) << c.what << " type " << type;
  }
}

TEST_F(SavePointTest, AKindSwitchedOffIsTakenWhenTheSceneAsksForIt) {
  gIniSavePointSeenTop = 0;
  Load("#Z00:\nend");
  EXPECT_FALSE(Take(kSavePointScene));
  // The third .savepoints value is 1 here and wins over the ini switch, which is still 0.
  Load(".savepoints 0 0 1\n#Z00:\nend");
  EXPECT_TRUE(Take(kSavePointScene));
}

TEST_F(SavePointTest, AFullGraphicsStackIsReportedOnlyForTheScriptsOwnPoints) {
  Load("#Z00:\nend");
  gGrpStackCount = 128;
  // A null entry is a kind refused without a message; kinds 0, 1 and 6 each log exactly one.
  const char* lines[7] = {kTxtErrSavePoint, kTxtErrDataSavePoint, nullptr, nullptr, nullptr,
                          nullptr,          kTxtErrScenePoint};
  for (int32_t type = 0; type < 7; ++type) {
    ClearMessages();
    EXPECT_FALSE(Take(type)) << type;
    EXPECT_EQ(gDbgMessages.count, lines[type] ? 1 : 0) << type;
    if (lines[type]) {
      EXPECT_TRUE(Reported(lines[type], kTxtGrpStackFull)) << type;
    }
  }
}

TEST_F(SavePointTest, APushedBankRefusesEveryKindWithAWarning) {
  Load("#Z00:\nend");
  gBankTable[3].pushed = 1;
  for (int32_t type = 0; type < 7; ++type) {
    ClearMessages();
    EXPECT_FALSE(Take(type)) << type;
    EXPECT_TRUE(Reported(kTxtBankPushed)) << type;
  }
}

TEST_F(SavePointTest, TheSnapshotHoldsTheResumePointClocksAndPackedStrings) {
  Load("#Z00:\ntext \"abc\"\nend");
  gScriptState.codePtr = gScriptState.codeBase + 2;
  gGameClock = 321;
  VarSetStr(0, "x");
  VarSetStr(2, "yz");
  ASSERT_TRUE(Take(kSavePointText));
  EXPECT_EQ(gSnapshot.context.offset, 2);
  EXPECT_EQ(gSnapshot.clocks[0], 321);
  EXPECT_EQ(gSnapshot.pointType, kSavePointText);
  // The length is given because the text holds NULs: "x" takes 2 bytes, the unset string 1 takes 1
  // and "yz" takes 3, which makes 6.
  EXPECT_EQ(std::string(gSnapshot.strPack, 6), std::string("x\0\0yz\0", 6));
  // A text point marks the snapshot's text as read, not the live one.
  EXPECT_EQ(gSnapshot.msgTextRead, 1);
  EXPECT_EQ(gMsgTextRead, 0);
  EXPECT_EQ(std::memcmp(gSnapshot.context.sample, gScriptState.codeBase + 2, 2), 0);
}

TEST_F(SavePointTest, StringsPastTenThousandBytesAreStoredEmpty) {
  Load("#Z00:\nend");
  const std::string big(4000, 'a');
  for (int32_t i = 0; i < 4; ++i) VarSetStr(i, big.c_str());
  VarSetStr(5, "b");
  ASSERT_TRUE(Take(kSavePointCommand));
  const char* p = gSnapshot.strPack;
  EXPECT_EQ(std::strlen(p), 4000u);
  EXPECT_EQ(std::strlen(p + 4001), 4000u);
  // The third text would reach 10000: it and every later one are empty.
  EXPECT_EQ(p[8002], '\0');
  // Two texts of 4000 and their NULs fill 8002 bytes, so string n from 2 on is the single byte at
  // 8000 + n. String 5 at 8005 is empty although "b" alone would fit: once the limit is hit,
  // nothing later is stored.
  EXPECT_EQ(p[8003], '\0');
  EXPECT_EQ(p[8004], '\0');
  EXPECT_EQ(p[8005], '\0');
}

TEST_F(SavePointTest, TheChoiceSnapshotIsKeptOnlyWhenArmedAndSwitchedOn) {
  Load("#Z00:\nend");
  gSaveBlock.choiceSnapshotUse = 0;
  ASSERT_TRUE(Take(kSavePointChoice));
  EXPECT_EQ(gChoiceSnapshotArmed, 1);
  gChoiceSnapshotPresent = 0;
  // With the switch off, the call keeps nothing but still disarms, so the choice point has to be
  // taken again before the next try.
  SaveKeepChoicePoint(0);
  EXPECT_EQ(gChoiceSnapshotPresent, 0);
  EXPECT_EQ(gChoiceSnapshotArmed, 0);
  gSaveBlock.choiceSnapshotUse = 1;
  ASSERT_TRUE(Take(kSavePointChoice));
  SaveKeepChoicePoint(0);
  EXPECT_EQ(gChoiceSnapshotPresent, 1);
  gChoiceSnapshotPresent = 0;
  // Argument 1 keeps the snapshot with no new choice point taken in between.
  SaveKeepChoicePoint(1);
  EXPECT_EQ(gChoiceSnapshotPresent, 1);
}

}  // namespace
