// NWA decoding of one minute of 44.1 kHz stereo music beside memcpy of the decoded bytes, at
// compression levels 0 and 2. Ends with "ratio NAME/memcpy VALUE (...)" lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "sound/wave.h"
#include "tests/support/sound_writers.h"

namespace {

constexpr int32_t kRate = 44100;
// Counts single samples, not stereo frames: 60 * 44100 * 2 = 5,292,000 units, or 10,584,000 bytes
// at 16 bits.
constexpr int32_t kUnits = 60 * kRate * 2;  // one minute, two channels
constexpr int32_t kBlockUnits = 2048;

// Two voices of chords with a little noise: the steps the encoder takes vary like music's.
std::vector<int16_t> Music() {
  std::vector<int16_t> v(kUnits);
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> noise(-40, 40);
  // The envelope stays between 0 and 1, so the louder channel peaks at 6000 + 4000 + 40 = 10,040
  // and the casts to 16 bits cannot overflow.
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

// Encodes a level on its first request only, so repetitions share the work and it stays out of the
// timed loop. The returned reference remains valid when another level is added, since map nodes do
// not move.
const Encoded& Input(int level) {
  static std::map<int, Encoded> cache;
  auto it = cache.find(level);
  if (it != cache.end()) return it->second;
  NwaSpec spec;
  spec.channels = 2;
  spec.rate = kRate;
  spec.level = level;
  // Must agree with the run-length argument BM_NwaDecode passes to the decoder.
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
  // The end offset lets the last block's size be taken as offsets[j + 1] - offsets[j], like the
  // others.
  e.offsets.push_back(static_cast<uint32_t>(e.file.bytes.size()));
  return cache.emplace(level, std::move(e)).first->second;
}

void BM_Memcpy(benchmark::State& state) { bench::Copy(state, size_t{kUnits} * 2); }

void BM_NwaDecode(benchmark::State& state) {
  int level = static_cast<int>(state.range(0));
  const Encoded& e = Input(level);
  std::vector<uint8_t> out(static_cast<size_t>(kUnits) * 2);
  bench::MeasureBytes(state, static_cast<int64_t>(out.size()), [&] {
    uint8_t* p = out.data();
    for (int32_t j = 0; j < e.blocks; ++j) {
      // The last block is short: 2,583 full blocks hold 5,289,984 units, leaving 2,016.
      int32_t units = std::min(kBlockUnits, kUnits - j * kBlockUnits);
      int32_t n;
      NwaDecodeBlock(e.file.bytes.data() + e.offsets[j],
                     static_cast<int32_t>(e.offsets[j + 1] - e.offsets[j]), units, 2, 16, level,
                     level == 2 ? 1 : 0, 0, units, p, &n);
      // n counts 16-bit units, hence two bytes each. A wrong count would shift every later block
      // and show in the comparison below.
      p += 2 * n;
    }
    benchmark::DoNotOptimize(out.data());
  });
  // Checked once after the timing, on the last iteration's output, so the comparison costs the
  // figure nothing.
  if (std::memcmp(out.data(), e.file.decoded.data(), out.size()) != 0)
    state.SkipWithError("decoded samples differ");
}

BENCHMARK(BM_Memcpy)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_NwaDecode)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int level : {0, 2}) {
    const std::string ours = std::string("BM_NwaDecode/").append(std::to_string(level));
    char note[48];
    // The rate is in decoded bytes, and a second of this sound takes 44100 * 4 = 176,400 of them:
    // 176,400,000 bytes a second reads as 1000x.
    std::snprintf(note, sizeof note, "%.0fx real time", reporter.Rate(ours) / (kRate * 4.0));
    bench::PrintRatio(
        reporter, std::string("nwa_decode_level").append(std::to_string(level)).append("/memcpy"),
        ours, "BM_Memcpy",
        {"memcpy of the decoded bytes", "one minute of 44.1 kHz 16-bit stereo chords with noise",
         bench::kScalar},
        note);
  }
  return 0;
}
