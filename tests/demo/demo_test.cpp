// The demo game end to end: demo/build.sh makes the game folder from the sources in demo/ with
// the tools built beside the tests, the player plays it headless along demo/input.txt and writes
// the screenshots demo/shots.txt names, and each screenshot shows what it is named for. The
// pictures to compare with are drawn again here by the demo's art library (the same code demogen
// ran), and the windows are found in the screenshots by the opaque pixels of their frame pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/bytes.h"
#include "platform/common/png.h"
#include "tests/support/build_folder.h"
#include "tools/lib/demoart.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kW = kDemoScreenWidth;
constexpr int32_t kH = kDemoScreenHeight;
constexpr int32_t kWakuBorder = 16;            // frame type 1: corner pieces of 16 x 16
constexpr int32_t kNameWakuBorder = 8;         // frame type 4: corner pieces of 8 x 8
constexpr int32_t kCursorSize = 16;            // the key-wait cursor's frames
constexpr uint32_t kTextColour = 0xFFFAEB;     // colour 0 of the colour table: 255, 250, 235
constexpr uint32_t kBacklogColour = 0xFFD278;  // colour 254, the text of the pages looked back at
// The middle of the second answer's row in the choice window (window 63 at 180, 120).
constexpr int32_t kAnswerX = 300;
constexpr int32_t kAnswerY = 182;
// The name the other play types into the box, as long as the one demo/input.txt types.
constexpr char kOtherName[] = "Ivy";
constexpr int32_t kHalfWidth = 12;                  // a half-width character of the 24-pixel text
constexpr char kNoData[] = "(empty)";               // #SAVE_NODATA
constexpr char kSaveTitle[] = "At the lake with ";  // and the name typed

uint32_t Rgb(const PicImage& p, int32_t x, int32_t y) {
  const uint8_t* px = &p.bgra[(static_cast<size_t>(y) * p.width + x) * 4];
  return px[2] << 16 | px[1] << 8 | px[0];
}
uint8_t Alpha(const PicImage& p, int32_t x, int32_t y) {
  return p.bgra[(static_cast<size_t>(y) * p.width + x) * 4 + 3];
}
int32_t Channel(uint32_t rgb, int32_t k) { return static_cast<int32_t>(rgb >> (8 * k) & 0xFF); }

// A picture with straight alpha composed over an opaque one, as the compositor blends.
PicImage Over(const PicImage& back, const PicImage& front) {
  PicImage out = back;
  for (size_t i = 0; i < out.bgra.size(); i += 4) {
    const int32_t a = front.bgra[i + 3];
    for (size_t k = 0; k < 3; ++k) {
      const int32_t d = back.bgra[i + k], s = front.bgra[i + k];
      out.bgra[i + k] = static_cast<uint8_t>(d + a * (s - d) / 255);
    }
  }
  return out;
}

struct Rect {
  int32_t x1, y1, x2, y2;  // inclusive
  bool Holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Every place in the area where the opaque pixels of the piece (x, y, w, h of the picture)
// appear unchanged in the shot, as the piece's top-left corner.
std::vector<std::pair<int32_t, int32_t>> Find(const PicImage& shot, const PicImage& pic, Rect piece,
                                              Rect area) {
  std::vector<std::pair<int32_t, int32_t>> found;
  const int32_t w = piece.x2 - piece.x1 + 1, h = piece.y2 - piece.y1 + 1;
  for (int32_t y = std::max(0, area.y1); y <= std::min(kH - h, area.y2); ++y)
    for (int32_t x = std::max(0, area.x1); x <= std::min(kW - w, area.x2); ++x) {
      bool match = true;
      for (int32_t v = 0; v < h && match; ++v)
        for (int32_t u = 0; u < w && match; ++u)
          if (Alpha(pic, piece.x1 + u, piece.y1 + v) == 255)
            match = Rgb(shot, x + u, y + v) == Rgb(pic, piece.x1 + u, piece.y1 + v);
      if (match) found.push_back({x, y});
    }
  return found;
}

// A window's rectangle from the top-left and bottom-right corner pieces of its frame, found in
// the area; false unless each corner is found exactly once.
bool FindWindow(const PicImage& shot, const PicImage& frame, int32_t border, Rect area, Rect* out) {
  const auto tl = Find(shot, frame, {0, 0, border - 1, border - 1}, area);
  const auto br =
      Find(shot, frame,
           {frame.width - border, frame.height - border, frame.width - 1, frame.height - 1}, area);
  if (tl.size() != 1 || br.size() != 1) return false;
  *out = {tl[0].first, tl[0].second, br[0].first + border - 1, br[0].second + border - 1};
  return out->x2 > out->x1 + 2 * border && out->y2 > out->y1 + 2 * border;
}

// Pixels of the text colour inside a rectangle.
int32_t TextPixels(const PicImage& shot, Rect r) {
  int32_t n = 0;
  for (int32_t y = r.y1; y <= r.y2; ++y)
    for (int32_t x = r.x1; x <= r.x2; ++x) n += Rgb(shot, x, y) == kTextColour ? 1 : 0;
  return n;
}

// Pixels outside the rectangles that differ from the expected picture.
int32_t MismatchesOutside(const PicImage& shot, const PicImage& want,
                          const std::vector<Rect>& skip) {
  int32_t n = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      if (std::any_of(skip.begin(), skip.end(), [&](const Rect& r) { return r.Holds(x, y); }))
        continue;
      n += Rgb(shot, x, y) != Rgb(want, x, y) ? 1 : 0;
    }
  return n;
}

