// The start-up's reading of flag.ini in debug mode (stripping, both parse passes, an entry and a
// tracked comment block for every line) for files of 10,000, 100,000 and 1,000,000 lines. Every
// block is registered in the memory manager's check table, so the table holds as many records as
// the file has lines. Ends with "ratio flagini_per_line_1m/10k VALUE": the time a line takes in
// the largest file over the time it takes in the smallest (1 is a cost that grows with the lines
// alone; lower is better).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/harness.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "debug/flagini.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"

namespace {

std::filesystem::path gRoot;

// A flag.ini of the given number of lines, as an author writes them: every bank and view, the
// ten windows, a comment on each line.
void WriteFlagIni(int64_t lines) {
  static const char* const kBanks[] = {"A", "B", "Cb", "D2b", "E4b", "F8b", "G", "Z"};
  std::ofstream out(gRoot / "flag.ini", std::ios::binary);
  for (int64_t i = 0; i < lines; ++i)
    out << kBanks[i % 8] << '[' << i % 2000 << "]:" << i % 10 << ":counter " << i << "\r\n";
}

void BM_FlagIniLoad(benchmark::State& state) {
  const int64_t lines = state.range(0);
  WriteFlagIni(lines);
  for (auto _ : state) {
    DbgFlagIniLoad();
    benchmark::DoNotOptimize(gFlagIniCount);
  }
  if (gFlagIniCount != lines) state.SkipWithError("not every line was read");
  state.SetItemsProcessed(state.iterations() * lines);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(gRoot / "flag.ini")));
  DbgFlagIniFree();
}

BENCHMARK(BM_FlagIniLoad)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  gRoot = std::filesystem::temp_directory_path() / "marrowline_bench_flagini";
  std::filesystem::remove_all(gRoot);
  std::filesystem::create_directories(gRoot);
  PlatUnmountAll();
  PlatMount("C:\\GAME", gRoot.string().c_str(), PlatDriveType::Fixed);
  PlatSetModulePath("C:\\GAME\\BENCH.EXE");
  PlatSetCurrentFolder("C:\\GAME");
  for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
  MemInit();
  gDebugMode = 1;
  gMemTracking = 1;
  benchmark::Initialize(&argc, argv);
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.Rate("BM_FlagIniLoad/10000");
  const double large = reporter.Rate("BM_FlagIniLoad/1000000");
  if (small > 0 && large > 0)
    bench::PrintRatio(
        "flagini_per_line_1m/10k", small / large,
        {"the same load of a 10,000-line flag.ini",
         "flag.ini of 1,000,000 lines, every line an entry with a tracked comment", bench::kScalar},
        "time a line, lower is better; goal at most 1.5");
  PlatUnmountAll();
  std::filesystem::remove_all(gRoot);
  return 0;
}
