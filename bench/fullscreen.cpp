// The desktop player on large screens: the program built beside this benchmark plays the demo's
// pictures on a virtual display of 1920 x 1080 and of 3840 x 2160, full screen and in a window,
// during cross-fades that never stop and at a key wait with the animated cursor. For each, the
// processor share of the player and of the display server (from 2 s after the start to the end of
// the run, 10 s) and the pictures a second the player showed. Ends with one line per run and
// "ratio server_full/server_window_SIZE_SCENE VALUE" lines: the server's cost full screen over its
// cost for the same run in a window (the peer). Needs Xvfb; without it the lines say so.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/harness.h"
#include "bench/player.h"

namespace {

using bench_player::Run;

std::map<std::string, Run> gRuns;

void BM_large_screens(benchmark::State& state) {
  const std::pair<const char*, const char*> scenes[] = {
      {"fade", "loop:\ncmd 1 33 73 0 (\"BG01\", 1)\ncmd 1 33 73 0 (\"BG02\", 1)\ngoto @loop\n"},
      {"keywait", bench_player::kKeyWaitScene},
  };
  for (auto _ : state) {
    for (auto [w, h] : {std::pair{1920, 1080}, {3840, 2160}})
      for (bool full : {true, false})
        for (const auto& [name, scene] : scenes) {
          const std::string key = std::to_string(w) + "x" + std::to_string(h) + "_" + name + "_" +
                                  (full ? "full" : "window");
          gRuns[key] = bench_player::MeasureScene("screens", scene, full, w, h);
        }
  }
}
BENCHMARK(BM_large_screens)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench_player::RunBenchmarks(argc, argv);
  for (const auto& [key, r] : gRuns) {
    if (bench_player::Measured(key, r))
      std::printf("screen %-26s player %.3f core  server %.3f core  %.1f frames/s\n", key.c_str(),
                  r.player, r.server, r.fps);
  }
  for (const auto& [key, r] : gRuns) {
    const size_t at = key.rfind("_full");
    if (at == std::string::npos) continue;
    const Run& window = gRuns[key.substr(0, at) + "_window"];
    if (r.server >= 0 && window.server > 0)
      bench::PrintRatio(std::string("server_full/server_window_").append(key.substr(0, at)),
                        r.server / window.server,
                        {"the server's share for the same run in a window (lower is better)",
                         "the demo's pictures on a virtual display of that size",
                         "the player's choice at start"});
  }
  return 0;
}