class DemoTest : public ::testing::Test {
 protected:
  // Builds the game folder from the sources into a fresh folder and plays it once for every test.
  static void SetUpTestSuite() {
    const char* source = std::getenv("MARROWLINE_SOURCE");
    ASSERT_NE(source, nullptr) << "MARROWLINE_SOURCE names the source tree";
    const fs::path src = source;
    // A repeated run of the suite builds and plays afresh.
    names_.clear();
    debugLog_.clear();
    typedName_.clear();
    std::random_device rd;
    dir_ = new fs::path(fs::temp_directory_path() / ("marrowline_demo_" + std::to_string(rd())));
    fs::create_directories(*dir_);
    const fs::path game = *dir_ / "game", log = *dir_ / "log";
    ASSERT_EQ(Run("bash " + (src / "demo" / "build.sh").string() + " " +
                      SupportBuildFolder().string() + " " + game.string(),
                  log),
              0)
        << Log(log);
    // Debug mode on, with one debug log a run in a folder that is already there (its making
    // would be said in a box): the log tells every script error and refused save point.
    std::ofstream(game / "Gameexe.ini", std::ios::app) << "\n#MEMORY=1\n#DEBUG_MESSAGE_LOG=1\n";
    fs::create_directories(game / "_DebugMessageLog");
    std::string shots, nightFrame, nameFrame;
    std::ifstream list(src / "demo" / "shots.txt");
    for (std::string line; std::getline(list, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string frame, name;
      words >> frame >> name;
      shots += " --shot " + frame + ":" + (*dir_ / (name + ".png")).string();
      names_.push_back(name);
      if (EndsWith(name, "-night")) nightFrame = frame;
      if (EndsWith(name, "-name")) nameFrame = frame;
    }
    playExit_ = Run((SupportBuildFolder() / "marrowline").string() + " --headless --input " +
                        (src / "demo" / "input.txt").string() + shots + " --audio-out " +
                        (*dir_ / "sound.wav").string() + " --popup-log " +
                        (*dir_ / "popups.txt").string() + " " + game.string(),
                    log);
    playLog_ = Log(log);
    for (const fs::directory_entry& e : fs::directory_iterator(game / "_DebugMessageLog"))
      debugLog_ += Log(e.path());
    // The other answer to Mira's question, given with the pointer, and another name typed: the
    // same play with the lines of the answer by key replaced by a move onto the second answer
    // and a click there, and the letters of the name by those of kOtherName, in a game folder of
    // its own, with shots where the first play shows the night and the name.
    std::ifstream in(src / "demo" / "input.txt");
    std::ofstream other(*dir_ / "input2.txt");
    std::vector<std::string> byKey;
    size_t letters = 0;
    for (std::string line; std::getline(in, line);) {
      const std::string frame = line.substr(0, line.find(' '));
      if (line.find("# the name typed") != std::string::npos) {
        typedName_ += line.substr(line.find(" char ") + 6, 1);
        ASSERT_LT(letters, std::strlen(kOtherName)) << "demo/input.txt: a longer name";
        other << frame << " char " << kOtherName[letters++] << "\n";
        continue;
      }
      if (line.find("# the answer by key") == std::string::npos) {
        other << line << "\n";
        continue;
      }
      byKey.push_back(frame);
      if (byKey.size() != 4) continue;
      const std::string at = " " + std::to_string(kAnswerX) + " " + std::to_string(kAnswerY);
      other << byKey[0] << " move" << at << "\n"
            << byKey[2] << " press" << at << "\n"
            << byKey[3] << " release" << at << "\n";
    }
    ASSERT_EQ(byKey.size(), 4u) << "demo/input.txt: the answer by key is not four lines";
    ASSERT_EQ(letters, std::strlen(kOtherName)) << "demo/input.txt: the name is not typed";
    other.close();
    const fs::path game2 = *dir_ / "game2";
    names_.push_back("other-answer");
    names_.push_back("other-name");
    ASSERT_FALSE(nightFrame.empty()) << "demo/shots.txt names no night shot";
    ASSERT_FALSE(nameFrame.empty()) << "demo/shots.txt names no name shot";
    ASSERT_EQ(Run("bash " + (src / "demo" / "build.sh").string() + " " +
                      SupportBuildFolder().string() + " " + game2.string(),
                  log),
              0)
        << Log(log);
    otherExit_ = Run((SupportBuildFolder() / "marrowline").string() + " --headless --input " +
                         (*dir_ / "input2.txt").string() + " --shot " + nightFrame + ":" +
                         (*dir_ / "other-answer.png").string() + " --shot " + nameFrame + ":" +
                         (*dir_ / "other-name.png").string() + " " + game2.string(),
                     log);
    otherLog_ = Log(log);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    dir_ = nullptr;
  }
  static int Run(const std::string& command, const fs::path& log) {
    const int rc = std::system((command + " >" + log.string() + " 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  static std::string Log(const fs::path& log) {
    std::ifstream f(log);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static bool EndsWith(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  }
  // The screenshot of the name in demo/shots.txt that ends in the suffix (e.g. "-title").
  static PicImage Shot(const std::string& suffix) {
    PicImage p;
    for (const std::string& name : names_) {
      if (!EndsWith(name, suffix)) continue;
      int32_t w = 0, h = 0;
      EXPECT_TRUE(PlatPngRead((*dir_ / (name + ".png")).c_str(), &p.bgra, &w, &h)) << name;
      EXPECT_EQ(w, kW);
      EXPECT_EQ(h, kH);
      p.width = kW;
      p.height = kH;
      p.bgra.resize(static_cast<size_t>(kW) * kH * 4);
      return p;
    }
    ADD_FAILURE() << "demo/shots.txt names no shot ending in " << suffix;
    p.width = kW;
    p.height = kH;
    p.bgra.assign(static_cast<size_t>(kW) * kH * 4, 0);
    return p;
  }

  // The message window's frame in a screenshot, with its properties checked: it stands where
  // Gameexe.ini places it (8 pixels from the left and from the bottom), and the line of each edge
  // runs unbroken between the corners as the frame picture draws it.
  static Rect MessageWindow(const PicImage& shot, bool named = false) {
    const PicImage frame = DemoWindowFrame();
    Rect w{};
    EXPECT_TRUE(FindWindow(shot, frame, kWakuBorder, {0, kH / 2, kW - 1, kH - 1}, &w))
        << "no message window frame in the lower half";
    EXPECT_EQ(w.x1, 8);
    EXPECT_EQ(w.y2, kH - 1 - 8);
    // The name window stands on the top edge and covers part of it.
    const Rect name = named ? NameWindow(shot, w) : Rect{-1, -1, -1, -1};
    const auto expect = [&](int32_t x, int32_t y, int32_t fx, int32_t fy) {
      return name.Holds(x, y) || Rgb(shot, x, y) == Rgb(frame, fx, fy) ? 0 : 1;
    };
    int32_t broken = 0;
    for (int32_t d = 0; d < kDemoWindowFrameLine; ++d) {
      const int32_t midX = frame.width / 2, midY = frame.height / 2;
      for (int32_t x = w.x1 + kWakuBorder; x <= w.x2 - kWakuBorder; ++x) {
        broken += expect(x, w.y1 + d, midX, d);
        broken += expect(x, w.y2 - d, midX, frame.height - 1 - d);
      }
      for (int32_t y = w.y1 + kWakuBorder; y <= w.y2 - kWakuBorder; ++y) {
        broken += expect(w.x1 + d, y, d, midY);
        broken += expect(w.x2 - d, y, frame.width - 1 - d, midY);
      }
    }
    EXPECT_EQ(broken, 0) << "pixels of the frame's edge lines that are not the frame's";
    return w;
  }

  // The name window's frame just above the message window's top edge.
  static Rect NameWindow(const PicImage& shot, const Rect& message) {
    Rect w{};
    EXPECT_TRUE(FindWindow(shot, DemoNameFrame(), kNameWakuBorder,
                           {message.x1, message.y1 - 60, message.x2, message.y1 + 20}, &w))
        << "no name window frame above the message window";
    return w;
  }

  // True when one of the key-wait cursor's frames shows inside the rectangle.
  static bool KeyCursorIn(const PicImage& shot, const Rect& r) {
    const PicImage cursor = DemoKeyCursor();
    for (int32_t k = 0; k < cursor.width / kCursorSize; ++k)
      if (!Find(shot, cursor, {k * kCursorSize, 0, (k + 1) * kCursorSize - 1, kCursorSize - 1}, r)
               .empty())
        return true;
    return false;
  }

  static fs::path* dir_;
  static std::vector<std::string> names_;
  static int playExit_, otherExit_;
  static std::string playLog_, otherLog_;
  static std::string debugLog_;   // the first play's debug log, Shift-JIS
  static std::string typedName_;  // the letters demo/input.txt types into the name box
};

fs::path* DemoTest::dir_ = nullptr;
std::vector<std::string> DemoTest::names_;
int DemoTest::playExit_ = -1;
int DemoTest::otherExit_ = -1;
std::string DemoTest::playLog_;
std::string DemoTest::otherLog_;
std::string DemoTest::debugLog_;
std::string DemoTest::typedName_;

// The one thing a play says on the error stream is the message box that asks before a load, in
// the caption and the question the demo's Gameexe.ini gives it (answered yes from the input file).
bool OnlyTheLoadQuestion(const std::string& log) {
  const std::string box = "marrowline: message box \"Load\": Load this slot?";
  return log.rfind(box, 0) == 0 && log.find("marrowline:", 1) == std::string::npos &&
         log.size() > 6 && log.compare(log.size() - 6, 6, " -> 6\n") == 0;
}

TEST_F(DemoTest, PlaysToItsEndWithEveryShotAndSavesIntoTwoSlots) {
  EXPECT_EQ(playExit_, 0) << playLog_;
  EXPECT_TRUE(OnlyTheLoadQuestion(playLog_)) << playLog_;
  EXPECT_EQ(otherExit_, 0) << otherLog_;
  EXPECT_TRUE(OnlyTheLoadQuestion(otherLog_)) << otherLog_;
  // No script error and no refused save point: the lines that start "■ＥＲＲ：".
  EXPECT_FALSE(debugLog_.empty()) << "no debug log";
  EXPECT_EQ(debugLog_.find("\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46"), std::string::npos)
      << debugLog_;
  for (const std::string& name : names_) EXPECT_TRUE(fs::exists(*dir_ / (name + ".png"))) << name;
  // Slot 0 from the menu, slot 1 at the end of the story.
  for (const char* slot : {"save000.sav", "save001.sav"}) {
    const fs::path save = *dir_ / "game" / "SAVEDATA" / slot;
    ASSERT_TRUE(fs::exists(save)) << slot;
    EXPECT_GT(fs::file_size(save), 288u) << slot;  // the header and the saved game behind it
  }
}

// The tune plays from the title on: the sound the player put out holds a loud part in every
// second after the first.
TEST_F(DemoTest, TheTunePlaysThroughout) {
  std::ifstream f(*dir_ / "sound.wav", std::ios::binary);
  const std::vector<uint8_t> wav(std::istreambuf_iterator<char>(f), {});
  const auto u32 = [&](size_t at) { return ReadU32(&wav[at]); };
  uint32_t rate = 0, frameBytes = 0;
  size_t data = 0, dataSize = 0;
  for (size_t at = 12; at + 8 <= wav.size(); at += 8 + ((u32(at + 4) + 1) & ~1u)) {
    const std::string id(wav.begin() + at, wav.begin() + at + 4);
    if (id == "fmt " && at + 24 <= wav.size()) {
      ASSERT_EQ(ReadU16(&wav[at + 8]), 1) << "PCM";
      ASSERT_EQ(ReadU16(&wav[at + 22]), 16) << "bits a sample";
      rate = u32(at + 12);
      frameBytes = ReadU16(&wav[at + 20]);
    } else if (id == "data") {
      data = at + 8;
      dataSize = std::min<size_t>(u32(at + 4), wav.size() - data);
      break;
    }
  }
  ASSERT_GT(rate, 0u);
  ASSERT_GT(frameBytes, 0u);
  const size_t second = size_t(rate) * frameBytes, seconds = dataSize / second;
  EXPECT_GE(seconds, 15u);
  for (size_t s = 1; s < seconds; ++s) {
    int32_t peak = 0;
    for (size_t at = data + s * second; at + 1 < data + (s + 1) * second; at += 2)
      peak = std::max(peak, std::abs(ReadI16(&wav[at])));
    EXPECT_GT(peak, 3000) << "second " << s;
  }
}

TEST_F(DemoTest, TitleShowsTheTitlePicture) {
  EXPECT_EQ(MismatchesOutside(Shot("-title"), DemoTitle(), {}), 0);
}

// Halfway through the cross-fade every pixel is the title and the hills mixed at one level.
TEST_F(DemoTest, CrossFadeMixesTheTitleAndTheHillsAtOneLevel) {
  const PicImage shot = Shot("-crossfade"), from = DemoTitle(), to = DemoHills();
  std::vector<double> levels;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t a = Channel(Rgb(from, x, y), k), b = Channel(Rgb(to, x, y), k);
        if (std::abs(b - a) >= 64)
          levels.push_back(double(Channel(Rgb(shot, x, y), k) - a) / (b - a));
      }
  ASSERT_FALSE(levels.empty());
  std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
  const double t = levels[levels.size() / 2];
  EXPECT_GT(t, 0.05);
  EXPECT_LT(t, 0.95);
  int32_t off = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t a = Channel(Rgb(from, x, y), k), b = Channel(Rgb(to, x, y), k);
        off += std::abs(Channel(Rgb(shot, x, y), k) - (a + (b - a) * t)) > 3 ? 1 : 0;
      }
  EXPECT_EQ(off, 0) << "channels away from the mix at level " << t;
}

// The hills with the framed message window: its text, its back darkened toward blue, the
// key-wait cursor, and the hills unchanged everywhere else.
TEST_F(DemoTest, HillsShowTheFramedWindowWithTextAndTheKeyCursor) {
  const PicImage shot = Shot("-hills"), hills = DemoHills();
  const Rect w = MessageWindow(shot);
  EXPECT_EQ(MismatchesOutside(shot, hills, {w}), 0);
  const Rect inside{w.x1 + kWakuBorder, w.y1 + kWakuBorder, w.x2 - kWakuBorder, w.y2 - kWakuBorder};
  EXPECT_GT(TextPixels(shot, inside), 300);
  EXPECT_TRUE(KeyCursorIn(shot, inside));
  // The back (ATTR 40, 50, 110 at 220) darkens the picture behind it, red the most and blue the
  // least; text, shadows and the cursor cover a small part of it.
  int32_t darker = 0, all = 0;
  int64_t redKept = 0, blueKept = 0, redBefore = 0, blueBefore = 0;
  for (int32_t y = inside.y1; y <= inside.y2; ++y)
    for (int32_t x = inside.x1; x <= inside.x2; ++x) {
      const uint32_t s = Rgb(shot, x, y), h = Rgb(hills, x, y);
      ++all;
      if (Channel(s, 0) < Channel(h, 0) && Channel(s, 1) < Channel(h, 1) &&
          Channel(s, 2) < Channel(h, 2) && s != kTextColour) {
        ++darker;
        redKept += Channel(s, 2), redBefore += Channel(h, 2);
        blueKept += Channel(s, 0), blueBefore += Channel(h, 0);
      }
    }
  EXPECT_GT(darker, all * 8 / 10) << "of " << all << " pixels inside the frame";
  EXPECT_LT(redKept * blueBefore, blueKept * redBefore) << "red is not darkened more than blue";
}

// Text comes out at the player's speed: part way through the first page the window shows the
// start of what it shows once the page is complete.
TEST_F(DemoTest, TextAppearsCharacterByCharacter) {
  const PicImage typing = Shot("-typing"), page = Shot("-hills");
  const Rect w = MessageWindow(typing);
  int32_t shown = 0, notOnThePage = 0;
  for (int32_t y = w.y1; y <= w.y2; ++y)
    for (int32_t x = w.x1; x <= w.x2; ++x) {
      if (Rgb(typing, x, y) != kTextColour) continue;
      ++shown;
      notOnThePage += Rgb(page, x, y) != kTextColour ? 1 : 0;
    }
  EXPECT_GT(shown, 20);
  EXPECT_LT(shown, TextPixels(page, w) * 9 / 10);
  EXPECT_EQ(notOnThePage, 0);
  EXPECT_FALSE(KeyCursorIn(typing, w)) << "a key-wait cursor before the page is complete";
}

// Mira over the lake, with her name in the name window above the message window.
TEST_F(DemoTest, LakeShowsTheCharacterAndHerNameWindow) {
  const PicImage shot = Shot("-lake");
  const Rect w = MessageWindow(shot, true), name = NameWindow(shot, w);
  EXPECT_EQ(MismatchesOutside(shot, Over(DemoLake(), DemoCharacter()), {w, name}), 0);
  EXPECT_GT(TextPixels(shot, name), 20) << "no name in the name window";
  EXPECT_GT(TextPixels(shot, w), 300);
}

// The night and Mira, composed into one picture by one command and shown through a transition.
TEST_F(DemoTest, NightShowsTheBackgroundAndTheCharacterTogether) {
  const PicImage shot = Shot("-night");
  const Rect w = MessageWindow(shot, true), name = NameWindow(shot, w);
  EXPECT_EQ(MismatchesOutside(shot, Over(DemoNight(), DemoCharacter()), {w, name}), 0);
}

// Answered with the pointer on the second answer, the hills come back with Mira on them.
TEST_F(DemoTest, TheOtherAnswerShowsTheHillsAndTheCharacterTogether) {
  const PicImage shot = Shot("other-answer");
  const Rect w = MessageWindow(shot, true), name = NameWindow(shot, w);
  EXPECT_EQ(MismatchesOutside(shot, Over(DemoHills(), DemoCharacter()), {w, name}), 0);
  EXPECT_TRUE(KeyCursorIn(shot, w));
}

// The question's answers in a framed window of their own above the message window; the answer
// the arrow key went to is shown as a band: its row inverted, nothing else changed.
TEST_F(DemoTest, TheChoiceShowsItsAnswersAndTheHighlightedOneAsABand) {
  const PicImage question = Shot("-question"), choice = Shot("-choice");
  const PicImage frame = DemoWindowFrame();
  Rect w{};
  ASSERT_TRUE(FindWindow(question, frame, kWakuBorder, {0, 0, kW - 1, kH / 2}, &w))
      << "no choice window in the upper half";
  EXPECT_EQ(w.x1, 180);
  EXPECT_EQ(w.y1, 120);
  const Rect inside{w.x1 + kWakuBorder, w.y1 + kWakuBorder, w.x2 - kWakuBorder, w.y2 - kWakuBorder};
  EXPECT_GT(TextPixels(question, inside), 300) << "no answers in the choice window";
  Rect band{kW, kH, -1, -1};
  int32_t changed = 0, notInverted = 0;
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const uint32_t a = Rgb(question, x, y), b = Rgb(choice, x, y);
      if (a == b) continue;
      ++changed;
      notInverted += b == (~a & 0xFFFFFF) ? 0 : 1;
      band = {std::min(band.x1, x), std::min(band.y1, y), std::max(band.x2, x),
              std::max(band.y2, y)};
    }
  EXPECT_GT(changed, 2000);
  EXPECT_EQ(notInverted, 0) << "changed pixels that are not the inverse of the question's";
  // One row of the first answer, inside the window.
  EXPECT_TRUE(w.Holds(band.x1, band.y1) && w.Holds(band.x2, band.y2));
  EXPECT_LT(band.y1, kAnswerY - 15);
  EXPECT_LE(band.y2 - band.y1 + 1, 30);
  EXPECT_GT(band.x2 - band.x1, (inside.x2 - inside.x1) * 3 / 4);
}

// Page Up at the lake looks back twice: the first page of the hills comes back in the message
// window in the backlog's colour, letter for letter where it stood, over the lake.
TEST_F(DemoTest, TheBacklogShowsTheFirstPageAgainInItsOwnColour) {
  const PicImage shot = Shot("-backlog"), page = Shot("-hills");
  const Rect w = MessageWindow(shot);
  EXPECT_EQ(MismatchesOutside(shot, Over(DemoLake(), DemoCharacter()), {w}), 0);
  int32_t letters = 0, moved = 0;
  for (int32_t y = w.y1; y <= w.y2; ++y)
    for (int32_t x = w.x1; x <= w.x2; ++x) {
      if (Rgb(page, x, y) != kTextColour) continue;
      ++letters;
      moved += Rgb(shot, x, y) == kBacklogColour ? 0 : 1;
    }
  EXPECT_GT(letters, 300);
  EXPECT_EQ(moved, 0) << "letters of the page not drawn in the backlog's colour";
  EXPECT_EQ(TextPixels(shot, w), 0) << "text in the live page's colour while looking back";
  EXPECT_FALSE(KeyCursorIn(shot, w));
}

// Where the snow scene puts the lantern (object 0).
constexpr Rect kLantern{120, 236, 120 + kDemoLanternWidth - 1, 236 + kDemoLanternHeight - 1};

// The shake of the night: demo/Gameexe.ini's table 0, steps of an offset held a time. Shots one
// step apart (7 frames of 16 ms: a step of 96 ms ends once more than its time has passed) show
// the night moved by each step in turn, pixel for pixel where it still covers the screen, and
// then back in place.
TEST_F(DemoTest, TheScreenShakesAlongItsTableAndComesBackInPlace) {
  const char* source = std::getenv("MARROWLINE_SOURCE");
  ASSERT_NE(source, nullptr);
  std::ifstream ini(fs::path(source) / "demo" / "Gameexe.ini");
  std::vector<std::array<int32_t, 3>> steps;
  for (std::string line; std::getline(ini, line);) {
    if (line.rfind("#SHAKE.000=", 0) != 0) continue;
    std::istringstream in(line.substr(line.find('=') + 1));
    std::array<int32_t, 3> s{};
    char open = 0, comma1 = 0, comma2 = 0, close = 0;
    while (in >> open >> s[0] >> comma1 >> s[1] >> comma2 >> s[2] >> close && open == '(')
      steps.push_back(s);
  }
  ASSERT_EQ(steps.size(), 4u) << "demo/Gameexe.ini: #SHAKE.000 is not four steps";
  const PicImage night = DemoNight();
  const char* const shots[] = {"-shake-a", "-shake-b", "-shake-c", "-shake-d"};
  for (size_t i = 0; i < steps.size(); ++i) {
    const PicImage shot = Shot(shots[i]);
    const int32_t dx = steps[i][0], dy = steps[i][1];
    ASSERT_TRUE(dx != 0 || dy != 0);
    int32_t moved = 0, changed = 0;
    for (int32_t y = std::max(0, dy); y < std::min(kH, kH + dy); ++y)
      for (int32_t x = std::max(0, dx); x < std::min(kW, kW + dx); ++x) {
        moved += Rgb(shot, x, y) != Rgb(night, x - dx, y - dy) ? 1 : 0;
        changed += Rgb(shot, x, y) != Rgb(night, x, y) ? 1 : 0;
      }
    EXPECT_EQ(moved, 0) << shots[i] << ": pixels not the night moved by " << dx << ", " << dy;
    EXPECT_GT(changed, 10000) << shots[i] << ": the night did not move";
  }
  // Back in place as the lantern, the snow and the message window come: the night wherever they
  // are not (the window opens over the lower part, below the name window's top).
  const PicImage end = Shot("-shake-end");
  int32_t off = 0;
  for (int32_t y = 0; y < kH - 180; ++y)
    for (int32_t x = 0; x < kW; ++x)
      off += Rgb(end, x, y) != Rgb(night, x, y) && Rgb(end, x, y) != kDemoFlakeColour &&
                     !kLantern.Holds(x, y)
                 ? 1
                 : 0;
  EXPECT_EQ(off, 0) << "the night is not back in place";
}

// Then a lantern on object 0 at (120, 236), an ANM animation holding each of its four cells
// 120 ms, and snow over it. On the 16 ms virtual clock a hold of 120 ms ends on the eighth frame,
// so shots 8 frames apart show the next cell each time; every pixel is the night, the lantern's
// cell or a snowflake, and the snow falls from shot to shot.
TEST_F(DemoTest, TheLanternFlickersOnTheClockUnderFallingSnow) {
  constexpr int32_t kX = kLantern.x1, kY = kLantern.y1;
  const PicImage lantern = DemoLantern(), night = DemoNight();
  int32_t first = -1;
  std::vector<std::vector<bool>> snow;
  const char* const shots[] = {"-snow-a", "-snow-b", "-snow-c"};
  for (int32_t i = 0; i < 3; ++i) {
    const PicImage shot = Shot(shots[i]);
    const Rect w = MessageWindow(shot, true), name = NameWindow(shot, w);
    // The cell the lantern shows: the one all its pixels not under snow agree with.
    int32_t cell = -1;
    for (int32_t k = 0; k < kDemoLanternCells && cell < 0; ++k) {
      bool same = true;
      for (int32_t y = 0; y < kDemoLanternHeight && same; ++y)
        for (int32_t x = 0; x < kDemoLanternWidth && same; ++x) {
          const uint32_t got = Rgb(shot, kX + x, kY + y);
          same = got == kDemoFlakeColour || got == Rgb(lantern, k * kDemoLanternWidth + x, y);
        }
      if (same) cell = k;
    }
    ASSERT_GE(cell, 0) << shots[i] << ": the lantern shows none of its cells";
    if (first < 0) first = cell;
    EXPECT_EQ(cell, (first + i) % kDemoLanternCells) << shots[i];
    int32_t wrong = 0, flakes = 0;
    std::vector<bool> white(static_cast<size_t>(kW) * kH);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        if (kLantern.Holds(x, y) || w.Holds(x, y) || name.Holds(x, y)) continue;
        const uint32_t got = Rgb(shot, x, y);
        white[static_cast<size_t>(y) * kW + x] = got == kDemoFlakeColour;
        flakes += got == kDemoFlakeColour ? 1 : 0;
        wrong += got != kDemoFlakeColour && got != Rgb(night, x, y) ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << shots[i] << ": pixels neither the night nor snow";
    EXPECT_GE(flakes, 16 * 4) << shots[i] << ": fewer than four flakes in sight";
    if (!snow.empty()) {
      EXPECT_NE(white, snow.back()) << shots[i] << ": the snow stands still";
    }
    snow.push_back(white);
  }
}

// The popups of the play's popup log: each its answer and its items by id, "[ flags]: text".
struct Popup {
  int32_t answer = 0;
  std::map<int32_t, std::string> items;
};
std::vector<Popup> ReadPopups(const fs::path& path) {
  std::vector<Popup> popups;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    int32_t frame = 0, answer = 0, id = 0;
    if (std::sscanf(line.c_str(), "frame %d popup answered %d", &frame, &answer) == 2) {
      popups.push_back(Popup{answer, {}});
      continue;
    }
    const size_t at = line.find_first_not_of(' ');
    if (popups.empty() || at == std::string::npos ||
        std::sscanf(line.c_str() + at, "item %d", &id) != 1)
      continue;
    // After the id: the flags, then ": " and the text.
    popups.back().items[id] = line.substr(line.find_first_not_of("0123456789", at + 5));
  }
  return popups;
}

