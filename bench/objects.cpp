// Graphic objects and particles at 640 x 480: a frame with 32 animated objects (an ANM character
// of 64 x 128 cells changing every frame) and 8 particle groups of 32 sprites, composed in full
// over the background, beside a memcpy of the frame; in the AVX2 and the SSE2 forms of the
// blitter. Each frame's pixel count is what it wrote: the background, every drawn object cell
// and every particle within the screen. Before the runs one frame is checked over a black
// background: when fewer pixels show than the objects and particles cover, the program aborts.
// Then the frames the player composes through the dirty map while particles fall, in the form
// the processor's features chose: 128 and 1,024 particles of 8 x 8 and a full layer of the demo's
// flakes (8 groups of 128 of 4 x 4), each frame writing its update rectangles' background and the
// particles in them; their times a frame and how the time grows with the count, which is linear
// when it grows 8 times from 128 to 1,024. And a serial-PDT scroll of a 2 x 1 picture over the
// whole screen with a period of 32 ms, which draws the screen anew every frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/harness.h"
#include "bench/screen.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/frame.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "graphics/object/spdt.h"
#include "life/install.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/anmwrite.h"
#include "tools/lib/demoart.h"

namespace {

using bench::kH;
using bench::kPixels;
using bench::kW;
constexpr int32_t kObjects = 32, kCells = 4, kCellW = 64, kCellH = 128;
constexpr int32_t kParticles = 32;

// Opaque art with no all-zero pixel, so a drawn pixel never reads as black.
PicImage Art(int32_t w, int32_t h, uint32_t seed) {
  PicImage p = SupportPicture(w, h, seed);
  for (size_t i = 3; i < p.bgra.size(); i += 4) p.bgra[i] = 255;
  return p;
}

void Put(const char* folder, const char* name, const PicBytes& b) {
  FuzzFolderPut(folder, name, b.data(), b.size());
}

// The next frame's clocks, 16 ms after the last, with the last frame's picture presented.
void NextFrame() {
  gFramePrevClock = gFrameClock;
  gGamePrevClock = gGameClock;
  gFrameClock += 16;
  gGameClock += 16;
  gPrevScreenBuffer = gBackBuffer;
}

// The game folder, the screen as the window's set-up leaves it and the objects and particles of
// the frame.
struct Scene {
  bench::Screen screen;
  Scene() {
    FuzzFolderSetUp();
    PicAnm walk;
    walk.picture = "WALKPIC";
    for (int32_t c = 0; c < kCells; ++c)
      walk.frames.push_back({c * kCellW, 0, c * kCellW + kCellW - 1, kCellH - 1, 0, 0, 16});
    walk.sets = {{0, 1, 2, 3}};
    walk.animations = {{0, {0}}};
    Put("ANM", "WALK.ANM", PicWriteAnm32(walk));
    Put("G00", "WALKPIC.G00", PicWriteG00Type0(Art(kCellW * kCells, kCellH, 3)));
    Put("G00", "FLAKE.G00", PicWriteG00Type0(Art(8, 8, 4)));
    const PicImage bg = Art(kW, kH, 5);
    std::memcpy(gBankTable[0].pixels.data, bg.bgra.data(), bg.bgra.size());
    ObjInitAll();
    AnmClearSlots();
    ImgCacheClear();
    PartInitGroups();
    for (int32_t n = 0; n < kObjects; ++n) {
      ObjCreate(n, 0, "WALK");
      ObjSetPos(n, 0, (n % 8) * 76, (n / 8) * 110);
      ObjAnmStart(n, 0, 0, kAnmLoop);
    }
    for (int32_t g = 0; g < kPartGroups; ++g) PartStart(g, "FLAKE", kParticles);
  }
  ~Scene() {
    ObjFreeAll();
    AnmFreeSlots();
    ImgCacheFree();
    PartFreeGroups();
  }
  // One frame 16 ms after the last, the whole screen composed again.
  static void Frame() {
    NextFrame();
    gFullRedraw = 1;
    GrpComposeFrame(1);
  }
};

int64_t ClippedArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1 = std::max(x1, 0), y1 = std::max(y1, 0), x2 = std::min(x2, kW - 1), y2 = std::min(y2, kH - 1);
  return x1 > x2 || y1 > y2 ? 0 : int64_t(x2 - x1 + 1) * (y2 - y1 + 1);
}

