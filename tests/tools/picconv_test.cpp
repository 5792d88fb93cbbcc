// The picconv tool end to end: a PNG turned into each picture format decodes to the PNG's pixels;
// bad command lines and files are refused with a one-line reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/g00.h"
#include "graphics/m00.h"
#include "graphics/pdt.h"
#include "platform/common/png.h"
#include "tests/support/build_folder.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/anmwrite.h"

namespace {

// Gives each test its own temporary folder and the memory and blit tables the decoders and mask
// checks rely on. The tests run the real tool on files in that folder, then decode its output in
// this process.
class PicconvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("marrowline_picconv_" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    MemInit();
    BltBuildTables();
  }
  void TearDown() override {
    // Freed before MemInit, so the tables are given back before the memory bookkeeping starts
    // over.
    BltFreeTables();
    // The next test begins a new check table; this one is released with its records' tags.
    MemInit();
    std::filesystem::remove_all(dir_);
  }
  // Runs the tool (built beside the tests) with the arguments; its exit code.
  int Run(const std::string& args) const {
    // The error stream replaces the err file on each run, so a test must read it before the next
    // one. An abnormal end gives -1.
    std::string cmd =
        (SupportBuildFolder() / "picconv").string() + " " + args + " 2>" + (dir_ / "err").string();
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // A file that cannot be opened reads as empty, so the tests check the tool's exit code before
  // they index into the bytes.
  PicBytes Read(const char* name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return PicBytes(std::istreambuf_iterator<char>(f), {});
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(PicconvTest, EachFormatDecodesToThePngsPixels) {
  // One picture serves all five kinds, so it must stay within the 256 colours that g00-1 and pdt11
  // accept. The row stride is 200 bytes, 50 pixels of 4.
  PicImage p = SupportPalettedPicture(50, 30, 40);
  ASSERT_TRUE(PlatPngWrite(Path("in.png").c_str(), p.bgra.data(), 50, 30, 200));
  for (const char* kind : {"g00-0", "g00-1", "g00-2", "pdt10", "pdt11"}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Run(std::string(kind) + " " + Path("in.png") + " " + Path("out")), 0);
    PicBytes f = Read("out");
    MemBlock b{};
    int32_t w = 0, h = 0, mask = 0;
    // The first letter of the kind picks the decoder: g for the G00 kinds, otherwise PDT.
    if (kind[0] == 'g') {
      ASSERT_EQ(G00DecodePixels(f.data(), int32_t(f.size()), &b.handle, &b.data, 0, "T"), 1);
    } else {
      ASSERT_EQ(PdtDecode(f.data(), int32_t(f.size()), &b.handle, &b.data, 0, &w, &h, &mask), 1);
    }
    // The running index is passed as the column of row 0, so the 50 x 30 pixels are compared as
    // one row of 1500.
    for (int32_t i = 0; i < 50 * 30; ++i)
      ASSERT_EQ(SupportPixelAt(b.data, 50, i, 0), SupportPixelAt(p.bgra.data(), 50, i, 0)) << i;
    // Freed on every turn of the loop, since the next kind starts with an empty block.
    MemFree(&b.handle, &b.data);
  }
}

TEST_F(PicconvTest, RegionsAndMasksFromTheCommandLine) {
  PicImage p = SupportPicture(32, 16, 4);
  ASSERT_TRUE(PlatPngWrite(Path("in.png").c_str(), p.bgra.data(), 32, 16, 128));
  // Corners are inclusive: 0,0,7,7 is an 8 x 8 region and 16,8,31,15 ends on the picture's last
  // column and row.
  ASSERT_EQ(Run("g00-2 " + Path("in.png") + " " + Path("out") + " 0,0,7,7 16,8,31,15"), 0);
  PicBytes f = Read("out");
  EXPECT_EQ(f[5], 2) << "two regions";
  ASSERT_EQ(Run("pdt10 " + Path("in.png") + " " + Path("out") + " --mask"), 0);
  f = Read("out");
  // Either byte being non-zero is enough; the mask's contents are not compared here.
  EXPECT_NE(f[28] | f[29], 0) << "a mask stream";
}

// Regions a type 2 picture cannot hold as given are refused before anything is written: one that
// leaves the picture, one over another.
TEST_F(PicconvTest, Type2RegionsMustLieOnThePictureSideBySide) {
  PicImage p = SupportPicture(32, 16, 4);
  ASSERT_TRUE(PlatPngWrite(Path("in.png").c_str(), p.bgra.data(), 32, 16, 128));
  // As corners are inclusive, 31,15 is the last pixel of a 32 x 16 picture and 32 is already
  // outside. In the last case the regions 0,0,3,3 and 3,3,5,5 share just pixel (3, 3), which
  // counts as an overlap, and the message names the earlier region although another stands between
  // them.
  struct Case {
    std::string regions;
    int rc;
    std::string said;
  } cases[] = {
      {"0,0,31,15", 0, ""},
      {"7,7,0,0 8,0,31,15", 0, ""},  // corners in either order; touching is not overlapping
      {"0,0,32,15", 2, "picconv: region 1 (0,0,32,15) leaves the 32 x 16 picture"},
      {"0,0,7,7 -1,8,7,15", 2, "picconv: region 2 (-1,8,7,15) leaves the 32 x 16 picture"},
      {"40,0,50,5", 2, "picconv: region 1 (40,0,50,5) leaves the 32 x 16 picture"},
      {"0,0,15,15 8,8,20,12", 2,
       "picconv: region 2 (8,8,20,12) overlaps region 1 (0,0,15,15): the regions of a picture "
       "lie side by side"},
      {"0,0,3,3 10,10,12,12 3,3,5,5", 2,
       "picconv: region 3 (3,3,5,5) overlaps region 1 (0,0,3,3): the regions of a picture lie "
       "side by side"},
  };
  for (const Case& c : cases) {
    // An earlier case may have written this file; without the removal the existence check below
    // would not speak for this run.
    std::filesystem::remove(dir_ / "out");
    EXPECT_EQ(Run("g00-2 " + Path("in.png") + " " + Path("out") + " " + c.regions), c.rc)
        << c.regions;
    std::ifstream err(dir_ / "err");
    std::string line;
    std::getline(err, line);
    // On success the error stream must be empty: getline then leaves the line empty, equal to the
    // empty text in the table.
    EXPECT_EQ(line, c.said) << c.regions;
    EXPECT_EQ(std::filesystem::exists(dir_ / "out"), c.rc == 0) << c.regions;
  }
}

// Each tool's --help prints its usage on the output stream and ends with 0, writing nothing.
TEST_F(PicconvTest, EveryToolsHelpGoesToTheOutputStream) {
  for (const char* tool : {"picconv", "sceneasm", "gamedata", "demogen"}) {
    // Run is not used because the output stream must be caught too. The shell first enters the
    // temporary folder, so a tool that took --help for a file name would leave that file where the
    // last check looks. The tool's path is made absolute beforehand from the current folder, so
    // the test has to be started where the tools lie.
    const std::string cmd = std::string("cd ") + dir_.string() + " && " +
                            std::filesystem::current_path().string() + "/" + tool +
                            " --help >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << tool;
    std::ifstream out(dir_ / "out.txt");
    std::string first;
    std::getline(out, first);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the usage.
    EXPECT_EQ(first.rfind(std::string("usage: ") + tool, 0), 0u) << tool << ": " << first;
    EXPECT_EQ(std::filesystem::file_size(dir_ / "err.txt"), 0u) << tool;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "--help")) << tool;
  }
}

