// The software mixer with 8 sound buffers playing at once (mono and stereo, 8 and 16 bits, rates
// other than the output's, volumes and pans) into 44100 Hz 16-bit stereo, against real time.
// Ends with "ratio mixer8/realtime VALUE": seconds of sound mixed per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/common/sound/mixer.h"
#include "platform/plat_sound.h"

namespace {

constexpr PlatSoundFormat kOut{2, 16, 44100};
constexpr int32_t kChunk = 4096;

struct Voices {
  Voices() {
    PlatSoundOpen();
    const PlatSoundFormat formats[8] = {{2, 16, 44100}, {2, 16, 22050}, {1, 16, 22050},
                                        {1, 8, 11025},  {2, 8, 44100},  {2, 16, 48000},
                                        {1, 16, 44100}, {2, 16, 32000}};
    for (int32_t i = 0; i < 8; ++i) {
      const PlatSoundFormat& f = formats[i];
      int32_t bytes = f.rate * f.channels * f.bits / 8;  // a second
      PlatSound s = PlatSoundCreate(f, bytes);
      uint8_t *a = nullptr, *b = nullptr;
      int32_t na = 0, nb = 0;
      if (PlatSoundLock(s, 0, bytes, &a, &na, &b, &nb)) {
        for (int32_t j = 0; j < na; ++j) a[j] = static_cast<uint8_t>(j * 31 + i);
        PlatSoundUnlock(s);
      }
      PlatSoundSetVolume(s, -300 * i);
      PlatSoundSetPan(s, i % 2 ? 1000 : -1000);
      PlatSoundPlay(s, true);
      sounds.push_back(s);
    }
  }
  ~Voices() {
    for (PlatSound s : sounds) PlatSoundRelease(s);
    PlatSoundClose();
  }
  std::vector<PlatSound> sounds;
};

void BM_Mix8(benchmark::State& state) {
  static Voices voices;
  std::vector<uint8_t> out(kChunk * 4);
  for (auto _ : state) {
    MixRender(kOut, out.data(), kChunk);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kChunk);
}
BENCHMARK(BM_Mix8)->Repetitions(5)->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.aggregate_name != "median") continue;
      auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) framesPerSecond = it->second;
    }
  }
  double framesPerSecond = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.framesPerSecond <= 0) return 0;
  std::printf("ratio mixer8/realtime %.1f\n", reporter.framesPerSecond / kOut.rate);
  return 0;
}