// Sums the screen area of rectangles, and marks their pixels in a coverage map when given one.
struct Coverage {
  std::vector<uint8_t>* covered;
  int64_t sum = 0;
  void Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    sum += ClippedArea(x1, y1, x2, y2);
    if (!covered) return;
    for (int32_t y = std::max(y1, 0); y <= std::min(y2, kH - 1); ++y)
      for (int32_t x = std::max(x1, 0); x <= std::min(x2, kW - 1); ++x)
        (*covered)[size_t(y) * kW + x] = 1;
  }
  // Every particle the last frame drew, by the rectangles it committed.
  void AddParticles() {
    for (const PartGroup& g : gPartGroups)
      for (int32_t i = 0; i < g.count; ++i) {
        const DispObj& d = g.particles[i].previous;
        const bool none = d.drawnX1 == -1 && d.drawnY1 == -1 && d.drawnX2 == -1 && d.drawnY2 == -1;
        if (d.shown && !none) Add(d.drawnX1, d.drawnY1, d.drawnX2, d.drawnY2);
      }
  }
};

// What the last frame drew over the background: every object part and particle, by the
// rectangles the frame committed; with a coverage map for the pixels they cover together.
int64_t DrawnOver(std::vector<uint8_t>* covered) {
  Coverage c{covered};
  for (int32_t n = 0; n < kObjects; ++n) {
    const DispPartRects& p = gObjDrawStates[n][0].previousParts;
    for (int32_t i = 0; i < p.count; ++i) c.Add(p.x1[i], p.y1[i], p.x2[i], p.y2[i]);
  }
  c.AddParticles();
  return c.sum;
}

// One frame over a black background: every covered pixel must show a drawn one.
void CheckWrites() {
  Scene scene;
  std::memset(gBankTable[0].pixels.data, 0, size_t(kPixels) * 4);
  for (int32_t i = 0; i < 3; ++i) Scene::Frame();
  std::vector<uint8_t> covered(kPixels, 0);
  const int64_t drawn = DrawnOver(&covered);
  int64_t shown = 0, expected = 0;
  const auto* px = static_cast<const uint32_t*>(static_cast<const void*>(gBackBuffer));
  for (int64_t i = 0; i < kPixels; ++i) {
    expected += covered[i];
    shown += covered[i] && px[i] != 0;
  }
  bench::RequireWritten("objects", drawn == 0 ? 0 : shown, std::max<int64_t>(expected, 1));
}

void BM_objects(benchmark::State& state) {
  Scene scene;
  Scene::Frame();
  int64_t written = 0;
  int64_t frames = 0;
  bench::Measure(state, 0, [&] {
    Scene::Frame();
    written += kPixels + DrawnOver(nullptr);
    ++frames;
  });
  state.SetItemsProcessed(written);
  state.counters["pixels_per_frame"] =
      benchmark::Counter(double(written) / double(std::max<int64_t>(frames, 1)));
}

void BM_memcpy_frame(benchmark::State& state) { bench::CopyFrame(state); }

template <int32_t Lanes>
void InLanes(benchmark::State& state) {
  bench::InLanes(state, Lanes, BM_objects);
}

