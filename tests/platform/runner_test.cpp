// The headless runner: the input script, delivery frame by frame, the clock step, the frame
// limit and screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/png.h"
#include "platform/headless/box_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"
#include "tests/platform/window/drain.h"
#include "tests/support/game_folder.h"

namespace {

// Paints a picture whose every pixel is (x, y, 7) from the picture itself on each Paint.
std::vector<uint8_t> gPicture;

// Reads gPicture at the time of the paint: a test that changes a pixel sees it on the window only
// after an invalidation and another Paint. Rows are 640 * 4 bytes apart, and messages other than
// Paint are answered with 0.
int32_t PaintingProc(const PlatMsg& m) {
  if (m.kind == PlatMsgKind::Paint) {
    PlatPaintBegin(m.window, nullptr);
    PlatImage img = {gPicture.data(), 640, 480, 640 * 4};
    PlatPaintCopy(m.window, img, 0, 0, 640, 480, 0, 0);
    PlatPaintEnd(m.window);
  }
  return 0;
}

// Runs each test on a fresh headless backend. The runner and the box log are reset on both sides
// because their calls take no handle: a script, shot or answer left over from one test would
// otherwise act in the next.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    PlatBoxLogClear();
    // Filled again for each test, since a test may change pixels. The fourth byte of each pixel
    // stays 0.
    gPicture.assign(640 * 480 * 4, 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // Four bytes a pixel, row after row: pixel (100, 300) starts at byte (300 * 640 + 100) * 4
        // = 768400. Its second byte holds y cut to eight bits, 300 - 256 = 44.
        uint8_t* p = &gPicture[(static_cast<size_t>(y) * 640 + x) * 4];
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = 7;
      }
  }
  void TearDown() override {
    PlatRunnerReset();
    PlatBoxLogClear();
    PlatWindowShutdown();
  }

  // The window is exactly as large as gPicture and sits at the origin, so a position in a shot is
  // the same position in the picture.
  PlatWindow Make() {
    PlatWindowDesc d = {"Marrowline_Quarnel_run",
                        "run",
                        0,
                        PlatStylePopup | PlatStyleVisible,
                        0,
                        0,
                        640,
                        480,
                        PaintingProc};
    return PlatWindowCreate(d);
  }
};

// The default word serves both accepted scripts and lines that stop too soon, such as "0 click
// 10", where there is no word to name.
struct LineCase {
  const char* text;
  int32_t badLine;        // 0 accepted
  const char* word = "";  // the word of the bad line named as unread ("": the line ends early)
};

// The script's text quoted, its line ends escaped: the case stays on one line of the test list.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.text));
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RunnerLineTest : public RunnerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(RunnerLineTest, InputScriptLines) {
  // Both results start at values no case expects, so an accepted script must also have written 0
  // and an empty word over them.
  int32_t bad = -1;
  std::string word = "?";
  EXPECT_EQ(PlatRunnerLoadInput(GetParam().text, &bad, nullptr, &word), GetParam().badLine == 0);
  EXPECT_EQ(bad, GetParam().badLine);
  EXPECT_EQ(word, GetParam().word);
}