// The right-click menu is opened three times at the page after the name: its save item saves
// into the first slot, the next opening shows that slot labelled as #SAVE_FORMAT 1 gives it from
// the slot's save header (month/day(hour:minute) and the save title), checked as the newest and
// now open to loading, and the third opening loads it.
TEST_F(DemoTest, TheMenuSavesIntoASlotShowsItsLabelFromTheHeaderAndLoadsIt) {
  std::ifstream f(*dir_ / "game" / "SAVEDATA" / "save000.sav", std::ios::binary);
  std::vector<uint8_t> header(288);
  ASSERT_TRUE(f.read(reinterpret_cast<char*>(header.data()), 288));
  const auto u16 = [&](size_t at) { return ReadU16(&header[at]); };
  const std::string title(reinterpret_cast<const char*>(&header[152]));
  EXPECT_EQ(title, kSaveTitle + typedName_);
  char label[64];
  // The time: year, month, day of the week, day, hour, minute from byte 8 on.
  std::snprintf(label, sizeof label, "%02d/%02d(%02d:%02d) %s", u16(10), u16(14), u16(16), u16(18),
                title.c_str());
  const std::vector<Popup> popups = ReadPopups(*dir_ / "popups.txt");
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0].answer, 10000);
  EXPECT_EQ(popups[1].answer, 0);
  EXPECT_EQ(popups[2].answer, 11000);
  for (int32_t slot = 0; slot < 4; ++slot) {
    const std::string empty = std::string(": ") + kNoData;
    EXPECT_EQ(popups[0].items.at(10000 + slot), empty) << slot;              // save: any slot
    EXPECT_EQ(popups[0].items.at(11000 + slot), " greyed" + empty) << slot;  // load: none yet
    for (size_t k = 1; k < 3; ++k) {
      const std::string want = slot == 0 ? std::string(" checked: ") + label : empty;
      EXPECT_EQ(popups[k].items.at(10000 + slot), want) << slot;
      EXPECT_EQ(popups[k].items.at(11000 + slot), slot == 0 ? want : " greyed" + empty) << slot;
    }
  }
}

