// The author's guide, docs/authoring.md, followed as a newcomer follows it. The guide marks its
// blocks: "<!-- file: PATH -->" before a block that shows a whole file, "<!-- excerpt: PATH -->"
// before one that shows a run of its lines, and "<!-- steps: NAME -->" before the commands of a
// step, typed in the marrowline folder. Each test makes a fresh folder laid out like that one
// (docs/ is the source tree's, build/release/ the tools and the player built beside the tests),
// runs the steps there as they stand (but for `./run`, whose build is done already), plays the
// game it made headless and checks what the play shows and leaves: the pixels of the pictures,
// the text typed, the choice taken, the saves, the menu, the sound and the debug log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/png.h"
#include "platform/plat_text.h"
#include "tests/support/sound_capture.h"
#include "tools/lib/picwrite.h"

namespace {

namespace fs = std::filesystem;

struct GuideBlock {
  std::string kind;  // "file", "excerpt" or "steps"
  std::string name;  // the path or the step's name
  std::string text;  // the block's lines, each ending with a line feed
};

std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The marked blocks of the guide, in their order.
std::vector<GuideBlock> GuideBlocks(const std::string& guide) {
  std::vector<GuideBlock> blocks;
  std::istringstream lines(guide);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("<!-- ", 0) != 0 || line.size() < 9 || line.substr(line.size() - 4) != " -->")
      continue;
    const std::string mark = line.substr(5, line.size() - 9);
    const size_t colon = mark.find(": ");
    if (colon == std::string::npos) continue;
    GuideBlock b{mark.substr(0, colon), mark.substr(colon + 2), ""};
    if (!std::getline(lines, line) || line != "```") {
      ADD_FAILURE() << "docs/authoring.md: no block after " << mark;
      break;
    }
    while (std::getline(lines, line) && line != "```") b.text += line + "\n";
    blocks.push_back(b);
  }
  return blocks;
}

uint32_t Rgb(const PicImage& p, int32_t x, int32_t y) {
  const uint8_t* px = &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
  return px[2] << 16 | px[1] << 8 | px[0];
}

// A picture with straight alpha composed over an opaque one, as the compositor blends.
PicImage Over(const PicImage& back, const PicImage& front) {
  PicImage out = back;
  for (size_t i = 0; i < out.bgra.size(); i += 4) {
    const int32_t a = front.bgra[i + 3];
    for (size_t k = 0; k < 3; ++k) {
      const int32_t d = back.bgra[i + k], s = front.bgra[i + k];
      out.bgra[i + k] = static_cast<uint8_t>(d + (s - d) * a / 255);
    }
  }
  return out;
}

struct Rect {
  int32_t x1, y1, x2, y2;  // inclusive
  bool Holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Pixels of the rectangle that differ from the expected picture, leaving out those of skip.
int32_t Mismatches(const PicImage& shot, const PicImage& want, Rect area,
                   Rect skip = {-1, -1, -1, -1}) {
  int32_t n = 0;
  for (int32_t y = area.y1; y <= area.y2; ++y)
    for (int32_t x = area.x1; x <= area.x2; ++x)
      if (!skip.Holds(x, y) && Rgb(shot, x, y) != Rgb(want, x, y)) ++n;
  return n;
}

// Pixels of the colour inside the rectangle.
int32_t Count(const PicImage& shot, Rect r, uint32_t rgb) {
  int32_t n = 0;
  for (int32_t y = r.y1; y <= r.y2; ++y)
    for (int32_t x = r.x1; x <= r.x2; ++x) n += Rgb(shot, x, y) == rgb ? 1 : 0;
  return n;
}

// The largest sample of a 16-bit capture written by --audio-out between the two times, in
// milliseconds from its start.
int32_t Peak(const Captured& c, int32_t fromMs, int32_t toMs) {
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.format.bits, 16);
  if (!c.ok || c.format.bits != 16 || c.format.channels <= 0) return -1;
  const int64_t frames = static_cast<int64_t>(c.data.size()) / 2 / c.format.channels;
  const int64_t from = int64_t{fromMs} * c.format.rate / 1000;
  const int64_t to = std::min(frames, int64_t{toMs} * c.format.rate / 1000);
  int32_t peak = 0;
  for (int64_t f = from; f < to; ++f)
    for (int32_t ch = 0; ch < c.format.channels; ++ch)
      peak = std::max(peak, std::abs(CapturedSample(c, static_cast<int32_t>(f), ch)));
  return peak;
}

