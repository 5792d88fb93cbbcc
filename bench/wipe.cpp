// One screen-transition frame of each family at 640 x 480, 40% through the transition, beside
// a memcpy of the frame. The summary prints one "ratio NAME/memcpy_frame value" line per family
// (our throughput over memcpy's: above 1 is faster) and the milliseconds one frame takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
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
#include "graphics/dispobj.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_draw.h"
#include "state/proc.h"
#include "tests/support/picture_writer.h"

namespace {

using bench::kH;
using bench::kPixels;
using bench::kW;

struct Family {
  const char* name;
  int32_t effect, sub, p1, p2, p3;
};
constexpr Family kFamilies[] = {
    {"crossfade", 0, 0, 0, 0, 0},       {"mask_cells", 4, 0, 4, 0, 0},
    {"mask_rings", 140, 0, 2, 0, 0},    {"mask_dissolve", 180, 0, 4, 0, 0},
    {"mask_grey", 54, 0, 4, 0, 0},      {"slide_push", 15, 2, 0, 0, 0},
    {"slide_squeeze", 18, 0, 0, 0, 0},  {"halves", 34, 1, 8, 0, 0},
    {"quarters", 112, 1, 0, 0, 0},      {"quarters_squeeze", 118, 0, 0, 0, 0},
    {"zoom_grow", 160, 0, 1, 0, 0},     {"zoom_into", 162, 4, 0, 0, 0},
    {"mosaic", 185, 0, 0, 0, 0},        {"mosaic_phases", 187, 0, 0, 0, 0},
    {"ripple", 170, 0, 4, 2, 0},        {"ripple_rows", 197, 1, 1, 3, 0},
    {"tiles", 190, 0, 0, 0, 1},         {"tiles_rows", 191, 0, 0, 8, 0},
    {"strips_reveal", 200, 2, 1, 0, 1}, {"strips_slide", 222, 0, 4, 0, 2},
    {"strips_push", 240, 1, 8, 0, 0},
};

// The transition started, its work banks holding the two pictures and its counters 40% on.
void Started(const Family& f) {
  WipeFreeWork();
  WipeSetParams(0, 0, kW - 1, kH - 1, 1, 0, 0, 0, 1000, f.effect, f.sub, f.p1, f.p2, f.p3, 0, 0, 0);
  WipeStart();
  std::memcpy(gBankTable[kBankWipeOld].pixels.data, gBankTable[0].pixels.data, kPixels * 4);
  std::memcpy(gBankTable[kBankWipeNew].pixels.data, gBankTable[1].pixels.data, kPixels * 4);
  WipeStartTimers();
  for (int32_t t = 0; t < 400; t += 20) {
    gGameClock += 20;
    WipeAdvance();
  }
}

// One frame a run. The pixels it writes on the screen are counted once before the runs: a frame
// of a transition draws the whole screen, and fewer stop the program.
void BM_wipe(benchmark::State& state, const Family& f) {
  Started(f);
  gDrawTarget = DrawTarget{static_cast<uint8_t*>(gScreenImage.data), kW, kH};
  gDrawClip = DirtyRect{0, 0, kW - 1, kH - 1};
  const int64_t written = bench::Written(bench::Screen::Pixels(), kPixels, WipeDrawFrame);
  bench::RequireWritten(f.name, written, kPixels);
  bench::Measure(state, written, WipeDrawFrame);
}

void BM_memcpy_frame(benchmark::State& state) { bench::CopyFrame(state); }

}  // namespace

int main(int argc, char** argv) {
  bench::Blitter blitter;
  bench::Screen screen;
  bench::FillBank(0, 1);
  bench::FillBank(1, 2);
  for (const Family& f : kFamilies)
    benchmark::RegisterBenchmark((std::string("BM_wipe_") + f.name).c_str(), BM_wipe, f);
  benchmark::RegisterBenchmark("BM_memcpy_frame", BM_memcpy_frame);
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  for (const Family& f : kFamilies) {
    const std::string ours = std::string("BM_wipe_") + f.name;
    char note[64];
    std::snprintf(note, sizeof note, "the whole screen written, %.3f ms a frame",
                  reporter.Ms(ours));
    bench::PrintRatio(reporter, std::string("wipe_").append(f.name).append("/memcpy_frame"), ours,
                      "BM_memcpy_frame",
                      {"memcpy of the frame, in pixels a second",
                       "two 640x480 art pictures, the transition 40% on", BltLanesName(gBltLanes)},
                      note);
  }
  WipeFreeWork();
  return 0;
}
