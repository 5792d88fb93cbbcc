// LZSS compression and decompression of a save-sized, mostly-zero block and of 1 MB of mixed
// data, each beside memcpy of the same size. Ends with "ratio NAME/memcpy VALUE" lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/services/lzss.h"
#include "core/services/mem.h"
#include "tests/support/lzss_oracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kSaveSize = 379576;
constexpr size_t kMixedSize = 1 << 20;

// A game-state snapshot: mostly zero, with scattered counters, a few names and short tables.
Bytes MakeSave() {
  Bytes b(kSaveSize, 0);
  std::mt19937 rng(1);
  for (int i = 0; i < 3000; ++i) {
    size_t at = rng() % (kSaveSize - 4) & ~size_t{3};
    uint32_t v = rng() % 1000;
    std::memcpy(&b[at], &v, 4);
  }
  const char* names[] = {"BG_SCHOOL01", "CHR_A_NORMAL", "SE_DOOR", "BGM_TITLE"};
  for (int i = 0; i < 200; ++i) {
    const char* n = names[i % 4];
    std::memcpy(&b[(rng() % (kSaveSize - 32))], n, std::strlen(n));
  }
  return b;
}

// A quarter each: noise, text of words drawn at random, zeros, a picture-like gradient.
Bytes MakeMixed() {
  Bytes b;
  std::mt19937 rng(2);
  size_t q = kMixedSize / 4;
  for (size_t i = 0; i < q; ++i) b.push_back(static_cast<uint8_t>(rng()));
  const char* words[] = {"the ",  "frame ",    "loop ",     "runs ",   "script ",  "and ",
                         "then ", "composes ", "screen ",   "window ", "message ", "of ",
                         "a ",    "text, ",    "picture. ", "sound "};
  while (b.size() < 2 * q)
    for (const char* c = words[rng() % 16]; *c && b.size() < 2 * q; ++c)
      b.push_back(static_cast<uint8_t>(*c));
  b.resize(3 * q, 0);
  for (size_t i = 3 * q; i < kMixedSize; ++i)
    b.push_back(static_cast<uint8_t>((i % 640) / 3 + (i / 2560) % 4));
  return b;
}

const Bytes& Input(int which) {
  static const Bytes save = MakeSave(), mixed = MakeMixed();
  return which == 0 ? save : mixed;
}

Bytes Packed(int which) {
  const Bytes& in = Input(which);
  MemHandle h = nullptr;
  int32_t n = LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, nullptr, nullptr);
  const uint8_t* p = static_cast<const uint8_t*>(MemOsLock(h));
  Bytes out(p, p + n);
  MemOsFree(h);
  return out;
}

void BM_Memcpy(benchmark::State& state) {
  const Bytes& in = Input(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_LzCompress(benchmark::State& state) {
  const Bytes& in = Input(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    MemHandle h = nullptr;
    benchmark::DoNotOptimize(
        LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, nullptr, nullptr));
    MemOsFree(h);
  }
  if (Packed(static_cast<int>(state.range(0))) !=
      LzOracleCompress(in.data(), static_cast<int32_t>(in.size())))
    state.SkipWithError("the stream differs from the plain search tree's");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_LzDecompress(benchmark::State& state) {
  const Bytes packed = Packed(static_cast<int>(state.range(0)));
  const Bytes& in = Input(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(LzDecodeBytes(packed.data(), static_cast<int32_t>(packed.size()),
                                           out.data(), static_cast<int32_t>(out.size())));
    benchmark::ClobberMemory();
  }
  if (out != in) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// Medians of five runs each, so that a busy machine disturbs the ratios less.
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LzCompress)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LzDecompress)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps each benchmark's median throughput and time beside the console output.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.aggregate_name != "median") continue;
      std::string name = r.run_name.function_name + "/" + r.run_name.args;
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) rate[name] = it->second;
      ms[name] = r.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    }
  }
  std::map<std::string, double> rate;
  std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* sets[] = {"save", "mixed"};
  double worstDecompress = 1e9;
  for (int i = 0; i < 2; ++i) {
    std::string arg = "/" + std::to_string(i);
    double copy = reporter.rate["BM_Memcpy" + arg];
    double comp = reporter.rate["BM_LzCompress" + arg];
    double dec = reporter.rate["BM_LzDecompress" + arg];
    if (copy <= 0) continue;
    std::printf("%-6s memcpy %9.1f MB/s  lz_compress %8.1f MB/s  lz_decompress %8.1f MB/s\n",
                sets[i], copy / 1e6, comp / 1e6, dec / 1e6);
    std::printf("ratio lz_compress_%s/memcpy %.4f\n", sets[i], comp / copy);
    std::printf("ratio lz_decompress_%s/memcpy %.4f\n", sets[i], dec / copy);
    if (dec / copy < worstDecompress) worstDecompress = dec / copy;
  }
  std::printf("ms lz_compress_save %.2f\n", reporter.ms["BM_LzCompress/0"]);
  if (worstDecompress < 1e9) std::printf("ratio lz_decompress/memcpy %.4f\n", worstDecompress);
  return 0;
}
