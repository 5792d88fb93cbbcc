// One frame of each timed bank effect at 640 x 480, halfway through its time, in each vector form
// the processor has, beside a memcpy of the frame. The pixels a frame writes into bank 0 are
// counted (and must be all the effect covers); the summary prints one "ratio NAME/memcpy_frame
// value" line per effect and form (pixels written a second over memcpy's: above 1 is faster),
// with the pixels written and the milliseconds one frame takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/screen.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/timedfx.h"
#include "tests/support/picture_writer.h"

namespace {

using bench::kH;
using bench::kPixels;
using bench::kW;
constexpr int32_t kDuration = 1000, kHalf = 500;

// An effect: its set-up (records and banks, the clock halfway), its frame, and the pixels that
// frame must write into bank 0.
struct Effect {
  const char* name;
  void (*setup)();
  void (*frame)();
  int64_t written;
};

void Move(GrpMoveParams* p, int32_t srcFromX, int32_t srcToX, int32_t w) {
  *p = GrpMoveParams{.sx1From = srcFromX,
                     .sx1To = srcToX,
                     .sy1From = 0,
                     .sy1To = 0,
                     .sx2From = srcFromX + w - 1,
                     .sx2To = srcToX + w - 1,
                     .sy2From = kH - 1,
                     .sy2To = kH - 1,
                     .srcBank = 2,
                     .dx1From = 0,
                     .dx1To = 0,
                     .dy1From = 0,
                     .dy1To = 0,
                     .dx2From = kW - 1,
                     .dx2To = kW - 1,
                     .dy2From = kH - 1,
                     .dy2To = kH - 1,
                     .dstBank = 0,
                     .duration = kDuration,
                     .start = gGameClock - kHalf};
}

void Keep() { BankCutOut(kBankEffectWork, 0, 0, 0, kW - 1, kH - 1, 1); }

GrpShiftParams Shift(int32_t direction) {
  return GrpShiftParams{0,         0,
                        kW - 1,    kH - 1,
                        2,         0,
                        0,         kW - 1,
                        kH - 1,    0,
                        kDuration, gGameClock - kHalf,
                        direction, kBankEffectWork};
}

const Effect kEffects[] = {
    {"stretch_move", [] { Move(&gGrpStretchMove, 0, 0, kW / 2); }, GrpStretchMoveProc, kPixels},
    {"fade",
     [] {
       Keep();
       gGrpFade = GrpFadeParams{
           0, 0, kW - 1, kH - 1, 255, 128, 0, 0, kBankEffectWork, kDuration, gGameClock - kHalf};
     },
     GrpFadeProc, kPixels},
    {"scroll", [] { Move(&gGrpScroll, 0, 0, kW); }, GrpScrollProc, kPixels},
    {"shift",
     [] {
       Keep();
       gGrpShift = Shift(2);
     },
     GrpShiftProc, kPixels},
    {"slide", [] { gGrpSlide = Shift(2); }, GrpSlideProc, kPixels / 2},
};

// One frame a run. The pixels it writes into bank 0 are counted once before the runs: fewer than
// the effect must write stop the program, and the throughput counts the pixels written.
void BM_effect(benchmark::State& state, const Effect& e, int32_t lanes) {
  bench::InLanes(state, lanes, [&](benchmark::State& s) {
    gGameClock = 100000;
    e.setup();
    const int64_t written = bench::Written(
        static_cast<uint32_t*>(static_cast<void*>(gBankTable[0].pixels.data)), kPixels, e.frame);
    bench::RequireWritten(e.name, written, e.written);
    bench::Measure(s, written, e.frame);
    s.counters["pixels_written"] = double(written);
  });
}

void BM_memcpy_frame(benchmark::State& state) { bench::CopyFrame(state); }

std::string Name(const Effect& e, int32_t lanes) {
  return std::string("BM_") + e.name + "_" + BltLanesName(lanes);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Blitter blitter;
  BankInitTable();
  DispMapAlloc();
  bench::FillBank(0, 1);
  bench::FillBank(2, 2);
  for (const Effect& e : kEffects)
    for (int32_t lanes = 0; lanes < kBltLanesCount; ++lanes)
      if (BltLanesAvailable(lanes))
        benchmark::RegisterBenchmark(Name(e, lanes).c_str(), BM_effect, e, lanes);
  benchmark::RegisterBenchmark("BM_memcpy_frame", BM_memcpy_frame);
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nvector form chosen: %s\n", BltLanesName(gBltLanes));
  for (const Effect& e : kEffects) {
    for (int32_t lanes = 0; lanes < kBltLanesCount; ++lanes) {
      const std::string ours = Name(e, lanes);
      char note[96];
      std::snprintf(note, sizeof note, "%lld pixels written a frame, %.3f ms a frame",
                    static_cast<long long>(e.written), reporter.Ms(ours));
      bench::PrintRatio(
          reporter,
          std::string(e.name).append("_").append(BltLanesName(lanes)).append("/memcpy_frame"), ours,
          "BM_memcpy_frame",
          {"memcpy of the frame, in pixels a second",
           "640x480 art pictures in banks, the effect halfway", BltLanesName(lanes)},
          note);
    }
  }
  BankFreeTable();
  DispMapFree();
  return 0;
}
