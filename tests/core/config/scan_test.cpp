// The scan: keys at every byte position, the fixed order, prefixes, errors and their line
// numbers, the value readers and the "/SEEN" option.
#include <string>

#include "tests/core/config/ini_fixture.h"

namespace {

// "Gameexe.ini Err ( n )"
std::string ErrBox(int32_t line) { return "Gameexe.ini Err ( " + std::to_string(line) + " )"; }

}  // namespace

TEST_F(IniTest, KeysAreFoundAnywhereInTheText) {
  // No line break is needed between keys, and an unlisted one such as #MADEUP is passed over
  // without an error.
  EXPECT_EQ(Parse("noise#SEEN_MENU=5#MADEUP=3#SAVE_CNT=4\r\nx#SUBTITLE=0"), 1);
  EXPECT_EQ(gSeenMenu, 5);
  EXPECT_EQ(gSaveCount, 4);
  EXPECT_EQ(gSubtitleOn, 0);
}

TEST_F(IniTest, KeysInsideAnotherKeysQuotedValueAreStillKeys) {
  // #MYKEY is unknown, so nothing takes the quoted text as its value and the search goes on inside
  // the quotes.
  EXPECT_EQ(Parse("#MYKEY=\"#SAVE_USE=0\""), 1);
  EXPECT_EQ(gIniSaveUse, 0);
}

TEST_F(IniTest, StringKeyWithoutItsQuoteIsPassedOver) {
  // A missing quote is no error for this key, unlike #MASK, where it stops the scan. The caption
  // keeps its default and the next key is still read.
  EXPECT_EQ(Parse("#CAPTION=Plain\r\n#SEEN_MENU=3"), 1);
  EXPECT_STREQ(gCaption, "Marrowline");
  EXPECT_EQ(gSeenMenu, 3);
}

TEST_F(IniTest, QuotedCommentCharactersStayInTheCaption) {
  GameexeWriter w;
  w.Text("#CAPTION", "a;b//c");
  // Load is needed here because stripping comments comes before the scan; Parse alone would never
  // meet that step.
  EXPECT_EQ(Load(w), 1);
  EXPECT_STREQ(gCaption, "a;b//c");
}

TEST_F(IniTest, BlanksAroundHashAndEqualsChangeNothing) {
  GameexeWriter w;
  w.Line("#  SAVE_CNT  =  9").Line("\t# SEEN_MENU\t= 4 ; note");
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(gSaveCount, 9);
  EXPECT_EQ(gSeenMenu, 4);
}

TEST_F(IniTest, PrefixWithAnUnlistedSubKeyEndsQuietly) {
  // Neither unlisted name stops the scan, although each begins like a listed key.
  EXPECT_EQ(Parse("#SEEN_OTHER=5#SEEN_MENU=7#SAVE_XYZ=1#SAVE_CNT=3"), 1);
  EXPECT_EQ(gSeenMenu, 7);
  EXPECT_EQ(gSaveCount, 3);
}

TEST_F(IniTest, ValueMayStandOnTheNextLine) {
  // The number reader skips line ends and blanks before the first digit.
  EXPECT_EQ(Parse("#SEEN_MENU=\r\n\r\n  8"), 1);
  EXPECT_EQ(gSeenMenu, 8);
}

TEST_F(IniTest, NoKeyIsTriedInsideATwoByteCharacter) {
  EXPECT_EQ(Parse("\x83#SAVE_CNT=5"), 1);  // '#' is the trail byte
  // Without its '#' the rest is plain text, so the save count stays at the default 16.
  EXPECT_EQ(gSaveCount, 16);
  EXPECT_EQ(Parse("x\x83"), 1);  // a lead byte right before the end reads nothing past it
}

