/*
 * Runs short assembled scenes of sound and movie commands and checks the state they leave in
 * globals. RunCommands hands a scene to the script fixture, which executes it; the tests then read
 * the current process in gProc, the store register gStore, the movie request gMovRequest and the
 * reported texts. No sound is started for real, so waits and queries are seen in their idle form.
 * State lives in globals shared by the cases, so StartOver has to come before each new scene. The
 * last test also drives frames by hand with ProcRunFrame to see waits give way to the script
 * again.
 */
#include "sound/command.h"

#include <gtest/gtest.h>

#include "core/config/settings.h"
#include "script/frame.h"
#include "script/texts.h"
#include "sound/sound.h"
#include "tests/script/fixture.h"

namespace {

class SoundCommandTest : public ScriptTest {
 protected:
  // The script fixture is set up first, then the sound globals on top of it. The request sets, the
  // now-playing state and the movie request outlive a single test, so a volume or name left by an
  // earlier one would change what the queries here read back.
  void SetUp() override {
    ScriptTest::SetUp();
    SndInitRequestSet(&gBgmRequests);
    for (int32_t n = 0; n < kPcmLineCount; ++n) SndInitRequestSet(&gPcmRequests[n]);
    SndInitRequestSet(&gSeRequests);
    SndInitRequestSet(&gKoeRequests);
    SndResetNowPlaying();
    gSeEnabled = 1;
    gMovRequest = MovRequest{};
  }
  // Runs the commands as a scene; the store register starts at -7.
  void RunCommands(const std::string& commands) {
    // The scene gets its entry label in front and its end mark behind, so a case lists bare
    // commands, parted by newlines when there are several.
    Load("#Z00:\n" + commands + "\nend");
    // No query in these tests is expected to answer -7, so finding it afterwards shows that the
    // commands left the store register alone. It is set after loading and right before the run.
    gStore = -7;
    Run();
  }
};

// Every opcode of the five modules with what it leaves behind when no sound plays: the process
// it sets, the store register, or an unknown opcode's report.
TEST_F(SoundCommandTest, EveryOpcodeDoesItsPart) {
  // A volume has no process or report of its own, so such rows append the query, opcode 11, and
  // look at the store. For example, setting 90 over 500 and then querying gives 90: the query
  // answers with the target and not with a value part of the way through the fade.
  struct Case {
    const char* commands;
    int32_t process;  // the current process afterwards
    int32_t arg;      // its first argument
    int32_t store;
    bool unhandled;
  };
  constexpr int32_t kScript = ProcScript;
  const Case cases[] = {
      // Module 20: play forms, waits, queries, volumes, loop and stop.
      {"cmd 1 20 0 0 (\"X\")", kScript, 0, -7, false},
      {"cmd 1 20 0 2 (\"X\", 10, 20)", kScript, 0, -7, false},
      {"cmd 1 20 1 1 (\"X\", 10)", ProcBgmWait, 0, -7, false},
      {"cmd 1 20 1 3", kScript, 0, -7, false},  // an unlisted overload does nothing
      {"cmd 1 20 2 0 (\"X\")", kScript, 0, -7, false},
      {"cmd 1 20 3 0", ProcBgmWait, 0, -7, false},
      {"cmd 1 20 4 0", kScript, 0, 0, false},
      {"cmd 1 20 5 0", kScript, 0, -7, false},
      {"cmd 1 20 6 0", kScript, 0, -7, false},
      {"cmd 1 20 7 0", kScript, 0, 0, false},
      {"cmd 1 20 107 0", kScript, 0, 0, false},
      {"cmd 1 20 8 0\ncmd 1 20 9 0\ncmd 1 20 10 0", kScript, 0, -7, false},
      {"cmd 1 20 11 0", kScript, 0, 255, false},
      {"cmd 1 20 12 0 (100)\ncmd 1 20 11 0", kScript, 0, 100, false},
      {"cmd 1 20 12 1 (90, 500)\ncmd 1 20 11 0", kScript, 0, 90, false},
      {"cmd 1 20 14 1\ncmd 1 20 11 0", kScript, 0, 0, false},
      {"cmd 1 20 14 0 (100)\ncmd 1 20 13 0 (100)\ncmd 1 20 11 0", kScript, 0, 255, false},
      {"cmd 1 20 15 0\ncmd 1 20 16 0", kScript, 0, -7, false},
      {"cmd 1 20 105 0 (300)", kScript, 0, -7, false},
      {"cmd 1 20 106 0 (300)", ProcBgmFadeWait, 0, -7, false},
      {"cmd 1 20 106 0 (0)", kScript, 0, -7, false},
      {"cmd 1 20 106 1", kScript, 0, -7, false},
      {"cmd 1 20 200 0", kScript, 0, 0, false},
      {"cmd 1 20 17 0", kScript, 0, -7, true},
      // Module 21: the line must lie in 0 to 15 where it is read.
      {"cmd 1 21 0 0 (\"X\")", kScript, 0, -7, false},
      {"cmd 1 21 0 1 (\"X\", 3)", kScript, 0, -7, false},
      {"cmd 1 21 1 0 (\"X\", 3)", ProcPcmWait, 3, -7, false},
      {"cmd 1 21 1 1 (\"X\", 20, 100)", kScript, 0, -7, false},
      {"cmd 1 21 2 0 (\"X\", 4)", kScript, 0, -7, false},
      {"cmd 1 21 3 0 (20)", ProcPcmWait, 20, -7, false},
      {"cmd 1 21 4 0 (3)", kScript, 0, 0, false},
      {"cmd 1 21 5 0 (3)\ncmd 1 21 5 1\ncmd 1 21 6 0 (3)", kScript, 0, -7, false},
      {"cmd 1 21 7 0 (20)", kScript, 0, 0, false},
      {"cmd 1 21 107 0 (2)", kScript, 0, 0, false},
      {"cmd 1 21 8 0 (1)\ncmd 1 21 9 0 (1)\ncmd 1 21 10 0 (1)", kScript, 0, -7, false},
      {"cmd 1 21 11 0 (20)", kScript, 0, 0, false},
      {"cmd 1 21 12 0 (3, 77)\ncmd 1 21 11 0 (3)", kScript, 0, 77, false},
      {"cmd 1 21 12 1 (3, 66, 100)\ncmd 1 21 11 0 (3)", kScript, 0, 66, false},
      {"cmd 1 21 14 0 (5)\ncmd 1 21 11 0 (5)", kScript, 0, 0, false},
      {"cmd 1 21 14 1 (5, 10)\ncmd 1 21 13 0 (5)\ncmd 1 21 11 0 (5)", kScript, 0, 255, false},
      {"cmd 1 21 15 0 (2)\ncmd 1 21 16 0 (2)", kScript, 0, -7, false},
      {"cmd 1 21 20 0\ncmd 1 21 21 0\ncmd 1 21 22 0", kScript, 0, -7, false},
      {"cmd 1 21 32 0 (44)\ncmd 1 21 11 0 (15)", kScript, 0, 44, false},
      {"cmd 1 21 34 0 (100)\ncmd 1 21 11 0 (0)", kScript, 0, 0, false},
      {"cmd 1 21 34 1\ncmd 1 21 33 1\ncmd 1 21 11 0 (9)", kScript, 0, 255, false},
      {"cmd 1 21 105 0 (3, 500)", kScript, 0, -7, false},
      {"cmd 1 21 106 0 (3)", kScript, 0, -7, false},
      {"cmd 1 21 106 1 (3, 500)", ProcPcmFadeWait, 3, -7, false},
      {"cmd 1 21 106 1 (3, 0)", kScript, 0, -7, false},
      {"cmd 1 21 106 1 (30, 500)", kScript, 0, -7, false},
      {"cmd 1 21 23 0", kScript, 0, -7, true},
      // Module 22.
      {"cmd 1 22 0 0 (5)", kScript, 0, -7, false},
      {"cmd 1 22 12 0 (90)\ncmd 1 22 11 0", kScript, 0, 90, false},
      {"cmd 1 22 14 0 (0)\ncmd 1 22 11 0", kScript, 0, 0, false},
      {"cmd 1 22 14 1\ncmd 1 22 13 1\ncmd 1 22 11 0", kScript, 0, 255, false},
      {"cmd 1 22 1 0", kScript, 0, -7, true},
      // Module 23.
      {"cmd 1 23 0 0 (1)", kScript, 0, -7, false},
      {"cmd 1 23 0 1 (1, 3)", kScript, 0, -7, false},
      {"cmd 1 23 1 0 (1)", ProcKoeWait, 0, -7, false},
      {"cmd 1 23 1 2", ProcKoeWait, 0, -7, false},
      {"cmd 1 23 3 0", ProcKoeWait, 0, -7, false},
      {"cmd 1 23 4 0", kScript, 0, 0, false},
      {"cmd 1 23 5 0", kScript, 0, -7, false},
      {"cmd 1 23 12 1 (80, 100)\ncmd 1 23 11 0", kScript, 0, 80, false},
      {"cmd 1 23 14 1\ncmd 1 23 11 0", kScript, 0, 0, false},
      {"cmd 1 23 2 0", kScript, 0, -7, true},
      // Module 26.
      {"cmd 1 26 0 0 (\"OP\", 1, 2, 3, 4)", ProcMovieStart, 0, -7, false},
      {"cmd 1 26 3 0", ProcMovieWait, 0, -7, false},
      {"cmd 1 26 4 0", kScript, 0, 0, false},
      {"cmd 1 26 5 0", ProcRedraw, 0, -7, false},
      {"cmd 1 26 21 0", ProcMovieWait, 1, -7, false},
      {"cmd 1 26 7 0", kScript, 0, -7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    StartOver();
    RunCommands(c.commands);
    EXPECT_EQ(gProc.code, c.process);
    // Rows that stay in the script carry 0 as a filler argument, so the argument is compared only
    // for the other processes.
    if (c.process != kScript) {
      EXPECT_EQ(gProc.args[0], c.arg);
    }
    EXPECT_EQ(gStore, c.store);
    // Compared in both directions: a known opcode must stay silent just as an unknown one must be
    // reported.
    EXPECT_EQ(Reported(kTxtUnhandled), c.unhandled);
  }
}

// The four opcodes take the same arguments and differ in two fields: 2 sets the loop, 1 and 20 set
// wait modes 1 and 2, and 0 sets neither.
TEST_F(SoundCommandTest, MoviePlayFormsStoreTheRequest) {
  struct Case {
    int32_t op;
    int32_t loop, waitMode;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {20, 0, 2}};
  for (const Case& c : cases) {
    StartOver();
    RunCommands("cmd 1 26 " + std::to_string(c.op) +
                " 0 (\"OPENING_MOVIE_LONG_NAME\", 10, 20, 630, 470)");
    // The 23 characters given are cut to the first 19.
    EXPECT_STREQ(gMovRequest.name, "OPENING_MOVIE_LONG_");
    EXPECT_EQ(gMovRequest.x1, 10);
    EXPECT_EQ(gMovRequest.y2, 470);
    EXPECT_EQ(gMovRequest.loop, c.loop);
    EXPECT_EQ(gMovRequest.waitMode, c.waitMode);
  }
  StartOver();
  // A name that climbs to parent folders must end up empty, not shortened or stored as given.
  RunCommands("cmd 1 26 0 0 (\"..\\\\..\\\\X\", 0, 0, 1, 1)");
  EXPECT_STREQ(gMovRequest.name, "");
}

TEST_F(SoundCommandTest, WaitsForSoundThatIsNotPlayingEndAtOnce) {
  for (const char* wait :
       {"cmd 1 20 3 0", "cmd 1 21 3 0 (20)", "cmd 1 21 3 0 (4)", "cmd 1 23 1 2", "cmd 1 23 3 0"}) {
    SCOPED_TRACE(wait);
    StartOver();
    // The volume query behind the wait is the marker: the store stays at -7 until the script gets
    // past the wait, then becomes 255.
    RunCommands(std::string(wait) + "\ncmd 1 20 11 0");
    EXPECT_NE(gProc.code, ProcScript);
    // The first frame ends the wait and hands the process back to the script; by the end of the
    // second the query has run.
    ProcRunFrame();
    EXPECT_EQ(gProc.code, ProcScript);
    ProcRunFrame();
    EXPECT_EQ(gStore, 255);  // the script went on past the wait
  }
}

}  // namespace