// Particle groups of one sprite falling over the background, each frame composed as the player
// composes it: the moved particles marked in the dirty map, and only its update rectangles drawn.
struct Snow {
  bench::Screen screen;
  Snow(const char* sprite, int32_t groups) {
    FuzzFolderSetUp();
    Put("G00", "FLAKE8.G00", PicWriteG00Type0(Art(8, 8, 4)));
    Put("G00", "FLAKE.G00", PicWriteG00Type0(DemoFlake()));
    const PicImage bg = Art(kW, kH, 5);
    std::memcpy(gBankTable[0].pixels.data, bg.bgra.data(), bg.bgra.size());
    ObjInitAll();
    PartInitGroups();
    for (int32_t g = 0; g < groups; ++g) PartStart(g, sprite, kPartMax);
    // Ten seconds of falling, so every particle has ended its first, longer fall and the layer
    // is spread over the screen as it stays; then past the first, whole-screen frame.
    for (int32_t i = 0; i < 625; ++i) {
      NextFrame();
      PartStepAll();
    }
    for (int32_t i = 0; i < 4; ++i) Frame();
  }
  ~Snow() { PartFreeGroups(); }
  static void Frame() {
    NextFrame();
    GrpComposeFrame(1);
  }
  // What a frame wrote: the background of its update rectangles and the particles in them.
  static int64_t Written() {
    Coverage c{nullptr};
    for (int32_t i = 0; i < gUpdateRects.count; ++i) {
      const DirtyRect& r = gUpdateRects.items[i];
      c.Add(r.x1, r.y1, r.x2, r.y2);
    }
    c.AddParticles();
    return c.sum;
  }
};

// Over a black background every pixel the particles cover shows, and no other: a particle
// drawn nowhere or left behind where it was would flatter the figure.
void CheckSnow() {
  Snow snow("FLAKE", kPartGroups);
  std::memset(gBankTable[0].pixels.data, 0, size_t(kPixels) * 4);
  gFullRedraw = 1;
  for (int32_t i = 0; i < 30; ++i) Snow::Frame();
  std::vector<uint8_t> covered(kPixels, 0);
  Coverage c{&covered};
  c.AddParticles();
  int64_t shown = 0, expected = 0, stray = 0;
  const auto* px = static_cast<const uint32_t*>(static_cast<const void*>(gBackBuffer));
  for (int64_t i = 0; i < kPixels; ++i) {
    expected += covered[i];
    shown += covered[i] && px[i] != 0;
    stray += !covered[i] && px[i] != 0;
  }
  bench::RequireWritten("particles", stray == 0 ? shown : 0, std::max<int64_t>(expected, 1));
}

void BM_particles(benchmark::State& state, const char* sprite, int32_t groups) {
  Snow snow(sprite, groups);
  int64_t written = 0, frames = 0, rects = 0;
  bench::Measure(state, 0, [&] {
    Snow::Frame();
    written += Snow::Written();
    rects += gUpdateRects.count;
    ++frames;
  });
  state.SetItemsProcessed(written);
  state.counters["pixels_per_frame"] =
      benchmark::Counter(double(written) / double(std::max<int64_t>(frames, 1)));
  state.counters["rects_per_frame"] =
      benchmark::Counter(double(rects) / double(std::max<int64_t>(frames, 1)));
}

// A serial-PDT player scrolling a 2 x 1 picture over the whole screen in a loop of 32 ms: the
// scroll point moves every 16 ms frame, so every frame draws the screen anew into bank 0.
struct Scroll {
  bench::Screen screen;
  Scroll() {
    FuzzFolderSetUp();
    Put("G00", "DOTS.G00", PicWriteG00Type0(Art(2, 1, 6)));
    ObjInitAll();
    PartInitGroups();
    SpdtClearCache();
    SpdtClearPlayers();
    const int32_t slot = SpdtLoad(-1, "DOTS", kSpdtExpanded, 1);
    SpdtSetFrame(0, 0, slot, "DOTS", 32);
    SpdtSetup(0, kBankScreen, 6, 0, 0, 1, 0, 0, kW - 1, kH - 1, 0, 0, 1, 0, 1, 0, 32);
    for (int32_t i = 0; i < 4; ++i) Frame();
  }
  ~Scroll() {
    SpdtFreePlayers();
    SpdtFreeCache();
  }
  static void Frame() {
    NextFrame();
    SpdtStepPlayers();
    GrpComposeFrame(1);
  }
};