// The name typed into the box stands in the text where the page names the player: the page of
// the other play, which typed another name of the same length, differs only there, in the first
// three half-width characters of the first line.
TEST_F(DemoTest, TheNameTypedIntoTheBoxStandsInTheText) {
  const PicImage shot = Shot("-name"), other = Shot("other-name");
  const Rect w = MessageWindow(shot, true);
  Rect diff{kW, kH, -1, -1};
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      if (Rgb(shot, x, y) != Rgb(other, x, y))
        diff = {std::min(diff.x1, x), std::min(diff.y1, y), std::max(diff.x2, x),
                std::max(diff.y2, y)};
  ASSERT_GE(diff.x2, 0) << "the two names look the same";
  EXPECT_GE(diff.x1, w.x1 + kWakuBorder);
  EXPECT_LE(diff.x2, w.x1 + kWakuBorder + 3 * kHalfWidth + 8);
  EXPECT_GE(diff.y1, w.y1 + kWakuBorder);
  EXPECT_LE(diff.y2, w.y1 + kWakuBorder + 24 + 6);
  EXPECT_GT(TextPixels(shot, diff), 40) << "no letters of the name";
}

// Loaded back from the menu, the game shows the page it saved at again, the name in it: the same
// picture and the same letters in the window (the key-wait cursor may stand at another frame).
TEST_F(DemoTest, TheSlotLoadedFromTheMenuShowsTheSavedPageAgain) {
  const PicImage saved = Shot("-name"), loaded = Shot("-loaded");
  const Rect w = MessageWindow(loaded, true), name = NameWindow(loaded, w);
  EXPECT_EQ(MismatchesOutside(loaded, saved, {w}), 0);
  int32_t differ = 0;
  for (int32_t y = w.y1; y <= w.y2; ++y)
    for (int32_t x = w.x1; x <= w.x2; ++x)
      differ += (Rgb(saved, x, y) == kTextColour) != (Rgb(loaded, x, y) == kTextColour) ? 1 : 0;
  EXPECT_EQ(differ, 0) << "letters that are not where the saved page had them";
  EXPECT_GT(TextPixels(loaded, w), 300);
  EXPECT_GT(TextPixels(loaded, name), 20);
}

}  // namespace