// The int32 at the offset of a file (the banks of save999.sav: G at 0, Z at 8000).
int32_t Int32At(const fs::path& path, size_t offset) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < offset + 4) return INT32_MIN;
  uint32_t v = 0;
  for (int32_t i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

// The text at the offset of a file, up to its NUL or the size (a name of save999.sav at 16000 +
// 33 n, a slot's save title at 152).
std::string TextAt(const fs::path& path, size_t offset, size_t size) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < offset + size) return "(no such bytes)";
  const std::string field = bytes.substr(offset, size);
  return field.substr(0, field.find('\0'));
}

std::string Sjis(const char* utf8) {
  char out[256];
  return PlatUtf8ToSjis(utf8, out, sizeof out) < 0 ? std::string() : std::string(out);
}

constexpr uint32_t kWhite = 0xFFFFFF;  // the examples' text: colour 0 of their colour tables
// Message window 0 of the first game and the story (#WINDOW.000.NOVELBACK), and the two lines
// of its 24-pixel text inside the margins of 8 (lines 28 pixels apart).
constexpr Rect kWindow = {16, 344, 623, 463};
constexpr Rect kLine1 = {24, 352, 615, 375};
constexpr Rect kLine2 = {24, 380, 615, 403};
constexpr Rect kAboveWindow = {0, 0, 639, 343};
constexpr int32_t kHalfWidth = 12;  // a half-width character of the 24-pixel text

class AuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("MARROWLINE_SOURCE");
    ASSERT_NE(source, nullptr) << "MARROWLINE_SOURCE names the source tree";
    src_ = source;
    guide_ = ReadFile(src_ / "docs" / "authoring.md");
    ASSERT_FALSE(guide_.empty()) << "no docs/authoring.md";
    blocks_ = GuideBlocks(guide_);
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("marrowline_authoring_" + std::to_string(rd()));
    fs::create_directories(root_ / "build");
    fs::create_directory_symlink(src_ / "docs", root_ / "docs");
    fs::create_directory_symlink(fs::absolute(fs::current_path()), root_ / "build" / "release");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  const GuideBlock* Block(const std::string& kind, const std::string& name) const {
    for (const GuideBlock& b : blocks_)
      if (b.kind == kind && b.name == name) return &b;
    return nullptr;
  }

  // Runs a command in the folder; its exit code, its output in log_.
  int Run(const std::string& command) {
    const fs::path log = root_ / "log";
    const int rc = std::system(
        ("cd " + root_.string() + " && " + command + " >" + log.string() + " 2>&1").c_str());
    log_ = ReadFile(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  // The guide's steps of that name, run one after the other in one shell that stops at the
  // first that fails; a `./run` line is left out (its build is the one the tests stand on).
  int Steps(const std::string& name) {
    const GuideBlock* b = Block("steps", name);
    if (b == nullptr) {
      ADD_FAILURE() << "docs/authoring.md has no steps " << name;
      return -1;
    }
    std::istringstream lines(b->text);
    std::string script, line;
    while (std::getline(lines, line))
      if (line.rfind("./run ", 0) != 0) script += line + "\n";
    const fs::path file = root_ / ("steps-" + name + ".sh");
    std::ofstream(file) << script;
    return Run("timeout 120 bash -e -x " + file.string());
  }

  // A picture of the folder (a screenshot) or of the source tree, of the size given (the
  // screen's unless said); one that cannot be read or has another size fails the test and
  // comes back black, so that the checks after it compare whole pictures still.
  static PicImage Png(const fs::path& path, int32_t width = 640, int32_t height = 480) {
    PicImage p;
    if (PlatPngRead(path.c_str(), &p.bgra, &p.width, &p.height) && p.width == width &&
        p.height == height)
      return p;
    ADD_FAILURE() << path << ": no picture of " << width << " x " << height;
    return PicImage{width, height, PicBytes(static_cast<size_t>(width) * height * 4, 0)};
  }

  fs::path src_, root_;
  std::string guide_, log_;
  std::vector<GuideBlock> blocks_;
};

// Every block that shows a file is that file (or a run of its lines), and every file of the
// examples is named in the guide.
TEST_F(AuthoringTest, TheGuideShowsTheExamplesAsTheyAre) {
  int32_t shown = 0;
  for (const GuideBlock& b : blocks_) {
    if (b.kind == "steps") continue;
    ASSERT_TRUE(b.kind == "file" || b.kind == "excerpt") << b.kind;
    const std::string file = ReadFile(src_ / b.name);
    ASSERT_FALSE(file.empty()) << b.name << " does not exist";
    if (b.kind == "file") {
      EXPECT_EQ(b.text, file) << "docs/authoring.md shows " << b.name << " otherwise";
    } else {
      EXPECT_TRUE(file.rfind(b.text, 0) == 0 || file.find("\n" + b.text) != std::string::npos)
          << "docs/authoring.md shows lines of " << b.name << " that it does not hold in a row";
    }
    ++shown;
  }
  EXPECT_GE(shown, 10);
  for (const auto& e : fs::recursive_directory_iterator(src_ / "docs" / "authoring")) {
    if (!e.is_regular_file()) continue;
    EXPECT_NE(guide_.find(e.path().filename().string()), std::string::npos)
        << e.path() << " is not named in docs/authoring.md";
  }
}

// The first game's two lines as one: the window fills its first line to the 48th half-width
// character, "cli" of "click" at its end, and the second line holds the rest of the word and the
// sentence, "ck to end it.", and nothing after it.
TEST_F(AuthoringTest, FirstGameBreaksALongLineWhereTheWindowIsFull) {
  ASSERT_EQ(Steps("first-game"), 0) << log_;
  ASSERT_EQ(Steps("first-game-long"), 0) << log_;
  const PicImage shot = Png(root_ / "long.png");
  const auto cells = [](Rect line, int32_t first, int32_t count) {
    return Rect{kLine1.x1 + first * kHalfWidth, line.y1,
                kLine1.x1 + (first + count) * kHalfWidth - 1, line.y2};
  };
  EXPECT_GT(Count(shot, cells(kLine1, 47, 1), kWhite), 5) << "the first line ends before 48";
  EXPECT_GT(Count(shot, cells(kLine2, 0, 2), kWhite), 40) << "no \"ck\" on the second line";
  EXPECT_EQ(Count(shot, cells(kLine2, 13, 35), kWhite), 0) << "more than \"ck to end it.\"";
}

// The first game: the folder, the settings, the scene and the picture of the steps; the player
// plays it along its input, shows the picture unchanged and both lines of text, and the game
// ends by itself.
TEST_F(AuthoringTest, FirstGameShowsItsPictureAndTextAndEnds) {
  ASSERT_NE(Block("steps", "first-game")->text.find("./run play mygame"), std::string::npos);
  ASSERT_EQ(Steps("first-game"), 0) << log_;
  ASSERT_EQ(Steps("first-game-headless"), 0) << log_;
  const PicImage shot = Png(root_ / "first.png");
  const PicImage sky = Png(src_ / "docs/authoring/first-game/sky.png");
  EXPECT_EQ(Mismatches(shot, sky, kAboveWindow), 0);
  EXPECT_GT(Count(shot, kLine1, kWhite), 200) << "the first line is not typed";
  EXPECT_GT(Count(shot, kLine2, kWhite), 200) << "the second line is not typed";
  EXPECT_TRUE(fs::exists(root_ / "mygame/SAVEDATA/MARROWLINE.sav")) << "no settings file";
}

// The story: built by its steps and played by its own test script; the choice takes the second
// answer by the arrow keys, the woods are shown, the save and the ending's global are written,
// the right-click menu offers its items and the tune is heard.
TEST_F(AuthoringTest, StoryTakesTheChoiceSavesAndEnds) {
  ASSERT_EQ(Steps("story"), 0) << log_;
  ASSERT_EQ(Steps("story-test"), 0) << log_;
  EXPECT_NE(log_.find("story: ok"), std::string::npos) << log_;
  const fs::path out = root_ / "story-test";

  // Before the answer: the sky, the question in window 0 and both answers in window 63.
  const PicImage choice = Png(out / "choice.png");
  const PicImage sky = Png(src_ / "docs/authoring/first-game/sky.png");
  EXPECT_EQ(Mismatches(choice, sky, {0, 0, 639, 119}), 0);
  EXPECT_GT(Count(choice, kLine1, kWhite), 100) << "no question";
  EXPECT_EQ(Count(choice, kLine2, kWhite), 0);
  EXPECT_GT(Count(choice, {200, 120, 500, 159}, kWhite), 100) << "no first answer";
  EXPECT_GT(Count(choice, {200, 160, 500, 199}, kWhite), 100) << "no second answer";

  // After it: the woods, and the diary's two lines.
  const PicImage woods = Png(out / "woods.png");
  EXPECT_EQ(Mismatches(woods, Png(src_ / "docs/authoring/story/woods.png"), kAboveWindow), 0);
  const PicImage diary = Png(out / "diary.png");
  EXPECT_GT(Count(diary, kLine1, kWhite), 200);
  EXPECT_GT(Count(diary, kLine2, kWhite), 100);

  const fs::path saves = root_ / "story/SAVEDATA";
  EXPECT_GT(fs::file_size(saves / "save000.sav"), 0u);
  EXPECT_EQ(Int32At(saves / "save999.sav", 0), 0) << "G[0]: the sea's ending";
  EXPECT_EQ(Int32At(saves / "save999.sav", 4), 1) << "G[1]: the woods' ending";

  const std::string menu = ReadFile(out / "menu.txt");
  for (const char* item : {"menu: Save", "menu: Load", ": Hide the window", "menu: Quit",
                           ": Quit the game", ": (empty)"})
    EXPECT_NE(menu.find(item), std::string::npos) << item << " not in the menu:\n" << menu;

  const std::string wav = ReadFile(out / "sound.wav");
  const size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  size_t loud = 0;
  for (size_t i = data + 8; i < wav.size(); ++i) loud += wav[i] != 0 ? 1 : 0;
  EXPECT_GT(loud, wav.size() / 4) << "the tune is not in the sound";
}

// The guest book: built by its steps and played twice by its own test script. PRINT types the
// visitor's number (the two visits' first pages differ in that digit alone), the text-input box
// shows over the picture with the letters typed, the name and the bell's answer are kept, the bell
// sounds after the Enter that rang it and not at all when the time ran out, and the menu saves
// into slot 0, labels it with the save title and loads it back.
TEST_F(AuthoringTest, GuestBookTakesANameCountsItsVisitorsAndRingsInTime) {
  ASSERT_EQ(Steps("guest"), 0) << log_;
  ASSERT_NE(Block("steps", "guest")->text.find("./run play guest"), std::string::npos);
  ASSERT_EQ(Steps("guest-test"), 0) << log_;
  EXPECT_NE(log_.find("guest: ok"), std::string::npos) << log_;
  const fs::path out = root_ / "guest-test";

  // "number 1." and "number 2.": the digit is the eighth character of the second line.
  const PicImage one = Png(out / "visit1.png"), two = Png(out / "visit2.png");
  const Rect digit = {kLine1.x1 + 7 * kHalfWidth, kLine2.y1, kLine1.x1 + 8 * kHalfWidth + 1,
                      kLine2.y2};  // with the shadow's pixel beyond the cell
  EXPECT_GT(Mismatches(one, two, digit), 20) << "the visitors' numbers look the same";
  EXPECT_EQ(Mismatches(one, two, {0, 0, 639, 479}, digit), 0) << "pages that differ elsewhere";
  EXPECT_GT(Count(one, kLine1, kWhite), 200) << "no text on the page";

  // Box 0 at (200, 200), 240 x 32, in its back colour: empty, then with "Ken" from its left.
  constexpr Rect kBox = {200, 200, 439, 231};
  constexpr uint32_t kBoxBack = 0xFFFAEB;
  EXPECT_EQ(Count(one, kBox, kBoxBack), 240 * 32) << "no empty box";
  const PicImage name = Png(out / "name.png");
  EXPECT_LT(Count(name, kBox, kBoxBack), 240 * 32 - 50) << "no letters in the box";
  EXPECT_EQ(Count(name, {260, 200, 439, 231}, kBoxBack), 180 * 32) << "more than three letters";

  // After the second visit: two visitors, name 0 the second one's, the bell not rung in time.
  const fs::path saves = root_ / "guest/SAVEDATA";
  EXPECT_EQ(Int32At(saves / "save999.sav", 0), 2) << "G[0]: the visitors";
  EXPECT_EQ(Int32At(saves / "save999.sav", 4), 0) << "G[1]: the bell's wait";
  EXPECT_EQ(TextAt(saves / "save999.sav", 16000, 33), "Ivy") << "name 0";
  EXPECT_EQ(TextAt(saves / "save000.sav", 152, 128), "Guest Ken") << "the save title";

  // The first visit's Enter at frame 300 rang the bell: silence before it, the chime after it.
  const Captured rung = ReadCapture(out / "visit1.wav");
  EXPECT_EQ(Peak(rung, 0, 290 * 16), 0) << "a sound before the bell";
  EXPECT_GT(Peak(rung, 300 * 16, 300 * 16 + 500), 4000) << "no bell after the Enter";
  const Captured late = ReadCapture(out / "visit2.wav");
  EXPECT_FALSE(late.data.empty());
  EXPECT_EQ(Peak(late, 0, 60000), 0) << "a bell the second visit did not ring";

  // The menu in its Shift-JIS texts: slot 0 empty at the first save, then labelled.
  const std::string menu = ReadFile(out / "menu.txt");
  for (const char* item :
       {"menu: Save…", "menu: Load…", "item 10000: (empty)",
        "item 10000 checked: 01/01(00:00) Guest Ken", "item 7426: Quit the game"})
    EXPECT_NE(menu.find(item), std::string::npos) << item << " not in the menu:\n" << menu;
}

// The crossing: the title's wait, the speaker's name typed before the text with NAME_MOD 0 and
// shown nowhere with 1 in the frameless window, the save at the choice labelled with the save
// title set before it, the answer taken; the start's end line names a frame before every key
// the whole play gives the choice.
TEST_F(AuthoringTest, CrossingNamesItsSpeakerAndGivesTheChoiceItsKeysInTime) {
  ASSERT_EQ(Steps("crossing"), 0) << log_;
  ASSERT_EQ(Steps("crossing-wait"), 0) << log_;
  const std::string said = "waits for a choice, and the scripted input is used up";
  const size_t at = log_.find("marrowline: frame ");
  ASSERT_NE(at, std::string::npos) << log_;
  ASSERT_NE(log_.find(said), std::string::npos) << log_;
  const int32_t waits = std::stoi(log_.substr(at + 18));
  EXPECT_NE(guide_.find("prints `marrowline: frame " + std::to_string(waits) + ": "),
            std::string::npos)
      << "the guide names another frame than " << waits;
  // Every event of the whole play that is not in the start comes after that frame.
  const std::string start = ReadFile(src_ / "docs/authoring/title/start.txt");
  std::istringstream events(ReadFile(src_ / "docs/authoring/title/input.txt"));
  std::string event;
  int32_t later = 0;
  while (std::getline(events, event)) {
    if (event.empty() || event[0] == '#' || start.find(event) != std::string::npos) continue;
    EXPECT_GT(std::stoi(event), waits) << event;
    ++later;
  }
  EXPECT_GE(later, 6);

  ASSERT_EQ(Steps("crossing-test"), 0) << log_;
  const fs::path saves = root_ / "crossing/SAVEDATA";
  EXPECT_EQ(Int32At(saves / "save999.sav", 0), 1) << "G[0]: the first answer";
  EXPECT_EQ(TextAt(saves / "save000.sav", 152, 128), "At the crossing") << "the save title";
  const std::string menu = ReadFile(root_ / "crossing-menu.txt");
  EXPECT_NE(menu.find("popup answered 10000"), std::string::npos) << menu;

  // "Ann  Which way, then?" and, with the name window the frameless window does not have,
  // "Which way, then?": the same line without the name's three letters.
  const PicImage named = Png(root_ / "crossing.png");
  ASSERT_EQ(Steps("crossing-name-window"), 0) << log_;
  const PicImage nameless = Png(root_ / "name-window.png");
  const int32_t withName = Count(named, kLine1, kWhite), without = Count(nameless, kLine1, kWhite);
  EXPECT_GT(without, 200) << "no text on the line";
  EXPECT_GT(withName, without + 60) << "the name is not typed before the text";
  EXPECT_GT(Count(named, {kLine1.x1, kLine1.y1, kLine1.x1 + 3 * kHalfWidth - 1, kLine1.y2}, kWhite),
            30)
      << "no name at the start of the line";
  EXPECT_EQ(ReadFile(root_ / "crossing/Gameexe.ini"),
            ReadFile(src_ / "docs/authoring/title/Gameexe.ini"))
      << "the steps did not put the settings back";
}

// Every kind of picture picconv makes, the click map and the CG table, each seen where the
// scene shows it: the room and the friend over it with her half-transparent shadow, the mask
// wipe half done (the light side first), the night with the star's cells turning.
TEST_F(AuthoringTest, PicturesShowEveryKindAndTheDataFilesWork) {
  ASSERT_EQ(Steps("pictures"), 0) << log_;
  ASSERT_EQ(Run("timeout 120 build/release/marrowline --headless --input "
                "docs/authoring/pictures/input.txt --shot 140:room.png --shot 360:wipe.png "
                "--shot 490:night-a.png --shot 500:night-b.png pictures"),
            0)
      << log_;
  const std::string dir = (src_ / "docs/authoring/pictures").string() + "/";
  const PicImage room = Over(Png(dir + "room.png"), Png(dir + "friend.png"));
  const PicImage night = Png(dir + "night.png");
  const PicImage star = Png(dir + "star.png", 128, 32);
  constexpr Rect kAbove = {0, 0, 639, 383};  // this game's message window starts at y 384

  EXPECT_EQ(Mismatches(Png(root_ / "room.png"), room, kAbove), 0);
  const PicImage wipe = Png(root_ / "wipe.png");
  EXPECT_EQ(Mismatches(wipe, room, {0, 0, 99, 383}), 0) << "the dark side is not the room";
  EXPECT_EQ(Mismatches(wipe, night, {540, 0, 639, 383}), 0) << "the light side is not the night";

  // The star, object 0 at (560, 40): each shot shows one of its four cells over the night.
  constexpr Rect kStar = {560, 40, 591, 71};
  int32_t cells[2] = {-1, -1};
  for (int32_t i = 0; i < 2; ++i) {
    const PicImage shot = Png(root_ / (i == 0 ? "night-a.png" : "night-b.png"));
    EXPECT_EQ(Mismatches(shot, night, kAbove, kStar), 0);
    for (int32_t cell = 0; cell < 4 && cells[i] < 0; ++cell) {
      bool same = true;
      for (int32_t y = 0; y < 32 && same; ++y)
        for (int32_t x = 0; x < 32 && same; ++x) {
          const bool opaque =
              star.bgra[(static_cast<size_t>(y) * 128 + cell * 32 + x) * 4 + 3] != 0;
          same = Rgb(shot, kStar.x1 + x, kStar.y1 + y) ==
                 (opaque ? Rgb(star, cell * 32 + x, y) : Rgb(night, kStar.x1 + x, kStar.y1 + y));
        }
      if (same) cells[i] = cell;
    }
    EXPECT_GE(cells[i], 0) << "shot " << i << " shows no cell of the star";
  }
  EXPECT_NE(cells[0], cells[1]) << "the star does not turn";

  const fs::path globals = root_ / "pictures/SAVEDATA/save999.sav";
  EXPECT_EQ(Int32At(globals, 0), 2) << "G[0]: the click was on the right door";
  EXPECT_EQ(Int32At(globals, 4), 75) << "G[1]: three of the four pictures of the table";
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(Int32At(globals, 8000 + 4 * i), i < 3 ? 1 : 0) << "Z[" << i << "]";
}

// Debug mode on the story: the play writes one log into _DebugMessageLog with the choice it
// took, and the script reports no error; with the windows left open before the save, the log
// names the refused save point at the save's line.
TEST_F(AuthoringTest, DebugModeLogsThePlay) {
  ASSERT_EQ(Steps("story"), 0) << log_;
  ASSERT_EQ(Steps("debug"), 0) << log_;
  std::vector<fs::path> logs;
  for (const auto& e : fs::directory_iterator(root_ / "story/_DebugMessageLog"))
    logs.push_back(e.path());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].filename().string().rfind("DB", 0), 0u) << logs[0];
  const std::string text = ReadFile(logs[0]);
  EXPECT_NE(text.find(Sjis("選択結果")), std::string::npos) << "no choice in the log";
  EXPECT_NE(text.find(Sjis("= 2 ： Into the woods")), std::string::npos) << "another answer";
  EXPECT_EQ(text.find(Sjis("■ＥＲＲ")), std::string::npos) << "a script error";

  ASSERT_EQ(Steps("debug-mistake"), 0) << log_;
  EXPECT_NE(log_.find("Seen0002(00005)"), std::string::npos) << log_;
  logs.clear();
  for (const auto& e : fs::directory_iterator(root_ / "story/_DebugMessageLog"))
    logs.push_back(e.path());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(ReadFile(logs[0]).find(Sjis("Seen0002(00005)\r\n■ＥＲＲ：DATASAVE_SAVEPOINT\r\n")),
            std::string::npos)
      << "no refused save point at line 5 of scene 2";
}

}  // namespace