void BM_scroll(benchmark::State& state) {
  Scroll scroll;
  const int64_t written = bench::Written(
      static_cast<uint32_t*>(gBankTable[kBankScreen].pixels.data), kPixels, Scroll::Frame);
  bench::RequireWritten("scroll", written, kPixels);
  bench::Measure(state, written, Scroll::Frame);
}

}  // namespace

int main(int argc, char** argv) {
  LifeInstall();      // the frame draws the message windows over it, as the player's does
  FuzzFolderSetUp();  // before any block is made: it starts the memory table anew
  bench::Blitter blitter;
  CheckWrites();
  CheckSnow();
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_objects_avx2", &InLanes<kBltLanesAvx2>);
  benchmark::RegisterBenchmark("BM_objects_sse2", &InLanes<kBltLanesSse2>);
  benchmark::RegisterBenchmark("BM_particles_128", &BM_particles, "FLAKE8", 1);
  benchmark::RegisterBenchmark("BM_particles_1024", &BM_particles, "FLAKE8", kPartGroups);
  benchmark::RegisterBenchmark("BM_flakes", &BM_particles, "FLAKE", kPartGroups);
  benchmark::RegisterBenchmark("BM_scroll", &BM_scroll);
  benchmark::RegisterBenchmark("BM_memcpy_frame", &BM_memcpy_frame);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  for (const char* form : {"avx2", "sse2"}) {
    const std::string ours = std::string("BM_objects_").append(form);
    char note[64];
    std::snprintf(note, sizeof note, "%.3f ms a frame", reporter.Ms(ours));
    bench::PrintRatio(reporter, std::string("objects_").append(form).append("/memcpy_frame"), ours,
                      "BM_memcpy_frame",
                      {"memcpy of the frame, in pixels a second",
                       "32 ANM objects and 8 x 32 particles over a 640x480 background, pixels "
                       "written counted",
                       form},
                      note);
  }
  const char* form = BltLanesName(gBltLanes);
  const std::string memcpyPeer = "memcpy of the frame, in pixels a second";
  const struct {
    const char* label;
    const char* ours;
    const char* data;
  } frames[] = {
      {"particles_128", "BM_particles_128",
       "128 particles of 8x8 falling over a 640x480 "
       "background, update rectangles and particles written"},
      {"particles_1024", "BM_particles_1024",
       "1,024 particles of 8x8 falling over a 640x480 "
       "background, update rectangles and particles "
       "written"},
      {"flakes", "BM_flakes",
       "the demo's flakes, 8 groups of 128 of 4x4, falling over a 640x480 "
       "background, update rectangles and particles written"},
      {"scroll", "BM_scroll",
       "a serial-PDT scroll of a 2x1 picture over 640x480, period 32 ms, "
       "the screen written"},
  };
  for (const auto& f : frames) {
    char note[64];
    std::snprintf(note, sizeof note, "%.3f ms a frame", reporter.Ms(f.ours));
    bench::PrintRatio(reporter,
                      std::string(f.label).append("_").append(form).append("/memcpy_frame"), f.ours,
                      "BM_memcpy_frame", {memcpyPeer, f.data, form}, note);
  }
  if (reporter.Ms("BM_particles_128") > 0 && reporter.Ms("BM_particles_1024") > 0)
    bench::PrintRatio("particles_1024/particles_128",
                      reporter.Ms("BM_particles_1024") / reporter.Ms("BM_particles_128"),
                      {"the frame of 128 particles of 8x8, in ms a frame",
                       "the frame of 1,024 particles of 8x8, in ms a frame", form},
                      "a time ratio, lower is better: linear growth gives 8, the goal is 10");
  return 0;
}
