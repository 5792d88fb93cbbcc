// NWA decoding of one minute of 44.1 kHz stereo music beside memcpy of the decoded bytes, at
// compression levels 0 and 2. Ends with "ratio NAME/memcpy VALUE" lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sound/wave.h"
#include "tests/support/sound_writers.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr int32_t kUnits = 60 * kRate * 2;  // one minute, two channels
constexpr int32_t kBlockUnits = 2048;

// Two voices of chords with a little noise: the steps the encoder takes vary like music's.
std::vector<int16_t> Music() {
  std::vector<int16_t> v(kUnits);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> noise(-40, 40);
  for (int32_t i = 0; i < kUnits / 2; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = 0.5 + 0.5 * std::sin(t * 0.7);
    double l = 6000 * std::sin(t * 2 * M_PI * 220) + 4000 * std::sin(t * 2 * M_PI * 277.2) * env;
    double r = 6000 * std::sin(t * 2 * M_PI * 329.6) + 3000 * std::sin(t * 2 * M_PI * 440) * env;
    v[2 * i] = static_cast<int16_t>(l + noise(rng));
    v[2 * i + 1] = static_cast<int16_t>(r + noise(rng));
  }
  return v;
}

struct Encoded {
  NwaFile file;
  std::vector<uint32_t> offsets;  // each block's offset, then the end
  int32_t blocks;
};

const Encoded& Input(int level) {
  static std::map<int, Encoded> cache;
  auto it = cache.find(level);
  if (it != cache.end()) return it->second;
  NwaSpec spec;
  spec.channels = 2;
  spec.rate = kRate;
  spec.level = level;
  spec.runLength = level == 2 ? 1 : 0;
  spec.blockUnits = kBlockUnits;
  spec.samples = Music();
  Encoded e{NwaWrite(spec), {}, 0};
  const uint8_t* h = e.file.bytes.data();
  std::memcpy(&e.blocks, h + 16, 4);
  for (int32_t j = 0; j < e.blocks; ++j) {
    uint32_t at;
    std::memcpy(&at, h + 44 + 4 * j, 4);
    e.offsets.push_back(at);
  }
  e.offsets.push_back(static_cast<uint32_t>(e.file.bytes.size()));
  return cache.emplace(level, std::move(e)).first->second;
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> in(static_cast<size_t>(kUnits) * 2, 1), out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_NwaDecode(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  const Encoded& e = Input(level);
  std::vector<uint8_t> out(static_cast<size_t>(kUnits) * 2);
  for (auto _ : state) {
    uint8_t* p = out.data();
    for (int32_t j = 0; j < e.blocks; ++j) {
      int32_t units = std::min(kBlockUnits, kUnits - j * kBlockUnits);
      int32_t n;
      NwaDecodeBlock(e.file.bytes.data() + e.offsets[j],
                     static_cast<int32_t>(e.offsets[j + 1] - e.offsets[j]), units, 2, 16, level,
                     level == 2 ? 1 : 0, 0, units, p, &n);
      p += 2 * n;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (std::memcmp(out.data(), e.file.decoded.data(), out.size()) != 0)
    state.SkipWithError("decoded samples differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

BENCHMARK(BM_Memcpy)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NwaDecode)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.aggregate_name != "median") continue;
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end())
        rate[r.run_name.function_name + "/" + r.run_name.args] = it->second;
    }
  }
  std::map<std::string, double> rate;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double copy = reporter.rate["BM_Memcpy/"];
  if (copy <= 0) return 0;
  double worst = 1e9;
  for (int level : {0, 2}) {
    double dec = reporter.rate["BM_NwaDecode/" + std::to_string(level)];
    std::printf("level %d: memcpy %9.1f MB/s  nwa_decode %8.1f MB/s (%.0fx real time)\n", level,
                copy / 1e6, dec / 1e6, dec / (kRate * 4.0));
    std::printf("ratio nwa_decode_level%d/memcpy %.4f\n", level, dec / copy);
    worst = std::min(worst, dec / copy);
  }
  std::printf("ratio nwa_decode/memcpy %.4f\n", worst);
  return 0;
}