// The number cases fix the grammar: a sign goes before the 0x prefix, so -0x10 is read and 0x-1 is
// not, and the prefix needs digits after it. Function keys are written without a leading zero, f12
// but not f01, and end below f25.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerLineTest,
    ::testing::Values(
        LineCase{"", 0}, LineCase{"# only a comment\n\n   \n", 0},
        LineCase{"0 key down 13\n1 key up 0x0D\n", 0},
        LineCase{"3 click 10 20\n3 click 10 20 right\n4 press 1 2 middle\n4 release 1 2\n", 0},
        LineCase{"5 move -3 7\n6 wheel -2\n7 char a\n7 char 0x82a0\n", 0},
        LineCase{"8 menu 40023\n9 close\n9 focus off\n10 answer yes\n10 answer 7\n", 0},
        LineCase{"1 key down 13 # Enter\r\n", 0}, LineCase{"2 popup 40001\n3 popup 0\n", 0},
        LineCase{"2 popup -1\n", 1, "-1"}, LineCase{"key down 13\n", 1, "key"},  // no frame
        LineCase{"0 key down 13\n-1 close\n", 2, "-1"},                          // negative frame
        LineCase{"0 key down 256\n", 1, "256"},                                  // no such key
        LineCase{"0 key down 0x0\n", 1, "0x0"},
        LineCase{"08 close\n09 menu 019\n", 0},  // a leading zero is still decimal
        LineCase{"0 move -0x10 1\n", 0}, LineCase{"0 move 0x 1\n", 1, "0x"},
        LineCase{"0 move 0x-1 1\n", 1, "0x-1"}, LineCase{"0 move --1 1\n", 1, "--1"},
        LineCase{"0 key down enter\n0 key up z\n1 key down f12\n1 key down 7\n", 0},
        LineCase{"0 key down f25\n", 1, "f25"}, LineCase{"0 key down f01\n", 1, "f01"},
        LineCase{"0 key down return\n", 1, "return"}, LineCase{"0 key press 13\n", 1, "press"},
        LineCase{"0 click 10\n", 1}, LineCase{"0 click 10 20 sideways\n", 1, "sideways"},
        LineCase{"0 click 10 20 left twice\n", 1, "twice"}, LineCase{"0 wheel\n", 1},
        LineCase{"0 wheel 1001\n", 1, "1001"}, LineCase{"0 char ab\n", 1, "ab"},
        LineCase{"0 answer 3\n", 1, "3"},  // no box answers 3
        LineCase{"0 jump\n", 1, "jump"}, LineCase{"0 close now\n", 1, "now"},
        LineCase{"99999999999 close\n", 1, "99999999999"}, LineCase{"0 focus in\n", 1, "in"},
        LineCase{"0 dialog@104 fly 3\n", 1, "fly"}, LineCase{"0 dialog@0 click 1\n", 1, "dialog@0"},
        LineCase{"0 dialog check 5\n", 1}, LineCase{"0 dialog click x\n", 1, "x"},
        LineCase{"0 dialog scroll 5 sideways\n", 1, "sideways"},
        LineCase{"0 dialog key 3 enter again\n", 1, "again"}, LineCase{"0 dialog size 10\n", 1},
        LineCase{"0 dialog enter 2\n", 1, "2"}, LineCase{"0 dialog spin 4 up 1\n", 1, "1"},
        LineCase{"0 dialog key 3 enter repeat\n0 dialog spin 4 down\n", 0}));

// A char event types one Shift-JIS character: a code that is none (a lead byte alone, or with a
// NUL, which would cut the text typed into; a code the table leaves out) is refused on its line.
TEST_F(RunnerTest, CharEventsTakeOnlyCharacters) {
  const struct {
    const char* code;
    bool taken;
  } cases[] = {{"0x41", true},    {"0x82a0", true},  {"0xB1", true},    {"ｱ", true},
               {"あ", true},      {"0x81", false},   {"0x8100", false}, {"0x9f", false},
               {"0x8240", false}, {"0x4142", false}, {"0x0", false},    {"0x10000", false},
               {"-5", false}};
  for (const auto& c : cases) {
    // Drops the event an accepted code has just added, so each case loads into an empty runner.
    PlatRunnerReset();
    // A good line stands before the one under test, so the expected line number is 2 and cannot be
    // confused with a default of 0 or 1.
    const std::string text = std::string("0 key down 13\n3 char ") + c.code + "\n";
    int32_t bad = -1;
    // Starts at a fault no case expects, so success has to write None.
    PlatInputFault fault = PlatInputFault::Unreadable;
    std::string word = "?";
    EXPECT_EQ(PlatRunnerLoadInput(text.c_str(), &bad, &fault, &word), c.taken) << c.code;
    EXPECT_EQ(bad, c.taken ? 0 : 2) << c.code;
    EXPECT_EQ(word, c.taken ? "" : c.code) << c.code;
    // A code that starts with a digit or a minus sign was read as a number. When it names no
    // character, as 0x81 alone does, the fault is NoCharacter and not the BadLine of a word that
    // cannot be read.
    const bool numbered = c.code[0] == '0' || c.code[0] == '-';
    EXPECT_EQ(fault, c.taken    ? PlatInputFault::None
                     : numbered ? PlatInputFault::NoCharacter
                                : PlatInputFault::BadLine)
        << c.code;
  }
}

