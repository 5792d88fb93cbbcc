// Reading and stripping: comments and blanks outside quotes go, line ends stay, and the errors
// name the right line.
#include <sstream>
#include <string>

#include "tests/core/config/ini_fixture.h"

namespace {

// Runs the reader's first stage on the file bytes; the stripped text without its NUL, or
// "<refused>" when the reader refused the file.
std::string Strip(const std::string& bytes) {
  IniGameFolder folder;
  folder.Write("GAMEEXE.INI", bytes);  // any letter case of the name is found
  MemHandle handle = nullptr;
  char* data = nullptr;
  int32_t size = 0;
  if (!IniLoadText(&handle, &data, &size, 0, "gameexe.ini")) {
    EXPECT_EQ(handle, nullptr);
    return "<refused>";
  }
  EXPECT_GT(size, 0);
  EXPECT_EQ(data[size - 1], 0);  // the size counts the NUL
  std::string out(data, static_cast<size_t>(size - 1));
  MemFree(&handle, &data);
  return out;
}

struct StripCase {
  const char* name;
  std::string in;
  std::string out;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

// 行目： and the rest of each error text, after the full-width line number.
const std::string kLineWord =
    "\x8Ds\x96\xDA\x81"
    "F ";
const std::string kReturnInQuote =
    kLineWord +
    "\" \x81` \" "
    "\x82\xCC\x94\xBC\x8Ap\x83R\x81[\x83h\x82\xCC\x93r\x92\x86\x82\xC5\x83\x8A\x83^\x81["
    "\x83\x93\x82\xF0"
    "\x8C\xA9\x82\xC2\x82\xAF\x82\xDC\x82\xB5\x82\xBD\x81"
    "B";
const std::string kOpenQuote =
    kLineWord +
    "\" \x81` \" "
    "\x82\xCC\x94\xBC\x8Ap\x83R\x81["
    "\x83h\x82\xAA\x95\xC2\x82\xB6\x82\xE7\x82\xEA\x82\xC4\x82\xA2\x82\xDC"
    "\x82\xB9\x82\xF1\x81"
    "B";
const std::string kOpenComment = kLineWord +
                                 "/* \x81` */ "
                                 "\x82\xCC\x83R\x83\x81\x83\x93\x83g\x82\xAA\x95\xC2\x82\xB6\x82"
                                 "\xE7\x82\xEA\x82\xC4\x82\xA2\x82\xDC"
                                 "\x82\xB9\x82\xF1\x81"
                                 "B";

}  // namespace

class IniStripTest : public IniTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(IniStripTest, StripsAsTheRulesSay) {
  EXPECT_EQ(Strip(GetParam().in), GetParam().out);
  EXPECT_EQ(BoxCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniStripTest,
    ::testing::Values(StripCase{"BlanksAndTabsGo", "# SAVE_CNT =\t5\r\n", "#SAVE_CNT=5\r\n"},
                      StripCase{"QuotedTextStaysWhole", "#CAPTION = \"a ;b // c\t/*\"\r\n",
                                "#CAPTION=\"a ;b // c\t/*\"\r\n"},
                      StripCase{"SemicolonCommentKeepsLineEnd", "A ; note\r\nB", "A\r\nB"},
                      StripCase{"SlashSlashComment", "A// note \"x\nB", "A\nB"},
                      StripCase{"LoneSlashIsText", "A/B", "A/B"},
                      StripCase{"BlockCommentKeepsLineEnds", "A/* x\r\ny\nz */B", "A\r\n\nB"},
                      StripCase{"LoneCarriageReturnIsText", "A\rB C", "A\rBC"},
                      StripCase{"TwoByteCharacterIsCopiedAsPair", "\x83;x \x83\\", "\x83;x\x83\\"},
                      StripCase{"TwoByteCharacterInQuotes", "\"\x83\"\" x", "\"\x83\"\"x"},
                      StripCase{"LeadByteAtTheEndEndsTheText", std::string("AB\x83", 3), "AB"},
                      StripCase{"NulEndsTheText", std::string("A\0B", 3), "A"},
                      StripCase{"CommentAtTheEndOfTheText", "A;x", "A"},
                      StripCase{"OnlyCommentsKeepTheirLineEnds", "; a\r\n// b\r\n/* c */",
                                "\r\n\r\n"}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

struct StripErrorCase {
  const char* name;
  std::string in;
  std::string box;   // the system's own text of the box; its caption is the file name
  const char* said;  // the line on the error stream after the file's place, also in the box
};

void PrintTo(const StripErrorCase& c, std::ostream* os) { *os << c.name; }

class IniStripErrorTest : public IniTest, public ::testing::WithParamInterface<StripErrorCase> {};

TEST_P(IniStripErrorTest, RefusesWithTheLineInTheBox) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Strip(GetParam().in), "<refused>");
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(BoxCount(), 1);
  ExpectBoxCarries(0, GetParam().box, LineSaying(said, GetParam().said));
  EXPECT_EQ(BoxCaption(0), "gameexe.ini");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, IniStripErrorTest,
    ::testing::Values(
        // Full-width digits: "３" is 82 52, "１２" is 82 50 82 51.
        StripErrorCase{"ReturnInsideQuotes", "A\r\n\r\n#CAPTION=\"abc\r\n\"",
                       "\x82\x52" + kReturnInQuote,
                       "/GAMEEXE.INI:3: a quoted text here is not closed"},
        StripErrorCase{"LineFeedInsideQuotes", "#CAPTION=\"abc\n\"", "\x82\x50" + kReturnInQuote,
                       "/GAMEEXE.INI:1: a quoted text here is not closed"},
        StripErrorCase{"QuoteNeverClosed", "x\n\"abc", "\x82\x51" + kOpenQuote,
                       "/GAMEEXE.INI:2: a quoted text here is not closed"},
        StripErrorCase{"QuoteClosedByNothingButALeadByte", std::string("\"ab\x83", 4),
                       "\x82\x50" + kOpenQuote, "/GAMEEXE.INI:1: a quoted text here"},
        StripErrorCase{"BlockCommentNeverClosedNamesItsFirstLine", "\n/* a\n\n",
                       "\x82\x51" + kOpenComment,
                       "/GAMEEXE.INI:2: a comment opened here (/*) is never closed: the file is "
                       "damaged, and none of its settings are read"},
        StripErrorCase{"LineTwelve", std::string(11, '\n') + "\"", "\x82\x50\x82\x51" + kOpenQuote,
                       "/GAMEEXE.INI:12: a quoted text here is not closed"},
        // 設定が何もありません。
        StripErrorCase{
            "OnlyBlanks", " \t  ",
            "\x90\xDD\x92\xE8\x82\xAA\x89\xBD\x82\xE0\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
            "B",
            "/GAMEEXE.INI holds no settings: the built-in settings are used"}),
    [](const ::testing::TestParamInfo<StripErrorCase>& info) {
      return std::string(info.param.name);
    });

// A file that gives no text shows the box of the missing file, which carries the line that says
// what the folder holds instead.
TEST_F(IniTest, MissingOrEmptyFileShowsTheNotFoundBox) {
  // [ gameexe.ini ] ファイルが見つかりません。 captioned INIﾌｧｲﾙｴﾗｰ
  const std::string text =
      "[ gameexe.ini ] \x83t\x83@\x83"
      "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
      "B";
  struct Case {
    const char* what;
    void (*arrange)(const IniGameFolder&);
    const char* said;
  };
  const Case cases[] = {
      {"missing", [](const IniGameFolder&) {},
       ": the built-in settings are used"},  // "no Gameexe.ini in the game folder DIR"
      {"empty", [](const IniGameFolder& f) { f.Write("GAMEEXE.INI", ""); },
       "/GAMEEXE.INI is empty: the built-in settings are used"},
      {"a folder", [](const IniGameFolder& f) { f.Write("Gameexe.ini/x", "x"); },
       "/Gameexe.ini is a folder, not a file: the built-in settings are used"},
  };
  for (const Case& c : cases) {
    StartOver();
    std::string said;
    {
      IniGameFolder folder;
      c.arrange(folder);
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(IniLoad(0, "gameexe.ini"), 0) << c.what;
      said = ::testing::internal::GetCapturedStderr();
      if (std::string(c.what) == "missing") {
        EXPECT_NE(said.find("no Gameexe.ini in the game folder " + folder.HostPath() + c.said),
                  std::string::npos)
            << said;
      }
    }
    ASSERT_EQ(BoxCount(), 1) << c.what;
    ExpectBoxCarries(0, text, LineSaying(said, std::string(c.said) + "\n"));
    EXPECT_EQ(BoxCaption(0), "INI\xCC\xA7\xB2\xD9\xB4\xD7\xB0");
    EXPECT_EQ(gSaveCount, 16);  // defaults stay
  }
}

TEST_F(IniTest, LongFileGrowsTheStrippedText) {
  std::string bytes;
  for (int32_t i = 0; i < 2000; ++i)
    bytes += "#SE." + std::to_string(i % 32) + "=\"se" + std::to_string(i) + "\"\r\n";
  bytes += "#SAVE_CNT=7\r\n";
  const std::string stripped = Strip(bytes);
  EXPECT_EQ(stripped, bytes);
  EXPECT_EQ(Parse(stripped), 1);
  EXPECT_EQ(gSaveCount, 7);
  EXPECT_STREQ(gSeNames[1999 % 32], "se1999");
}

TEST_F(IniTest, FileOfCommentsOnlyScansToTheEndWithDefaults) {
  GameexeWriter w;
  w.Line("; nothing set").Line("   // here either");
  EXPECT_EQ(Load(w), 1);
  EXPECT_EQ(BoxCount(), 0);
  EXPECT_EQ(gSaveCount, 16);
}

// A file refused or cut short says why in its line on the error stream: text of another encoding
// whose bytes swallow a closing quote (but not a Shift-JIS line longer than the test reads), a
// number of a key outside its table, a line the reader cannot make out. A file in UTF-8 is said to
// be so once, where it is refused or where its quotes close and its texts come out garbled; one
// in Shift-JIS with Japanese text is not.
TEST_F(IniTest, TheLineOfARefusedFileSaysWhy) {
  struct Case {
    std::string line;
    const char* said;
  };
  std::string longSjis = "#CAPTION=\"";  // a two-byte character across the 512th byte
  for (int i = 0; i < 300; ++i) longSjis += "\x82\xa0";
  constexpr char kUtf8[] =
      "the file is UTF-8 text (its first character beyond ASCII is on this line), not Shift-JIS: "
      "save it as Shift-JIS, or its Japanese texts come out garbled";
  const Case cases[] = {
      {"#CAPTION=\"\u30c6\u30b9\u30c8\"",
       "ini:1: a quoted text here is not closed on its line: the file is UTF-8 text where it must "
       "be "
       "Shift-JIS (a character took the closing quote), and none of its settings are read"},
      {"#CAPTION=\"\u6e56\u306e\u30c7\u30e2\"", kUtf8},
      {"#SEEN_MENU=2\r\n#CAPTION=\"\u6e56\u306e\u30c7\u30e2\"\r\n#NAME.A=\"\u30df\u30ca\"",
       "ini:2: the file is UTF-8"},
      {"#CAPTION=\"caf\xe9\"",
       "ini:1: a quoted text here is not closed on its line: the file is not Shift-JIS text, and "
       "none of its settings are read"},
      {"#CAPTION=\"abc",
       "ini:1: a quoted text here is not closed on its line: the file is damaged, and none of its "
       "settings are read"},
      {longSjis,
       "ini:1: a quoted text here is not closed on its line: the file is damaged, and none of its "
       "settings are read"},
      {"#WINDOW.100.POS=0:1,2",
       "ini:1: #WINDOW.100: the number 100 is out of range (0 to 63), and the settings after this "
       "line are not read"},
      {"#WINDOW.000.FACE.9=0,0,0,0,0",
       "ini:1: #WINDOW.000.FACE.9: the number 9 is out of range (0 to 7), and the settings after"},
      {"#WINDOW.000.BOGUS=1",
       "ini:1: #WINDOW.000.BOGUS is not a setting, and the settings after this line are not read"},
      {"#WINDOW.000.MOJI_CNT=24.3", "ini:1: #WINDOW.000.MOJI_CNT takes whole numbers, not 24.3"},
      {"#CAPTION=\"\x8C\xCE\x82\xCC\x83\x66\x83\x82\"", ""},  // 湖のデモ in Shift-JIS
  };
  for (const Case& c : cases) {
    StartOver();
    GameexeWriter w;
    w.Line(c.line);
    ::testing::internal::CaptureStderr();
    Load(w);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.line.substr(0, 40) << "\n" << said;
    // The lines that say so, apart from the headless echo of a box that carries one.
    int32_t utf8Lines = 0;
    std::istringstream lines(said);
    for (std::string l; std::getline(lines, l);)
      utf8Lines += l.rfind("marrowline: /", 0) == 0 && l.find("UTF-8") != std::string::npos;
    EXPECT_LE(utf8Lines, *c.said ? 1 : 0) << said;
  }
}
