// Screen-transition, mask, object and shake keys.
#include <string>
#include <vector>

#include "core/window/display.h"
#include "graphics/bank.h"
#include "tests/core/config/ini_fixture.h"

// The tests run the key scan over short texts and then look into the global tables it fills. The
// fixture puts the defaults back before each test, so an entry that still holds its default shows
// that a key wrote nothing there. Most tests call Parse, which takes text as already stripped and
// skips the fix-ups of a whole load. IniSelTest drives one body with a table of lists, while the
// syntax-error cases here only supply data: their test body stands in scan_test.cpp, so both have
// to be linked into one program.
TEST_F(IniTest, GraphicsDefaults) {
  const SelConfig& s = gSelConfigs[255];
  EXPECT_EQ(s.duration, 500);
  EXPECT_EQ(s.form, 1);
  EXPECT_EQ(s.x2, 640);  // the full size, not size - 1
  EXPECT_EQ(s.y2, 480);
  EXPECT_EQ(s.rate, 255);
  EXPECT_EQ(gShakeConfigs[31].count, 0);
  EXPECT_STREQ(gIniCgTableFileName, "");
}

TEST_F(IniTest, SelStoresTheListInRecordOrder) {
  GameexeWriter w;
  // Nearly every value differs from its neighbours, so two fields stored in swapped order would
  // show. The seventh place is the duration, places 10 to 14 are p[0] to p[4], and 128 and 3 lie
  // inside the limits for rate and layer, so they arrive unchanged.
  w.Sel(false, 0, {1, 2, 3, 4, 5, 6, 700, 8, 9, 10, 11, 12, 13, 14, 128, 3});
  EXPECT_EQ(Parse(w.Bytes()), 1);
  const SelConfig& s = gSelConfigs[0];
  EXPECT_EQ(s.x1, 1);
  EXPECT_EQ(s.y2, 4);
  EXPECT_EQ(s.dx, 5);
  EXPECT_EQ(s.dy, 6);
  EXPECT_EQ(s.duration, 700);
  EXPECT_EQ(s.effect, 8);
  EXPECT_EQ(s.subKind, 9);
  EXPECT_EQ(s.p[0], 10);
  EXPECT_EQ(s.p[4], 14);
  EXPECT_EQ(s.rate, 128);
  EXPECT_EQ(s.layerLimit, 3);
  // The default form is 1, so this 0 must come from the key itself.
  EXPECT_EQ(s.form, 0);
}

struct SelCase {
  const char* name;
  bool widthHeight;
  std::vector<int32_t> values;
  // A pointer to member lets each row name the one field it checks, so a single test body serves
  // corners, rate, layer and duration alike.
  int32_t SelConfig::*field;
  int32_t expected;
};

void PrintTo(const SelCase& c, std::ostream* os) { *os << c.name; }

class IniSelTest : public IniTest, public ::testing::WithParamInterface<SelCase> {};

TEST_P(IniSelTest, AppliesTheRules) {
  GameexeWriter w;
  w.Sel(GetParam().widthHeight, 3, GetParam().values);
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(gSelConfigs[3].*GetParam().field, GetParam().expected);
}

// With widthHeight the far corner is start + size - 1: 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69. A
// rate of 0 or 256 becomes 255 while 1 stays, a layer is held to 0 to 5, and a negative duration
// becomes 0. The one-value list shows that places left out read as 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniSelTest,
    ::testing::Values(
        SelCase{"SelRTurnsWidthIntoCorner", true, {10, 20, 100, 50}, &SelConfig::x2, 109},
        SelCase{"SelRTurnsHeightIntoCorner", true, {10, 20, 100, 50}, &SelConfig::y2, 69},
        SelCase{"SelRForm", true, {10, 20, 100, 50}, &SelConfig::form, 1},
        SelCase{"SelKeepsCorners", false, {10, 20, 100, 50}, &SelConfig::x2, 100},
        SelCase{"RateZero",
                false,
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                &SelConfig::rate,
                255},
        SelCase{"RateAbove",
                false,
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 256},
                &SelConfig::rate,
                255},
        SelCase{
            "RateOne", false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, &SelConfig::rate, 1},
        SelCase{"LayerAbove",
                false,
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 9},
                &SelConfig::layerLimit,
                5},
        SelCase{"LayerBelow",
                false,
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -2},
                &SelConfig::layerLimit,
                0},
        SelCase{"DurationBelow", false, {0, 0, 0, 0, 0, 0, -100}, &SelConfig::duration, 0},
        SelCase{"ShortListLeavesZero", false, {7}, &SelConfig::effect, 0}),
    [](const ::testing::TestParamInfo<SelCase>& info) { return std::string(info.param.name); });