TEST_F(RunnerTest, EventsReachTheQueueAtTheEndOfTheFrameBefore) {
  PlatWindow win = Make();
  // The click is written first but is due last: delivery goes by the frame number, not by the
  // order of the lines.
  ASSERT_TRUE(PlatRunnerLoadInput("2 click 10 20\n0 key down 13\n1 key up 13\n", nullptr));
  // Takes out what creating the window put in the queue, so that the counts below are those of the
  // script's events.
  Drain();
  PlatFrameEnd();  // end of frame 0: events of frames 0 and 1
  std::vector<PlatMsg> got = Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::KeyDown);
  EXPECT_EQ(got[0].window, win);
  EXPECT_EQ(got[1].kind, PlatMsgKind::KeyUp);
  PlatFrameEnd();  // end of frame 1: frame 2's click
  got = Drain();
  // One click line gives four messages. The press and the release are the last two, and both come
  // from the end of the same frame.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2].kind, PlatMsgKind::ButtonDown);
  EXPECT_EQ(got[2].x, 10);
  EXPECT_EQ(got[2].y, 20);
  EXPECT_EQ(got[3].kind, PlatMsgKind::ButtonUp);
  PlatFrameEnd();
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(PlatRunnerFramesDone(), 3);
}

TEST_F(RunnerTest, AnswersGoToTheMessageBoxes) {
  ASSERT_TRUE(PlatRunnerLoadInput("0 answer no\n", nullptr));
  // The end of frame 0 moves the answer from the script to the boxes' queue, so the box shown
  // below finds it waiting.
  PlatFrameEnd();
  EXPECT_EQ(PlatBoxQueuedAnswers(), 1);
  EXPECT_EQ(PlatBoxShow("q", "c", PlatBoxButtons::YesNo, PlatBoxIcon::Question), kPlatBoxNo);
}

TEST_F(RunnerTest, AnUnboundedRunCountsPastTwoToTheThirtyOneFrames) {
  // Sets the count close to the limit instead of running that far. From 2147483646 the first frame
  // reaches INT32_MAX, the second passes it and the third gives 2147483649, which is INT32_MAX +
  // 2.
  PlatRunnerSetFramesDone(INT32_MAX - 1);
  PlatFrameEnd();
  PlatFrameEnd();
  PlatFrameEnd();
  EXPECT_EQ(PlatRunnerFramesDone(), int64_t{INT32_MAX} + 2);
  EXPECT_EQ(PlatRunnerShotFailures(), 0);
}

TEST_F(RunnerTest, TheClockStepsEachFrame) {
  PlatRunnerSetStep(40);
  uint32_t before = PlatTickMs();
  PlatFrameEnd();
  PlatFrameEnd();
  // Two frames of 40 ms make exactly 80, so real time spent in the test must not show in the
  // clock. The unsigned difference also holds if the counter wraps between the readings.
  EXPECT_EQ(PlatTickMs() - before, 80u);
}

TEST_F(RunnerTest, AfterTheLastFrameTheMainWindowIsToldToGoOnce) {
  PlatWindow win = Make();
  PlatRunnerSetFrames(2);
  // Empties the queue of the messages from the window's creation, or the check for no message
  // after the first frame would fail.
  Drain();
  PlatFrameEnd();
  EXPECT_TRUE(Drain().empty());
  PlatFrameEnd();
  std::vector<PlatMsg> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::Destroy);
  EXPECT_EQ(got[0].window, win);
  // A frame past the limit must not send a second Destroy.
  PlatFrameEnd();
  EXPECT_TRUE(Drain().empty());
}

TEST_F(RunnerTest, WithoutAWindowTheLastFrameEndsTheLoop) {
  PlatRunnerSetFrames(1);
  PlatFrameEnd();
  PlatMsg m;
  // With no window to send Destroy to, the loop is ended directly: the call returns false and
  // hands out Quit.
  EXPECT_FALSE(PlatGetMessage(&m));
  EXPECT_EQ(m.kind, PlatMsgKind::Quit);
}

// A file in a folder of this process's own, removed at its end.
std::string TempFile(const char* name) {
  // Made on the first call and shared by all later ones, so the same name gives the same path.
  // Tests that must not take an older file for their own remove it first.
  static const SupportTempFolder folder("runner");
  return folder.File(name);
}

// A shot read back; it must hold the usual 640 x 480 client area (kept at that size, so a
// failed read fails the test without reading past the pixels).
std::vector<uint8_t> ReadShot(const std::string& path) {
  std::vector<uint8_t> png;
  int32_t w = 0, h = 0;
  // These checks are EXPECT because an ASSERT returns without a value, which a function with a
  // result does not allow.
  EXPECT_TRUE(PlatPngRead(path.c_str(), &png, &w, &h)) << path;
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  png.resize(640 * 480 * 4);
  return png;
}

