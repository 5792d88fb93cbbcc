// One frame of each timed bank effect at 640 x 480, halfway through its time, in each vector form
// the processor has, beside a memcpy of the frame. Each run counts the pixels the frame writes
// into bank 0; the summary prints one "ratio NAME_FORM/memcpy_frame value" line per effect and
// form (throughput over memcpy's: above 1 is faster), the pixels written and the milliseconds
// one frame takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "blit/lanes.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/timedfx.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr int64_t kPixels = int64_t(kW) * kH;
constexpr int32_t kDuration = 1000, kHalf = 500;

void FillBank(int32_t bank, uint32_t seed) {
  PicImage p = SupportPicture(kW, kH, seed);
  BankEnsureSize(bank, kW, kH, kGrpBankCount);
  std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
}

// An effect: its set-up (records and banks, the clock halfway), its frame, and the pixels that
// frame writes into bank 0.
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

void BM_effect(benchmark::State& state, const Effect& e, int32_t lanes) {
  const int32_t chosen = gBltLanes;
  if (!BltSetLanes(lanes)) {
    state.SkipWithError("the processor lacks this vector form");
    return;
  }
  gGameClock = 100000;
  e.setup();
  for (auto _ : state) {
    e.frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
  state.counters["written"] = double(e.written);
  BltSetLanes(chosen);
}

void BM_memcpy_frame(benchmark::State& state) {
  std::vector<uint8_t> a(kPixels * 4, 1), b(kPixels * 4);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

std::string Name(const Effect& e, int32_t lanes) {
  return std::string("BM_") + e.name + "_" + BltLanesName(lanes);
}

}  // namespace

int main(int argc, char** argv) {
  MemInit();
  BltClearTables();
  BltBuildTables();
  BankInitTable();
  DispMapAlloc();
  FillBank(0, 1);
  FillBank(2, 2);
  for (const Effect& e : kEffects)
    for (int32_t lanes = 0; lanes < kBltLanesCount; ++lanes)
      if (BltLanesAvailable(lanes))
        benchmark::RegisterBenchmark(Name(e, lanes).c_str(), BM_effect, e, lanes);
  benchmark::RegisterBenchmark("BM_memcpy_frame", BM_memcpy_frame);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nvector form chosen: %s\n", BltLanesName(gBltLanes));
  const auto& m = reporter.pixelsPerSecond;
  for (const Effect& e : kEffects) {
    for (int32_t lanes = 0; lanes < kBltLanesCount; ++lanes) {
      const std::string ours = Name(e, lanes);
      if (!m.count(ours) || !m.count("BM_memcpy_frame")) continue;
      std::printf("ratio %s_%s/memcpy_frame %.2f (%lld pixels written, %.3f ms a frame)\n", e.name,
                  BltLanesName(lanes), m.at(ours) / m.at("BM_memcpy_frame"),
                  static_cast<long long>(e.written), 1000.0 * kPixels / m.at(ours));
    }
  }
  BankFreeTable();
  DispMapFree();
  BltFreeTables();
  return 0;
}