TEST_F(IniTest, SelOutsideTheTableChangesNothing) {
  EXPECT_EQ(Parse("#SEL.300=1,2,3,4,5,6,7#SEL.-1=1,2,3"), 1);
  // A stray write would differ from 500 in either case: #SEL.300 has 7 in the duration's place,
  // and #SEL.-1 ends before it, which would store 0.
  for (const SelConfig& s : gSelConfigs) EXPECT_EQ(s.duration, 500);
}

TEST_F(IniTest, MaskAndObjectKeys) {
  // MASK.064 and OBJECT.256 have no check of their own; they must only let the scan go on to the
  // last key and return 1.
  EXPECT_EQ(Parse("#MASK.063=\"" + std::string(30, 'm') +
                  "\"#MASK.064=\"X\"#OBJECT.007=9,1,2#OBJECT.008=-4"
                  "#OBJECT.256=3#CGTABLE_FILENAME=\"CGTABLE.DAT\""),
            1);
  // A mask name keeps 19 characters of the 30 written.
  EXPECT_EQ(std::string(gMaskNames[63]), std::string(19, 'm'));
  // Layers are clamped to 0 to 5, so 9 becomes 5 and -4 becomes 0.
  EXPECT_EQ(gObjectLayers[7], 5);
  EXPECT_EQ(gObjectLayers[8], 0);
  EXPECT_STREQ(gIniCgTableFileName, "CGTABLE.DAT");
}

TEST_F(IniTest, ShakeStoresAtMost32Steps) {
  std::string line = "#SHAKE.001=";
  // Step i is (i, -i, 50), so the last one kept, step 31, must hold 31 and -31. The eight tuples
  // after it are read and dropped without an error.
  for (int32_t i = 0; i < 40; ++i)
    line += "(" + std::to_string(i) + ",-" + std::to_string(i) + ",50)";
  EXPECT_EQ(Parse(line), 1);
  EXPECT_EQ(gShakeConfigs[1].count, 32);
  EXPECT_EQ(gShakeConfigs[1].steps[31].x, 31);
  EXPECT_EQ(gShakeConfigs[1].steps[31].y, -31);
  EXPECT_EQ(gShakeConfigs[1].steps[31].time, 50);
}

TEST_F(IniTest, ShakeZoomStoresAtMost32StepsAndLeavesTheNextTable) {
  std::string line = "#SHAKEZOOM.004=";
  for (int32_t i = 0; i < 40; ++i) line += "(" + std::to_string(i + 1) + ",7,99)";
  EXPECT_EQ(Parse(line), 1);
  EXPECT_EQ(gShakeZoomConfigs[4].count, 32);
  EXPECT_EQ(gShakeZoomConfigs[4].steps[31].zoom, 32);
  EXPECT_EQ(gShakeZoomConfigs[4].steps[31].time, 7);  // the third value belongs to no field
  // A 33rd step written past the end of entry 4 could land in the entry after it, so that one must
  // still be empty.
  EXPECT_EQ(gShakeZoomConfigs[5].count, 0);
  EXPECT_EQ(gShakeZoomConfigs[5].steps[0].zoom, 0);
}

TEST_F(IniTest, ShakeSameTableTwiceReplacesTheSteps) {
  GameexeWriter w;
  // The second line has one tuple without a time. Its time must read 0 and not the 3 that the
  // first line stored in step 0.
  w.Shake(false, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}).Shake(false, 2, {{10, 11}});
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(gShakeConfigs[2].count, 1);
  EXPECT_EQ(gShakeConfigs[2].steps[0].x, 10);
  EXPECT_EQ(gShakeConfigs[2].steps[0].time, 0);
}

