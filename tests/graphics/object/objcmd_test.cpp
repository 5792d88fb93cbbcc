// The object, animation, serial-PDT and particle command modules run from assembled script
// lines: loading and starting, the waits, the attribute getters and setters, the particle
// groups, and the forms that take no arguments halting when a list follows them.
#include "graphics/bank.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "state/proc.h"
#include "state/saveblock.h"
#include "tests/graphics/object/obj_fixture.h"

namespace {

// Runs short assembled scripts through the command interpreter and then checks the object table,
// the particle groups and the script variables they leave. A script reads a result back through
// store or through variables in its argument list, and the checks see those in gSaveBlock.vars.
// Cases within a test share state, so a later script works on the objects that an earlier one
// loaded.
class ObjCmdTest : public ObjTest {
 protected:
  static GrpObjInstance& In(int32_t object, int32_t instance = 0) {
    return gGrpObjects[object].instances[instance];
  }
};

TEST_F(ObjCmdTest, LoadingStartsTheAnimationAtThePlace) {
  // Each query's result is copied out of store at once, because the next query overwrites it.
  ASSERT_TRUE(Run(Cmd(71, 1003, 1, "(0, \"A3\", 0, 30, 40)") + "\n" + Cmd(74, 3, 0, "(0)") +
                  "\nset A[0] = store\n" + Cmd(71, 3, 0, "(0)") + "\nset A[1] = store"));
  EXPECT_EQ(In(0).kind, kObjKindAnm);
  EXPECT_EQ(In(0).display.x, 30);
  EXPECT_EQ(In(0).display.y, 40);
  EXPECT_EQ(gSaveBlock.vars[0][0], 0);  // instance 1 plays nothing
  EXPECT_EQ(gSaveBlock.vars[0][1], 1);
  // Module 73 starts on the loaded object; a still frame of a picture object does nothing.
  ASSERT_TRUE(Run(Cmd(73, 1000, 0, "(0, 3)")));
  // Showing a still frame ends the playing that the load had started, which the second query had
  // just reported as 1.
  EXPECT_EQ(In(0).player.mode, kAnmStill);
  EXPECT_EQ(In(0).player.stillFrame, 3);
}

TEST_F(ObjCmdTest, TheOnceAndWaitFormWaitsForTheEnd) {
  ASSERT_TRUE(Run(Cmd(72, 1006, 0, "(7, \"A3\", 0)") + "\nset A[2] = 1", 400));
  // Module 72 loads into instance 1, where module 71 uses instance 0. The finished animation stays
  // loaded and is only stopped.
  EXPECT_EQ(In(7, 1).player.mode, kAnmStopped);
  // The waits of ops 4 and 104 end at once when nothing plays.
  ASSERT_TRUE(Run(Cmd(70, 4, 0, "(7)") + "\n" + Cmd(72, 104, 0), 8));
}

TEST_F(ObjCmdTest, AttributesAreSetAndReadBack) {
  ASSERT_TRUE(Run(Cmd(71, 1000, 0, "(2, \"A3\", 1)") + "\n" + Cmd(81, 1000, 0, "(2, 12, 34)") +
                  "\n" + Cmd(81, 1003, 0, "(2, 300)") + "\n" + Cmd(84, 1000, 0, "(2, A[1], A[2])") +
                  "\n" + Cmd(84, 1003, 0, "(2)") + "\nset A[3] = store\n" +
                  Cmd(80, 1010, 0, "(2, 9)") + "\n" + Cmd(80, 1011, 0, "(2)") + "\n" +
                  Cmd(82, 1001, 0, "(2, 77)") + "\n" + Cmd(85, 1001, 0, "(2)") +
                  "\nset A[4] = store"));
  EXPECT_EQ(gSaveBlock.vars[0][1], 12);
  EXPECT_EQ(gSaveBlock.vars[0][2], 34);
  // Opacity keeps the low byte and is not clamped: 300 - 256 = 44.
  EXPECT_EQ(gSaveBlock.vars[0][3], 300 & 0xFF);
  EXPECT_EQ(gSaveBlock.vars[0][4], 77);
  // Unlike the opacity, the layer is clamped: 9 becomes 5, the highest layer.
  EXPECT_EQ(gGrpObjects[2].layer, 5);
  EXPECT_EQ(gGrpObjects[2].handOver, 1);
}

TEST_F(ObjCmdTest, DeletionTakesOneInstanceBothOrAll) {
  ASSERT_TRUE(Run(Cmd(71, 1000, 0, "(1, \"A3\", 0)") + "\n" + Cmd(72, 1000, 0, "(1, \"A3\", 0)") +
                  "\n" + Cmd(71, 1000, 0, "(2, \"A3\", 0)") + "\n" + Cmd(62, 0, 0, "(1)")));
  EXPECT_EQ(In(1).kind, kObjKindAnm);
  EXPECT_EQ(In(1, 1).kind, kObjKindNone);
  ASSERT_TRUE(Run(Cmd(60, 0, 0, "(1)")));
  EXPECT_EQ(In(1).kind, kObjKindNone);
  EXPECT_EQ(In(2).kind, kObjKindAnm);
  ASSERT_TRUE(Run(Cmd(60, 100, 0)));
  EXPECT_EQ(In(2).kind, kObjKindNone);
  // All three loads shared name slot 0, so its count is back at 0 only if every instance gave up
  // its reference.
  EXPECT_EQ(gAnmNames[0].count, 0);
}

TEST_F(ObjCmdTest, ParticleGroupsOutsideTheEightAreIgnored) {
  PutOpaque("SNOW", SupportPicture(4, 4, 9));
  // Valid groups are 0 to 7. The bad numbers come first, so group 2 starts only if the script ran
  // on past them.
  ASSERT_TRUE(Run(Cmd(120, 0, 0, "(\"SNOW\", 8, 5)") + "\n" + Cmd(120, 0, 0, "(\"SNOW\", -1, 5)") +
                  "\n" + Cmd(120, 1, 0, "(-2)") + "\n" + Cmd(120, 0, 0, "(\"SNOW\", 2, 5)")));
  EXPECT_NE(gPartGroups[2].sprite.data.handle, nullptr);
  EXPECT_EQ(gPartGroups[2].count, 5);
  gFullRedraw = 0;
  ASSERT_TRUE(Run(Cmd(120, 1, 0, "(2)")));
  EXPECT_EQ(gPartGroups[2].sprite.data.handle, nullptr);
}

TEST_F(ObjCmdTest, FormsWithoutArgumentsHaltWhenAListFollows) {
  struct Case {
    std::string line;
    bool halts;
  };
  // Most forms appear twice, with and without a list, so that a halt is tied to the list and not
  // to the op. The rows of 80/1004, 61/5 and 120/2 halt even without one.
  const Case cases[] = {
      {Cmd(83, 1000, 0, "(0, 1, 2)"), true},
      {Cmd(83, 1000, 0), false},
      {Cmd(80, 1001, 0, "(0, 5)"), true},
      {Cmd(81, 1010, 0), false},
      {Cmd(70, 1006, 0, "(0, 1)"), true},
      {Cmd(70, 1006, 0), false},
      {Cmd(63, 0, 0, "(0)"), true},
      {Cmd(64, 100, 0), false},
      {Cmd(71, 1001, 2, "(0, \"A3\", 0)"), true},
      {Cmd(34, 2000, 5, "(0)"), true},
      {Cmd(34, 2000, 5), false},
      {Cmd(80, 1004, 0), true},
      {Cmd(61, 5, 0), true},
      {Cmd(34, 2009, 0, "(0, 1, 2)"), true},
      {Cmd(34, 4100, 0, "(0, 1, 2)"), true},
      {Cmd(120, 2, 0), true},
  };
  for (const Case& c : cases) {
    ClearLog();
    // The added assignment gives the script a line to reach after the command, so a run that ends
    // has gone past it.
    const bool ended = Run(c.line + "\nset A[9] = 1");
    EXPECT_EQ(StoppedUnhandled(), c.halts) << c.line;
    EXPECT_EQ(ended, !c.halts) << c.line;
    // Whether it halts or ends, no row may leave the animation wait as the current process.
    EXPECT_EQ(gProc.code == ProcObjAnmWait, false) << c.line;
  }
}

}  // namespace