TEST_F(IniTest, ErrorStopsTheScanSilentlyOutsideDebugMode) {
  // #MEMORY stands after the faulty line, so debug mode is never turned on and the error shows
  // only as the 0 returned.
  EXPECT_EQ(Parse("#SEEN_MENU=4\r\n#SAVE_CNT=x\r\n#SUBTITLE=0#MEMORY=1"), 0);
  EXPECT_EQ(gSeenMenu, 4);
  EXPECT_EQ(gSubtitleOn, 1);  // nothing after the error is read
  EXPECT_EQ(gDebugMode, 0);
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(IniTest, ErrorInDebugModeShowsTheLine) {
  EXPECT_EQ(Parse("#MEMORY=1\r\n\n#SAVE_CNT=\"5\""), 0);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(BoxText(0), ErrBox(3));
  EXPECT_EQ(BoxCaption(0), "Gameexe.ini Err");
}

TEST_F(IniTest, ErrorLineCountsLinesOfBlockComments) {
  GameexeWriter w;
  w.Line("/* one").Line("two").Line("three */").Int("#MEMORY", 1).Line("#SAVE_CNT=z");
  EXPECT_EQ(Load(w), 0);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(BoxText(0), ErrBox(5));
}

TEST_F(IniTest, LineEndsSkippedInsideAValueAreNotCounted) {
  EXPECT_EQ(Parse("#MEMORY=1#SEEN_MENU=\r\n\r\n5#SAVE_FORMAT=x"), 0);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(BoxText(0), ErrBox(1));
}

struct NumberCase {
  const char* text;
  int32_t value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.text; }

class IniNumberTest : public IniTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IniNumberTest, ReadsIntegersInWrappingArithmetic) {
  EXPECT_EQ(Parse(std::string("#SEEN_MENU=") + GetParam().text), 1);
  EXPECT_EQ(gSeenMenu, GetParam().value);
}

// Each minus flips the sign, so "--5" is 5 and "+-+7" is -7, and leading commas are skipped. Large
// values keep their low 32 bits: 4294967301 is 2^32 + 5 and gives 5, and 2147483648 wraps to
// INT32_MIN.
INSTANTIATE_TEST_SUITE_P(Numbers, IniNumberTest,
                         ::testing::Values(NumberCase{"42", 42}, NumberCase{"-42", -42},
                                           NumberCase{"--5", 5}, NumberCase{"+-+7", -7},
                                           NumberCase{",,12", 12}, NumberCase{"4294967301", 5},
                                           NumberCase{"-2147483648", INT32_MIN},
                                           NumberCase{"2147483648", INT32_MIN},
                                           NumberCase{"99999999999999999999", 1661992959}));

TEST_F(IniTest, SignSeparatedFromItsDigitsIsAnError) {
  // Line ends may stand before a number but not between its sign and its digits. The setting keeps
  // its default of 1.
  EXPECT_EQ(Parse("#SEEN_MENU=-\r\n5"), 0);
  EXPECT_EQ(gSeenMenu, 1);
}

TEST_F(IniTest, ShortListLeavesTheMissingValuesZero) {
  EXPECT_EQ(Parse("#BGM_KOEFADE_TIME=1,2"), 1);
  EXPECT_EQ(gIniBgmKoeFadeTime[0], 1);
  EXPECT_EQ(gIniBgmKoeFadeTime[1], 2);
  EXPECT_EQ(gIniBgmKoeFadeTime[2], 0);
  // An earlier, longer list leaves nothing behind for a later short one.
  EXPECT_EQ(Parse("#WINDOW_ATTR=9,9,9,9,9#BGM_KOEFADE_TIME=4"), 1);
  EXPECT_EQ(gIniBgmKoeFadeTime[0], 4);
  // A leftover would show here as 9 from the longer list before it, or as 2 from the first Parse.
  EXPECT_EQ(gIniBgmKoeFadeTime[1], 0);
  EXPECT_EQ(gIniBgmKoeFadeTime[2], 0);
}

TEST_F(IniTest, ListWithNoIntegerIsAnError) {
  EXPECT_EQ(Parse("#BGM_KOEFADE_TIME=x"), 0);
  // One number is enough for a list, but with none the scan stops and the default 1000 stays.
  EXPECT_EQ(gIniBgmKoeFadeTime[0], 1000);
}

TEST_F(IniTest, StringOf4096BytesIsAnError) {
  // 4095 bytes is the longest text accepted; it is cut to fit the caption, and the scan goes on to
  // the next key.
  EXPECT_EQ(Parse("#CAPTION=\"" + std::string(4095, 'a') + "\"#SEEN_MENU=2"), 1);
  EXPECT_EQ(std::string(gCaption), std::string(kIniCaptionSize - 1, 'a'));  // cut to the field
  EXPECT_EQ(Parse("#CAPTION=\"" + std::string(4096, 'b') + "\"#SEEN_MENU=3"), 0);
  // Still the 2 from the first Parse, as the second stopped at the caption.
  EXPECT_EQ(gSeenMenu, 2);
}

TEST_F(IniTest, StringIsCutWithoutSplittingATwoByteCharacter) {
  // 127 bytes fit: 126 'a' then a two-byte character that would need bytes 126 and 127.
  EXPECT_EQ(Parse("#CAPTION=\"" + std::string(126, 'a') + "\x82\xA0\""), 1);
  // The whole character is dropped, since keeping 127 bytes would leave a lone lead byte at the
  // end.
  EXPECT_EQ(std::string(gCaption), std::string(126, 'a'));
}