TEST_F(IniTest, ShakeTuplesEndAtTheLineEnd) {
  // The third tuple stands on the next line, so it belongs to no key and is passed over until the
  // scan meets #SEEN_MENU.
  EXPECT_EQ(Parse("#SHAKE.003=(1,1,10)(2,2,20)\r\n(3,3,30)#SEEN_MENU=4"), 1);
  EXPECT_EQ(gShakeConfigs[3].count, 2);
  EXPECT_EQ(gSeenMenu, 4);
}

TEST_F(IniTest, ShakeZoomAndTablesOutside) {
  GameexeWriter w;
  // Zoom table 31 is written, while 32 and -1 are out of range and count as no error.
  w.Shake(true, 31, {{100, 40}, {-100, 60}})
      .Shake(true, 32, {{1, 1}})
      .Shake(false, -1, {{1, 1, 1}});
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_EQ(gShakeZoomConfigs[31].count, 2);
  EXPECT_EQ(gShakeZoomConfigs[31].steps[1].zoom, -100);
  EXPECT_EQ(gShakeZoomConfigs[31].steps[1].time, 60);
  EXPECT_EQ(gShakeZoomConfigs[0].count, 0);
}

// The test body appends "#SEEN_MENU=9" to each text, so "nothing is written there" is also the
// wording when the next key's '#' follows at once.
INSTANTIATE_TEST_SUITE_P(
    Graphics, IniSyntaxErrorTest,
    ::testing::Values(
        SyntaxErrorCase{"SelWithoutEquals", "#SEL.001,2,3",
                        "#SEL.001 must go on with \"=\", not ,2,3"},
        SyntaxErrorCase{"SelWithoutList", "#SEL.001=x", "#SEL.001 takes a list of numbers, not x"},
        SyntaxErrorCase{"SelFraction", "#SEL.001=0,0,1.5",
                        "#SEL.001 takes whole numbers, not 0,0,1.5"},
        SyntaxErrorCase{"MaskWithoutQuote", "#MASK.001=M",
                        "#MASK.001 takes a text in quotes, not M"},
        SyntaxErrorCase{"ObjectWithoutEquals", "#OBJECT.001",
                        "#OBJECT.001 must go on with \"=\", and nothing is written there"},
        SyntaxErrorCase{"ShakeWithoutEquals", "#SHAKE.001(1,2,3)",
                        "#SHAKE.001 must go on with \"=\", not (1,2,3)"},
        SyntaxErrorCase{"ShakeOpenTuple", "#SHAKE.002=(1,2,3",
                        "#SHAKE.002=(1,2,3 must go on with \")\", and nothing is written there"},
        SyntaxErrorCase{"ShakeEmptyTuple", "#SHAKE.002=()",
                        "#SHAKE.002=( must go on with a list of numbers, not )"},
        SyntaxErrorCase{
            "ShakeZoomOpenTuple", "#SHAKEZOOM.002=(1,2)(3",
            "#SHAKEZOOM.002=(1,2)(3 must go on with \")\", and nothing is written there"}),
    SyntaxCaseName);

TEST_F(IniTest, DefaultRectanglesFollowTheScreenSizeAtTheDefaults) {
  // The screen size is shared by the whole test program, so it is put back once the defaults have
  // been computed from the smaller one.
  const int32_t width = gScreenWidth, height = gScreenHeight;
  gScreenWidth = 320;
  gScreenHeight = 240;
  IniSetDefaults(nullptr);
  gScreenWidth = width;
  gScreenHeight = height;
  EXPECT_EQ(gSelConfigs[0].x2, 320);
  EXPECT_EQ(gSelConfigs[0].y2, 240);
  // The message window's rectangle ends on the last pixel, 320 - 1 = 319, where a transition's x2
  // holds the full 320.
  EXPECT_EQ(gMwConfig[0].novelBackRight, 319);
  EXPECT_EQ(gMwConfig[0].novelBackBottom, 239);
}