TEST_F(PicconvTest, MasksTakeTheGreyOrTheAlpha) {
  PicImage p = SupportPicture(20, 10, 9, SupportAlpha::Varied);
  p.bgra[0] = p.bgra[1] = p.bgra[2] = 255;  // white: the grey weights give 254
  ASSERT_TRUE(PlatPngWrite(Path("in.png").c_str(), p.bgra.data(), 20, 10, 80));
  // The same picture goes through both ways of making a mask; only the expected levels differ.
  for (bool alpha : {false, true}) {
    SCOPED_TRACE(alpha);
    ASSERT_EQ(Run("m00 " + Path("in.png") + " " + Path("out") + (alpha ? " --alpha" : "")), 0);
    PicBytes f = Read("out");
    MemBlock b{};
    uint8_t* levels = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(M00Decode(f.data(), int32_t(f.size()), &b.handle, &levels, &w, &h, "T"), 1);
    // Checks both sizes at once: 20 * 100 + 10 is 2010.
    ASSERT_EQ(w * 100 + h, 2010);
    for (int32_t i = 0; i < 200; ++i) {
      const uint8_t* px = p.bgra.data() + i * 4;
      // Pixels are stored blue, green, red, so px[2] goes to the red table. The weighted sum is
      // scaled by 256, hence the shift. The tables are those SetUp built.
      const int32_t grey = (gMonoTableR[px[2]] + gMonoTableG[px[1]] + gMonoTableB[px[0]]) >> 8;
      ASSERT_EQ(levels[i], alpha ? 255 : grey) << i;  // the PNG is written opaque
    }
    if (!alpha) {
      EXPECT_EQ(levels[0], 254);
    }
    // The decoder returned the pixels through levels, so the block's own pointer is still null; it
    // is filled in so that handle and data are freed together.
    b.data = levels;
    MemFree(&b.handle, &b.data);
  }
}

