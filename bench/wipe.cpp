// One screen-transition frame of each family at 640 x 480, 40% through the transition, beside
// a memcpy of the frame. The summary prints one "ratio NAME/memcpy_frame value" line per family
// (our throughput over memcpy's: above 1 is faster) and the milliseconds one frame takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_draw.h"
#include "script/proc.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr int32_t kW = 640, kH = 480;
constexpr int64_t kPixels = int64_t(kW) * kH;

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

void FillBank(int32_t bank, uint32_t seed) {
  PicImage p = SupportPicture(kW, kH, seed);
  BankEnsureSize(bank, kW, kH, kGrpBankCount);
  std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
}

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

void BM_wipe(benchmark::State& state, const Family& f) {
  Started(f);
  gDrawTarget = DrawTarget{static_cast<uint8_t*>(gScreenImage.data), kW, kH};
  gDrawClip = DirtyRect{0, 0, kW - 1, kH - 1};
  for (auto _ : state) {
    WipeDrawFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_memcpy_frame(benchmark::State& state) {
  std::vector<uint8_t> a(kPixels * 4, 1), b(kPixels * 4);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

}  // namespace

int main(int argc, char** argv) {
  MemInit();
  BltClearTables();
  BltBuildTables();
  BankInitTable();
  DispMapAlloc();
  MemAlloc(&gScreenImage.handle, &gScreenImage.data, int32_t(kPixels * 4), "MEMWIN");
  FillBank(0, 1);
  FillBank(1, 2);
  for (const Family& f : kFamilies)
    benchmark::RegisterBenchmark((std::string("BM_wipe_") + f.name).c_str(), BM_wipe, f);
  benchmark::RegisterBenchmark("BM_memcpy_frame", BM_memcpy_frame);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  const auto& m = reporter.pixelsPerSecond;
  for (const Family& f : kFamilies) {
    const std::string ours = std::string("BM_wipe_") + f.name;
    if (!m.count(ours) || !m.count("BM_memcpy_frame")) continue;
    std::printf("ratio wipe_%s/memcpy_frame %.2f (%.3f ms a frame)\n", f.name,
                m.at(ours) / m.at("BM_memcpy_frame"), 1000.0 * kPixels / m.at(ours));
  }
  WipeFreeWork();
  MemFree(&gScreenImage.handle, &gScreenImage.data);
  DispMapFree();
  BankFreeTable();
  BltFreeTables();
  return 0;
}