// start is the scene expected once the file has asked for 5, so rows without a usable option carry
// 5.
struct SeenOptionCase {
  const char* commandLine;
  int32_t start;
  int32_t fromCommandLine;
};

void PrintTo(const SeenOptionCase& c, std::ostream* os) {
  if (c.commandLine)
    *os << "\"" << c.commandLine << "\"";
  else
    *os << "no command line";
}

class IniSeenOptionTest : public IniTest, public ::testing::WithParamInterface<SeenOptionCase> {};

TEST_P(IniSeenOptionTest, CommandLineStartSceneWinsOverTheFile) {
  // The fixture has already set the defaults without a command line; this second call applies the
  // one under test.
  IniSetDefaults(GetParam().commandLine);
  // Before the file is read, the start scene is the option's number or the default 1.
  EXPECT_EQ(gSeenStart, GetParam().fromCommandLine ? GetParam().start : 1);
  EXPECT_EQ(gSeenStartFromCommandLine, GetParam().fromCommandLine);
  EXPECT_EQ(Parse("#SEEN_START=5"), 1);
  EXPECT_EQ(gSeenStart, GetParam().start);
}

// A blank before the number is accepted. Lower case, a missing number and a shortened option all
// count as no option, which leaves the choice to the file.
INSTANTIATE_TEST_SUITE_P(Options, IniSeenOptionTest,
                         ::testing::Values(SeenOptionCase{"/SEEN12", 12, 1},
                                           SeenOptionCase{"/SEEN 12", 12, 1},
                                           SeenOptionCase{"/seen12", 5, 0},
                                           SeenOptionCase{"/SEENx", 5, 0},
                                           SeenOptionCase{"/SEE", 5, 0}, SeenOptionCase{"", 5, 0},
                                           SeenOptionCase{nullptr, 5, 0}));

TEST(IniMatchKeyTest, MatchesTheKeysBytesOnly) {
  const char* next = nullptr;
  const char* text = "#A=1";
  // As with strcmp, 0 means a match. next is then set just behind the key, at the value.
  EXPECT_EQ(IniMatchKey(text, &next, "#A="), 0);
  EXPECT_EQ(next, text + 3);
  next = nullptr;
  EXPECT_NE(IniMatchKey("#A", &next, "#A="), 0);
  EXPECT_NE(IniMatchKey("#a=1", &next, "#A="), 0);
  // Both failed matches above left next as it was, so a caller may try one key after another from
  // the same place.
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(IniMatchKey("#A=1", nullptr, "#A"), 0);
}

TEST_F(IniTest, ParseVarInitReportsWhatItConsumed) {
  const char* next = nullptr;
  int32_t error = -1;
  const char* text = "#A[5]=7rest";
  EXPECT_EQ(IniParseVarInit(text, &next, &error), 0);
  EXPECT_EQ(error, 0);
  EXPECT_STREQ(next, "rest");
  EXPECT_EQ(gIniVarInit[0][5], 7);
  // The return value and error answer different questions: 0 says that the text is a variable key,
  // even a faulty one such as this without "=", and 1 below says that it is none.
  EXPECT_EQ(IniParseVarInit("#B[1]7", &next, &error), 0);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(IniParseVarInit("#Q[1]=2", &next, &error), 1);
}

// Every case is a syntax error: the scan stops there and the key after it is not read, and its
// line names the key, what it takes and what is written instead.
TEST_P(IniSyntaxErrorTest, StopsTheScanAndSaysWhy) {
  ::testing::internal::CaptureStderr();
  // #SEEN_MENU is appended to every case as a probe: it would become 9 if the scan went on, and
  // the check below wants the default 1.
  EXPECT_EQ(Parse(GetParam().text + "#SEEN_MENU=9"), 0) << GetParam().text;
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(gSeenMenu, 1);
  // The reason goes to the error stream even though debug mode is off. Each text is a single line,
  // so the number is 1 throughout.
  const std::string line = std::string("gameexe.ini:1: ") + GetParam().said +
                           ", and the settings after this line are not read\n";
  EXPECT_NE(said.find(line), std::string::npos) << GetParam().text << "\n" << said;
}

TEST_F(IniTest, LoneCarriageReturnsAreNoLineEnds) {
  GameexeWriter w(IniLineEnd::kCr);
  w.Int("#MEMORY", 1).Int("#SEEN_MENU", 6).Line("#SAVE_CNT=x");
  EXPECT_EQ(Load(w), 0);
  EXPECT_EQ(gSeenMenu, 6);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(BoxText(0), ErrBox(1));
}