// Each refusal is one line naming what could not be used, and why; a command line the tool
// cannot take is followed by the usage.
TEST_F(PicconvTest, RefusesWhatItCannotDo) {
  PicImage p = SupportPicture(1200, 1, 1);  // 300 different colours
  ASSERT_TRUE(PlatPngWrite(Path("in.png").c_str(), p.bgra.data(), 1200, 1, 4800));
  // Two inputs that exist but cannot serve: a file with other contents and a folder under a
  // picture's name. They must give different reasons from a missing file.
  std::ofstream(dir_ / "bad.png") << "not a png";
  std::filesystem::create_directory(dir_ / "folder.png");
  const std::string in = Path("in.png"), out = Path("out");
  // Exit code 1 stands for files the tool cannot use, 2 for a command line it cannot take. The
  // region 0,0,1,3000000000 has four numbers, but the last is above 2147483647, the largest signed
  // 32-bit value. With --alpha given twice, the first is accepted and the second is refused.
  struct Case {
    std::string args;
    int rc;
    std::string said;  // the first line on the error stream; with rc 2 the usage follows
  } cases[] = {
      {"g00-1 " + in + " " + out, 1, "picconv: " + in + " has more than 256 colours for g00-1"},
      {"pdt11 " + in + " " + out, 1, "picconv: " + in + " has more than 256 colours for pdt11"},
      {"g00-0 " + Path("bad.png") + " " + out, 1,
       "picconv: " + Path("bad.png") + " is not a PNG picture (Not a PNG file)"},
      {"g00-0 " + Path("missing.png") + " " + out, 1,
       "picconv: " + Path("missing.png") + " does not exist"},
      {"m00 " + Path("folder.png") + " " + out, 1,
       "picconv: " + Path("folder.png") + " cannot be read (Is a directory)"},
      {"anm32 " + Path("none.txt") + " " + out, 1,
       "picconv: " + Path("none.txt") + " does not exist"},
      {"anm32 " + Path("folder.png") + " " + out, 1,
       "picconv: " + Path("folder.png") + " cannot be read (Is a directory)"},
      {"g00-2 " + in + " " + out + " 1,2,3", 2, "picconv: 1,2,3 is not a region X1,Y1,X2,Y2"},
      {"g00-2 " + in + " " + out + " 0,0,1,3000000000", 2,
       "picconv: 0,0,1,3000000000 is not a region X1,Y1,X2,Y2"},
      {"g00-9 " + in + " " + out, 2,
       "picconv: g00-9 is no kind picconv writes (anm32, g00-0, g00-1, g00-2, pdt10, pdt11 or "
       "m00)"},
      {"pdt10 " + in + " " + out + " --mas", 2,
       "picconv: pdt10 takes only --mask after OUT, not --mas"},
      {"m00 " + in + " " + out + " --alpha --alpha", 2,
       "picconv: m00 takes only --alpha after OUT, not --alpha"},
      {"g00-0 " + in + " " + out + " --mask", 2,
       "picconv: g00-0 takes nothing after OUT, not --mask"},
      {"g00-0 " + in + " " + Path("no/such/folder/out"), 1,
       "picconv: cannot write " + Path("no/such/folder/out") + " (No such file or directory)"},
      {"pdt10", 2, "usage: picconv anm32 IN.txt OUT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.rc) << c.args;
    std::ifstream err(dir_ / "err");
    std::string line, next;
    std::getline(err, line);
    EXPECT_EQ(line, c.said) << c.args;
    // When the first line is itself the usage, no second copy is expected.
    if (c.rc == 2 && c.said.rfind("usage", 0) != 0) {
      std::getline(err, next);
      EXPECT_EQ(next, "usage: picconv anm32 IN.txt OUT") << c.args;
    }
    // No case here succeeds, so the output never has to be removed between runs.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out")) << c.args;
  }
}

TEST_F(PicconvTest, AnAnimationTextBecomesTheAnm32FileOfItsTables) {
  // The first frame gives only its four corners and the second also its three optional numbers, so
  // both forms are read. The comment line must add nothing to the tables.
  std::ofstream(Path("walk.txt")) << "# two cells\npicture WALKPIC\nframe 0 0 15 15\n"
                                     "frame 16 0 31 15 4 -2 120\nset 0 1\nanimation 0 0\n";
  ASSERT_EQ(Run("anm32 " + Path("walk.txt") + " " + Path("walk.anm")), 0);
  PicAnm want;
  want.picture = "WALKPIC";
  // The numbers left out of the first frame become 0.
  want.frames = {{0, 0, 15, 15, 0, 0, 0}, {16, 0, 31, 15, 4, -2, 120}};
  want.sets = {{0, 1}};
  // The first number of an animation line is stored apart; the numbers after it form the list of
  // sets.
  want.animations = {{0, {0}}};
  // The expected bytes come from PicWriteAnm32 on tables filled in by hand, so the check is that
  // the text leads to the same tables.
  EXPECT_EQ(Read("walk.anm"), PicWriteAnm32(want));
  std::ofstream(Path("bad.txt")) << "picture A\nframe 1 2 3\n";
  EXPECT_EQ(Run("anm32 " + Path("bad.txt") + " " + Path("bad.anm")), 1);
  std::ifstream err(dir_ / "err");
  std::string line;
  std::getline(err, line);
  EXPECT_NE(line.find("line 2: frame 1 2 3"), std::string::npos) << line;
}

// What the animation text takes and what it refuses by its line: numbers a 32-bit field holds,
// sets of at most 24 frames, animations of at most 28 sets.
TEST(PicAnmParseTest, TakesWhatTheFileHoldsAndRefusesTheRest) {
  // Appends n zeros to the given words, to build lines exactly at a limit and one past it.
  const auto list = [](const char* what, int32_t n) {
    std::string s = what;
    for (int32_t i = 0; i < n; ++i) s += " 0";
    return s;
  };
  // 4294967296 is 2 to the 32nd and would turn into 0 if it were cut to 32 bits, so it has to be
  // refused before narrowing; -2147483649 is one below the smallest value. The text "animation 0"
  // already holds the animation's own number, so all the zeros added to it count as sets. No
  // frames or sets are defined for those zeros, and the lines are still taken, so the limits are
  // tested alone.
  struct Case {
    std::string line;
    bool taken;
  } cases[] = {
      {"frame 0 0 2147483647 -2147483648", true},
      {"frame 0 0 4294967296 1", false},
      {"frame 0 0 1 -2147483649", false},
      {list("set", 24), true},
      {list("set", 25), false},
      {list("animation 0", 28), true},
      {list("animation 0", 29), false},
  };
  for (const Case& c : cases) {
    PicAnm anm;
    std::string error;
    EXPECT_EQ(PicAnmParse("picture A\n" + c.line + "\n", &anm, &error), c.taken) << c.line;
    if (!c.taken) {
      EXPECT_EQ(error, "line 2: " + c.line);
    }
  }
}

// The picture line ends as any other: blanks, a comment or a CR line end after the name.
TEST(PicAnmParseTest, ThePictureNameEndsWithTheLine) {
  // The texts cover a trailing comment, blanks and a tab, CR LF line ends and a last line with no
  // line end at all. A second word is refused rather than joined to the name, and a comment
  // directly after the keyword leaves no name.
  struct Case {
    const char* text;
    const char* picture;  // nullptr: refused by line 1
  } cases[] = {
      {"picture STAR # the star's cells\n", "STAR"},
      {"picture STAR \t\n", "STAR"},
      {"picture STAR\r\nframe 0 0 1 1\r\n", "STAR"},
      {"picture STAR", "STAR"},
      {"picture STAR MOON\n", nullptr},
      {"picture # no name\n", nullptr},
  };
  for (const Case& c : cases) {
    PicAnm anm;
    std::string error;
    EXPECT_EQ(PicAnmParse(c.text, &anm, &error), c.picture != nullptr) << c.text;
    if (c.picture) {
      EXPECT_EQ(anm.picture, c.picture) << c.text;
    } else {
      // Only the line number at the start is fixed; the wording after it is free.
      EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << c.text << ": " << error;
    }
  }
}

}  // namespace
