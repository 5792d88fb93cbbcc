// LZSS compression and decompression of a save-sized, mostly-zero block, of 1 MB of mixed data
// and of the demo's saved game, each beside memcpy of the same size; the compressor's stream is
// checked against the plain search tree's. The demo's save is the slot file MARROWLINE_DEMO_SAVE
// names (`./run bench` plays the demo headless to make it); without one its lines say it was not
// measured. Ends with "ratio NAME/memcpy VALUE (...)" lines. The saved-game block of a played game
// is compressed in bench/saves.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "core/services/lzss.h"
#include "core/services/mem.h"
#include "script/saveslot.h"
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

// The snapshot a slot file holds after its header, unpacked; empty when there is no file or it
// holds no whole snapshot.
Bytes ReadSlot(const char* path) {
  if (!path) return {};
  std::ifstream f(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(f)), {});
  if (file.size() <= sizeof(SaveSlotHeader)) return {};
  MemHandle h = nullptr;
  uint8_t* block = nullptr;
  const int32_t n =
      LzDecompress(file.data() + sizeof(SaveSlotHeader),
                   static_cast<int32_t>(file.size() - sizeof(SaveSlotHeader)), &h, &block);
  if (n != kSaveBlockSize) {
    if (h) MemOsFree(h);
    return {};
  }
  Bytes out(block, block + n);
  MemOsFree(h);
  return out;
}

const Bytes& Input(int which) {
  static const Bytes save = MakeSave(), mixed = MakeMixed(),
                     demo = ReadSlot(std::getenv("MARROWLINE_DEMO_SAVE"));
  const Bytes* sets[] = {&save, &mixed, &demo};
  return *sets[which];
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

// The demo's save is measured only when its slot file was read.
bool Missing(benchmark::State& state) {
  if (!Input(static_cast<int>(state.range(0))).empty()) return false;
  state.SkipWithError("no demo save (MARROWLINE_DEMO_SAVE)");
  return true;
}

void BM_Memcpy(benchmark::State& state) {
  if (Missing(state)) return;
  bench::Copy(state, Input(static_cast<int>(state.range(0))).size());
}

void BM_LzCompress(benchmark::State& state) {
  if (Missing(state)) return;
  const Bytes& in = Input(static_cast<int>(state.range(0)));
  bench::MeasureBytes(state, static_cast<int64_t>(in.size()), [&] {
    MemHandle h = nullptr;
    benchmark::DoNotOptimize(
        LzCompress(in.data(), static_cast<int32_t>(in.size()), &h, nullptr, nullptr));
    MemOsFree(h);
  });
  if (Packed(static_cast<int>(state.range(0))) !=
      LzOracleCompress(in.data(), static_cast<int32_t>(in.size())))
    state.SkipWithError("the stream differs from the plain search tree's");
}

void BM_LzDecompress(benchmark::State& state) {
  if (Missing(state)) return;
  const Bytes packed = Packed(static_cast<int>(state.range(0)));
  const Bytes& in = Input(static_cast<int>(state.range(0)));
  Bytes out(in.size());
  bench::MeasureBytes(state, static_cast<int64_t>(in.size()), [&] {
    benchmark::DoNotOptimize(LzDecodeBytes(packed.data(), static_cast<int32_t>(packed.size()),
                                           out.data(), static_cast<int32_t>(out.size())));
  });
  if (out != in) state.SkipWithError("decoded bytes differ");
}

// Medians of five runs each, so that a busy machine disturbs the ratios less.
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Arg(2)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LzCompress)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LzDecompress)->Arg(0)->Arg(1)->Arg(2)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const char* sets[] = {"save", "mixed", "demo"};
  const char* data[] = {"a 379,576-byte mostly-zero block with counters and names",
                        "1 MB: a quarter each of noise, text, zeros and a gradient",
                        "the demo's saved game (slot 0 of its headless play)"};
  // The threads each compression runs on: the mixed data's zeros are a run long enough for the
  // part after it to be searched apart.
  const char* threads[] = {"repeats found on a worker thread",
                           "repeats found on a worker thread, the part after the zeros searched "
                           "on another",
                           "repeats found on a worker thread"};
  for (int i = 0; i < 3; ++i) {
    if (Input(i).empty()) {
      std::printf("ratio lz_compress_%s/memcpy not measured (MARROWLINE_DEMO_SAVE names no slot)\n",
                  sets[i]);
      continue;
    }
    const std::string arg = std::string("/").append(std::to_string(i));
    const bench::Against peer{"memcpy of the same bytes", data[i], bench::kScalar};
    char note[160];
    std::snprintf(note, sizeof note, "%.2f ms a block; %s", reporter.Ms("BM_LzCompress" + arg),
                  threads[i]);
    bench::PrintRatio(reporter, std::string("lz_compress_").append(sets[i]).append("/memcpy"),
                      "BM_LzCompress" + arg, "BM_Memcpy" + arg, peer, note);
    bench::PrintRatio(reporter, std::string("lz_decompress_").append(sets[i]).append("/memcpy"),
                      "BM_LzDecompress" + arg, "BM_Memcpy" + arg, peer);
  }
  return 0;
}
