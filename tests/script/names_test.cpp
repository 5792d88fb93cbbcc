// The script key map and the name table.
#include "state/names.h"
#include "core/window/keys.h"
#include "tests/script/fixture.h"

namespace {

class KeyMapTest : public ScriptTest {
 protected:
  // The key state is wiped and the map built anew for each test, so latches set by one test cannot
  // show up as key presses in the next.
  void SetUp() override {
    ScriptTest::SetUp();
    gKeyState = KeyState{};
    ScriptInitKeyMap();
  }
  // Indexes the live records directly, without the script key map, so a test can also press keys
  // that scripts are not offered.
  static KeyRecord& Rec(int32_t r) { return gKeyState.records[r]; }
};

// The two lists meet at the edges of the offered ranges, such as 5 and 6, 89 and 90, or 122 and
// 123. Hidden keys are pressed as well, so their 0 comes from the map and not from an idle record.
TEST_F(KeyMapTest, OnlyTheOfferedKeysMapOntoTheirRecords) {
  const int32_t offered[] = {0, 1, 2, 3, 4, 5, 33, 34, 40, 41, 45, 59, 64, 69, 72, 80, 89, 97, 122};
  const int32_t hidden[] = {6, 7, 31, 32, 35, 42, 46, 60, 73, 79, 90, 96, 123, 299, -1, 300};
  for (int32_t k : offered) {
    EXPECT_EQ(gScriptKeyMap[k], k) << k;
    Rec(k).down = 1;
    Rec(k).pressLatch = 1;
    EXPECT_EQ(ScriptGetKey(k, 0), 1) << k;
  }
  for (int32_t k : hidden) {
    // Keys such as -1 have no map entry or record to index; for them only the 0 from ScriptGetKey
    // is checked.
    if (k >= 0 && k < kScriptKeyCount) {
      EXPECT_EQ(gScriptKeyMap[k], kScriptKeyNone) << k;
      Rec(k).down = 1;
      Rec(k).pressLatch = 1;
    }
    EXPECT_EQ(ScriptGetKey(k, 0), 0) << k;
    EXPECT_EQ(ScriptGetKey(k, 1), 0) << k;
  }
}

// With mode 0 a key that is up gives 2 for a release latch, otherwise 1 for a press latch; while
// it is held, a release latch alone gives 0. Mode 1 reports just whether it is down.
TEST_F(KeyMapTest, KeyStates) {
  struct Case {
    uint8_t down, press, release;
    int32_t value, raw;
  };
  const Case cases[] = {
      {1, 1, 0, 1, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1},  // held: pressed only with its latch
      {0, 1, 1, 2, 0},                                    // pressed and released in one frame
      {0, 1, 0, 1, 0}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Rec(kKeyDecide).down = c.down;
    Rec(kKeyDecide).pressLatch = c.press;
    Rec(kKeyDecide).releaseLatch = c.release;
    EXPECT_EQ(ScriptGetKey(5, 0), c.value);
    EXPECT_EQ(ScriptGetKey(5, 1), c.raw);
  }
  EXPECT_EQ(Rec(kKeyDecide).releaseLatch, 0);  // reading consumes nothing
}

TEST_F(KeyMapTest, KeysToVarFillsFromTheFirstIndexAndSkipsHiddenKeys) {
  // The -7 marks elements that the fill leaves alone. Key k goes to index 1900 + k, so key 99
  // lands on 1999, the last element.
  for (int32_t i = 1900; i < 2000; ++i) VarSet(0, i, -7);
  Rec(33).releaseLatch = 1;
  Rec(5).pressLatch = 1;
  ScriptKeysToVar(0, 1900, 0);
  EXPECT_EQ(Var(0, 1900 + 5), 1);
  EXPECT_EQ(Var(0, 1900 + 33), 2);
  EXPECT_EQ(Var(0, 1900 + 0), 0);
  EXPECT_EQ(Var(0, 1900 + 6), -7);  // key 6 is not offered
  EXPECT_EQ(Var(0, 1900 + 95), -7);
  EXPECT_EQ(Var(0, 1999), 0);  // key 99, the letter C, is offered
  // Other banks and places do nothing.
  VarSet(0, 1999, -7);
  ScriptKeysToVar(18, 1900, 0);
  ScriptKeysToVar(0, 2000, 0);
  ScriptKeysToVar(26, 1900, 0);
  EXPECT_EQ(Var(0, 1999), -7);
}

TEST_F(KeyMapTest, Flushing) {
  ScriptFlushKeys(6);  // not offered
  EXPECT_EQ(Rec(6).consume, 0);
  ScriptFlushKeys(45);
  EXPECT_EQ(Rec(45).consume, 1);
  Rec(4).releaseLatch = 1;
  Rec(7).releaseLatch = 1;
  // -1 flushes the offered keys that have a latch set: 4 qualifies, 7 is hidden and 5 has no
  // latch.
  ScriptFlushKeys(-1);
  EXPECT_EQ(Rec(4).consume, 1);
  EXPECT_EQ(Rec(7).consume, 0);
  EXPECT_EQ(Rec(5).consume, 0);
  ScriptFlushKeys(-2);
  EXPECT_EQ(gKeyState.reset, 1);
  // Cleared by hand so that the next check shows that 300 requests no reset.
  gKeyState.reset = 0;
  ScriptFlushKeys(300);
  EXPECT_EQ(gKeyState.reset, 0);
}

using NameTest = ScriptTest;

TEST_F(NameTest, NamesAreCutAtTwelveBytesWithoutSplittingACharacter) {
  struct Case {
    const char* text;
    const char* stored;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},
      {"ABCDEFGHIJK\x82\xa0", "ABCDEFGHIJK"},  // the twelfth byte would split あ
      {"\x82\xa0\x82\xa2", "\x82\xa0\x82\xa2"},
      {"", ""},
  };
  // The limit includes the terminating zero, so 13 leaves twelve bytes of text.
  gNameLengthLimit = 13;
  for (const Case& c : cases) {
    NameSet(3, c.text);
    EXPECT_STREQ(NameGet(3), c.stored);
  }
  NameSet(3, nullptr);
  EXPECT_STREQ(NameGet(3), "");
  // Indexes outside the table are ignored when set and read as an empty name.
  NameSet(702, "x");
  NameSet(-1, "x");
  EXPECT_STREQ(NameGet(702), "");
}

TEST_F(NameTest, ResetTakesTheConfiguredDefaults) {
  NameResetAll();
  EXPECT_STREQ(NameGet(27), "\x82\x60\x82\x61");  // ＡＢ
  EXPECT_STREQ(NameGet(0), "\x82\x60");
}

}  // namespace