// Frame 0 is painted and ended normally, then the picture changes and no message is dispatched
// before frame 1 ends. The new pixel can be in the shot only if ending the frame carries out the
// pending paint first.
TEST_F(RunnerTest, ShotHoldsThePaintOfItsOwnFrame) {
  Make();
  std::string path = TempFile("runner_shot.png");
  std::remove(path.c_str());
  ASSERT_TRUE(PlatRunnerAddShot(1, path.c_str()));
  PlatMsg m;
  while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);  // frame 0 painted
  PlatFrameEnd();
  gPicture[0] = 200;  // frame 1 changes the picture and invalidates, the paint is still pending
  // Null invalidates the whole window. The literal 1 is the handle of the window made above, which
  // the test does not keep.
  PlatWindowInvalidate(1, nullptr);
  PlatFrameEnd();
  std::vector<uint8_t> png = ReadShot(path);
  EXPECT_EQ(png[0], 200);
  // Pixel (100, 300): the bytes are 100, then 300 - 256 = 44, then 7.
  size_t at = (static_cast<size_t>(300) * 640 + 100) * 4;
  EXPECT_EQ(png[at + 0], 100);
  EXPECT_EQ(png[at + 1], static_cast<uint8_t>(300));
  EXPECT_EQ(png[at + 2], 7);
  EXPECT_EQ(PlatRunnerShotFailures(), 0);
}

// A text-input box over the window shows in the shot as on the screen: its back colour over its
// rectangle, its text drawn from the left in its own colour, the picture around it untouched.
TEST_F(RunnerTest, ShotShowsTheTextBoxesOverThePicture) {
  PlatWindow win = Make();
  PlatEntryDesc d{};
  d.x = 100, d.y = 200, d.width = 160, d.height = 24;
  // Colours are given as 0xRRGGBB while the shot's bytes run B, G, R. Blue text therefore has a
  // high first byte, and the yellow back reads 00 FF FF.
  d.textRgb = 0x0000FF;
  d.backRgb = 0xFFFF00;
  d.face = "IPAGothic";
  d.fontPixels = 18;
  d.maxBytes = 32;
  const PlatEntry entry = PlatEntryCreate(win, d);
  ASSERT_NE(entry, 0);
  PlatEntrySetText(entry, "MMMM");
  const std::string path = TempFile("runner_box.png");
  std::remove(path.c_str());
  ASSERT_TRUE(PlatRunnerAddShot(0, path.c_str()));
  PlatMsg m;
  while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  PlatFrameEnd();
  const std::vector<uint8_t> png = ReadShot(path);
  const auto at = [&](int32_t x, int32_t y) {
    return &png[(static_cast<size_t>(y) * 640 + x) * 4];
  };
  // The box has 160 * 24 = 3840 pixels. More than half must be exactly the back colour; for the
  // text a loose limit is enough, since smoothed edges blend the two colours and the exact shapes
  // depend on the font.
  int32_t back = 0, ink = 0;
  for (int32_t y = 200; y < 224; ++y)
    for (int32_t x = 100; x < 260; ++x) {
      const uint8_t* p = at(x, y);
      back += p[0] == 0x00 && p[1] == 0xFF && p[2] == 0xFF ? 1 : 0;
      ink += p[0] > 0x80 && p[2] < 0x80 ? 1 : 0;  // blue over the yellow back
    }
  EXPECT_GT(back, 160 * 24 / 2);
  EXPECT_GT(ink, 20);
  // The pixel diagonally next to the box's top left corner, so a box drawn one pixel too far up
  // and left would change it.
  const uint8_t* outside = at(99, 199);
  EXPECT_EQ(outside[0], 99);
  EXPECT_EQ(outside[1], 199);
  EXPECT_EQ(outside[2], 7);
  PlatEntryDestroy(entry);
}

TEST_F(RunnerTest, ShotBeforeAnyWindowIsBlackAndAnUnwritablePathCounts) {
  std::string path = TempFile("runner_black.png");
  ASSERT_TRUE(PlatRunnerAddShot(0, path.c_str()));
  // The path is accepted here and fails only when the frame ends. Both shots belong to frame 0,
  // and the failure of this one must not cost the other.
  ASSERT_TRUE(PlatRunnerAddShot(0, "/nonexistent-folder/x.png"));
  PlatFrameEnd();
  std::vector<uint8_t> png = ReadShot(path);
  // The OR of the three colour bytes of pixel 250 is 0 only when each of them is; alpha is left
  // out.
  EXPECT_EQ(png[1000] | png[1001] | png[1002], 0);
  EXPECT_EQ(PlatRunnerShotFailures(), 1);
}

