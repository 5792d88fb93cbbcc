// The software mixer with 8 sound buffers playing at once (mono and stereo, 8 and 16 bits, rates
// other than the output's, volumes and pans) into 44100 Hz 16-bit stereo, against real time.
// Ends with "ratio mixer8/realtime VALUE": seconds of sound mixed per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/harness.h"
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
  bench::Measure(state, kChunk, [&] {
    MixRender(kOut, out.data(), kChunk);
    benchmark::DoNotOptimize(out.data());
  });
}
BENCHMARK(BM_Mix8)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frames = reporter.Rate("BM_Mix8");
  if (frames > 0)
    bench::PrintRatio("mixer8/realtime", frames / kOut.rate,
                      {"real time: 44,100 frames a second",
                       "8 buffers of mixed formats, volumes and pans into 44.1 kHz 16-bit stereo",
                       bench::kScalar});
  return 0;
}