// Each popup answered headless goes to the popup log at the end of its frame, its sub-menus
// indented, checks and greying said, texts in UTF-8; a popup with no answer queued gives 0.
TEST_F(RunnerTest, PopupsAreWrittenToThePopupLogWithTheirAnswers) {
  const std::string path = TempFile("runner_popups.txt");
  ASSERT_TRUE(PlatRunnerSetPopupLog(path.c_str()));
  EXPECT_FALSE(PlatRunnerSetPopupLog("/nonexistent-folder/popups.txt"));
  // Set again after the refusal, so the test does not depend on what the refused call left in
  // place.
  ASSERT_TRUE(PlatRunnerSetPopupLog(path.c_str()));
  const PlatWindow win = Make();
  // "\x83Z\x81[\x83u" is the katakana word for save.
  const PlatMenuTemplate items[] = {{PlatMenuEntry::Item, 7, "Skip", PlatMenuGrayed},
                                    {PlatMenuEntry::Separator, 0, nullptr, 0},
                                    {PlatMenuEntry::Popup, 0, "\x83Z\x81[\x83u", 0},
                                    {PlatMenuEntry::Item, 10000, "slot 1", PlatMenuChecked},
                                    {PlatMenuEntry::End, 0, nullptr, 0}};
  const PlatMenu menu = PlatMenuCreate(items, 5);
  ASSERT_NE(menu, 0);
  PlatFrameEnd();  // frame 0: nothing shown
  // One answer for two popups: the first takes it and the second finds the queue empty.
  ASSERT_TRUE(PlatHostQueuePopupAnswer(10000));
  EXPECT_EQ(PlatMenuTrackPopup(win, menu, 0, 0), 10000);
  EXPECT_EQ(PlatMenuTrackPopup(win, menu, 0, 0), 0);
  PlatFrameEnd();
  PlatMenuDestroy(menu);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string log;
  for (int c; (c = std::fgetc(f)) != EOF;) log += static_cast<char>(c);
  std::fclose(f);
  const std::string entries =
      "  item 7 greyed: Skip\n  separator\n  menu: \xE3\x82\xBB\xE3\x83\xBC\xE3\x83\x96\n"
      "    item 10000 checked: slot 1\n";
  // Frame 0 showed no popup and leaves no line. Both popups fall in frame 1, and each writes the
  // whole menu again under its own answer.
  EXPECT_EQ(log,
            "frame 1 popup answered 10000\n" + entries + "frame 1 popup answered 0\n" + entries);
}

TEST_F(RunnerTest, InputFilesAreReadWholeAndARefusalSaysWhy) {
  std::string many = "# as many events as a run holds, and one more\n";
  for (int32_t i = 0; i < kPlatInputMax; ++i) many += "0 key down 32\n";
  many += "0 key up 32\n";
  struct Case {
    std::string content;  // written to the file; "<none>" writes nothing
    PlatInputFault fault;
    int32_t badLine;
  };
  const Case cases[] = {
      {"0 key down 32\n0 key up 32\n", PlatInputFault::None, 0},
      {"0 key down 32\n# a comment\n0 fly\n", PlatInputFault::BadLine, 3},
      {std::string("0 key down 32\n0 key up 3\0"
                   "2\n",
                   26),
       PlatInputFault::NulByte, 2},
      {"<none>", PlatInputFault::Unreadable, 0},
      {many, PlatInputFault::TooManyEvents, kPlatInputMax + 2},
  };
  for (const Case& c : cases) {
    const std::string path = TempFile("runner_input.txt");
    std::remove(path.c_str());
    if (c.content != "<none>") {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(c.content.data(), 1, c.content.size(), f);
      std::fclose(f);
    }
    // Events loaded by an earlier case would otherwise still be held when the case that tests the
    // limit is loaded.
    PlatRunnerReset();
    int32_t bad = -1;
    PlatInputFault fault = PlatInputFault::None;
    EXPECT_EQ(PlatRunnerLoadInputFile(path.c_str(), &bad, &fault), c.fault == PlatInputFault::None)
        << c.content.substr(0, 40);
    EXPECT_EQ(fault, c.fault) << c.content.substr(0, 40);
    EXPECT_EQ(bad, c.badLine) << c.content.substr(0, 40);
  }
  // A folder is no input file.
  PlatInputFault fault = PlatInputFault::None;
  // Also shows that the line number may be left out by passing null.
  EXPECT_FALSE(PlatRunnerLoadInputFile(::testing::TempDir().c_str(), nullptr, &fault));
  EXPECT_EQ(fault, PlatInputFault::Unreadable);
}

}  // namespace

namespace {

struct KeyNameCase {
  const char* word;
  int32_t vk;
};

// GoogleTest finds this by the argument's type and shows the key's word in the test list instead
// of the raw bytes of the struct.
void PrintTo(const KeyNameCase& c, std::ostream* os) { *os << c.word; }

class RunnerKeyNameTest : public ::testing::TestWithParam<KeyNameCase> {
 protected:
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
  }
  void TearDown() override {
    PlatRunnerReset();
    PlatWindowShutdown();
  }
};

TEST_P(RunnerKeyNameTest, NamesGiveTheirVirtualKeys) {
  PlatWindowDesc d = {"k", "k", 0,  PlatStylePopup | PlatStyleVisible, 0,
                      0,   64,  64, [](const PlatMsg&) { return 0; }};
  ASSERT_NE(PlatWindowCreate(d), 0);
  std::string line = std::string("0 key down ") + GetParam().word + "\n";
  ASSERT_TRUE(PlatRunnerLoadInput(line.c_str(), nullptr));
  PlatFrameEnd();
  // No message is taken from the queue before this, so the key counts as down as soon as the
  // frame's end delivers it.
  EXPECT_TRUE(PlatKeyIsDown(GetParam().vk));
}

// A single digit names the key with that digit, while a longer number is a key code: "0" is
// PlatVkDigit0, but "013" is 13 in decimal and gives Enter. Letters work in either case, and f24
// lies 23 above PlatVkF1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerKeyNameTest,
    ::testing::Values(KeyNameCase{"enter", PlatVkEnter}, KeyNameCase{"esc", PlatVkEscape},
                      KeyNameCase{"z", PlatVkLetterA + 25}, KeyNameCase{"Z", PlatVkLetterA + 25},
                      KeyNameCase{"0", PlatVkDigit0}, KeyNameCase{"f1", PlatVkF1},
                      KeyNameCase{"f24", PlatVkF1 + 23}, KeyNameCase{"pagedown", PlatVkPageDown},
                      KeyNameCase{"0x11", PlatVkCtrl}, KeyNameCase{"013", PlatVkEnter}));

}  // namespace

TEST(SelfTest, PassesOnTheHeadlessBackend) {
  const std::string path = TempFile("self_test.png");
  // Twice: a check leaves nothing behind for the next one.
  for (int32_t run = 0; run < 2; ++run) {
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
    EXPECT_TRUE(PlatWindowSelfTest(path.c_str())) << "run " << run;
    // Called for its own checks, that the file is a PNG of 640 x 480; the pixels are dropped.
    ReadShot(path);
    PlatWindowShutdown();
  }
}

TEST(RunnerCharTest, AJapaneseCharacterIsTypedAsItsShiftJisCode) {
  ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
  PlatRunnerReset();
  PlatWindowDesc d = {"c", "c", 0,  PlatStylePopup | PlatStyleVisible, 0,
                      0,   64,  64, [](const PlatMsg&) { return 0; }};
  ASSERT_NE(PlatWindowCreate(d), 0);
  ASSERT_TRUE(PlatRunnerLoadInput("0 char \xE3\x81\x82\n0 char A\n", nullptr));  // あ, A
  PlatFrameEnd();
  std::vector<int32_t> chars;
  PlatMsg m;
  // Up to the paint, which stays queued until the window is painted.
  while (PlatPeekMessage(&m, true) && m.kind != PlatMsgKind::Paint)
    if (m.kind == PlatMsgKind::Char) chars.push_back(m.value);
  // The two-byte character arrives as one Char message with the whole code 0x82A0, not as one
  // message for each byte.
  EXPECT_EQ(chars, (std::vector<int32_t>{0x82A0, 'A'}));
  // This test has no fixture, so it resets the runner and shuts the backend down itself.
  PlatRunnerReset();
  PlatWindowShutdown();
}
